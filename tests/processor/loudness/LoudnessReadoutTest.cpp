#include "LoudnessTestSignals.h"

#include "processor/loudness/LoudnessMeterModule.h"
#include "processor/loudness/LoudnessReadout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST (LoudnessReadout, StartsAndResetsToMinus100WithZeroRanges)
{
    LoudnessReadout readout;
    const std::array<float, 12> expected { -100, -100, -100, 0, -100, -100, -100, -100, -100, 0, -100, -100 };
    EXPECT_EQ (readout.read(), expected);

    readout.publishMomentary (-20.0f, -10.0f);
    EXPECT_EQ (readout.get (LoudnessReadout::inputMomentary), -20.0f);
    EXPECT_EQ (readout.get (LoudnessReadout::outputMomentary), -10.0f);
    EXPECT_EQ (readout.get (LoudnessReadout::outputIntegrated), -100.0f);

    readout.publishResetValues();
    EXPECT_EQ (readout.read(), expected);
}

TEST (LoudnessReadout, CopiesBothFullMetersInOrder)
{
    LoudnessMeterModule input, output;
    LoudnessReadout readout;
    readout.publishFullMeters (input, output);
    const std::array<float, 12> resetModules { -60, -60, -60, 0, -100, -100, -60, -60, -60, 0, -100, -100 };
    EXPECT_EQ (readout.read(), resetModules);

    ASSERT_TRUE (output.prepare (48000.0, 512));
    const auto signal = loudness_test::tone (48000.0, { { 0.5, -23.0 } });
    output.pushSamples (signal.data(), signal.data(), (int) signal.size());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (output.getReadings().momentary < -50.0f && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    readout.publishFullMeters (input, output);
    EXPECT_EQ (readout.get (LoudnessReadout::inputMomentary), -60.0f);
    EXPECT_NEAR (readout.get (LoudnessReadout::outputMomentary), -23.0f, 0.2f);
    EXPECT_NEAR (readout.get (LoudnessReadout::outputTruePeakR), -23.0f, 0.2f);
}
