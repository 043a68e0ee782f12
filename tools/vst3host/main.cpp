// A Linux VST3 host as small as the tests need: loads one bundle through the framework's VST3 hosting,
// builds the instance and its editor, then shows the editor in a top-level window and drives everything
// from its own loop of short dispatch calls, the plug-in's file descriptors and timers coming through the
// run-loop interface the hosting hands it. Both are built before the loop first calls in, so the
// plug-in's message thread moves to this thread after its owners were built, every time. More instances
// of the bundle can be added, their editors opened and closed and the instances removed, as a host's rack
// does.
//
//   brisolan_vst3host "<bundle>.vst3"
//
// It prints "window <x> <y> <width> <height>" and "ready" once the editor is on screen, then answers
// commands on standard input, read between dispatch calls:
//   sync <n>         after n more dispatch calls: "synced <longest call ms> <calls> <most cpu ms>
//                    <most blocked ms> <most disk wait ms>" since the last sync: the longest call on the wall
//                    clock, the most CPU time one call took on this, the host's message thread (what the editor
//                    costs the loop, whatever else the machine runs), the most time one call spent blocked
//                    there (off the CPU and not waiting for one: on a lock, another thread, a sleep, the disk,
//                    its own idle waits between messages among them; what keeps the loop that no load of the
//                    machine changes, since a flush the program makes off this thread waits there only), and
//                    the most time one call waited on the disk, shown beside; -1 for the blocked time when a
//                    call's could not be read
//   play             starts a thread for each instance without one that runs audio through it, as a
//                    playing host's does: "playing"
//   automate <ms>    plays back automation of every parameter of the first instance from a thread of its own
//                    for that long; "automated <changes> <ms from its end until the loop had come back>"
//                    when done
//   automate <ms> <word>...
//                    the same for the parameters whose id or name (its spaces left out) holds one of the
//                    words, less those holding a word written "-word" (a developer's option, for
//                    finding which parameters' changes are costly)
//   parameters       "parameter <index> <id> <name>" for each of the first instance's, then "parameters <count>"
//   values           "value <id> <normalised>" for each of the first instance's parameters as the hosting holds
//                    it, then "values <count>"
//   add              adds an instance (the first is 0), prepared, its editor closed: "added <n>"
//   open <n>         opens instance n's editor in a window of its own, beside the others:
//                    "shown <n> <x> <y> <width> <height>" once it is on screen
//   close <n>        closes instance n's editor and its window: "closed <n>"
//   remove <n>       removes instance n, its audio stopped and its editor closed first: "removed <n>"
//   fresh            makes an instance of the bundle straight from its factory (its component and controller
//                    connected, nothing else), then for every parameter:
//                    "fresh <id> <normalised> <default normalised> <normalised after the state transfer>",
//                    the first two as the controller reports them at once, the last once the component's
//                    state was handed to the controller as hosts do, which carries the processor's own
//                    values; then "fresh parameters <count>", or "fresh failed"
//   getstate <file>  writes the first instance's component state, as a host's project holds it, to the file:
//                    "gotstate <bytes>", or "getstate failed"
//   setstate <file>  hands the file's bytes to the first instance as its component state, the way a host
//                    restores a project (the controller's part kept): "setstate done", or "setstate failed"
//   activation early|late|elsewhere
//                    makes an instance straight from the factory as `fresh` does, sets it up for processing
//                    and activates it, its component handler set before that (early) or after it (late), or
//                    set first and the instance activated on another thread of the host's, as a host
//                    activating on its audio thread does (elsewhere), then runs this loop until the host is told
//                    to read the values: "activation restart <flags> <1 when told on the activating thread,
//                    else 0>" for each restartComponent the handler was told,
//                    "activation edits <beginEdit, performEdit and endEdit calls>" and, for every parameter,
//                    "activation value <id> <normalised read when told the values changed, or -1>
//                    <normalised once the component's state was handed over>"; then
//                    "activation parameters <count>", or "activation failed"
//   resize <scale> <steps> [<width> <height>]
//                    opens a fresh instance's editor view straight from the factory in a window of the host's
//                    at that content scale, then asks the view, that many times, what it makes of a size (the
//                    one given first, else its own, then its last answer) and gives it that size, running
//                    a few dispatch calls after each step for the view to lay itself out and paint:
//                    "resize size <width> <height>" before the first step, "resize size <width> <height>
//                    <most cpu ms> <longest ms>" after each (the most CPU time one call of the step took on
//                    this thread, the view's own or a dispatch call after it, and the longest on the wall
//                    clock), then "resize steps <count>", or "resize failed"
//   fill <scale> <width> <height> settled|early [out]
//                    as `resize` with one step from that size, given once the view has settled after it was
//                    opened or at once (early), as a host that sizes the view as it opens it; with `out` the
//                    host gives a size the view asks for a pixel wider and higher, as a host that rounds its
//                    window out to its own pixels: "fill answered <width> <height>", the size the view made
//                    of it and was given, "fill window <width> <height>", the size the view was last given
//                    once it settled (that one or one it asked for since), then "fill taken <width>
//                    <height>", the size it reports (the editor's extent on the host's pixels, rounded out),
//                    then "fill done", or "fill failed"
//   raced <id>       sets the first instance's parameter on this thread, then to 0.75 from another thread, which
//                    runs a block through the instance before this thread has taken that value to the
//                    controller, as a host setting one parameter from two threads at once does; then prepares
//                    the instance again: "raced <normalised the hosting holds>", or "raced failed"
//   latencywait      makes an instance straight from the factory, hands it a component handler that, told of
//                    a new latency, waits for the next block of the host's audio thread (a deadlock net of 30 s
//                    bounds the wait), runs blocks through it from an audio thread and has it take a full
//                    preparation and a new limiter type: "latencywait <latency restarts> <of them, those whose
//                    wait saw no block> <of them, those told on another thread than the host's>", or
//                    "latencywait failed"
//   load <n>         n times, builds an instance straight from the factory on a loading thread of the host's,
//                    runs a few blocks through it there and then destroys it on another such thread, this thread
//                    joining each: "loaded <instances built> <instances destroyed>". While an editor is open
//                    the plug-in's message thread is this one: a loading thread that waited for it (the
//                    framework's 7.0.5 wrapper did on Linux, cmake/framework-fixes/) would hang the host
//   trace <ms>       from now on, "call <start s> <length ms> <cpu ms>" for each dispatch call longer than
//                    that, its start on the monotonic clock (as perf record -k CLOCK_MONOTONIC stamps it)
//   quit             closes the editors and ends
// A dispatch call that has run past 250 ms is reported at once by a watchdog thread:
// "slow dispatch <ms>", and again each second it keeps running.
#include "RawVst3Instance.h"
#include "support/DiskWaitSampler.h"
#include "support/ThreadCpuTime.h"
#include "support/ThreadSchedule.h"
#include "support/X11TestDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <functional>
#include <thread>

