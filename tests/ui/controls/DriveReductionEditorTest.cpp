/*
 * Runs the curve editor and the panel that holds four of them against a real parameter tree. Edits
 * go both ways: mouse drags must end up in the parameters, and parameter writes must end up in the
 * editor's cached curve, including writes from another thread or during a drag. pollPendingWork
 * applies what is waiting without a display frame, while the frame test moves a manual clock to
 * check the pacing. Pixel positions come from the editor's own pointPosition, so the tests follow
 * its layout.
 */
#include "ControlsTestSupport.h"
#include "ui/controls/DriveReductionEditor.h"
#include "ui/controls/MultibandEditorPanel.h"
#include "support/ManualPacerClock.h"
#include "support/TestFrameWindow.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace controls_test;
using Mode = DriveReductionMode;

// Tests call build themselves instead of relying on SetUp, because the mode and width differ
// between them and some create their own editor. In those the editor member stays null, which
// TearDown accepts.
class DriveReductionEditorTest : public ::testing::Test
{
protected:
    void build (Mode mode = Mode::IxenPass1, int width = 500)
    {
        // The texts have to be there before the editor is built, since a test compares a button's
        // English text.
        loadEnglishTexts();
        host.setSize (1000, 1000);
        editor = std::make_unique<DriveReductionEditor> (tree.state, nullptr, mode);
        host.addAndMakeVisible (*editor);
        editor->setBounds (0, 0, width, 300);
        pumpMessages();
    }

    void TearDown() override
    {
        // Destroying the editor here lets the pump deliver messages still queued while the tree
        // and the host window exist.
        editor.reset();
        pumpMessages();
    }

    juce::Point<float> positionOf (int point) const
    {
        // Uses the editor's cached point, not the parameter, so the position is where the editor
        // believes the point to be.
        const auto p = editor->getCurve().getPoint (point);
        return editor->pointPosition (p.drive, p.reduction);
    }

    LimiterTree tree;
    brisolan::test::TestFrameWindow host;
    std::unique_ptr<DriveReductionEditor> editor;
};

TEST_F (DriveReductionEditorTest, GraphWidthFollowsTheCardButNeverBelow340)
{
    // The graph is 70 pixels narrower than the editor, so 500 gives 430. A width of 300 would give
    // 230 and is raised to 340.
    build (Mode::IxenPass1, 300);
    EXPECT_EQ (editor->graphWidth(), 340);
    editor->setSize (500, 300);
    EXPECT_EQ (editor->graphWidth(), 430);
}

TEST_F (DriveReductionEditorTest, APressPicksAPointWithinEightPixelsAndTheLowerIndexFirst)
{
    build();
    const auto p1 = positionOf (1);
    EXPECT_EQ (editor->pickPoint (p1.translated (8.0f, 0.0f)), 1);
    EXPECT_EQ (editor->pickPoint (p1.translated (8.01f, 0.0f)), -1);

    // Two points within reach of one press: the lower index wins.
    tree.set ("ixenPass1Point2Drive", 4.1f);
    // At 430 pixels for 20 dB, point 2 at 4.1 is about 2 pixels from point 1 at 4, so a press
    // exactly on point 2 is also within reach of point 1.
    tree.set ("ixenPass1Point2Reduction", 0.05f);
    EXPECT_EQ (editor->pickPoint (positionOf (2)), 1);
}

TEST_F (DriveReductionEditorTest, EndMarkersAreHitWhereTheyAreDrawn)
{
    build();
    // A preset moved the end drives; the editor keeps drawing the end points at 0 and 20 dB.
    tree.set ("ixenPass1Point0Drive", 3.0f);
    tree.set ("ixenPass1Point5Drive", 17.0f);

    const auto start = editor->pointPosition (0.0f, tree.get ("ixenPass1Point0Reduction"));
    const auto end = editor->pointPosition (20.0f, tree.get ("ixenPass1Point5Reduction"));
    EXPECT_EQ (editor->pickPoint (start), 0);
    EXPECT_EQ (editor->pickPoint (end), 5);
    // Drive 17 is where the parameter says point 5 is, but its marker is drawn 3 dB further right,
    // about 64 pixels away and out of reach.
    EXPECT_EQ (editor->pickPoint (editor->pointPosition (17.0f, tree.get ("ixenPass1Point5Reduction"))), -1);
}

