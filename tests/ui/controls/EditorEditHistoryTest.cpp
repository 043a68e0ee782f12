/*
 * Drives real controls in a visible plug-in window and checks the same edit in three places: the
 * parameter's value, the gestures a recorder counts and the edit history. Each parameterised case
 * pairs one action with the ids it writes. The test notes the old values, starts recording,
 * performs the action, waits for both gestures and row, then compares. Order matters, because
 * whatever runs before the recorder starts must stay out of the counts. A second fixture reuses
 * the same set-up to click the pills that open and close the editor's panels.
 */
#include "ControlsTestSupport.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/controls/MultibandEditorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "ui/meters/MeterRowSectionWithSlider.h"

#include <gtest/gtest.h>

// A control used inside the editor the host opens, with the mouse or by typing, reaches the processor as
// one change gesture per parameter it writes and leaves exactly one new row in the edit history.

namespace
{
using namespace controls_test;
using Column = ControlPanel::ColumnId;

enum class Edit
{
    knobDrag,
    knobTyped,
    toggleClick,
    pillClick,
    typeDropDown,
    sliderRowDrag,
    sliderRowTyped,
    curvePointDrag,
    widthDrag
};

struct EditCase
{
    // Used as the suffix of the generated test name, so it must be unique and free of spaces.
    const char* name;
    Edit edit;
    // Both the ids to compare and the expected gesture total: two ids mean two begins and two ends
    // overall.
    std::vector<const char*> parameterIds;
};

class EditorEditHistory : public ::testing::TestWithParam<EditCase>
{
protected:
    void SetUp() override
    {
        loadEnglishTexts();
        processor = std::make_unique<IXENLimiterAudioProcessor>();
        // The caller owns the editor returned here, and TearDown deletes it. If the cast fails,
        // the assertion ends SetUp early, but TearDown still runs and must cope with members that
        // are null.
        editor = dynamic_cast<MasterEditor*> (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        window = std::make_unique<juce::DocumentWindow> ("Brisolan Limiter", juce::Colours::black, 0);
        // The window only borrows the editor, and true makes it take the editor's size.
        window->setContentNonOwned (editor, true);
        window->setVisible (true);
        pumpFor (100);

        main = editor->getMainEditor();
        ASSERT_NE (main, nullptr);
        slotPanel = dynamic_cast<LimiterSlotPanel*> (main->findWorkspaceChild ("limiterSlotPanel"));
        multiband = dynamic_cast<MultibandEditorPanel*> (main->findWorkspaceChild ("multibandEditorPanel"));
        ASSERT_NE (slotPanel, nullptr);
        ASSERT_NE (multiband, nullptr);
    }

    void TearDown() override
    {
        // The recorder was built on the processor, so it goes first. The editor is taken out of
        // the window before the window closes, then deleted, and the processor outlives them all.
        recorder.reset();

        if (window != nullptr)
            window->clearContentComponent();

        window.reset();
        delete editor;
        pumpMessages();
        processor.reset();
    }

    float plain (const juce::String& id)
    {
        // getValue() is normalised to 0..1, while the history row holds the value in the
        // parameter's own range, so it is converted before comparing. The id has to exist in the
        // tree.
        auto* parameter = processor->getParameterTree().getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // The value the history row holds for a parameter.
    static juce::var rowValue (const ProductState::Row& row, const juce::String& id)
    {
        // An id the row lacks gives an invalid child and a void var, which reads as 0 when cast to
        // float.
        return row.mainState.getChildWithProperty ("id", id).getProperty ("value");
    }

    void startRecording()
    {
        // Lets messages left from opening the editor or a panel run first, so that their gestures
        // are not counted as part of the edit.
        pumpFor (50);
        recorder = std::make_unique<HostRecorder> (*processor);
    }

    const ProductState::History& history() const { return processor->getProductState().getHistory(); }

    // A failed ASSERT in here returns from this method only; the test then carries on to its wait.
    void perform (Edit edit)
    {
        auto& panel = slotPanel->getControlPanel();

        switch (edit)
        {
            case Edit::knobDrag:
            {
                auto& slider = panel.findKnob (Column::global, "threshold")->getSlider();
                const auto centre = slider.getLocalBounds().getCentre().toFloat();
                dragWithMouse (slider, centre, centre.translated (0.0f, 60.0f), 6);
                break;
            }
            case Edit::knobTyped:
            {
                // showEditor() is not const but the knob hands out a const label, hence the cast.
                auto& label = const_cast<juce::Label&> (panel.findKnob (Column::global, "threshold")->getValueLabel());
                label.showEditor();
                ASSERT_NE (label.getCurrentTextEditor(), nullptr);
                label.getCurrentTextEditor()->setText ("-6", false);
                // false means the typed text is kept, so closing the editor commits it; true would
                // discard it and nothing would change.
                label.hideEditor (false);
                break;
            }
            case Edit::toggleClick:
                // triggerClick() only posts the click. It takes effect while the test pumps
                // messages afterwards, not before this method returns.
                panel.findToggle (Column::multiband, "tone")->getButton().triggerClick();
                break;
            case Edit::pillClick:
                panel.getPeakDetectButton()->getButton().triggerClick();
                break;
            case Edit::typeDropDown:
                // Indexes start at 0, so this picks the third item. It has to differ from the
                // current choice, as choosing the same item again notifies nobody.
                panel.getLimiter1TypeDropdown()->getComboBox().setSelectedItemIndex (2, juce::sendNotificationAsync);
                break;
            case Edit::sliderRowDrag:
            {
                auto& slider = *main->getMeterRow()->getRowSection (0).getSlider();
                const auto centre = slider.getLocalBounds().getCentre().toFloat();
                dragWithMouse (slider, centre, centre.translated (30.0f, 0.0f), 6);
                break;
            }
            case Edit::sliderRowTyped:
            {
                auto& label = main->getMeterRow()->getRowSection (0).getValueLabel();
                label.showEditor();
                ASSERT_NE (label.getCurrentTextEditor(), nullptr);
                label.getCurrentTextEditor()->setText ("3.5", false);
                label.hideEditor (false);
                break;
            }
            case Edit::curvePointDrag:
            {
                auto& curveEditor = multiband->getActiveEditor();
                // Point 2 is the one whose drive and reduction parameters the case lists. Its
                // curve values are turned into a pixel position so that the press lands on it, and
                // the drag goes both right and up so that both parameters change.
                const auto point = curveEditor.getCurve().getPoint (2);
                const auto from = curveEditor.pointPosition (point.drive, point.reduction);
                dragWithMouse (curveEditor, from, from.translated (40.0f, -30.0f), 6);
                break;
            }
            case Edit::widthDrag:
            {
                // Grabs the panel 3 px inside its right edge. A move to that spot comes before the
                // press, as with a real pointer, and the drag then pulls 180 px to the right.
                const juce::Point<float> edge ((float) panel.getWidth() - 3.0f, 200.0f);
                panel.mouseMove (mouseAt (panel, edge));
                dragWithMouse (panel, edge, edge.translated (180.0f, 0.0f), 8);
                break;
            }
        }
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    MasterEditor* editor = nullptr;
    IXENLimiterAudioProcessorEditorV2* main = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
    LimiterSlotPanel* slotPanel = nullptr;
    MultibandEditorPanel* multiband = nullptr;
    std::unique_ptr<HostRecorder> recorder;
};

TEST_P (EditorEditHistory, OneGesturePerParameterAndOneHistoryRow)
{
    const auto& c = GetParam();

    // Done before recording starts, so the pill's own click is not counted with the drag. The wait
    // also asks for a width above 0, because the drag begins from a position computed in the curve
    // editor.
    if (c.edit == Edit::curvePointDrag)
    {
        // The drive-curve area is shown from the control panel's DRIVE pill.
        slotPanel->getControlPanel().getDrivePanelButton()->getButton().triggerClick();
        ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return multiband->isShowing() && multiband->getActiveEditor().getWidth() > 0; }))
            << "the drive-curve area never showed";
    }

