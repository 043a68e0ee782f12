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

// Once the application is quitting nothing of a posted call, tied to an object or not, is kept: what it holds goes at once, never in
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
            juce::Component target;
            MessageThreadCall::post (target, [held] (juce::Component&) {});
            MessageThreadCall::post (std::weak_ptr<int> (held), [held] (int&) {});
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

// The answer of a request, posted for an owner the calling thread holds by a std::weak_ptr: it runs while the
// owner still exists, on the owner itself, and not once the owner has gone.
TEST (MessageThreadCall, APostForAWeakPointerRunsOnlyWhileItsOwnerLives)
{
    auto owner = std::make_shared<int> (0);
    MessageThreadCall::post (std::weak_ptr<int> (owner), [] (int& alive) { ++alive; });
    EXPECT_EQ (*owner, 0);
    EXPECT_EQ (owner.use_count(), 1) << "the post holds the owner only weakly";
    pumpQueue();
    EXPECT_EQ (*owner, 1);

    int runs = 0;
    MessageThreadCall::post (std::weak_ptr<int> (owner), [&runs] (int&) { ++runs; });
    owner.reset();
    pumpQueue();
    EXPECT_EQ (runs, 0);
}

// An object deleted later outlives the call that handed it on (its own click, say) and goes once, after it.
TEST (MessageThreadCall, ADeleteLaterDeletesOnceAfterTheCurrentMessage)
{
    struct Counted
    {
        explicit Counted (int& countToUse) : count (countToUse) {}
        ~Counted() { ++count; }
        int& count;
    };

    int deleted = 0;
    MessageThreadCall::deleteLater (std::make_unique<Counted> (deleted));
    EXPECT_EQ (deleted, 0);
    pumpQueue();
    EXPECT_EQ (deleted, 1);
    pumpQueue();
    EXPECT_EQ (deleted, 1);
}
