#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
namespace T = TemplateConstantsV2;

struct StartValue
{
    const char* name;
    juce::uint32 expected;
    juce::uint32 atStart; // read during static initialisation, before any theme can have been applied
};

StartValue startValue (const char* name, const juce::Colour& slot, juce::uint32 expected)
{
    return { name, expected, slot.getARGB() };
}

// Other suites of this executable create the theme manager, which rewrites the slots; these copies are
// taken before main() runs.
const std::vector<StartValue> startValues {
    startValue ("RadialEdgeKeepsRgbAtAlphaZero", T::DialogOverlay::RADIAL_EDGE, 0x00AA14F0u),
    startValue ("LoudnessLabelCopiesPlaceholder", T::Meter::LOUDNESS_LABEL, 0xFF808080u),
    startValue ("DropdownSeparatorCopiesFixedSeparator", T::Dropdown::SEPARATOR_DARK, 0x33000000u),
    startValue ("SubCardFillCopiesWhiteAlpha", T::MobileUI::SUB_CARD_FILL, 0x0AFFFFFFu),
    startValue ("BorderGradientFromNeutralBorder", T::RoundedPanel::BORDER_GRADIENT_2, 0x99DCDCDCu),
    startValue ("BackgroundGradientFromTint", T::RoundedPanel::BG_GRADIENT_1, 0x574E198Eu),
    startValue ("MobileBackingFromGradient", T::RoundedPanel::MOBILE_BACKING_STACKED_FILL_2, 0xB83F1E4Fu),
    startValue ("HeroFillCopiesGradient", T::RoundedPanel::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_2, 0x7A3F1E4Fu),
    startValue ("KnobArcFromAccent", T::RotaryKnob::ARC_FILL, 0xD9C315FFu),
    startValue ("GlassFillFromWaveformPink", T::Button::GLASS_ACTIVE_FILL_1, 0x80D00FF2u),
    startValue ("DisabledTextCopiesFixedDisabled", T::Dropdown::TEXT_DISABLED_ALPHA, 0x80FFFFFFu),
    startValue ("GridLineCopiesGridGray", T::Graph::GRID_LINE, 0xFF535353u),
    startValue ("PinkGradientCopiesCoreGradient", T::MobileUI::PINK_GRAD_2, 0xBFE519FFu),
    startValue ("MeterTextPositive", T::Meter::TEXT_POSITIVE, 0xE6D9204Cu),
    startValue ("StatusWarningFromOrange", T::Status::WARNING, 0xFFFFA500u),
};

const bool backingEnabledAtStart = T::RoundedPanel::MOBILE_BACKING_ENABLED;

class TemplateConstantsV2StartValues : public ::testing::TestWithParam<StartValue> {};

TEST_P (TemplateConstantsV2StartValues, RuleGivesTheListedValue)
{
    EXPECT_EQ (GetParam().atStart, GetParam().expected) << std::hex << GetParam().atStart;
}

INSTANTIATE_TEST_SUITE_P (Slots, TemplateConstantsV2StartValues, ::testing::ValuesIn (startValues),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (TemplateConstantsV2, MobileBackingStartsOff)
{
    EXPECT_FALSE (backingEnabledAtStart);
}

TEST (TemplateConstantsV2, FixedRampsAreTheListedBytes)
{
    EXPECT_EQ (T::WhiteAlpha::A30.getARGB(), 0x4DFFFFFFu);
    EXPECT_EQ (T::WhiteAlpha::A33.getARGB(), 0x55FFFFFFu);
    EXPECT_EQ (T::BlackAlpha::A81.getARGB(), 0xD0000000u);
    EXPECT_EQ (T::Text::SEPARATOR_LIGHT.getARGB(), 0x66FFFFFFu);

    for (auto transparent : { T::Text::COMBOBOX_BACKGROUND, T::Button::TRANSPARENT_BG, T::RotaryKnob::VALUE_BACKGROUND,
                              T::RotaryKnob::VALUE_OUTLINE, T::RotaryKnob::LABEL_BACKGROUND })
        EXPECT_EQ (transparent.getARGB(), 0u);
}

// A light theme with other accents: everything that may move, moves.
Theme::ThemeSeeds lightSeeds()
{
    Theme::ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (0xFFE8E4F0u);
    seeds.accentPrimary = juce::Colour (0xFF00A0FFu);
    seeds.accentSecondary = juce::Colour (0xFF20C060u);
    seeds.pastelAmount = 0.5f;
    seeds.sunlightPanelBacking = true;
    return seeds;
}

TEST (TemplateConstantsV2, FixedAndFrozenColoursIgnoreTheTheme)
{
    auto& manager = Theme::ThemeManager::getInstance();
    manager.setSeeds (lightSeeds());

    EXPECT_EQ (T::Text::PRIMARY.getARGB(), 0xFF111827u); // the light theme is in force
    EXPECT_EQ (T::Button::HOVER_OVERLAY.getARGB(), 0x1AFFFFFFu);
    EXPECT_EQ (T::RotaryKnob::ARC_TRACK.getARGB(), 0x4C999999u);
    EXPECT_EQ (T::Browser::POPUP_HIGHLIGHT.getARGB(), 0xFFC315FFu);
    EXPECT_EQ (T::Meter::TEXT_POSITIVE.getARGB(), 0xE6D9204Cu);
    EXPECT_EQ (T::Meter::SLIDER_THUMB.getARGB(), 0xFFFFFF00u);
    EXPECT_EQ (T::Meter::SLIDER_TRACK.getARGB(), 0xFF555555u);
    EXPECT_EQ (T::Meter::LOUDNESS_LABEL.getARGB(), 0xFF808080u);
    EXPECT_EQ (T::Meter::TEXT_HIDDEN.getARGB(), 0u);

    manager.setSeeds ({});
}

TEST (TemplateConstantsV2, DefaultsSurviveThemeChanges)
{
    namespace D = TemplateConstantsV2Default;
    auto& manager = Theme::ThemeManager::getInstance();

    for (int i = 0; i < 3; ++i)
    {
        manager.setSeeds (lightSeeds());
        manager.setSeeds ({});
    }

    manager.setSeeds (lightSeeds());
    EXPECT_EQ (D::CorePalette::DARK_BG.getARGB(), 0xFF0A0A0Au);
    EXPECT_EQ (D::CorePalette::ACCENT_PINK.getARGB(), 0xFFC315FFu);
    EXPECT_EQ (D::MasterTint::BACKGROUND_COLOR_1.getARGB(), 0xFF4E198Eu);
    EXPECT_EQ (D::Text::HINT.getARGB(), 0x99FFFFFFu);
    EXPECT_EQ (D::Status::DANGER.getARGB(), 0xFFFF0000u);
    EXPECT_EQ (D::AdaptTimeline::TRACE_LANE_C_MOM.getARGB(), 0xFFFFA500u);
    manager.setSeeds ({});
}
} // namespace
