/*
 * Tests the outer editor, the one a host is given, which holds the main editor and looks after
 * saved size, resize limits, display scale and the account overlay. Sizes take a round trip
 * through the processor's state: they are written there some time after a resize, and read,
 * checked and fitted to the display when the next editor opens. The most recent editor and the
 * theme manager's list of editors are shared by the whole process, so an editor that is left open
 * would show up in the tests that follow. Parts that need a real window are skipped or cut short
 * when there is no display.
 */
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/controls/ControlPanel.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "support/Screenshots.h"
#include "support/ScopedNoDisplays.h"
#include "support/TestDisplays.h"
#include "ui/theme/ThemeManager.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// What the size rules give on the display the tests run on (none when there is no display).
juce::Point<int> onThisDisplay (juce::Point<int> size)
{
    // Stays empty without a display, and the size rules then have no area to fit the size to.
    std::optional<juce::Rectangle<int>> userArea;

    if (const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        userArea = primary->userArea;

    return EditorSizeRules::clampToUserArea (size, 900, 560, userArea);
}

// The caller owns the editor that createEditor() returns. The result is null if it is not a
// MasterEditor.
std::unique_ptr<MasterEditor> openEditor (IXENLimiterAudioProcessor& processor)
{
    return std::unique_ptr<MasterEditor> (dynamic_cast<MasterEditor*> (processor.createEditor()));
}
} // namespace

// A saved size and the size expected from it, before it is fitted to the display. A saved width of
// 0 means that nothing is stored.
struct SavedSizeCase
{
    const char* name;
    int savedWidth, savedHeight, width, height;
};

class MasterEditorSavedSize : public ::testing::TestWithParam<SavedSizeCase> {};

TEST_P (MasterEditorSavedSize, OpensAtTheSavedSizeOnlyWhenItIsValid)
{
    const auto& c = GetParam();
    auto processor = editor_test::makeProcessor();

    // Has to be written before the editor opens, as the size is read only then.
    if (c.savedWidth > 0)
        EditorSizeRules::writeSavedSize (processor->getParameterTree().state, c.savedWidth, c.savedHeight);

    auto editor = openEditor (*processor);
    ASSERT_NE (editor, nullptr);

    // The expected size goes through the same fitting as the editor's, so the test also holds on a
    // display smaller than the size in the case.
    const auto expected = onThisDisplay ({ c.width, c.height });
    EXPECT_EQ (editor->getWidth(), expected.x);
    EXPECT_EQ (editor->getHeight(), expected.y);
    EXPECT_EQ (editor->getMainEditor()->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 900);
    EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 560);
}

