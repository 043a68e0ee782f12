#include "platform/pacing/Tick.h"
#include "support/MessagePump.h"
#include "support/ManualPacerClock.h"
#include "support/RepaintRecorder.h"
#include "support/SamePixels.h"
#include "ui/visualisation/spectrum/SpectrogramComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double repaintTestRate = 48000.0;

// A tone gliding upwards with a little noise: every new row moves the slices somewhere else.
void feedGlide (SpectrogramComponent& view, int frames, int64_t& n)
{
    for (int i = 0; i < frames; ++i, ++n)
    {
        const auto t = (double) n / repaintTestRate;
        const auto v = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (200.0 + 400.0 * t) * t)
                       + 0.02f * (float) std::sin ((double) n * 12.9898);
        view.pushSample (v, 0.8f * v);
    }
}

// The card a tile lays under its view: a translucent gradient, counting its paints.
struct Card : juce::Component
{
    juce::Colour top { 0x80402060 }, bottom { 0xC0201030 };
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
        g.fillAll();
    }
};

// A view on a card, as a tile holds it, with a history full of programme.
struct ViewOnCard
{
    explicit ViewOnCard (SpectrogramComponent::ProjectionModel model)
    {
        card.setSize (520, 360);
        card.addAndMakeVisible (view);
        view.setBounds (20, 20, 480, 320);
        view.setSampleRate (repaintTestRate);
        view.setProjectionModel (model);
        view.setHistoryFrames (60);
        feedGlide (view, 24000, n);
        Tick::stepTicksOf (view);
    }

    // As a window paints: the areas cleared, then everything within them, from the card down.
    void paint (juce::Image& screen, const juce::RectangleList<int>& areas)
    {
        for (const auto& area : areas)
            screen.clear (area);
        juce::Graphics g (screen);
        g.reduceClipRegion (areas);
        card.paintEntireComponent (g, false);
    }

    juce::Image paintAfresh()
    {
        juce::Image image (juce::Image::ARGB, card.getWidth(), card.getHeight(), true);
        paint (image, juce::RectangleList<int> (card.getLocalBounds()));
        return image;
    }

    // The areas of the card the surface asked to repaint since its last paint.
    juce::RectangleList<int> frameAreas()
    {
        auto areas = view.getPlotSurface().getSliceAreasPending();
        areas.offsetAll (card.getLocalPoint (&view.getPlotSurface(), juce::Point<int>()));
        return areas;
    }

    Card card;
    SpectrogramComponent view;
    int64_t n = 0;
};
} // namespace

// A tick repaints only where slices were and will be, on the opaque surface alone: nothing beneath it is
// painted again. Painting just those areas over the last picture leaves the same pixels as painting the
// whole view afresh, in both projections, row after row.
TEST (SpectrogramRepaint, RepaintingOnlyWhereSlicesMovedLeavesTheWholePicture)
{
    // On a clock that stands still the frames cost nothing: none is held back.
    brisolan::test::ManualPacerClock clock;
    for (const auto model : { SpectrogramComponent::Classic, SpectrogramComponent::True3D })
    {
        ViewOnCard onCard (model);
        auto& view = onCard.view;
        auto screen = onCard.paintAfresh();
        long long repainted = 0;
        for (int frame = 0; frame < 12; ++frame)
        {
            feedGlide (view, 2640, onCard.n); // 55 ms of audio
            Tick::stepTicksOf (view);
            const auto areas = onCard.frameAreas();
            ASSERT_FALSE (areas.isEmpty()) << "new rows repaint";
            for (const auto& area : areas)
                repainted += (long long) area.getWidth() * area.getHeight();
            const auto cardPaints = onCard.card.paints;
            const auto underlays = view.getPlotSurface().getUnderlayRedraws();
            onCard.paint (screen, areas);
            EXPECT_EQ (onCard.card.paints, cardPaints) << "the card beneath the plot is not painted for a frame";
            EXPECT_EQ (view.getPlotSurface().getUnderlayRedraws(), underlays) << "what lies beneath is kept";
            ASSERT_TRUE (brisolan::test::samePixels (screen, onCard.paintAfresh()))
                << (model == SpectrogramComponent::Classic ? "flat" : "3D") << ", frame " << frame;
        }
        EXPECT_LT ((double) repainted, 12.0 * 0.8 * (double) view.getPlotArea().getWidth() * view.getPlotArea().getHeight())
            << "the repaints keep to where the slices are";
    }
}

