/*
 * Feeds synthetic stereo frames into StereoRunningWindows and compares its running correlation and
 * balance with values known in advance. One test takes signals whose answers follow from the two
 * levels, the other checks that old frames stop counting. Each case starts from a new object, so
 * no frames carry over.
 */
#include "ui/visualisation/graphs/StereoRunningWindows.h"

#include <gtest/gtest.h>

#include <limits>

TEST (StereoRunningWindows, CorrelationAndBalanceOfKnownSignals)
{
    // Balance weighs energies, not amplitudes: 0.25 and 0.75 give (0.5625 - 0.0625) / 0.625 = 0.8.
    // Silence must give 0 for both.
    struct Case { const char* name; float left, right; double correlation, balance; };
    const Case cases[] = {
        { "in phase", 0.5f, 0.5f, 1.0, 0.0 },
        { "opposite phase", 0.5f, -0.5f, -1.0, 0.0 },
        { "left only", 0.5f, 0.0f, 0.0, -1.0 },
        { "right louder", 0.25f, 0.75f, 1.0, 0.8 },
        { "silence", 0.0f, 0.0f, 0.0, 0.0 },
    };
    for (auto& c : cases)
    {
        StereoRunningWindows w;
        for (int i = 0; i < 600; ++i)
        {
            const auto sign = i % 2 == 0 ? 1.0f : -1.0f;
            w.push (sign * c.left, sign * c.right);
        }
        EXPECT_NEAR (w.correlation(), c.correlation, 1.0e-9) << c.name;
        EXPECT_NEAR (w.balance(), c.balance, 1.0e-9) << c.name;
        EXPECT_TRUE (w.correlationUpdated && w.balanceUpdated);
    }
}

// The windows slide: after a full window of new frames nothing of the old ones is left, including a
// non-finite sample, which entered as 0 in the first place.
TEST (StereoRunningWindows, OldFramesAndBadSamplesLeaveTheWindows)
{
    StereoRunningWindows w;
    for (int i = 0; i < 512; ++i)
        w.push (0.5f, -0.5f);
    w.push (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isfinite (w.correlation()));
    EXPECT_TRUE (std::isfinite (w.balance()));
    // One opposite-phase frame left behind would pull the correlation below 1.
    for (int i = 0; i < 512; ++i)
        w.push (0.3f, 0.3f);
    EXPECT_NEAR (w.correlation(), 1.0, 1.0e-9);
    EXPECT_NEAR (w.balance(), 0.0, 1.0e-9);
}
