// What a host reads of a fresh instance of the built VST3, before any project or preset reached it: through
// the VST3 interface of an instance made straight from the bundle's factory (the controller's normalised
// values and each parameter's default, before the component's state reached the controller), and through the
// framework's hosting (tools/vst3host). Each must be the processor's own value, which the controller holds
// once the component's state has been handed over.
#include "deliverables/DeliverableFixture.h"
#include "deliverables/RunningVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
struct ReportedValues
{
    double normalised = 0.0, defaultNormalised = 0.0, processors = 0.0;
};
} // namespace

TEST (HostedEditor, AFreshVst3InstanceReportsTheProcessorsOwnValueOfEveryParameter)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-values");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;

    host.child.send ("fresh");
    const auto fresh = host.linesUpTo ("fresh", "fresh parameters");
    ASSERT_TRUE (fresh.has_value()) << host.stop ("no fresh instance's parameters");
    std::map<juce::String, ReportedValues> reported;
    for (const auto& line : *fresh)
    {
        const auto words = juce::StringArray::fromTokens (line, " ", {});
        reported[words[0]] = { words[1].getDoubleValue(), words[2].getDoubleValue(), words[3].getDoubleValue() };
    }

    host.child.send ("values");
    const auto hosted = host.linesUpTo ("value", "values");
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

    EXPECT_TRUE (running.quits());
}

// Hosts on the framework's VST3 hosting before 7.0.4 fill their cache of a fresh instance's values with zeros
// when they refresh its parameter list, and read the values again only when told they changed. The activated
// instance tells its host so, whether the host handed over its component handler before activating it or
// after, and the host then reads the processor's own values; nothing is edited on the way. Activated on the
// thread that handed the handler over, the instance tells the host there and then; activated on another of
// the host's (its audio thread, say), it tells it on the message thread, not on the activating one.
TEST (HostedEditor, AnActivatedVst3InstanceTellsItsHostToReadEveryValueAgainAndEditsNone)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-activation");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;
    const auto expected = brisolan::test::readExpectedParameters();
    ASSERT_FALSE (expected.empty());

    struct Case
    {
        const char* handing;
        bool toldOnTheActivatingThread;
    };
    const Case cases[] = {
        { "early", true },       // the handler set on this thread, then activated here
        { "late", true },        // activated here, then the handler set here
        { "elsewhere", false },  // the handler set here, activated on another thread of the host's
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("the component handler set ") + c.handing);
        host.child.send (juce::String ("activation ") + c.handing);
        const auto lines = host.linesUpTo ("activation", "activation parameters");
        ASSERT_TRUE (lines.has_value()) << host.stop ("no activation");
        int valueRestarts = 0;
        std::map<juce::String, std::pair<double, double>> readAndProcessors;
        for (const auto& line : *lines)
        {
            const auto words = juce::StringArray::fromTokens (line, " ", {});
            if (words[0] == "restart" && (words[1].getIntValue() & 4) != 0) // kParamValuesChanged
            {
                ++valueRestarts;
                EXPECT_EQ (words[2] == "1", c.toldOnTheActivatingThread) << "told on the activating thread: " << words[2];
            }
            else if (words[0] == "edits")
                EXPECT_EQ (words[1].getIntValue(), 0) << "the instance edited parameters while it was activated";
            else if (words[0] == "value")
                readAndProcessors[words[1]] = { words[2].getDoubleValue(), words[3].getDoubleValue() };
        }
        EXPECT_EQ (valueRestarts, 1) << "the host was not told once to read the values";
        for (const auto& parameter : expected)
        {
            const auto found = readAndProcessors.find (brisolan::test::vst3IdFor (parameter.id));
            ASSERT_NE (found, readAndProcessors.end()) << parameter.id << " is not among the controller's parameters";
            EXPECT_NEAR (found->second.first, found->second.second, 1e-6) << parameter.id << ": the value the host read when told";
        }
    }

    EXPECT_TRUE (running.quits());
}

// A host may write one parameter from its message thread and its audio thread at once (a validator's thread
// test does). The audio thread's later value reaches the processor in a block and the controller only at the
// hosting's next timer; an instance prepared again before that tells the host to read the values, and the
// host must then read the one the processor runs with, not the controller's older one, and keep it.
TEST (HostedEditor, AValueTheHostsAudioThreadGaveIsWhatTheHostReadsOnceTheInstanceIsPreparedAgain)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-raced");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;
    const auto id = brisolan::test::vst3IdFor ("input");

    host.child.send ("raced " + id);
    const auto raced = host.waitFor ("raced", brisolan::test::Vst3Host::hungAfterMs);
    ASSERT_TRUE (raced.has_value() && *raced != "raced failed") << host.stop ("no raced value");
    EXPECT_NEAR (raced->fromFirstOccurrenceOf (" ", false, false).getDoubleValue(), 0.75, 1e-6)
        << "the host read the controller's older value when told the values changed";

    ASSERT_EQ (host.sync ("after the hosting's timer"), "");
    host.child.send ("values");
    const auto values = host.linesUpTo ("value", "values");
    ASSERT_TRUE (values.has_value()) << host.stop ("no values");
    const auto line = std::find_if (values->begin(), values->end(), [&] (const auto& l) { return l.startsWith (id + " "); });
    ASSERT_NE (line, values->end()) << id << " is not among the hosted instance's parameters";
    EXPECT_NEAR (line->fromFirstOccurrenceOf (" ", false, false).getDoubleValue(), 0.75, 1e-6)
        << "the value the host holds once its timer gave the controller the audio thread's value";

    EXPECT_TRUE (running.quits());
}
