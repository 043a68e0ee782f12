#pragma once

#include "platform/pacing/MessageThreadCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Runs work on the message thread: `run` at once when called there, otherwise posted; `post` always posted, to
// run after the current message; `later`, a call tied to no object; `deleteLater`, an object to be deleted there.
// Posted work runs there once while the target still exists, and nothing is posted once the application is
// quitting. The work is the implementation itself, never the public function that called this, so
// a posted call cannot post again. Posting allocates and locks: never call this from the audio thread or from a
// parameter listener a host may call there; those store a value that the message thread reads (see
// ParameterChangeRelay). The callers today are locale and theme listeners, drawers and the editor's setters,
// reached from the message thread or another thread of the interface, and an instance destroyed on a thread of
// its host, which hands its timer and windows to the message thread.
namespace MessageThreadCall
{
template <typename T>
struct IsWeakHandle : std::false_type {};

template <typename T>
struct IsWeakHandle<juce::WeakReference<T>> : std::true_type { using Target = T; };

template <typename T>
struct IsWeakHandle<juce::Component::SafePointer<T>> : std::true_type { using Target = T; };

template <typename T>
struct IsWeakHandle<std::weak_ptr<T>> : std::true_type { using Target = T; };

template <typename T>
T* aliveOf (const juce::WeakReference<T>& weak) { return weak.get(); }

template <typename T>
T* aliveOf (const juce::Component::SafePointer<T>& weak) { return weak.getComponent(); }

template <typename T>
std::shared_ptr<T> aliveOf (const std::weak_ptr<T>& weak) { return weak.lock(); }

// The one place that hands work to the message loop: dropped, with what it holds, when there is no message
// manager or the application is quitting.
inline void enqueue (std::function<void()> call)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->hasStopMessageBeenSent() || call == nullptr)
        return;
    juce::MessageManager::callAsync (std::move (call));
}

// Posts the work to run on the message thread once, after the current message, while the target still exists.
template <typename Target, typename Work, std::enable_if_t<! IsWeakHandle<std::remove_cv_t<Target>>::value, int> = 0>
void post (Target& target, Work&& work)
{
    using Weak = std::conditional_t<std::is_base_of_v<juce::Component, Target>, juce::Component::SafePointer<Target>,
                                    juce::WeakReference<Target>>;

    enqueue ([weak = Weak (&target), work = std::forward<Work> (work)]() mutable
    {
        if (Target* alive = weak)
            work (*alive);
    });
}

// As post, for a target the calling thread holds only weakly, by a weak reference, a component's safe pointer
// made on the message thread or a std::weak_ptr (the answer of a request, on the thread that received it).
template <typename Weak, typename Work, std::enable_if_t<IsWeakHandle<std::remove_cv_t<Weak>>::value, int> = 0>
void post (const Weak& weak, Work&& work)
{
    enqueue ([weak, work = std::forward<Work> (work)]() mutable
    {
        if (auto alive = aliveOf (weak))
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
    enqueue (std::move (call));
}

// Deletes the object on the message thread after the current message: one whose own call (a click on it, its close
// button) is still on the stack, or one that must not be deleted on the calling thread (a timer whose callback may
// be running there, a window). From the caller's release on, the object must touch nothing it does not own. At once,
// on the calling thread, when nothing can be posted any more, as the framework drops a message then.
template <typename T>
void deleteLater (std::unique_ptr<T> owned)
{
    if (owned != nullptr)
        later ([held = std::shared_ptr<T> (std::move (owned))] {});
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
