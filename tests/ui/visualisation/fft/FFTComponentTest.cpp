#include "platform/pacing/Tick.h"
#include "support/ManualPacerClock.h"
#include "support/RepaintRecorder.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/fft/FFTComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A spectrum plot from a roomy window down to a tile far below its minimum: no axis label touches another,
// the top and floor levels and both ends of the frequency axis stay labelled while the plot is at least its
// tile's minimum, and the row above the plot never lays one control over another or outside the view.
TEST (FFTComponent, SmallPlotsThinTheirLabelsAndControls)
{
    struct Case { int w, h; bool ends; };
    const Case cases[] = { { 700, 400, true }, { 328, 150, true }, { 300, 120, false }, { 240, 96, false }, { 160, 80, false } };

    for (const auto& c : cases)
    {
        const auto name = juce::String (c.w) + "x" + juce::String (c.h);
        FFTComponent fft;
        fft.setSize (c.w, c.h);
        const auto labels = fft.axisLabels (fft.getPlotBounds());

        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE (labels[i].textBox.intersects (labels[j].textBox)) << name << " " << labels[i].text << " / " << labels[j].text;

        if (c.ends)
        {
            for (const auto* text : { "0", "-100", "20", "20k" })
                EXPECT_TRUE (std::any_of (labels.begin(), labels.end(), [text] (const auto& l) { return l.text == text; })) << name << " " << text;
        }

        std::vector<juce::Component*> controls;
        for (auto* child : fft.getChildren())
            if (child->isVisible() && dynamic_cast<juce::Label*> (child) == nullptr)
                controls.push_back (child);
        EXPECT_TRUE (fft.getViewButton (0).isVisible()) << name;
        for (size_t i = 0; i < controls.size(); ++i)
        {
            EXPECT_TRUE (fft.getLocalBounds().contains (controls[i]->getBounds())) << name;
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE (controls[i]->getBounds().intersects (controls[j]->getBounds()))
                    << name << " " << controls[i]->getBounds().toString() << " / " << controls[j]->getBounds().toString();
        }
    }
}


// The curves repaint in bands, each from the highest to the lowest point any curve had or has in it: a later
// paint changes nothing outside them. A frame analysed after the tick and before the paint is taken by the
// paint, which asks to repaint where that frame moved the curves.
TEST (FFTComponent, APaintChangesOnlyWhatTheTickOrThePaintAskedToRepaint)
{
    FFTComponent view;
    view.setSize (700, 400);
    view.setSampleRate (48000.0);
    view.setEnabled (true);
    brisolan::test::RepaintRecorder repaints (view);
    auto picture = graph_test::paintWhole (view);
    int64_t n = 0;
    const auto feed = [&] (int step)
    {
        const auto hz = 150.0 * std::pow (1.35, step % 16);
        for (int i = 0; i < 768; ++i, ++n)
        {
            const auto v = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) n / 48000.0);
            view.pushSample (v, 0.6f * v);
        }
    };
    int repainted = 0;
    for (int step = 0; step < 40; ++step)
    {
        repaints.clear();
        feed (step);
        Tick::stepTicksOf (view);
        if (step % 5 == 4)
            feed (step + 7); // a frame the paint takes
        auto next = graph_test::paintWhole (view);
        repainted += repaints.count() > 0 ? 1 : 0;
        EXPECT_EQ (graph_test::changesOutside (picture, next, repaints.getAreas()), 0) << "step " << step;
        picture = next;
    }
    EXPECT_GT (repainted, 15) << "the sweep moves the curves at most steps: " << repainted;
}

namespace
{
// A stereo programme for the plot: noise (ragged curves all along the plot) over a sine that may move.
struct PlotProgramme
{
    juce::Random random { 7 };
    int64_t n = 0;

    void feed (FFTComponent& view, int frames, double sineHz)
    {
        for (int i = 0; i < frames; ++i, ++n)
        {
            const auto noise = 0.05f * (random.nextFloat() * 2.0f - 1.0f);
            const auto sine = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * sineHz * (double) n / 48000.0);
            view.pushSample (noise + sine, 0.9f * noise + 0.5f * sine);
        }
    }
};

juce::Image paintAtScale (FFTComponent& view, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) view.getWidth() * scale), juce::roundToInt ((float) view.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.paint (g);
    return image;
}

