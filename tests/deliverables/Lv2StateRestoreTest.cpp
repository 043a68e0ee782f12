// The built LV2 in a host of the test's own on lilv, one that keeps each parameter's value as an LV2 host
// does: what it sent the plug-in in patch messages, then what the plug-in reported back from its runs. The
// plug-in processes with its parameters moved away from a state it saved, and that state is restored.
#include "support/Lv2TestHost.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using brisolan::test::Lv2TestHost;
using Parameter = Lv2TestHost::Parameter;

// The values an LV2 host shows for the plug-in's parameters: its defaults at first, then what the host sent it
// in patch messages and what it reported back from its runs.
class ShownValues
{
public:
    explicit ShownValues (Lv2TestHost& hostToShow) : host (hostToShow)
    {
        for (const auto& parameter : host.parameters())
            values[parameter.uri] = parameter.defaultValue;
    }

    const std::vector<Parameter>& parameters() const { return host.parameters(); }
    float valueOf (const Parameter& parameter) const { return values.at (parameter.uri); }

    void send (const Parameter& parameter, float value)
    {
        host.send (parameter.uri, value);
        values[parameter.uri] = value;
    }

    void run (int blocks)
    {
        for (int block = 0; block < blocks; ++block)
            for (const auto& report : host.run())
                if (report.value.has_value())
                    values[report.uri] = *report.value;
    }

private:
    Lv2TestHost& host;
    std::map<std::string, float> values;
};

// A value well away from `value`, of the few a discrete parameter takes: the end of the range further from it.
float farFrom (const Parameter& parameter, float value)
{
    return std::abs (parameter.maximum - value) >= std::abs (value - parameter.minimum) ? parameter.maximum : parameter.minimum;
}

// Runs the host's blocks in stretches, leaving the plug-in's own thread time to answer between them.
void process (ShownValues& shown)
{
    for (int stretch = 0; stretch < 20; ++stretch)
    {
        shown.run (10);
        juce::Thread::sleep (10);
    }
}

// How near a value shown must come to the one saved: the float a state carries, not the display's rounding.
template <typename Parameter>
double toleranceOf (const Parameter& parameter)
{
    return 1.0e-4 * (parameter.maximum - parameter.minimum);
}

bool isShown (const ShownValues& shown, const std::map<std::string, float>& expected)
{
    for (const auto& parameter : shown.parameters())
        if (std::abs (shown.valueOf (parameter) - expected.at (parameter.uri)) > toleranceOf (parameter))
            return false;
    return true;
}

// Runs the host's blocks until it shows what is expected: however slowly the plug-in's own thread answers on a
// busy machine. The net is for starvation only; the check after it says what differs.
void processUntilShown (ShownValues& shown, const std::map<std::string, float>& expected)
{
    const auto givesUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    process (shown);
    while (! isShown (shown, expected) && std::chrono::steady_clock::now() < givesUpAt)
        process (shown);
}

std::map<std::string, float> valuesShown (const ShownValues& shown)
{
    std::map<std::string, float> values;
    for (const auto& parameter : shown.parameters())
        values[parameter.uri] = shown.valueOf (parameter);
    return values;
}

void moveEveryParameter (ShownValues& shown)
{
    for (const auto& parameter : shown.parameters())
        shown.send (parameter, farFrom (parameter, shown.valueOf (parameter)));
}

void expectShown (const ShownValues& shown, const std::map<std::string, float>& expected)
{
    for (const auto& parameter : shown.parameters())
        EXPECT_NEAR (shown.valueOf (parameter), expected.at (parameter.uri), toleranceOf (parameter))
            << parameter.uri << " is not back at its saved value";
}
} // namespace

// A host restores a state into the instance that ran on with other values (a project's state, a preset),
// or into a new instance (a host rebuilding the plug-in for another sample rate).
TEST (Lv2State, AStateRestoredAfterProcessingBringsBackEveryParameterTheHostShows)
{
    Lv2TestHost host;
    ASSERT_TRUE (host.isRunning() && ! host.parameters().empty()) << "the LV2 bundle did not load in lilv, or has no parameters or patch ports: " << host.describe();

    ShownValues shown (host);
    shown.run (4);
    const auto savedAtDefaults = host.save();
    ASSERT_FALSE (savedAtDefaults.properties.empty());
    const auto shownAtDefaults = valuesShown (shown);

    moveEveryParameter (shown);
    process (shown);
    const auto savedMoved = host.save();
    const auto shownMoved = valuesShown (shown);

    {
        SCOPED_TRACE ("restored into the same instance");
        ASSERT_TRUE (host.restore (savedAtDefaults));
        processUntilShown (shown, shownAtDefaults);
        expectShown (shown, shownAtDefaults);
        EXPECT_TRUE (host.save() == savedAtDefaults) << "the state saved after the restore differs from the one restored";
    }
    {
        SCOPED_TRACE ("restored into a new instance");
        Lv2TestHost rebuilt;
        ASSERT_TRUE (rebuilt.isRunning() && ! rebuilt.parameters().empty()) << rebuilt.describe();
        ShownValues shownRebuilt (rebuilt);
        shownRebuilt.run (4);
        ASSERT_TRUE (rebuilt.restore (savedMoved));
        processUntilShown (shownRebuilt, shownMoved);
        expectShown (shownRebuilt, shownMoved);
        EXPECT_TRUE (rebuilt.save() == savedMoved) << "the state saved after the restore differs from the one restored";
    }
}