TEST_F (DriveReductionEditorTest, ADragMovesThePointAtThreeQuartersOfTheMouseSpeed)
{
    build (Mode::IxenPass1, 300);
    // Point 3 normally sits at 12 and would stop point 2 at 11.5. Moving it to 15 leaves room for
    // the full drag.
    tree.set ("ixenPass1Point3Drive", 15.0f);
    const auto from = positionOf (2);
    dragWithMouse (*editor, from, from.translated (100.0f, -90.0f));

    // At the minimum graph width, 100 pixels are 100 / 340 * 20 = 5.88 dB, and three quarters of
    // that moves the point from 8 to about 12.41. Vertically 90 pixels stand for a reduction of 1,
    // so the drag upwards adds 0.75.
    EXPECT_NEAR (tree.get ("ixenPass1Point2Drive"), 8.0f + 100.0f / 340.0f * 20.0f * 0.75f, 1.0e-3f);
    EXPECT_NEAR (tree.get ("ixenPass1Point2Reduction"), 0.12f + 0.75f, 1.0e-3f);
    // The selection does not stay on the dragged point 2 but is back at 0 after the release.
    EXPECT_EQ (editor->getSelectedPoint(), 0);
}

TEST_F (DriveReductionEditorTest, DraggingAPointOntoItsNeighbourStopsHalfADecibelShort)
{
    build();
    const auto from = positionOf (2);
    // The distance asks for about 14 dB to the left, far past point 1 at 4, so the result comes
    // from the limit of 4 + 0.5.
    dragWithMouse (*editor, from, from.translated (-400.0f, 0.0f));
    EXPECT_NEAR (tree.get ("ixenPass1Point2Drive"), 4.5f, 1.0e-4f);
}

TEST_F (DriveReductionEditorTest, InMathModeThePointsCannotBeMoved)
{
    build();
    tree.set ("useMathFunctions", 1.0f);
    pumpMessages();
    EXPECT_EQ (editor->getMathToggle().getButtonText(), "MATH ON");

    const auto from = positionOf (3);
    dragWithMouse (*editor, from, from.translated (30.0f, -30.0f));
    // These are the values of the default curve, so the drag has written nothing.
    EXPECT_FLOAT_EQ (tree.get ("ixenPass1Point3Drive"), 12.0f);
    EXPECT_FLOAT_EQ (tree.get ("ixenPass1Point3Reduction"), 0.19f);
}

TEST_F (DriveReductionEditorTest, ChangesOfTheShownCurveMoveItAndOtherCurvesDoNot)
{
    build (Mode::Simple);
    tree.set ("simplePoint3Reduction", -0.3f);
    tree.set ("simplePoint2Drive", 7.0f);
    tree.set ("standardPoint3Reduction", 0.9f);

    // No messages are pumped after the writes, so on the message thread the cache must follow a
    // parameter at once. The write to the Standard curve has the same point number and would show
    // here as 0.9 if types were mixed up.
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (3).reduction, -0.3f);
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (2).drive, 7.0f);
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (3).drive, 11.0f);
}

TEST_F (DriveReductionEditorTest, ATypeButtonSwitchesTheCurve)
{
    build();
    // triggerClick only posts the click, so nothing changes until the messages are pumped.
    editor->getTypeButton (3).triggerClick();
    pumpMessages();

    EXPECT_EQ (editor->getMode(), Mode::Enhanced);
    EXPECT_NEAR (editor->getInterpolatedReduction (15.0f), 0.29f, 1.0e-6f);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (editor->getTypeButton (i).getToggleState(), i == 3);

    // The button of the type already shown stays selected.
    editor->getTypeButton (3).triggerClick();
    pumpMessages();
    EXPECT_TRUE (editor->getTypeButton (3).getToggleState());
}

