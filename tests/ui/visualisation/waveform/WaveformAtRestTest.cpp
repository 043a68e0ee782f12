/*
 * Records which areas ask to be repainted while the level-history view idles, plays or is paused,
 * in each of its three hosts. Audio goes through a real processor block by block, with one round
 * of timers stepped by hand after each block. Areas are compared in the coordinates of the
 * component the recorder watches. The last test does without a processor and looks at the peak
 * table alone.
 */
#include "platform/pacing/Tick.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/RepaintRecorder.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/graphs/GraphTile.h"
#include "ui/visualisation/waveform/WaveformComponent.h"
#include "ui/visualisation/waveform/WaveformContainer.h"
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"

#include "../GraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace graph_test;

namespace
{
constexpr double rate = 48000.0;

// The three places the level-history view lives, each with the timer its host runs besides the view's own.
enum class Host
{
    graphTile,
    detachedWindow,
    editorCard
};

const char* hostName (Host host)
{
    switch (host)
    {
        case Host::graphTile: return "graphTile";
        case Host::detachedWindow: return "detachedWindow";
        case Host::editorCard: break;
    }
    return "editorCard";
}

// googletest finds this through the namespace of its argument, so it has to stay beside Host.
void PrintTo (Host host, std::ostream* os) { *os << hostName (host); }

juce::String describe (const std::vector<juce::Rectangle<int>>& areas)
{
    juce::StringArray texts;
    for (const auto& area : areas)
        texts.add (area.toString());
    return texts.joinIntoString (" | ");
}

// The test parameter decides which one of card, tile and windowContent owns the view; the other
// two stay empty. view, sink and watched only point into that owner. sink stays null for the
// editor card, and tickTimers() then hands over neither activity nor rate.
class WaveformViewsAtRest : public ::testing::TestWithParam<Host>
{
protected:
    void SetUp() override
    {
        brisolan::test::prepareX11ForWindows();
        WaveformGraphBuilder::registerBuilder();
        processor->setRateAndBufferSizeDetails (rate, 512); // as a host does before it prepares
        processor->prepareToPlay (rate, 512);
        backdrop.setSize (1000, 500);

        if (GetParam() == Host::editorCard)
        {
            card = std::make_unique<WaveformContainer> (state, *processor);
            view = card.get();
            view->getModel().setDrainClock (stillClock);
            backdrop.addAndMakeVisible (*card);
            card->setBounds (backdrop.getLocalBounds());
            watched = card.get();
            return;
        }

        const auto factoryHost = GetParam() == Host::graphTile ? GraphContentFactory::Host::tile : GraphContentFactory::Host::window;
        auto content = GraphContentFactory::create (GraphKind::waveform, factoryHost, state, *processor);
        // This pointer and sink are taken before content is moved on. The move hands over the same
        // object, so they stay valid for as long as the tile or windowContent holds it.
        view = dynamic_cast<WaveformComponent*> (content.get());
        view->getModel().setDrainClock (stillClock);
        sink = dynamic_cast<GraphFrameSink*> (content.get());
        if (GetParam() == Host::graphTile)
        {
            tile = std::make_unique<GraphTile> (GraphKind::waveform, "tile", std::move (content));
            backdrop.addAndMakeVisible (*tile);
            tile->setBounds (backdrop.getLocalBounds());
            watched = tile.get();
        }
        else
        {
            windowContent = std::move (content);
            backdrop.addAndMakeVisible (*windowContent);
            windowContent->setBounds (backdrop.getLocalBounds());
            watched = windowContent.get();
        }
    }

    void TearDown() override
    {
        // The views go first, while the processor and the backdrop still stand. The pump then runs
        // messages left in the queue, so that they do not run into the next test.
        card.reset();
        tile.reset();
        windowContent.reset();
        brisolan::test::pumpMessages();
    }

    // One round of every timer: the graph panel and the detached window hand the view its activity and the
    // processor's rate on each of theirs; the view drains on its 4 ms tick and its 8 ms timer posts a check.
    void tickTimers()
    {
        // The rate is handed over on each round, changed or not, so a view that repainted for an
        // unchanged rate would show up in the idle results.
        if (sink != nullptr)
        {
            if (! sink->isGraphActive())
                sink->setGraphActive (true);
            ASSERT_GT (processor->getSampleRate(), 0.0);
            sink->setSampleRate (processor->getSampleRate());
        }
        Tick::stepTicksOf (*view);
        brisolan::test::pumpMessages (1);
    }

    std::vector<juce::Rectangle<int>> idle (brisolan::test::RepaintRecorder& recorder, int rounds)
    {
        recorder.clear();
        for (int i = 0; i < rounds; ++i)
            tickTimers();
        return recorder.getAreas();
    }

