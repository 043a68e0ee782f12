/*
 * Pins down the colour arithmetic behind the theme. It covers reading and writing hex text, the
 * sunlight shift, the choice of text colour on a background, and the pastel softening of the
 * seeds. The largest part tests deriveColour, which takes a recipe made of a seed index and a
 * default colour and moves that default by as much as the seed differs from its own default.
 * Unchanged seeds must therefore return the defaults exactly. Many expected values are exact ARGB
 * numbers, so a change in rounding shows up here as well.
 */
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/theme/ThemeDetail.h"

#include <gtest/gtest.h>

namespace
{
using Theme::ThemeSeeds;
namespace Detail = Theme::Detail;
namespace D = TemplateConstantsV2Default;

// Differs from every accepted result in the table, so a refused text that still wrote to the
// output colour would be noticed.
constexpr juce::uint32 untouched = 0x12345678u;

struct HexCase
{
    const char* name;
    const char* text;
    bool accepted;
    juce::uint32 expected; // the colour afterwards; untouched when refused
};

class ThemeDetailParseCssHex : public ::testing::TestWithParam<HexCase> {};

TEST_P (ThemeDetailParseCssHex, AcceptsOnlyFullHexForms)
{
    const auto& c = GetParam();
    juce::Colour colour (untouched);
    EXPECT_EQ (Detail::parseCssHex (c.text, colour), c.accepted);
    EXPECT_EQ (colour.getARGB(), c.expected) << std::hex << colour.getARGB();
}

// Six digits get full alpha. Eight digits follow the CSS order with alpha last, while JUCE keeps
// it first, so AABBCC80 becomes 0x80AABBCC. Blanks are dropped before the digits are counted, and
// one prefix is allowed, "#" or "0x", but not both. Lengths of three, five and seven are refused.
INSTANTIATE_TEST_SUITE_P (Texts, ThemeDetailParseCssHex, ::testing::Values (
    HexCase { "number_sign",        "#C315FF",      true,  0xFFC315FFu },
    HexCase { "lower_case",         "#c315ff",      true,  0xFFC315FFu },
    HexCase { "upper_case_0x",      "0XC315FF",     true,  0xFFC315FFu },
    HexCase { "lower_case_0x",      "0x102030",     true,  0xFF102030u },
    HexCase { "bare_digits",        "102030",       true,  0xFF102030u },
    HexCase { "blanks_inside",      " #10 20\t30\r\n", true, 0xFF102030u },
    HexCase { "alpha_comes_last",   "AABBCC80",     true,  0x80AABBCCu },
    HexCase { "short_form",         "#FFF",         false, untouched },
    HexCase { "seven_digits",       "#1020304",     false, untouched },
    HexCase { "sign_and_0x",        "#0x102030",    false, untouched },
    HexCase { "empty",              "",             false, untouched },
    HexCase { "non_hex_character",  "#10203G",      false, untouched },
    HexCase { "five_digits",        "#12345",       false, untouched }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ThemeDetail, ColourTextDropsAlphaAndIsUpperCase)
{
    EXPECT_EQ (Detail::toColourText (juce::Colour (0x80FF0000u)), "#FF0000");
    EXPECT_EQ (Detail::toColourText (juce::Colour (0xFF0a0b0cu)), "#0A0B0C");
}

// A positive amount washes the colour out and a negative one deepens it, with amounts above 1
// treated as 1. The given alpha replaces the colour's own, even when the amount is 0.
struct ShiftCase
{
    const char* name;
    juce::uint32 colour;
    float amount;
    juce::uint8 alpha;
    juce::uint32 expected;
};

class ThemeDetailSunlightShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P (ThemeDetailSunlightShift, WashesOutOrDeepens)
{
    const auto& c = GetParam();
    EXPECT_EQ (Detail::sunlightShift (juce::Colour (c.colour), c.amount, c.alpha).getARGB(), c.expected);
}

// Black has no saturation to lose, so it gains brightness: 0x2E is 46, about 0.18 of 255. Red is
// already at full brightness and loses saturation instead: green and blue rise to 0xA6, or 166,
// which leaves (255 - 166) / 255, about 0.35.
INSTANTIATE_TEST_SUITE_P (Colours, ThemeDetailSunlightShift, ::testing::Values (
    ShiftCase { "black_lifted_base_fill",    0xFF000000u,  1.0f, 0xAD, 0xAD2E2E2Eu },
    ShiftCase { "black_lifted_stacked_fill", 0xFF000000u,  1.0f, 0xB8, 0xB82E2E2Eu },
    ShiftCase { "black_deepened_stays",      0xFF000000u, -1.0f, 0xAD, 0xAD000000u },
    ShiftCase { "red_washed_out",            0xFFFF0000u,  1.0f, 0xAD, 0xADFFA6A6u },
    ShiftCase { "amount_clamped_to_one",     0xFFFF0000u,  2.5f, 0xAD, 0xADFFA6A6u },
    ShiftCase { "zero_only_sets_alpha",      0xFFFF0000u,  0.0f, 0xB8, 0xB8FF0000u }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ThemeDetail, ContrastTextSwitchesAtPerceivedBrightnessOfHalfAndAHalf)
{
    EXPECT_EQ (Detail::contrastTextOn (juce::Colour (0xFF060010u)).getARGB(), 0xFFFFFFFFu);
    // For a grey, the perceived brightness equals channel / 255, so 139 and 141 lie just either
    // side of the switch from white to dark text.
    EXPECT_EQ (Detail::contrastTextOn (juce::Colour (0xFF8B8B8Bu)).getARGB(), 0xFFFFFFFFu); // about 0.545
    EXPECT_EQ (Detail::contrastTextOn (juce::Colour (0xFF8D8D8Du)).getARGB(), 0xFF111827u); // about 0.553
    EXPECT_EQ (Detail::contrastTextOn (juce::Colours::white).getARGB(), 0xFF111827u);
}

TEST (ThemeDetail, LightBackgroundIsDecidedByTheLargestChannel)
{
    // The largest channel decides, with 128 counting as light and 127 as dark. Pure blue is
    // therefore light here, although its perceived brightness is low; the text colour uses that
    // other measure.
    EXPECT_TRUE (Detail::isLightBackground (juce::Colour (0xFF808080u)));
    EXPECT_FALSE (Detail::isLightBackground (juce::Colour (0xFF7F7F7Fu)));
    EXPECT_TRUE (Detail::isLightBackground (juce::Colour (0xFF0000FFu)));
    EXPECT_TRUE (Detail::isLightBackground (juce::Colour (0xFFFF0000u)));
}

// Changes just the background and the pastel amount; the remaining seeds keep their defaults.
ThemeSeeds withBackground (juce::uint32 argb, float pastel)
{
    ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (argb);
    seeds.pastelAmount = pastel;
    return seeds;
}

TEST (ThemeDetail, PastelLiftsADarkBackgroundToItsFloor)
{
    // At full amount black rises to 0x3B, or 59 of 255; at 0 it stays as it is.
    EXPECT_EQ (Detail::applyPastelAmount (withBackground (0xFF000000u, 1.0f)).backgroundBase.getARGB(), 0xFF3B3B3Bu);
    EXPECT_EQ (Detail::applyPastelAmount (withBackground (0xFF000000u, 0.0f)).backgroundBase.getARGB(), 0xFF000000u);
}

TEST (ThemeDetail, PastelAmountIsClampedAndKeptOutOfLightBackgrounds)
{
    const auto clampedHigh = Detail::applyPastelAmount (withBackground (0xFF000000u, 7.0f));
    const auto atOne = Detail::applyPastelAmount (withBackground (0xFF000000u, 1.0f));
    EXPECT_EQ (clampedHigh.backgroundBase, atOne.backgroundBase);
    EXPECT_EQ (clampedHigh.accentPrimary, atOne.accentPrimary);
    // The limit applies to the amount used in the calculation. The returned seeds still carry the
    // 7 they came with.
    EXPECT_FLOAT_EQ (clampedHigh.pastelAmount, 7.0f); // the record itself is not clamped

    EXPECT_EQ (Detail::applyPastelAmount (withBackground (0xFF000000u, -2.0f)).backgroundBase.getARGB(), 0xFF000000u);

    // 0x80 is the darkest grey that counts as light. Even at full amount the background, accent
    // and tint all stay unchanged.
    const auto light = withBackground (0xFF808080u, 1.0f);
    const auto softened = Detail::applyPastelAmount (light);
    EXPECT_EQ (softened.backgroundBase, light.backgroundBase);
    EXPECT_EQ (softened.accentPrimary, light.accentPrimary);
    EXPECT_EQ (softened.panelTint, light.panelTint);
}

TEST (ThemeDetail, PastelTonesDownSaturatedAccents)
{
    // The background must be dark, because pastel has no effect on light ones. Pure red starts at
    // saturation 1, and the expected value is 1 - 0.045 = 0.955.
    auto seeds = withBackground (0xFF000000u, 1.0f);
    seeds.accentPrimary = juce::Colour (0xFFFF0000u);
    const auto softened = Detail::applyPastelAmount (seeds);
    EXPECT_NEAR (softened.accentPrimary.getSaturation(), 1.0f - 0.15f * 0.3f, 0.01f);
    EXPECT_EQ (softened.accentPrimary.getAlpha(), 0xFF);
}

TEST (ThemeDetail, DefaultSeedsDeriveEveryColourToItself)
{
    const ThemeSeeds defaults;
    // One recipe for each seed: 0 background, 1 panel tint, 2 primary accent, 3 secondary accent.
    // The comparison is exact, so this has to be a shortcut that returns the default; a trip
    // through hue and saturation could shift it by rounding. The alpha of 0x99 must survive too.
    for (const auto& recipe : { Theme::ThemeRecipe { 0, D::CorePalette::DARK_PURPLE_BLACK },
                                Theme::ThemeRecipe { 1, D::CorePalette::DARK_NAVY },
                                Theme::ThemeRecipe { 2, juce::Colour (0x99DA70D6u) },
                                Theme::ThemeRecipe { 3, D::Status::SUCCESS } })
        EXPECT_EQ (Detail::deriveColour (defaults, recipe), recipe.defaultColour);
}

TEST (ThemeDetail, AnySeedChangeLeavesTheDefaultShortcut)
{
    // Neither of these settings is a seed colour, yet changing one is enough to have every colour
    // calculated. The results then differ from the recipes even though the seed colours are still
    // the defaults.
    ThemeSeeds backing;
    backing.sunlightPanelBacking = true;
    ThemeSeeds smallAmount;
    smallAmount.sunlightStackedPastel = -0.0001f;

    for (const auto& seeds : { backing, smallAmount })
    {
        // the background family's default seed is grey, so it takes the seed's own (grey) hue and saturation
        EXPECT_EQ (Detail::deriveColour (seeds, { 0, D::CorePalette::DARK_PURPLE_BLACK }).getSaturation(), 0.0f);
        const auto success = Detail::deriveColour (seeds, { 3, D::Status::SUCCESS });
        EXPECT_GT (success.getHue(), D::Status::SUCCESS.getHue() + 0.1f); // from green towards blue
    }

    // Seeds are compared with a small tolerance: 0.00009 still counts as the default, whereas the
    // 0.0001 above does not.
    ThemeSeeds tinyAmount;
    tinyAmount.pastelAmount = 0.00009f;
    EXPECT_EQ (Detail::deriveColour (tinyAmount, { 0, D::CorePalette::DARK_PURPLE_BLACK }), D::CorePalette::DARK_PURPLE_BLACK);
}

TEST (ThemeDetail, BackgroundFamilyFollowsTheSeedsHueAndSaturation)
{
    const auto seeds = withBackground (0xFF102030u, 0.0f);
    // DARK_BG is the reference of its family, so its recipe yields the seed itself. Other members
    // keep their distance in brightness from it, which is 16 of 255 for the raised one below.
    EXPECT_EQ (Detail::deriveColour (seeds, { 0, D::CorePalette::DARK_BG }).getARGB(), 0xFF102030u);

    const auto raised = Detail::deriveColour (seeds, { 0, D::CorePalette::DARK_BG_RAISED });
    EXPECT_NEAR (raised.getHue(), seeds.backgroundBase.getHue(), 0.01f);
    EXPECT_NEAR (raised.getBrightness(), seeds.backgroundBase.getBrightness() + 16.0f / 255.0f, 0.005f);
}

TEST (ThemeDetail, UnknownSeedIndexActsAsTheBackgroundFamily)
{
    const auto seeds = withBackground (0xFF102030u, 0.0f);
    const auto background = Detail::deriveColour (seeds, { 0, D::CorePalette::NEAR_BLACK });
    // An index past the end and a negative one both fall back to the background, instead of
    // reading outside the seeds.
    EXPECT_EQ (Detail::deriveColour (seeds, { 7, D::CorePalette::NEAR_BLACK }), background);
    EXPECT_EQ (Detail::deriveColour (seeds, { -1, D::CorePalette::NEAR_BLACK }), background);
}

TEST (ThemeDetail, HueOffsetIsWrappedBeforeScaling)
{
    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF00FF00u); // hue 1/3
    const auto familyDefault = D::CorePalette::ACCENT_PINK;
    auto recipeHue = familyDefault.getHue() + 0.9f;
    // Brings the hue back into the range from 0 to 1 after the addition.
    recipeHue -= std::floor (recipeHue);
    // Saturation and brightness equal the family default's, which leaves the hue as the only
    // difference to carry over.
    const juce::Colour recipe (recipeHue, familyDefault.getSaturation(), familyDefault.getBrightness(), (juce::uint8) 0xFF);

    const auto derived = Detail::deriveColour (seeds, { 2, recipe });
    // On the colour circle, 0.9 forwards is 0.1 backwards. Scaled by 0.4 that gives 0.333 - 0.04 =
    // 0.293; without the wrap it would be 0.333 + 0.36 = 0.693, an entirely different colour.
    EXPECT_NEAR (derived.getHue(), 1.0f / 3.0f - 0.04f, 0.01f); // 0.4 of -0.1, not of +0.9
}

TEST (ThemeDetail, GreySeedInASaturatedFamilyGivesGrey)
{
    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF808080u);
    seeds.panelTint = juce::Colour (0xFF000000u);
    // A grey seed has no meaningful hue, so the saturation must stay at 0, however saturated the
    // recipe is. Black counts as grey in this sense.
    EXPECT_EQ (Detail::deriveColour (seeds, { 2, D::CorePalette::HOVER_PINK }).getSaturation(), 0.0f);
    EXPECT_EQ (Detail::deriveColour (seeds, { 1, D::CorePalette::DARK_NAVY }).getSaturation(), 0.0f);
}

TEST (ThemeDetail, DerivedAlphaIsTheRecipesWhateverTheSeed)
{
    ThemeSeeds seeds;
    // The seed's own alpha of 0x20 must not show up in either result.
    seeds.accentSecondary = juce::Colour (0x2000C0FFu);
    EXPECT_EQ (Detail::deriveColour (seeds, { 3, juce::Colour (0x99511CE3u) }).getAlpha(), 0x99);
    EXPECT_EQ (Detail::deriveColour (seeds, { 3, juce::Colour (0xFF511CE3u) }).getAlpha(), 0xFF);
}

TEST (ThemeDetail, AmountsReadFromStoredValues)
{
    // Numbers are clamped to the given limits, and text that holds a number is read as one.
    EXPECT_FLOAT_EQ (Detail::readAmount (2.0, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (Detail::readAmount (-3, -1.0f, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ (Detail::readAmount ("0.5", 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ (Detail::readAmount ("soft", 0.0f, 1.0f), 0.0f);
    // The lower limit is -1 here, so the result of 0 shows that a missing value means no effect,
    // not the minimum. Text that reads as not a number or as infinite is also 0, so "1e999" is not
    // clamped to 1.
    EXPECT_FLOAT_EQ (Detail::readAmount ({}, -1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (Detail::readAmount ("nan", -1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (Detail::readAmount ("1e999", -1.0f, 1.0f), 0.0f);
}
} // namespace