// The curves the view's picture holds, drawn as the renderer draws paths: each curve's fill, then its shadow
// (rounded), glow and line, clipped to the plot's rounded rectangle, over a plot painted without curves.
juce::Image pathReference (const FFTComponent& view, const juce::Image& withoutCurves, float scale)
{
    auto image = withoutCurves.createCopy();
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto plot = view.getPlotBounds();
    const auto w = (float) view.getWidth(), h = (float) view.getHeight();
    juce::Path corners;
    corners.addRoundedRectangle (plot, juce::jlimit (4.0f, 7.0f, 4.0f * juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f))));
    g.reduceClipRegion (corners);
    const auto& picture = view.getPlotPicture();
    for (int c = 0; c < picture.getNumCurves(); ++c)
    {
        const auto& curve = picture.getCurve (c);
        juce::Path line, area;
        for (size_t j = 0; j < curve.ys.size(); ++j)
        {
            const juce::Point<float> p { (curve.firstX + (float) j * curve.spacing) / scale, curve.ys[j] / scale };
            if (j == 0)
            {
                line.startNewSubPath (p);
                area.startNewSubPath (p.x, plot.getBottom());
            }
            else
            {
                line.lineTo (p);
            }
            area.lineTo (p);
        }
        area.lineTo (plot.getRight(), plot.getBottom());
        area.closeSubPath();
        g.setGradientFill (curve.fill);
        g.fillPath (area);
        for (size_t s = 0; s < curve.strokes.size(); ++s)
        {
            const auto& stroke = curve.strokes[s];
            const juce::PathStrokeType type (stroke.width, s == 0 ? juce::PathStrokeType::curved : juce::PathStrokeType::mitered,
                                             s == 0 ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt);
            g.setColour (stroke.colour);
            g.strokePath (line, type, juce::AffineTransform::translation (0.0f, stroke.offsetY));
        }
    }
    return image;
}
} // namespace

// The curves written straight into the picture's pixels look as the same curves filled and stroked as paths:
// inside the plot (away from its shaded ends, which lie over the curves) the pixels differ by little on
// average and hardly any by much, with one view or two (a weaker fill) and on a display of twice the density.
TEST (FFTComponent, CurvesInThePictureMatchTheCurvesDrawnAsPaths)
{
    struct Case { bool sides; float scale; };
    for (const auto& c : { Case { true, 1.0f }, Case { false, 1.0f }, Case { true, 2.0f } })
    {
        const auto name = juce::String (c.sides ? "two views" : "one view") + " at " + juce::String (c.scale);
        FFTComponent view, empty;
        for (auto* v : { &view, &empty })
        {
            v->setSize (700, 400);
            v->setSampleRate (48000.0);
            v->setEnabled (true);
        }
        view.getViewButton (SpectralAnalyzer::sides).setToggleState (c.sides, juce::dontSendNotification);
        for (int b = 0; b < SpectralAnalyzer::numViews; ++b)
            empty.getViewButton (b).setToggleState (false, juce::dontSendNotification);
        PlotProgramme programme;
        programme.feed (view, 24000, 1000.0);
        Tick::stepTicksOf (view);

        const auto drawn = paintAtScale (view, c.scale);
        ASSERT_EQ (view.getPlotPicture().getNumCurves(), c.sides ? 2 : 1) << name;
        const auto reference = pathReference (view, paintAtScale (empty, c.scale), c.scale);

        const auto plot = view.getPlotBounds();
        const auto inner = (plot.reduced (plot.getWidth() * 0.1f + 3.0f, 3.0f) * c.scale).getSmallestIntegerContainer();
        double total = 0.0;
        int far = 0;
        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            for (int x = inner.getX(); x < inner.getRight(); ++x)
            {
                const auto a = drawn.getPixelAt (x, y), b = reference.getPixelAt (x, y);
                const auto d = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
                total += d;
                far += d > 40 ? 1 : 0;
            }
        const auto pixels = (double) inner.getWidth() * inner.getHeight();
        EXPECT_LT (total / pixels, 0.6) << name;
        EXPECT_LT (far / pixels, 0.004) << name << ": " << far << " pixels differ by more than 40";
    }
}

// Frame after frame only narrow strips of the picture are composed again, around where the curves moved,
// yet the picture is at every frame what a whole new composition gives (the images rebuilt by a resize).
TEST (FFTComponent, APictureComposedWhereTheCurvesMovedEqualsAWholeComposition)
{
    FFTComponent view;
    view.setSize (700, 400);
    view.setSampleRate (48000.0);
    view.setEnabled (true);
    PlotProgramme programme;
    programme.feed (view, 24000, 300.0);
    Tick::stepTicksOf (view);
    paintAtScale (view, 1.0f);

    const auto plotPixels = (double) view.getPlotArea().getWidth() * view.getPlotArea().getHeight();
    double composed = 0.0;
    for (int step = 0; step < 12; ++step)
    {
        const auto before = view.getPlotPicture().getComposedPixels();
        programme.feed (view, 768, 300.0 * std::pow (1.4, step));
        Tick::stepTicksOf (view);
        const auto stepped = paintAtScale (view, 1.0f);
        composed += (double) (view.getPlotPicture().getComposedPixels() - before);

        view.setSize (701, 400);
        paintAtScale (view, 1.0f);
        view.setSize (700, 400);
        const auto whole = paintAtScale (view, 1.0f);
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += stepped.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "step " << step;
    }
    EXPECT_LT (composed / 12.0, 0.6 * plotPixels) << "a frame composes most of the plot";
}

namespace
{
struct Backdrop : juce::Component
{
    juce::Colour colour { 0xFF203040u };
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (colour, 0.0f, 0.0f, colour.brighter (0.6f), (float) getWidth(), (float) getHeight(), false));
        g.fillAll();
    }
};

