#include "ui/editor/EditorTestSupport.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using Source = MeterPanelBase::Source;

// Writes frames with a known gain into the meter ring, as the audio thread would, until both engine
// snapshots have settled on the signal.
bool feedUntilSettled (IXENLimiterAudioProcessor& processor, float level, float gain)
{
    auto* engine = processor.getVisualizationEngine();
    const auto expectedReduction = -20.0f * std::log10 (gain);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    while (std::chrono::steady_clock::now() < deadline)
    {
        for (int i = 0; i < 480; ++i)
            processor.meterBuffer.push ({ level, level, level, level, gain, gain });

        auto settled = true;
        for (int s = 0; s < 2; ++s)
        {
            const auto& snapshot = engine->getSnapshot (s);
            snapshot.markRead();
            settled = settled && snapshot.valid && std::abs (snapshot.gainReductionAverageL - expectedReduction) < 0.01f
                   && std::abs (snapshot.gainReductionPeakR - expectedReduction) < 0.01f;
        }
        if (settled)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return false;
}

float feedValue (const MeterPanelBase& panel, int index) { return panel.getFeed().get (index); }
} // namespace

// Once the engine runs, the drive bars (peak reduction as primary, average reduction as secondary) and the
// RMS values come from the engine's snapshot of the panel's source instead of the ring.
TEST (MeterEngineFeed, DriveBarsFollowTheEngineSnapshotOfTheirSource)
{
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    MeterRowWithSliders row ({}, *processor, state);
    MeterContainerWithSliders graph ("METERS", *processor, state, nullptr, Source::Graph);

    processor->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (processor->getVisualizationEngine()->isRunning());
    ASSERT_TRUE (feedUntilSettled (*processor, 0.5f, 0.5f));

    const auto& snapshot0 = processor->getVisualizationEngine()->getSnapshot (0);
    for (MeterPanelBase* panel : { (MeterPanelBase*) &column, (MeterPanelBase*) &row, (MeterPanelBase*) &graph })
    {
        Tick::stepTicksOf (*panel);
        EXPECT_NEAR (feedValue (*panel, MeterValueFeed::drive + MeterValueFeed::leftPrimary), 6.02f, 0.02f);
        EXPECT_NEAR (feedValue (*panel, MeterValueFeed::drive + MeterValueFeed::rightSecondary), 6.02f, 0.02f);
        EXPECT_NEAR (feedValue (*panel, MeterValueFeed::output + MeterValueFeed::leftSecondary), -6.02f, 0.02f);
    }

    // The editor panels read snapshot 0 exactly as published.
    Tick::stepTicksOf (column);
    EXPECT_EQ (feedValue (column, MeterValueFeed::drive + MeterValueFeed::leftSecondary), snapshot0.gainReductionAverageL.load());
    processor->releaseResources();
}

TEST (MeterEngineFeed, WithoutAValidSnapshotThePanelsDrainTheRing)
{
    auto processor = editor_test::makeProcessor();   // never prepared: the engine publishes nothing
    auto& state = processor->getParameterTree();
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    ASSERT_FALSE (processor->getVisualizationEngine() != nullptr
                  && processor->getVisualizationEngine()->getSnapshot (0).valid.load());

    for (int i = 0; i < 500; ++i)
        processor->meterBuffer.push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f });
    Tick::stepTicksOf (column);
    EXPECT_NEAR (feedValue (column, MeterValueFeed::drive + MeterValueFeed::leftPrimary), 12.04f, 0.02f);
    EXPECT_NEAR (feedValue (column, MeterValueFeed::input + MeterValueFeed::leftPrimary), -6.02f, 0.02f);
}

// The meter ring takes frames only once a meter reads it: a column built while the audio has long been
// running shows the input from then on, as it would have had it been there all along.
TEST (MeterEngineFeed, AColumnBuiltWhileTheAudioRunsShowsTheInputFromThenOn)
{
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    int64_t frame = 0;
    const auto playBlock = [&]
    {
        for (int i = 0; i < 512; ++i, ++frame)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, 0.25f * (float) std::sin (6.283185307179586 * 1000.0 * (double) frame / 48000.0));
        processor->processBlock (block, midi);
    };

    for (int b = 0; b < 200; ++b)
        playBlock();
    EXPECT_EQ (processor->meterBuffer.numAvailable (0), 0);

    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    const auto& snapshot = processor->getVisualizationEngine()->getSnapshot (0);
    const auto expectedRms = 20.0f * std::log10 (0.25f / std::sqrt (2.0f));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    auto settled = false;
    while (! settled && std::chrono::steady_clock::now() < deadline)
    {
        playBlock();
        snapshot.markRead();
        settled = snapshot.valid && std::abs (snapshot.inputRmsL - expectedRms) < 0.05f && std::abs (snapshot.inputPeakR - 20.0f * std::log10 (0.25f)) < 0.05f;
        if (! settled)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    ASSERT_TRUE (settled) << "the engine never showed the input of the audio after the column was built";

    Tick::stepTicksOf (column);
    EXPECT_NEAR (feedValue (column, MeterValueFeed::input + MeterValueFeed::leftSecondary), expectedRms, 0.05f);
    processor->releaseResources();
}
