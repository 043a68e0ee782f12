/*
 * Compares frames composed by a PlotLayerFrame with the same picture drawn step by step with plain
 * graphics calls. A frame is made in a fixed order: prepare renders the face and gloss layers if
 * they are out of date, beginFrame gives the graphics for the traces, and finishFrame puts the
 * result on the target. Several tests keep one frame object across paints on purpose, since what
 * they look for is state carried over: cached layers and traces of earlier frames.
 */
#include "ui/visualisation/stereo/PlotLayerFrame.h"

#include <gtest/gtest.h>

namespace
{
constexpr int width = 300, height = 200;
constexpr float cx = 150.0f, baseY = 170.0f, radius = 130.0f;

const auto shape = StereoFieldDrawing::halfDiscShape (cx, baseY, radius);
void grid (juce::Graphics& g) { StereoFieldDrawing::drawHalfDiscGrid (g, cx, baseY, radius, true); }

// Strokes from the centre, one of them reaching out of the disc, as the level view draws them.
void drawTraces (juce::Graphics& g, float turn)
{
    // The strokes are 160 px long in a disc of radius 130, so their last 30 px are there to be
    // clipped. They span 11 * 0.25 = 2.75 rad from turn, and both opacity and width grow with i,
    // which covers faint thin lines as well as strong thick ones.
    for (int i = 0; i < 12; ++i)
    {
        const auto a = turn + (float) i * 0.25f;
        g.setColour (juce::Colour (0xFFD040FFu).withAlpha (0.3f + 0.05f * (float) i));
        g.drawLine (cx, baseY, cx + 160.0f * std::cos (a), baseY - 160.0f * std::sin (a), 1.0f + 0.2f * (float) i);
    }
}

// The picture drawn the plain way: face, traces clipped to the outline, gloss.
juce::Image drawnDirectly (float turn)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.drawImageAt (StereoFieldDrawing::renderBackgroundLayer (1.0f, width, height, shape, grid), 0, 0);
    {
        // The saved state ends with this block, so the clip holds for the traces only and the
        // gloss is drawn unclipped.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape.outline);
        drawTraces (g, turn);
    }
    g.drawImageAt (StereoFieldDrawing::renderOverlayLayer (1.0f, width, height, shape), 0, 0);
    return image;
}

void paintFrame (PlotLayerFrame& frame, juce::Image& target, float turn, juce::Rectangle<int> clip)
{
    juce::Graphics g (target);
    // The clip has to be on the target before beginFrame is given it, as a partial repaint is told
    // apart by that clip. The traces then go to the graphics that beginFrame returns, not to g.
    g.reduceClipRegion (clip);
    frame.prepare (1.0f, width, height, shape, grid);
    drawTraces (frame.beginFrame (g), turn);
    frame.finishFrame (g, width, height);
}

int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // The channels are bytes, but their differences are computed as int, so a negative one
            // survives until abs.
            for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}
} // namespace

TEST (PlotLayerFrame, AComposedFrameLooksLikeTheLayersAndTracesDrawnOneOverTheOther)
{
    PlotLayerFrame frame;
    const juce::Rectangle<int> everything (0, 0, width, height);
    // All three turns go through one frame: strokes left from the turn before would show up as a
    // difference, and the single layer redraw shows that only the first prepare had to render.
    for (const auto turn : { 0.1f, 0.7f, 0.0f })
    {
        juce::Image target (juce::Image::ARGB, width, height, true);
        paintFrame (frame, target, turn, everything);
        EXPECT_LE (largestDifference (target, drawnDirectly (turn), everything), 6) << turn;
    }
    EXPECT_EQ (frame.getLayerRedraws(), 1);
}

// A repaint of part of the view composes that part only, and what the earlier traces left elsewhere in the
// frame never shows once those pixels are painted again.
TEST (PlotLayerFrame, APartialRepaintMatchesAFullOneWhereItPaintsAndLeavesNothingBehind)
{
    PlotLayerFrame frame;
    const juce::Rectangle<int> everything (0, 0, width, height), left (0, 0, 150, height);
    juce::Image first (juce::Image::ARGB, width, height, true);
    paintFrame (frame, first, 0.1f, everything);

    juce::Image partial (juce::Image::ARGB, width, height, true);
    // From 1.9 rad the strokes end at 4.65 rad, so they all point left of the centre, into the
    // clip. The right half of the frame was last composed at turn 0.1, with strokes in it.
    paintFrame (frame, partial, 1.9f, left);
    EXPECT_LE (largestDifference (partial, drawnDirectly (1.9f), left), 6);
    // This point lies inside the disc, about 122 px from its centre, so the face would colour it
    // if the clip were ignored.
    EXPECT_EQ (partial.getPixelAt (250, 100).getAlpha(), 0) << "nothing painted outside the clip";

    juce::Image full (juce::Image::ARGB, width, height, true);
    // No stroke of this turn points right, so a trace found in the right half could only be a
    // leftover of the first paint.
    paintFrame (frame, full, 1.9f, everything);
    EXPECT_LE (largestDifference (full, drawnDirectly (1.9f), everything), 6);
}

