/*
 * Drives a processor's state store through slot switches, undo, redo, pastes, row restores and
 * loads, then checks the history rows, the active slot and the live parameters against each other.
 * A slot's stored row and the live state are separate copies, so tests read the live value with
 * threshold() and the stored one with slotThreshold() or getSlot(). Changes go through the
 * processor, because the fixture exposes its store as const. A parameterised test brings one value
 * into the active slot in four ways and runs the same round trip after each. The last test builds
 * a store on its own, with two lambdas in place of the processor.
 */
#include "StateTestSupport.h"

#include <thread>

using namespace brisolan::test;

namespace
{
// Counts notifications. Tests create it on the stack and must unregister it before it goes out of
// scope.
struct CountingListener final : ProductState::ActionStateListener
{
    void productStateActionStateChanged() override { ++calls; }
    int calls = 0;
};

class ProductStateSlotsTest : public ProcessorFixture
{
protected:
    const ProductState::Store& store() { return processor->getProductState(); }
    // The live value in dB, which can differ from what the active slot's row holds until a capture
    // brings the slot up to date.
    float threshold() { return plainValue (*processor, "threshold"); }
    // Reads the value stored in the slot's own row. An empty slot has no such child and reads as
    // 0, so a check against 0 would not show that the slot is filled.
    float slotThreshold (int slot) { return (float) store().getSlot (slot).mainState.getChildWithProperty ("id", "threshold")["value"]; }

    // Setting the parameter alone records nothing at once; the commit makes the row, and the
    // active slot takes the row's state and label.
    void edit (float thresholdDb, const juce::String& label)
    {
        setPlainValue (*processor, "threshold", thresholdDb);
        processor->commitProductStateHistoryRow (label);
    }
};
} // namespace

TEST_F (ProductStateSlotsTest, ANewProcessorHasOneInitialRowMirroredInSlotA)
{
    // Fatal on failure, because the lines below read row 0.
    ASSERT_EQ (store().getHistory().size(), 1);
    EXPECT_EQ (store().getHistory().getIndex(), 0);
    EXPECT_EQ (store().getHistory().getRow (0).label, "Initial");
    EXPECT_EQ (store().getActiveSlot(), 0);
    EXPECT_EQ (store().getSlot (0).label, "Initial");
    // Slots 1 to 3 start empty; selecting an empty slot behaves differently from selecting a
    // filled one.
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_FALSE (store().getSlot (slot).isPresent());
    EXPECT_FALSE (store().getHistory().canUndo());
}

TEST_F (ProductStateSlotsTest, EditsFlowIntoTheActiveSlotAndSwitchingRestoresEachSlot)
{
    // Slot 0 is active from the start, so this row lands there.
    edit (-2.0f, "A edit");
    processor->selectProductStateSlot (1);   // empty: takes the live state, changes nothing
    EXPECT_EQ (store().getActiveSlot(), 1);
    EXPECT_EQ (store().getSlot (1).label, "Top bar slot");
    EXPECT_FLOAT_EQ (threshold(), -2.0f);

    // Now slot 1 is active: it must move to -8 while slot 0 stays at -2.
    edit (-8.0f, "B edit");
    EXPECT_EQ (store().getSlot (1).label, "B edit");
    EXPECT_FLOAT_EQ ((float) store().getSlot (0).mainState.getChildWithProperty ("id", "threshold")["value"], -2.0f);

    processor->selectProductStateSlot (0);
    EXPECT_EQ (store().getActiveSlot(), 0);
    EXPECT_FLOAT_EQ (threshold(), -2.0f);
    // The live snapshot is held apart from the parameter, so a restore has to reach both.
    EXPECT_FLOAT_EQ (processor->getUpdateManager().getLiveSnapshot().threshold.load(), -2.0f);
    // After a switch to a filled slot, all four chain requests must be waiting to be taken.
    EXPECT_TRUE (processor->getChainRequests().takeWarmup());
    EXPECT_TRUE (processor->getChainRequests().takeRingPositionReset());
    EXPECT_TRUE (processor->getChainRequests().takeMaxFilterClear());
    EXPECT_TRUE (processor->getChainRequests().takeCrossoverRefresh());

    // The live value is -2 here, so -8 can only come from slot 1's own row.
    processor->selectProductStateSlot (1);
    EXPECT_FLOAT_EQ (threshold(), -8.0f);
}

