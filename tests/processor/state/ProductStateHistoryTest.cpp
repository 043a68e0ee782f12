#include "StateTestSupport.h"
#include "presets/library/FactoryReset.h"
#include "presets/library/PresetLoader.h"
#include "support/TestFolders.h"
#include "support/ManualPacerClock.h"
#include "support/MovedMessageThread.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

using namespace brisolan::test;

namespace
{
class ProductStateHistoryTest : public ProcessorFixture
{
protected:
    const ProductState::History& history() { return processor->getProductState().getHistory(); }
    const ProductState::Row& currentRow() { return history().getRow (history().getIndex()); }
    bool dirty() { return (bool) liveState().getProperty ("currentPresetDirty", false); }

    // Distinct states, each committed as its own row.
    void commitDistinct (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            setPlainValue (*processor, "threshold", -0.25f * (float) ++edits);
            processor->commitProductStateHistoryRow ("Edit " + juce::String (i));
        }
    }

    int edits = 0;
};

struct PropertyCase
{
    const char* name;
    const char* property;
    juce::var value;
    const char* label;   // nullptr: no row
    bool marksDirty;
};

class ProductStateHistoryProperty : public ProductStateHistoryTest, public ::testing::WithParamInterface<PropertyCase>
{
};
} // namespace

TEST_P (ProductStateHistoryProperty, RecordsItsLabelledRowAfterTheDeferredWork)
{
    const auto& c = GetParam();
    ASSERT_EQ (history().size(), 1);

    liveState().setProperty (c.property, c.value, nullptr);
    EXPECT_EQ (history().size(), 1);   // nothing before the deferred work
    runDeferredWork (*processor);

    if (c.label == nullptr)
    {
        EXPECT_EQ (history().size(), 1);
        EXPECT_FALSE (dirty());
        return;
    }

    ASSERT_EQ (history().size(), 2);
    EXPECT_EQ (history().getIndex(), 1);
    EXPECT_EQ (currentRow().label, c.label);
    EXPECT_EQ (currentRow().mainState[c.property].toString(), c.value.toString());
    EXPECT_EQ (dirty(), c.marksDirty);
}

