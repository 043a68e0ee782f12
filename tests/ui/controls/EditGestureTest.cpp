/*
 * Operates the limiter slot panel and the multiband panel by drag, click, typed value and
 * drop-down, then compares the parameter with what a HostRecorder counted. Both panels share one
 * parameter tree, and the recorder listens on that tree's processor. It is created after the
 * panels are built and settled, so the counts start with the test's own edit. Tests that first set
 * a parameter replace the recorder to start again from zero. The per-parameter check and the total
 * number of begins work together: the first proves the expected gesture, the second that no other
 * parameter had one.
 */
#include "ControlsTestSupport.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/controls/MultibandEditorPanel.h"
#include "ui/parameters/EditGesture.h"

#include <gtest/gtest.h>

// Every way the panels edit a parameter reaches the host as one change gesture: one begin, the writes,
// one end, so that a host records one edit and touch or latch automation works.

namespace
{
using namespace controls_test;
using Column = ControlPanel::ColumnId;

class EditGestureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadEnglishTexts();
        host.setSize (2000, 2000);
        slotPanel = std::make_unique<LimiterSlotPanel> (tree.state);
        host.addAndMakeVisible (*slotPanel);
        slotPanel->setBounds (0, 0, 730, 800);
        multiband = std::make_unique<MultibandEditorPanel> (tree.state, nullptr);
        host.addAndMakeVisible (*multiband);
        multiband->setBounds (0, 800, 500, 300);
        pumpMessages();
        recorder = std::make_unique<HostRecorder> (tree.processor);
    }

    void TearDown() override
    {
        // The recorder goes first, then the panels, and the pump runs while the tree they were
        // attached to still exists.
        recorder.reset();
        multiband.reset();
        slotPanel.reset();
        pumpMessages();
    }

    ControlPanel& panel() { return slotPanel->getControlPanel(); }
    int index (const juce::String& id) { return recorder->indexOf (tree.state, id); }

    void expectOneGesture (const juce::String& id)
    {
        const auto i = index (id);
        EXPECT_EQ (recorder->begins[i], 1) << id;
        EXPECT_EQ (recorder->ends[i], 1) << id;
        // A drag may write several times within its gesture, so the number of changes has only a
        // lower limit. An identifier the host never heard of reads as 0 and fails.
        EXPECT_GE (recorder->changes[i], 1) << id;
    }

    LimiterTree tree;
    juce::Component host;
    std::unique_ptr<LimiterSlotPanel> slotPanel;
    std::unique_ptr<MultibandEditorPanel> multiband;
    std::unique_ptr<HostRecorder> recorder;
};

TEST_F (EditGestureTest, BuildingThePanelsWritesNoParameter)
{
    // The recorder from SetUp came too late to hear the panels being built, so everything is taken
    // down and built again with a recorder already listening.
    recorder.reset();
    multiband.reset();
    slotPanel.reset();
    pumpMessages();

    recorder = std::make_unique<HostRecorder> (tree.processor);
    slotPanel = std::make_unique<LimiterSlotPanel> (tree.state);
    host.addAndMakeVisible (*slotPanel);
    slotPanel->setBounds (0, 0, 730, 800);
    multiband = std::make_unique<MultibandEditorPanel> (tree.state, nullptr);
    host.addAndMakeVisible (*multiband);
    // Changing the language refreshes texts in controls that are bound to parameters, which must
    // not count as an edit either.
    slotPanel->localeChanged();
    panel().localeChanged();
    pumpMessages();

    EXPECT_TRUE (recorder->changes.empty());
    EXPECT_EQ (recorder->totalBegins, 0);
}

TEST_F (EditGestureTest, KnobDrag)
{
    auto& slider = panel().findKnob (Column::global, "threshold")->getSlider();
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    // Dragging down lowers the value. Five drag steps must still give a single begin and end.
    dragWithMouse (slider, centre, centre.translated (0.0f, 60.0f), 5);

    EXPECT_LT (tree.get ("threshold"), -1.0f);
    expectOneGesture ("threshold");
    EXPECT_EQ (recorder->totalBegins, 1);
}