    std::vector<juce::Rectangle<int>> play (brisolan::test::RepaintRecorder& recorder, double seconds)
    {
        recorder.clear();
        // Rounded up to whole blocks: 1 s is 93.75 blocks, so 94 are played. sampleClock runs on
        // between calls, so a second play() continues the phrase instead of jumping back to its
        // start.
        const int blocks = (int) std::ceil (seconds * rate / 512.0);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto t = (double) sampleClock++ / rate;
                const auto v = phraseProgrammeSample (t, false, 0.35);
                block.setSample (0, i, v);
                block.setSample (1, i, 0.9f * v);
            }
            // processBlock() works in place, which is why the block is filled anew on each pass.
            processor->processBlock (block, midi);
            tickTimers();
        }
        // Ticking goes on after the last block so that frames still queued count as playing and
        // not towards an idle() that follows.
        tickWhileDraining (*processor, [this] { tickTimers(); });
        return recorder.getAreas();
    }

    juce::Rectangle<int> plotInWatched() const { return watched->getLocalArea (view, view->plotArea()); }
    // The adaptive control strip below the plot, whose readout follows the analysis.
    juce::Rectangle<int> stripInWatched() const
    {
        // With no overlay or a hidden strip the result is empty. An empty rectangle contains none
        // of the repainted areas, so then only the plot is allowed.
        if (auto* overlay = view->getOverlay(); overlay != nullptr && overlay->getControlStripPanel().isVisible())
            return watched->getLocalArea (&overlay->getControlStripPanel(), overlay->getControlStripPanel().getLocalBounds());
        return {};
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::unique_ptr<WaveformContainer> card;
    std::unique_ptr<GraphTile> tile;
    std::unique_ptr<juce::Component> windowContent;
    WaveformComponent* view = nullptr;
    GraphFrameSink* sink = nullptr;
    juce::Component* watched = nullptr;
    int64_t sampleClock = 0;
};
} // namespace

TEST_P (WaveformViewsAtRest, IdleRepaintsNothingAndNewFramesRepaintOnlyThePlotAndTheStrip)
{
    ASSERT_NE (view, nullptr);
    brisolan::test::RepaintRecorder recorder (*watched);
    const auto plot = plotInWatched();
    ASSERT_FALSE (plot.isEmpty());

    // These rounds take up what building the view left to repaint. Their result is dropped, and
    // the next call starts from a cleared recorder.
    idle (recorder, 3);
    const auto atRest = idle (recorder, 250);
    EXPECT_TRUE (atRest.empty()) << "no audio, nothing moves: " << describe (atRest);

    const auto playing = play (recorder, 1.0);
    EXPECT_GE (playing.size(), 10u) << "the history scrolls as columns close";
    // Both this and the plot are in watched's coordinates, as the recorded areas are. An area has
    // to lie wholly in one of the two; one that spans both fails.
    const auto strip = stripInWatched();
    for (const auto& area : playing)
        ASSERT_TRUE (plot.contains (area) || strip.contains (area))
            << area.toString() << " lies outside the plot " << plot.toString() << " and the strip " << strip.toString();

    // Audio stops: the picture stays where it was.
    const auto afterwards = idle (recorder, 250);
    EXPECT_TRUE (afterwards.empty()) << describe (afterwards);
}

TEST_P (WaveformViewsAtRest, APausedViewRepaintsNothingWhileFramesArrive)
{
    brisolan::test::RepaintRecorder recorder (*watched);
    play (recorder, 0.5);

    view->getToolbar().getButton (1).triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_TRUE (view->getModel().isPaused());
    // Lets repaints caused by the click itself happen now, before play() clears the recorder and
    // the test asks for none at all.
    tickTimers();

    const auto whilePaused = play (recorder, 1.0);
    EXPECT_TRUE (whilePaused.empty()) << describe (whilePaused);

    view->getToolbar().getButton (1).triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_FALSE (view->getModel().isPaused());
    EXPECT_FALSE (play (recorder, 0.5).empty()) << "running again, the history moves";
}

INSTANTIATE_TEST_SUITE_P (EveryHost, WaveformViewsAtRest,
                          ::testing::Values (Host::graphTile, Host::detachedWindow, Host::editorCard),
                          [] (const auto& testCase) { return std::string (hostName (testCase.param)); });

TEST (WaveformPeakTableRepaints, ItsChangesRepaintOnlyTheTableStripAndANewRateOnlyOnce)
{
    WaveformComponent view (WaveformComponent::ConsumerMode::graphTile);
    Backdrop backdrop;
    backdrop.setSize (800, 400);
    backdrop.addAndMakeVisible (view);
    view.setBounds (backdrop.getLocalBounds());
    auto& table = view.getPeakTable();

    const auto strip = table.tableArea();
    EXPECT_EQ (strip, juce::Rectangle<int> (65, 40, 800 - 202 - 6 - 65, 42)) << "up to the transport at 598, 6 px before it";

    juce::Image image (juce::Image::ARGB, 800, 400, true);
    {
        // The table is painted off screen before its toggle area is read. The assertion below
        // stops the test if that area is still empty, since the click further down aims at its
        // centre.
        juce::Graphics g (image);
        table.paint (g);
    }
    ASSERT_FALSE (table.getToggleArea().isEmpty());
    EXPECT_TRUE (strip.contains (table.getToggleArea()));

    brisolan::test::RepaintRecorder recorder (view);
    const auto inStrip = [&]
    {
        // Each call judges only the repaints since the one before, as it clears the recorder. The
        // check for an empty list is needed because all_of() is true for one, which would let a
        // change that repainted nothing pass.
        const auto areas = recorder.getAreas();
        recorder.clear();
        return ! areas.empty() && std::all_of (areas.begin(), areas.end(), [&] (auto a) { return a == strip; });
    };

    const auto centre = table.getToggleArea().getCentre();
    table.mouseDown (mouseAt (table, centre, centre));
    EXPECT_TRUE (inStrip()) << "collapsing";
    table.reset();
    EXPECT_TRUE (inStrip()) << "reset";
    table.localeChanged();
    EXPECT_TRUE (inStrip()) << "language";

    view.setSampleRate (48000.0);
    EXPECT_TRUE (inStrip()) << "a new rate changes the columns the table ranks";
    for (int i = 0; i < 50; ++i)
        view.setSampleRate (48000.0);
    // inStrip() cleared the recorder after the first handover, so this counts the 50 repeated
    // calls alone.
    EXPECT_EQ (recorder.count(), 0) << "the same rate handed over again changes nothing";
}