namespace
{
constexpr int dispatchMs = 20;
constexpr double slowDispatchMs = 250.0;

double nowMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::mutex outputLock;

void say (const juce::String& line)
{
    const std::lock_guard lock (outputLock);
    std::fprintf (stdout, "%s\n", line.toRawUTF8());
    std::fflush (stdout);
}

// Watches the loop from outside: a call that never returns is still reported.
class DispatchWatchdog
{
public:
    DispatchWatchdog()
        : thread ([this]
        {
            double lastReport = 0;
            while (! stopping)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (25));
                const auto started = callStartedAt.load();
                if (started <= 0)
                {
                    lastReport = 0;
                    continue;
                }
                const auto running = nowMs() - started;
                if (running > slowDispatchMs && (lastReport == 0 || running - lastReport >= 1000.0))
                {
                    say ("slow dispatch " + juce::String (juce::roundToInt (running)));
                    lastReport = running;
                }
            }
        })
    {
    }

    ~DispatchWatchdog()
    {
        stopping = true;
        thread.join();
    }

    void callStarted() { callStartedAt = nowMs(); }
    void callEnded() { callStartedAt = 0; }

private:
    std::atomic<double> callStartedAt { 0 };
    std::atomic<bool> stopping { false };
    std::thread thread;
};

// A stereo sine through the instance at the pace of real time, as a host's audio thread runs it. Its level
// swells and fades every two seconds, as music's does, so that the editor's meters move.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p)
        : instance (p), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stopping = true;
        thread.join();
    }

