/*
 * Stores copies of targets in a hash map; find returns a pointer into it, or null when nothing
 * matches.
 */
#include "ui/walkthrough/TargetRegistry.h"

void TargetRegistry::registerTarget (const juce::String& identifier, const RegisteredTarget& target)
{
    targets.insert_or_assign (identifier, target);
}

const RegisteredTarget* TargetRegistry::find (const juce::String& identifier) const
{
    const auto found = targets.find (identifier);
    return found != targets.end() ? &found->second : nullptr;
}