TEST_F (DriveReductionEditorTest, AutomationOnAnotherThreadEndsInTheCacheWhileTheMessageThreadReloads)
{
    build();
    std::atomic<bool> running { true };
    std::thread automation ([this, &running]
    {
        for (int i = 0; running.load() && i < 4000; ++i)
            tree.set ("ixenPass1Point3Reduction", (float) (i % 200) / 200.0f - 0.5f);

        // The loop writes values from -0.5 to 0.495, so 0.625 can only come from this last write,
        // which is made however the loop ends.
        tree.set ("ixenPass1Point3Reduction", 0.625f);
    });

    for (int i = 0; i < 200; ++i)
        editor->initializeCurveFromMode();

    running = false;
    // Joining before the poll guarantees that the last write has been made. Polling first could
    // leave an earlier value in the cache.
    automation.join();
    editor->pollPendingWork();

    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (3).reduction, 0.625f);
}

// The dragged editor ignores changes while the drag lasts; those made to other points of its curve in
// the meantime, by automation on the message thread or another one, are shown once the drag ends.
TEST_F (DriveReductionEditorTest, ChangesMadeDuringADragAreShownAfterTheRelease)
{
    build();
    const auto from = positionOf (2);
    // The drag is sent by hand rather than through dragWithMouse, because the other changes have
    // to arrive between the last move and the release.
    editor->mouseDown (mouseAt (*editor, from));
    editor->mouseDrag (mouseAt (*editor, from.translated (10.0f, -10.0f)));

    tree.set ("ixenPass1Point4Reduction", -0.4f);
    std::thread automation ([this] { tree.set ("ixenPass1Point1Drive", 2.5f); });
    automation.join();

    editor->mouseUp (mouseAt (*editor, from.translated (10.0f, -10.0f), {}));
    editor->pollPendingWork();

    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (4).reduction, -0.4f);
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (1).drive, 2.5f);
    // The reload after the release must not put the dragged point back, so its cached values have
    // to match what the drag wrote.
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (2).drive, tree.get ("ixenPass1Point2Drive"));
    EXPECT_FLOAT_EQ (editor->getCurve().getPoint (2).reduction, tree.get ("ixenPass1Point2Reduction"));
}

TEST_F (DriveReductionEditorTest, ShowsTheOperatingPointOfItsOwnTypeOnly)
{
    IXENLimiterAudioProcessor processor;
    loadEnglishTexts();
    DriveReductionEditor withProcessor (processor.getParameterTree(), &processor, Mode::Standard);
    host.addAndMakeVisible (withProcessor);
    withProcessor.setBounds (0, 0, 500, 300);
    // The pixel where the marker for drive 6 and reduction 0.5 will be drawn, sampled before and
    // after the values are published.
    const auto operatingPixel = withProcessor.pointPosition (6.0f, 0.5f).roundToInt();

    const auto pixel = [&withProcessor, operatingPixel]
    {
        auto image = withProcessor.createComponentSnapshot (withProcessor.getLocalBounds());
        return image.getPixelAt (operatingPixel.x, operatingPixel.y);
    };

    const auto without = pixel();
    // Type 2 is the one a Standard editor shows. The published flag is set after the values it
    // announces.
    processor.driveCurveType = 2;
    processor.driveCurveDriveDb = 6.0f;
    processor.driveCurveReduction = 0.5f;
    processor.driveCurvePublished = true;
    withProcessor.pollPendingWork();
    EXPECT_NE (pixel(), without);

    processor.driveCurveType = 1;
    // There is no poll between the change of type and this snapshot, so painting itself has to
    // respect the current type.
    EXPECT_EQ (pixel(), without);
}

