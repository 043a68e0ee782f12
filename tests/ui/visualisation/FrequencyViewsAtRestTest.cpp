#include "platform/pacing/Tick.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/RepaintRecorder.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphTile.h"
#include "ui/visualisation/fft/SharedFftContainer.h"
#include "ui/visualisation/spectrum/SharedSpectrogramContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int framesPerTick = 768; // 16 ms of audio between two timer ticks

// A 1 kHz tone at -12 dBFS, the right channel quieter so that no channel view is silent; or silence.
class Signal
{
public:
    void feed (GraphFrameSink& sink, int frames, bool sound)
    {
        for (int i = 0; i < frames; ++i, ++n)
        {
            const auto v = sound ? 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) n / rate) : 0.0f;
            sink.pushSample (v, 0.7f * v);
        }
    }

private:
    int64_t n = 0;
};

// A spectrum or spectrogram tile as the graph page builds it, with the timers it runs called by hand.
struct SpectrumTile
{
    SpectrumTile (IXENLimiterAudioProcessor& processor, GraphKind kind)
    {
        auto content = GraphContentFactory::create (kind, GraphContentFactory::Host::tile, processor.getParameterTree(), processor);
        sink = dynamic_cast<GraphFrameSink*> (content.get());
        if (auto* spectrum = dynamic_cast<SharedFftContainer*> (content.get()))
        {
            view = &spectrum->getSpectrum();
            tickTimers = [spectrum] { Tick::stepTicksOf (spectrum->getSpectrum()); };
            plotArea = [spectrum] { return spectrum->getSpectrum().getPlotArea(); };
        }
        else if (auto* spectrogram = dynamic_cast<SharedSpectrogramContainer*> (content.get()))
        {
            view = &spectrogram->getSpectrogram();
            tickTimers = [spectrogram]
            {
                Tick::stepTicksOf (*spectrogram);
                Tick::stepTicksOf (spectrogram->getSpectrogram());
            };
            plotArea = [spectrogram] { return spectrogram->getSpectrogram().getPlotArea(); };
        }
        tile = std::make_unique<GraphTile> (kind, "tile", std::move (content));
        tile->setBounds (0, 0, 560, 380);
        sink->setGraphActive (true);
        sink->setSampleRate (rate);
    }

    // Feeds `seconds` of sound or silence, a timer tick after every 16 ms; the repaints, in tile coordinates.
    std::vector<juce::Rectangle<int>> run (brisolan::test::RepaintRecorder& recorder, double seconds, bool sound)
    {
        recorder.clear();
        for (int done = 0; done < (int) (seconds * rate); done += framesPerTick)
        {
            signal.feed (*sink, framesPerTick, sound);
            tickTimers();
        }
        return recorder.getAreas();
    }

    std::vector<juce::Rectangle<int>> idle (brisolan::test::RepaintRecorder& recorder, int ticks)
    {
        recorder.clear();
        for (int i = 0; i < ticks; ++i)
            tickTimers();
        return recorder.getAreas();
    }

    juce::Rectangle<int> plotInTile() const { return tile->getLocalArea (view, plotArea()); }

    std::unique_ptr<GraphTile> tile;
    GraphFrameSink* sink = nullptr;
    juce::Component* view = nullptr;
    std::function<void()> tickTimers;
    std::function<juce::Rectangle<int>()> plotArea;
    Signal signal;
};

class FrequencyTilesAtRest : public ::testing::TestWithParam<GraphKind>
{
protected:
    FrequencyTilesAtRest() { brisolan::test::prepareX11ForWindows(); }
    ~FrequencyTilesAtRest() override
    {
        processor.reset();
        graph_test::pumpMessages();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
};

juce::String describe (const std::vector<juce::Rectangle<int>>& areas)
{
    juce::StringArray texts;
    for (auto& a : areas)
        texts.add (a.toString());
    return texts.joinIntoString (" | ");
}
} // namespace

