/*
 * Drives the overlay through analysis sessions without audio: hand-made samples go in through
 * advanceOneWaveformSample(), and the tests read back the model, the strip's rows, the evidence
 * view and the status text. Time is a number moved by hand, and the timed collapse is only noticed
 * in painting, so a snapshot has to follow. triggerClick() posts its click, so the message queue
 * must run before the result can be read.
 */
#include "platform/pacing/Tick.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/waveform/WaveformAdaptTimelineOverlay.h"

#include "../GraphTestSupport.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace graph_test;

namespace
{
using Sample = SharedVisualization::AdaptSample;

// Members are destroyed in reverse order, so the overlay, which was handed a pointer into the
// processor, goes before the backdrop, the parameter tree and the processor. now is the model's
// clock in milliseconds, and resets counts the calls of the reset callback.
class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setPlain ("inputLevelingEnabled", 0.0f);
        overlay = std::make_unique<WaveformAdaptTimelineOverlay> (state, &processor->adaptTimelineBuffer, 3, [this] { ++resets; },
                                                                  AdaptTimelineModel::Environment { [this] { return now; }, {}, {}, {} });
        backdrop.setSize (1000, 500);
        backdrop.addAndMakeVisible (*overlay);
        overlay->setBounds (backdrop.getLocalBounds());
    }

    // setValueNotifyingHost() takes 0..1, so the plain value is first converted through the
    // parameter's own range. An id the tree does not know is passed over.
    void setPlain (const juce::String& id, float value)
    {
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    float plain (const juce::String& id) { return state.getParameter (id)->convertFrom0to1 (state.getParameter (id)->getValue()); }

    // The first six readouts are 0.6 to 1.1 times the drive, so a drive of 10 gives 6, 7, 8, 9, 10
    // and 11. The six after them follow a sine of the frame number, with odd lanes opposite in
    // sign to even ones. A cycle takes about 20900 frames, so a feed of 40 * 1024 takes each of
    // them below zero.
    Sample sample (bool active, float drive, uint32_t evals = 0)
    {
        Sample s;
        s.active = active ? 1 : 0;
        s.value1 = drive;
        s.phase = active ? 0.0f : 1.0f;
        s.evaluationCount = evals;
        s.frameIndex = frame;
        for (size_t lane = 0; lane < 6; ++lane)
        {
            s.laneReadouts[lane] = drive * (0.6f + 0.1f * (float) lane);
            s.laneReadouts[lane + 6] = (lane % 2 == 0 ? 0.3f : -0.2f) * std::sin ((float) frame * 0.0003f);
        }
        return s;
    }

    // Ramps the drive in equal steps with both ends included: 0 to 9 over 5 records gives 0, 2.25,
    // 4.5, 6.75 and 9. The max() keeps a single record from dividing by zero. frame runs on
    // between calls, so a second feed continues the frame numbers of the first.
    void feed (bool active, float fromDrive, float toDrive, int records, uint32_t evals = 0)
    {
        for (int i = 0; i < records; ++i, ++frame)
        {
            const auto drive = fromDrive + (toDrive - fromDrive) * (float) i / (float) std::max (1, records - 1);
            overlay->advanceOneWaveformSample (i % 16 == 0, sample (active, drive, evals));
        }
    }

    void flush() { brisolan::test::pumpMessages(); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::unique_ptr<WaveformAdaptTimelineOverlay> overlay;
    double now = 5000.0;
    int resets = 0;
    uint64_t frame = 0;
};
} // namespace

