/*
 * Tests the panels that show the input, output and drive meters, as a column and as a row. Most
 * tests write sine frames into the processor's meter ring, step a panel's tick by hand and read
 * the resulting peak from its feed in decibels. Others let a manual clock, a test window or the
 * message loop drive the ticks to check when a panel updates by itself. The fixture's processor
 * outlives the panels, which are locals of the test bodies. Layout, languages, parameter bindings
 * and repaint areas are covered too.
 */
#include "ui/editor/EditorTestSupport.h"
#include "ui/locale/LocaleManager.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "support/ManualPacerClock.h"
#include "support/RepaintRecorder.h"
#include "support/TestFrameWindow.h"

#include <gtest/gtest.h>

namespace
{
using editor_test::makeProcessor;
using Source = MeterPanelBase::Source;

// The feed is a flat list: the meter's offset plus the offset of the value within that meter gives
// the index.
float inputPeakLeft (const MeterPanelBase& panel) { return panel.getFeed().get (MeterValueFeed::input + MeterValueFeed::leftPrimary); }

class MeterContainerTest : public ::testing::Test
{
protected:
    std::unique_ptr<IXENLimiterAudioProcessor> processor = makeProcessor();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
};
} // namespace

TEST_F (MeterContainerTest, GraphColumnKeepsItsMarginsAndPutsAPadlockOnEachCard)
{
    MeterContainerWithSliders column ("METERS", *processor, state, nullptr, Source::Graph);
    column.setBounds (0, 0, 335, 300);

    // A margin of 10 px on both sides leaves 315 px, exactly three cards of 101 and two gaps of 6.
    const int expectedX[] = { 10, 117, 224 };
    MeterSectionBase* sections[] = { &column.getInputSection(), &column.getOutputSection(), &column.getDriveSection() };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (sections[i]->getBounds(), juce::Rectangle<int> (expectedX[i], 10, 101, 280)) << i;
        // Padlocks are placed in the column's coordinates, 3 px in and 4 px down from their card's
        // corner.
        EXPECT_EQ (column.getLock (i).getBounds(), juce::Rectangle<int> (expectedX[i] + 3, 14, 18, 18)) << i;
        EXPECT_EQ (column.getLock (i).getTooltip(), MeterPanelBase::lockTooltips[i]);
    }
}

TEST_F (MeterContainerTest, EditorRowSharesTheWidthInThirdsWithDriveTakingTheRest)
{
    MeterRowWithSliders row ({}, *processor, state);
    // Two gaps of 6 leave 748 px. A third rounds down to 249, and drive takes the remaining 250.
    row.setBounds (0, 0, 760, 80);

    EXPECT_EQ (row.getInputSection().getBounds(), juce::Rectangle<int> (0, 0, 249, 80));
    EXPECT_EQ (row.getOutputSection().getBounds(), juce::Rectangle<int> (255, 0, 249, 80));
    EXPECT_EQ (row.getDriveSection().getBounds(), juce::Rectangle<int> (510, 0, 250, 80));
}

TEST_F (MeterContainerTest, EditorPanelsReadTheirOwnCursorsAndGraphPanelsASpareOne)
{
    // All three panels are alive together, so they must hold different cursors to read the same
    // ring independently.
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    MeterRowWithSliders row ({}, *processor, state);
    MeterContainerWithSliders graph ("METERS", *processor, state, nullptr, Source::Graph);

    EXPECT_EQ (column.getFeed().getCursor(), 0);
    EXPECT_EQ (row.getFeed().getCursor(), 1);
    EXPECT_GE (graph.getFeed().getCursor(), MeterCursorLease::firstSpareCursor);
}