TEST_P (FrequencyTilesAtRest, RepaintOnlyThePlotAndOnlyWhatMoves)
{
    SpectrumTile tile (*processor, GetParam());
    ASSERT_NE (tile.view, nullptr);
    brisolan::test::RepaintRecorder recorder (*tile.tile);
    const auto plot = tile.plotInTile();
    ASSERT_FALSE (plot.isEmpty());
    EXPECT_TRUE (tile.tile->getLocalArea (tile.view, tile.view->getLocalBounds()).contains (plot));

    tile.idle (recorder, 3);
    EXPECT_TRUE (tile.idle (recorder, 120).empty()) << "no audio, no frames: nothing repaints";

    const auto sound = tile.run (recorder, 1.0, true);
    EXPECT_GE (sound.size(), 10u) << "rising curves repaint with every frame until they settle";
    for (auto& area : sound)
        ASSERT_TRUE (plot.contains (area)) << "only the plot repaints: " << area.toString();

    // Silence: the curves decay (or the rows scroll away), then lie on the floor and stay there.
    EXPECT_FALSE (tile.run (recorder, 0.25, false).empty());
    double quietAfter = 0.0;
    for (; quietAfter < 40.0 && ! tile.run (recorder, 1.0, false).empty(); quietAfter += 1.0) {}
    EXPECT_LT (quietAfter, 40.0) << "silence kept repainting";
    const auto atFloor = tile.run (recorder, 3.0, false);
    EXPECT_TRUE (atFloor.empty()) << describe (atFloor);
    EXPECT_TRUE (tile.idle (recorder, 60).empty());

    const auto again = tile.run (recorder, 0.25, true);
    EXPECT_FALSE (again.empty()) << "sound after silence shows at once";
    for (auto& area : again)
        ASSERT_TRUE (plot.contains (area)) << area.toString();
}

INSTANTIATE_TEST_SUITE_P (BothViews, FrequencyTilesAtRest, ::testing::Values (GraphKind::spectrum, GraphKind::spectrogram),
                          [] (const auto& testCase) { return juce::String (testCase.param == GraphKind::spectrum ? "spectrum" : "spectrogram").toStdString(); });

TEST (FftViewAtRest, AMoveOfLessThanAQuarterPixelIsNotRepainted)
{
    FFTComponent view;
    view.setSize (400, 300);
    view.setSampleRate (rate);
    brisolan::test::RepaintRecorder recorder (view);
    Signal signal;
    // A steady tone: after the attack and averaging settle, new frames move the curve by float noise only.
    for (int i = 0; i < 200; ++i)
    {
        signal.feed (view, framesPerTick, true);
        Tick::stepTicksOf (view);
    }
    recorder.clear();
    for (int i = 0; i < 120; ++i)
    {
        signal.feed (view, framesPerTick, true);
        Tick::stepTicksOf (view);
    }
    EXPECT_EQ (recorder.count(), 0);

    // Hiding a curve shows at the next frame, even though no level moved.
    view.getViewButton (SpectralAnalyzer::sides).setToggleState (false, juce::sendNotificationSync);
    recorder.clear();
    signal.feed (view, framesPerTick * 3, true);
    Tick::stepTicksOf (view);
    EXPECT_EQ (recorder.count(), 1);
    EXPECT_EQ (recorder.bounds(), view.getPlotArea());
}

TEST (SpectrogramViewAtRest, ASettingRepaintsTheWholeViewOnceAndALowerFloorShowsTheOldRowsScrolling)
{
    SpectrogramComponent view;
    view.setSize (400, 300);
    view.setSampleRate (rate);
    view.setHistoryFrames (30);
    view.setDbFloor (-40.0f);
    brisolan::test::RepaintRecorder recorder (view);
    Signal signal;
    // Long enough for the analysis itself to decay to -100 dB, not only to the view's -40 dB floor.
    for (int i = 0; i < 1500; ++i)
    {
        signal.feed (view, framesPerTick, i < 60);
        Tick::stepTicksOf (view);
    }
    ASSERT_LT (*std::max_element (view.getAnalyzer().getSmoothed (0).begin(), view.getAnalyzer().getSmoothed (0).end()), -99.99f);
    recorder.clear();
    signal.feed (view, framesPerTick * 10, false);
    Tick::stepTicksOf (view);
    ASSERT_EQ (recorder.count(), 0) << "thirty rows of silence, then more: nothing shows";

    // A parameter change arrives on another thread; the next tick repaints the whole view, once.
    std::thread host ([&view] { view.parameterChanged ("spectrogram_fade", 3.0f); });
    host.join();
    Tick::stepTicksOf (view);
    Tick::stepTicksOf (view);
    ASSERT_EQ (recorder.count(), 1);
    EXPECT_EQ (recorder.getAreas().front(), view.getLocalBounds());

    // The silence was kept at -40 dB; under a -100 dB floor those rows stand 60 dB high, and new rows of
    // silence (now at -100 dB) push them back: that shows.
    view.setDbFloor (-100.0f);
    Tick::stepTicksOf (view);
    recorder.clear();
    signal.feed (view, framesPerTick * 2, false);
    Tick::stepTicksOf (view);
    EXPECT_GE (recorder.count(), 1);
    EXPECT_TRUE (view.getPlotArea().contains (recorder.bounds())) << recorder.bounds().toString();
}
