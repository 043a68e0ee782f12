// The limiter test-signal panel: the waveform view's visible-range and grid maths, the readout text, the
// channel mode and zoom controls, a self-test run from the panel on a prepared processor, and closing the
// editor or destroying the processor while a test runs.
#include "support/Screenshots.h"
#include "ui/navigation/ReserveSliderLnF.h"
#include "ui/navigation/ReservePanel.h"
#include "ui/navigation/TestWaveformView.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{
using View = TestWaveformView;
using Editor = IXENLimiterAudioProcessorEditorV2;

// setRateAndBufferSizeDetails stores the rate and block size that the processor reports through
// its base class; prepareToPlay alone does not set them, so both calls are made, in this order.
void prepare (IXENLimiterAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
}
} // namespace

//==============================================================================
TEST (TestWaveformViewMaths, VisibleRangeFollowsWindowZoomAndPosition)
{
    // First and last are inclusive. The visible length is the zoom times the window's length, at
    // least 16 samples but not more than the window, and the position places it in the room left
    // over. For 100 to 1099 at zoom 0.01, ten samples become 16, leaving 984 to move in: position
    // 1 starts at 100 + 984 = 1084 and ends at 1099.
    const struct
    {
        const char* name;
        int samples, windowStart, windowEnd;
        // With auto view on, zoom and position have no effect: the first row passes 0.3 and 0.7
        // and still expects the whole window.
        bool autoView;
        float zoom, position;
        int first, last;
    } cases[] = {
        { "window shown whole", 96000, 47000, 60000, true, 0.3f, 0.7f, 47000, 60000 },
        { "empty window: everything", 96000, 0, -1, true, 1.0f, 0.0f, 0, 95999 },
        { "window end before start: everything", 1000, 500, 400, false, 1.0f, 0.0f, 0, 999 },
        { "window clamped to the samples", 1000, -20, 5000, true, 1.0f, 0.0f, 0, 999 },
        { "zoom 1 position 0 equals auto view", 96000, 47000, 60000, false, 1.0f, 0.0f, 47000, 60000 },
        { "zoom 0.01 of 1000 keeps 16 samples", 2000, 100, 1099, false, 0.01f, 0.0f, 100, 115 },
        { "zoom 0.01 at the far end", 2000, 100, 1099, false, 0.01f, 1.0f, 1084, 1099 },
        { "half zoom in the middle", 2000, 0, 999, false, 0.5f, 0.5f, 250, 749 },
        { "zoom below 0.01 counts as 0.01", 20000, 0, 9999, false, 0.0f, 0.0f, 0, 99 },
        { "position above 1 counts as 1", 2000, 0, 999, false, 0.5f, 3.0f, 500, 999 },
        { "halves go away from zero", 2000, 0, 8, false, 0.5f, 0.0f, 0, 8 },   // 9 samples: at least 16 visible
    };

    for (const auto& c : cases)
    {
        const auto r = View::visibleRange (c.samples, c.windowStart, c.windowEnd, c.autoView, c.zoom, c.position);
        EXPECT_EQ (r.first, c.first) << c.name;
        EXPECT_EQ (r.last, c.last) << c.name;
    }

    // Both ends count, so the range 0 to 15 has 16 samples, not 15.
    EXPECT_EQ (View::visibleRange (2000, 0, 999, false, 0.01f, 0.0f).count(), 16);
}

