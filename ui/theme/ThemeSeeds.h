#pragma once

#include "ui/constants/TemplateConstantsV2Default.h"

namespace Theme
{
// The eight values the whole colour scheme is derived from. A plain record: it does not clamp; loaders and
// the colour panel's controls keep the amounts in range.
struct ThemeSeeds
{
    juce::Colour backgroundBase = TemplateConstantsV2Default::CorePalette::DARK_BG;
    juce::Colour panelTint = TemplateConstantsV2Default::MasterTint::BACKGROUND_COLOR_1;
    juce::Colour accentPrimary = TemplateConstantsV2Default::CorePalette::ACCENT_PINK;
    juce::Colour accentSecondary = TemplateConstantsV2Default::CorePalette::ACCENT_PURPLE;
    float pastelAmount = 0.0f;          // 0..1
    float sunlightBasePastel = 0.0f;    // -1..1
    float sunlightStackedPastel = 0.0f; // -1..1
    bool sunlightPanelBacking = false;
};
} // namespace Theme