    std::vector<float> before;

    for (auto* id : c.parameterIds)
        before.push_back (plain (id));

    startRecording();
    // Read after startRecording() has pumped, so a row still on its way from the set-up is already
    // included.
    const auto rowsBefore = history().size();
    ASSERT_GT (rowsBefore, 0);
    // The new row is recognised by the size growing, which needs room below the maximum.
    ASSERT_LT (rowsBefore, history().getMaxRows());

    perform (c.edit);

    // Gestures and row may arrive at different times, so the wait needs both. It accepts more than
    // expected; the exact counts are checked further down.
    const auto recorded = brisolan::test::pumpUntil ([&]
    {
        return history().size() > rowsBefore && recorder->totalEnds >= (int) c.parameterIds.size();
    });
    ASSERT_TRUE (recorded) << "the edit's gestures or its history row never came";
    pumpFor (50);   // room for a second row or gesture, which must not come

    for (size_t i = 0; i < c.parameterIds.size(); ++i)
    {
        const juce::String id (c.parameterIds[i]);
        const auto index = recorder->indexOf (processor->getParameterTree(), id);
        EXPECT_NE (plain (id), before[i]) << id;
        // One begin and one end even for a drag of many moves: the moves must share a gesture.
        EXPECT_EQ (recorder->begins[index], 1) << id;
        EXPECT_EQ (recorder->ends[index], 1) << id;
    }

