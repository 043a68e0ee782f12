// brisolan_bench: the spectrum analysis per second of stereo audio at each transform size (five channel
// views, 48 kHz), and one paint of the spectrogram, flat and 3D, with a full history: at 760x480 and at the
// tile it gets on the graph page of a 2550x2040 editor beside two more views.

#include "platform/pacing/Tick.h"
#include "platform/pacing/CostPacer.h"
#include "tools/bench/BenchShots.h"
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"
#include "ui/visualisation/spectrum/SpectrogramComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
void spectrumAnalysisOneSecond (benchmark::State& state)
{
    SpectralAnalyzer analyzer;
    analyzer.setSampleRate (48000.0);
    analyzer.reconfigure ((int) state.range (0), 2);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (48000), right (48000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise (rng);
        right[i] = 0.5f * left[i] + noise (rng) * 0.5f;
    }
    for (auto _ : state)
        for (size_t i = 0; i < left.size(); ++i)
            analyzer.pushSample (left[i], right[i]);
    state.counters["frames"] = (double) analyzer.getFramesAnalysed() / (double) state.iterations();
}
BENCHMARK (spectrumAnalysisOneSecond)->Arg (10)->Arg (11)->Arg (14)->Unit (benchmark::kMillisecond);

void feedSpectrogram (SpectrogramComponent& view, std::mt19937& rng, int samples, int64_t& n)
{
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (int i = 0; i < samples; ++i, ++n)
    {
        const auto v = noise (rng) + 0.3f * std::sin ((float) n * 0.05f);
        view.pushSample (v, v);
    }
}

// The view in the benchmark's projection (argument 0) and size (arguments 1 and 2), with 12 s of history.
void setUpSpectrogram (SpectrogramComponent& view, const benchmark::State& state, std::mt19937& rng, int64_t& n)
{
    view.setProjectionModel (state.range (0) != 0 ? SpectrogramComponent::True3D : SpectrogramComponent::Classic);
    view.setSize ((int) state.range (1), (int) state.range (2));
    view.setSampleRate (48000.0);
    view.setGraphActive (true);
    feedSpectrogram (view, rng, 48000 * 12, n);
}

// A whole paint of the view (its plot, buttons and labels) with a full history.
void spectrogramPaint (benchmark::State& state)
{
    SpectrogramComponent view;
    std::mt19937 rng (5);
    int64_t n = 0;
    setUpSpectrogram (view, state, rng, n);
    const auto width = view.getWidth();
    juce::Image image (juce::Image::ARGB, width, view.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    BenchShots::save (image, juce::String (state.range (0) != 0 ? "spectrogram_3d" : "spectrogram_classic")
                                 + (width > 760 ? "_large" : ""));
}
BENCHMARK (spectrogramPaint)->ArgsProduct ({ { 0, 1 }, { 760 }, { 480 } })->Args ({ 0, 2040, 1800 })->Args ({ 1, 2040, 1800 })
    ->Unit (benchmark::kMillisecond);

// One frame as the tile shows it: 55 ms of programme arrive, the tick makes the frame and only the areas it
// asks for are painted.
void spectrogramFrame (benchmark::State& state)
{
    // On a pacer clock that stands still no frame holds back the next: every tick makes one.
    CostPacer::messageThread().setClock ([] { return 0.0; });
    SpectrogramComponent view;
    std::mt19937 rng (5);
    int64_t n = 0;
    setUpSpectrogram (view, state, rng, n);
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    auto& surface = view.getPlotSurface();
    for (auto _ : state)
    {
        state.PauseTiming();
        feedSpectrogram (view, rng, 2640, n);
        state.ResumeTiming();
        Tick::stepTicksOf (view);
        auto areas = surface.getSliceAreasPending();
        areas.offsetAll (surface.getPosition());
        juce::Graphics g (image);
        g.reduceClipRegion (areas);
        view.paintEntireComponent (g, false);
    }
    CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
}
BENCHMARK (spectrogramFrame)->ArgsProduct ({ { 0, 1 }, { 2040 }, { 1800 } })->Unit (benchmark::kMillisecond);
} // namespace