TEST_F (ProductStateSlotsTest, RestoringARowKeepsThePreservedLivePropertiesAndNothingElse)
{
    // The captured row gets values that differ from the live ones set below, so each check shows
    // which side won: position 1.0 against 42.5, for example.
    liveState().setProperty ("player_position_seconds", 1.0, nullptr);
    liveState().setProperty ("currentPresetName", "Slot preset", nullptr);
    liveState().setProperty ("graph_layout_split", "slot layout", nullptr);
    const auto row = processor->captureProductStateRow ("Saved");

    liveState().setProperty ("player_position_seconds", 42.5, nullptr);
    liveState().setProperty ("currentPresetName", "Live preset", nullptr);
    // Written only after the capture, so the row cannot hold this value; it must outlive the
    // restore.
    liveState().setProperty ("core_engine", "live engine", nullptr);
    // Absence is preserved as well: the row holds "slot layout", yet the restore must not bring
    // the property back.
    liveState().removeProperty ("graph_layout_split", nullptr);
    // Flushes work left by the property changes above, so that any row it records is counted
    // before the restore and not blamed on it.
    runDeferredWork (*processor);
    const auto rowsBefore = store().getHistory().size();

    processor->applyProductStateRow (row);

    EXPECT_EQ ((double) liveState()["player_position_seconds"], 42.5);
    EXPECT_EQ (liveState()["core_engine"].toString(), "live engine");
    EXPECT_FALSE (liveState().hasProperty ("graph_layout_split"));
    EXPECT_EQ (liveState()["currentPresetName"].toString(), "Slot preset");
    // Applying a row directly belongs to no slot, which the store shows as -1.
    EXPECT_EQ (store().getActiveSlot(), -1);
    runDeferredWork (*processor);
    EXPECT_EQ (store().getHistory().size(), rowsBefore);   // a restore records nothing by itself

    // The next commit picks the first filled slot again.
    processor->commitProductStateHistoryRow ("After restore");
    EXPECT_EQ (store().getActiveSlot(), 0);
}

TEST_F (ProductStateSlotsTest, RestoredStatePropertiesAreWatchedAgain)
{
    // Restores the state onto itself: no value needs to change, but property changes made
    // afterwards must still be noticed.
    processor->applyProductStateRow (processor->captureProductStateRow ("Saved"));
    liveState().setProperty ("aiAgentMode", 3, nullptr);
    runDeferredWork (*processor);

    // The initial row plus the one for the property change; the restore adds none.
    EXPECT_EQ (store().getHistory().size(), 2);
    EXPECT_EQ (store().getHistory().getRow (1).label, "AI mode");
}

TEST_F (ProductStateSlotsTest, UndoAndRedoWalkTheHistoryAndKeepTheActiveSlotInStep)
{
    // The history is now row 0 "Initial", row 1 "One" and row 2 "Two", with the index at 2.
    edit (-1.0f, "One");
    edit (-2.0f, "Two");
    // Registered after the edits, so their commits are not counted.
    CountingListener listener;
    processor->addProductStateActionListener (&listener);

    ASSERT_TRUE (processor->undoProductState());
    EXPECT_FLOAT_EQ (threshold(), -1.0f);
    EXPECT_EQ (store().getHistory().getIndex(), 1);
    EXPECT_EQ (store().getActiveSlot(), 0);
    EXPECT_EQ (store().getSlot (0).label, "One");
    EXPECT_FLOAT_EQ ((float) store().getSlot (0).mainState.getChildWithProperty ("id", "threshold")["value"], -1.0f);

    ASSERT_TRUE (processor->undoProductState());
    EXPECT_FALSE (processor->undoProductState());   // at the first row
    EXPECT_EQ (store().getHistory().getIndex(), 0);

    ASSERT_TRUE (processor->redoProductState());
    ASSERT_TRUE (processor->redoProductState());
    EXPECT_FALSE (processor->redoProductState());   // at the last row
    EXPECT_FLOAT_EQ (threshold(), -2.0f);
    // Two undos and two redos succeeded; the two refused steps at the ends must not notify.
    EXPECT_EQ (listener.calls, 4);
    processor->removeProductStateActionListener (&listener);
}

