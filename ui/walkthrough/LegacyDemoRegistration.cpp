/*
 * Builds a RegisteredTarget from the caller's arguments and files it in the given registry. The
 * three functions differ in which fields they fill; the rest keep their defaults, so getValue and
 * setValue stay empty in every case.
 */
#include "ui/walkthrough/LegacyDemoRegistration.h"

namespace LegacyDemoRegistration
{
// A panel gets neither an action nor a parameter, and its source stays notParameterBound.
void registerPanel (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                    const juce::String& description)
{
    if (component == nullptr)
        return;

    RegisteredTarget target;
    target.component = component;
    target.description = description;
    target.kind = "panel";
    registry.registerTarget (identifier, target);
}

void registerButton (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                     std::function<void()> action, const juce::String& description)
{
    if (component == nullptr)
        return;

    RegisteredTarget target;
    target.component = component;
    // The action was taken by value, so it can be moved here instead of copied again.
    target.action = std::move (action);
    target.description = description;
    target.kind = "button";
    registry.registerTarget (identifier, target);
}

void registerVtsControl (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                         const juce::String& parameterId, RegisteredTarget::VtsSource source,
                         const juce::String& description, const juce::String& kind)
{
    if (component == nullptr)
        return;

    RegisteredTarget target;
    // Held as a weak reference, which turns null when the component is deleted.
    target.component = component;
    target.parameterId = parameterId;
    target.vtsSource = source;
    target.description = description;
    target.kind = kind;
    registry.registerTarget (identifier, target);
}
} // namespace LegacyDemoRegistration
