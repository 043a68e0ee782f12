#pragma once

#include "ui/backgrounds/DiamondFieldBackground.h"

// Background style "Diamonds B": the diamond field in the fixed grey colour set, without shadows or brightening.
class DiamondFieldBackgroundTesk : public DiamondFieldBackground
{
public:
    explicit DiamondFieldBackgroundTesk (bool still);
};
