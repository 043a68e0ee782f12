// A Linux VST3 host as small as the tests need: loads one bundle through the framework's VST3 hosting,
// builds the instance and its editor, then shows the editor in a top-level window and drives everything
// from its own loop of short dispatch calls, the plug-in's file descriptors and timers coming through the
// run-loop interface the hosting hands it. Both are built before the loop first calls in, so the
// plug-in's message thread moves to this thread after its owners were built, every time.
//
//   brisolan_vst3host "<bundle>.vst3"
//
// It prints "window <x> <y> <width> <height>" and "ready" once the editor is on screen, then answers
// commands on standard input, read between dispatch calls:
//   sync <n>         after n more dispatch calls: "synced <longest call ms> <calls>" since the last sync
//   play             starts a thread that runs audio through the instance, as a playing host's does
//   automate <ms>    plays back automation of every parameter from a thread of its own for that long;
//                    "automated <changes> <ms from its end until the loop had come back>" when done
//   automate <ms> <word>...
//                    the same for the parameters whose id or name (its spaces left out) holds one of the
//                    words, less those holding a word written "-word" (a developer's option, for
//                    finding which parameters' changes are costly)
//   parameters       "parameter <index> <id> <name>" for each, then "parameters <count>"
//   trace <ms>       from now on, "call <start s> <length ms>" for each dispatch call longer than that,
//                    its start on the monotonic clock (as perf record -k CLOCK_MONOTONIC stamps it)
//   quit             closes the editor and ends
// A dispatch call that has run past 250 ms is reported at once by a watchdog thread:
// "slow dispatch <ms>", and again each second it keeps running.
#include "support/X11TestDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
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

// A stereo sine through the instance at the pace of real time, as a host's audio thread runs it.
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
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
        while (! stopping)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = 0.25f * (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 440.0 / sampleRate;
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

    auto instance = loadInstance (formats, juce::File (juce::CharPointer_UTF8 (argv[1])).getFullPathName());
    if (instance == nullptr)
        return 3;
    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);

    // The plug-in's editor is built inside this call (the view's constructor), the window comes after it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    if (editor == nullptr)
        return 4;
    say ("built");

    juce::DocumentWindow window ("Brisolan VST3 host", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);

    DispatchWatchdog watchdog;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<Automation> automation;
    CommandReader commands;

    double longest = 0, tracedAboveMs = -1;
    int calls = 0;
    int syncAt = -1;
    bool reportedReady = false;

    for (;;)
    {
        const auto started = nowMs();
        watchdog.callStarted();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (dispatchMs);
        watchdog.callEnded();
        const auto length = nowMs() - started;
        longest = std::max (longest, length);
        ++calls;
        if (tracedAboveMs >= 0 && length > tracedAboveMs)
            say ("call " + juce::String (started / 1000.0, 6) + " " + juce::String (length, 1));

        if (! reportedReady && editor->isShowing() && calls > 5)
        {
            const auto bounds = editor->getScreenBounds();
            say ("window " + juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " " + juce::String (bounds.getWidth()) + " "
                 + juce::String (bounds.getHeight()));
            say ("ready");
            reportedReady = true;
        }

        if (automation != nullptr && automation->isFinished())
        {
            say ("automated " + juce::String (automation->changes()) + " " + juce::String (nowMs() - automation->endTime(), 1));
            automation.reset();
        }

        if (syncAt >= 0 && calls >= syncAt)
        {
            say ("synced " + juce::String (longest, 1) + " " + juce::String (calls));
            longest = 0;
            syncAt = -1;
        }

        if (const auto command = commands.next())
        {
            const auto words = juce::StringArray::fromTokens (*command, " ", {});
            if (words[0] == "sync")
                syncAt = calls + std::max (1, words[1].getIntValue());
            else if (words[0] == "play" && audio == nullptr)
                audio = std::make_unique<AudioThread> (*instance);
            else if (words[0] == "automate" && automation == nullptr)
                automation = std::make_unique<Automation> (*instance, words[1].getIntValue(), juce::StringArray (words.begin() + 2, words.size() - 2));
            else if (words[0] == "parameters")
            {
                for (auto* parameter : instance->getParameters())
                    say ("parameter " + juce::String (parameter->getParameterIndex()) + " " + parameterId (*parameter) + " " + parameter->getName (200));
                say ("parameters " + juce::String (instance->getParameters().size()));
            }
            else if (words[0] == "trace")
                tracedAboveMs = words[1].getDoubleValue();
            else if (words[0] == "quit")
                break;
        }
    }

    automation.reset();
    audio.reset();
    window.clearContentComponent();
    editor.reset();
    instance->releaseResources();
    return 0;
}
