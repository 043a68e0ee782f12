#include "processor/IXENLimiterAudioProcessor.h"
#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"
#include "support/MovedMessageThread.h"
#include "support/ParameterValues.h"
#include "support/Watchdog.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/parameters/RelayedSliderAttachment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Controls bound through relayed attachments: a change made on another thread (a host's automation on its
// audio thread) reaches the control through the message thread's poll, one made on the message thread at
// once; and the control's own writes reach the parameter as host gestures.

namespace
{
using brisolan::test::plainValue;
using brisolan::test::pumpUntil;
using brisolan::test::setPlain;

struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
    int begun = 0, ended = 0;
};

class RelayedAttachments : public ::testing::Test
{
protected:
    RelayedAttachments()
    {
        combo.addItemList ({ "one", "two", "three", "four" }, 1);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor.getParameterTree(); }

    static void setOnAnotherThread (juce::AudioProcessorValueTreeState& state, const char* id, float plain)
    {
        std::thread ([&state, id, plain] { setPlain (state, id, plain); }).join();
    }

    IXENLimiterAudioProcessor processor;
    juce::ToggleButton button;
    juce::ComboBox combo;
    juce::Slider slider;
};
} // namespace

TEST_F (RelayedAttachments, ChangesFromAnotherThreadArriveThroughThePollAndFromTheMessageThreadAtOnce)
{
    RelayedButtonAttachment buttonAttachment (tree(), "limiter_bypass", button);
    RelayedComboBoxAttachment comboAttachment (tree(), "typeLimiter1Slot1", combo);
    RelayedSliderAttachment sliderAttachment (tree(), "threshold", slider);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (combo.getSelectedItemIndex(), juce::roundToInt (plainValue (tree(), "typeLimiter1Slot1")));

    setOnAnotherThread (tree(), "limiter_bypass", 1.0f);
    setOnAnotherThread (tree(), "typeLimiter1Slot1", 2.0f);
    setOnAnotherThread (tree(), "threshold", -7.0f);
    EXPECT_FALSE (button.getToggleState()) << "applied on the setting thread";
    EXPECT_TRUE (pumpUntil ([&] { return button.getToggleState() && combo.getSelectedItemIndex() == 2
                                         && std::abs (slider.getValue() + 7.0) < 0.01; }));

    setPlain (tree(), "limiter_bypass", 0.0f);
    setPlain (tree(), "typeLimiter1Slot1", 3.0f);
    setPlain (tree(), "threshold", -2.0f);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (combo.getSelectedItemIndex(), 3);
    EXPECT_NEAR (slider.getValue(), -2.0, 0.01);
}

TEST_F (RelayedAttachments, ControlWritesAreHostGestures)
{
    RelayedButtonAttachment buttonAttachment (tree(), "limiter_bypass", button);
    RelayedComboBoxAttachment comboAttachment (tree(), "typeLimiter1Slot1", combo);
    RelayedSliderAttachment sliderAttachment (tree(), "threshold", slider);
    GestureCounter gestures;

    for (const auto* id : { "limiter_bypass", "typeLimiter1Slot1", "threshold" })
        tree().getParameter (id)->addListener (&gestures);

    button.triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_TRUE (plainValue (tree(), "limiter_bypass") > 0.5f);

    combo.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (juce::roundToInt (plainValue (tree(), "typeLimiter1Slot1")), 1);

    slider.setValue (-9.0, juce::sendNotificationSync);   // not a drag: a bare write, as the framework's slider writes
    EXPECT_NEAR (plainValue (tree(), "threshold"), -9.0f, 0.01f);

    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);

    for (const auto* id : { "limiter_bypass", "typeLimiter1Slot1", "threshold" })
        tree().getParameter (id)->removeListener (&gestures);
}

// A plug-in's wrapper may hand the message thread to the host's thread after the controls were built: a
// change made there is one of the message thread, one made on the thread that built them no longer.
TEST_F (RelayedAttachments, ChangesFollowTheMessageThreadWhereverItMoved)
{
    RelayedButtonAttachment buttonAttachment (tree(), "limiter_bypass", button);
    brisolan::test::MovedMessageThread host;

    auto appliedAtOnce = false;
    host.run ([&]
    {
        setPlain (tree(), "limiter_bypass", 1.0f);
        appliedAtOnce = button.getToggleState();
    });
    EXPECT_TRUE (appliedAtOnce) << "the change on the new message thread reaches the control at once";

    setPlain (tree(), "limiter_bypass", 0.0f);
    EXPECT_TRUE (button.getToggleState()) << "the old message thread changed the control";

    auto arrived = false;
    host.run ([&] { arrived = pumpUntil ([&] { return ! button.getToggleState(); }); });
    EXPECT_TRUE (arrived) << "the poll on the new message thread delivers it";
}

// A relay's handler that changes a parameter it relays makes the next delivery: the message thread's queue
// still empties, each delivery waiting for its turn.
TEST_F (RelayedAttachments, ARelayWhoseHandlerChangesItsOwnParameterLetsTheQueueEmpty)
{
    // A still clock: the thread owes no idle time, so the posted delivery runs in its own message.
    const brisolan::test::ManualPacerClock clock;
    int deliveries = 0;
    ParameterChangeRelay relay (tree(), { "limiter_bypass" }, [&] (const juce::String& id, float value)
    {
        ++deliveries;
        setPlain (tree(), id, value > 0.5f ? 0.0f : 1.0f);
    });

    const brisolan::test::Watchdog watchdog ("the message queue's drain", std::chrono::seconds (60));
    setPlain (tree(), "limiter_bypass", 1.0f);
    juce::dispatchNextMessageOnSystemQueue (true);
    EXPECT_GE (deliveries, 1);
    EXPECT_LE (deliveries, 3) << "a change made while delivering waits for the poll";

    EXPECT_TRUE (pumpUntil ([&] { return deliveries >= 4; })) << "the poll goes on delivering";
}
