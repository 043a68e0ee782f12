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

juce::Image paintAfresh (SpectrogramComponent& view)
{
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g (image);
    view.paint (g);
    return image;
}
} // namespace

// A tick repaints only where slices were and will be; painting just those areas over the last picture
// leaves the same pixels as painting the whole view afresh, in both projections, row after row.
TEST (SpectrogramRepaint, RepaintingOnlyWhereSlicesMovedLeavesTheWholePicture)
{
    for (const auto model : { SpectrogramComponent::Classic, SpectrogramComponent::True3D })
    {
        SpectrogramComponent view;
        view.setSize (480, 320);
        view.setSampleRate (repaintTestRate);
        view.setProjectionModel (model);
        view.setHistoryFrames (60);
        int64_t n = 0;
        feedGlide (view, 24000, n);
        view.timerCallback();
        auto screen = paintAfresh (view);

        brisolan::test::RepaintRecorder recorder (view);
        long long repainted = 0;
        for (int frame = 0; frame < 12; ++frame)
        {
            recorder.clear();
            feedGlide (view, 2640, n); // 55 ms of audio
            view.timerCallback();
            ASSERT_GT (recorder.count(), 0) << "new rows repaint";
            // As a window repaints a view that is not opaque: the areas cleared, then painted.
            juce::RectangleList<int> areas;
            for (const auto& area : recorder.getAreas())
            {
                areas.add (area);
                screen.clear (area);
            }
            repainted += recorder.pixels();
            {
                juce::Graphics g (screen);
                g.reduceClipRegion (areas);
                view.paint (g);
            }
            ASSERT_TRUE (brisolan::test::samePixels (screen, paintAfresh (view)))
                << (model == SpectrogramComponent::Classic ? "flat" : "3D") << ", frame " << frame;
        }
        EXPECT_LT ((double) repainted, 12.0 * 0.8 * (double) view.getPlotArea().getWidth() * view.getPlotArea().getHeight())
            << "the repaints keep to where the slices are";
    }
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
