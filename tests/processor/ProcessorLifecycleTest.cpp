#include "account/TaskManager.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "state/StateTestSupport.h"
#include "support/MessagePump.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
std::unique_ptr<IXENLimiterAudioProcessor> makeProcessor()
{
    return std::make_unique<IXENLimiterAudioProcessor>();
}

NowPlayingInfo::Metadata track (const juce::String& title, const juce::String& artist)
{
    NowPlayingInfo::Metadata m;
    m.title = title;
    m.artist = artist;
    return m;
}
} // namespace

TEST (ProcessorLifecycle, TwoProcessorsShareTheTaskPoolsAndTheLastOneShutsThemDown)
{
    auto& manager = TaskManager::getInstance();
    const auto before = manager.getReferenceCount();

    auto first = makeProcessor();
    auto second = makeProcessor();
    // One reference for each processor and one for each of its three shadows.
    EXPECT_EQ (manager.getReferenceCount(), before + 8);

    first.reset();
    EXPECT_FALSE (manager.isShutDown());
    second.reset();
    EXPECT_EQ (manager.getReferenceCount(), before);
    if (before == 0)
    {
        EXPECT_TRUE (manager.isShutDown());
    }
}

namespace
{
class NotingWindow final : public juce::TopLevelWindow
{
public:
    NotingWindow (bool& deletedFlag, bool& onMessageThreadFlag)
        : juce::TopLevelWindow ("noting", false), deleted (deletedFlag), onMessageThread (onMessageThreadFlag) {}

    ~NotingWindow() override
    {
        deleted = true;
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    }

private:
    bool& deleted;
    bool& onMessageThread;
};
} // namespace

// A host may destroy the processor on a thread of its own while its message thread waits for that thread;
// the detached windows, which only the message thread may delete, are then left to it.
TEST (ProcessorLifecycle, DestroyedOnAnotherThreadWhileTheMessageThreadWaitsForIt)
{
    auto processor = makeProcessor();
    bool deleted = false, deletedOnMessageThread = false;
    processor->detachedWindows[2] = std::make_unique<NotingWindow> (deleted, deletedOnMessageThread);

    {
        const brisolan::test::Watchdog watchdog ("destroying the processor on the host's thread", std::chrono::seconds (60));
        std::thread hostThread ([&processor] { processor.reset(); });
        hostThread.join();
    }

    EXPECT_FALSE (deleted) << "deleted off the message thread";
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return deleted; }));
    EXPECT_TRUE (deletedOnMessageThread);
}

namespace
{
// One round of a host that rebuilds the instance on a thread of its own: build, prepare, a parameter change
// whose reset leaves a full preparation to the message thread, a block that takes the reset, then the
// destruction. A held round destroys the instance while the message thread is inside that preparation,
// between the processor's part and the shadows' (held there until the destruction has begun).
void rebuildOnTheHostsThread (bool holdThePreparation)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);

    std::atomic<bool> held { false };
    if (holdThePreparation)
        processor->preparationPause = [&held, instance = processor.get()]
        {
            held.store (true);
            while (! instance->isBeingDestroyed())
                std::this_thread::yield();
        };

    brisolan::test::setPlainValue (*processor, "reset_level", 3.0f);
    brisolan::test::setPlainValue (*processor, "typeLimiter1Slot1", 1.0f);

    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    juce::MidiBuffer midi;
    {
        const juce::ScopedLock lock (processor->getCallbackLock());   // as the wrappers call it
        processor->processBlock (buffer, midi);
    }
    EXPECT_TRUE (processor->isFullPreparationPending());

    while (holdThePreparation && ! held.load())
        std::this_thread::yield();

    processor.reset();
}
} // namespace

// The message thread runs the deferred work of instances that a host builds and destroys on its own thread;
// each destruction waits for the work under way, whichever part of it runs. The sanitizer trees show what a
// destruction that does not wait leaves: a preparation on freed shadows.
TEST (ProcessorLifecycle, AnInstanceDestroyedOnTheHostsThreadWaitsForItsDeferredWork)
{
    constexpr int rounds = 12;
    std::atomic<bool> hostDone { false };

    std::thread host ([&hostDone]
    {
        for (int round = 0; round < rounds; ++round)
            rebuildOnTheHostsThread (round % 3 != 2);
        hostDone.store (true);
    });

    // A starvation net only: each round waits for one deferred-work tick, some tens of milliseconds.
    const auto finished = brisolan::test::pumpUntil ([&hostDone] { return hostDone.load(); }, 600000);
    host.join();
    ASSERT_TRUE (finished);
    brisolan::test::pumpMessages();   // the retired ticks go
}

// A host that loads or closes a project of many instances on a thread of its own while its UI thread, the
// message thread, joins that thread: neither the building nor the destroying thread waits for the message
// thread (it could not run), and the destruction finds no run of the instance's under way to wait for. Each
// instance is prepared and left with a latency to report and a full preparation pending, so that what it
// still owes the message thread is dropped with it.
TEST (ProcessorLifecycle, InstancesBuiltAndDestroyedOnAThreadTheMessageThreadJoinsNeverWaitForIt)
{
    constexpr int instances = 24;
    const auto waitsBefore = DeferredWorkGate::getClosesThatWaited();
    std::atomic<int> built { 0 }, destroyed { 0 };

    {
        const brisolan::test::Watchdog watchdog ("instances built and destroyed on the loading thread", std::chrono::seconds (300));
        std::thread loader ([&]
        {
            for (int i = 0; i < instances; ++i)
            {
                auto processor = makeProcessor();
                ++built;
                processor->setRateAndBufferSizeDetails (44100.0, 512);
                processor->prepareToPlay (44100.0, 512);
                brisolan::test::setPlainValue (*processor, "reset_level", 3.0f);
                brisolan::test::setPlainValue (*processor, "typeLimiter1Slot1", (float) (i % 2));
                juce::AudioBuffer<float> buffer (2, 512);
                buffer.clear();
                juce::MidiBuffer midi;
                {
                    const juce::ScopedLock lock (processor->getCallbackLock());
                    processor->processBlock (buffer, midi);
                }
                processor.reset();
                ++destroyed;
            }
        });
        loader.join();
    }

    EXPECT_EQ (built.load(), instances);
    EXPECT_EQ (destroyed.load(), instances);
    EXPECT_EQ (DeferredWorkGate::getClosesThatWaited(), waitsBefore);
    brisolan::test::pumpMessages();   // the retired ticks go, their runs turned away
}

