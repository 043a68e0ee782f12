// The built LV2 bundle in the tests' own lilv host (no audio device): a parameter the plug-in changes
// by itself reaches the host as a patch:Set in the control output, and blocks in which nothing changed
// report nothing.
#include "support/Lv2TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using brisolan::test::Lv2TestHost;

// A starvation net, not a figure the plug-in is held to: its message thread returns the reset within
// a few of its 30 ms rounds on any machine.
constexpr auto givesUpAfter = std::chrono::seconds (30);
} // namespace

TEST (Lv2ParameterReports, APlugInSideChangeReachesTheHostAndQuietBlocksReportNothing)
{
    Lv2TestHost lv2;
    ASSERT_TRUE (lv2.isRunning()) << lv2.describe();

    // The first blocks may report the values the instance started with; then nothing moves.
    for (int i = 0; i < 20; ++i)
        lv2.run();
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (lv2.run().empty()) << "block " << i << " reported a change no one made";

    // The host's own setting is not echoed back; the plug-in returns "force_reset" to off by itself.
    lv2.send (Lv2TestHost::parameterUri ("force_reset"), 1.0f);
    lv2.run();
    const auto started = std::chrono::steady_clock::now();
    auto returned = false;
    while (! returned && std::chrono::steady_clock::now() - started < givesUpAfter)
    {
        for (const auto& [uri, value] : lv2.run())
            returned = returned || (uri == Lv2TestHost::parameterUri ("force_reset") && value == 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    EXPECT_TRUE (returned) << "the plug-in's return of force_reset to off never reached the host";

    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (lv2.run().empty()) << "block " << i << " after the report repeated it";
}
