/*
 * Checks which events of the owning processor reach its shadow processors, how often and with
 * which arguments. Several tests wrap the processor's bound callbacks in counters, cause an event
 * and compare the counts; the others look at the state of the shadows themselves. Parameter
 * changes and analysis resets are acted on at the processor's next block, and storage that a block
 * asks for is prepared later by runPendingChainWork, so the order of change, block and pending
 * work matters. Counts from the setup are cleared where only later events are of interest.
 */
#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/chain/ChainTestSupport.h"
#include "processor/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

using namespace chaintest;
using brisolan::test::setPlainValue;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// Wraps the processor's bound callbacks so that each event is counted before it reaches the shadows.
struct CallbackLog
{
    // Each wrapper keeps a pointer to this log, so the log must stay in place and alive for as
    // long as the processor may fire a callback.
    explicit CallbackLog (IXENLimiterAudioProcessor& processor)
    {
        // Taken by reference: wrapping a copy would leave the processor calling its unwrapped
        // callbacks and every count at zero.
        auto& callbacks = processor.getShadowLifecycleCallbacks();
        wrap (callbacks.onPrepare, "prepare");
        wrap (callbacks.onRelease, "release");
        wrap (callbacks.onReset, "reset");
        wrap (callbacks.onLevelingRestart, "levelingRestart");
        wrap (callbacks.onProcessingModeTransition, "warmup");
        wrap (callbacks.onBeginAnalysis, "beginAnalysis");
        wrap (callbacks.onAnalysisReset, "analysisReset");
    }

    // The argument types are deduced from the callback, so one function wraps signatures of any
    // length. The callback must already be bound, as calling an empty std::function throws.
    template <typename... Args>
    void wrap (std::function<void (Args...)>& callback, const std::string& name)
    {
        // The old callback is copied into the lambda before the lambda takes its place; capturing
        // it by reference would make the wrapper call itself without end.
        callback = [inner = callback, name, this] (Args... args)
        {
            ++counts[name];
            // Decided at compile time, since std::get<1> does not compile for a callback with
            // fewer than two arguments. Only the first two are kept, as doubles: a flag becomes 0
            // or 1, and the third argument of prepare is not recorded.
            if constexpr (sizeof...(Args) >= 2)
                lastArguments[name] = { (double) std::get<0> (std::tuple<Args...> (args...)), (double) std::get<1> (std::tuple<Args...> (args...)) };
            inner (args...);
        };
    }

    // Looks the name up without operator[], which would add an entry and could not be used in a
    // const method. An event that never came counts as 0.
    int count (const std::string& name) const { return counts.count (name) > 0 ? counts.at (name) : 0; }
    int total() const
    {
        int sum = 0;
        for (const auto& [name, n] : counts)
            sum += n;
        return sum;
    }
    void clear() { counts.clear(); lastArguments.clear(); }

    std::map<std::string, int> counts;
    std::map<std::string, std::pair<double, double>> lastArguments;
};

void processBlocks (IXENLimiterAudioProcessor& processor, int count)
{
    // One sine over all the blocks, so the signal has no jump at the block borders within a call.
    auto programme = makeSine (block * count, rate, 440.0, -6.0f);
    processInBlocks (processor, programme, block);
}

// The leveling is switched on before the preparation, so prepareToPlay already gives the shadows
// their storage and no message-thread work is needed before the first block.
std::unique_ptr<IXENLimiterAudioProcessor> makeLevelingProcessor()
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    setPlainValue (*processor, "inputLevelingEnabled", 1.0f);
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
    return processor;
}
} // namespace

