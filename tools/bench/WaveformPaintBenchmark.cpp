// brisolan_bench: the waveform view's paint cost at the largest window size (2550 x 2040) and at a typical
// tile size (1400 x 520), software renderer, a full history, three callouts, the peak table and the adaptive
// timeline's control strip, at the default 4.98 s and at the widest 60 s window; the graph tile's view and
// the editor's card (atmospheric background, cached callout chips), that card also over a backdrop that
// paints a full-size gradient as the editor's background would (the frame then repaints the backdrop too,
// wherever the plot does not cover it).
//   waveformPaint: one full repaint (first frame, resize, zoom, theme).
//   waveformFrame: the steady state: one new column (the picture scrolled on), then a repaint of the whole
//   plot area.
//   waveformProgrammeFrame: one 16 ms frame with programme running through the processor, as a graph tile:
//   the tick's drain of what the processor wrote in that frame (four 4 ms ticks' worth at once), then the
//   repaint of the whole plot area (second argument 0) or of the area the view asked for (1). The
//   processor's blocks are not timed; the frame budget's clock moves a second per frame, so no frame is
//   held back.
// A frame at 60 fps has 16.7 ms of message-thread time.

#include "platform/pacing/Tick.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "platform/pacing/CostPacer.h"
#include "tools/bench/BenchShots.h"
#include "tools/bench/ProgrammeSignal.h"
#include "ui/visualisation/waveform/WaveformContainer.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>
#include <string>

namespace
{
// The editor's background behind the card, when the benchmark asks for one.
struct BenchBackdrop : juce::Component
{
    bool painted = false;
    void paint (juce::Graphics& g) override
    {
        if (painted)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0B0A1Au), 0.0f, 0.0f, juce::Colour (0xFF2A0D3Au), (float) getWidth(),
                                                     (float) getHeight(), false));
            g.fillAll();
        }
    }
};

struct WaveformBench
{
    explicit WaveformBench (const benchmark::State& state)
        : width ((int) state.range (1)), height ((int) state.range (2))
    {
        parent.setSize (width, height);
        parent.painted = state.range (3) == 2;
        if (state.range (3) == 0)
        {
            view = std::make_unique<WaveformComponent> (WaveformComponent::ConsumerMode::graphTile, &processor.getParameterTree());
            view->setRings (&processor.waveformBuffer, &processor.adaptTimelineBuffer);
        }
        else
        {
            view = std::make_unique<WaveformContainer> (processor.getParameterTree(), processor);
        }
        parent.addAndMakeVisible (*view);
        view->setBounds (parent.getLocalBounds());
        view->setSampleRate (48000.0);
        view->setViewEnabled (false); // no timers: the benchmark drives everything
        view->getModel().setVisibleSeconds ((double) state.range (0) / 100.0);
        addFrames (70 * 48000);
        view->getModel().updatePeakCallouts (48000.0 / 1024.0);
    }

    void addFrames (int frames)
    {
        SharedVisualization::MeterFrame frame;
        auto& model = view->getModel();
        for (int i = 0; i < frames; ++i, ++clock)
        {
            const auto t = (double) clock / 48000.0;
            const auto level = (float) (0.3 + 0.25 * std::sin (t * 1.3) + (std::fmod (t, 0.7) < 0.02 ? 0.4 : 0.0));
            frame.inputL = frame.inputR = level * 0.8f;
            frame.outputL = frame.outputR = std::min (level, 0.9f);
            frame.gainL = frame.gainR = level > 0.9f ? 0.9f / level : 1.0f;
            model.addFrame (frame);
        }
    }

    void paint (juce::Rectangle<int> area)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        parent.paintEntireComponent (g, true);
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    IXENLimiterAudioProcessor processor;
    BenchBackdrop parent;
    std::unique_ptr<WaveformComponent> view;
    const int width, height;
    juce::Image image { juce::Image::ARGB, width, height, true };
    int64_t clock = 0;
};

std::string label (const benchmark::State& state, const char* what)
{
    const char* const views[] = { "tile", "editor card", "editor card on a backdrop" };
    return std::string (views[state.range (3)]) + ", " + what;
}

