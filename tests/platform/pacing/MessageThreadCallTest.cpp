#include "platform/pacing/MessageThreadCall.h"
#include "support/MessagePump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using brisolan::test::pumpQueue;

TEST (MessageThreadCall, ACallTiedToNothingRunsOnceAfterTheCurrentMessage)
{
    int runs = 0;
    MessageThreadCall::later ([&runs] { ++runs; });
    EXPECT_EQ (runs, 0) << "never from inside the caller";
    pumpQueue();
    EXPECT_EQ (runs, 1);
    pumpQueue();
    EXPECT_EQ (runs, 1);
}

// Once the application is quitting nothing of a posted call is kept: what it holds goes at once, never in
// the framework's shut-down after it.
TEST (MessageThreadCall, ACallTiedToNothingIsDroppedOnceTheApplicationQuits)
{
    // Quitting ends this process's message loop, so it runs in a child.
    ::testing::GTEST_FLAG (death_test_style) = "threadsafe";

    EXPECT_EXIT (
        {
            auto held = std::make_shared<int> (0);
            MessageThreadCall::later ([held] {});
            const bool keptWhileRunning = held.use_count() == 2;
            pumpQueue();

            juce::MessageManager::getInstance()->stopDispatchLoop();
            MessageThreadCall::later ([held] {});
            const bool droppedWhileQuitting = held.use_count() == 1;

            brisolan::test::temporaryHome().deleteRecursively();
            std::_Exit (keptWhileRunning && droppedWhileQuitting ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (MessageThreadCall, APostWhileOnParentRunsOnlyForAComponentStillOnOne)
{
    juce::Component parent;
    auto child = std::make_unique<juce::Component>();
    parent.addChildComponent (*child);
    int runs = 0;
    const auto count = [&runs] (juce::Component&) { ++runs; };

    MessageThreadCall::postWhileOnParent (*child, count);
    pumpQueue();
    EXPECT_EQ (runs, 1) << "on its parent, hidden or not";

    MessageThreadCall::postWhileOnParent (*child, count);
    parent.removeChildComponent (child.get());
    pumpQueue();
    EXPECT_EQ (runs, 1) << "taken off its parent meanwhile";

    parent.addChildComponent (*child);
    MessageThreadCall::postWhileOnParent (*child, count);
    child.reset();
    pumpQueue();
    EXPECT_EQ (runs, 1) << "destroyed meanwhile";
}
