/*
 * Each function files one target in the registry the caller passes, and a repeated identifier
 * replaces the earlier target.
 */
#pragma once

#include "ui/walkthrough/TargetRegistry.h"

// Shorthands through which panels record their walkthrough targets. A null component records nothing.
namespace LegacyDemoRegistration
{
void registerPanel (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                    const juce::String& description);

// The action is stored with the target and is not run here.
void registerButton (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                     std::function<void()> action, const juce::String& description);

// The caller chooses the kind here; the other two set it themselves.
void registerVtsControl (TargetRegistry& registry, const juce::String& identifier, juce::Component* component,
                         const juce::String& parameterId, RegisteredTarget::VtsSource source,
                         const juce::String& description, const juce::String& kind);
} // namespace LegacyDemoRegistration
