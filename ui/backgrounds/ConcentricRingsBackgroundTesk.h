#pragma once

#include "ui/backgrounds/ConcentricRingsBackground.h"

// Background style "Rings B": the rings picture in the fixed grey colour set.
class ConcentricRingsBackgroundTesk : public ConcentricRingsBackground
{
public:
    explicit ConcentricRingsBackgroundTesk (bool still);
};