// 1200 x 500 is below the minimum height of 560. 2550 x 1000 has a ratio of 2.55 and is refused,
// while 2.0 and 1.0 are accepted. 3000 x 2000 has a ratio of 1.5, so it is the size itself that is
// refused. Each refusal falls back to 960 x 780 as a whole; nothing is kept from the saved pair.
INSTANTIATE_TEST_SUITE_P (Sizes, MasterEditorSavedSize, ::testing::Values (
    SavedSizeCase { "nothing_saved", 0, 0, 960, 780 },
    SavedSizeCase { "too_low", 1200, 500, 960, 780 },
    SavedSizeCase { "too_wide_a_ratio", 2550, 1000, 960, 780 },
    SavedSizeCase { "too_large", 3000, 2000, 960, 780 },
    SavedSizeCase { "square", 1000, 1000, 1000, 1000 },
    SavedSizeCase { "minimum", 900, 560, 900, 560 },
    SavedSizeCase { "wide", 1200, 600, 1200, 600 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (MasterEditor, SavesItsSizeOnceAfterResizingAndNothingWhenClosedFirst)
{
    auto processor = editor_test::makeProcessor();
    auto& tree = processor->getParameterTree().state;
    auto editor = openEditor (*processor);
    // Pumps messages until both properties match, as the save comes some time after the resize;
    // false means that it never came.
    const auto savedSizeBecomes = [&tree] (int width, int height)
    {
        return brisolan::test::pumpUntil ([&tree, width, height]
        {
            return (int) tree.getProperty (EditorSizeRules::savedWidthProperty) == width
                && (int) tree.getProperty (EditorSizeRules::savedHeightProperty) == height;
        });
    };
    // The opening size is saved too. Waiting for it here keeps that write from mixing with those
    // of the resizes below.
    ASSERT_TRUE (savedSizeBecomes (editor->getWidth(), editor->getHeight())) << "the opening size was never saved";

    editor->setSize (1000, 700);
    editor->setSize (1040, 720);
    ASSERT_TRUE (savedSizeBecomes (1040, 720)) << "the size reached by the resizes was never saved";
    EXPECT_EQ (EditorSizeRules::readSavedSize (tree), juce::Point<int> (1040, 720));

    // A window sized outside the accepted ratio is stored as it is, and ignored when the editor opens again.
    editor->setSize (900, 1000);
    // 900 / 1000 is a ratio of 0.9. Writing does not judge the size; reading does.
    EXPECT_TRUE (savedSizeBecomes (900, 1000)) << "a size outside the accepted ratio was not stored";

    editor->setSize (1100, 800);
    // Closed before the save of 1100 x 800 is due. The pumping below leaves time for a save that
    // had survived the editor, and the stored width is still 900.
    editor.reset();
    editor_test::pumpFor (350);
    EXPECT_EQ ((int) tree.getProperty (EditorSizeRules::savedWidthProperty), 900);

    editor = openEditor (*processor);
    // The stored 900 x 1000 is refused on reading, so the editor opens at the default size.
    EXPECT_EQ (editor->getWidth(), onThisDisplay ({ 960, 780 }).x);
}

TEST (MasterEditor, NewestEditorIsTheFallbackParent)
{
    // Two processors stand for two instances of the plugin loaded into one process.
    auto first = editor_test::makeProcessor();
    auto second = editor_test::makeProcessor();

    auto older = openEditor (*first);
    EXPECT_EQ (MasterEditor::getMostRecentEditor(), older.get());

    auto newer = openEditor (*second);
    EXPECT_EQ (MasterEditor::getMostRecentEditor(), newer.get());
    EXPECT_EQ (Theme::ThemeManager::getInstance().getEditorRoots().size(), 2);

    // The second instance received the process's theme into its own state.
    EXPECT_TRUE (second->getParameterTree().state.hasProperty ("theme_seed_accent_primary"));

    // Closing the older editor must not disturb the entry of the newer one, which is still open.
    older.reset();
    EXPECT_EQ (MasterEditor::getMostRecentEditor(), newer.get());

    newer.reset();
    // With the last editor gone the pointer is null and does not point at a destroyed editor.
    EXPECT_EQ (MasterEditor::getMostRecentEditor(), nullptr);
    EXPECT_TRUE (Theme::ThemeManager::getInstance().getEditorRoots().isEmpty());
}

TEST (MasterEditor, InitialLayoutSyncWaitsUntilTheEditorIsOnScreen)
{
    auto processor = editor_test::makeProcessor();
    auto editor = openEditor (*processor);

    editor_test::pumpMessages();
    // The editor has no window yet, so pumping messages alone must not bring the sync about.
    EXPECT_FALSE (editor->isInitialLayoutSynced());

    // The first half holds without a display; only the rest needs one, so the test ends here and
    // is not reported as skipped.
    if (! brisolan::test::hasDisplay())
        return;

    brisolan::test::prepareX11ForWindows();
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor_test::pumpMessages();
    EXPECT_TRUE (editor->isInitialLayoutSynced());
    editor->removeFromDesktop();
}

// On a window, the editor's frames run the processor's deferred work and the parameter relays' deliveries,
// so that their timers only rest: a preparation the audio thread leaves is made, and a host's automation on
// its audio thread reaches a control. Closed, the editor hands both back to their own timers at once.
TEST (MasterEditor, RunsTheDeferredWorkAndTheRelaysOnItsFramesWhileItIsOpen)
{
    if (! brisolan::test::hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto processor = editor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    // The processor has to be prepared before processBlock() runs further down.
    processor->prepareToPlay (48000.0, 512);

    // The poll is one object shared by all who hold such a pointer. Holding one here keeps it
    // alive after the editor closes, when its tick is still examined through the reference below.
    juce::SharedResourcePointer<ParameterRelayPoll> relayPoll;
    juce::ToggleButton button;
    // The attachment refers to the button, so the button is declared first and outlives it.
    RelayedButtonAttachment attachment (tree, "limiter_bypass", button);
    auto& deferredWork = processor->getDeferredWork();
    auto& relays = relayPoll->getTick();

    auto editor = openEditor (*processor);
    brisolan::test::prepareX11ForWindows();
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return deferredWork.isRidingFrames() && relays.isRidingFrames(); }));

    processor->requestReset (resetFull);
    // A thread of its own plays the audio thread for one silent block. The join makes sure that
    // the block is over before the flag is read, and as no message has been pumped since, the
    // preparation must still be pending.
    std::thread ([&processor]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }).join();
    ASSERT_TRUE (processor->isFullPreparationPending());
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! processor->isFullPreparationPending(); }));

    // The parameter changes off the message thread, so the button can follow only when the relay
    // delivers the change during the pumping.
    std::thread ([&tree] { editor_test::setPlain (tree, "limiter_bypass", 1.0f); }).join();
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return button.getToggleState(); }));

    editor->removeFromDesktop();
    editor.reset();
    // Nothing is pumped between the closing and these checks: both must be back on their own
    // timers by the time the destructor returns.
    EXPECT_FALSE (deferredWork.isRidingFrames());
    EXPECT_EQ (deferredWork.getTimerPeriodMs(), IXENLimiterAudioProcessor::deferredWorkPeriodMs);
    EXPECT_FALSE (relays.isRidingFrames());
    EXPECT_EQ (relays.getTimerPeriodMs(), ParameterRelayPoll::intervalMs);

    // With no editor, the timers do the work.
    std::thread ([&tree] { editor_test::setPlain (tree, "limiter_bypass", 0.0f); }).join();
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! button.getToggleState(); }));
    // Balances the prepareToPlay() call above.
    processor->releaseResources();
}