TEST (ShadowLifecycleCallbacks, WithoutLaneAnNothingIsBoundAndWithoutBAndCOnlyLaneAActs)
{
    const auto none = ShadowLifecycleCallbacks::bind (nullptr, nullptr, nullptr);
    EXPECT_FALSE (none.onPrepare || none.onRelease || none.onReset || none.onLevelingRestart
                  || none.onProcessingModeTransition || none.onBeginAnalysis || none.onAnalysisReset);

    // The second shadow is never passed to bind. It shows that a callback acts on the shadows it
    // was given and on no other.
    IxenLimiterShadowProcessor laneA, bystander;
    const auto aloneA = ShadowLifecycleCallbacks::bind (&laneA, nullptr, nullptr);
    aloneA.onPrepare (rate, block, true);
    EXPECT_TRUE (laneA.getLimiterChain().isReady());
    EXPECT_FALSE (bystander.getLimiterChain().isReady());

    aloneA.onBeginAnalysis();
    EXPECT_TRUE (laneA.getShadowAnalysisResult().active);
    // These are the two values that releaseResources passes on as well; with them the RMS meter
    // gives up its storage.
    aloneA.onRelease (false, true);
    EXPECT_FALSE (laneA.getRmsMeter().isAllocated());
}

TEST (ShadowLifecycleCallbacks, PreparationAndReleaseReachEveryShadowWithTheOwnersValues)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    setPlainValue (*processor, "inputLevelingEnabled", 1.0f);
    // The log has to wrap the callbacks before prepareToPlay, so this test cannot start from a
    // processor that is already prepared.
    CallbackLog log (*processor);
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);

    EXPECT_EQ (log.count ("prepare"), 1);
    EXPECT_EQ (log.lastArguments["prepare"], std::make_pair (rate, (double) block));
    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
    {
        auto* shadow = processor->getShadowProcessor (i);
        EXPECT_EQ (shadow->getSampleRate(), rate);
        EXPECT_TRUE (shadow->getLimiterChain().isReady());
    }

    processor->releaseResources();
    EXPECT_EQ (log.count ("release"), 1);
    // The flags arrive as numbers: false is 0.0 and true is 1.0.
    EXPECT_EQ (log.lastArguments["release"], std::make_pair (0.0, 1.0));
    EXPECT_FALSE (processor->getShadowProcessor (2)->getRmsMeter().isAllocated());
}

// One reset request and the number of reset events it must cause at the shadows; the name becomes
// part of the test's name.
struct ResetTraffic
{
    const char* name;
    ResetLevel depth;
    bool keepSafety;
    int resets;
};

class ShadowLifecycleResetTraffic : public ::testing::TestWithParam<ResetTraffic> {};

// The processor's own preparation and release inside a reset must not also reach the shadows: each reset
// reaches them once, as a reset of the same depth.
TEST_P (ShadowLifecycleResetTraffic, AResetReachesTheShadowsOnceAsAReset)
{
    const auto& c = GetParam();
    auto processor = makePreparedProcessor (rate, block);
    CallbackLog log (*processor);
    processBlocks (*processor, 2);
    // Whatever the first two blocks caused is dropped, so the counts below belong to the request
    // alone.
    log.clear();

    processor->requestReset (c.depth, c.keepSafety);
    processBlocks (*processor, 1);
    // Run before the counts are read, because a second preparation by the message thread would
    // come from here.
    processor->runPendingChainWork();

    EXPECT_EQ (log.count ("reset"), c.resets);
    // The total equals the resets only if every other event stayed at zero, so there is no need to
    // list them.
    EXPECT_EQ (log.total(), c.resets) << "no prepare, release or analysis reset of its own";
    // Depth 0 sends no event, so there are no arguments to compare; operator[] would just create a
    // pair of zeros.
    if (c.resets > 0)
    {
        // The flag comes first and the depth second: the forced case arrives as 0 with
        // resetMedium, the unforced one as 1 with the same depth.
        EXPECT_EQ (log.lastArguments["reset"], std::make_pair (c.keepSafety ? 1.0 : 0.0, (double) c.depth));
    }

    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
        EXPECT_FALSE (processor->getShadowProcessor (i)->isPreparationPending()) << "the message thread prepared it again";
}

