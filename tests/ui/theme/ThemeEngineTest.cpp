/*
 * Checks Theme::ThemeEngine::buildPalette as a function from seeds to palette, with no theme file
 * or manager in between. Default seeds are compared field by field with the source constants. A
 * parameter table then varies the background and pastel seeds and checks one field per row, and a
 * last test moves both accent seeds at once. Palette fields are addressed through pointers to
 * members, so one loop or one test body can serve many of them.
 */
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/theme/ThemeEngine.h"

#include <gtest/gtest.h>

namespace
{
using Theme::ThemePalette;
using Theme::ThemeSeeds;
namespace D = TemplateConstantsV2Default;

// Pairs a palette field with the colour it must have under default seeds; name just labels a
// failed comparison.
struct Field
{
    const char* name;
    juce::Colour ThemePalette::*member;
    juce::Colour source;
};

// The default-seeds test checks what is listed here and nothing else, so a new palette field needs
// its own row. neutralGrey is compared with a literal, the other rows with constants from D.
std::vector<Field> paletteSources()
{
    return {
        { "darkBg", &ThemePalette::darkBg, D::CorePalette::DARK_BG },
        { "darkBgRaised", &ThemePalette::darkBgRaised, D::CorePalette::DARK_BG_RAISED },
        { "darkPurpleBlack", &ThemePalette::darkPurpleBlack, D::CorePalette::DARK_PURPLE_BLACK },
        { "backgroundColour1", &ThemePalette::backgroundColour1, D::MasterTint::BACKGROUND_COLOR_1 },
        { "darkNavy", &ThemePalette::darkNavy, D::CorePalette::DARK_NAVY },
        { "borderAccent1", &ThemePalette::borderAccent1, D::MasterTint::BORDER_ACCENT_1 },
        { "neutralGrey", &ThemePalette::neutralGrey, juce::Colour (0xFF666666u) },
        { "textPrimary", &ThemePalette::textPrimary, D::Text::PRIMARY },
        { "textSecondary", &ThemePalette::textSecondary, D::Text::SECONDARY },
        { "textHint", &ThemePalette::textHint, D::Text::HINT },
        { "accentPink", &ThemePalette::accentPink, D::CorePalette::ACCENT_PINK },
        { "accentPinkBright", &ThemePalette::accentPinkBright, D::CorePalette::ACCENT_PINK_BRIGHT },
        { "accentPurple", &ThemePalette::accentPurple, D::CorePalette::ACCENT_PURPLE },
        { "hoverPurple", &ThemePalette::hoverPurple, D::CorePalette::HOVER_PURPLE },
        { "purpleMagenta", &ThemePalette::purpleMagenta, D::CorePalette::PURPLE_MAGENTA },
        { "success", &ThemePalette::success, D::Status::SUCCESS },
        { "warningOrange", &ThemePalette::warningOrange, D::Status::WARNING_ORANGE },
        { "danger", &ThemePalette::danger, D::Status::DANGER },
        { "leftChannel", &ThemePalette::leftChannel, D::CorePalette::LEFT_CHANNEL },
        { "rightChannel", &ThemePalette::rightChannel, D::CorePalette::RIGHT_CHANNEL },
        { "waveformPurple", &ThemePalette::waveformPurple, D::CorePalette::WAVEFORM_PURPLE },
        { "waveformPink", &ThemePalette::waveformPink, D::CorePalette::WAVEFORM_PINK },
    };
}

TEST (ThemeEngine, DefaultSeedsGiveTheSourceColours)
{
    const auto palette = Theme::ThemeEngine::buildPalette ({});
    for (const auto& field : paletteSources())
        EXPECT_EQ ((palette.*field.member).getARGB(), field.source.getARGB()) << field.name;
}

// One worked example: seeds go into buildPalette, and the field picked by member must come out as
// expected, written as 0xAARRGGBB.
struct SeedCase
{
    const char* name;
    ThemeSeeds seeds;
    juce::Colour ThemePalette::*member;
    juce::uint32 expected;
};

// The other seeds keep their defaults, so a row shows the effect of these two alone. pastel is
// passed on unclamped, which lets a row hand 4.0 to buildPalette and test the clamping there.
ThemeSeeds seedsWith (juce::uint32 background, float pastel = 0.0f)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (background);
    seeds.pastelAmount = pastel;
    return seeds;
}

