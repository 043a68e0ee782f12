#include "BackgroundTestSupport.h"

#include "ui/backgrounds/NoiseGrainBackground.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;
constexpr int consumer = SharedVisualization::SharedFFTBuffer::grainBackground;

TEST (NoiseGrainBackgroundTesk, ReadsAtMostHalfAWindowPerTickAndTransformsEveryFullWindow)
{
    SharedVisualization::SharedFFTBuffer ring;
    NoiseGrainBackgroundTesk style (true);
    style.sampleRing = &ring;
    int phase = 0;

    writeChord (ring, 900, 0.5f, phase);
    style.readRing();
    EXPECT_EQ (ring.numAvailable (consumer), 900 - 512);
    EXPECT_FALSE (style.isSpectrumReady());

    style.readRing();
    EXPECT_EQ (ring.numAvailable (consumer), 0);
    EXPECT_FALSE (style.isSpectrumReady());

    writeChord (ring, 200, 0.5f, phase);
    style.readRing();
    EXPECT_TRUE (style.isSpectrumReady());

    // Levels start at 0 dB and fall 15 % of the way per transform; after a few seconds of the chord an
    // empty bin lies far below the bin of 440 Hz (bin 10 of the 43 Hz wide bins).
    for (int window = 0; window < 30; ++window)
    {
        writeChord (ring, 1024, 0.5f, phase);
        style.readRing();
        style.readRing();
    }

    EXPECT_GT (style.getSpectrumDb (10), -35.0f);
    EXPECT_LT (style.getSpectrumDb (300), style.getSpectrumDb (10) - 20.0f);
}

TEST (NoiseGrainBackgroundTesk, AReaderFarBehindSkipsToTheNewestWindow)
{
    SharedVisualization::SharedFFTBuffer ring;
    NoiseGrainBackgroundTesk style (true);
    style.sampleRing = &ring;
    int phase = 0;

    writeChord (ring, 6000, 0.5f, phase);
    style.readRing();
    EXPECT_EQ (ring.numAvailable (consumer), 0);
    EXPECT_TRUE (style.isSpectrumReady());
}

TEST (NoiseGrainBackgroundTesk, ATornSlotLeavesTheCursorWhereItWas)
{
    SharedVisualization::SharedFFTBuffer ring;
    NoiseGrainBackgroundTesk style (true);
    style.sampleRing = &ring;
    int phase = 0;
    writeChord (ring, 100, 0.5f, phase);

    // The writer comes round to the cursor's first slot while the view reads: that slot is torn.
    ring.getRing().write (SharedVisualization::SharedFFTBuffer::capacity - 99, [&] (int i, SharedVisualization::detail::StereoFields& slot)
    {
        if (i == 0)
        {
            style.readRing();
            EXPECT_EQ (ring.numAvailable (consumer), 100);
        }
        slot.set (0.0f, 0.0f);
    });

    EXPECT_EQ (ring.numAvailable (consumer), 1) << "lapped: the newest frame waits";
    style.readRing();
    EXPECT_EQ (ring.numAvailable (consumer), 0);
}

TEST (NoiseGrainBackgroundTesk, SilenceOrNoRingSlowsTheTick)
{
    NoiseGrainBackgroundTesk style (false);
    juce::Component window;
    window.setSize (200, 100);
    window.addAndMakeVisible (style);
    style.setBounds (window.getLocalBounds());
    window.addToDesktop (0);
    window.setVisible (true);

    ASSERT_TRUE (pumpUntil ([&style] { return style.getCurrentIntervalMs() == NoiseGrainBackgroundTesk::quietIntervalMs; }));
    EXPECT_EQ (style.getTickIntervalMs(), NoiseGrainBackgroundTesk::quietIntervalMs);
    window.removeFromDesktop();
}

TEST (NoiseGrainBackground, SameSeedAndSizeGiveTheSamePattern)
{
    NoiseGrainBackground style (true);
    juce::Image a, b, c;
    style.renderNoiseToImage (a, 300, 200, 12345);
    style.renderNoiseToImage (b, 300, 200, 12345);
    style.renderNoiseToImage (c, 300, 200, 20264);

    EXPECT_TRUE (samePixels (a, b));
    EXPECT_FALSE (samePixels (a, c));
}
} // namespace
