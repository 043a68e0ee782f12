/*
 * Drives the shared ThemeManager with light backgrounds and reads the result from the global
 * colour slots in TemplateConstantsV2, which setSeeds rewrites. The tests cover where light mode
 * begins, how surfaces, inks, accents and sunlight fills come out, and whether the palette agrees
 * with the slots. Seeds must be set before a slot is read, because the slots hold whatever was
 * applied last. The final test goes from dark to light and back to show that nothing of the light
 * step stays behind.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
namespace T = TemplateConstantsV2;
using Theme::ThemeSeeds;

// Primary text colour in light mode. The tests use it as the sign that light mode is on, and it
// returns below with other alphas, as in 0xD9111827.
constexpr juce::uint32 ink = 0xFF111827u;
// The colour that the accents take when the seeds are grey throughout.
constexpr juce::uint32 slate = 0xFF4B5563u;

ThemeSeeds seedsOn (juce::uint32 background)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (background);
    return seeds;
}

// Grey has no saturation, so none of the seeds offers a hue to derive a tint from.
ThemeSeeds allGrey()
{
    ThemeSeeds seeds;
    seeds.backgroundBase = seeds.panelTint = seeds.accentPrimary = seeds.accentSecondary = juce::Colour (0xFF808080u);
    return seeds;
}

class ThemeManagerLightModeTest : public ::testing::Test
{
protected:
    // The manager is one shared instance and the slots are globals, so seeds left in force would
    // reach whichever test runs next.
    void TearDown() override { manager.setSeeds ({}); }

    Theme::ThemeManager& manager = Theme::ThemeManager::getInstance();
};

struct Threshold
{
    const char* name;
    juce::uint32 background;
    bool light;
};

// Takes the parameter from WithParamInterface and not from TestWithParam, which would bring in
// ::testing::Test a second time beside the fixture.
class ThemeManagerLightModeThreshold : public ThemeManagerLightModeTest, public ::testing::WithParamInterface<Threshold> {};

TEST_P (ThemeManagerLightModeThreshold, LargestChannelDecides)
{
    manager.setSeeds (seedsOn (GetParam().background));
    // Comparing the equality with the expected flag lets one line serve light and dark rows. The
    // slot and the palette are checked separately because both must switch at the same point.
    EXPECT_EQ (T::Text::PRIMARY.getARGB() == ink, GetParam().light);
    EXPECT_EQ (manager.getPalette().textPrimary.getARGB() == ink, GetParam().light);
}

// The two greys lie on either side of the limit, 128 and 127. Full blue looks dark to the eye but
// still counts as light, because its largest channel is 255.
INSTANTIATE_TEST_SUITE_P (Backgrounds, ThemeManagerLightModeThreshold, ::testing::Values (
    Threshold { "grey_128_is_light", 0xFF808080u, true },
    Threshold { "grey_127_is_dark", 0xFF7F7F7Fu, false },
    Threshold { "full_blue_is_light", 0xFF0000FFu, true },
    Threshold { "full_red_is_light", 0xFFFF0000u, true },
    Threshold { "near_black_is_dark", 0xFF101010u, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (ThemeManagerLightModeTest, AllGreySeedsGiveGreySurfacesSlateAccentsAndWhiteContrastText)
{
    manager.setSeeds (allGrey());

    // The raised surface comes out lighter than the seed, 0x8B against 0x80 per channel, and stays
    // neutral grey.
    EXPECT_EQ (T::CorePalette::DARK_BG_RAISED.getARGB(), 0xFF8B8B8Bu);
    EXPECT_EQ (T::DialogOverlay::BACKGROUND.getARGB(), 0xFF8B8B8Bu);
    EXPECT_EQ (T::AdaptTimeline::EVENT_LABEL_TEXT.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (T::AdaptTimeline::CONTROL_EDITOR_TEXT.getARGB(), 0xFFFFFFFFu);

    EXPECT_EQ (T::CorePalette::ACCENT_PINK.getARGB(), slate);
    EXPECT_EQ (T::CorePalette::ACCENT_PURPLE.getARGB(), slate);
    // Such slots take red, green and blue from the accent and keep an alpha of their own: slate
    // 4B5563 with 0x24 gives 0x244B5563.
    EXPECT_EQ (T::Button::HOVER_FILL_2.getARGB(), 0x244B5563u);
    EXPECT_EQ (T::DialogOverlay::RADIAL_EDGE.getARGB(), 0x004B5563u);
    EXPECT_EQ (T::RoundedPanel::BORDER_GRADIENT_1.getARGB(), 0x754B5563u);
    // Saturation is exactly zero when the three channels are equal, so no tolerance is needed to
    // show that no tint crept in.
    EXPECT_EQ (T::CorePalette::NEAR_BLACK.getSaturation(), 0.0f);
    EXPECT_EQ (T::Browser::ROW_EVEN.getSaturation(), 0.0f);
}

TEST_F (ThemeManagerLightModeTest, InkConstantsAndLiterals)
{
    manager.setSeeds (seedsOn (0xFFF4F1F8u));

    EXPECT_EQ (T::Text::PRIMARY.getARGB(), ink);
    EXPECT_EQ (T::Text::SECONDARY.getARGB(), 0xFF374151u);
    EXPECT_EQ (T::Text::HINT.getARGB(), 0xFF6B7280u);
    EXPECT_EQ (T::Button::GLASS_OFF_TEXT.getARGB(), 0xD9111827u);
    EXPECT_EQ (T::MobileUI::SUB_CARD_FILL.getARGB(), 0x09111827u);
    // Separators and the second border colour turn white in light mode, while the third border
    // colour takes the ink. The alphas differ from slot to slot.
    EXPECT_EQ (T::Dropdown::SEPARATOR_LIGHT.getARGB(), 0x8CFFFFFFu);
    EXPECT_EQ (T::RoundedPanel::BORDER_GRADIENT_2.getARGB(), 0xB8FFFFFFu);
    EXPECT_EQ (T::RoundedPanel::BORDER_GRADIENT_3.getARGB(), 0x24111827u);
    EXPECT_EQ (T::CorePalette::DARK_BG.getARGB(), 0xFFF4F1F8u);
    EXPECT_EQ (T::Onboarding::TEXT_PRIMARY_50.getARGB(), 0x80111827u); // the ramp follows the light ink
    EXPECT_EQ (T::Onboarding::VSFlow::PANEL_BG, T::CorePalette::DARK_PURPLE_BLACK);
    EXPECT_EQ (T::AdaptTimeline::EVENT_LABEL_TEXT.getARGB(), ink);
}

TEST_F (ThemeManagerLightModeTest, BackgroundSeedAlphaIsDroppedFromSurfaces)
{
    manager.setSeeds (seedsOn (0x40E0E0E0u));
    EXPECT_EQ (T::CorePalette::DARK_BG.getARGB(), 0xFFE0E0E0u);
    EXPECT_EQ (T::Atmospheric::BASE.getARGB(), 0xFFE0E0E0u);
}

TEST_F (ThemeManagerLightModeTest, ControlsNeverFallBelowTheirFloor)
{
    manager.setSeeds (seedsOn (0xFF828282u)); // brightness 0.51; 0.51 - 0.34 would be 0.17
    // The floor is 0.18, and 0.18 times 255 is 45.9, which rounds to 46 or 0x2E.
    EXPECT_EQ (T::CorePalette::TRACK_GRAY.getARGB(), 0xFF2E2E2Eu);
    EXPECT_GE (T::CorePalette::NEAR_BLACK.getBrightness(), 0.18f);
}

TEST_F (ThemeManagerLightModeTest, SaturatedAccentsAreTonedToTheirBrightness)
{
    auto seeds = seedsOn (0xFFF0F0F0u);
    seeds.accentPrimary = juce::Colour (0xFFFF0000u);
    manager.setSeeds (seeds);

    // Pure red starts with brightness 1.0 and is brought down to 0.78, while the bright variant
    // goes to 0.84. The tolerances cover rounding to 8-bit channels.
    EXPECT_NEAR (T::CorePalette::ACCENT_PINK.getBrightness(), 0.78f, 0.003f);
    EXPECT_NEAR (T::CorePalette::ACCENT_PINK.getSaturation(), 0.92f, 0.01f); // 0.94 clamped to 0.92
    EXPECT_NEAR (T::CorePalette::ACCENT_PINK_BRIGHT.getBrightness(), 0.84f, 0.003f);
    EXPECT_EQ (T::Button::HOVER_FILL_1.getAlpha(), 0x2E);
    // Alpha is set to opaque before comparing, so what is tested is that the fill and the accent
    // share the same red, green and blue.
    EXPECT_EQ (T::Button::HOVER_FILL_1.withAlpha ((juce::uint8) 0xFF), T::CorePalette::ACCENT_PINK);
}

TEST_F (ThemeManagerLightModeTest, SunlightFillsAreTheSurfaceThroughTheShift)
{
    auto seeds = seedsOn (0xFFF0ECF4u);
    seeds.sunlightBasePastel = 0.0f;
    // Out of range on purpose. The stacked fill is compared with a shift of -1, so -5 has to act
    // as -1.
    seeds.sunlightStackedPastel = -5.0f;
    manager.setSeeds (seeds);

    const auto surface = T::MasterTint::BACKGROUND_COLOR_1; // the same surface, opaque
    const auto base = T::RoundedPanel::MOBILE_BACKING_BASE_FILL_1;
    EXPECT_EQ (base.getAlpha(), 0xAD);
    // An amount of 0 leaves the surface colour as it is apart from the alpha. One step per channel
    // is allowed for rounding.
    EXPECT_NEAR (base.getRed(), surface.getRed(), 1);
    EXPECT_NEAR (base.getGreen(), surface.getGreen(), 1);
    EXPECT_NEAR (base.getBlue(), surface.getBlue(), 1);
    EXPECT_EQ (T::RoundedPanel::MOBILE_BACKING_STACKED_FILL_1,
               Theme::Detail::sunlightShift (surface, -1.0f, 0xB8));
}

TEST_F (ThemeManagerLightModeTest, PaletteReportsTheLightColours)
{
    manager.setSeeds (seedsOn (0xFFE8E8F0u));
    const auto& palette = manager.getPalette();

    EXPECT_EQ (palette.textPrimary.getARGB(), ink);
    // In light mode this palette field is the ink at alpha 0x2E, not an opaque grey.
    EXPECT_EQ (palette.neutralGrey.getARGB(), 0x2E111827u);
    EXPECT_EQ (palette.darkBgRaised, T::CorePalette::DARK_BG_RAISED);
    EXPECT_EQ (palette.accentPink, T::CorePalette::ACCENT_PINK);
    EXPECT_EQ (palette.leftChannel, T::CorePalette::LEFT_CHANNEL);
    EXPECT_EQ (palette.warningOrange.getARGB(), 0xFFFF9800u);
}

TEST_F (ThemeManagerLightModeTest, DarkBackgroundRestoresEverySlotTheLightStepChanged)
{
    // Holds addresses of the global slots and not copies, so the same list can be read again after
    // each change of seeds.
    const std::vector<const juce::Colour*> slots {
        &T::Text::PRIMARY, &T::Text::HINT, &T::CorePalette::DARK_BG_RAISED, &T::CorePalette::ACCENT_PINK,
        &T::CorePalette::NEAR_BLACK, &T::MasterTint::BACKGROUND_COLOR_1, &T::RoundedPanel::NESTED_CARD_FILL_2,
        &T::RoundedPanel::MOBILE_BACKING_GLOW_2, &T::Button::HOVER_FILL_2, &T::Dropdown::SEPARATOR_LIGHT,
        &T::Dropdown::ITEM_HIGHLIGHT, &T::Graph::PLOT_BACKGROUND, &T::AdaptTimeline::EVENT_LABEL_TEXT,
        &T::Atmospheric::WAVY_SET_2, &T::Browser::ROW_ODD_ALT, &T::SyncUI::ROW_CATEGORY_HEADER,
        &T::Onboarding::VSFlow::PANEL_BG, &T::Onboarding::WHITE_OVERLAY_25, &T::Meter::WINDOW_OVERLAY,
        &T::MobileUI::DEVICE_CARD_SURFACE_WASH,
    };
    const auto read = [&slots]
    {
        std::vector<juce::uint32> values;
        for (const auto* slot : slots)
            values.push_back (slot->getARGB());
        return values;
    };

    // The dark seeds use an accent of their own, so falling back to the plain defaults on the way
    // back would not pass.
    auto dark = seedsOn (0xFF18141Cu);
    dark.accentPrimary = juce::Colour (0xFF30D0A0u);
    manager.setSeeds (dark);
    const auto darkValues = read();
    // auto makes a copy here, so the dark value survives when the manager is given new seeds.
    const auto darkPalette = manager.getPalette().neutralGrey;

    auto light = dark;
    light.backgroundBase = juce::Colour (0xFFF0F0F0u);
    manager.setSeeds (light);
    // Each listed slot must differ from its dark value first. For a slot that light mode leaves
    // alone, the equality at the end would prove nothing.
    const auto lightValues = read();
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_NE (lightValues[i], darkValues[i]) << "slot " << i << " not touched by the light step";

    manager.setSeeds (dark);
    EXPECT_EQ (read(), darkValues);
    EXPECT_EQ (manager.getPalette().neutralGrey, darkPalette);
}
} // namespace
