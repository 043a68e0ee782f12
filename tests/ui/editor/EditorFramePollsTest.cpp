#include "ui/editor/EditorFramePolls.h"

#include "ui/editor/EditorTestSupport.h"
#include "ui/parameters/RelayedButtonAttachment.h"

#include <gtest/gtest.h>

#include <thread>

// An open editor runs the processor's deferred work and the parameter relays' deliveries from its window's
// display frames, so that their timers only rest; when it goes, the timers poll again.

TEST (EditorFramePolls, AnEditorOnAWindowRunsTheDeferredWorkAndTheRelaysFromItsFramesAndHandsThemBackWhenItGoes)
{
    auto processor = editor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    juce::SharedResourcePointer<ParameterRelayPoll> relayPoll;
    juce::ToggleButton button;
    RelayedButtonAttachment attachment (tree, "limiter_bypass", button);
    auto& deferredWork = processor->getDeferredWork();
    const auto& relays = relayPoll->getPoll();
    ASSERT_FALSE (deferredWork.isRidingFrames());
    ASSERT_FALSE (relays.isRidingFrames());

    {
        juce::Component window;
        window.setSize (40, 40);
        EditorFramePolls polls (window, deferredWork);
        window.addToDesktop (0);
        window.setVisible (true);

        ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return deferredWork.isRidingFrames() && relays.isRidingFrames(); }));
        EXPECT_EQ (deferredWork.getTimerPeriodMs(), FrameDrivenPoll::restingPeriodMs);
        EXPECT_EQ (relays.getTimerPeriodMs(), FrameDrivenPoll::restingPeriodMs);

        // A preparation left by the audio thread is made, and a host's automation on its audio thread
        // reaches the control, while the timers rest.
        processor->requestReset (resetFull);
        std::thread ([&processor]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
        }).join();
        ASSERT_TRUE (processor->isFullPreparationPending());
        EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! processor->isFullPreparationPending(); }));

        std::thread ([&tree] { editor_test::setPlain (tree, "limiter_bypass", 1.0f); }).join();
        EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return button.getToggleState(); }));

        window.removeFromDesktop();
    }

    EXPECT_FALSE (deferredWork.isRidingFrames());
    EXPECT_EQ (deferredWork.getTimerPeriodMs(), DeferredWorkPoller::defaultIntervalMs);
    EXPECT_FALSE (relays.isRidingFrames());
    EXPECT_EQ (relays.getTimerPeriodMs(), ParameterRelayPoll::intervalMs);

    // With no editor, the timers do the work.
    std::thread ([&tree] { editor_test::setPlain (tree, "limiter_bypass", 0.0f); }).join();
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! button.getToggleState(); }));
    processor->releaseResources();
}
