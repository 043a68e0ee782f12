// brisolan_bench: the spectrum view's paint at its largest tile (2300 x 1700), a frame also as the graph page with three
// views gives it (2300 x 590), and at a small tile (520 x 300),
// software renderer, mid and sides shown, pink noise at about -14 dBFS analysed at 48 kHz.
//   spectrumViewPaint: one full repaint (first frame, resize, theme).
//   spectrumViewFrame: the steady state: a 16 ms tick's worth of programme analysed, the tick, then the
//   repaint of what it asked to repaint, over an opaque backdrop as the card beneath would give.
// A frame at 60 fps has 16.7 ms of message-thread time.

#include "platform/pacing/Tick.h"
#include "tools/bench/BenchShots.h"
#include "ui/visualisation/fft/FFTComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
// Stops the view's repaints at the view and keeps their areas, as a window would collect them.
struct RepaintCollector : juce::CachedComponentImage
{
    explicit RepaintCollector (std::shared_ptr<juce::RectangleList<int>> areasToFill) : areas (std::move (areasToFill)) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas->add (area);
        return true;
    }
    void releaseResources() override {}

    std::shared_ptr<juce::RectangleList<int>> areas;
};

struct PinkNoise
{
    std::mt19937 rng { 7 };
    std::uniform_real_distribution<float> white { -1.0f, 1.0f };
    float b[7] {};

    float next()
    {
        const auto w = white (rng);
        b[0] = 0.99886f * b[0] + w * 0.0555179f;
        b[1] = 0.99332f * b[1] + w * 0.0750759f;
        b[2] = 0.96900f * b[2] + w * 0.1538520f;
        b[3] = 0.86650f * b[3] + w * 0.3104856f;
        b[4] = 0.55000f * b[4] + w * 0.5329522f;
        b[5] = -0.7616f * b[5] - w * 0.0168980f;
        const auto v = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f) * 0.035f;
        b[6] = w * 0.115926f;
        return v;
    }
};

struct SpectrumViewBench
{
    explicit SpectrumViewBench (const benchmark::State& state)
    {
        view.setSize ((int) state.range (0), (int) state.range (1));
        view.setSampleRate (48000.0);
        view.setEnabled (true);
        view.setVisible (true);
        view.setCachedComponentImage (new RepaintCollector (areas));
        for (int i = 0; i < 48000; ++i)
            feed (1);
        Tick::stepTicksOf (view);
        frame = juce::Image (juce::Image::RGB, view.getWidth(), view.getHeight(), true);
        paint (view.getLocalBounds());
    }

    void feed (int samples)
    {
        for (int i = 0; i < samples; ++i)
        {
            const auto v = noise.next();
            view.pushSample (v, 0.9f * v);
        }
    }

    void paint (const juce::RectangleList<int>& region)
    {
        juce::Graphics g (frame);
        g.reduceClipRegion (region);
        g.fillAll (juce::Colour (0xFF1A0F2Au));
        view.paint (g);
    }

    FFTComponent view;
    std::shared_ptr<juce::RectangleList<int>> areas = std::make_shared<juce::RectangleList<int>>();
    PinkNoise noise;
    juce::Image frame;
};

void spectrumViewPaint (benchmark::State& state)
{
    SpectrumViewBench bench (state);
    for (auto _ : state)
        bench.paint (bench.view.getLocalBounds());
    BenchShots::save (bench.frame, "spectrum_view_" + juce::String (state.range (0)));
}
BENCHMARK (spectrumViewPaint)->Args ({ 2300, 1700 })->Args ({ 520, 300 })->Unit (benchmark::kMillisecond);

void spectrumViewFrame (benchmark::State& state)
{
    SpectrumViewBench bench (state);
    double pixels = 0.0;
    for (auto _ : state)
    {
        bench.areas->clear();
        bench.feed (768);
        Tick::stepTicksOf (bench.view);
        const auto region = *bench.areas;
        if (! region.isEmpty())
            bench.paint (region);
        for (const auto& r : region)
            pixels += (double) r.getWidth() * r.getHeight();
    }
    state.counters["pixels"] = pixels / (double) state.iterations();
    BenchShots::save (bench.frame, "spectrum_view_frame_" + juce::String (state.range (0)));
}
BENCHMARK (spectrumViewFrame)->Args ({ 2300, 1700 })->Args ({ 2300, 590 })->Args ({ 520, 300 })->Unit (benchmark::kMillisecond);
} // namespace