INSTANTIATE_TEST_SUITE_P (Depths, ShadowLifecycleResetTraffic, ::testing::Values (
    ResetTraffic { "depth_0_reaches_nobody", resetNone, true, 0 },
    ResetTraffic { "depth_1", resetMinimal, true, 1 },
    ResetTraffic { "depth_2_is_not_also_a_release", resetMedium, true, 1 },
    ResetTraffic { "depth_2_forced_carries_the_hard_flag", resetMedium, false, 1 },
    ResetTraffic { "depth_3_is_not_also_a_preparation", resetFull, true, 1 }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (ShadowLifecycleCallbacks, ALevelingRestartReachesTheShadowsOnlyAsARestart)
{
    auto processor = makePreparedProcessor (rate, block);
    CallbackLog log (*processor);
    processBlocks (*processor, 1);
    log.clear();

    processor->requestLevelingRestart();
    processBlocks (*processor, 1);

    EXPECT_EQ (log.count ("levelingRestart"), 1);
    EXPECT_EQ (log.count ("analysisReset"), 0);
}

// With the leveling off nothing runs the shadows: they take the owner's rate but no storage, and the
// message thread prepares them once a block has run with the leveling on.
TEST (ShadowLifecycleCallbacks, WithTheLevelingOffTheShadowsTakeTheirStorageOnlyOnceItIsOn)
{
    auto processor = makePreparedProcessor (rate, block);
    processBlocks (*processor, 2);
    // The pending work gets its chance before the checks, so a shadow without storage means that
    // nobody asked, not that the work was still waiting.
    processor->runPendingChainWork();

    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
    {
        auto* shadow = processor->getShadowProcessor (i);
        EXPECT_EQ (shadow->getSampleRate(), rate);
        EXPECT_FALSE (shadow->getLimiterChain().isReady()) << "no storage while the leveling is off";
        EXPECT_FALSE (shadow->isOperational());
        EXPECT_FALSE (shadow->isPreparationPending()) << "nothing asked for the storage yet";
    }

    setPlainValue (*processor, "inputLevelingEnabled", 1.0f);
    // Setting the parameter alone is not enough: a block has to run with the leveling on before
    // the shadows ask for their storage.
    processBlocks (*processor, 1);
    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
        EXPECT_TRUE (processor->getShadowProcessor (i)->isPreparationPending()) << "the leveling asked for it";

    processor->runPendingChainWork();
    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
    {
        auto* shadow = processor->getShadowProcessor (i);
        EXPECT_TRUE (shadow->getLimiterChain().isReady());
        EXPECT_TRUE (shadow->isOperational());
        EXPECT_FALSE (shadow->isPreparationPending());
    }

    // 20 blocks are 10,240 samples, about 213 ms, in which the freshly prepared lane can begin its
    // session.
    processBlocks (*processor, 20);
    EXPECT_TRUE (processor->getShadowProcessor (0)->getShadowAnalysisResult().active) << "lane A's analysis started once it worked";
}

TEST (ShadowLifecycleCallbacks, AWarmupRequestReachesEveryShadowChain)
{
    auto processor = makeLevelingProcessor();
    processor->requestShadowWarmup();
    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
    {
        auto* shadow = processor->getShadowProcessor (i);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        juce::MidiBuffer midi;
        // Each shadow is run directly, without a block of the owner in between, so the request
        // must have reached it from requestShadowWarmup itself.
        shadow->processBlock (buffer, midi);
        EXPECT_EQ (shadow->getLimiterChain().getWarmupState(), LimiterChain::WarmupState::requested) << "requested, taken at the shadow's next block";
    }
}

TEST (ShadowLifecycleCallbacks, OnceClearedNoEventReachesAShadow)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    // Cleared before the first preparation, so that the prepare event has nowhere to go either.
    processor->clearShadowLifecycleCallbacks();
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
    processBlocks (*processor, 2);
    processor->requestReset (resetMedium);
    processBlocks (*processor, 1);

    for (int i = 0; i < IXENLimiterAudioProcessor::numShadowProcessors; ++i)
        EXPECT_FALSE (processor->getShadowProcessor (i)->getLimiterChain().isReady());
}

namespace
{
// A parameter change and the number of events of each kind that the next block must send to the
// shadows.
struct ParameterTraffic
{
    const char* name;
    const char* parameterId;
    float value;
    int warmups, resets, analysisResets;
};

// Parameter changes reach the shadows through the processor's block start only, once per block however many
// changes arrive between two blocks.
class ShadowParameterTraffic : public ::testing::TestWithParam<ParameterTraffic> {};
} // namespace

TEST_P (ShadowParameterTraffic, AChangeReachesTheShadowsOnceAtTheNextBlock)
{
    const auto& c = GetParam();
    auto processor = makeLevelingProcessor();
    CallbackLog log (*processor);
    processBlocks (*processor, 2);
    // A session has to be running, or the cases that expect no analysis reset could not show that
    // the change leaves it alone until the block.
    ASSERT_TRUE (processor->getAdaptiveLeveling().adaptAnalysisActive.load()) << "a session runs";
    log.clear();

    setPlainValue (*processor, c.parameterId, c.value);
    // Written twice before any block runs; the counts below must still be those of one change.
    setPlainValue (*processor, c.parameterId, c.value);
    EXPECT_EQ (log.total(), 0) << "nothing acts on the parameter's thread";
    EXPECT_TRUE (processor->getAdaptiveLeveling().adaptAnalysisActive.load());

    processBlocks (*processor, 1);
    EXPECT_EQ (log.count ("warmup"), c.warmups);
    EXPECT_EQ (log.count ("reset"), c.resets);
    EXPECT_EQ (log.count ("analysisReset"), c.analysisResets);
    if (c.analysisResets > 0)
    {
        EXPECT_FALSE (processor->getAdaptiveLeveling().adaptAnalysisActive.load());
    }

    log.clear();
    // Two more blocks without a change: a request left standing after the first block would show
    // up here as a repeated event.
    processBlocks (*processor, 2);
    EXPECT_EQ (log.count ("warmup") + log.count ("reset") + log.count ("analysisReset"), 0) << "taken once";
}

// The stage-two type is the one case that sends two events in the same block, a warm-up and a
// reset. The weight is the counterexample, a change that must send none.
INSTANTIATE_TEST_SUITE_P (Parameters, ShadowParameterTraffic, ::testing::Values (
    ParameterTraffic { "leveling_off_ends_the_analysis", "inputLevelingEnabled", 0.0f, 0, 0, 1 },
    ParameterTraffic { "output_leveling_on_warms_up", "outputLevelingEnabled", 1.0f, 1, 0, 0 },
    ParameterTraffic { "safety_on_warms_up", "safety_enabled", 1.0f, 1, 0, 0 },
    ParameterTraffic { "stage_two_type_warms_up_and_resets", "typeLimiter2Slot1", 2.0f, 1, 1, 0 },
    ParameterTraffic { "a_weight_reaches_no_shadow", "adaptWeightBRms", 1.5f, 0, 0, 0 }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (ShadowLifecycleCallbacks, AnAnalysisResetFromAnotherThreadWaitsForTheNextBlock)
{
    auto processor = makeLevelingProcessor();
    CallbackLog log (*processor);
    processBlocks (*processor, 2);
    log.clear();

    std::thread other ([&] { processor->requestShadowAnalysisReset(); });
    // Joining first makes the check certain: the request has been made in full, and the count is
    // still 0 because no block has taken it.
    other.join();
    EXPECT_EQ (log.count ("analysisReset"), 0);
    EXPECT_TRUE (processor->getChainRequests().levelingAnalysisEndRequested.load()) << "the one request path";

    processBlocks (*processor, 1);
    EXPECT_EQ (log.count ("analysisReset"), 1);
}

TEST (ShadowLifecycleCallbacks, ADerivationSettingRaisesTheFlagTheCaptureWorkerTakes)
{
    auto processor = makePreparedProcessor (rate, block);
    processor->getCaptureWorker().stop();   // it would clear the flag while no drive is decided
    auto& leveling = processor->getAdaptiveLeveling();
    // The flag must be down beforehand, or finding it raised below would say nothing about the
    // parameter change.
    ASSERT_FALSE (leveling.adaptReDeriveRequested.load());

    setPlainValue (*processor, "adaptTargetPercent", 0.8f);
    // Raised by the parameter change itself, with no block in between, unlike the events that go
    // to the shadows.
    EXPECT_TRUE (leveling.adaptReDeriveRequested.load());
    // Taking returns the flag and lowers it in one go, and the leveling's member must follow, as
    // both names lead to the same flag.
    EXPECT_TRUE (processor->getChainRequests().takeAdaptiveSettingsChanged());
    EXPECT_FALSE (leveling.adaptReDeriveRequested.load()) << "one flag, not a copy";
}