TEST (ProcessorLifecycle, NewStateTreeHoldsTheDefaultPropertiesWithTheirTypes)
{
    auto processor = makeProcessor();
    const auto state = processor->getParameterTree().state;

    struct Expected { const char* name; juce::var value; };
    const Expected expected[] = {
        { "profile_sync_last_attempt_ms", (juce::int64) 0 },
        { "profile_sync_last_success_ms", (juce::int64) 0 },
        { "profile_sync_last_error", juce::String() },
        { "cloud_sync_mode", true },
        { "mood_macro_override", 1 },
        { "graph_layout_defaults_revision", "2026-09-30-split-column-width-600-v1" },
        { "background_default_revision", "2026-10-default-background-v1" },
        { "theme_auto_mode", 0 },
        { "aiAgentMode", 0 },
        { "player_playlist_index", -1 },
        { "player_position_seconds", 0.0 },
        { "player_selected_index", -1 },
        { "player_panel_collapsed", true },
        { "player_expanded", false },
    };

    for (const auto& e : expected)
    {
        ASSERT_TRUE (state.hasProperty (e.name)) << e.name;
        const auto& actual = state[e.name];
        EXPECT_TRUE (actual.hasSameTypeAs (e.value)) << e.name;
        EXPECT_EQ (actual, e.value) << e.name;
    }
}

TEST (ProcessorLifecycle, SeededFieldsAreInTheLiveRecordAfterConstruction)
{
    auto processor = makeProcessor();
    const auto& live = processor->getUpdateManager().getLiveSnapshot();
    const auto& tree = processor->getParameterTree();

    EXPECT_EQ (live.factory_drive_mode.load(), (int) tree.getRawParameterValue ("factory_drive_mode")->load());
    EXPECT_FLOAT_EQ (live.htProfile0DriveDb.load(), tree.getRawParameterValue ("htProfile0DriveDb")->load());
    EXPECT_FLOAT_EQ (live.thresholdLimiter2Slot1.load(), tree.getRawParameterValue ("thresholdLimiter2Slot1")->load());
}

TEST (ProcessorLifecycle, ParameterChangesReachTheLiveRecord)
{
    auto processor = makeProcessor();
    brisolan::test::setPlainValue (*processor, "input", 6.5f);
    EXPECT_NEAR (processor->getUpdateManager().getLiveSnapshot().input.load(), 6.5f, 1e-4f);
}

TEST (ProcessorLifecycle, HostSeesOneUnnamedProgramAndFixedAnswers)
{
    auto processor = makeProcessor();
    EXPECT_EQ (processor->getName(), "Brisolan Limiter");
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), 0.02);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    processor->setCurrentProgram (3);
    processor->changeProgramName (0, "renamed");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Brisolan Limiter") << "what hosts list as the one preset";
}

TEST (ProcessorLifecycle, OnlyTheStereoLayoutIsAccepted)
{
    auto processor = makeProcessor();
    juce::AudioProcessor::BusesLayout stereo, mono, mixed;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    mixed.inputBuses.add (juce::AudioChannelSet::mono());
    mixed.outputBuses.add (juce::AudioChannelSet::stereo());

    EXPECT_TRUE (processor->checkBusesLayoutSupported (stereo));
    EXPECT_FALSE (processor->checkBusesLayoutSupported (mono));
    EXPECT_FALSE (processor->checkBusesLayoutSupported (mixed));
}

TEST (ProcessorNowPlaying, TrackChangesArmAnAnalysisOnlyWhileLevelingIsOn)
{
    auto processor = makeProcessor();
    brisolan::test::setPlainValue (*processor, "inputLevelingEnabled", 1.0f);

    struct Step { const char* title; const char* artist; bool arms; };
    const Step steps[] = {
        { "Song", "Band", true },
        { "Song", "Band", false },      // same track
        { "  Song ", " Band", false },  // only surrounding spaces differ
        { "Song", "Other Band", true }, // same title, new artist
        { "", "", false },              // nothing playing
        { "Song", "Other Band", true }, // playing again after silence
    };

    for (const auto& step : steps)
    {
        processor->handleNowPlayingUpdate (track (step.title, step.artist));
        EXPECT_EQ (processor->consumeAnalysisArmRequest(), step.arms) << step.title << " / " << step.artist;
        EXPECT_EQ (processor->getNowPlayingTitle(), juce::String (step.title).trim());
    }

    brisolan::test::setPlainValue (*processor, "inputLevelingEnabled", 0.0f);
    processor->handleNowPlayingUpdate (track ("New", "Track"));
    EXPECT_FALSE (processor->consumeAnalysisArmRequest());
    EXPECT_EQ (processor->getNowPlayingTitle(), "New");

    // Switching leveling on starts a session of its own; the earlier track change is not replayed.
    brisolan::test::setPlainValue (*processor, "inputLevelingEnabled", 1.0f);
    processor->consumeAnalysisArmRequest();
    processor->handleNowPlayingUpdate (track ("New", "Track"));
    EXPECT_FALSE (processor->consumeAnalysisArmRequest());
}