private:
    void run()
    {
        constexpr int blockSize = 512;
        constexpr double sampleRate = 48000.0;
        juce::AudioBuffer<float> buffer (std::max (2, std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels())), blockSize);
        juce::MidiBuffer midi;
        double phase = 0;
        juce::int64 samples = 0;
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
        while (! stopping)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto level = 0.25 * (0.55 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * 0.5 * (double) samples / sampleRate));
                const auto x = (float) (level * std::sin (phase));
                phase += juce::MathConstants<double>::twoPi * 440.0 / sampleRate;
                ++samples;
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    buffer.setSample (c, i, x);
            }
            instance.processBlock (buffer, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

juce::String parameterId (juce::AudioProcessorParameter& parameter)
{
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();
    return juce::String (parameter.getParameterIndex());
}

// No words but exclusions: every parameter less those.
bool isAutomated (juce::AudioProcessorParameter& parameter, const juce::StringArray& words)
{
    const auto text = parameterId (parameter) + " " + parameter.getName (200).removeCharacters (" ");
    bool included = std::all_of (words.begin(), words.end(), [] (const auto& word) { return word.startsWith ("-"); });
    bool excluded = false;
    for (const auto& word : words)
    {
        if (word.startsWith ("-"))
            excluded = excluded || text.containsIgnoreCase (word.substring (1));
        else
            included = included || text.containsIgnoreCase (word);
    }
    return included && ! excluded;
}

// Every parameter follows a lane of its own, a sweep of one to four seconds from a phase of its own, and
// is set to the lane's value every 10 ms, as a host plays back automation: a stepped parameter changes
// each time its lane crosses a step.
class Automation
{
public:
    Automation (juce::AudioPluginInstance& instance, int durationMs, const juce::StringArray& words)
        : thread ([&instance, durationMs, words, this]
        {
            const auto start = nowMs();
            juce::Array<juce::AudioProcessorParameter*> parameters;
            for (auto* parameter : instance.getParameters())
                if (isAutomated (*parameter, words))
                    parameters.add (parameter);
            int changes = 0;
            while (nowMs() - start < durationMs)
            {
                const auto seconds = (nowMs() - start) / 1000.0;
                for (auto* parameter : parameters)
                {
                    const auto index = parameter->getParameterIndex();
                    const auto period = 1.0 + (index % 7) * 0.5;
                    const auto phase = index * 0.37;
                    const auto value = (float) (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * seconds / period + phase));
                    parameter->setValueNotifyingHost (value);
                    ++changes;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
            total = changes;
            endedAt = nowMs();
            finished = true;
        })
    {
    }

    ~Automation() { thread.join(); }

    bool isFinished() const { return finished; }
    int changes() const { return total; }
    double endTime() const { return endedAt; }

private:
    std::atomic<bool> finished { false };
    std::atomic<double> endedAt { 0 };
    std::atomic<int> total { 0 };
    std::thread thread;
};

std::unique_ptr<juce::AudioPluginInstance> loadInstance (juce::AudioPluginFormatManager& formats, const juce::String& bundle)
{
    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> types;
    vst3.findAllTypesForFile (types, bundle);
    if (types.isEmpty())
        return {};
    juce::String error;
    auto instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
        say ("error " + error);
    return instance;
}

// A line from standard input, when one has arrived whole.
class CommandReader
{
public:
    std::optional<juce::String> next()
    {
        pollfd descriptor { STDIN_FILENO, POLLIN, 0 };
        while (poll (&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLIN | POLLHUP)) != 0)
        {
            char bytes[256];
            const auto n = read (STDIN_FILENO, bytes, sizeof (bytes));
            if (n <= 0)
            {
                closed = true;
                break;
            }
            pending.append (bytes, (size_t) n);
        }
        const auto end = pending.indexOfChar ('\n');
        if (end < 0)
            return closed && pending.isEmpty() ? std::optional<juce::String> ("quit") : std::nullopt;
        auto line = pending.substring (0, end).trim();
        pending = pending.substring (end + 1);
        return line;
    }

private:
    juce::String pending;
    bool closed = false;
};

// One instance in the host's rack: the plug-in, its audio thread while playing, and its editor in a window
// of its own while open. The editor goes before the window and the instance after both, as hosts do.
class HostedInstance
{
public:
    HostedInstance (std::unique_ptr<juce::AudioPluginInstance> made, int indexInRack)
        : instance (std::move (made)), index (indexInRack)
    {
        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 512);
    }

    ~HostedInstance()
    {
        audio.reset();
        closeEditor();
        instance->releaseResources();
    }

    juce::AudioPluginInstance& plugin() { return *instance; }

    // The plug-in's editor is built inside this call (the view's constructor), the window comes after it.
    bool buildEditor()
    {
        if (editor != nullptr)
            return true;
        editor.reset (instance->createEditorIfNeeded());
        return editor != nullptr;
    }

    void showEditor()
    {
        if (window != nullptr)
            return;
        window = std::make_unique<juce::DocumentWindow> (index == 0 ? juce::String ("Brisolan VST3 host") : "Brisolan VST3 host " + juce::String (index),
                                                          juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (editor.get(), true);
        // Side by side, two to a row, clear of each other's title bars.
        window->setTopLeftPosition (1000 * (index % 2), 830 * (index / 2));
        window->setVisible (true);
        shownFor = 0;
    }

    void closeEditor()
    {
        if (window != nullptr)
            window->clearContentComponent();
        editor.reset();
        window.reset();
    }

    void play()
    {
        if (audio == nullptr)
            audio = std::make_unique<AudioThread> (*instance);
    }

    // The editor's area on screen the first time it has been showing for a few dispatch calls.
    std::optional<juce::Rectangle<int>> newlyShown()
    {
        if (editor == nullptr || ! editor->isShowing() || shownFor > 5)
            return std::nullopt;
        return ++shownFor > 5 ? std::optional<juce::Rectangle<int>> (editor->getScreenBounds()) : std::nullopt;
    }

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
    int index = 0;
    int shownFor = 0;
};

juce::String areaText (juce::Rectangle<int> area)
{
    return juce::String (area.getX()) + " " + juce::String (area.getY()) + " " + juce::String (area.getWidth()) + " " + juce::String (area.getHeight());
}

// What a host not on the framework's hosting reads of a fresh instance, and what the processor holds.
void reportFreshParameters (const juce::File& bundle)
{
    auto raw = RawVst3Instance::create (bundle);
    if (raw == nullptr)
    {
        say ("fresh failed");
        return;
    }
    const auto reported = raw->readParameters();
    if (! raw->transferState())
    {
        say ("fresh failed");
        return;
    }
    const auto transferred = raw->readParameters();
    if (transferred.size() != reported.size())
    {
        say ("fresh failed");
        return;
    }
    for (size_t i = 0; i < reported.size(); ++i)
        say ("fresh " + juce::String (reported[i].id) + " " + juce::String (reported[i].normalised, 9) + " "
             + juce::String (reported[i].defaultNormalised, 9) + " " + juce::String (transferred[i].normalised, 9));
    say ("fresh parameters " + juce::String ((int) reported.size()));
}

// A host's project holds the plug-in's component state in the framework's hosting state under this name.
const juce::String componentStateName ("IComponent");
// Far above any state of the plug-in's; a file past it is not read.
constexpr juce::int64 largestStateFile = 64 * 1024 * 1024;

std::unique_ptr<juce::XmlElement> hostStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    return document != nullptr && document->getChildByName (componentStateName) != nullptr ? std::move (document) : nullptr;
}