void waveformPaint (benchmark::State& state)
{
    WaveformBench bench (state);
    for (auto _ : state)
    {
        bench.view->refreshThemeColours(); // nothing cached survives
        bench.paint (bench.parent.getLocalBounds());
        benchmark::DoNotOptimize (bench.image.getPixelAt (100, 100));
    }
    state.SetLabel (label (state, "full repaint"));
}

void waveformFrame (benchmark::State& state)
{
    WaveformBench bench (state);
    bench.paint (bench.parent.getLocalBounds());
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.addFrames (1024);
        bench.view->getModel().updatePeakCallouts (48000.0 / 1024.0);
        state.ResumeTiming();
        bench.view->showNewColumns();
        bench.paint (bench.view->plotArea());
        benchmark::DoNotOptimize (bench.image.getPixelAt (100, 100));
    }
    state.SetLabel (label (state, "one column, plot repaint"));
}
void waveformProgrammeFrame (benchmark::State& state)
{
    constexpr int samplesPerBlock = 256, blocksPerFrame = 3; // 16 ms at 48 kHz
    const auto width = (int) state.range (0), height = (int) state.range (1);
    const auto askedArea = state.range (2) == 1;
    const juce::ScopedJuceInitialiser_GUI gui;
    double clockMs = 0.0;
    CostPacer::messageThread().setClock ([&clockMs] { return clockMs; });
    IXENLimiterAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, samplesPerBlock);
    processor.prepareToPlay (48000.0, samplesPerBlock);

    BenchBackdrop parent;
    parent.setSize (width, height);
    WaveformComponent view (WaveformComponent::ConsumerMode::graphTile, &processor.getParameterTree());
    view.setRings (&processor.waveformBuffer, &processor.adaptTimelineBuffer);
    parent.addAndMakeVisible (view);
    view.setBounds (parent.getLocalBounds());
    view.setSampleRate (48000.0);
    view.setViewEnabled (true); // its timers never fire here: no message loop runs

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::AudioBuffer<float> block (2, samplesPerBlock);
    juce::MidiBuffer midi;
    int64_t clock = 0;
    const auto frame = [&]
    {
        for (int i = 0; i < blocksPerFrame; ++i)
        {
            BenchProgramme::fill (block, clock);
            processor.processBlock (block, midi);
        }
    };
    const auto drainAndPaint = [&]
    {
        clockMs += 1000.0;
        Tick::stepTicksOf (view);
        juce::Graphics g (image);
        if (askedArea)
            g.reduceClipRegion (view.getLastFrameArea());
        else
            g.reduceClipRegion (view.plotArea());
        parent.paintEntireComponent (g, true);
    };

    // A full window of history first, as after a few seconds of playing.
    for (int i = 0; i < 6 * 48000 / (samplesPerBlock * blocksPerFrame); ++i)
    {
        frame();
        drainAndPaint();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        frame();
        state.ResumeTiming();
        drainAndPaint();
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }

    BenchShots::save (image, "waveform_programme_" + juce::String (width) + "x" + juce::String (height) + (askedArea ? "_asked" : ""));
    view.setViewEnabled (false);
    processor.releaseResources();
    CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
}
} // namespace

// Arguments: visible seconds x 100, width, height, view (0 graph tile, 1 editor card, 2 editor card on a backdrop).
static void waveformCases (benchmark::internal::Benchmark* cases)
{
    for (const auto& [centiseconds, width, height, view] : { std::array<int, 4> { 498, 2550, 2040, 0 }, { 6000, 2550, 2040, 0 },
                                                              { 498, 1400, 520, 0 }, { 6000, 1400, 520, 0 },
                                                              { 498, 2550, 2040, 1 }, { 6000, 2550, 2040, 1 },
                                                              { 498, 1400, 520, 1 }, { 498, 2550, 2040, 2 } })
        cases->Args ({ centiseconds, width, height, view });
    cases->Unit (benchmark::kMillisecond);
}

BENCHMARK (waveformPaint)->Apply (waveformCases);
BENCHMARK (waveformFrame)->Apply (waveformCases);
BENCHMARK (waveformProgrammeFrame)
    ->Args ({ 560, 420, 0 })
    ->Args ({ 2300, 1700, 0 })
    ->Args ({ 2300, 1700, 1 })
    ->Unit (benchmark::kMillisecond);
