// brisolan_bench: the whole process's processor time while the editor (limiter page, 960 x 780) and all eight
// detached windows show programme (argument 1) or silence (argument 0) for 20 s, as in a host: the processor runs 256-frame blocks at the pace
// of a 48 kHz device on a thread of its own, the message loop delivers every timer and repaint, and the
// windows paint through their peers on the display (run it under Xvfb). Counters: cpu_percent, the
// process's user and system time over the 20 s in percent of one core; longest_hold_ms, the longest gap
// between two callbacks of a 10 ms timer, how long the loop was held at worst; <kind>_fps, the paints a
// window went through per second (what the views were given, against what they ask), and editor_fps the
// editor's. With BRISOLAN_BENCH_SHOTS set,
// each window's last picture is left there as detached_<kind>.png.

#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/X11TestDisplay.h"
#include "tools/bench/BenchShots.h"
#include "tools/bench/ProgrammeSignal.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
double processSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

struct HoldProbe : juce::Timer
{
    double last = 0.0, longest = 0.0;
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (last > 0.0)
            longest = juce::jmax (longest, now - last);
        last = now;
    }
};

// Lies over a whole window and paints nothing: the framework calls it once for every paint of the window.
struct PaintCounter : juce::Component
{
    int paints = 0;
    PaintCounter() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
};

void detachedWindowsWithProgramme (benchmark::State& state)
{
    constexpr int blockSize = 256;
    constexpr double seconds = 20.0;
    const auto withProgramme = state.range (0) != 0;
    brisolan::test::prepareX11ForWindows(); // a bare display without a window manager
    IXENLimiterAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> playing { true };
    std::thread device ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int64_t clock = 0;
        const auto period = std::chrono::microseconds (blockSize * 1000000 / 48000);
        auto next = std::chrono::steady_clock::now();
        while (playing.load())
        {
            if (withProgramme)
                BenchProgramme::fill (block, clock);
            else
                block.clear();
            processor.processBlock (block, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (960, 780);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    for (int kind = 0; kind < 8; ++kind)
        DetachedWindows::open (processor, (GraphKind) kind);
    brisolan::test::pumpFor (3000); // start-up: first paints, caches, history

    std::array<PaintCounter, 8> counters;
    for (int kind = 0; kind < 8; ++kind)
    {
        if (auto* window = DetachedWindows::find (processor, (GraphKind) kind))
        {
            window->addAndMakeVisible (counters[(size_t) kind]);
            counters[(size_t) kind].setBounds (window->getLocalBounds());
        }
    }

    PaintCounter editorCounter;
    editor->addAndMakeVisible (editorCounter);
    editorCounter.setBounds (editor->getLocalBounds());

    HoldProbe probe;
    probe.startTimer (10);
    for (auto _ : state)
    {
        const auto start = processSeconds();
        brisolan::test::pumpFor ((int) (seconds * 1000.0));
        state.counters["cpu_percent"] = 100.0 * (processSeconds() - start) / seconds;
    }
    probe.stopTimer();
    state.counters["longest_hold_ms"] = probe.longest;
    state.counters["editor_fps"] = editorCounter.paints / seconds;
    editor->removeChildComponent (&editorCounter);
    for (int kind = 0; kind < 8; ++kind)
    {
        state.counters[juce::String (GraphLayout::kindName (kind)).toStdString() + "_fps"] = counters[(size_t) kind].paints / seconds;
        if (auto* parent = counters[(size_t) kind].getParentComponent())
            parent->removeChildComponent (&counters[(size_t) kind]);
    }

    for (int kind = 0; kind < 8; ++kind)
        if (auto* window = DetachedWindows::find (processor, (GraphKind) kind))
            BenchShots::save (window->createComponentSnapshot (window->getLocalBounds()), "detached_" + juce::String (kind));

    playing.store (false);
    device.join();
    for (int kind = 0; kind < 8; ++kind)
        DetachedWindows::close (processor, (GraphKind) kind);
    editor.reset();
    brisolan::test::pumpMessages();
    processor.releaseResources();
}
} // namespace

BENCHMARK (detachedWindowsWithProgramme)->ArgName ("programme")->Arg (1)->Arg (0)->Iterations (1)->UseRealTime()->Unit (benchmark::kSecond);
