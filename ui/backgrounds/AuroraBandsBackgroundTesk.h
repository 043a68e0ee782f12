#pragma once

#include "ui/backgrounds/AuroraBandsBackground.h"

// Background style "Aurora B": the aurora picture in the fixed grey colour set.
class AuroraBandsBackgroundTesk : public AuroraBandsBackground
{
public:
    explicit AuroraBandsBackgroundTesk (bool still);
};