TEST_F (OverlayTest, SessionExpandsPulsesCompletesAndCollapsesWithItsEvidence)
{
    auto& panel = overlay->getControlStripPanel();
    EXPECT_TRUE (overlay->getModel().isCollapsed());
    EXPECT_TRUE (panel.isVisible()) << "the strip shows while the card is collapsed";
    EXPECT_FALSE (panel.isAttachedBelowTimeline());
    EXPECT_FALSE (overlay->getEvidenceToggle().isVisible());

    feed (true, 0.0f, 9.0f, 40 * 1024);
    EXPECT_FALSE (overlay->getModel().isCollapsed());
    EXPECT_TRUE (panel.isAttachedBelowTimeline());
    EXPECT_TRUE (overlay->isAnalysisRunning());
    EXPECT_FLOAT_EQ (panel.getPulse(), 0.5f);
    // One tick moves the pulse off the 0.5 it starts the session with: at 0.025 of a cycle the
    // formula gives 0.5 - 0.5 * 0.9877, about 0.006.
    Tick::stepTicksOf (*overlay);
    EXPECT_NEAR (panel.getPulse(), 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * 0.025f), 1.0e-5f);
    EXPECT_TRUE (overlay->getEvidenceToggle().isVisible());
    EXPECT_TRUE (overlay->getCollapseButton().isVisible());
    EXPECT_FALSE (overlay->getCollapseButton().getToggleState());

    // Painting syncs the chevron without touching an unchanged icon (a repaint from paint would never stop).
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    const auto* icon = overlay->getCollapseButton().getIcon();
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    EXPECT_EQ (overlay->getCollapseButton().getIcon(), icon);

    // An inactive sample at the engagement count finishes the session and freezes the evidence.
    feed (false, 9.0f, 9.0f, 2048, 2);
    EXPECT_TRUE (overlay->getModel().isAnalysisComplete());
    EXPECT_FALSE (overlay->isAnalysisRunning());
    EXPECT_FLOAT_EQ (panel.getPulse(), 0.0f);
    ASSERT_TRUE (overlay->getEvidenceView().hasPassSnapshot());
    EXPECT_EQ (overlay->getEvidenceView().getGraphs().size(), 15u);

    overlay->getEvidenceToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (overlay->isEvidenceShown());
    EXPECT_TRUE (overlay->getEvidenceView().isVisible());

    // 3 s after completion the painting's check collapses the card and hides the evidence.
    now += 2999.0;
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    EXPECT_FALSE (overlay->getModel().isCollapsed());
    now += 1.0;
    overlay->createComponentSnapshot (overlay->getLocalBounds());
    EXPECT_TRUE (overlay->getModel().isCollapsed());
    EXPECT_FALSE (overlay->isEvidenceShown());
    EXPECT_FALSE (overlay->getEvidenceView().isVisible());
    EXPECT_TRUE (overlay->getCollapseButton().getToggleState());
    EXPECT_FALSE (panel.isAttachedBelowTimeline());

    // The chevron expands the frozen card; a new session drops the snapshot.
    overlay->getCollapseButton().triggerClick();
    flush();
    EXPECT_FALSE (overlay->getModel().isCollapsed());
    // 64 records are enough, as the old evidence goes while the new session is still running and
    // not when it completes.
    feed (true, 0.0f, 1.0f, 64);
    EXPECT_FALSE (overlay->getEvidenceView().hasPassSnapshot());

    overlay->getResetButton().triggerClick();
    flush();
    EXPECT_EQ (resets, 1);
}

TEST_F (OverlayTest, RowsShowTheParameterAndOnlyEditsWrite)
{
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0, values = 0;
        void parameterValueChanged (int, float) override { ++values; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    } counter;

    // GR count: a 1..16 parameter shown on a 1..10 row, clamped for display, never written back.
    setPlain ("adaptGrEngagementEvals", 16.0f);
    flush();
    auto& grRow = overlay->getSliderRow (2);
    EXPECT_EQ (grRow.slider.getValue(), 10.0);
    EXPECT_EQ (grRow.valueLabel.getText(), "10");
    EXPECT_FLOAT_EQ (plain ("adaptGrEngagementEvals"), 16.0f);

    auto& target = overlay->getSliderRow (0);
    auto* targetParameter = state.getParameter ("adaptTargetPercent");
    targetParameter->addListener (&counter);
    EXPECT_EQ (target.valueLabel.getText(), juce::String (juce::roundToInt (plain ("adaptTargetPercent") * 100.0f)) + "%");

    struct Typed
    {
        const char* text;
        float expected;
        const char* shown;
    };
    // The cases run in order on one parameter whose range ends at 2.0. 250 is cut to that, abc
    // writes nothing and the label goes back to the value still standing, and -3 is cut to 0. Four
    // entries thus make three writes.
    for (const auto& c : { Typed { "150", 1.5f, "150%" }, Typed { "250", 2.0f, "200%" }, Typed { "abc", 2.0f, "200%" }, Typed { "-3", 0.0f, "0%" } })
    {
        target.valueLabel.setText (c.text, juce::sendNotificationSync);
        flush();
        EXPECT_FLOAT_EQ (plain ("adaptTargetPercent"), c.expected) << c.text;
        EXPECT_EQ (target.valueLabel.getText(), c.shown) << c.text;
    }
    // Read before the double-click below, so that only typing has added to the counts.
    EXPECT_EQ (counter.begins, 3) << "each accepted typed value is one gesture";
    EXPECT_EQ (counter.ends, 3);

    // A double-click goes back to the parameter's default (1.0 = 100 %).
    target.mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                               juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false });
    flush();
    EXPECT_FLOAT_EQ (plain ("adaptTargetPercent"), 1.0f);
    // counter is local and the parameter outlives it, so it has to be taken off the listener list
    // before the test returns.
    targetParameter->removeListener (&counter);

    // Weight rows fill from 1.0.
    EXPECT_TRUE ((bool) overlay->getSliderRow (9).slider.getProperties()["centeredFill"]);
}

