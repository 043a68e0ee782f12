#pragma once

#include "ui/backgrounds/ScanlinesBackground.h"

// Background style "Scanlines B": the scanlines picture in the fixed grey colour set.
class ScanlinesBackgroundTesk : public ScanlinesBackground
{
public:
    explicit ScanlinesBackgroundTesk (bool still);
};