TEST_F (MeterContainerTest, TickShowsTheRingPeaksOnlyWhileActive)
{
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    column.setBounds (0, 0, 315, 295);

    editor_test::writeSineFrames (processor->meterBuffer, 2000, 0.5f);
    Tick::stepTicksOf (column);
    // An amplitude of 0.5 is 20 * log10 (0.5) = -6.02 dB.
    EXPECT_NEAR (inputPeakLeft (column), -6.02f, 0.05f);

    column.setActive (false);
    EXPECT_FALSE (column.isTicking());
    // These frames peak at -20 dB, so a value that stays at -6.02 shows that the inactive panel
    // did not take them, even when stepped by hand.
    editor_test::writeSineFrames (processor->meterBuffer, 2000, 0.1f);
    Tick::stepTicksOf (column);
    EXPECT_NEAR (inputPeakLeft (column), -6.02f, 0.05f);

    // Back on, it starts from the newest frame instead of showing what piled up while it rested.
    column.setActive (true);
    EXPECT_EQ (column.getTickPeriodMs(), MeterPanelBase::framePeriodMs);
    editor_test::writeSineFrames (processor->meterBuffer, 800, 0.25f);
    Tick::stepTicksOf (column);
    EXPECT_NEAR (inputPeakLeft (column), -12.04f, 0.05f);
}

// Whoever holds it, a panel ticks itself on its window's frames every 16 ms, on the ledger's clock.
TEST_F (MeterContainerTest, APanelTicksItselfOnItsWindowsFramesWhoeverHoldsIt)
{
    for (const auto source : { Source::Editor, Source::Graph })
    {
        brisolan::test::ManualPacerClock clock;
        // A fresh processor per pass keeps the frames of the first source out of the second one's
        // ring.
        auto own = makeProcessor();
        MeterContainerWithSliders column ({}, *own, own->getParameterTree(), nullptr, source);
        brisolan::test::TestFrameWindow window (column, { 0, 0, 335, 300 });
        editor_test::writeSineFrames (own->meterBuffer, 2000, 0.5f);

        // One millisecond short of the period: the window's frame arrives, but the tick is not
        // due. The next millisecond makes it due.
        clock.advance (MeterPanelBase::framePeriodMs - 1);
        window.frame();
        EXPECT_FLOAT_EQ (inputPeakLeft (column), -100.0f) << "not yet due";
        clock.advance (1.0);
        window.frame();
        EXPECT_NEAR (inputPeakLeft (column), -6.02f, 0.05f) << (int) source;

        // Inactive, it takes nothing from the ring.
        column.setActive (false);
        editor_test::writeSineFrames (own->meterBuffer, 2000, 1.0f);
        // Even the slow resting period has passed now, so a panel that still ticked would show
        // these full-scale frames as 0 dB.
        clock.advance (MeterPanelBase::restingPeriodMs);
        window.frame();
        EXPECT_NEAR (inputPeakLeft (column), -6.02f, 0.05f) << (int) source;
    }
}

TEST_F (MeterContainerTest, GraphPanelTicksByItself)
{
    MeterContainerWithSliders column ("METERS", *processor, state, nullptr, Source::Graph);
    editor_test::Parent parent (column, { 0, 0, 335, 300 });

    editor_test::writeSineFrames (processor->meterBuffer, 500, 1.0f);
    auto loudest = -100.0f;

    const auto ticked = brisolan::test::pumpUntil ([&]
    {
        // The highest value seen is kept, because the peak may already have fallen again when the
        // condition is next checked.
        loudest = std::max (loudest, inputPeakLeft (column));
        return loudest >= -1.0f;
    });
    ASSERT_TRUE (ticked) << "the panel never showed the frames by itself";
    EXPECT_NEAR (loudest, 0.0f, 0.05f);
}