TEST_F (OverlayTest, DropDownsFollowAndSetTheirParameters)
{
    struct Case
    {
        float ms;
        int index;
    };
    // Each case has another index than the one before it, so a drop-down that did not follow would
    // be caught showing the old entry.
    for (const auto& c : { Case { 4000.0f, 1 }, Case { 20000.0f, 4 }, Case { 60000.0f, 6 }, Case { 1000.0f, 0 } })
    {
        setPlain ("adaptBaselineMs", c.ms);
        flush();
        EXPECT_EQ (overlay->getBaselineRow().dropdown->getComboBox().getSelectedItemIndex(), c.index) << c.ms;
    }
    EXPECT_TRUE (overlay->getBaselineRow().dropdown->getComboBox().getItemText (2).startsWith ("BASELINE: 5"));

    // A combo box sends nothing when the entry it already shows is chosen again. Going to 0 and
    // then to 1 makes the second choice a real change whatever the default was.
    overlay->getShadowModeRow().dropdown->getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    flush();
    EXPECT_FLOAT_EQ (plain ("adaptShadowAnalysisMode"), 0.0f);
    overlay->getShadowModeRow().dropdown->getComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    flush();
    EXPECT_FLOAT_EQ (plain ("adaptShadowAnalysisMode"), 1.0f);
    EXPECT_TRUE (overlay->getShadowModeRow().dropdown->getComboBox().getText().endsWith ("slow"));
}

TEST_F (OverlayTest, StripLayoutBandsAndHitTest)
{
    overlay->setBounds (0, 0, 600, 400);
    auto& panel = overlay->getControlStripPanel();
    // The strip is the view's width less 67 px on the left and 12 px on the right, 600 - 79 = 521,
    // and ends 32 px above the bottom, 318 + 50 = 368.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (67, 318, 521, 50));
    // o = 505: columns of 77 px, the sixth 80 px; the three buttons side by side there (a = 0).
    EXPECT_EQ (overlay->getSliderRow (0).getBounds(), juce::Rectangle<int> (93, 5, 77, 40));
    // The first column holds the power toggle, so slider 0 begins at 8 + 77 + 8 = 93. The sixth
    // begins at 433 and its 80 px end at 513, 8 px short of the strip's right edge. Rows and
    // buttons are centred in the 50 px of height, as in (50 - 24) / 2 = 13 for the toggle.
    const auto col5 = 8 + 5 * (77 + 8);
    EXPECT_EQ (overlay->getResetButton().getBounds(), juce::Rectangle<int> (col5, 11, 28, 28));
    EXPECT_EQ (overlay->getAdvancedRowsButton().getBounds().getX(), col5 + 28);
    EXPECT_EQ (overlay->getCollapseButton().getBounds(), juce::Rectangle<int> (col5 + 56, 10, 30, 30));
    EXPECT_EQ (overlay->getPowerToggle().getBounds(), juce::Rectangle<int> (8, 13, 24, 24));

    EXPECT_FALSE (overlay->hitTest (300, 100)) << "the plot stays with the waveform view underneath";
    EXPECT_TRUE (overlay->hitTest (300, 340));
    EXPECT_FALSE (overlay->getSliderRow (4).isVisible());

    overlay->getAdvancedRowsButton().triggerClick();
    flush();
    // 368 - (165 + 40) = 163, so in this view the room above decides the height and not the 170 px
    // limit.
    EXPECT_EQ (panel.getHeight(), std::min (170, juce::roundToInt (400 - 32 - ((400 - 70) * 0.5 + 40))));
    EXPECT_TRUE (overlay->getSliderRow (4).isVisible());
    EXPECT_TRUE (overlay->getBaselineRow().isVisible());
    EXPECT_EQ (overlay->cardBounds().getHeight(), 0.0f) << "a 400 px view leaves the card no room under 170 px of rows";

    overlay->setGraphEnabled (false);
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_FALSE (overlay->hitTest (300, 340));
    overlay->setGraphEnabled (true);
    EXPECT_TRUE (overlay->getSliderRow (4).isVisible()) << "the advanced rows come back while still chosen";

    // The margins of 67 and 12 px use up all 79, so no width is left for the strip.
    overlay->setBounds (0, 0, 79, 400);
    EXPECT_TRUE (panel.getBounds().isEmpty());
}

