#pragma once

#include "ui/backgrounds/AtmosphericBackground.h"

// Background style "Orbs B": the orbs picture in the fixed grey colour set, the same under every theme.
class AtmosphericBackgroundTesk : public AtmosphericBackground
{
public:
    explicit AtmosphericBackgroundTesk (bool still);
};
