#pragma once

#include "ui/backgrounds/DiagonalStripesBackground.h"

// Background style "Stripes B": the stripes picture in the fixed grey colour set.
class DiagonalStripesBackgroundTesk : public DiagonalStripesBackground
{
public:
    explicit DiagonalStripesBackgroundTesk (bool still);
};