    // The totals also catch gestures on parameters the case does not list, which the loop above
    // cannot see.
    EXPECT_EQ (recorder->totalBegins, (int) c.parameterIds.size());
    EXPECT_EQ (recorder->totalEnds, (int) c.parameterIds.size());

    ASSERT_EQ (history().size(), rowsBefore + 1);
    // The index counts from 0: with 3 rows before, the size becomes 4 and the new row, now the
    // current one, is at index 3.
    EXPECT_EQ (history().getIndex(), rowsBefore);

    const auto& row = history().getRow (history().getIndex());

    // Compares the stored value with the live one, so a row written before the edit's last change
    // would fail. The small tolerance allows for rounding.
    for (auto* id : c.parameterIds)
        EXPECT_NEAR ((float) rowValue (row, id), plain (id), 1.0e-4f) << id;
}

INSTANTIATE_TEST_SUITE_P (Controls, EditorEditHistory, ::testing::Values (
    EditCase { "knob_drag", Edit::knobDrag, { "threshold" } },
    EditCase { "knob_typed", Edit::knobTyped, { "threshold" } },
    EditCase { "toggle_click", Edit::toggleClick, { "tone" } },
    EditCase { "state_pill_click", Edit::pillClick, { "isIxenMaxFilter" } },
    EditCase { "type_drop_down", Edit::typeDropDown, { "typeLimiter1Slot1" } },
    EditCase { "slider_row_drag", Edit::sliderRowDrag, { "input" } },
    EditCase { "slider_row_typed", Edit::sliderRowTyped, { "input" } },
    EditCase { "curve_point_drag", Edit::curvePointDrag, { "ixenPass1Point2Drive", "ixenPass1Point2Reduction" } },
    EditCase { "width_drag", Edit::widthDrag, { "controlPanelWidthIncrement" } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace

namespace
{
// Run with TEST_F, so GetParam() has no value here. That works because the inherited SetUp,
// TearDown and helpers never call it.
class EditorPanelPills : public EditorEditHistory {};

TEST_F (EditorPanelPills, DriveAndTestPillsOpenAndCloseTheEditorsPanels)
{
    auto& panel = slotPanel->getControlPanel();
    auto* reserve = main->findWorkspaceChild ("reservePanel");
    ASSERT_NE (reserve, nullptr);
    ASSERT_FALSE (main->isDrivePanelVisible());

    // Each click is posted, so messages are pumped before the panel's state is read.
    panel.getDrivePanelButton()->getButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (main->isDrivePanelVisible());
    EXPECT_TRUE (multiband->isShowing());
    EXPECT_GT (multiband->getHeight(), 0);

    panel.getTestPanelButton()->getButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (main->isReservePanelVisible());
    EXPECT_TRUE (reserve->isVisible());

    // The curve area's own close button closes it and the pill follows.
    multiband->getCloseButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (main->isDrivePanelVisible());
    EXPECT_FALSE (panel.getDrivePanelButton()->getButton().getToggleState());

    // The same pill closes what it opened, so this second click must hide the panel again.
    panel.getTestPanelButton()->getButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (main->isReservePanelVisible());
}
} // namespace