TEST_F (DriveReductionEditorTest, ReadsTheOperatingPointEvery33MillisecondsOfDisplayFrames)
{
    brisolan::test::ManualPacerClock clock;
    IXENLimiterAudioProcessor processor;
    loadEnglishTexts();
    DriveReductionEditor withProcessor (processor.getParameterTree(), &processor, Mode::Standard);
    host.addAndMakeVisible (withProcessor);
    withProcessor.setBounds (0, 0, 500, 300);
    brisolan::test::RepaintRecorder repaints (withProcessor);

    processor.driveCurveType = 2;
    processor.driveCurveDriveDb = 6.0f;
    processor.driveCurvePublished = true;

    // Frames of a 100 Hz display: the point is read at the fourth frame, the first one a period on.
    for (int frame = 1; frame <= 3; ++frame)
    {
        // Three frames bring the clock to 30 ms, still short of 33. The fourth reaches 40 ms and
        // is the first that may read the point.
        clock.advance (10.0);
        host.frame();
    }

    EXPECT_EQ (repaints.count(), 0);
    clock.advance (10.0);
    host.frame();
    EXPECT_EQ (repaints.count(), 1);

    // A point that stands still is not painted again.
    for (int frame = 0; frame < 20; ++frame)
    {
        clock.advance (10.0);
        host.frame();
    }

    // The 20 further frames cover 200 ms and thus several reading periods, yet an unchanged point
    // adds no repaint.
    EXPECT_EQ (repaints.count(), 1);
}

//==============================================================================
class MultibandEditorPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadEnglishTexts();
        // The panel gets no bounds from the test, so the width checked below is one it sets
        // itself.
        panel = std::make_unique<MultibandEditorPanel> (tree.state, nullptr);
        host.setSize (1000, 1000);
        host.addAndMakeVisible (*panel);
        pumpMessages();
    }

    void TearDown() override
    {
        panel.reset();
        pumpMessages();
    }

    LimiterTree tree;
    juce::Component host;
    std::unique_ptr<MultibandEditorPanel> panel;
};

TEST_F (MultibandEditorPanelTest, ShowsOneEditorAtATime)
{
    EXPECT_EQ (panel->getBounds().getWidth(), 500);
    // The button keeps 12 pixels from the right edge: 500 - 12 - 30 = 458.
    EXPECT_EQ (panel->getCloseButton().getBounds(), juce::Rectangle<int> (458, 12, 30, 30));

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel->getEditor (i).isVisible(), i == 0);
        EXPECT_EQ (panel->getTab (i).getToggleState(), i == 0);
    }

    // Editors and tabs share one index order, in which Simple is 1 and Standard is 2.
    panel->switchToCurveType (DriveReductionMode::Standard);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel->getEditor (i).isVisible(), i == 2);
        EXPECT_EQ (panel->getTab (i).getToggleState(), i == 2);
    }

    EXPECT_EQ (panel->getEditor (2).getBounds(), panel->getLocalBounds());
}

TEST_F (MultibandEditorPanelTest, ShowingThePanelReloadsTheCurveChangedWhileItWasHidden)
{
    panel->switchToCurveType (DriveReductionMode::Simple);
    panel->setVisible (false);

    // Changed while hidden, behind the listener's back, as a state restore can do before listeners exist.
    auto* parameter = tree.state.getParameter ("simplePoint1Reduction");
    // setValue changes the parameter without telling its listeners, so the editor cannot know of
    // it. The check that follows proves the cache is stale, so the later match must come from the
    // reload on showing.
    parameter->setValue (parameter->convertTo0to1 (0.7f));
    EXPECT_NE (panel->getEditor (1).getCurve().getPoint (1).reduction, 0.7f);

    panel->setVisible (true);
    EXPECT_FLOAT_EQ (panel->getEditor (1).getCurve().getPoint (1).reduction, 0.7f);
}
} // namespace
