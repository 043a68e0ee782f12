/*
 * Checks what ThemeManager writes into the global colour slots of TemplateConstantsV2, mostly on
 * dark backgrounds. Each test applies seeds through the fixture and then compares slots with
 * literals, with the defaults in TemplateConstantsV2Default, with other slots or with the helpers
 * in Theme::Detail. Together they show which slots follow a seed, which stay fixed and how
 * out-of-range amounts behave. The slots are shared state, so the fixture puts the default seeds
 * back after each test.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
namespace T = TemplateConstantsV2;
namespace D = TemplateConstantsV2Default;
using Theme::ThemeSeeds;

class ThemeManagerSlotsTest : public ::testing::Test
{
protected:
    void TearDown() override { manager.setSeeds ({}); }

    // Default seeds may already be in force after an earlier tear-down. The explicit second call
    // makes sure the slots are written even then, so a test does not depend on what ran before it.
    void apply (const ThemeSeeds& seeds)
    {
        manager.setSeeds (seeds);
        manager.applyPaletteToTemplateConstantsV2(); // also when the seeds were already in force
    }

    Theme::ThemeManager& manager = Theme::ThemeManager::getInstance();
};

TEST_F (ThemeManagerSlotsTest, DefaultSeedsKeepEveryDerivedColour)
{
    apply ({});
    EXPECT_EQ (T::GraphPalette::DEEP_PURPLE.getARGB(), 0xFF5B15B6u);
    EXPECT_EQ (T::CorePalette::NEAR_BLACK, D::CorePalette::NEAR_BLACK);
    EXPECT_EQ (T::CorePalette::CLIPPING_RED, D::CorePalette::CLIPPING_RED);
    EXPECT_EQ (T::AdaptTimeline::TRACE_VELOCITY, D::AdaptTimeline::TRACE_VELOCITY);
    EXPECT_EQ (T::Atmospheric::RADIAL_LARGE.getARGB(), 0xFF650074u);
    EXPECT_EQ (T::DialogOverlay::BACKGROUND.getARGB(), 0xFF000000u);
    // The alpha is zero, but the comparison still covers red, green and blue, so the invisible
    // edge has to keep its purple.
    EXPECT_EQ (T::DialogOverlay::RADIAL_EDGE.getARGB(), 0x00AA14F0u);
    EXPECT_EQ (T::Button::PINK_GRADIENT_1.getARGB(), 0xD9C315FFu);
    EXPECT_EQ (T::Text::PRIMARY.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (T::AdaptTimeline::EVENT_LABEL_TEXT.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (T::Onboarding::VSFlow::PANEL_BG.getARGB(), 0xFF000000u);
    EXPECT_FALSE (T::RoundedPanel::MOBILE_BACKING_ENABLED);
}

TEST_F (ThemeManagerSlotsTest, FixedSourcesAreSeedIndependentOnDarkBackgrounds)
{
    // Background, panel and primary accent all move away from their defaults, so a slot below that
    // was wrongly tied to one of them would change.
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (0xFF201010u);
    seeds.panelTint = juce::Colour (0xFF105010u);
    seeds.accentPrimary = juce::Colour (0xFFFFD000u);
    apply (seeds);

    EXPECT_EQ (T::Dropdown::SEPARATOR_DARK.getARGB(), 0x33000000u);
    // Zero is fully transparent black: alpha as well as the colour channels must be zero.
    EXPECT_EQ (T::Dropdown::COMBO_BG.getARGB(), 0u);
    EXPECT_EQ (T::Slider::VALUE_BACKGROUND.getARGB(), 0u);
    EXPECT_EQ (T::Graph::GRID_LINE.getARGB(), 0xFF535353u);
    EXPECT_EQ (T::RoundedPanel::BORDER_GRADIENT_2.getARGB(), 0x99DCDCDCu);
    EXPECT_EQ (T::Text::PRIMARY.getARGB(), 0xFFFFFFFFu); // texts come from the defaults, not the palette
    EXPECT_EQ (T::Status::WARNING_ORANGE.getARGB(), 0xFFFF9800u);
    // The last three checks are the counterpart to the fixed slots: these follow the accent seed,
    // and the hover fill takes the accent at alpha 0xBF.
    EXPECT_EQ (T::CorePalette::ACCENT_PINK, manager.getPalette().accentPink);
    EXPECT_EQ (T::Button::BORDER_NORMAL_2, T::CorePalette::ACCENT_PINK);
    EXPECT_EQ (T::Button::HOVER_FILL_1, T::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xBF));
}

struct SlotCase
{
    const char* name;
    ThemeSeeds seeds;
    // Address of a global slot, stored when the table is built and read after apply, so it shows
    // the new colour and not the one from start-up.
    const juce::Colour* slot;
    juce::uint32 expected;
};

// Changes two seeds and leaves the rest at their defaults. pastel goes in unclamped so that rows
// can try 3.0 and -1.0.
ThemeSeeds background (juce::uint32 argb, float pastel = 0.0f)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (argb);
    seeds.pastelAmount = pastel;
    return seeds;
}

// The fixture comes first for apply and the tear-down; WithParamInterface adds nothing but the
// parameter.
class ThemeManagerSlotsWorkedExamples : public ThemeManagerSlotsTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P (ThemeManagerSlotsWorkedExamples, SeedsGiveTheSlotColour)
{
    apply (GetParam().seeds);
    EXPECT_EQ (GetParam().slot->getARGB(), GetParam().expected) << std::hex << GetParam().slot->getARGB();
}

// The pastel rows show both ends of the range: 3.0 gives the same 0x3B per channel as 1.0, and
// -1.0 leaves black untouched like 0. A light background is not lifted at all. In the two floor
// rows the slider track has the colour of TRACK_GRAY, 2E2E2E, with its own alpha of 0x66.
INSTANTIATE_TEST_SUITE_P (Seeds, ThemeManagerSlotsWorkedExamples, ::testing::Values (
    SlotCase { "background_seed_is_dark_bg",        background (0xFF102030u), &T::CorePalette::DARK_BG, 0xFF102030u },
    SlotCase { "pastel_lifts_black",                background (0xFF000000u, 1.0f), &T::CorePalette::DARK_BG, 0xFF3B3B3Bu },
    SlotCase { "pastel_above_one_clamped",          background (0xFF000000u, 3.0f), &T::CorePalette::DARK_BG, 0xFF3B3B3Bu },
    SlotCase { "negative_pastel_is_none",           background (0xFF000000u, -1.0f), &T::CorePalette::DARK_BG, 0xFF000000u },
    SlotCase { "pastel_spares_light_background",    background (0xFFC0C0C0u, 1.0f), &T::CorePalette::DARK_BG, 0xFFC0C0C0u },
    SlotCase { "dark_text_stays_white",             background (0xFF7F7F7Fu), &T::Text::PRIMARY, 0xFFFFFFFFu },
    SlotCase { "light_text_is_ink",                 background (0xFF808080u), &T::Text::PRIMARY, 0xFF111827u },
    SlotCase { "light_hint_ink",                    background (0xFF808080u), &T::Text::HINT, 0xFF6B7280u },
    SlotCase { "dark_panel_backing_gradient",       background (0xFF0A0A0Au), &T::RoundedPanel::BG_GRADIENT_1, 0x574E198Eu },
    SlotCase { "light_control_floor",               background (0xFF828282u), &T::CorePalette::TRACK_GRAY, 0xFF2E2E2Eu },
    SlotCase { "light_slider_track_floor",          background (0xFF828282u), &T::Slider::TRACK_BACKGROUND, 0x662E2E2Eu }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (ThemeManagerSlotsTest, NestedCardFillIsTheGradientOverTheBackground)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colours::black;
    seeds.panelTint = juce::Colours::white;
    apply (seeds);

    EXPECT_EQ (T::CorePalette::DARK_BG.getARGB(), 0xFF000000u);
    EXPECT_EQ (T::MasterTint::BACKGROUND_COLOR_1.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (T::RoundedPanel::BG_GRADIENT_1.getARGB(), 0x57FFFFFFu);
    // The gradient is white at alpha 0x57, which is 87 of 255. Laid over black it gives 255 * 87 /
    // 255 = 87, or 0x57 per channel, and the result is opaque. Black and white make the blend easy
    // to check by hand.
    EXPECT_EQ (T::RoundedPanel::NESTED_CARD_FILL_1.getARGB(), 0xFF575757u);
}

TEST_F (ThemeManagerSlotsTest, SunlightFillsFollowTheirAmounts)
{
    ThemeSeeds seeds;
    seeds.sunlightBasePastel = 1.0f;
    seeds.sunlightStackedPastel = 0.0f;
    apply (seeds);
    // A copy taken once and used again after the second apply. That works because the panel tint
    // seed does not change in between.
    const auto tint = T::MasterTint::BACKGROUND_COLOR_1;
    EXPECT_EQ (T::RoundedPanel::MOBILE_BACKING_BASE_FILL_1, Theme::Detail::sunlightShift (tint, 1.0f, 0xAD));
    EXPECT_EQ (T::RoundedPanel::MOBILE_BACKING_FILL, T::RoundedPanel::MOBILE_BACKING_BASE_FILL_1);
    EXPECT_EQ (T::RoundedPanel::MOBILE_BACKING_STACKED_FILL_1.getAlpha(), 0xB8);
    // A full positive amount has to wash the tint out, so the fill must be less saturated than the
    // tint it starts from.
    EXPECT_LT (T::RoundedPanel::MOBILE_BACKING_BASE_FILL_1.getSaturation(), tint.getSaturation());

    seeds.sunlightBasePastel = 3.0f; // acts as 1
    apply (seeds);
    EXPECT_EQ (T::RoundedPanel::MOBILE_BACKING_BASE_FILL_1, Theme::Detail::sunlightShift (tint, 1.0f, 0xAD));
}

TEST_F (ThemeManagerSlotsTest, BackingFlagFollowsTheSeedBothWays)
{
    ThemeSeeds seeds;
    seeds.sunlightPanelBacking = true;
    apply (seeds);
    EXPECT_TRUE (T::RoundedPanel::MOBILE_BACKING_ENABLED);

    // The flag is a global that would stay true if it were set for true seeds and never cleared,
    // so the way back needs its own check.
    apply ({});
    EXPECT_FALSE (T::RoundedPanel::MOBILE_BACKING_ENABLED);
}

TEST_F (ThemeManagerSlotsTest, ContrastTextsFollowTheirBackgrounds)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (0xFF7F7F7Fu); // dark scheme, but a bright near-black
    apply (seeds);
    // Confirms the premise of the example: the control colour really is fairly bright here, so its
    // label cannot simply be assumed to be white.
    EXPECT_GE (T::CorePalette::NEAR_BLACK.getPerceivedBrightness(), 0.3f);
    // These texts are chosen from the slot they are drawn on and not from the light or dark
    // scheme, unlike Text::PRIMARY below, which stays white.
    EXPECT_EQ (T::AdaptTimeline::EVENT_LABEL_TEXT, Theme::Detail::contrastTextOn (T::CorePalette::NEAR_BLACK));
    EXPECT_EQ (T::AdaptTimeline::CONTROL_EDITOR_TEXT, Theme::Detail::contrastTextOn (T::DialogOverlay::BACKGROUND));
    EXPECT_EQ (T::Text::PRIMARY.getARGB(), 0xFFFFFFFFu);
}

TEST_F (ThemeManagerSlotsTest, FrozenMeterSlotsKeepTheirStartValues)
{
    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF00FF80u);
    apply (seeds);
    // Compared with literals because these three slots must not react to the changed accent.
    // Deriving them from a seed would break this test.
    EXPECT_EQ (T::Meter::TEXT_POSITIVE.getARGB(), 0xE6D9204Cu);
    EXPECT_EQ (T::Meter::SLIDER_THUMB.getARGB(), 0xFFFFFF00u);
    EXPECT_EQ (T::Meter::SLIDER_TRACK.getARGB(), 0xFF555555u);
    EXPECT_EQ (T::Meter::GRADIENT_PINK, T::CorePalette::WAVEFORM_PINK); // while its neighbours follow
}

TEST_F (ThemeManagerSlotsTest, SameSeedsAlwaysGiveTheSameSlots)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (0xFF202830u);
    seeds.pastelAmount = 0.6f;
    apply (seeds);
    // Stores copies of the colours, so the two apply calls that follow cannot alter them.
    const auto first = std::vector<juce::Colour> { T::CorePalette::DARK_BG_RAISED, T::Graph::VECTORSCOPE_GRID,
                                                   T::Browser::SEARCH_BG, T::Onboarding::ACCENT_1 };
    // The detour through the defaults shows that slots are computed from the seeds alone. If a
    // slot were derived from its own previous value, the second result would drift away from the
    // first.
    apply ({});
    apply (seeds);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ (first, (std::vector<juce::Colour> { T::CorePalette::DARK_BG_RAISED, T::Graph::VECTORSCOPE_GRID,
                                                  T::Browser::SEARCH_BG, T::Onboarding::ACCENT_1 }));
}
} // namespace