TEST_F (EditGestureTest, KnobTypedValue)
{
    auto* knob = panel().findKnob (Column::global, "threshold");
    // What the value label does when the user presses return in its editor.
    const_cast<juce::Label&> (knob->getValueLabel()).setText ("-6", juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (tree.get ("threshold"), -6.0f);
    expectOneGesture ("threshold");
    EXPECT_EQ (recorder->totalBegins, 1);
}

TEST_F (EditGestureTest, KnobDoubleClickBackToDefault)
{
    tree.set ("ch_link", 0.7f);
    pumpMessages();
    // A fresh recorder leaves the preparing write of 0.7 out of the counts.
    recorder = std::make_unique<HostRecorder> (tree.processor);

    auto& slider = panel().findKnob (Column::global, "ch_link")->getSlider();
    slider.mouseDoubleClick (mouseAt (slider, slider.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::altModifier));

    EXPECT_FLOAT_EQ (tree.get ("ch_link"), 0.0f);
    expectOneGesture ("ch_link");
}

// Names a control instead of pointing to it, because the test table is set up before any panel
// exists. The fixture turns the name into a button once SetUp has run.
enum class Clicked
{
    toggle,
    statePill,
    modeButton,
    columnToggle,
    powerToggle,
    mathToggle
};

struct ClickCase
{
    const char* name;
    Clicked control;
    const char* parameterId;
};

// Adds the parameter interface to the existing fixture, so the click cases reuse its panels and
// recorder.
class EditGestureClicks : public EditGestureTest, public ::testing::WithParamInterface<ClickCase>
{
protected:
    juce::Button& button (Clicked control)
    {
        switch (control)
        {
            case Clicked::toggle:       return panel().findToggle (Column::multiband, "tone")->getButton();
            case Clicked::statePill:    return panel().getPeakDetectButton()->getButton();
            // The row itself must be a juce::Button, since the result of the cast is dereferenced.
            case Clicked::modeButton:   return *dynamic_cast<juce::Button*> (panel().findCustomRow (Column::pass1Standard, "standardAutoEnvModeL1S1"));
            case Clicked::columnToggle: return slotPanel->getColumnToggle (3);
            case Clicked::powerToggle:  return slotPanel->getPowerButton();
            case Clicked::mathToggle:   return multiband->getActiveEditor().getMathToggle();
        }

        return slotPanel->getPowerButton();
    }
};

TEST_P (EditGestureClicks, OneClickIsOneGesture)
{
    const auto& c = GetParam();
    // Comparing with the value before the click lets one test cover controls that start on and
    // controls that start off.
    const auto before = tree.get (c.parameterId);
    button (c.control).triggerClick();
    pumpMessages();

    EXPECT_NE (tree.get (c.parameterId), before);
    expectOneGesture (c.parameterId);
    EXPECT_EQ (recorder->totalBegins, 1);
}

INSTANTIATE_TEST_SUITE_P (Controls, EditGestureClicks, ::testing::Values (
    ClickCase { "toggle", Clicked::toggle, "tone" },
    ClickCase { "state_pill", Clicked::statePill, "isIxenMaxFilter" },
    ClickCase { "mode_button", Clicked::modeButton, "standardAutoEnvModeL1S1" },
    ClickCase { "column_toggle", Clicked::columnToggle, "safetyNavButton" },
    ClickCase { "power_toggle", Clicked::powerToggle, "limiter_bypass" },
    ClickCase { "math_toggle", Clicked::mathToggle, "useMathFunctions" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (EditGestureTest, DropDownPick)
{
    auto& combo = panel().getLimiter1TypeDropdown()->getComboBox();
    combo.setSelectedItemIndex (3, juce::sendNotificationAsync);
    // The selection notifies asynchronously, so the parameter has its new value only after the
    // pump.
    pumpMessages();

    EXPECT_EQ (juce::roundToInt (tree.get ("typeLimiter1Slot1")), 3);
    expectOneGesture ("typeLimiter1Slot1");
    EXPECT_EQ (recorder->totalBegins, 1);
}

TEST_F (EditGestureTest, WidthDrag)
{
    auto& p = panel();
    const juce::Point<float> edge ((float) p.getWidth() - 3.0f, 200.0f);
    p.mouseMove (mouseAt (p, edge));
    // The grip is 3 pixels inside the right edge. Dragging it 260 pixels left takes the panel from
    // 730 to about 470 pixels, which is increment 2.
    dragWithMouse (p, edge, edge.translated (-260.0f, 0.0f), 8);

    EXPECT_EQ (juce::roundToInt (tree.get ("controlPanelWidthIncrement")), 2);
    expectOneGesture ("controlPanelWidthIncrement");
    EXPECT_EQ (recorder->totalBegins, 1);
}

TEST_F (EditGestureTest, CurvePointDragIsOneGesturePerParameterItWrites)
{
    auto& editor = multiband->getActiveEditor();
    const auto point = editor.getCurve().getPoint (2);
    const auto from = editor.pointPosition (point.drive, point.reduction);
    // 40 pixels to the right add about 1.4 dB, which keeps point 2 below its limit of 11.5, and 30
    // pixels up add about 0.25 of reduction.
    dragWithMouse (editor, from, from.translated (40.0f, -30.0f), 6);

    EXPECT_GT (tree.get ("ixenPass1Point2Drive"), 8.0f);
    EXPECT_GT (tree.get ("ixenPass1Point2Reduction"), 0.12f);
    expectOneGesture ("ixenPass1Point2Drive");
    expectOneGesture ("ixenPass1Point2Reduction");
    // One begin for the drive and one for the reduction, however many steps the drag has.
    EXPECT_EQ (recorder->totalBegins, 2);
}

TEST_F (EditGestureTest, AnEndPointDragWritesOnlyItsReduction)
{
    auto& editor = multiband->getActiveEditor();
    const auto point = editor.getCurve().getPoint (5);
    const auto from = editor.pointPosition (point.drive, point.reduction);
    // The sideways part of the drag is there to be ignored: the drive stays at 20 and gets no
    // gesture of its own.
    dragWithMouse (editor, from, from.translated (-50.0f, 40.0f));

    expectOneGesture ("ixenPass1Point5Reduction");
    EXPECT_EQ (recorder->totalBegins, 1);
    EXPECT_FLOAT_EQ (tree.get ("ixenPass1Point5Drive"), 20.0f);
}

TEST_F (EditGestureTest, APressAndReleaseWithoutMovementTellsTheHostNothing)
{
    tree.set ("controlPanelWidthIncrement", 5.0f); // the 730 px the panel has
    pumpMessages();
    recorder = std::make_unique<HostRecorder> (tree.processor);

    auto& editor = multiband->getActiveEditor();
    const auto point = editor.getCurve().getPoint (1);
    const auto at = editor.pointPosition (point.drive, point.reduction);
    editor.mouseDown (mouseAt (editor, at));
    editor.mouseUp (mouseAt (editor, at, {}));

    auto& p = panel();
    const juce::Point<float> edge ((float) p.getWidth() - 3.0f, 200.0f);
    p.mouseMove (mouseAt (p, edge));
    // Here the mouse does move, but 20 pixels are too few to reach another increment, so the
    // parameter keeps its 5 and no gesture may begin.
    dragWithMouse (p, edge, edge.translated (20.0f, 0.0f));

    EXPECT_EQ (recorder->totalBegins, 0);
    // Must be tested without looking up an index first, as a lookup would add an entry.
    EXPECT_TRUE (recorder->changes.empty());
}

TEST_F (EditGestureTest, TheCloseButtonWritesTheDrivePanelOffEvenWhenItIsOff)
{
    auto closes = 0;
    multiband->onClose = [&closes] { ++closes; };
    multiband->getCloseButton().triggerClick();
    pumpMessages();

    EXPECT_EQ (closes, 1);
    // A value of 0 proves little when the panel was already off, so the begin and end counts below
    // are what show that the button wrote it.
    EXPECT_FLOAT_EQ (tree.get ("nav3_button"), 0.0f);
    EXPECT_EQ (recorder->begins[index ("nav3_button")], 1);
    EXPECT_EQ (recorder->ends[index ("nav3_button")], 1);
}
} // namespace
