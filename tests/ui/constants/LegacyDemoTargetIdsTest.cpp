#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "ui/walkthrough/TargetRegistry.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

namespace
{
namespace Ids = LegacyDemoTargetIds;

struct DeclaredId
{
    std::string group;   // "Panel", "Button", ...
    std::string name;
    std::string text;
};

// Every identifier the header declares, read from its source: a walkthrough addresses elements by these
// texts, so a duplicate, a case clash or a stray character would make an element unreachable.
std::vector<DeclaredId> declaredIds()
{
    const auto header = juce::File (brisolan::test::sourceDirectory()).getChildFile ("ui/constants/LegacyDemoTargetIds.h");
    std::vector<DeclaredId> ids;
    std::string group;
    const std::regex groupLine (R"(^namespace (\w+)$)");
    const std::regex idLine (R"re(^inline const juce::String (\w+) \{ "([^"]*)" \};$)re");

    juce::StringArray lines;
    lines.addLines (header.loadFileAsString());

    for (const auto& line : lines)
    {
        const auto text = line.trimEnd().toStdString();
        std::smatch match;

        if (std::regex_match (text, match, groupLine))
            group = match[1];
        else if (std::regex_match (text, match, idLine))
            ids.push_back ({ group, match[1], match[2] });
    }

    return ids;
}

bool isPrefix (const DeclaredId& id) { return juce::String (id.name).endsWith ("Prefix"); }

TEST (LegacyDemoTargetIds, RowsOfButtonsCountFromOneWithoutPadding)
{
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorFactoryPresetPrefix, 1), "button.color.factoryPreset1");
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorFactoryPresetPrefix, 10), "button.color.factoryPreset10");
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorUserSlotPrefix, 4), "button.color.userSlot4");
}

TEST (LegacyDemoTargetIds, EveryIdentifierIsDottedPlainTextUnderItsGroup)
{
    const auto ids = declaredIds();
    const auto declarations = juce::StringArray::fromLines (
        juce::File (brisolan::test::sourceDirectory()).getChildFile ("ui/constants/LegacyDemoTargetIds.h").loadFileAsString());
    int declared = 0;

    for (const auto& line : declarations)
        declared += line.contains ("inline const juce::String") ? 1 : 0;

    ASSERT_GT (declared, 0);
    ASSERT_EQ ((int) ids.size(), declared) << "a declaration this test cannot read";

    // The documented exceptions to "the first segment is the group's name".
    const std::set<std::string> otherFirstSegments { "editor.main", "learn.panel" };
    const std::regex form (R"(^[A-Za-z0-9]+(\.[A-Za-z0-9]+){1,3}$)");

    for (const auto& id : ids)
    {
        SCOPED_TRACE (id.group + "::" + id.name);

        if (isPrefix (id))
        {
            EXPECT_TRUE (std::regex_match (id.text + "1", form)) << id.text;
            continue;
        }

        EXPECT_TRUE (std::regex_match (id.text, form)) << id.text;

        const auto first = juce::String (id.text).upToFirstOccurrenceOf (".", false, false).toStdString();
        const auto groupName = juce::String (id.group).toLowerCase().toStdString();
        const auto learningButton = id.group == "Button" && first == "learn";
        EXPECT_TRUE (first == groupName || learningButton || otherFirstSegments.count (id.text) > 0) << id.text;
    }
}

TEST (LegacyDemoTargetIds, NoTwoIdentifiersDifferOnlyInCase)
{
    std::map<std::string, std::string> seen;

    for (const auto& id : declaredIds())
    {
        const auto key = juce::String (id.text).toLowerCase().toStdString();
        const auto [where, inserted] = seen.emplace (key, id.group + "::" + id.name);
        EXPECT_TRUE (inserted) << id.group << "::" << id.name << " repeats " << where->second;
    }
}

TEST (LegacyDemoTargetIds, TheRegistryFindsATargetOnlyByItsExactIdentifier)
{
    TargetRegistry registry;
    juce::Component slot;
    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::limiterSlot, &slot, "limiter slot");

    ASSERT_NE (registry.find ("panel.limiterSlot"), nullptr);
    EXPECT_EQ (registry.find ("panel.limiterSlot")->component.get(), &slot);
    EXPECT_EQ (registry.find ("panel.limiterslot"), nullptr);
    EXPECT_EQ (registry.find ("Panel.limiterSlot"), nullptr);
}
} // namespace