INSTANTIATE_TEST_SUITE_P (
    Properties, ProductStateHistoryProperty,
    ::testing::Values (
        PropertyCase { "preset_name", "currentPresetName", "Warm Master", "Preset tracking", false },
        PropertyCase { "preset_category", "currentPresetCategory", "Rock", "Preset tracking", false },
        PropertyCase { "preset_path", "currentPresetFilePath", "/tmp/p.xml", "Preset tracking", false },
        PropertyCase { "selected_category", "selectedPresetCategory", "Pop", "Preset tracking", false },
        PropertyCase { "macro_router", "macro_router_state", "routes", "Macro routing", true },
        PropertyCase { "macro_display_name", "macro_display_name_3", "Air", "Macro routing", true },
        PropertyCase { "persist_device", "persist_device_selection", true, "Device preference", true },
        PropertyCase { "volume_slider", "force_volume_slider", true, "Device preference", true },
        PropertyCase { "device_uuid", "selected_device_uuid", "uuid-7", "Device preference", true },
        PropertyCase { "device_name", "selected_device_name", "Interface", "Device preference", true },
        PropertyCase { "cloud_sync", "cloud_sync_mode", false, "Cloud sync preference", true },
        PropertyCase { "ai_mode", "aiAgentMode", 2, "AI mode", true },
        PropertyCase { "editor_width_not_recorded", "ui_editor_main_w", 1400, nullptr, false },
        PropertyCase { "revision_not_recorded", "background_default_revision", "x", nullptr, false }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (ProductStateHistoryTest, SeveralPropertyChangesBeforeTheDeferredWorkMakeOneRowNamedAfterTheFirst)
{
    liveState().setProperty ("cloud_sync_mode", false, nullptr);
    liveState().setProperty ("aiAgentMode", 1, nullptr);
    runDeferredWork (*processor);

    ASSERT_EQ (history().size(), 2);
    EXPECT_EQ (currentRow().label, "Cloud sync preference");
    EXPECT_EQ ((int) currentRow().mainState["aiAgentMode"], 1);
}

TEST_F (ProductStateHistoryTest, ChangesInsideChildTreesAreNotHistoryProperties)
{
    auto param = liveState().getChildWithProperty ("id", "threshold");
    ASSERT_TRUE (param.isValid());
    EXPECT_FALSE (processor->isProductStateHistoryProperty (param, "currentPresetName"));
    EXPECT_TRUE (processor->isProductStateHistoryProperty (liveState(), "currentPresetName"));

    param.setProperty ("currentPresetName", "inside a child", nullptr);
    runDeferredWork (*processor);
    EXPECT_EQ (history().size(), 1);
}

TEST_F (ProductStateHistoryTest, GestureEndRecordsARowNamedAfterTheParameterAndMarksThePresetEdited)
{
    editByGesture (*processor, "threshold", -3.0f);
    EXPECT_EQ (history().size(), 1);   // nothing before the deferred work
    runDeferredWork (*processor);

    ASSERT_EQ (history().size(), 2);
    EXPECT_EQ (currentRow().label, "Threshold");
    EXPECT_TRUE (dirty());
    EXPECT_FLOAT_EQ ((float) currentRow().mainState.getChildWithProperty ("id", "threshold")["value"], -3.0f);
}

// Only what a preset holds is an edit of it: settings of the interface alone leave the preset as it was and
// the undo history without a row.
TEST_F (ProductStateHistoryTest, InterfaceSettingsAreNoEditOfThePreset)
{
    struct Case
    {
        const char* id;
        float plain;
        bool edit;
    };
    for (const auto& c : { Case { "bgAnimationPaused", 0.0f, false }, Case { "backgroundStyle", 3.0f, false },
                           Case { "tooltip_enabled", 0.0f, false }, Case { "nav7_button", 1.0f, false },
                           Case { "current_language", 2.0f, false }, Case { "threshold", -2.0f, true } })
    {
        SCOPED_TRACE (c.id);
        const auto rows = history().size();
        editByGesture (*processor, c.id, c.plain);
        runDeferredWork (*processor);
        EXPECT_EQ (dirty(), c.edit);
        EXPECT_EQ (history().size(), rows + (c.edit ? 1 : 0));
    }
}

// A host replacing the state on its own thread while the user ends a drag: the replacement holds the
// state lock and waits for the parameter's listener lock, which the gesture end holds.
TEST_F (ProductStateHistoryTest, GestureEndWhileAnotherThreadReplacesTheStateDoesNotDeadlock)
{
    auto& tree = processor->getParameterTree();
    auto replacement = tree.copyState();
    replacement.getChildWithProperty ("id", "threshold").setProperty ("value", -7.0f, nullptr);

    struct ReplaceDuringGestureEnd final : juce::AudioProcessorParameter::Listener
    {
        ReplaceDuringGestureEnd (juce::AudioProcessorValueTreeState& t, juce::ValueTree s) : tree (t), state (s) {}
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            if (starting)
                return;

            replacer = std::thread ([this] { tree.replaceState (state); });
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        }

        juce::AudioProcessorValueTreeState& tree;
        juce::ValueTree state;
        std::thread replacer;
    } host (tree, replacement);

    std::promise<void> finished;
    std::thread watchdog ([done = finished.get_future()]
    {
        if (done.wait_for (std::chrono::seconds (20)) == std::future_status::timeout)
        {
            std::fputs ("deadlock: gesture end and state replacement wait for each other\n", stderr);
            std::abort();
        }
    });

    // Listeners added later are told first, so the replacement starts before the processor hears the end.
    auto& threshold = parameter (*processor, "threshold");
    threshold.addListener (&host);
    threshold.beginChangeGesture();
    threshold.endChangeGesture();
    host.replacer.join();
    threshold.removeListener (&host);
    finished.set_value();
    watchdog.join();

    runDeferredWork (*processor);
    EXPECT_FLOAT_EQ (plainValue (*processor, "threshold"), -7.0f);
    EXPECT_EQ (history().size(), 2);
}

TEST_F (ProductStateHistoryTest, GestureEndOnAnotherThreadRecordsNothing)
{
    auto& threshold = parameter (*processor, "threshold");
    std::thread other ([&threshold]
    {
        threshold.beginChangeGesture();
        threshold.setValueNotifyingHost (0.2f);
        threshold.endChangeGesture();
    });
    other.join();
    runDeferredWork (*processor);

    EXPECT_EQ (history().size(), 1);
    EXPECT_FALSE (dirty());
}

// A plug-in's wrapper may hand the message thread to the host's thread after the processor was built: the
// edits made there are edits of the message thread, those of the thread that built the processor no longer.
TEST_F (ProductStateHistoryTest, EditsFollowTheMessageThreadWhereverItMoved)
{
    {
        MovedMessageThread host;
        editByGesture (*processor, "threshold", -4.0f);
        host.run ([] {});
        EXPECT_EQ (history().size(), 1) << "the thread that built the processor is no longer the message thread";

        host.run ([this]
        {
            editByGesture (*processor, "threshold", -3.0f);
            liveState().setProperty ("currentPresetName", "moved", nullptr);
            processor->runDeferredWork();
        });
        ASSERT_EQ (history().size(), 2);
        EXPECT_EQ (currentRow().label, "Threshold");
        EXPECT_EQ (currentRow().mainState["currentPresetName"].toString(), "moved");
    }

    editByGesture (*processor, "threshold", -2.0f);
    runDeferredWork (*processor);
    EXPECT_EQ (history().size(), 3) << "the message thread handed back";
}

TEST_F (ProductStateHistoryTest, GestureEndDuringAStateLoadRecordsNothing)
{
    setPlainValue (*processor, "threshold", -5.0f);
    const auto blob = saveState (*processor);
    setPlainValue (*processor, "threshold", 0.0f);

    // A control that ends its gesture when the load moves its parameter.
    struct GestureEnder final : juce::AudioProcessorParameter::Listener
    {
        explicit GestureEnder (juce::AudioProcessorParameter& p) : param (p) {}
        void parameterValueChanged (int, float) override
        {
            param.beginChangeGesture();
            param.endChangeGesture();
        }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorParameter& param;
    } control (parameter (*processor, "threshold"));

    parameter (*processor, "threshold").addListener (&control);
    loadState (*processor, blob);
    parameter (*processor, "threshold").removeListener (&control);
    runDeferredWork (*processor);

    ASSERT_EQ (history().size(), 1);
    EXPECT_EQ (currentRow().label, "Loaded state");
    EXPECT_FALSE (dirty());
    EXPECT_FALSE (history().canUndo());
}

TEST_F (ProductStateHistoryTest, CommittingTheUnchangedStateKeepsTheHistoryButRefreshesTheActiveSlot)
{
    processor->commitProductStateHistoryRow ("Same");
    EXPECT_EQ (history().size(), 1);
    EXPECT_EQ (currentRow().label, "Initial");

    const auto slot = processor->getProductState().getActiveSlot();
    ASSERT_EQ (slot, 0);
    EXPECT_EQ (processor->getProductState().getSlot (slot).label, "Same");
}

TEST_F (ProductStateHistoryTest, KeepsTheNewestFortyRows)
{
    commitDistinct (45);

    EXPECT_EQ (history().size(), 40);
    EXPECT_EQ (history().getIndex(), 39);
    EXPECT_EQ (history().getRow (0).label, "Edit 5");
    EXPECT_EQ (currentRow().label, "Edit 44");
}

TEST_F (ProductStateHistoryTest, ANewEditAfterUndoReplacesTheRedoTail)
{
    commitDistinct (3);
    ASSERT_TRUE (processor->undoProductState());
    ASSERT_TRUE (processor->undoProductState());
    EXPECT_EQ (history().getIndex(), 1);

    setPlainValue (*processor, "output", -4.0f);
    processor->commitProductStateHistoryRow ("Branch");

    ASSERT_EQ (history().size(), 3);
    EXPECT_EQ (history().getRow (1).label, "Edit 0");
    EXPECT_EQ (currentRow().label, "Branch");
    EXPECT_FALSE (history().canRedo());
}

TEST (ProductStateHistory, RestartWithoutAStateLeavesNoRow)
{
    ProductState::History history;
    ProductState::Row row;
    row.mainState = juce::ValueTree ("Parameters");
    history.restart (row);
    EXPECT_EQ (history.getIndex(), 0);

    history.restart (ProductState::Row {});
    EXPECT_EQ (history.size(), 0);
    EXPECT_EQ (history.getIndex(), -1);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (history.stepBack(), nullptr);
}

TEST_F (ProcessorFixture, LatencyPublishedOffTheMessageThreadReachesTheHost)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    auto* lookahead = processor->getParameterTree().getParameter ("lookaheadLimiter1Slot1");
    lookahead->setValueNotifyingHost (lookahead->convertTo0to1 (15.0f));

    std::thread audio ([this]
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        for (int i = 0; i < 4; ++i)
            processor->processBlock (block, midi);
    });
    audio.join();

    EXPECT_TRUE (pumpUntil ([this] { return processor->getLatencySamples() == 720; }));
    processor->releaseResources();
}

