#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <unordered_map>

// One walkthrough target: a component a guided walkthrough may point at, press or set.
struct RegisteredTarget
{
    enum VtsSource : int
    {
        parameterTree = 0,
        notParameterBound = 4
    };

    juce::WeakReference<juce::Component> component;
    juce::String parameterId;
    VtsSource vtsSource = notParameterBound;
    std::function<void()> action;
    std::function<juce::var()> getValue;
    std::function<void (const juce::var&)> setValue;
    juce::String description;
    juce::String kind;
};

// Walkthrough targets filed by identifier; registering an identifier again replaces its target wholly.
// Message thread only. A panel that registers again later holds the registry by a weak reference.
class TargetRegistry
{
public:
    void registerTarget (const juce::String& identifier, const RegisteredTarget& target);

    const RegisteredTarget* find (const juce::String& identifier) const;
    size_t size() const noexcept { return targets.size(); }

private:
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
    };

    std::unordered_map<juce::String, RegisteredTarget, StringHash> targets;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TargetRegistry)
};
