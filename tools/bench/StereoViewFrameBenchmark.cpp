// brisolan_bench: the message thread's work per 16 ms frame of the two polar views and the vectorscope with
// programme running, as a graph tile of the largest editor (2550 x 2040; its graph page gives one tile about
// 2300 x 1700) and of the default one: the drain of what the processor wrote in that frame from the shared
// stereo ring (up to the graph panel's 2048 frames), the view's and its meters' ticks, and the repaint of
// the whole container (or of what the ticks asked to repaint) into an image as the software renderer paints
// a window. The processor's blocks and the first frame, which draws the cached layers, are not timed.

#include "platform/pacing/CostPacer.h"
#include "platform/pacing/Tick.h"
#include "tools/bench/BenchShots.h"
#include "tools/bench/ProgrammeSignal.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/visualisation/stereo/SharedPolarLevelContainer.h"
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"
#include "ui/visualisation/stereo/SharedVectorscopeContainer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int polarFramesPerTick = 768; // 16 ms at 48 kHz, rounded to whole blocks of 256

// What the container and its children ask to repaint, caught where the window would receive it.
struct AskedAreas : juce::CachedComponentImage
{
    explicit AskedAreas (juce::Component& c) : component (c) {}
    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return false;
    }
    void releaseResources() override {}

    juce::Component& component;
    juce::RectangleList<int> areas;
};

template <typename View, typename Ring>
void polarFrame (benchmark::State& state, Ring& (*ringOf) (IXENLimiterAudioProcessor&), const char* name)
{
    const auto width = (int) state.range (0), height = (int) state.range (1);
    IXENLimiterAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    View view (processor.getParameterTree());
    view.setSize (width, height);
    view.setGraphActive (true);
    view.setVisible (true); // repaints of a hidden component are dropped before they arrive
    auto* asked = new AskedAreas (view);
    view.setCachedComponentImage (asked); // the view owns it
    auto& ring = ringOf (processor);
    juce::Image target (juce::Image::ARGB, width, height, true);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    int64_t clock = 0;

    const auto onlyAsked = state.range (2) != 0;
    // The frames come a tick's period apart on the message thread's clock, as they would in a window: the
    // views' frame budgets hold back no frame that cost less than its share of that period.
    static double framesMs = 0.0;
    framesMs = 0.0;
    CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes() + framesMs; });
    const auto frame = [&]
    {
        framesMs += 16.0;
        asked->areas.clear();
        view.drain (ring, 2, 2048);
        Tick::stepTicksOf (view.getView());
        Tick::stepTicksOf (view);
        juce::Graphics g (target);
        if (onlyAsked && ! g.reduceClipRegion (asked->areas))
            return;
        view.paintEntireComponent (g, true);
    };
    frame(); // the first frame draws the cached layers

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int done = 0; done < polarFramesPerTick; done += block.getNumSamples())
        {
            BenchProgramme::fill (block, clock);
            processor.processBlock (block, midi);
        }
        state.ResumeTiming();
        frame();
    }

    // The shot at the same point of the programme, which repeats every half second, whatever the iterations.
    while (clock % 24000 >= block.getNumSamples())
    {
        BenchProgramme::fill (block, clock);
        processor.processBlock (block, midi);
    }
    frame();
    target.clear (target.getBounds());
    {
        juce::Graphics g (target);
        view.paintEntireComponent (g, true);
    }
    if (! onlyAsked)
        BenchShots::save (target, juce::String (name) + "_" + juce::String (width) + "x" + juce::String (height));
    processor.releaseResources();
    CostPacer::messageThread().setClock ([] { return juce::Time::getMillisecondCounterHiRes(); });
}

SharedVisualization::SharedPolarSampleBuffer& polarSampleRing (IXENLimiterAudioProcessor& p) { return p.polarSampleBuffer; }
SharedVisualization::SharedPolarLevelBuffer& polarLevelRing (IXENLimiterAudioProcessor& p) { return p.polarLevelBuffer; }

SharedVisualization::SharedVectorscopeBuffer& vectorscopeRing (IXENLimiterAudioProcessor& p) { return p.vectorscopeBuffer; }

void polarSampleFrame (benchmark::State& state) { polarFrame<SharedPolarSampleContainer> (state, polarSampleRing, "polar_sample"); }
void polarLevelFrame (benchmark::State& state) { polarFrame<SharedPolarLevelContainer> (state, polarLevelRing, "polar_level"); }
void vectorscopeFrame (benchmark::State& state) { polarFrame<SharedVectorscopeContainer> (state, vectorscopeRing, "vectorscope"); }
} // namespace

// Arguments: width, height, and what is painted: 0 the whole container, 1 what the ticks asked to repaint
// (the view's traces as they were and are, both meters), as the window would.
static void polarCases (benchmark::internal::Benchmark* cases)
{
    for (const auto asked : { 0, 1 })
        cases->Args ({ 560, 420, asked })->Args ({ 2300, 1700, asked });
    cases->Unit (benchmark::kMillisecond);
}

BENCHMARK (polarSampleFrame)->Apply (polarCases);
BENCHMARK (polarLevelFrame)->Apply (polarCases);
BENCHMARK (vectorscopeFrame)->Apply (polarCases);