// A gesture that ends while a property label waits (a preset load's tracking label, which never marks the
// preset) still records its row under its own name and marks the preset edited; the row holds both changes.
TEST_F (ProductStateHistoryTest, GestureEndWhileAPropertyLabelWaitsStillRecordsItsRowAndMarksThePreset)
{
    liveState().setProperty ("currentPresetName", "Warm Master", nullptr);
    editByGesture (*processor, "threshold", -3.0f);
    runDeferredWork (*processor);

    ASSERT_EQ (history().size(), 2);
    EXPECT_EQ (currentRow().label, "Threshold");
    EXPECT_TRUE (dirty());
    EXPECT_EQ (currentRow().mainState["currentPresetName"].toString(), "Warm Master");
    EXPECT_FLOAT_EQ ((float) currentRow().mainState.getChildWithProperty ("id", "threshold")["value"], -3.0f);

    // The other way round the edit also names the row.
    editByGesture (*processor, "threshold", -4.0f);
    liveState().setProperty ("aiAgentMode", 2, nullptr);
    runDeferredWork (*processor);
    ASSERT_EQ (history().size(), 3);
    EXPECT_EQ (currentRow().label, "Threshold");
}

// A host may load a state on a thread of its own, even its audio thread: the load posts nothing there; the
// history starts again with the loaded state when the message thread's deferred-work check runs.
TEST_F (ProductStateHistoryTest, ALoadOnAHostThreadLeavesTheNewHistoryToTheDeferredWorkCheck)
{
    commitDistinct (2);
    ASSERT_EQ (history().size(), 3);
    const auto blob = saveState (*processor);

    // While the thread owes idle time the deferred-work tick waits, however slow the machine: only a message
    // the load posted could act in the pump.
    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (1.0e6);
    std::thread ([this, &blob] { loadState (*processor, blob); }).join();
    pumpMessages();
    EXPECT_EQ (history().size(), 3) << "the load posted its follow-up from the host's thread";

    processor->runDeferredWork();
    ASSERT_EQ (history().size(), 1);
    EXPECT_EQ (currentRow().label, "Loaded state");
}