// Meters that stood still for a while are ticked slowly; the first value that moves makes them quick again.
TEST_F (MeterContainerTest, APanelStandingStillIsTickedSlowlyUntilAValueMoves)
{
    brisolan::test::ManualPacerClock clock;
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    column.setBounds (0, 0, 315, 295);

    Tick::stepTicksOf (column);
    // The first tick starts the wait. At 1 ms short of settleMs the panel must still be quick, and
    // the following millisecond slows it down.
    clock.advance (MeterPanelBase::settleMs - 1.0);
    Tick::stepTicksOf (column);
    EXPECT_EQ (column.wantedTickPeriodMs(), MeterPanelBase::framePeriodMs);
    EXPECT_EQ (column.getTickPeriodMs(), MeterPanelBase::framePeriodMs);
    clock.advance (1.0);
    Tick::stepTicksOf (column);
    EXPECT_EQ (column.wantedTickPeriodMs(), MeterPanelBase::restingPeriodMs);
    EXPECT_EQ (column.getTickPeriodMs(), MeterPanelBase::restingPeriodMs);

    editor_test::writeSineFrames (processor->meterBuffer, 800, 0.5f);
    // One tick that brings a changed value is enough to return to the frame period.
    Tick::stepTicksOf (column);
    EXPECT_EQ (column.wantedTickPeriodMs(), MeterPanelBase::framePeriodMs);
    EXPECT_EQ (column.getTickPeriodMs(), MeterPanelBase::framePeriodMs);
}

TEST_F (MeterContainerTest, ReleaseResetsTheShownEditorMetersAtTheirNextTick)
{
    auto column = std::make_unique<MeterContainerWithSliders> (juce::String(), *processor, state, nullptr, Source::Editor);
    editor_test::Parent parent (*column, { 0, 0, 315, 295 });
    MeterRowWithSliders orphanRow ({}, *processor, state);   // no parent: left alone

    editor_test::writeSineFrames (processor->meterBuffer, 1000, 0.5f);
    Tick::stepTicksOf (*column);
    Tick::stepTicksOf (orphanRow);
    ASSERT_GT (inputPeakLeft (*column), -10.0f);

    auto& bar = column->getInputSection().getMeter();

    // The bar's readout has ticks of its own and needs some of them to rise to the peak. Without
    // this the later check on the readout would pass without any reset.
    for (int i = 0; i < 30; ++i)
        bar.tick();

    ASSERT_GT (bar.getLeft().readoutLayer.shownDb, -10.0f);

    std::thread releasingThread ([this] { processor->resetUIMeteringState(); });
    // Joined first, so the request has been made for certain and the unchanged value below is not
    // just a matter of timing.
    releasingThread.join();
    EXPECT_GT (inputPeakLeft (*column), -10.0f);   // nothing happens off the message thread

    Tick::stepTicksOf (*column);
    Tick::stepTicksOf (orphanRow);
    EXPECT_FLOAT_EQ (inputPeakLeft (*column), -100.0f);
    EXPECT_LT (bar.getLeft().readoutLayer.shownDb, -90.0f);   // the readout does not linger on the old peak
    EXPECT_GT (inputPeakLeft (orphanRow), -10.0f);

    // One reset is followed once: the next ticks show the ring again.
    editor_test::writeSineFrames (processor->meterBuffer, 1000, 0.5f);
    Tick::stepTicksOf (*column);
    EXPECT_NEAR (inputPeakLeft (*column), -6.02f, 0.05f);

    // A reset asked for just before the column goes away leaves nothing behind.
    processor->resetUIMeteringState();
    // Taken out of its parent before it is destroyed, while the reset request is still open.
    // Running the queue afterwards would expose a callback that still reaches for the deleted
    // column.
    parent.removeChildComponent (column.get());
    column.reset();
    editor_test::pumpMessages();
}

TEST_F (MeterContainerTest, TitlesAndTooltipsFollowTheLanguageFromTheStart)
{
    // Set before the panel is built, so its very first texts must already be in the chosen
    // language.
    editor_test::setPlain (state, "current_language", 1.0f);
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);

    EXPECT_EQ (column.getInputSection().getTitleLabel().getText(), juce::String::fromUTF8 ("ВХОД"));
    // An assertion rather than an expectation, since the next line dereferences the slider.
    ASSERT_TRUE (column.getInputSection().hasSlider());
    EXPECT_TRUE (column.getInputSection().getSlider()->getTooltip().isNotEmpty());

    editor_test::setPlain (state, "current_language", 0.0f);
    LocaleManager::getInstance().loadLocale ("de");
    // The column has no parent here, and its texts are still expected to change once the messages
    // have run.
    editor_test::pumpMessages();
    EXPECT_EQ (column.getOutputSection().getTitleLabel().getText(), "OUTPUT");
    EXPECT_TRUE (column.getDriveSection().getSlider()->getTooltip().startsWith ("Drive/Gain Reduction metering"));
}

