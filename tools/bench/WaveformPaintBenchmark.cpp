// brisolan_bench: one repaint of the waveform view at the largest window size (2550 x 2040) and at a
// typical tile size (1400 x 520), software renderer, with a full history, three callouts and the peak table: at the default 4.98 s and at the
// widest 60 s window. A frame at 60 fps has 16.7 ms of message-thread time.

#include "ui/visualisation/waveform/WaveformComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{
void waveformPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent;
    const auto width = (int) state.range (1), height = (int) state.range (2);
    parent.setSize (width, height);
    WaveformComponent view (WaveformComponent::ConsumerMode::graphTile);
    parent.addAndMakeVisible (view);
    view.setBounds (parent.getLocalBounds());
    view.setSampleRate (48000.0);
    view.setViewEnabled (false); // no timers: the benchmark drives everything

    auto& model = view.getModel();
    model.setVisibleSeconds ((double) state.range (0) / 100.0);
    SharedVisualization::MeterFrame frame;
    for (int i = 0; i < 70 * 48000; ++i)
    {
        const auto t = (double) i / 48000.0;
        const auto level = (float) (0.3 + 0.25 * std::sin (t * 1.3) + (std::fmod (t, 0.7) < 0.02 ? 0.4 : 0.0));
        frame.inputL = frame.inputR = level * 0.8f;
        frame.outputL = frame.outputR = std::min (level, 0.9f);
        frame.gainL = frame.gainR = level > 0.9f ? 0.9f / level : 1.0f;
        model.addFrame (frame);
        if (i % 1024 == 0)
            model.updatePeakCallouts (48000.0 / 1024.0);
    }
    view.tick();

    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }
    state.SetLabel ("one frame");
}
} // namespace

// Arguments: visible seconds x 100, width, height.
BENCHMARK (waveformPaint)
    ->Args ({ 498, 2550, 2040 })
    ->Args ({ 6000, 2550, 2040 })
    ->Args ({ 498, 1400, 520 })
    ->Args ({ 6000, 1400, 520 })
    ->Unit (benchmark::kMillisecond);