bool saveComponentState (juce::AudioPluginInstance& instance, const juce::File& file)
{
    const auto document = hostStateOf (instance);
    juce::MemoryBlock bytes;
    if (document == nullptr || ! bytes.fromBase64Encoding (document->getChildByName (componentStateName)->getAllSubText()))
        return false;
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return false;
    say ("gotstate " + juce::String ((juce::int64) bytes.getSize()));
    return true;
}

bool restoreComponentState (juce::AudioPluginInstance& instance, const juce::File& file)
{
    juce::MemoryBlock bytes;
    const auto document = hostStateOf (instance);
    if (document == nullptr || ! file.existsAsFile() || file.getSize() > largestStateFile || ! file.loadFileAsData (bytes))
        return false;
    auto* component = document->getChildByName (componentStateName);
    component->deleteAllTextElements();
    component->addTextElement (bytes.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (*document, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    return true;
}

// A host writing one parameter from its message thread and its audio thread at once: the audio thread's
// value reaches the processor in a block, and the controller only at the hosting's next timer, after the
// instance was prepared again.
void reportRacedValue (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto& parameters = instance.getParameters();
    const auto found = std::find_if (parameters.begin(), parameters.end(), [&] (auto* p) { return parameterId (*p) == id; });
    if (found == parameters.end() || instance.getBlockSize() <= 0)
    {
        say ("raced failed");
        return;
    }
    auto& parameter = **found;
    parameter.setValue (0.25f);
    std::thread audio ([&instance, &parameter]
    {
        parameter.setValue (0.75f);
        juce::AudioBuffer<float> buffer (std::max (2, instance.getTotalNumOutputChannels()), instance.getBlockSize());
        buffer.clear();
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
    });
    audio.join();
    instance.releaseResources();
    instance.prepareToPlay (instance.getSampleRate(), instance.getBlockSize());
    say ("raced " + juce::String (parameter.getValue(), 9));
}

void dispatchOnce()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchMs);
}