TEST_F (MeterContainerTest, DriveCardShowsTheAdaptiveDriveWhileLevelingIsOn)
{
    MeterRowWithSliders row ({}, *processor, state);
    row.setBounds (0, 0, 900, 80);
    EXPECT_FALSE (row.getDriveSection().getAdaptiveLabel().isVisible());

    editor_test::setPlain (state, "inputLevelingEnabled", 1.0f);
    // Refreshes the card directly, so the test does not depend on a tick. Without any signal the
    // adaptive drive reads 0.0.
    row.getDriveSection().updateValueDisplay (true);
    EXPECT_TRUE (row.getDriveSection().getAdaptiveLabel().isVisible());
    EXPECT_EQ (row.getDriveSection().getAdaptiveLabel().getText(), "A 0.0");
}

TEST_F (MeterContainerTest, PadlocksAndSlidersAreBoundToTheirParameters)
{
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);

    // The synchronous notification carries the change to the parameter before the next line reads
    // it. Index 2 is the drive card's padlock.
    column.getLock (2).getButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (editor_test::isOn (state, "drive_lock"));

    column.getOutputSection().getSlider()->setValue (-4.0, juce::sendNotificationSync);
    EXPECT_NEAR (editor_test::plainValue (state, "output"), -4.0f, 1.0e-3f);
}

namespace
{
// Ticks a panel of a quiet processor: nothing may be repainted once it settled; then a signal arrives and
// every repaint must lie inside the three meters.
void expectRestThenBarsOnly (MeterPanelBase& panel, IXENLimiterAudioProcessor& processor)
{
    brisolan::test::RepaintRecorder repaints (panel);

    for (int i = 0; i < 30; ++i)
        Tick::stepTicksOf (panel);

    // Drops the repaints of the settling phase, so the count below covers the 120 idle ticks
    // alone.
    repaints.clear();

    for (int i = 0; i < 120; ++i)
        Tick::stepTicksOf (panel);

    EXPECT_EQ (repaints.count(), 0) << repaints.bounds().toString();

    editor_test::writeSineFrames (processor.meterBuffer, 2000, 0.5f);

    for (int i = 0; i < 3; ++i)
        Tick::stepTicksOf (panel);

    // Stops here if nothing was repainted, because the loop over the areas would then pass without
    // checking anything.
    ASSERT_GT (repaints.count(), 0);

    juce::RectangleList<int> meters;
    // A meter's bounds are relative to its section, so they are shifted by the section's position
    // to be comparable with the areas recorded on the panel.
    for (auto* section : { &panel.getInputSection(), &panel.getOutputSection(), &panel.getDriveSection() })
        meters.add (section->getMeter().getBounds().translated (section->getX(), section->getY()));

    for (const auto& area : repaints.getAreas())
        EXPECT_TRUE (meters.containsRectangle (area)) << area.toString();
}
} // namespace

TEST_F (MeterContainerTest, ColumnAtRestRepaintsNothingAndASignalRepaintsOnlyInsideTheBars)
{
    MeterContainerWithSliders column ({}, *processor, state, nullptr, Source::Editor);
    column.setBounds (0, 0, 315, 295);
    expectRestThenBarsOnly (column, *processor);
}

TEST_F (MeterContainerTest, RowAtRestRepaintsNothingAndASignalRepaintsOnlyInsideTheBars)
{
    MeterRowWithSliders row ({}, *processor, state);
    row.setBounds (0, 0, 760, 80);
    expectRestThenBarsOnly (row, *processor);
}
