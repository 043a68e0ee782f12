#pragma once

#include "support/MessagePump.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace brisolan::test
{
// Catches the answer of an asynchronous call. The state is shared with the callback, so an answer that
// arrives after a failed wait finds it alive.
template <typename... Args>
class Completion
{
public:
    std::function<void (Args...)> callback()
    {
        return [s = state] (Args... args)
        {
            const juce::ScopedLock sl (s->lock);
            s->values = std::tuple<std::decay_t<Args>...> (args...);
            ++s->calls;
            s->done.signal();
        };
    }

    // For answers on a worker thread.
    bool wait (int timeoutMs = 10000) { return state->done.wait (timeoutMs); }

    // For answers posted to the message thread.
    bool pumpUntilDone (int timeoutMs = 20000)
    {
        return pumpUntil ([this] { return calls() > 0; }, timeoutMs);
    }

    int calls() const
    {
        const juce::ScopedLock sl (state->lock);
        return state->calls;
    }

    template <size_t index>
    auto get() const
    {
        const juce::ScopedLock sl (state->lock);
        return std::get<index> (*state->values);
    }

private:
    struct State
    {
        juce::CriticalSection lock;
        juce::WaitableEvent done { true };
        std::optional<std::tuple<std::decay_t<Args>...>> values;
        int calls = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};
} // namespace brisolan::test
