#pragma once

#include "account/TaskManager.h"
#include "support/Completion.h"
#include "fakes/FakeAccountServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace brisolan::test
{
// A running fake account server with the client pointed at it.
class AccountServerFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        // Fresh pools: no challenge or contact type left from an earlier test of this process.
        TaskManager::release();
    }

    static AuthTaskDispatcher& pool() { return *TaskManager::getInstance().auth(); }

    // Waits for one worker-thread answer of an operation taking a (bool, text) callback.
    template <typename Operation>
    static std::pair<bool, juce::String> answerOf (Operation&& operation)
    {
        Completion<bool, juce::String> done;
        operation (done.callback());
        EXPECT_TRUE (done.wait());
        return { done.get<0>(), done.get<1>() };
    }

    // For checks that an earlier answer changed nothing: sends a later request through the pool, to a route
    // answered no sooner than the earlier one, and waits for its answer. By then the earlier answer has
    // come back too, and what its arrival posted to the message thread is delivered before this returns.
    template <typename Operation>
    static bool laterAnswerArrives (Operation&& later)
    {
        auto answered = std::make_shared<std::atomic<bool>> (false);
        later ([answered] (auto&&...) { answered->store (true); });
        const auto arrived = pumpUntil ([answered] { return answered->load(); });
        pumpMessages();
        return arrived;
    }

    FakeAccountServer server;
};

// The members of a one-line JSON text, as name=value pairs in order.
inline juce::StringArray membersOf (const juce::String& json)
{
    juce::StringArray members;
    const auto parsed = juce::JSON::parse (json);
    if (auto* object = parsed.getDynamicObject())
        for (const auto& m : object->getProperties())
            members.add (m.name.toString() + "=" + m.value.toString());
    return members;
}
} // namespace brisolan::test
