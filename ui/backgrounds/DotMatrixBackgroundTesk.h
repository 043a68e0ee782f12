#pragma once

#include "ui/backgrounds/DotMatrixBackground.h"

// Background style "Matrix B": the dot matrix picture in the fixed grey colour set.
class DotMatrixBackgroundTesk : public DotMatrixBackground
{
public:
    explicit DotMatrixBackgroundTesk (bool still);
};
