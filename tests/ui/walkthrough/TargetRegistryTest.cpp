/*
 * Registers targets through the legacy helpers and directly on the registry, then checks what the
 * lookup by id returns.
 */
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <gtest/gtest.h>

TEST (TargetRegistry, NullComponentsRegisterNothingAndMissingActionsStayEmpty)
{
    TargetRegistry registry;
    juce::Component component;
    LegacyDemoRegistration::registerPanel (registry, "panel.x", nullptr, "none");
    EXPECT_EQ (registry.size(), 0u);

    LegacyDemoRegistration::registerButton (registry, "button.x", &component, {}, "button");
    EXPECT_FALSE ((bool) registry.find ("button.x")->action);

    // Registering an id again replaces the whole entry rather than merging it: the kind "button"
    // is gone because the replacement left it empty.
    RegisteredTarget replacement;
    replacement.description = "second";
    registry.registerTarget ("button.x", replacement);
    EXPECT_EQ (registry.find ("button.x")->description, "second");
    EXPECT_EQ (registry.find ("button.x")->kind, "");
}
