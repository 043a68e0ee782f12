// What a host reads of a fresh instance of the built VST3, before any project or preset reached it: through
// the VST3 interface of an instance made straight from the bundle's factory (the controller's normalised
// values and each parameter's default, before the component's state reached the controller), and through the
// framework's hosting (tools/vst3host). Each must be the processor's own value, which the controller holds
// once the component's state has been handed over.
#include "deliverables/DeliverableFixture.h"
#include "deliverables/Vst3Host.h"
#include "support/SilentServer.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct ReportedValues
{
    double normalised = 0.0, defaultNormalised = 0.0, processors = 0.0;
};

// The lines from `prefix` up to the one that ends them ("<prefix>s <count>" or "<prefix> parameters <count>").
std::optional<juce::StringArray> linesUpTo (brisolan::test::Vst3Host& host, const juce::String& prefix, const juce::String& end)
{
    juce::StringArray lines;
    for (;;)
    {
        const auto line = host.waitFor (prefix, 60000);
        if (! line.has_value() || line->startsWith (prefix + " failed"))
            return std::nullopt;
        if (line->startsWith (end))
            return lines;
        lines.add (line->fromFirstOccurrenceOf (prefix + " ", false, false));
    }
}
} // namespace

TEST (HostedEditor, AFreshVst3InstanceReportsTheProcessorsOwnValueOfEveryParameter)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    const brisolan::test::SilentServer server;
    ASSERT_TRUE (server.isRunning());
    const auto folder = brisolan::test::emptyScreenshotFolder ("hosted-vst3-values");
    brisolan::test::Vst3Host host (server, folder.getChildFile ("host-errors.txt"), brisolan::test::makeTemporaryFolder ("opener"));
    ASSERT_TRUE (host.child.started());
    ASSERT_TRUE (host.firstEditorArea().has_value()) << host.stop ("the host did not show the editor");

    host.child.send ("fresh");
    const auto fresh = linesUpTo (host, "fresh", "fresh parameters");
    ASSERT_TRUE (fresh.has_value()) << host.stop ("no fresh instance's parameters");
    std::map<juce::String, ReportedValues> reported;
    for (const auto& line : *fresh)
    {
        const auto words = juce::StringArray::fromTokens (line, " ", {});
        reported[words[0]] = { words[1].getDoubleValue(), words[2].getDoubleValue(), words[3].getDoubleValue() };
    }

    host.child.send ("values");
    const auto hosted = linesUpTo (host, "value", "values");
    ASSERT_TRUE (hosted.has_value()) << host.stop ("no hosted instance's parameters");
    std::map<juce::String, double> hostedValues;
    for (const auto& line : *hosted)
        hostedValues[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).getDoubleValue();

    for (const auto& parameter : brisolan::test::readExpectedParameters())
    {
        const auto id = brisolan::test::vst3IdFor (parameter.id);
        const auto found = reported.find (id);
        ASSERT_NE (found, reported.end()) << parameter.id << " is not among the controller's parameters";
        const auto& values = found->second;
        EXPECT_NEAR (values.normalised, values.processors, 1e-6) << parameter.id << ": the controller's value before the state transfer";
        EXPECT_NEAR (values.defaultNormalised, values.processors, 1e-6) << parameter.id << ": the parameter's default in its info";
        ASSERT_EQ (hostedValues.count (id), 1u) << parameter.id << " is not among the hosted instance's parameters";
        EXPECT_NEAR (hostedValues[id], values.processors, 1e-6) << parameter.id << ": the value the framework's hosting holds";
    }

    host.child.send ("quit");
    EXPECT_EQ (host.child.waitForExit (60000), std::optional<int> (0));
}