namespace
{
// A top-bar or browser action that comes before the deferred-work tick has committed the user's last edit,
// and what the user then sees: the live state's threshold and edited mark, the slot shown, and the rows
// (the one before the edit, the edit's, and the action's own).
struct ActionBeforeTheTick
{
    const char* name;
    std::function<void (IXENLimiterAudioProcessor&)> act;
    float liveThreshold;
    bool liveEdited;
    int activeSlot;
    int historyRows = 2;
};

// A full-state preset of the live state (the edit in it), loaded back as the browser loads one.
void loadPresetOfTheLiveState (IXENLimiterAudioProcessor& p)
{
    const auto locations = PresetLocations::underSharedDirectory (brisolan::test::makeTemporaryFolder ("shared"));
    const auto saved = PresetService::saveFullStatePreset (locations, "Loaded", "", p.getParameterTree());
    PresetLoader::Hooks hooks;
    hooks.commitPendingHistoryRow = [&p] { p.commitPendingHistoryRow(); };
    hooks.commitHistoryRow = [&p] (const juce::String& label) { p.commitProductStateHistoryRow (label); };
    EXPECT_TRUE (PresetLoader::load ({ saved.file, "FULL_STATE", "Loaded", false }, p.getParameterTree(), hooks).success);
}

void resetToFactoryDefaults (IXENLimiterAudioProcessor& p)
{
    FactoryReset::Hooks hooks;
    hooks.commitPendingHistoryRow = [&p] { p.commitPendingHistoryRow(); };
    hooks.beginBulkChange = [&p] { p.beginHistorySuppression(); };
    hooks.endBulkChange = [&p] { p.endHistorySuppression(); };
    hooks.commitHistoryRow = [&p] (const juce::String& label) { p.commitProductStateHistoryRow (label); };
    FactoryReset::perform (p.getParameterTree(), hooks);
}

const ActionBeforeTheTick actionsBeforeTheTick[] = {
    { "switch", [] (IXENLimiterAudioProcessor& p) { p.selectProductStateSlot (1); }, 0.0f, false, 1 },
    { "undo", [] (IXENLimiterAudioProcessor& p) { p.undoProductState(); }, 0.0f, false, 0 },
    { "redo", [] (IXENLimiterAudioProcessor& p) { p.redoProductState(); }, -6.0f, true, 0 },
    { "copy", [] (IXENLimiterAudioProcessor& p) { p.copyLiveProductStateToInternalClipboard ("Top bar copy"); }, -6.0f, true, 0 },
    { "copy_to_system_clipboard", [] (IXENLimiterAudioProcessor& p)
      {
          p.copyLiveProductStateToSystemClipboard ("Top bar copy");
          p.copySystemClipboardToInternalClipboard();
      }, -6.0f, true, 0 },
    { "paste", [] (IXENLimiterAudioProcessor& p) { p.pasteInternalClipboardIntoProductStateSlot (1); }, 0.0f, false, 1 },
    { "preset_load", loadPresetOfTheLiveState, -6.0f, false, 0, 3 },
    { "factory_reset", resetToFactoryDefaults, 0.0f, false, 0, 3 },
};

void PrintTo (const ActionBeforeTheTick& action, std::ostream* out) { *out << action.name; }

class ProductStateActionBeforeTheTick : public ProductStateHistoryTest, public ::testing::WithParamInterface<ActionBeforeTheTick>
{
protected:
    static float thresholdOf (const ProductState::Row& row)
    {
        return (float) row.mainState.getChildWithProperty ("id", "threshold")["value"];
    }

