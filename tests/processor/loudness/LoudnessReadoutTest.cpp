/*
 * Tests the set of twelve meter values that one side publishes and others read, either with plain
 * reads or through claimed true-peak readers. Most tests push audio into a LoudnessMeterModule,
 * wait until it has been measured, copy the modules with publishFullMeters and then look at the
 * readout. get and read show the latest publication, while take gives a reader the peak held for
 * it since its own last take. The waiting matters: pushed samples are queued, so publishing
 * straight after a push could copy values from before it.
 */
#include "LoudnessTestSignals.h"

#include "processor/loudness/LoudnessMeterModule.h"
#include "processor/loudness/LoudnessReadout.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST (LoudnessReadout, StartsAndResetsToMinus100WithZeroRanges)
{
    LoudnessReadout readout;
    // The two zeros are the ranges, in the fourth place of each half; the other values rest at
    // -100.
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
    // Modules that have measured nothing report -60 for loudness, unlike the readout's own -100,
    // so this comparison also proves that the copy took place.
    const std::array<float, 12> resetModules { -60, -60, -60, 0, -100, -100, -60, -60, -60, 0, -100, -100 };
    EXPECT_EQ (readout.read(), resetModules);

    ASSERT_TRUE (output.prepare (48000.0, 512));
    // Half a second is longer than the 400 ms momentary window, so one full window is available.
    // The -50 polled for below lies between the module's resting -60 and the tone's -23.
    const auto signal = loudness_test::tone (48000.0, { { 0.5, -23.0 } });
    output.pushSamples (signal.data(), signal.data(), (int) signal.size());
    ASSERT_TRUE (brisolan::test::pumpUntil ([&output] { return output.getReadings().momentary > -50.0f; })) << "the tone was never measured";

    readout.publishFullMeters (input, output);
    EXPECT_EQ (readout.get (LoudnessReadout::inputMomentary), -60.0f);
    EXPECT_NEAR (readout.get (LoudnessReadout::outputMomentary), -23.0f, 0.2f);
    EXPECT_NEAR (readout.get (LoudnessReadout::outputTruePeakR), -23.0f, 0.2f);
}

// The audio thread copies the meter into the readout after every block; two panels read every third and
// every fifth block. However the over's batch falls between their reads, each panel takes it.
TEST (LoudnessReadout, ASingleBatchOverReachesEveryReader)
{
    using namespace loudness_test;
    // At a quarter cycle per sample and a phase of 45 degrees the samples are only about +-0.99,
    // while the wave between them reaches 1.4. The over is therefore found by interpolation and
    // not by looking at sample values.
    const auto over = sine (8, 0.25, 1.4, juce::MathConstants<double>::pi / 4.0);
    const auto quiet = tone (48000.0, { { 0.5, -40.0 } });

    // Fifteen consecutive positions cover every combination of the two read intervals, because the
    // pattern of reading every third and every fifth block repeats after 15 blocks.
    for (int overBatch = 10; overBatch < 25; ++overBatch)
    {
        auto signal = quiet;
        // Frames 300 to 307 of a 512-frame block keep the whole over inside one block.
        std::copy (over.begin(), over.end(), signal.begin() + overBatch * 512 + 300);
        // Eight frames are too short to promise a peak of exactly 1.4, so the expected value comes
        // from measuring the same signal in one go.
        const auto expected = (float) measure (48000.0, signal).truePeakMax;

        LoudnessMeterModule input, output;
        ASSERT_TRUE (input.prepare (48000.0, 512));
        LoudnessReadout readout;
        // Each panel needs its own id: what one reader takes must stay available to the other.
        const int readers[] { readout.claimTruePeakReader(), readout.claimTruePeakReader() };
        const int readEvery[] { 3, 5 };
        float highest[] { -1000.0f, -1000.0f };
        float last[] { 0.0f, 0.0f };

        for (int block = 0; (block + 1) * 512 <= (int) signal.size(); ++block)
        {
            input.pushSamples (signal.data() + block * 512, nullptr, 512);
            ASSERT_TRUE (brisolan::test::pumpUntil ([&input] { return input.getQueuedSamples() < 1024; })) << "block " << block;
            // The batch's peak is raised after it is taken; should it come a publication later, the readers
            // still take it then.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            readout.publishFullMeters (input, output);

            for (int r = 0; r < 2; ++r)
                if (block % readEvery[r] == 0)
                {
                    last[r] = readout.take (LoudnessReadout::inputTruePeakL, readers[r]);
                    highest[r] = std::max (highest[r], last[r]);
                }
        }

        for (int r = 0; r < 2; ++r)
        {
            EXPECT_NEAR (highest[r], expected, 0.01f) << overBatch << " reader " << r;
            // The over has to be gone after it was taken once. The last reads fall long after it
            // and see only the -40 tone.
            EXPECT_LT (last[r], -35.0f) << overBatch << " reader " << r;
        }
    }
}

TEST (LoudnessReadout, TruePeakReadersAreLimitedAndReset)
{
    LoudnessMeterModule input, output;
    LoudnessReadout readout;
    int readers[LoudnessReadout::maxTruePeakReaders];
    for (auto& reader : readers)
        reader = readout.claimTruePeakReader();
    // Once every reader is claimed, a further claim returns -1. That -1 can be passed to take,
    // which then reads -100.
    EXPECT_EQ (readout.claimTruePeakReader(), -1);
    EXPECT_EQ (readout.take (LoudnessReadout::outputTruePeakR, -1), -100.0f);
    EXPECT_EQ (readout.take (LoudnessReadout::inputMomentary, readers[0]), -100.0f);

    // All other ids are still in use, so the next claim can only return the one just released.
    readout.releaseTruePeakReader (readers[2]);
    EXPECT_EQ (readout.claimTruePeakReader(), readers[2]);

    // A reset drops what was held: the reader sees the reset value, not an older peak.
    ASSERT_TRUE (input.prepare (48000.0, 512));
    const auto loud = loudness_test::tone (48000.0, { { 0.1, -3.0 } });
    input.pushSamples (loud.data(), nullptr, (int) loud.size());
    // Every whole batch taken: each but the last has raised the tone's peak.
    ASSERT_TRUE (brisolan::test::pumpUntil ([&input] { return input.getQueuedSamples() < 1024; }));
    readout.publishFullMeters (input, output);
    EXPECT_NEAR (readout.get (LoudnessReadout::inputTruePeakR), -3.0f, 0.1f);

    readout.publishResetValues();
    // readers[1] never took the -3 peak published above, so a reset that left held peaks alone
    // would show it here.
    EXPECT_EQ (readout.take (LoudnessReadout::inputTruePeakR, readers[1]), -100.0f);
}