// Dragging the control panel's edge to a wider step widens the window when the limiter panel no longer fits
// beside the navigation; a narrower step lowers the minimum again and leaves the size alone.
TEST (MasterEditor, ControlPanelWidthStepsMoveTheMinimumAndGrowTheEditor)
{
    auto processor = editor_test::makeProcessor();
    auto editor = openEditor (*processor);
    editor->setSize (960, 780);
    editor_test::pumpMessages();

    auto limitChanges = 0;
    editor->onResizeLimitsChanged = [&limitChanges] { ++limitChanges; };

    auto* increment = processor->getParameterTree().getParameter ("controlPanelWidthIncrement");
    ASSERT_NE (increment, nullptr);
    // Read anew at each call, as the limits change while the test waits.
    const auto minimumWidth = [&editor] { return editor->getConstrainer()->getMinimumWidth(); };

    EXPECT_EQ (minimumWidth(), 900);

    // The value is normalised, so 1 is the widest step. The navigation's 180, 730 and 200 add up
    // to 1110, which is more than the present 960, so the window has to grow along with its
    // minimum.
    increment->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return minimumWidth() == 180 + 730 + 200; }));
    EXPECT_EQ (editor->getWidth(), 180 + 730 + 200);
    EXPECT_EQ (editor->getMainEditor()->getWidth(), editor->getWidth());
    EXPECT_GT (limitChanges, 0);

    increment->setValueNotifyingHost (0.0f);
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return minimumWidth() == 900; }));
    // The minimum is back at 900, but the window keeps its 1110.
    EXPECT_EQ (editor->getWidth(), 180 + 730 + 200);
}

// The account overlay lies hidden over the whole editor until it is asked for, then covers it in front;
// reaching the signed-in view hands back to the editor, which hides it.
TEST (MasterEditorAccountOverlay, ShowsOverTheWholeEditorAndHidesWhenSignedIn)
{
    auto processor = editor_test::makeProcessor();
    auto editor = openEditor (*processor);
    ASSERT_NE (editor, nullptr);
    auto* overlay = editor->getAuthOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_FALSE (overlay->isVisible());
    // The overlay is laid out even while it is hidden, so it has the right size at the moment it
    // is shown.
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());

    editor->showAuthOverlay (AuthLandingOverlay::View::logIn);
    EXPECT_TRUE (overlay->isVisible());
    // A higher child index lies nearer the front.
    EXPECT_GT (editor->getIndexOfChildComponent (overlay), editor->getIndexOfChildComponent (editor->getMainEditor()));
    EXPECT_EQ (overlay->getCurrentView(), AuthLandingOverlay::View::logIn);
    EXPECT_EQ (overlay->getSignupDialog()->mode, AuthSignupDialog::Mode::logIn);

    editor->setSize (1300, 900);
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());

    // The test changes only the overlay's view; that it is hidden afterwards shows that the editor
    // was told.
    overlay->setView (AuthLandingOverlay::View::signedIn);
    EXPECT_FALSE (overlay->isVisible());
}

