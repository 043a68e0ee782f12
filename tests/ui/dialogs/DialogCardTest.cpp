#include "ui/dialogs/DialogCard.h"

#include <gtest/gtest.h>

#include <string>

// Each shape paints into a 200 x 120 image and is probed where the shapes differ: the corner (square or
// rounded off), the outermost column (the border 1 px in reaches it, the one 2 px in does not), low in the
// middle (the notice's glow reaches down there, the save form's stops at 0.6 of the height) and near the right
// edge (only a glow of radius half the width reaches there).
namespace
{
using Shape = DialogCard::Shape;

enum class Seen
{
    nothing,      // left transparent
    background,   // the dialog background, nothing over it
    glow,         // the background lit by the glow
    border
};

Seen seenAt (const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt (x, y);

    if (pixel.getAlpha() == 0)
        return Seen::nothing;

    if (pixel.getBlue() > 0x80)
        return Seen::border;

    return pixel.getRed() > 2 || pixel.getBlue() > 2 ? Seen::glow : Seen::background;
}

struct ShapeCase
{
    const char* name;
    Shape shape;
    Seen corner, outerColumn, lowMiddle, nearRight;
};

class DialogCardShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (DialogCardShapes, PaintTheirOwnGeometry)
{
    const auto& c = GetParam();
    juce::Image image (juce::Image::ARGB, 200, 120, true);

    {
        juce::Graphics g (image);
        DialogCard::paint (g, image.getWidth(), image.getHeight(), c.shape);
    }

    EXPECT_EQ (seenAt (image, 0, 0), c.corner) << "corner";
    EXPECT_EQ (seenAt (image, 0, 60), c.outerColumn) << "outermost column";
    EXPECT_EQ (seenAt (image, 100, 96), c.lowMiddle) << "low in the middle";
    EXPECT_EQ (seenAt (image, 180, 60), c.nearRight) << "near the right edge";
    EXPECT_EQ (seenAt (image, 100, 60), c.shape == Shape::plain ? Seen::background : Seen::glow) << "centre";
}

INSTANTIATE_TEST_SUITE_P (Looks, DialogCardShapes, ::testing::Values (
    ShapeCase { "notice", Shape::notice, Seen::background, Seen::background, Seen::glow, Seen::glow },
    ShapeCase { "noticeTop", Shape::noticeTop, Seen::background, Seen::background, Seen::background, Seen::glow },
    ShapeCase { "question", Shape::question, Seen::nothing, Seen::border, Seen::glow, Seen::background },
    ShapeCase { "plain", Shape::plain, Seen::nothing, Seen::border, Seen::background, Seen::background },
    ShapeCase { "glowing", Shape::glowing, Seen::nothing, Seen::border, Seen::glow, Seen::glow }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