    static bool editedMarkOf (const ProductState::Row& row)
    {
        return (bool) row.mainState.getProperty ("currentPresetDirty", false);
    }
};
} // namespace

// The user types a value in slot A and clicks another slot (or undo, redo, copy, paste) before the deferred
// work has run: the edit is A's, recorded as its own row, and nothing of it lands in the slot switched to.
TEST_P (ProductStateActionBeforeTheTick, TheWaitingEditIsCommittedWhereItWasMade)
{
    const auto& c = GetParam();
    const auto& store = processor->getProductState();

    // B holds a capture of the untouched state, and so does the clipboard; a redo tail waits.
    processor->selectProductStateSlot (1);
    processor->selectProductStateSlot (0);
    ASSERT_TRUE (processor->copyLiveProductStateToInternalClipboard ("Untouched"));
    setPlainValue (*processor, "threshold", -2.0f);
    processor->commitProductStateHistoryRow ("Redo tail");
    ASSERT_TRUE (processor->undoProductState());
    ASSERT_FALSE (dirty());

    // The tick held back: whatever the pump runs before it, only the action and then the tick act.
    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (1.0e6);
    editByGesture (*processor, "threshold", -6.0f);
    c.act (*processor);
    runDeferredWork (*processor);

    ASSERT_EQ (history().size(), c.historyRows) << "the edit replaced the redo tail and only the action's own row came after it";
    const auto& edit = history().getRow (1);
    EXPECT_EQ (edit.label, "Threshold");
    EXPECT_FLOAT_EQ (thresholdOf (edit), -6.0f) << "the edit's row holds the edit made";
    EXPECT_TRUE (editedMarkOf (edit));

    EXPECT_FLOAT_EQ (plainValue (*processor, "threshold"), c.liveThreshold);
    EXPECT_EQ (dirty(), c.liveEdited);
    ASSERT_EQ (store.getActiveSlot(), c.activeSlot);
    EXPECT_FLOAT_EQ (thresholdOf (store.getSlot (c.activeSlot)), c.liveThreshold);
    EXPECT_EQ (editedMarkOf (store.getSlot (c.activeSlot)), c.liveEdited);

    if (c.activeSlot != 0)
    {
        EXPECT_FLOAT_EQ (thresholdOf (store.getSlot (0)), -6.0f) << "slot A keeps the edit made in it";
        EXPECT_TRUE (editedMarkOf (store.getSlot (0))) << "slot A is marked edited";
    }

    if (juce::String (c.name).startsWith ("copy"))
    {
        EXPECT_FLOAT_EQ (thresholdOf (store.getInternalClipboard()), -6.0f);
        EXPECT_TRUE (editedMarkOf (store.getInternalClipboard())) << "the copy holds the edited mark";
    }
}

INSTANTIATE_TEST_SUITE_P (EveryAction, ProductStateActionBeforeTheTick, ::testing::ValuesIn (actionsBeforeTheTick),
                          [] (const auto& instance) { return std::string (instance.param.name); });