// What a host's component handler is told while a fresh instance is activated.
void reportActivation (const juce::File& bundle, bool handlerFirst, bool onAnotherThread)
{
    auto raw = RawVst3Instance::create (bundle);
    const auto activation = raw != nullptr ? raw->activate (handlerFirst, onAnotherThread, dispatchOnce) : std::nullopt;
    if (! activation.has_value() || ! raw->transferState())
    {
        say ("activation failed");
        return;
    }
    for (size_t i = 0; i < activation->restarts.size(); ++i)
        say ("activation restart " + juce::String (activation->restarts[i]) + " " + (activation->onActivatingThread[i] ? "1" : "0"));
    say ("activation edits " + juce::String (activation->edits));
    const auto processors = raw->readParameters();
    for (const auto& parameter : processors)
    {
        const auto read = std::find_if (activation->readAtRestart.begin(), activation->readAtRestart.end(),
                                        [&] (const auto& p) { return p.id == parameter.id; });
        const auto readValue = read != activation->readAtRestart.end() ? read->normalised : -1.0;
        say ("activation value " + juce::String (parameter.id) + " " + juce::String (readValue, 9) + " " + juce::String (parameter.normalised, 9));
    }
    say ("activation parameters " + juce::String ((int) processors.size()));
}

void reportLatencyWait (const juce::File& bundle)
{
    auto raw = RawVst3Instance::create (bundle);
    const auto restarts = raw != nullptr ? raw->waitForABlockWhenToldOfALatency (dispatchOnce) : std::nullopt;
    if (! restarts.has_value())
    {
        say ("latencywait failed");
        return;
    }
    say ("latencywait " + juce::String (restarts->told) + " " + juce::String (restarts->withoutANextBlock) + " "
         + juce::String (restarts->offTheHandlersThread));
}

