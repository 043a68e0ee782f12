#pragma once

#include "account/TaskManager.h"
#include "support/Completion.h"
#include "fakes/FakeAccountServer.h"

#include <gtest/gtest.h>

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
