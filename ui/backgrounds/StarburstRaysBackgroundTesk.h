#pragma once

#include "ui/backgrounds/StarburstRaysBackground.h"

// Background style "Starburst B": the starburst picture in the fixed grey colour set.
class StarburstRaysBackgroundTesk : public StarburstRaysBackground
{
public:
    explicit StarburstRaysBackgroundTesk (bool still);
};