TEST_F (ProductStateSlotsTest, PastingIntoASlotRestoresTheCopiedState)
{
    // Nothing has been copied yet, so the paste is refused and must leave the slot empty.
    EXPECT_FALSE (processor->pasteInternalClipboardIntoProductStateSlot (2));
    EXPECT_FALSE (store().getSlot (2).isPresent());

    setPlainValue (*processor, "drive", 6.0f);
    ASSERT_TRUE (processor->copyLiveProductStateToInternalClipboard ("Top bar copy"));
    // Moves the live value away, so that the 6 expected below can only come from the clipboard.
    setPlainValue (*processor, "drive", 0.0f);

    ASSERT_TRUE (processor->pasteInternalClipboardIntoProductStateSlot (2));
    EXPECT_EQ (store().getActiveSlot(), 2);
    EXPECT_EQ (store().getSlot (2).label, "Top bar copy");
    EXPECT_FLOAT_EQ (plainValue (*processor, "drive"), 6.0f);
}

TEST_F (ProductStateSlotsTest, ALoadRestartsTheHistoryAndTheActiveSlotTakesTheLoadedState)
{
    edit (-3.0f, "Before load");
    const auto blob = saveState (*processor);
    // Slot 3 is empty and takes the live -3; the next edit moves it to -6, so the loaded -3 is
    // distinguishable.
    processor->selectProductStateSlot (3);
    edit (-6.0f, "In D");

    CountingListener listener;
    processor->addProductStateActionListener (&listener);
    loadState (*processor, blob);
    processor->removeProductStateActionListener (&listener);

    ASSERT_EQ (store().getHistory().size(), 1);
    EXPECT_EQ (store().getHistory().getRow (0).label, "Loaded state");
    EXPECT_FALSE (store().getHistory().canUndo());
    // A load replaces the active slot's content but does not change which slot is active.
    EXPECT_EQ (store().getActiveSlot(), 3);
    EXPECT_EQ (store().getSlot (3).label, "Loaded state");
    EXPECT_FLOAT_EQ (slotThreshold (3), -3.0f);
    EXPECT_GE (listener.calls, 1);
}

namespace
{
// Whatever brought the state into the active slot, leaving the slot and coming back shows it as it was
// left; the slot switched away from is never rewound to an older row.
struct SlotChange
{
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* label;
    std::function<void (IXENLimiterAudioProcessor&)> change;   // leaves threshold at -9 dB in the active slot
};

const SlotChange slotChanges[] = {
    { "host_state", [] (IXENLimiterAudioProcessor& p)
      {
          // The blob holds -9 while the committed row holds the earlier value, so only the load
          // can bring -9 back.
          const auto before = plainValue (p, "threshold");
          setPlainValue (p, "threshold", -9.0f);
          const auto blob = saveState (p);
          setPlainValue (p, "threshold", before);
          p.commitProductStateHistoryRow ("Undone");
          loadState (p, blob);
      } },
    { "host_state_off_the_message_thread", [] (IXENLimiterAudioProcessor& p)
      {
          const auto before = plainValue (p, "threshold");
          setPlainValue (p, "threshold", -9.0f);
          const auto blob = saveState (p);
          setPlainValue (p, "threshold", before);
          p.commitProductStateHistoryRow ("Undone");
          // The thread is joined before the deferred work runs, so whatever the load left for
          // later is already queued, and p outlives the thread.
          std::thread ([&p, blob] { loadState (p, blob); }).join();
          runDeferredWork (p);
      } },
    { "paste", [] (IXENLimiterAudioProcessor& p)
      {
          setPlainValue (p, "threshold", -9.0f);
          p.copyLiveProductStateToInternalClipboard ("Top bar copy");
          setPlainValue (p, "threshold", 0.0f);
          p.commitProductStateHistoryRow ("Undone");
          // Pastes into the slot that is already active, so no slot switch is involved.
          p.pasteInternalClipboardIntoProductStateSlot (p.getProductState().getActiveSlot());
      } },
    { "change_that_records_no_row", [] (IXENLimiterAudioProcessor& p) { setPlainValue (p, "threshold", -9.0f); } },
};

class ProductStateSlotChange : public ProductStateSlotsTest, public ::testing::WithParamInterface<SlotChange>
{
};
} // namespace

