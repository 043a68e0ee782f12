// The message-thread cost of one animation frame of each animated background style at the editor's
// default size (960 x 780): the tick's work (the phase step; the spectrum style also reads and analyses
// the 100 ms of audio that arrived) and the paint of the whole style, into an image as the software
// renderer paints a window. Also the cost of a paused background: one snapshot draw. And one frame of the
// playing default style at the editor's default and largest sizes, drawn in full and as the container draws
// it (through its frame cache: reduced resolution, stretched), and the cost of a repaint of the whole
// window between two frames, which only draws from the cache.
// And, for every style at the editor's default and largest sizes, paused and playing: one change of the
// style parameter followed by one paint of the window, as the message thread meets it when a host
// automates the style; then the worst single message and paint until everything the change set off is
// done (max_message_ms, max_paint_ms).

#include "processor/visualisation/IXENVisualizationEngine.h"
#include "processor/visualisation/SharedVisualization.h"
#include "platform/pacing/CostPacer.h"
#include "support/MessagePump.h"
#include "support/TreeProcessor.h"
#include "tools/bench/BenchShots.h"
#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/BackgroundFrameCache.h"
#include "ui/backgrounds/BackgroundStyleBase.h"
#include "ui/backgrounds/BackgroundStyles.h"
#include "ui/backgrounds/CrossfeedImageBackground.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/backgrounds/VendrasolHeroBackground.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
constexpr int editorWidth = 960, editorHeight = 780;
constexpr float minutesPerFrame = 0.1f / 60.0f;
constexpr int framesPerTick = 4800; // 100 ms at 48 kHz

const char* const styleNames[] = { "Orbs", "Diamonds", "Scanlines", "Starburst", "Aurora", "Matrix", "Rings", "Hexagons",
                                   "Stripes", "Bokeh", "Grain", "OrbsB", "DiamondsB", "ScanlinesB", "StarburstB", "AuroraB",
                                   "MatrixB", "RingsB", "HexagonsB", "StripesB", "BokehB", "GrainB" };

void writeMusic (SharedVisualization::SharedFFTBuffer& ring, int frames, int& phase)
{
    for (int i = 0; i < frames; ++i, ++phase)
    {
        const auto t = (double) phase / 48000.0;
        const auto x = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t) + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 1760.0 * t);
        ring.push ({ (float) x, (float) x });
    }
}

void setPhase (juce::Component& style, float phase)
{
    if (auto* base = dynamic_cast<BackgroundStyleBase*> (&style))
        base->setAnimationPhase (phase);
    else if (auto* orbs = dynamic_cast<AtmosphericBackground*> (&style))
        orbs->setAnimationPhase (phase);
}

void animatedFrame (benchmark::State& state)
{
    const auto index = (int) state.range (0);
    auto style = BackgroundStyles::create ((BackgroundStyle) index, false);
    style->setSize (editorWidth, editorHeight);

    auto ring = std::make_unique<SharedVisualization::SharedFFTBuffer>();
    IXENVisualization::MeterSnapshot levels;
    levels.inputRmsL = levels.inputRmsR = -10.0f;
    levels.gainReductionPeakL = levels.gainReductionPeakR = 6.0f;
    levels.valid = true;
    int audioPhase = 0;

    auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (style.get());
    if (grain != nullptr)
        grain->sampleRing = ring.get();
    if (auto* hexagons = dynamic_cast<HexagonalGridBackgroundTesk*> (style.get()))
        hexagons->levelSnapshot = &levels;

    juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);
    auto phase = 1.0f;

    for (auto _ : state)
    {
        if (grain != nullptr)
        {
            state.PauseTiming();
            writeMusic (*ring, framesPerTick, audioPhase);
            state.ResumeTiming();
            grain->readRing();
        }

        phase += minutesPerFrame;
        setPhase (*style, phase);
        juce::Graphics g (target);
        style->paintEntireComponent (g, true);
    }

    state.SetLabel (styleNames[index]);
}

void pausedFrame (benchmark::State& state)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bgAnimationPaused", 1 }, "Paused", true));

    brisolan::test::TreeProcessor holder;

    juce::AudioProcessorValueTreeState tree (holder, nullptr, "state", std::move (layout));
    DynamicBackgroundContainer container (tree, false);
    container.setSize (editorWidth, editorHeight);
    juce::Image target (juce::Image::ARGB, editorWidth, editorHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        container.paintEntireComponent (g, true);
    }
}
enum class OrbsDraw
{
    full,
    cachedFrame,
    cachedRepaint
};