TEST (PlotLayerFrame, TheLayersAreRedrawnOnResizeAndThemeChangeOnly)
{
    PlotLayerFrame frame;
    EXPECT_TRUE (frame.prepare (1.0f, width, height, shape, grid));
    EXPECT_FALSE (frame.prepare (1.0f, width, height, shape, grid));
    EXPECT_TRUE (frame.prepare (1.0f, width + 10, height, shape, grid)) << "resized";
    EXPECT_TRUE (frame.prepare (2.0f, width + 10, height, shape, grid)) << "another pixel scale";
    EXPECT_FALSE (frame.prepare (2.0f, width + 10, height, shape, grid));

    // A reference to the shared theme colour itself, so the assignment below changes what the
    // layers are drawn with. It has to be put back for the other tests, and putting it back is one
    // more change that prepare must notice.
    auto& gridColour = TemplateConstantsV2::Graph::VECTORSCOPE_GRID;
    const auto saved = gridColour;
    gridColour = juce::Colour (0xFF30C060u);
    EXPECT_TRUE (frame.prepare (2.0f, width + 10, height, shape, grid)) << "the theme's colours changed";
    gridColour = saved;
    EXPECT_TRUE (frame.prepare (2.0f, width + 10, height, shape, grid));
    frame.invalidate();
    EXPECT_TRUE (frame.prepare (2.0f, width + 10, height, shape, grid)) << "a theme refresh";
    // One redraw for each prepare that returned true: the first, the new width, the new scale, the
    // changed colour, the restored colour and the invalidation.
    EXPECT_EQ (frame.getLayerRedraws(), 6);
}

// Discs filled into the pixels leave about the ink that the same discs filled as one path leave.
TEST (PlotLayerFrame, FilledDotsLeaveTheInkOfAPathOfTheSameDiscs)
{
    const auto colour = juce::Colour (0xE65B15B6u);
    const auto inkOf = [] (const juce::Image& image)
    {
        double ink = 0.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink += image.getPixelAt (x, y).getPixelARGB().getBlue();
        // getPixelARGB gives premultiplied channels, so a half-transparent pixel adds half as much
        // ink and partly covered edges count by their coverage.
        return ink;
    };
    PlotLayerFrame frame;
    const auto viaFrame = [&frame] (const std::vector<juce::Point<float>>& centres, float d, juce::Colour c)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        frame.prepare (1.0f, width, height, shape, grid);
        frame.beginFrame (g);
        frame.fillDots (centres, d, c);
        frame.finishFrame (g, width, height);
        return image;
    };
    // The ink of face and gloss with no dots at all. It is taken off both sums below, since
    // otherwise the layers would swamp the small share of the dots.
    const auto plate = inkOf (viaFrame ({}, 1.0f, colour));

    for (const auto d : { 1.1f, 1.4f, 1.75f })
    {
        std::vector<juce::Point<float>> centres;
        juce::Path discs;
        for (int i = 0; i < 400; ++i)
        {
            // The factors i % 7 / 7 and i % 5 / 5 stay below 1, so the centres scatter within 86
            // px of the middle and none comes near the rim of 130 px.
            const juce::Point<float> c (cx + 100.0f * std::cos ((float) i * 0.37f) * (float) (i % 7) / 7.0f,
                                        baseY - 100.0f * std::abs (std::sin ((float) i * 0.37f)) * (float) (i % 5) / 5.0f);
            centres.push_back (c);
            discs.addEllipse (c.x - 0.5f * d, c.y - 0.5f * d, d, d);
        }
        juce::Image viaPath (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (viaPath);
            g.drawImageAt (StereoFieldDrawing::renderBackgroundLayer (1.0f, width, height, shape, grid), 0, 0);
            g.saveState();
            g.reduceClipRegion (shape.outline);
            g.setColour (colour);
            g.fillPath (discs);
            g.restoreState();
            g.drawImageAt (StereoFieldDrawing::renderOverlayLayer (1.0f, width, height, shape), 0, 0);
        }
        // The ratio of dot ink alone, allowed to be 8 % off either way.
        EXPECT_NEAR ((inkOf (viaFrame (centres, d, colour)) - plate) / (inkOf (viaPath) - plate), 1.0, 0.08) << d;
    }
}