int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            differing += std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                                 || std::abs (p.getBlue() - q.getBlue()) > tolerance ? 1 : 0;
        }
    return differing;
}

// The backdrop, then the view drawn over it without a copy of what lies beneath.
juce::Image overBackdrop (Backdrop& backdrop, FFTComponent& alone)
{
    juce::Image image (juce::Image::ARGB, backdrop.getWidth(), backdrop.getHeight(), true);
    juce::Graphics g (image);
    backdrop.paint (g);
    alone.paintEntireComponent (g, false);
    return image;
}
} // namespace

// Inside a window the plot is an opaque child holding a copy of what lies beneath it: the page looks as the
// translucent plot over its backdrop did (within the rounding of the same blends in another order). A frame's repaint reuses the copy; a repaint from elsewhere (the
// backdrop changed) takes it again.
TEST (FFTComponent, TheOpaquePlotShowsWhatLiesBeneathItAndTakesItAgainWhenItChanges)
{
    brisolan::test::ManualPacerClock clock; // paints cost nothing: no frame is held back
    Backdrop backdrop;
    backdrop.setSize (700, 400);
    FFTComponent view, alone;
    backdrop.addAndMakeVisible (view);
    view.setBounds (backdrop.getLocalBounds());
    alone.setSize (700, 400);
    PlotProgramme programme, same;
    for (auto* v : { &view, &alone })
    {
        v->setSampleRate (48000.0);
        v->setEnabled (true);
    }
    const auto feed = [&] (int frames, double hz)
    {
        programme.feed (view, frames, hz);
        same.feed (alone, frames, hz);
        Tick::stepTicksOf (view);
        Tick::stepTicksOf (alone);
    };
    feed (24000, 500.0);

    auto page = graph_test::paintWhole (backdrop);
    EXPECT_LT (differingPixels (page, overBackdrop (backdrop, alone), 4), 50);
    const auto takes = view.getUnderlayTakes();
    EXPECT_GE (takes, 1);

    std::vector<juce::Rectangle<int>> asked;
    {
        brisolan::test::RepaintRecorder repaints (view);
        feed (768, 900.0);
        asked = repaints.getAreas();
    }
    ASSERT_FALSE (asked.empty());
    {
        juce::Graphics g (page);
        juce::RectangleList<int> region;
        for (const auto& a : asked)
            region.add (a);
        g.reduceClipRegion (region);
        backdrop.paintEntireComponent (g, false);
    }
    EXPECT_EQ (view.getUnderlayTakes(), takes) << "a frame's repaint took the copy again";
    EXPECT_LT (differingPixels (page, overBackdrop (backdrop, alone), 4), 50);

    backdrop.colour = juce::Colour (0xFF602010u);
    page = graph_test::paintWhole (backdrop);
    EXPECT_GT (view.getUnderlayTakes(), takes);
    EXPECT_LT (differingPixels (page, overBackdrop (backdrop, alone), 4), 50) << "the plot kept the old backdrop";
}

// A costly frame holds the curves back: after a plot paint that cost c, the ticks move nothing for 4c, then
// the curves move again, as they have moved meanwhile.
TEST (FFTComponent, AFrameThatCostCHoldsTheCurvesForFourTimesC)
{
    brisolan::test::ManualPacerClock clock;
    struct CostlyBackdrop : Backdrop
    {
        brisolan::test::ManualPacerClock* clock = nullptr;
        double costMs = 0.0;
        void paint (juce::Graphics& g) override
        {
            Backdrop::paint (g);
            clock->advance (costMs);
        }
    } backdrop;
    backdrop.clock = &clock;
    backdrop.setSize (700, 400);
    FFTComponent view;
    backdrop.addAndMakeVisible (view);
    view.setBounds (backdrop.getLocalBounds());
    view.setSampleRate (48000.0);
    view.setEnabled (true);
    PlotProgramme programme;
    const auto moves = [&] (double hz)
    {
        brisolan::test::RepaintRecorder repaints (view);
        programme.feed (view, 1536, hz); // a new analysis frame or more
        Tick::stepTicksOf (view);
        return repaints.count();
    };
    programme.feed (view, 24000, 500.0);
    Tick::stepTicksOf (view);

    // The plot takes what lies beneath it inside its own paint: that paint costs the backdrop's time.
    backdrop.costMs = 5.0;
    graph_test::paintWhole (backdrop);
    backdrop.costMs = 0.0;
    EXPECT_EQ (moves (900.0), 0) << "moved within the frame budget";
    clock.advance (4.0 * 5.0 - 1.0);
    EXPECT_EQ (moves (1400.0), 0) << "moved before four times the frame's cost was over";
    clock.advance (2.0);
    EXPECT_GT (moves (2000.0), 0) << "held back after the budget was over";

    // Cheap frames hold nothing back.
    for (int step = 0; step < 5; ++step)
    {
        graph_test::paintWhole (backdrop);
        EXPECT_GT (moves (step % 2 == 0 ? 600.0 : 3000.0), 0) << "step " << step;
    }
}
