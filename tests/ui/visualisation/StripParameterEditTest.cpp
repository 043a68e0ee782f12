/*
 * Logs the listener callbacks a processor sends while StripParameterEdit writes to two of its
 * parameters, and compares their order as a string. One log serves three edits in turn: a drag of
 * several writes, a single choice and an edit destroyed without a release. It is cleared between
 * them, so each comparison sees just its own events.
 */
#include "ui/visualisation/waveform/StripParameterEdit.h"

#include "processor/IXENLimiterAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the kind of callback but not the parameter index, so events from both parameters land in
// one list.
struct GestureLog : juce::AudioProcessorListener
{
    juce::StringArray events;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events.add ("set"); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events.add ("begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events.add ("end"); }
};
} // namespace

TEST (StripParameterEdit, SliderDragAndDropDownChoiceAreOneGestureEach)
{
    IXENLimiterAudioProcessor processor;
    GestureLog log;
    processor.addListener (&log);
    auto* ramp = processor.getParameterTree().getParameter ("adaptRampRateDbSec");
    auto* baseline = processor.getParameterTree().getParameter ("adaptBaselineMs");
    ASSERT_NE (ramp, nullptr);
    ASSERT_NE (baseline, nullptr);

    {
        StripParameterEdit drag (ramp);
        drag.write (1.0f);
        drag.write (1.5f);
        drag.write (2.0f);
        EXPECT_TRUE (drag.isInGesture());
        drag.release();
        drag.release(); // a second release sends nothing
    }
    EXPECT_EQ (log.events.joinIntoString (" "), "begin set set set end");
    // The parameter stores a normalised value, so it is converted back before comparing it with
    // the last write.
    EXPECT_NEAR (ramp->convertFrom0to1 (ramp->getValue()), 2.0f, 1e-4f);

    log.events.clear();
    StripParameterEdit choice (baseline);
    choice.writeOnce (10000.0f);
    EXPECT_EQ (log.events.joinIntoString (" "), "begin set end");

    // An edit dropped without release still closes its gesture.
    log.events.clear();
    {
        StripParameterEdit abandoned (ramp);
        abandoned.write (3.0f);
    }
    EXPECT_EQ (log.events.joinIntoString (" "), "begin set end");
    // The log is destroyed before the processor, which must not keep a pointer to it.
    processor.removeListener (&log);
}
