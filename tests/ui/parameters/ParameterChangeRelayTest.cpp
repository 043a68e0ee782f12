#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"
#include "support/ParameterValues.h"
#include "support/TreeProcessor.h"
#include "ui/parameters/ParameterChangeRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Changes made on the message thread: delivered soon, never inside the call that made them (a handler may
// rebuild the panel that holds the relay), once, with the latest value, when the thread may run paced work.

namespace
{
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;
using brisolan::test::setPlain;

class MessageThreadRelayChanges : public ::testing::Test
{
protected:
    static juce::AudioProcessorValueTreeState::ParameterLayout relayedLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "switch", 1 }, "Switch", false));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "level", 1 }, "Level", -20.0f, 0.0f, 0.0f));
        return layout;
    }

    brisolan::test::ManualPacerClock clock;
    brisolan::test::TreeProcessor processor;
    juce::AudioProcessorValueTreeState tree { processor, nullptr, "Relayed", relayedLayout() };
};
} // namespace

TEST_F (MessageThreadRelayChanges, AHandlerThatChangesItsOwnParameterIsCalledAgainOnlyAfterItReturned)
{
    std::vector<float> delivered;
    int depth = 0, deepest = 0;
    ParameterChangeRelay relay (tree, { "switch" }, [&] (const juce::String& id, float value)
    {
        deepest = std::max (deepest, ++depth);
        delivered.push_back (value);

        if (delivered.size() == 1)
            setPlain (tree, id, 0.0f);

        --depth;
    });

    setPlain (tree, "switch", 1.0f);
    EXPECT_TRUE (delivered.empty()) << "delivered inside the call that set the parameter";
    ASSERT_TRUE (pumpUntil ([&] { return ! delivered.empty(); }));
    EXPECT_EQ (deepest, 1) << "the handler's own change was delivered inside it";

    ASSERT_TRUE (pumpUntil ([&] { return delivered.size() >= 2; })) << "the handler's own change is delivered later";
    EXPECT_EQ (deepest, 1);
    EXPECT_FLOAT_EQ (delivered[0], 1.0f);
    EXPECT_FLOAT_EQ (delivered[1], 0.0f);

    pumpMessages();
    EXPECT_EQ (delivered.size(), 2u);
}

TEST_F (MessageThreadRelayChanges, ABurstWhileTheThreadOwesIdleTimeIsDeliveredOnceWithTheLatestValue)
{
    std::vector<float> delivered;
    ParameterChangeRelay relay (tree, { "level" }, [&] (const juce::String&, float value) { delivered.push_back (value); });

    clock.oweIdleTime (50.0);

    for (const auto plain : { -1.0f, -2.0f, -3.0f })
        setPlain (tree, "level", plain);

    pumpMessages();
    EXPECT_TRUE (delivered.empty()) << "delivered while the thread owed idle time";

    clock.advance (60.0);
    ASSERT_TRUE (pumpUntil ([&] { return ! delivered.empty(); }));
    brisolan::test::pumpFor (80);

    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_NEAR (delivered[0], -3.0f, 0.01f);
}

// The tests' own pump hands a view what a change made on the message thread leads to, however long the work
// before it took on the real clock: a test that sets a parameter and pumps never looks before the relay's
// paced delivery, nor before the coalesced work its handler asks for.
TEST (TestPumpOnTheRealClock, DeliversARelayedChangeAndTheWorkItsHandlerAsksFor)
{
    brisolan::test::TreeProcessor processor;
    juce::AudioProcessorValueTreeState tree { processor, nullptr, "Relayed", [] {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "level", 1 }, "Level", -20.0f, 0.0f, 0.0f));
        return layout;
    }() };

    float applied = 0.0f;
    std::vector<float> delivered;
    CoalescedCall layout ([&] { applied = delivered.back(); });
    ParameterChangeRelay relay (tree, { "level" }, [&] (const juce::String&, float value)
    {
        delivered.push_back (value);
        layout.request();
    });

    for (const auto plain : { -3.0f, -7.0f })
    {
        SCOPED_TRACE (plain);
        // Work that just took a second, as on a busy machine: paced work owes the thread a second of idle time.
        auto& pacer = CostPacer::messageThread();
        pacer.recordWorkSince (pacer.now() - 1000.0);

        setPlain (tree, "level", plain);
        pumpMessages();
        ASSERT_FALSE (delivered.empty());
        EXPECT_NEAR (delivered.back(), plain, 0.01f);
        EXPECT_NEAR (applied, plain, 0.01f);
        EXPECT_FALSE (layout.isPending());
    }
}