namespace
{
// Clicks the arrow that switches the editor's meters between the row and the column, on whichever shows.
void clickMeterLayoutArrow (IXENLimiterAudioProcessorEditorV2& editor)
{
    // Only the visible layout gets the click, and with neither visible nothing is clicked. The
    // click is posted, so messages are pumped before returning.
    if (auto* row = editor.getMeterRow(); row != nullptr && row->isVisible())
        row->getRowSection (2).getLayoutArrow().getButton().triggerClick();
    else if (auto* column = editor.getMeterContainer(); column != nullptr && column->isVisible())
        column->getColumnSection (2).getLayoutArrow().getButton().triggerClick();
    editor_test::pumpMessages();
}

juce::Rectangle<int> inEditor (IXENLimiterAudioProcessorEditorV2& editor, juce::Component& c)
{
    // A scroll bar's own bounds are relative to its parent, deep inside the panel, so they are
    // converted to the editor's coordinates before they are compared.
    return editor.getLocalArea (&c, c.getLocalBounds());
}
} // namespace

// Switching the meters from the row to the column and back keeps the window's size and its limits; the
// column takes its room inside: the limiter panel, its scroll bars and the graph inspector end before it.
TEST (MasterEditor, MeterColumnTakesItsRoomInsideTheWindow)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = editor_test::makeProcessor();

    {
        auto editor = openEditor (*processor);
        editor->setSize (960, 780);
        editor_test::pumpMessages();
        // The rectangle is only a holder for the four limits, so that one comparison covers them
        // all and a failure prints them together.
        const auto limits = [&editor] { auto* c = editor->getConstrainer(); return juce::Rectangle<int> (c->getMinimumWidth(), c->getMinimumHeight(), c->getMaximumWidth(), c->getMaximumHeight()); };
        const auto before = limits();

        // The first click shows the column and the second brings the row back; the loop variable
        // is the visibility expected of the column.
        for (auto column : { true, false })
        {
            clickMeterLayoutArrow (*editor->getMainEditor());
            ASSERT_EQ (editor->getMainEditor()->getMeterContainer()->isVisible(), column);
            // Gives a resize that the switch might have posted the time to arrive before the size
            // is checked.
            editor_test::pumpFor (50);
            EXPECT_EQ (editor->getWidth(), 960) << (column ? "column" : "row");
            EXPECT_EQ (editor->getHeight(), 780) << (column ? "column" : "row");
            EXPECT_EQ (limits(), before) << (column ? "column" : "row");
        }
    }

    // The range from the smallest size to the largest, with the default size among them.
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 }, { 1400, 900 }, { 2550, 2040 } };

    for (const auto size : sizes)
    {
        for (const auto split : { false, true })
        {
            const auto name = size.toString() + (split ? " split" : "");
            // The main editor is used without the outer one here, so the size is exactly the one
            // given and is not fitted to the display.
            IXENLimiterAudioProcessorEditorV2 editor (*processor, processor->getParameterTree());
            editor.setBounds (0, 0, size.x, size.y);
            editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
            editor.setRightColumnOpen (split);
            editor_test::pumpMessages();
            // Taken while the row shows, as the reference that the column, and later the row
            // again, must match.
            const auto minimumWithRow = editor.minimumWindowSize();

            clickMeterLayoutArrow (editor);
            auto* meters = editor.getMeterContainer();
            ASSERT_TRUE (meters->isVisible()) << name;
            EXPECT_EQ (editor.minimumWindowSize(), minimumWithRow) << name;
            EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, size.x, size.y)) << name;
            brisolan::test::saveScreenshot (editor, "meter_column_" + juce::String (split ? "split_" : "") + juce::String (size.x) + "x" + juce::String (size.y));

            const auto column = meters->getBounds();
            auto* slot = dynamic_cast<LimiterSlotPanel*> (editor.findWorkspaceChild ("limiterSlotPanel"));
            ASSERT_NE (slot, nullptr) << name;
            ASSERT_TRUE (slot->isVisible()) << name;
            EXPECT_FALSE (slot->getBounds().intersects (column)) << name << " " << slot->getBounds().toString() << " / " << column.toString();
            auto& view = slot->getControlPanel().getScrollView();
            for (auto* bar : { &view.getVerticalScrollBar(), &view.getHorizontalScrollBar() })
            {
                // A bar that is not needed at this size is hidden and its bounds say nothing, so
                // only visible ones count.
                if (bar->isVisible())
                {
                    EXPECT_FALSE (inEditor (editor, *bar).intersects (column)) << name;
                }
            }
            if (auto* inspector = editor.findWorkspaceChild ("graphInspectorPanel"); inspector != nullptr && inspector->isVisible())
            {
                EXPECT_FALSE (inspector->getBounds().intersects (column)) << name << " " << inspector->getBounds().toString() << " / " << column.toString();
            }

            clickMeterLayoutArrow (editor);
            EXPECT_FALSE (meters->isVisible()) << name;
            EXPECT_EQ (editor.minimumWindowSize(), minimumWithRow) << name;
            brisolan::test::saveScreenshot (editor, "meter_row_" + juce::String (split ? "split_" : "") + juce::String (size.x) + "x" + juce::String (size.y));
        }
    }
}