TEST_F (OverlayTest, StatusReadoutLines)
{
    auto lines = overlay->statusLines();
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "PHASE: BASELINE");
    EXPECT_EQ (lines[1], "DRIVE: 0.0dB");
    EXPECT_EQ (lines[2], "rewind: idle");

    // sample() gives an active sample phase 0; setting 1 by hand shows that the phase word follows
    // the phase field and not the active flag. 4.26 is chosen so that the readout has to round up
    // to 4.3.
    auto s = sample (true, 4.26f);
    s.phase = 1.0f;
    s.laneBWarming = 1;
    s.laneBRamping = 1;
    s.timelineSource = 5;
    overlay->advanceOneWaveformSample (true, s);
    lines = overlay->statusLines();
    ASSERT_EQ (lines.size(), 8);
    EXPECT_EQ (lines[0], "PHASE: HOLD");
    EXPECT_EQ (lines[1], "DRIVE: 4.3dB");
    EXPECT_EQ (lines[2], "rewind: blocked:no commit");
    EXPECT_EQ (lines[4], "[am, br, bm, cr, cm]");
    EXPECT_TRUE (lines[5].startsWith ("wgt [")) << lines[5];
    EXPECT_EQ (lines[7], "LaneB: WAIT") << "waiting wins over the evaluation count";
}

// A language switch as the bottom bar makes it: the parameter and the locale tables, then the listeners.
TEST_F (OverlayTest, ALanguageSwitchReachesTheStripsPictureAndTheReadout)
{
    const auto switchTo = [this] (int index, const char* code)
    {
        LocaleStrings::setLanguageForAllParams (state, index);
        LocaleManager::getInstance().loadLocale (code);
        flush();
    };
    const auto stripPicture = [this]
    {
        const auto strip = overlay->getControlStripPanel().getBoundsInParent();
        return overlay->createComponentSnapshot (strip, true, 1.0f);
    };
    const auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        // Compared first because the loops below read both images with the size of the first one.
        if (a.getBounds() != b.getBounds())
            return false;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                    return false;
        return true;
    };

    // Starting in Japanese makes each of the three cases a real switch, as none has the language
    // of the one before it.
    switchTo (2, "jp");
    ASSERT_EQ (overlay->holdText(), juce::String::fromUTF8 ("ホールド"));
    stripPicture(); // the strip caches its picture in Japanese

    struct Case
    {
        int index;
        const char* code;
        const char* hold;
        const char* rewindLine;
    };
    for (const auto& c : { Case { 0, "en", "HOLD", "rewind: idle" }, Case { 4, "de", "HALTEN", "Rücklauf: inaktiv" },
                           Case { 2, "jp", "ホールド", "巻き戻し: 待機" } })
    {
        SCOPED_TRACE (c.code);
        switchTo (c.index, c.code);
        EXPECT_EQ (overlay->holdText(), juce::String::fromUTF8 (c.hold));
        EXPECT_EQ (overlay->statusLines()[2], juce::String::fromUTF8 (c.rewindLine));

        // Taken before the forced repaint: had the strip kept its cached picture, this one would
        // still show the old words and differ from the next.
        const auto shown = stripPicture();
        overlay->getControlStripPanel().repaint();
        EXPECT_TRUE (samePixels (shown, stripPicture())) << "the strip shows the new language without another repaint";
    }
    // LocaleManager is shared by the whole process, and other tests here compare English words.
    switchTo (0, "en");
}

TEST (WaveformAdaptTimelineOverlay, DrawnColumnsAndDriveTicks)
{
    struct Case
    {
        double visible, rate;
        int history;
        float width;
        int expected;
    };
    // A column covers 1024 samples: 4.98 s at 48 kHz is 239040 samples, or 233 whole columns. The
    // width caps this at one column per pixel and the history at what it holds, hence 200 and 40.
    // 0.1 s counts as 0.5 s, giving 23, and 120 s as 60 s, giving 2812. A rate of 0 is taken as 48
    // kHz.
    for (const auto& c : { Case { 4.98, 48000.0, 100000, 500.0f, 233 }, Case { 4.98, 48000.0, 100000, 200.0f, 200 },
                           Case { 0.1, 48000.0, 100000, 2000.0f, 23 }, Case { 120.0, 48000.0, 100000, 4000.0f, 2812 },
                           Case { 4.98, 0.0, 100000, 500.0f, 233 }, Case { 4.98, 48000.0, 40, 500.0f, 40 } })
        EXPECT_EQ (WaveformAdaptTimelineOverlay::drawnColumns (c.visible, c.rate, c.history, c.width), c.expected) << c.visible << " " << c.width;

    // The axis is cut into four equal steps. 12 gives whole steps of 3 and no decimals; 10 gives
    // 2.5, and then each label gets one decimal, the 0 too.
    EXPECT_EQ (WaveformAdaptTimelineOverlay::driveTickLabels (12.0f), (juce::StringArray { "0", "3", "6", "9", "12" }));
    EXPECT_EQ (WaveformAdaptTimelineOverlay::driveTickLabels (10.0f), (juce::StringArray { "0.0", "2.5", "5.0", "7.5", "10.0" }));
}