TEST_P (ProductStateSlotChange, TheSlotComesBackAsItWasLeft)
{
    edit (-2.0f, "A edit");
    processor->selectProductStateSlot (1);
    edit (-4.0f, "B edit");

    // Slot 0 holds -2 and slot 1 was committed at -4; the change then leaves -9 live in slot 1.
    GetParam().change (*processor);
    ASSERT_FLOAT_EQ (threshold(), -9.0f);
    const auto activeSlot = store().getActiveSlot();
    ASSERT_EQ (activeSlot, 1);

    // To a filled slot and back, then to an empty one and back after an undo there.
    processor->selectProductStateSlot (0);
    EXPECT_FLOAT_EQ (threshold(), -2.0f);
    processor->selectProductStateSlot (1);
    EXPECT_FLOAT_EQ (threshold(), -9.0f);

    // Slot 3 is empty and takes the live -9. The undo then steps the shared history while slot 3
    // is active, so its result belongs to slot 3 and must not reach slot 1.
    processor->selectProductStateSlot (3);
    processor->undoProductState();
    EXPECT_EQ (store().getActiveSlot(), 3);
    processor->selectProductStateSlot (1);
    EXPECT_FLOAT_EQ (threshold(), -9.0f);
    EXPECT_FLOAT_EQ (slotThreshold (1), -9.0f);
    EXPECT_FLOAT_EQ (slotThreshold (0), -2.0f);
}

INSTANTIATE_TEST_SUITE_P (EveryKind, ProductStateSlotChange, ::testing::ValuesIn (slotChanges),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (ProductStateSlotsTest, PastingIntoAnotherSlotLeavesTheActiveSlotAsItWasShown)
{
    setPlainValue (*processor, "threshold", -9.0f);
    ASSERT_TRUE (processor->copyLiveProductStateToInternalClipboard ("Top bar copy"));
    // This -5 is never committed, so slot 0 can hold it only if the paste stores the live state
    // there before it moves to slot 2.
    setPlainValue (*processor, "threshold", -5.0f);

    ASSERT_TRUE (processor->pasteInternalClipboardIntoProductStateSlot (2));
    EXPECT_FLOAT_EQ (threshold(), -9.0f);
    EXPECT_FLOAT_EQ (slotThreshold (0), -5.0f);

    processor->selectProductStateSlot (0);
    EXPECT_FLOAT_EQ (threshold(), -5.0f);
    processor->selectProductStateSlot (2);
    EXPECT_FLOAT_EQ (threshold(), -9.0f);
}

// Undo and redo leave the restored state in the active slot, but only a capture that holds a row replaces
// the slot's own: a failed capture must not empty the slot.
TEST (ProductStateStoreStep, AFailedCaptureAfterUndoOrRedoKeepsTheActiveSlotsRow)
{
    // Stands for the live state: the first lambda captures it into a row and the second writes a
    // row back to it.
    int live = 0;
    bool captureFails = false;
    ProductState::Store store ([&] (const juce::String& label)
                               {
                                   ProductState::Row row;
                                   row.label = label;
                                   // A failed capture still returns a label but leaves mainState
                                   // invalid, so the row does not count as present.
                                   if (! captureFails)
                                       row.mainState = juce::ValueTree ("STATE").setProperty ("value", live, nullptr);
                                   return row;
                               },
                               [&] (const ProductState::Row& row) { live = row.mainState["value"]; });
    store.restartHistory ("Initial");
    store.ensureActiveSlot ("Initial");
    live = 1;
    store.commit ("one", true);
    ASSERT_EQ ((int) store.getSlot (0).mainState["value"], 1);

    captureFails = true;

    // Undo runs first and takes live from 1 to 0, then redo takes it back to 1. The slot reads 1
    // after both, because neither capture gave a row to replace it.
    for (const auto redo : { false, true })
    {
        ASSERT_TRUE (redo ? store.redo() : store.undo());
        EXPECT_EQ (live, redo ? 1 : 0);
        EXPECT_EQ (store.getActiveSlot(), 0);
        ASSERT_TRUE (store.getSlot (0).isPresent()) << (redo ? "redo" : "undo");
        EXPECT_EQ ((int) store.getSlot (0).mainState["value"], 1);
    }

    // With a capture that works, the slot takes the restored state as before.
    captureFails = false;
    ASSERT_TRUE (store.undo());
    EXPECT_EQ ((int) store.getSlot (0).mainState["value"], 0);
    EXPECT_EQ (store.getSlot (0).label, "Initial");
}
