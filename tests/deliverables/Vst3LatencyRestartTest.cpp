// A host that, told of a new latency, waits for its audio thread's next block before it answers (as a host
// that deactivates and activates the instance there does), through the VST3 interface of an instance of the
// built bundle made straight from its factory, blocks running through it from the host's audio thread
// (tools/vst3host). The instance tells it outside the callback lock, so the block it waits for comes: told
// under that lock, the audio thread would wait on the lock for as long as the host waits for the block.
#include "deliverables/RunningVst3Host.h"

#include <gtest/gtest.h>

TEST (HostedEditor, AVst3HostThatWaitsForTheNextBlockWhenToldOfANewLatencyGetsIt)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-latency-restart");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;

    host.child.send ("latencywait");
    // The host's own deadlock net, 30 s for each wait, comes before this one.
    const auto answer = host.waitFor ("latencywait", 240000);
    ASSERT_TRUE (answer.has_value()) << host.stop ("the host did not answer");
    const auto words = juce::StringArray::fromTokens (*answer, " ", {});
    ASSERT_NE (words[1], "failed");

    EXPECT_GT (words[1].getIntValue(), 0) << "no type changed the latency";
    EXPECT_EQ (words[2].getIntValue(), 0) << "a wait for the next block saw none: the audio thread waited on the callback lock";
    EXPECT_EQ (words[3].getIntValue(), 0) << "told on another thread than the one that handed the handler over";

    EXPECT_TRUE (running.quits());
}
