#pragma once

#include "ui/theme/ThemePalette.h"
#include "ui/theme/ThemeSeeds.h"

namespace Theme::ThemeEngine
{
// The palette of the seeds: pure, allocation-free, safe on any thread. On a light background the three
// text colours are the dark inks; the light-mode overrides replace further entries in the theme manager.
ThemePalette buildPalette (const ThemeSeeds& seeds) noexcept;
} // namespace Theme::ThemeEngine