void orbsFrame (benchmark::State& state)
{
    const auto width = (int) state.range (0), height = (int) state.range (1);
    const auto draw = (OrbsDraw) state.range (2);
    auto style = BackgroundStyles::create (BackgroundStyle::Orbs, false);
    style->setSize (width, height);
    auto now = 0.0;
    BackgroundFrameCache cache (*style, {}, [&now] { return now; });
    juce::Image target (juce::Image::RGB, width, height, true);
    auto phase = 1.0f;

    for (auto _ : state)
    {
        phase += minutesPerFrame;
        setPhase (*style, phase);
        juce::Graphics g (target);

        if (draw == OrbsDraw::full)
        {
            style->paintEntireComponent (g, true);
            continue;
        }

        if (draw == OrbsDraw::cachedFrame)
        {
            now += 1000.0;
            cache.invalidateAll();
        }
        cache.paint (g);
    }

    state.SetLabel (draw == OrbsDraw::full ? "full resolution" : draw == OrbsDraw::cachedFrame ? "new frame through the cache" : "repaint from the cache");
}

juce::StringArray styleChoices()
{
    juce::StringArray names;
    for (int i = 0; i < BackgroundStyles::count; ++i)
        names.add (juce::String (i));
    return names;
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void styleChange (benchmark::State& state)
{
    const auto index = (int) state.range (0);
    const auto width = (int) state.range (1), height = (int) state.range (2);
    const auto playing = state.range (3) != 0;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "backgroundStyle", 1 }, "Style", styleChoices(), 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bgAnimationPaused", 1 }, "Paused", ! playing));
    brisolan::test::TreeProcessor holder;
    juce::AudioProcessorValueTreeState tree (holder, nullptr, "state", std::move (layout));

    juce::Component window;
    window.setSize (width, height);
    DynamicBackgroundContainer container (tree, false);
    window.addAndMakeVisible (container);
    container.setBounds (window.getLocalBounds());
    juce::Image target (juce::Image::ARGB, width, height, true);

    const auto paint = [&]
    {
        juce::Graphics g (target);
        window.paintEntireComponent (g, true);
    };

    auto maxMessage = 0.0, maxPaint = 0.0, maxChange = 0.0;

    // A still style's picture is drawn on worker threads, which share the pinned core: wait for it too.
    const auto pictureDrawn = [&container]
    {
        if (auto* crossfeed = dynamic_cast<CrossfeedImageBackground*> (container.getBackground()))
            return crossfeed->isPictureReady() && ! crossfeed->isRemapInFlight();
        if (auto* hero = dynamic_cast<VendrasolHeroBackground*> (container.getBackground()))
            return hero->getPainter().isPictureReady() && (hero->getPainter().hasThemedWave() || hero->getPainter().hasGivenUpOnWave());
        return true;
    };

    // Runs what the change set off, painting the window as its repaints would, until the container is idle.
    const auto settle = [&] (bool measure)
    {
        const auto end = nowMs() + 20000.0;
        auto lastPaint = nowMs();

        while ((container.hasPendingWork() || ! pictureDrawn() || CostPacer::messageThread().msUntilMayRun() > 0.0) && nowMs() < end)
        {
            const auto start = nowMs();
            const auto dispatched = juce::dispatchNextMessageOnSystemQueue (true);
            if (measure)
                maxMessage = std::max (maxMessage, nowMs() - start);

            if (nowMs() - lastPaint >= 16.0)
            {
                const auto paintStart = nowMs();
                paint();
                lastPaint = nowMs();
                if (measure)
                    maxPaint = std::max (maxPaint, lastPaint - paintStart);
            }
            else if (! dispatched)
            {
                juce::Thread::sleep (1);
            }
        }
        brisolan::test::pumpMessages();
        paint();
    };

    const auto change = [&] (int to)
    {
        container.parameterChanged ("backgroundStyle", (float) to);
        paint();
    };

    for (auto _ : state)
    {
        state.PauseTiming();
        change ((index + 1) % BackgroundStyles::count);
        settle (false);
        const auto start = nowMs();
        state.ResumeTiming();

        change (index);

        state.PauseTiming();
        maxChange = std::max (maxChange, nowMs() - start);
        settle (true);
        state.ResumeTiming();
    }

    BenchShots::save (target, juce::String ("style_change_") + juce::String (index) + "_" + juce::String (width) + (playing ? "_playing" : "_paused"));
    state.counters["max_change_ms"] = maxChange;
    state.counters["max_message_ms"] = maxMessage;
    state.counters["max_paint_ms"] = maxPaint;
    state.SetLabel (juce::String (index).toStdString() + (playing ? " playing" : " paused"));
}
} // namespace

BENCHMARK (styleChange)->ArgsProduct ({ benchmark::CreateDenseRange (0, BackgroundStyles::count - 1, 1), { 960 }, { 780 }, { 0, 1 } })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, BackgroundStyles::count - 1, 1), { 2550 }, { 2040 }, { 0, 1 } })
    ->Iterations (4)->Unit (benchmark::kMillisecond);
BENCHMARK (orbsFrame)->ArgsProduct ({ { 960 }, { 780 }, { 0, 1, 2 } })->Args ({ 2550, 2040, 0 })->Args ({ 2550, 2040, 1 })->Args ({ 2550, 2040, 2 })->Unit (benchmark::kMillisecond);
BENCHMARK (animatedFrame)->DenseRange (0, 21)->Unit (benchmark::kMillisecond);
BENCHMARK (pausedFrame)->Unit (benchmark::kMillisecond);
