/*
 * Checks a set of colour slots twice over: against literal ARGB values copied during static
 * initialisation, and for how they behave when the theme manager is given new seeds. The first
 * half reads copies only, so it gives the same result whichever test ran before it. The second
 * half works on the one shared ThemeManager: a test sets the default seeds, notes the colours,
 * applies lightSeeds(), compares, and puts the default seeds back for whoever comes next.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
namespace T = TemplateConstantsV2;

// One row of the parameterised test. The name becomes part of the test's name, so it has to be
// unique in the table and made of letters, digits and underscores.
struct StartValue
{
    const char* name;
    juce::uint32 expected;
    juce::uint32 atStart; // read during static initialisation, before any theme can have been applied
};

// Takes the slot by reference but stores its ARGB number, so the row keeps the value of this
// moment and a later theme change can't alter it.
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

// Copied before main() as the colours are; reading the flag inside the test would make the result
// depend on the tests that ran earlier.
const bool backingEnabledAtStart = T::RoundedPanel::MOBILE_BACKING_ENABLED;

class TemplateConstantsV2StartValues : public ::testing::TestWithParam<StartValue> {};

TEST_P (TemplateConstantsV2StartValues, RuleGivesTheListedValue)
{
    // std::hex affects only the value streamed after it; the two numbers gtest prints itself stay
    // decimal.
    EXPECT_EQ (GetParam().atStart, GetParam().expected) << std::hex << GetParam().atStart;
}

INSTANTIATE_TEST_SUITE_P (Slots, TemplateConstantsV2StartValues, ::testing::ValuesIn (startValues),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (TemplateConstantsV2, MobileBackingStartsOff)
{
    EXPECT_FALSE (backingEnabledAtStart);
}

// The ramps are named by their opacity in percent: each step is pure white or pure black at that opacity
// (to the nearest byte, within one percent), and the steps of a ramp grow in order.
TEST (TemplateConstantsV2, AlphaRampsMatchTheirNames)
{
    struct Step
    {
        juce::Colour colour;
        int percent;
    };

    // The tolerance below leaves room for byte rounding: 4 percent of 255 is 10.2, stored as 10,
    // and 10 / 255 is 3.92 percent. The order of the entries matters too, since each is compared
    // with the one before it.
    const std::vector<Step> white { { T::WhiteAlpha::A04, 4 }, { T::WhiteAlpha::A10, 10 }, { T::WhiteAlpha::A30, 30 },
                                    { T::WhiteAlpha::A33, 33 }, { T::WhiteAlpha::A40, 40 }, { T::WhiteAlpha::A80, 80 } };
    const std::vector<Step> black { { T::BlackAlpha::A20, 20 }, { T::BlackAlpha::A25, 25 }, { T::BlackAlpha::A33, 33 },
                                    { T::BlackAlpha::A40, 40 }, { T::BlackAlpha::A81, 81 }, { T::BlackAlpha::A85, 85 } };

    // The pairs hold pointers to the two vectors, so neither ramp is copied and both run through
    // the same checks.
    for (const auto& [ramp, rgb] : { std::pair { &white, juce::Colours::white }, std::pair { &black, juce::Colours::black } })
    {
        for (size_t i = 0; i < ramp->size(); ++i)
        {
            const auto& step = (*ramp)[i];
            SCOPED_TRACE (step.percent);
            // Raising the alpha to 255 leaves only red, green and blue to compare. The cast picks
            // the byte overload of withAlpha; the other one takes a float from 0 to 1.
            EXPECT_EQ (step.colour.withAlpha ((juce::uint8) 255), rgb);
            EXPECT_NEAR (step.colour.getFloatAlpha() * 100.0f, (float) step.percent, 1.0f);

            if (i > 0)
            {
                // Strictly greater, so two steps that round to the same byte fail as well.
                EXPECT_GT (step.colour.getAlpha(), (*ramp)[i - 1].colour.getAlpha());
            }
        }
    }

    EXPECT_EQ (T::Text::SEPARATOR_LIGHT, T::WhiteAlpha::A40);

    // Only the alpha has to be zero here; the red, green and blue behind it are not looked at.
    for (auto transparent : { T::Text::COMBOBOX_BACKGROUND, T::Button::TRANSPARENT_BG, T::RotaryKnob::VALUE_BACKGROUND,
                              T::RotaryKnob::VALUE_OUTLINE, T::RotaryKnob::LABEL_BACKGROUND })
        EXPECT_TRUE (transparent.isTransparent());
}

// A light theme with other accents: everything that may move, moves.
Theme::ThemeSeeds lightSeeds()
{
    // Seeds not assigned below keep the values a default ThemeSeeds has.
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
    // Empty braces mean default seeds, which gives a known start even if an earlier test left
    // another theme in force.
    manager.setSeeds ({});

    // Pointers, not copies: the comparison after the theme change has to read the slots
    // themselves, while a list of copied colours would pass whatever happened to them.
    const std::vector<const juce::Colour*> fixed { &T::Button::HOVER_OVERLAY, &T::RotaryKnob::ARC_TRACK, &T::Browser::POPUP_HIGHLIGHT,
                                                   &T::Meter::TEXT_POSITIVE, &T::Meter::SLIDER_THUMB, &T::Meter::SLIDER_TRACK,
                                                   &T::Meter::LOUDNESS_LABEL, &T::Meter::TEXT_HIDDEN };
    std::vector<juce::uint32> before;

    for (const auto* colour : fixed)
        before.push_back (colour->getARGB());

    // A copy by value, because the slot itself is expected to change with the next call.
    const auto primaryBefore = T::Text::PRIMARY;
    manager.setSeeds (lightSeeds());
    EXPECT_NE (T::Text::PRIMARY, primaryBefore); // the light theme is in force

    for (size_t i = 0; i < fixed.size(); ++i)
        EXPECT_EQ (fixed[i]->getARGB(), before[i]) << i;

    // The checks above are non-fatal, so this reset runs even when one of them fails.
    manager.setSeeds ({});
}

TEST (TemplateConstantsV2, DefaultsSurviveThemeChanges)
{
    namespace D = TemplateConstantsV2Default;
    auto& manager = Theme::ThemeManager::getInstance();
    manager.setSeeds ({});

    // Held by address for the same reason as in the test above: each default is read again after
    // the theme has moved.
    const std::vector<const juce::Colour*> defaults { &D::CorePalette::DARK_BG, &D::CorePalette::ACCENT_PINK,
                                                      &D::MasterTint::BACKGROUND_COLOR_1, &D::Text::HINT,
                                                      &D::Status::DANGER, &D::AdaptTimeline::TRACE_LANE_C_MOM };
    std::vector<juce::uint32> before;

    for (const auto* colour : defaults)
        before.push_back (colour->getARGB());

    const auto primaryBefore = T::Text::PRIMARY;

    // Several round trips, so that a default rewritten either by the light theme or on the way
    // back to the default seeds shows up, as does a small drift that adds up.
    for (int i = 0; i < 3; ++i)
    {
        manager.setSeeds (lightSeeds());
        manager.setSeeds ({});
    }

    // Ends on the light theme, because under the default seeds an overwritten default could happen
    // to hold the right value again.
    manager.setSeeds (lightSeeds());
    EXPECT_NE (T::Text::PRIMARY, primaryBefore); // the themeable slots moved, the defaults did not

    for (size_t i = 0; i < defaults.size(); ++i)
        EXPECT_EQ (defaults[i]->getARGB(), before[i]) << i;

    manager.setSeeds ({});
}
} // namespace