// A host's loading thread, at work while this thread, the host's UI thread, waits for it to end.
void onAJoinedThread (const std::function<void()>& work)
{
    std::thread (work).join();
}

void reportLoads (const juce::File& bundle, int count)
{
    int built = 0, destroyed = 0;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<RawVst3Instance> raw;
        onAJoinedThread ([&]
        {
            raw = RawVst3Instance::create (bundle);
            built += raw != nullptr && raw->runBlocks (4) ? 1 : 0;
        });
        onAJoinedThread ([&]
        {
            destroyed += raw != nullptr ? 1 : 0;
            raw.reset();
        });
    }
    say ("loaded " + juce::String (built) + " " + juce::String (destroyed));
}

// Dispatch calls after each step of a resize: enough for the view's layout and its repaint to come through.
constexpr int dispatchCallsPerResizeStep = 5;

// How an editor's view takes the sizes it asks for, at a host's content scale, and what each step costs.
void reportResizing (const juce::File& bundle, float scale, int steps, std::optional<juce::Point<int>> start)
{
    auto raw = RawVst3Instance::create (bundle);
    juce::Component parent;
    parent.setBounds (0, 900, 1200, 1000);
    parent.addToDesktop (0);
    parent.setVisible (true);
    const auto settle = []
    {
        RawVst3Instance::CallFigures figures;
        for (int call = 0; call < dispatchCallsPerResizeStep; ++call)
        {
            const auto started = nowMs();
            const auto cpuBefore = brisolan::test::threadCpuMs();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchMs);
            figures.mostCpuMs = std::max (figures.mostCpuMs, brisolan::test::threadCpuMs() - cpuBefore);
            figures.longestMs = std::max (figures.longestMs, nowMs() - started);
        }
        return figures;
    };
    const auto sizes = raw != nullptr ? raw->resizeInPlace (parent.getWindowHandle(), scale, steps, start, settle) : std::vector<RawVst3Instance::ResizeStep>();
    if (sizes.empty())
    {
        say ("resize failed");
        return;
    }
    for (size_t step = 0; step < sizes.size(); ++step)
    {
        auto line = "resize size " + juce::String (sizes[step].size.x) + " " + juce::String (sizes[step].size.y);
        if (step > 0)
            line << " " << juce::String (sizes[step].mostCpuMs, 1) << " " << juce::String (sizes[step].longestMs, 1);
        say (line);
    }
    say ("resize steps " + juce::String ((int) sizes.size() - 1));
}

// Whether an editor's view, given a size at a host's content scale, covers the host's window once settled.
void reportFilling (const juce::File& bundle, float scale, juce::Point<int> size, bool early, bool roundsOut)
{
    auto raw = RawVst3Instance::create (bundle);
    juce::Component parent;
    parent.setBounds (0, 0, size.x + 100, size.y + 100);
    parent.addToDesktop (0);
    parent.setVisible (true);
    const auto settle = []
    {
        for (int call = 0; call < dispatchCallsPerResizeStep; ++call)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchMs);
        return RawVst3Instance::CallFigures {};
    };
    const auto sizes = raw != nullptr ? raw->resizeInPlace (parent.getWindowHandle(), scale, 1, size, settle, ! early, roundsOut) : std::vector<RawVst3Instance::ResizeStep>();
    if (sizes.size() != 2)
    {
        say ("fill failed");
        return;
    }
    say ("fill answered " + juce::String (sizes[1].size.x) + " " + juce::String (sizes[1].size.y));
    say ("fill window " + juce::String (sizes[1].window.x) + " " + juce::String (sizes[1].window.y));
    say ("fill taken " + juce::String (sizes[1].taken.x) + " " + juce::String (sizes[1].taken.y));
    say ("fill done");
}
} // namespace


