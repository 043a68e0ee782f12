#include "ui/theme/ThemeEngine.h"

#include "ui/theme/ThemeDetail.h"

namespace Theme::ThemeEngine
{
ThemePalette buildPalette (const ThemeSeeds& seeds) noexcept
{
    namespace D = TemplateConstantsV2Default;
    const auto softened = Detail::applyPastelAmount (seeds);
    const auto derive = [&softened] (int seedIndex, juce::Colour source)
    {
        return Detail::deriveColour (softened, { seedIndex, source });
    };

    ThemePalette palette;
    palette.darkBg = derive (0, D::CorePalette::DARK_BG);
    palette.darkBgRaised = derive (0, D::CorePalette::DARK_BG_RAISED);
    palette.darkPurpleBlack = derive (0, D::CorePalette::DARK_PURPLE_BLACK);
    palette.backgroundColour1 = derive (1, D::MasterTint::BACKGROUND_COLOR_1);
    palette.darkNavy = derive (1, D::CorePalette::DARK_NAVY);
    palette.borderAccent1 = derive (3, D::MasterTint::BORDER_ACCENT_1);
    palette.neutralGrey = derive (0, juce::Colour (0xFF666666u));
    palette.textPrimary = D::Text::PRIMARY;
    palette.textSecondary = D::Text::SECONDARY;
    palette.textHint = D::Text::HINT;
    palette.accentPink = derive (2, D::CorePalette::ACCENT_PINK);
    palette.accentPinkBright = derive (2, D::CorePalette::ACCENT_PINK_BRIGHT);
    palette.accentPurple = derive (3, D::CorePalette::ACCENT_PURPLE);
    palette.hoverPurple = derive (3, D::CorePalette::HOVER_PURPLE);
    palette.purpleMagenta = derive (2, D::CorePalette::PURPLE_MAGENTA);
    palette.success = derive (3, D::Status::SUCCESS);
    palette.warningOrange = D::Status::WARNING_ORANGE;
    palette.danger = D::Status::DANGER;
    palette.leftChannel = derive (2, D::CorePalette::LEFT_CHANNEL);
    palette.rightChannel = derive (3, D::CorePalette::RIGHT_CHANNEL);
    palette.waveformPurple = derive (3, D::CorePalette::WAVEFORM_PURPLE);
    palette.waveformPink = derive (2, D::CorePalette::WAVEFORM_PINK);

    if (Detail::isLightBackground (softened.backgroundBase))
    {
        palette.textPrimary = juce::Colour (0xFF111827u);
        palette.textSecondary = juce::Colour (0xFF374151u);
        palette.textHint = juce::Colour (0xFF6B7280u);
    }

    return palette;
}
} // namespace Theme::ThemeEngine