TEST (TestWaveformViewMaths, TimeGridStepGivesAtMostTenLines)
{
    // The steps run 0.01, 0.02, 0.05, 0.1, 0.2, 0.5 and 1 s, and the smallest one that fits ten
    // times or fewer is taken: 0.1 s still uses 0.01, but 0.1001 s needs 0.02. One second is the
    // largest step, so 40 s keeps it.
    const struct { double duration, step; } cases[] = {
        { 0.05, 0.01 }, { 0.1, 0.01 }, { 0.1001, 0.02 }, { 0.2, 0.02 }, { 0.3, 0.05 }, { 0.5, 0.05 },
        { 0.9, 0.1 }, { 2.0, 0.2 }, { 4.0, 0.5 }, { 5.0, 0.5 }, { 8.0, 1.0 }, { 40.0, 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (View::timeStep (c.duration), c.step) << c.duration;
}

TEST (TestWaveformViewMaths, PlotAreaAndDrawingModeFollowTheViewSize)
{
    // The margins take 44 + 14 = 58 pixels of the width and 14 + 26 = 40 of the height. A view of
    // 59 by 41 thus leaves one pixel each way, and one pixel less in either direction leaves an
    // empty side.
    const struct { int w, h; juce::Rectangle<int> plot; } plots[] = {
        { 600, 200, { 44, 14, 542, 160 } },
        { 59, 41, { 44, 14, 1, 1 } },     // the smallest view that still draws
        { 58, 41, { 44, 14, 0, 1 } },
        { 59, 40, { 44, 14, 1, 0 } },
        { 10, 10, { 6, 6, 0, 0 } },
    };
    for (const auto& c : plots)
        EXPECT_EQ (View::plotArea ({ 0, 0, c.w, c.h }), c.plot) << c.w << "x" << c.h;

    // Bars start at four samples per pixel: 2400 / 600 is exactly 4 and draws bars, 2399 falls
    // just short and draws a line.
    const struct { int samples, width; bool bars; } modes[] = { { 2400, 600, true }, { 2399, 600, false }, { 96000, 600, true }, { 16, 600, false } };
    for (const auto& c : modes)
        EXPECT_EQ (View::drawsBars (c.samples, c.width), c.bars) << c.samples;

    // An empty view, a tiny one and a full one all paint without touching samples they do not have.
    View view;
    // The second size is below the smallest one that draws, so it takes the path for an empty
    // plot. The view has no samples in either round.
    for (const auto& size : { juce::Point<int> { 600, 200 }, juce::Point<int> { 50, 30 } })
    {
        view.setSize (size.x, size.y);
        // Painting into an image runs the whole paint code without a window on the screen.
        juce::Image image (juce::Image::ARGB, size.x, size.y, true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    // Almost all samples are NaN, with a single real value in the middle, so any scaling or
    // minimum and maximum search has to cope with values that compare false with everything.
    view.leftSamples.assign (1000, std::numeric_limits<float>::quiet_NaN());
    view.leftSamples[500] = 1.0f;
    view.rightSamples = view.leftSamples;
    view.sampleRate = 48000.0;
    view.peakIndices = { 5000, 5000 };   // outside the samples: drawn at the last visible one
    // Before the first sample, as the peaks are behind the last one: both ends of the marker
    // clamping are reached in one painting.
    view.pulseIndex = -20;
    view.setSize (600, 200);
    juce::Image image (juce::Image::ARGB, 600, 200, true);
    juce::Graphics g (image);
    // No expectation follows; this part passes if the painting gets to its end.
    view.paintEntireComponent (g, false);
}

TEST (TestWaveformViewMaths, MarkerCaptionsNeverCrossTheChannelCaptionOrEachOther)
{
    // Wherever the pulse and the peak fall, also at the plot's left edge under the channel caption.
    const auto plot = View::plotArea ({ 0, 0, 560, 140 });
    // The plot is 502 pixels wide here, from x = 44 to 545. Steps of 7 pixels with gaps on both
    // sides put the peak before, on and after the pulse.
    for (int pulse = plot.getX(); pulse < plot.getRight(); pulse += 7)
        for (const auto gap : { -60, -20, -3, 0, 2, 10, 30, 47, 80 })
        {
            // The peak is held inside the plot, which adds the hardest cases: with the pulse at 44
            // and a gap of -60 both markers stand on the left edge, exactly where the channel
            // caption is.
            const auto peak = juce::jlimit (plot.getX(), plot.getRight() - 1, pulse + gap);
            const auto places = View::placeCaptions (plot, 34, peak, 32, pulse, 38);
            EXPECT_FALSE (places.pulse.intersects (places.channel)) << pulse << " " << gap;
            EXPECT_FALSE (places.peak.intersects (places.channel)) << pulse << " " << gap;
            EXPECT_FALSE (places.pulse.intersects (places.peak)) << pulse << " " << gap;
            // With the plot's top at 14 the limit is 14 + 2 + 4 * 14 = 72: the top line and three
            // more below it. Moving captions down to avoid a collision must not go beyond that.
            EXPECT_LE (places.pulse.getBottom(), plot.getY() + 2 + 4 * 14) << pulse << " " << gap;   // at most three lines down
        }
}

TEST (TestWaveformViewMaths, PeakReadoutClampsToMinus100)
{
    // The value is 20 * log10 of the peak with one decimal, so 0.5 gives -6.02, shown as -6.0.
    // Zero has no logarithm and 1.0e-9 would be -180; both are held at -100. There is no upper
    // limit: 2.0 shows 6.0.
    const struct { float peak; const char* text; } cases[] = {
        { 1.0f, "L: 0.0 dBFS" }, { 0.5f, "L: -6.0 dBFS" }, { 0.891f, "L: -1.0 dBFS" },
        { 0.0f, "L: -100.0 dBFS" }, { 1.0e-9f, "L: -100.0 dBFS" }, { 2.0f, "L: 6.0 dBFS" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ReservePanel::formatPeak ("L", c.peak, " dBFS"), c.text) << c.peak;
}

TEST (TestWaveformViewMaths, MiniSliderDimsWhenItOrAnAncestorIsDisabled)
{
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    EXPECT_FLOAT_EQ (ReserveSliderLnF::dimFactor (slider), 1.0f);
    // Only the parent is switched off; the slider's own flag stays on. A component counts as
    // enabled only if its parents are too, and the dimming must follow that combined state.
    parent.setEnabled (false);
    EXPECT_FLOAT_EQ (ReserveSliderLnF::dimFactor (slider), 0.45f);
}

//==============================================================================
class ReservePanelTest : public ::testing::Test
{
protected:
    // The fixed size of 600 by 520 is what the pixel figures in the layout checks are worked out
    // from.
    void SetUp() override
    {
        panel = std::make_unique<ReservePanel> (processor->getParameterTree(), *processor);
        parent.setSize (600, 520);
        parent.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 600, 520);
    }

    void TearDown() override
    {
        // The panel goes first because it refers to the processor and its parameters. Deleting it
        // also takes it out of the parent, which does not own it.
        panel.reset();
        processor.reset();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::Component parent;
    std::unique_ptr<ReservePanel> panel;
};

TEST_F (ReservePanelTest, StartsIdleInStereoWithBothCardsAndAFixedPositionSlider)
{
    EXPECT_EQ (panel->getStereoMode(), 0);
    EXPECT_EQ (panel->getLeftPeakLabel().getText(), "L: -- dBFS");
    EXPECT_EQ (panel->getCarrierKnob().getSlider().getValue(), 4000.0);
    // The whole window is visible at the start, so there is nowhere to move to and the position
    // slider is disabled.
    EXPECT_FALSE (panel->getPositionSlider().isEnabled());
    EXPECT_TRUE (panel->getTestButton().isEnabled());
    EXPECT_FALSE (panel->isAwaitingResult());
    EXPECT_FALSE (panel->getAutoViewToggle().isVisible());

    // Header: close 30 at the right, mode 70 beside it, test 80 centred in what is left (576 - 112).
    EXPECT_EQ (panel->getCloseButton().getBounds(), juce::Rectangle<int> (558, 12, 30, 26));
    // Reading from the right: 600 - 12 - 30 = 558 for the close button, then a gap of 6 and a
    // width of 70 give 482. The test button is centred in the 464 pixels from 12 to 476, so it
    // starts at 204.
    EXPECT_EQ (panel->getModeButton().getBounds(), juce::Rectangle<int> (482, 12, 70, 26));
    EXPECT_EQ (panel->getTestButton().getBounds(), juce::Rectangle<int> (12 + (464 - 80) / 2, 12, 80, 26));
    EXPECT_EQ (panel->getZoomSlider().getBounds(), juce::Rectangle<int> (12, 50, 576, 18));
    // 520 - 24 - 38 - 30 leaves 428 for the cards: (428 - 144) / 2 = 142 each.
    EXPECT_EQ (panel->getLeftCard().getBounds(), juce::Rectangle<int> (12, 80, 576, 142));
    // The second card starts below the first one and a gap of 12: 80 + 142 + 12 = 234.
    EXPECT_EQ (panel->getRightCard().getBounds(), juce::Rectangle<int> (12, 234, 576, 142));
    // These bounds are relative to the card, which keeps 6 pixels free on each side: 576 - 12 =
    // 564 and 142 - 12 = 130.
    EXPECT_EQ (panel->getLeftView().getBounds(), juce::Rectangle<int> (6, 6, 564, 130));

    panel->getCloseButton().triggerClick();   // no callback: nothing happens
    editor_test::pumpMessages (1);
}

TEST_F (ReservePanelTest, TheStereoModeParameterSetsTheModeByItsChoiceIndex)
{
    auto& state = processor->getParameterTree();
    // The order visits the modes upwards and downwards, so the cards have to be shown again as
    // well as hidden. The step from right only to stereo is missing here and is made by the button
    // at the end.
    const struct { float index; int mode; bool left, right; } cases[] = {
        { 2.0f, 2, false, true }, { 1.0f, 1, true, false }, { 0.0f, 0, true, true }, { 1.0f, 1, true, false }, { 2.0f, 2, false, true },
    };

    for (const auto& c : cases)
    {
        editor_test::setPlain (state, "reserveStereoMode", c.index);
        // The panel follows the parameter through the message loop, so the mode is checked after
        // pumping.
        editor_test::pumpMessages();
        EXPECT_EQ (panel->getStereoMode(), c.mode) << c.index;
        EXPECT_EQ (panel->getLeftCard().isVisible(), c.left) << c.index;
        EXPECT_EQ (panel->getRightCard().isVisible(), c.right) << c.index;
    }

    // Right only: its card takes both cards' height and the gap.
    EXPECT_EQ (panel->getRightCard().getBounds(), juce::Rectangle<int> (12, 80, 576, 428 - 132));
    // The list ended on index 2, so the button must show the right channel although it was not the
    // button that chose it.
    EXPECT_EQ (panel->getModeButton().getButtonText(), "RIGHT");

    panel->getModeButton().triggerClick();
    editor_test::pumpMessages (1);
    EXPECT_EQ (panel->getStereoMode(), 0) << "the button steps on: right, stereo";
    EXPECT_EQ (panel->getModeButton().getButtonText(), "STEREO");
}

TEST_F (ReservePanelTest, ZoomEnablesThePositionAndBothMoveEveryViewOffAutoView)
{
    auto& zoom = panel->getZoomSlider();
    auto& position = panel->getPositionSlider();

    // The synchronous notification runs the slider's callbacks inside setValue, so the results can
    // be checked at once without pumping messages.
    zoom.setValue (0.25, juce::sendNotificationSync);
    EXPECT_TRUE (position.isEnabled());
    // The room for the position is what the zoom leaves free, 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ (position.getMaximum(), 0.75);
    EXPECT_FALSE (panel->getLeftView().autoView);
    EXPECT_FLOAT_EQ (panel->getRightView().viewZoom, 0.25f);

    position.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (panel->getLeftView().viewPosition, 0.5f);

    // The room shrinks to 1 - 0.8 = 0.2 while the position is still 0.5, so the slider is pulled
    // back and the views have to follow it. The comparison has a tolerance because 0.8 has no
    // exact binary form.
    zoom.setValue (0.8, juce::sendNotificationSync);
    EXPECT_NEAR (position.getValue(), 0.2, 1.0e-6) << "kept inside the new room";
    EXPECT_NEAR (panel->getRightView().viewPosition, 0.2f, 1.0e-6f);

    // At full zoom there is no room left, so the position returns to 0 and the slider is disabled
    // again, as at the start.
    zoom.setValue (1.0, juce::sendNotificationSync);
    EXPECT_FALSE (position.isEnabled());
    EXPECT_EQ (position.getValue(), 0.0);
}

TEST_F (ReservePanelTest, ATestStartedFromThePanelOnAPreparedProcessorShowsItsPeaks)
{
    prepare (*processor);
    // Moved away from the starting value of 4000, so the test runs with a carrier chosen on the
    // panel.
    panel->getCarrierKnob().getSlider().setValue (1000.0);

    panel->getTestButton().triggerClick();
    editor_test::pumpMessages (1);
    EXPECT_FALSE (panel->getTestButton().isEnabled());
    EXPECT_TRUE (panel->getTestButton().getToggleState());
    EXPECT_EQ (panel->getTestButton().getButtonText(), "TESTING...");
    EXPECT_TRUE (panel->isAwaitingResult());
    const auto awaited = panel->getAwaitedSequence();
    // The panel remembers the number of the test it waits for, and this must be the one the
    // processor has just started.
    EXPECT_EQ (awaited, processor->getSelfTestSequence());

    // The wait pumps messages, which the panel needs to poll for its result. Simply sleeping here
    // would leave it waiting although the test had ended.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
    EXPECT_TRUE (panel->getTestButton().isEnabled());
    EXPECT_EQ (panel->getTestButton().getButtonText(), "TEST");

    auto& left = panel->getLeftView();
    ASSERT_FALSE (left.leftSamples.empty()) << "a prepared processor delivers a result";
    // 96000 samples are two seconds at 48000 Hz, and the pulse at 48000 sits exactly in the
    // middle.
    EXPECT_EQ ((int) left.leftSamples.size(), 96000);
    EXPECT_EQ (left.sampleRate, 48000.0);
    EXPECT_EQ (left.pulseIndex, 48000);
    EXPECT_GT (left.windowEnd, left.windowStart);
    EXPECT_GE (left.peakIndices[0], 0);

    // The expected text is built from the peak held by the view, so the label and the marker in
    // the curve must come from the same result.
    const auto expected = ReservePanel::formatPeak ("L", left.peakMagnitudes[0], " dBFS");
    EXPECT_EQ (panel->getLeftPeakLabel().getText(), expected);
    EXPECT_NE (panel->getLeftPeakLabel().getText(), "L: -- dBFS");
    EXPECT_TRUE (panel->getRightPeakLabel().getText().endsWith (" dBFS"));
    // 0.1 is -20 dBFS, so a silent or nearly silent result fails here although it would still give
    // a well-formed label.
    EXPECT_GT (left.peakMagnitudes[0], 0.1f);

    brisolan::test::saveScreenshotOnDarkBackground (*panel, "reserve_panel_after_test");
}

TEST_F (ReservePanelTest, ATestWithoutRunningAudioSaysWhyItGaveNothing)
{
    panel->getTestButton().triggerClick();   // the processor was never prepared: no device runs it
    editor_test::pumpMessages (1);
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
    EXPECT_TRUE (panel->getTestButton().isEnabled());
    EXPECT_EQ (panel->getTestButton().getButtonText(), "TEST");
    // The message belongs in both views, since either of them can be the only one shown.
    for (auto* view : { &panel->getLeftView(), &panel->getRightView() })
        EXPECT_TRUE (view->message.startsWith ("The test needs running audio")) << view->message;
    brisolan::test::saveScreenshotOnDarkBackground (*panel, "reserve_panel_test_without_audio");

    // The same panel is used again after the failed test, so this also shows that a missing result
    // does not block the next one.
    prepare (*processor);
    panel->getTestButton().triggerClick();
    editor_test::pumpMessages (1);
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
    EXPECT_TRUE (panel->getLeftView().message.isEmpty()) << "a result replaces the message";
}

TEST_F (ReservePanelTest, ALanguageChangeClearsTheReadoutsAndKeepsTheCurves)
{
    prepare (*processor);
    panel->getTestButton().triggerClick();
    editor_test::pumpMessages (1);
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
    // If the test had left no figures, the clearing checked below would prove nothing, so the test
    // stops here in that case.
    ASSERT_NE (panel->getLeftPeakLabel().getText(), "L: -- dBFS");

    // The language is held in two places, the parameter and the locale manager, and both are
    // changed before messages are pumped.
    LocaleStrings::setLanguageForAllParams (processor->getParameterTree(), 4);
    LocaleManager::getInstance().loadLocale ("de");
    editor_test::pumpMessages();
    // Only the ending is compared because the text in front of the colon may be translated.
    EXPECT_TRUE (panel->getLeftPeakLabel().getText().endsWith (": -- dBFS"));
    EXPECT_FALSE (panel->getLeftView().leftSamples.empty());
    EXPECT_EQ (panel->getTestButton().getButtonText(), LocaleStrings::getLocalizedText (LocaleStrings::reservepanel_test, processor->getParameterTree()));

    // The locale manager is one shared instance, so the language would carry over into later
    // tests. The checks in between are EXPECTs, which do not leave the test, so this part is
    // reached even if one of them fails.
    LocaleStrings::setLanguageForAllParams (processor->getParameterTree(), 0);
    LocaleManager::getInstance().loadLocale ("en");
    editor_test::pumpMessages();
    // Going back to English does not bring the measured figures back; the readouts stay empty
    // until another test.
    EXPECT_EQ (panel->getLeftPeakLabel().getText(), "L: -- dBFS");
}

TEST_F (ReservePanelTest, AnOlderUnreadResultIsNeverShownAsTheNewTestsResult)
{
    prepare (*processor);

    // A test nobody polled: its result waits in the processor.
    ASSERT_TRUE (processor->startSelfTest (500.0f));
    // The wait asks the processor, not the panel, which knows nothing of this test and has not
    // started to poll.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! processor->isSelfTestRunning(); }));
    const auto older = processor->getSelfTestSequence();

    panel->getTestButton().triggerClick();
    editor_test::pumpMessages (1);
    const auto awaited = panel->getAwaitedSequence();
    // Sequence numbers grow with each test, which is how the panel can tell the waiting result
    // from the one it asked for.
    EXPECT_GT (awaited, older);

    // Until the new test ends the button stays disabled: no first poll takes the older result for it.
    while (processor->isSelfTestRunning())
    {
        editor_test::pumpFor (40);
        // The test may end during the 40 ms of pumping, and then the button may rightly be enabled
        // again, so the state is asked once more before the check.
        if (processor->isSelfTestRunning() && panel->getLeftView().leftSamples.empty())
        {
            EXPECT_FALSE (panel->getTestButton().isEnabled());
        }
    }
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }));
    EXPECT_FALSE (panel->getLeftView().leftSamples.empty());
}

TEST_F (ReservePanelTest, AClickDuringARunningTestWaitsForThatTestAndATestWithoutResultReenablesTheButton)
{
    // Not prepared: the test ends at once without a result.
    panel->getTestButton().triggerClick();
    editor_test::pumpMessages (1);
    // A test without a result must still end the waiting; otherwise the button would stay disabled
    // for good.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }));
    EXPECT_TRUE (panel->getTestButton().isEnabled());
    EXPECT_FALSE (panel->getTestButton().getToggleState());
    EXPECT_EQ (panel->getLeftPeakLabel().getText(), "L: -- dBFS");

    prepare (*processor);
    {
        // The test's thread takes this lock before it measures: it is still running when the click comes,
        // however long a busy machine keeps this thread from clicking.
        const juce::ScopedLock testWaitsToMeasure (processor->getCallbackLock());
        // The worker is held back by the lock taken above, so the test cannot end between its
        // start and the click.
        ASSERT_TRUE (processor->startSelfTest (2000.0f));
        const auto running = processor->getSelfTestSequence();
        panel->getTestButton().triggerClick();
        editor_test::pumpMessages (1);
        EXPECT_EQ (panel->getAwaitedSequence(), running) << "the running test is adopted";
    }
    // The wait stands outside the block on purpose: the lock has to be free before the test can
    // measure and finish.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
    EXPECT_FALSE (panel->getLeftView().leftSamples.empty());
}

TEST_F (ReservePanelTest, TheTestParameterClicksTheButtonOnlyWhileItIsEnabled)
{
    prepare (*processor);
    auto& state = processor->getParameterTree();
    editor_test::setPlain (state, "reserveTestButton", 1.0f);
    editor_test::pumpMessages();
    EXPECT_TRUE (panel->isAwaitingResult());
    const auto first = panel->getAwaitedSequence();

    // Back to 0 first, so that the second 1 is a real change of value and reaches the panel's
    // listener.
    editor_test::setPlain (state, "reserveTestButton", 0.0f);
    editor_test::setPlain (state, "reserveTestButton", 1.0f);
    editor_test::pumpMessages();
    EXPECT_EQ (panel->getAwaitedSequence(), first) << "a running test is not started again";
    // Lets the test finish before the fixture destroys the panel and the processor.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->isAwaitingResult(); }, 20000));
}

//==============================================================================
// Closing the editor or destroying the processor while the panel's test runs: the worker is the processor's,
// stopped and joined by it; the panel's poll and posted calls hold weak references.
TEST (ReservePanelLifetime, ClosingTheEditorOrDestroyingTheProcessorDuringATestIsClean)
{
    auto processor = editor_test::makeProcessor();
    prepare (*processor);

    auto editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
    editor->setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    // The panel is fetched after it has been shown, and the next check makes sure that it exists
    // by then. The pointer is not used again once the editor is gone.
    editor->setReservePanelVisible (true);
    auto* panel = editor->getReservePanel();
    ASSERT_NE (panel, nullptr);

    {
        // While the preparation lock is held the test cannot render, so it runs for as long as this takes.
        const juce::ScopedLock keepTheTestRunning (processor->getPreparationLock());
        panel->getTestButton().triggerClick();
        editor_test::pumpMessages (1);
        editor_test::setPlain (processor->getParameterTree(), "reserveStereoMode", 1.0f);   // a posted call in flight
        EXPECT_TRUE (processor->isSelfTestRunning());
        // The editor goes while its test is running and a mode change is still undelivered. The
        // pumping that follows hands out those leftover messages, which must find no panel to act
        // on.
        editor.reset();
        editor_test::pumpMessages();
    }

    // The result stays in the processor until a poll takes it; a new editor's panel takes only its own test's.
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return ! processor->isSelfTestRunning(); }));
    // Built on the same processor, which may still hold the first test's result.
    editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
    editor->setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    editor->setReservePanelVisible (true);

    {
        const juce::ScopedLock keepTheTestRunning (processor->getPreparationLock());
        editor->getReservePanel()->getTestButton().triggerClick();
        editor_test::pumpMessages (1);
        editor_test::pumpFor (40);   // a poll or two while the test runs

        // Processor destroyed (after its editor, as a host does) while this test is still running.
        ASSERT_TRUE (processor->isSelfTestRunning());
        editor.reset();
    }

    // The lock's block has to end before this line. The lock belongs to the processor, so
    // releasing it afterwards would touch a destroyed object, and the destructor joins a worker
    // that may be waiting for this very lock.
    processor.reset();
    // Delivers what was posted before the destruction; with the editor and the processor both
    // gone, it must do nothing.
    editor_test::pumpMessages();
}

TEST (ReservePanelLifetime, TheEditorsCloseCallbackHidesThePanelAndClearsItsNavigationParameter)
{
    auto processor = editor_test::makeProcessor();
    Editor editor (*processor, processor->getParameterTree());
    editor.setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    // The limiter page is made the active one before the panel is shown, and the assertion below
    // confirms that the panel is visible before it is closed.
    editor.setActiveMainRoute (Editor::limiter);
    editor.setReservePanelVisible (true);
    // Switched on by hand, so that the check at the end sees a change from on to off and not just
    // the starting value.
    editor_test::setPlain (processor->getParameterTree(), "nav6_button", 1.0f);
    ASSERT_TRUE (editor.getReservePanel()->isVisible());

    editor.getReservePanel()->getCloseButton().triggerClick();
    editor_test::pumpMessages (1);
    EXPECT_FALSE (editor.isReservePanelVisible());
    // The panel is hidden but still exists, so it can be asked for its state after closing.
    EXPECT_FALSE (editor.getReservePanel()->isVisible());
    EXPECT_FALSE (editor_test::isOn (processor->getParameterTree(), "nav6_button"));
}