int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <bundle>.vst3\n", argv[0]);
        return 2;
    }

    brisolan::test::prepareX11ForWindows();
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    const auto bundle = juce::File (juce::CharPointer_UTF8 (argv[1]));

    // The rack, by index; a removed instance leaves its place empty.
    std::map<int, std::unique_ptr<HostedInstance>> rack;
    int nextIndex = 0;
    const auto add = [&]() -> HostedInstance*
    {
        auto made = loadInstance (formats, bundle.getFullPathName());
        if (made == nullptr)
            return nullptr;
        const auto index = nextIndex++;
        return (rack[index] = std::make_unique<HostedInstance> (std::move (made), index)).get();
    };
    const auto find = [&] (const juce::String& word) -> HostedInstance*
    {
        const auto found = rack.find (word.getIntValue());
        return found != rack.end() && word.containsOnly ("0123456789") && word.isNotEmpty() ? found->second.get() : nullptr;
    };

    auto* first = add();
    if (first == nullptr)
        return 3;
    if (! first->buildEditor())
        return 4;
    say ("built");
    first->showEditor();

    DispatchWatchdog watchdog;
    std::unique_ptr<Automation> automation;
    CommandReader commands;

    const brisolan::test::DiskWaitSampler disk (getpid(), getpid());
    double longest = 0, mostCpu = 0, mostBlocked = 0, mostDiskWait = 0, tracedAboveMs = -1;
    int calls = 0;
    int syncAt = -1;
    bool reportedReady = false;

    for (;;)
    {
        const auto started = nowMs();
        const auto cpuBefore = brisolan::test::threadCpuMs();
        const auto scheduleBefore = brisolan::test::ThreadSchedule::ofThisThread();
        const auto diskBefore = disk.diskWaitMs();
        watchdog.callStarted();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchMs);
        watchdog.callEnded();
        const auto scheduleAfter = brisolan::test::ThreadSchedule::ofThisThread();
        const auto diskWait = disk.diskWaitMs() - diskBefore;
        const auto cpu = brisolan::test::threadCpuMs() - cpuBefore;
        const auto length = nowMs() - started;
        longest = std::max (longest, length);
        mostCpu = std::max (mostCpu, cpu);
        mostDiskWait = std::max (mostDiskWait, diskWait);
        if (scheduleBefore.has_value() && scheduleAfter.has_value())
            mostBlocked = mostBlocked < 0 ? mostBlocked : std::max (mostBlocked, scheduleAfter->blockedMsSince (*scheduleBefore));
        else
            mostBlocked = -1;
        ++calls;
        if (tracedAboveMs >= 0 && length > tracedAboveMs)
            say ("call " + juce::String (started / 1000.0, 6) + " " + juce::String (length, 1) + " " + juce::String (cpu, 1));

        for (auto& [index, hosted] : rack)
        {
            if (const auto shown = hosted->newlyShown())
            {
                if (! reportedReady && index == 0)
                {
                    say ("window " + areaText (*shown));
                    say ("ready");
                    reportedReady = true;
                }
                else
                {
                    say ("shown " + juce::String (index) + " " + areaText (*shown));
                }
            }
        }

        if (automation != nullptr && automation->isFinished())
        {
            say ("automated " + juce::String (automation->changes()) + " " + juce::String (nowMs() - automation->endTime(), 1));
            automation.reset();
        }

        if (syncAt >= 0 && calls >= syncAt)
        {
            say ("synced " + juce::String (longest, 1) + " " + juce::String (calls) + " " + juce::String (mostCpu, 1) + " "
                 + juce::String (mostBlocked, 1) + " " + juce::String (mostDiskWait, 1));
            longest = 0;
            mostCpu = 0;
            mostBlocked = 0;
            mostDiskWait = 0;
            syncAt = -1;
        }

        if (const auto command = commands.next())
        {
            const auto words = juce::StringArray::fromTokens (*command, " ", {});
            auto* named = find (words[1]);
            if (words[0] == "sync")
                syncAt = calls + std::max (1, words[1].getIntValue());
            else if (words[0] == "play")
            {
                for (auto& entry : rack)
                    entry.second->play();
                say ("playing");
            }
            else if (words[0] == "automate" && automation == nullptr && find ("0") != nullptr)
                automation = std::make_unique<Automation> (find ("0")->plugin(), words[1].getIntValue(), juce::StringArray (words.begin() + 2, words.size() - 2));
            else if (words[0] == "parameters" && find ("0") != nullptr)
            {
                for (auto* parameter : find ("0")->plugin().getParameters())
                    say ("parameter " + juce::String (parameter->getParameterIndex()) + " " + parameterId (*parameter) + " " + parameter->getName (200));
                say ("parameters " + juce::String (find ("0")->plugin().getParameters().size()));
            }
            else if (words[0] == "values" && find ("0") != nullptr)
            {
                for (auto* parameter : find ("0")->plugin().getParameters())
                    say ("value " + parameterId (*parameter) + " " + juce::String (parameter->getValue(), 9));
                say ("values " + juce::String (find ("0")->plugin().getParameters().size()));
            }
            else if (words[0] == "add")
            {
                if (add() != nullptr)
                    say ("added " + juce::String (nextIndex - 1));
            }
            else if (words[0] == "open" && named != nullptr)
            {
                if (named->buildEditor())
                    named->showEditor();
                else
                    say ("error no editor");
            }
            else if (words[0] == "close" && named != nullptr)
            {
                named->closeEditor();
                say ("closed " + words[1]);
            }
            else if (words[0] == "remove" && named != nullptr)
            {
                if (automation != nullptr && named == find ("0"))
                    automation.reset();
                rack.erase (words[1].getIntValue());
                say ("removed " + words[1]);
            }
            else if (words[0] == "fresh")
                reportFreshParameters (bundle);
            else if (words[0] == "getstate" && find ("0") != nullptr)
            {
                if (! saveComponentState (find ("0")->plugin(), juce::File (command->fromFirstOccurrenceOf (" ", false, false))))
                    say ("getstate failed");
            }
            else if (words[0] == "setstate" && find ("0") != nullptr)
                say (restoreComponentState (find ("0")->plugin(), juce::File (command->fromFirstOccurrenceOf (" ", false, false))) ? "setstate done" : "setstate failed");
            else if (words[0] == "activation")
                reportActivation (bundle, words[1] != "late", words[1] == "elsewhere");
            else if (words[0] == "latencywait")
                reportLatencyWait (bundle);
            else if (words[0] == "load")
                reportLoads (bundle, words[1].getIntValue());
            else if (words[0] == "resize")
                reportResizing (bundle, (float) words[1].getDoubleValue(), words[2].getIntValue(),
                                words.size() == 5 ? std::optional<juce::Point<int>> ({ words[3].getIntValue(), words[4].getIntValue() }) : std::nullopt);
            else if (words[0] == "fill" && words.size() >= 4)
                reportFilling (bundle, (float) words[1].getDoubleValue(), { words[2].getIntValue(), words[3].getIntValue() }, words[4] == "early", words[5] == "out");
            else if (words[0] == "raced" && find ("0") != nullptr)
                reportRacedValue (find ("0")->plugin(), words[1]);
            else if (words[0] == "trace")
                tracedAboveMs = words[1].getDoubleValue();
            else if (words[0] == "quit")
                break;
        }
    }

    automation.reset();
    rack.clear();
    return 0;
}
