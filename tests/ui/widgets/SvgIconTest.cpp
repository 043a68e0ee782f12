/*
 * Checks how SVG text becomes a tinted drawable: which fills take the tint, which keep their own
 * colour, and what comes back for unusable input. Nothing is rendered; the helpers walk the
 * finished drawable tree and gather its solid fills. No input here is filled with red, so finding
 * red in a result proves that the tint was applied.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/SvgIcon.h"
#include "ui/widgets/WidgetIcons.h"

#include <gtest/gtest.h>

namespace
{
// Every solid colour the drawable tree paints with.
void collectColours (const juce::Drawable& drawable, juce::Array<juce::Colour>& colours)
{
    if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&drawable))
    {
        // A gradient or image fill has no single colour to report, so it is passed over.
        if (shape->getFill().isColour())
            colours.add (shape->getFill().colour);
    }

    // Children come back as plain components, hence the cast before going one level deeper.
    for (auto* child : drawable.getChildren())
        if (auto* childDrawable = dynamic_cast<const juce::Drawable*> (child))
            collectColours (*childDrawable, colours);
}

juce::Array<juce::Colour> coloursOf (const juce::Drawable& drawable)
{
    juce::Array<juce::Colour> colours;
    collectColours (drawable, colours);
    return colours;
}

juce::String glyphSvg (const char* fill)
{
    // The first path is a 16-unit square starting at (4, 4), the second the full 24-unit square;
    // callers vary only the fill.
    return WidgetIcons::makeSvg ("M4 4h16v16H4z", "M0 0h24v24H0z", fill);
}

const juce::Colour red { 0xFFFF0000 };
const juce::Colour blue { 0xFF0000FF };
} // namespace

TEST (SvgIcon, UnreadableTextGivesNoIcon)
{
    // The list includes plain words, an SVG cut off inside an attribute, and well-formed XML with
    // the wrong root. Each has to give null, not an empty drawable.
    for (const auto* text : { "", "just words", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0", "<notsvg/>" })
        EXPECT_EQ (Theme::SvgIcon::createTintedDrawableFromSvg (text, red), nullptr) << text;
}

TEST (SvgIcon, TintReplacesWhiteGlyphAndLeavesTheUnfilledSquare)
{
    const auto icon = Theme::SvgIcon::createTintedDrawableFromSvg (WidgetIcons::makeSvg (WidgetIcons::powerPath), red);
    ASSERT_NE (icon, nullptr);

    const auto colours = coloursOf (*icon);
    EXPECT_TRUE (colours.contains (red));
    EXPECT_FALSE (colours.contains (juce::Colours::white));

    // Stricter than the checks above: a third colour anywhere in the tree fails. Transparent is
    // allowed because the surrounding square has no fill.
    for (const auto& c : colours)
        EXPECT_TRUE (c == red || c.isTransparent()) << c.toDisplayString (true);
}

struct SourceCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* fill;
    bool tinted;
};

class SvgIconSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P (SvgIconSources, OnlyTheSourceColoursTakeTheTint)
{
    const auto& c = GetParam();
    const auto icon = Theme::SvgIcon::createTintedDrawableFromSvg (glyphSvg (c.fill), red);
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (coloursOf (*icon).contains (red), c.tinted);
}

// The match is exact and includes alpha: opaque black takes the tint, while black at half alpha
// keeps its own colour.
INSTANTIATE_TEST_SUITE_P (Fills, SvgIconSources, ::testing::Values (
    SourceCase { "opaque_black", "#000000", true },
    SourceCase { "opaque_white", "#FFFFFF", true },
    SourceCase { "mid_grey", "#808080", false },
    SourceCase { "half_transparent_black", "rgba(0,0,0,0.5)", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (SvgIcon, CurrentThemeSlotsAreSourcesToo)
{
    // These slots are globals that other tests read too, so their values are saved here and put
    // back before the checks, which need only the finished drawables.
    const auto savedPrimary = TemplateConstantsV2::Text::PRIMARY;
    const auto savedIcon = TemplateConstantsV2::Button::ICON_COLOR;
    TemplateConstantsV2::Text::PRIMARY = juce::Colour (0xFF123456);
    TemplateConstantsV2::Button::ICON_COLOR = juce::Colour (0xFF654321);

    const auto inPrimary = Theme::SvgIcon::createTintedDrawableFromSvg (glyphSvg ("#123456"), red);
    const auto inIconColour = Theme::SvgIcon::createTintedDrawableFromSvg (glyphSvg ("#654321"), red);

    TemplateConstantsV2::Text::PRIMARY = savedPrimary;
    TemplateConstantsV2::Button::ICON_COLOR = savedIcon;

    EXPECT_TRUE (coloursOf (*inPrimary).contains (red));
    EXPECT_TRUE (coloursOf (*inIconColour).contains (red));
}

TEST (SvgIcon, RetintWorksFromSourceColoursOnlyAndKeepsTheSource)
{
    // The primary text colour is itself a source colour, so this icon can be tinted again. Red is
    // not, so the second icon offers nothing to replace and stays red.
    const auto primaryTinted = Theme::SvgIcon::createTintedDrawableFromSvg (glyphSvg ("white"), TemplateConstantsV2::Text::PRIMARY);
    const auto redTinted = Theme::SvgIcon::createTintedDrawableFromSvg (glyphSvg ("white"), red);

    const auto toBlue = Theme::SvgIcon::createRetintedCopy (primaryTinted.get(), blue);
    ASSERT_NE (toBlue, nullptr);
    EXPECT_TRUE (coloursOf (*toBlue).contains (blue));
    // The retint works on a copy, so the drawable passed in keeps its colour.
    EXPECT_TRUE (coloursOf (*primaryTinted).contains (TemplateConstantsV2::Text::PRIMARY));

    const auto stuck = Theme::SvgIcon::createRetintedCopy (redTinted.get(), blue);
    EXPECT_TRUE (coloursOf (*stuck).contains (red));
    EXPECT_FALSE (coloursOf (*stuck).contains (blue));

    EXPECT_EQ (Theme::SvgIcon::createRetintedCopy (nullptr, blue), nullptr);
}
