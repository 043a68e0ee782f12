#include "platform/pacing/Tick.h"
#include "support/ManualPacerClock.h"
#include "support/RepaintRecorder.h"
#include "ui/visualisation/waveform/WaveformComponent.h"

#include "../GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace graph_test;

namespace
{
constexpr double scrollRate = 48000.0;

// A graph tile's view fed straight into its history: quiet programme, with a loud hit every so often that
// the callouts mark. `onChip` runs whenever a callout's chip is painted.
struct ScrollingView : WaveformComponent
{
    ScrollingView() : WaveformComponent (ConsumerMode::graphTile) {}

    void addColumns (int columns, bool hit = false)
    {
        SharedVisualization::MeterFrame frame;
        for (int c = 0; c < columns; ++c, ++column)
        {
            const auto level = (float) (0.16 + 0.02 * std::sin ((double) column * 0.3)) + (hit && c == columns - 1 ? 0.08f : 0.0f);
            frame.inputL = frame.inputR = level * 0.8f;
            frame.outputL = frame.outputR = level;
            frame.gainL = frame.gainR = 1.0f;
            for (int i = 0; i < WaveformHistoryModel::framesPerColumn; ++i)
                getModel().addFrame (frame);
        }
        getModel().updatePeakCallouts (getColumnRate());
    }

    void paintCalloutChip (juce::Graphics& g, int index, const juce::String& text, juce::Rectangle<int> chip, juce::Rectangle<int> textArea,
                           float opacity) override
    {
        ++chips;
        if (onChip)
            onChip();
        WaveformComponent::paintCalloutChip (g, index, text, chip, textArea, opacity);
    }

    int column = 0, chips = 0;
    std::function<void()> onChip;
};

class WaveformScrollStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backdrop.setSize (1400, 700);
        backdrop.addAndMakeVisible (view);
        view.setBounds (backdrop.getLocalBounds());
        view.setViewEnabled (false); // the test drives every step
        view.setSampleRate (scrollRate);
        for (int i = 0; i < 12; ++i)
            view.addColumns (30, true);
        // The peak table follows new columns on the tick, not on the scroll step, and repaints itself.
        view.getPeakTable().setVisible (false);
        paintAll(); // the first paint of the toolbar differs from every later one
        screen = paintAll();
    }

    juce::Image paintAll()
    {
        juce::Image image (juce::Image::ARGB, backdrop.getWidth(), backdrop.getHeight(), true);
        juce::Graphics g (image);
        backdrop.paintEntireComponent (g, true);
        return image;
    }

    // What the view asks to repaint while `step` runs, in its own coordinates.
    juce::RectangleList<int> repaintsOf (const std::function<void()>& step)
    {
        brisolan::test::RepaintRecorder recorder (view);
        step();
        juce::RectangleList<int> area;
        for (const auto& r : recorder.getAreas())
            area.add (r);
        return area;
    }

    void paintOnScreen (const juce::RectangleList<int>& area)
    {
        juce::Graphics g (screen);
        g.reduceClipRegion (area);
        backdrop.paintEntireComponent (g, true);
    }

    // Pixels that differ by more than the antialiasing of a rounded clip cut by another clip (a level or two).
    static int mismatches (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto far = [] (juce::uint8 u, juce::uint8 v) { return std::abs ((int) u - (int) v) > 2; };
                count += far (p.getRed(), q.getRed()) || far (p.getGreen(), q.getGreen()) || far (p.getBlue(), q.getBlue()) ? 1 : 0;
            }
        return count;
    }

    // The message thread's clock, which the view's frame budget reads, from before the view is made: the
    // set-up's paints cost nothing on it, and only what a test advances it by counts.
    brisolan::test::ManualPacerClock clock;
    Backdrop backdrop;
    ScrollingView view;
    juce::Image screen;
};
} // namespace

TEST_F (WaveformScrollStep, RepaintingOnlyWhatAStepAsksForShowsWhatAFullRepaintShows)
{
    ASSERT_GT (view.chips, 0) << "the hits carry callouts, which move with the history";
    const auto plot = view.plotArea();
    // With the output layer hidden its callouts lie over rows that hold only the background.
    for (const auto outputShown : { true, false })
    {
        SCOPED_TRACE (outputShown ? "output shown" : "output hidden");
        view.getLayerButton (1).setToggleState (outputShown, juce::sendNotificationSync);
        screen = paintAll();
        for (int step = 0; step < 40; ++step)
        {
            SCOPED_TRACE ("step " + juce::String (step));
            // Every fifth step brings a loud hit; later steps scroll it (and its callout) along.
            const auto area = repaintsOf ([&]
            {
                view.addColumns (1 + step % 3, step % 5 == 0);
                view.showNewColumns();
            });
            ASSERT_FALSE (area.isEmpty());
            EXPECT_TRUE (plot.contains (area.getBounds())) << area.getBounds().toString();
            long long pixels = 0;
            for (const auto& r : area)
                pixels += (long long) r.getWidth() * r.getHeight();
            EXPECT_LT (pixels, (long long) plot.getWidth() * plot.getHeight() / 2) << "quiet programme: the rows above it stay as they were";

            paintOnScreen (area);
            ASSERT_EQ (mismatches (screen, paintAll()), 0);
        }
    }
}

TEST_F (WaveformScrollStep, AStepWaitsForTheFrameBudgetOfTheFrameBefore)
{
    view.setViewEnabled (true);
    constexpr double chipMs = 5.0;
    view.onChip = [this] { clock.advance (chipMs); };
    const auto newColumn = [&]
    {
        return repaintsOf ([&]
        {
            view.addColumns (1);
            Tick::stepTicksOf (view);
        });
    };

    // A frame whose paint took the time of its chips on the test clock.
    const auto first = newColumn();
    ASSERT_FALSE (first.isEmpty());
    const auto chipsBefore = view.chips;
    paintOnScreen (first);
    const auto paintMs = chipMs * (view.chips - chipsBefore);
    ASSERT_GT (paintMs, 0.0) << "the step repainted the callouts";
    EXPECT_DOUBLE_EQ (CostPacer::messageThread().msUntilMayRun(), paintMs)
        << "no window counted this paint, which lay on the plot: the view's paints are charged to the thread's ledger";

    EXPECT_TRUE (newColumn().isEmpty()) << "held back while the frame budget owes idle time";
    clock.advance (4.0 * paintMs - 1.0);
    EXPECT_TRUE (repaintsOf ([&] { Tick::stepTicksOf (view); }).isEmpty()) << "still within four times the frame's cost";
    clock.advance (2.0);
    EXPECT_FALSE (repaintsOf ([&] { Tick::stepTicksOf (view); }).isEmpty()) << "the step held back is shown once the budget allows";

    // Cheap frames are never held back: each new column is shown at once.
    view.onChip = nullptr;
    clock.advance (1000.0);
    for (int i = 0; i < 5; ++i)
    {
        const auto area = newColumn();
        EXPECT_FALSE (area.isEmpty()) << "column " << i;
        paintOnScreen (area);
    }
}
