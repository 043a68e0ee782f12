#pragma once

#include "platform/pacing/MessageThreadCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <type_traits>
#include <utility>

// Runs work on the message thread: `run` at once when called there, otherwise posted; `post` always posted, to
// run after the current message; `later`, a call tied to no object. Posted work runs there once while the target still exists. The work is the implementation itself, never the public function that called this, so
// a posted call cannot post again. Posting allocates and locks: never call this from the audio thread or from a
// parameter listener a host may call there; those store a value that the message thread reads (see
// ParameterChangeRelay). The callers today are locale and theme listeners, drawers and the editor's setters, all
// reached from the message thread or another thread of the interface.
namespace MessageThreadCall
{
template <typename T>
struct IsWeakHandle : std::false_type {};

template <typename T>
struct IsWeakHandle<juce::WeakReference<T>> : std::true_type { using Target = T; };

template <typename T>
struct IsWeakHandle<juce::Component::SafePointer<T>> : std::true_type { using Target = T; };

// Posts the work to run on the message thread once, after the current message, while the target still exists.
template <typename Target, typename Work, std::enable_if_t<! IsWeakHandle<std::remove_cv_t<Target>>::value, int> = 0>
void post (Target& target, Work&& work)
{
    using Weak = std::conditional_t<std::is_base_of_v<juce::Component, Target>, juce::Component::SafePointer<Target>,
                                    juce::WeakReference<Target>>;

    juce::MessageManager::callAsync ([weak = Weak (&target), work = std::forward<Work> (work)]() mutable
    {
        if (Target* alive = weak)
            work (*alive);
    });
}

// As post, for a target the calling thread holds only weakly, by a weak reference or a component's safe
// pointer made on the message thread (the answer of a request, on the thread that received it).
template <typename Weak, typename Work, std::enable_if_t<IsWeakHandle<Weak>::value, int> = 0>
void post (const Weak& weak, Work&& work)
{
    using Target = typename IsWeakHandle<Weak>::Target;

    juce::MessageManager::callAsync ([weak, work = std::forward<Work> (work)]() mutable
    {
        if (Target* alive = weak)
            work (*alive);
    });
}

// As post, for a component, run only while it is still on a parent then: a card taken off or a view removed
// meanwhile has nothing to show the work on.
template <typename Target, typename Work>
void postWhileOnParent (Target& component, Work&& work)
{
    post (component, [work = std::forward<Work> (work)] (Target& alive) mutable
    {
        if (alive.getParentComponent() != nullptr)
            work (alive);
    });
}

// Posts a call tied to no object (an answer handed on, a callback whose owner may go meanwhile) to run once,
// after the current message; dropped when there is no message manager or the application is quitting.
inline void later (std::function<void()> call)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->hasStopMessageBeenSent() || call == nullptr)
        return;
    juce::MessageManager::callAsync (std::move (call));
}

template <typename Target, typename Work>
void run (Target& target, Work&& work)
{
    if (MessageThreadCheck::isMessageThread())
    {
        work (target);
        return;
    }

    post (target, std::forward<Work> (work));
}
} // namespace MessageThreadCall