// A host that draws the editor at its content scale (1.25, 1.5, 2) on a display 1080 or 1200 px high: the
// editor, opened at its default or saved size, fits the display once scaled, its largest size too, and the
// host's window, the editor's bounds as its parent sees them, has exactly the scaled size.
TEST (MasterEditor, AtAHostsContentScaleTheScaledEditorFitsTheDisplay)
{
    for (const auto height : { 1080, 1200 })
        for (const auto scale : { 1.25f, 1.5f, 2.0f })
        {
            SCOPED_TRACE ("scale " + std::to_string (scale) + " on a display " + std::to_string (height) + " px high");
            // The whole display is given as usable area, so the only margin to allow for is the 40
            // px checked below.
            const juce::Array<juce::Displays::Display> oneDisplay { brisolan::test::makeDisplay ({ 0, 0, 1920, height }, { 0, 0, 1920, height }, true) };
            // Must be in place before the editor opens, as the display's size goes into its
            // opening size and its limits; it is declared first and so outlasts the editor.
            const brisolan::test::ScopedDisplays displays (oneDisplay);
            auto processor = editor_test::makeProcessor();
            // Too large once scaled in all cases: even at 1.25 it would be 2000 x 1250 on a
            // display 1920 wide. The editor has to shrink each time.
            EditorSizeRules::writeSavedSize (processor->getParameterTree().state, 1600, 1000);
            auto editor = openEditor (*processor);
            juce::Component hostView;
            hostView.addAndMakeVisible (*editor);

            // As the framework's wrapper sets a scale: the former size is given back at once.
            const auto before = editor->getBounds();
            editor->setScaleFactor (scale);
            // This asks for the unscaled size again right after the scale is set, so the editor
            // must still end up at a size that fits.
            editor->setBounds (before);
            editor_test::pumpMessages();

            // The conversion to the parent's coordinates includes the editor's scale, so this is
            // the area taken up in the host's own pixels.
            const auto inHost = hostView.getLocalArea (editor.get(), editor->getLocalBounds());
            EXPECT_LE (inHost.getRight(), 1920 - 40) << inHost.toString();
            EXPECT_LE (inHost.getBottom(), height - 40) << inHost.toString();
            EXPECT_EQ (inHost.getWidth(), juce::roundToInt ((float) editor->getWidth() * scale)) << "no pixel of the host's beside it";
            EXPECT_EQ (inHost.getHeight(), juce::roundToInt ((float) editor->getHeight() * scale));

            auto* limits = editor->getConstrainer();
            ASSERT_NE (limits, nullptr);
            // At scale 2 on a display 1080 high, the largest editor may be (1920 - 40) / 2 = 940
            // wide and (1080 - 40) / 2 = 520 high.
            EXPECT_LE (juce::roundToInt ((float) limits->getMaximumWidth() * scale), 1920 - 40);
            EXPECT_LE (juce::roundToInt ((float) limits->getMaximumHeight() * scale), height - 40);
            // Those 520 are below the usual minimum height of 560, so the minimum has to come down
            // too, or the limits would contradict each other.
            EXPECT_LE (limits->getMinimumHeight(), limits->getMaximumHeight());
            hostView.removeChildComponent (editor.get());
        }
}