class ThemeEngineWorkedExamples : public ::testing::TestWithParam<SeedCase> {};

TEST_P (ThemeEngineWorkedExamples, SeedsGiveTheExpectedField)
{
    const auto& c = GetParam();
    const auto palette = Theme::ThemeEngine::buildPalette (c.seeds);
    // The actual colour is streamed again in hex because the macro prints the two integers in
    // decimal, which hides the channels.
    EXPECT_EQ ((palette.*c.member).getARGB(), c.expected) << std::hex << (palette.*c.member).getARGB();
}

// The text rows pin the light and dark switch to the largest channel: 0xFF000080 has one channel
// at 128 and already gives dark text, while 0xFF7F7F7F stops at 127 in all three and gives white.
// A rule based on the average would fail the first of these. Row names become part of the test
// names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Seeds, ThemeEngineWorkedExamples, ::testing::Values (
    SeedCase { "background_seed_is_its_own_dark_bg",  seedsWith (0xFF102030u), &ThemePalette::darkBg, 0xFF102030u },
    SeedCase { "pastel_lifts_black_background",       seedsWith (0xFF000000u, 1.0f), &ThemePalette::darkBg, 0xFF3B3B3Bu },
    SeedCase { "pastel_clamped_above_one",            seedsWith (0xFF000000u, 4.0f), &ThemePalette::darkBg, 0xFF3B3B3Bu },
    SeedCase { "pastel_ignored_on_light_background",  seedsWith (0xFF808080u, 1.0f), &ThemePalette::darkBg, 0xFF808080u },
    SeedCase { "dark_text_at_channel_128",            seedsWith (0xFF800000u), &ThemePalette::textPrimary, 0xFF111827u },
    SeedCase { "dark_secondary_at_channel_128",       seedsWith (0xFF008000u), &ThemePalette::textSecondary, 0xFF374151u },
    SeedCase { "dark_hint_at_channel_128",            seedsWith (0xFF000080u), &ThemePalette::textHint, 0xFF6B7280u },
    SeedCase { "white_text_at_channel_127",           seedsWith (0xFF7F7F7Fu), &ThemePalette::textPrimary, 0xFFFFFFFFu },
    SeedCase { "hint_keeps_alpha_on_dark",            seedsWith (0xFF7F7F7Fu), &ThemePalette::textHint, 0x99FFFFFFu },
    SeedCase { "warning_orange_never_derived",        seedsWith (0xFF0000FFu), &ThemePalette::warningOrange, 0xFFFF9800u },
    SeedCase { "danger_never_derived",                seedsWith (0xFF102030u), &ThemePalette::danger, 0xFFFF0000u }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ThemeEngine, AccentSeedsMoveTheirFamilies)
{
    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF00C0FFu);
    seeds.accentSecondary = juce::Colour (0xFF20C060u);
    const auto palette = Theme::ThemeEngine::buildPalette (seeds);

    EXPECT_EQ (palette.accentPink.getARGB(), 0xFF00C0FFu); // a family's own default derives to the seed
    EXPECT_EQ (palette.accentPurple.getARGB(), 0xFF20C060u);
    // leftChannel keeps 0.4 of the hue distance that its default has from the default accentPink.
    // If those defaults lay 0.10 apart, the result would lie 0.04 from the seed's hue. The
    // tolerance covers rounding to 8-bit channels.
    EXPECT_NEAR (palette.leftChannel.getHue(), seeds.accentPrimary.getHue()
                     + 0.4f * (D::CorePalette::LEFT_CHANNEL.getHue() - D::CorePalette::ACCENT_PINK.getHue()), 0.01f);
    EXPECT_EQ (palette.darkBg, D::CorePalette::DARK_BG); // the background family is untouched
}
} // namespace