// A repaint the surface did not ask for (the card beneath changed) paints what lies beneath anew, there
// and in the frames after it; within a translucent ancestor the surface is not opaque and shows the card
// through the plot as before.
TEST (SpectrogramRepaint, AChangeBeneathShowsThroughThePlot)
{
    brisolan::test::ManualPacerClock clock;
    ViewOnCard onCard (SpectrogramComponent::True3D);
    auto screen = onCard.paintAfresh();
    auto& surface = onCard.view.getPlotSurface();
    EXPECT_TRUE (surface.isOpaque());
    const auto plotCorner = onCard.card.getLocalPoint (&surface, juce::Point<int> (2, 2));

    onCard.card.top = juce::Colour (0xFF10A040);
    onCard.paint (screen, juce::RectangleList<int> (onCard.card.getLocalBounds()));
    const auto changed = screen.getPixelAt (plotCorner.x, plotCorner.y);
    feedGlide (onCard.view, 2640, onCard.n);
    Tick::stepTicksOf (onCard.view);
    onCard.paint (screen, onCard.frameAreas());
    EXPECT_TRUE (brisolan::test::samePixels (screen, onCard.paintAfresh()));
    EXPECT_GT (changed.getGreen(), changed.getRed()) << "the new card shows through the plot's background";

    onCard.card.setAlpha (0.6f);
    onCard.view.resetHistory(); // no slices: the plot shows only what lies beneath them
    onCard.paintAfresh(); // the paint in which the surface finds itself faded
    EXPECT_FALSE (surface.isOpaque());
    const auto faded = onCard.paintAfresh();
    juce::Image reference (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
    {
        // The card and the view's own picture, faded as the window fades them.
        juce::Graphics g (reference);
        g.beginTransparencyLayer (0.6f);
        onCard.card.paint (g);
        g.setOrigin (onCard.view.getPosition());
        onCard.view.paint (g);
        g.endTransparencyLayer();
    }
    int differing = 0;
    const auto plot = onCard.card.getLocalArea (&surface, surface.getLocalBounds());
    for (int y = plot.getY(); y < plot.getBottom(); ++y)
        for (int x = plot.getX(); x < plot.getRight(); ++x)
        {
            const auto at = faded.getPixelAt (x, y).getPixelARGB(), wanted = reference.getPixelAt (x, y).getPixelARGB();
            differing += std::abs ((int) at.getAlpha() - (int) wanted.getAlpha()) > 2 || std::abs ((int) at.getRed() - (int) wanted.getRed()) > 2
                             || std::abs ((int) at.getGreen() - (int) wanted.getGreen()) > 2 || std::abs ((int) at.getBlue() - (int) wanted.getBlue()) > 2;
        }
    EXPECT_EQ (differing, 0) << "the faded card and the view's picture are each drawn once under the plot";
}

// A frame's repaint lies on the surface alone, so no paint of the window around it counts the work: the
// frame counts itself as paced work, and the message thread owes idle time after it.
TEST (SpectrogramRepaint, AFramesPaintCountsAsPacedWork)
{
    // The test's clock stands still while the frame is made and after its paint, far past any idle time owed
    // before; during the paint every reading is 1 ms later than the last.
    bool painting = false;
    double paintMs = 0.0;
    brisolan::test::ManualPacerClock clock ([&] { return painting ? ++paintMs : paintMs; });
    ViewOnCard onCard (SpectrogramComponent::Classic);
    auto screen = onCard.paintAfresh();
    feedGlide (onCard.view, 2640, onCard.n);
    Tick::stepTicksOf (onCard.view);
    clock.advance (1.0e7);
    ASSERT_EQ (CostPacer::messageThread().msUntilMayRun(), 0.0);
    const auto areas = onCard.frameAreas();
    painting = true;
    onCard.paint (screen, areas);
    painting = false;
    EXPECT_GT (CostPacer::messageThread().msUntilMayRun(), 0.0);
}

// A frame that cost c ms makes the view's own ticks of the next 9c ms skip their frames; after that the
// next tick makes one again.
TEST (SpectrogramRepaint, AFramesCostHoldsBackTheNextFrames)
{
    ViewOnCard onCard (SpectrogramComponent::Classic);
    auto screen = onCard.paintAfresh();
    // Every reading of the test's clock is 5 ms later than the last: any work costs time on it.
    double readings = 0.0;
    brisolan::test::ManualPacerClock clock ([&readings] { return 5.0 * readings++; });
    clock.advance (1.0e7);
    const auto frame = [&onCard, &screen]
    {
        feedGlide (onCard.view, 2640, onCard.n);
        Tick::stepTicksOf (onCard.view);
        const auto areas = onCard.frameAreas();
        onCard.paint (screen, areas);
        return ! areas.isEmpty();
    };
    EXPECT_TRUE (frame());
    EXPECT_FALSE (frame()) << "the next tick came too soon after a frame";
    clock.advance (1000.0);
    EXPECT_TRUE (frame());
}

// The view's tick is paced: while the message thread owes idle time no tick runs, so nothing repaints; then
// the waiting tick runs once.
TEST (SpectrogramRepaint, TheTickWaitsWhileTheMessageThreadOwesIdleTime)
{
    SpectrogramComponent view;
    view.setSize (480, 320);
    view.setSampleRate (repaintTestRate);
    brisolan::test::RepaintRecorder recorder (view);
    brisolan::test::pumpMessages();
    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (200.0);
    int64_t n = 0;
    feedGlide (view, 24000, n);
    recorder.clear();
    brisolan::test::pumpFor (150);
    EXPECT_EQ (recorder.count(), 0);
    clock.advance (10000.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&recorder] { return recorder.count() > 0; }));
}
