#include "PresetBrowserTestSupport.h"

#include "presets/library/PresetLoader.h"
#include "ui/presets/PresetLoadHooks.h"

// What a load and the factory reset started from the browser do to a real processor: the chain's
// warm-up, the moment without table text, the notice that names unreadable entries, and the reset's one
// history row, clean preset mark and receipt.

namespace
{
using namespace browser_test;

class PresetBrowserLoad : public BrowserFixture
{
protected:
    // The posted messages, then what the processor left for its deferred-work check (the history rows).
    void settle()
    {
        pumpMessages();
        processor.runDeferredWork();
        pumpMessages();
    }

    // A user full-state preset written by hand, listed, and selected in the preset table.
    void listFullState (const juce::String& name, const juce::String& params)
    {
        const auto file = userFolder ("FULL_STATE").getChildFile (name + ".xml");
        ASSERT_TRUE (file.replaceWithText ("<Parameters name=\"" + name + "\" category=\"FULL_STATE\" parameterGroupId=\"FULL_STATE\" preset_uuid=\""
                                           + juce::Uuid().toDashedString() + "\">" + params + "</Parameters>"));
        panel->refreshPresetList();
        pumpMessages();
        const auto row = rowOf (name);
        ASSERT_GT (row, 0);
        clickRow (3, row);
    }

    // A listener that hears the receipt's change message, which the message loop delivers after every
    // message the reset posted before it.
    struct ReceiptHeard : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { heard = true; }
        bool heard = false;
    };
};

TEST_F (PresetBrowserLoad, AFullStateLoadWarmsTheChainAndShowsNoTableTextForAMoment)
{
    listFullState ("Warm", "<PARAM id=\"threshold\" value=\"-4\"/>");
    processor.getChainRequests().takeWarmup();

    panel->loadSelectedPreset();

    EXPECT_FLOAT_EQ (plain ("threshold"), -4.0f);
    EXPECT_TRUE (processor.getChainRequests().takeWarmup());
    EXPECT_TRUE (panel->areTableTextsBlanked());
    EXPECT_TRUE (pumpUntil ([this] { return ! panel->areTableTextsBlanked(); }));
}

TEST_F (PresetBrowserLoad, AGroupLoadAsksNoWarmUpAndBlanksNothing)
{
    const auto file = userFolder ("GLOBAL_COLUMN").getChildFile ("Wide.xml");
    ASSERT_TRUE (file.replaceWithText ("<PARAMETERS name=\"Wide\" parameterGroupId=\"GLOBAL_COLUMN\" threshold=\"-5\" preset_uuid=\""
                                       + juce::Uuid().toDashedString() + "\"/>"));
    panel->refreshPresetList();
    pumpMessages();
    processor.getChainRequests().takeWarmup();

    panel->cellClickedForTable (1, 0);
    const auto& subcategories = panel->getRows (2);
    const auto global = std::find_if (subcategories.begin(), subcategories.end(), [] (const auto& r) { return r.label == "GLOBAL_COLUMN"; });
    ASSERT_NE (global, subcategories.end());
    panel->cellClickedForTable (2, (int) std::distance (subcategories.begin(), global));
    const auto row = rowOf ("Wide");
    ASSERT_GT (row, 0);
    doubleClickRow (3, row);

    EXPECT_FLOAT_EQ (plain ("threshold"), -5.0f);
    EXPECT_FALSE (processor.getChainRequests().takeWarmup());
    EXPECT_FALSE (panel->areTableTextsBlanked());
}

TEST_F (PresetBrowserLoad, UnreadableValuesAreLeftAloneAndNamedInANotice)
{
    setPlain ("threshold", -2.0f);
    setPlain ("ch_link", 0.4f);
    listFullState ("Damaged", "<PARAM id=\"threshold\" value=\"nan\"/><PARAM id=\"ch_link\" value=\"0x10\"/><PARAM id=\"drive\" value=\"3\"/>");

    panel->loadSelectedPreset();
    pumpMessages();

    EXPECT_FLOAT_EQ (plain ("threshold"), -2.0f);
    EXPECT_FLOAT_EQ (plain ("ch_link"), 0.4f);
    EXPECT_FLOAT_EQ (plain ("drive"), 3.0f);
    EXPECT_EQ (property ("currentPresetName").toString(), "Damaged");
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Partly Loaded");
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(),
               "Some values of Damaged could not be read and were left as they were: ch_link, threshold");
}

TEST_F (PresetBrowserLoad, FactoryResetRecordsOneHistoryRowLeavesThePresetUneditedAndSaysSo)
{
    setPlain ("threshold", -12.0f);
    setPlain ("bypass", 1.0f);
    tree().state.setProperty ("currentPresetName", "Warm", nullptr);
    tree().state.setProperty ("currentPresetDirty", true, nullptr);
    pumpMessages();
    processor.commitProductStateHistoryRow ("Before the reset");
    const auto& history = processor.getProductState().getHistory();
    const auto rowsBefore = history.size();

    ReceiptHeard receipt;
    processor.getEssentialsReceiptBroadcaster().addChangeListener (&receipt);
    panel->showFactoryResetConfirmation();
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    press (panel->getConfirmDialog()->getConfirmButton());
    EXPECT_TRUE (pumpUntil ([&receipt] { return receipt.heard; }));
    pumpMessages();
    processor.getEssentialsReceiptBroadcaster().removeChangeListener (&receipt);

    EXPECT_FLOAT_EQ (plain ("threshold"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("bypass"), 0.0f);
    EXPECT_FALSE ((bool) property ("currentPresetDirty"));
    EXPECT_EQ (property ("currentPresetName").toString(), "");
    ASSERT_EQ (history.size(), rowsBefore + 1);
    EXPECT_EQ (history.getRow (history.size() - 1).label, "Factory defaults");
    EXPECT_EQ (processor.getEssentialsReceipt(), "Factory defaults restored");
}

// A preset loaded into a state slot stays in it: the user's steps, save P1 in slot A, change it, load P1
// again, then slot D, two undos there, and back to A.
TEST_F (PresetBrowserLoad, APresetLoadedIntoASlotIsWhatTheSlotShowsWhenTheUserComesBack)
{
    const juce::String attack ("standardAttackL2S1");
    const auto& store = processor.getProductState();
    const auto gesture = [this, &attack] (float value)
    {
        auto* p = tree().getParameter (attack);
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
        settle();
    };

    ASSERT_EQ (store.getActiveSlot(), 0);
    tree().state.setProperty ("selectedPresetCategory", "FULL_STATE", nullptr);   // the browser shows the full states
    settle();
    gesture (2.0f);
    panel->performSavePreset ("P1", "FULL_STATE", {}, false);
    settle();
    gesture (4.0f);
    ASSERT_TRUE ((bool) property ("currentPresetDirty"));

    const auto row = rowOf ("P1");
    ASSERT_GT (row, 0);
    doubleClickRow (3, row);
    settle();
    EXPECT_FLOAT_EQ (plain (attack), 2.0f);
    EXPECT_EQ (property ("currentPresetName").toString(), "P1");

    processor.selectProductStateSlot (3);
    EXPECT_FLOAT_EQ (plain (attack), 2.0f);
    ASSERT_TRUE (processor.undoProductState());
    EXPECT_FLOAT_EQ (plain (attack), 4.0f);
    ASSERT_TRUE (processor.undoProductState());
    EXPECT_FLOAT_EQ (plain (attack), 2.0f);

    processor.selectProductStateSlot (0);
    EXPECT_FLOAT_EQ (plain (attack), 2.0f);
    EXPECT_FALSE ((bool) property ("currentPresetDirty"));
    EXPECT_EQ (property ("currentPresetName").toString(), "P1");
}

// Each kind of preset the browser and the top bar load is what the active slot holds right after the load, and what
// the slot shows after a switch away and back.
struct SlotLoadCase
{
    const char* label;
    juce::String group;
    juce::String body;
    juce::String parameterId;
    float loaded;
};

const SlotLoadCase slotLoadCases[] = {
    { "full_state", "FULL_STATE", "<Parameters name=\"Loaded\" category=\"FULL_STATE\" parameterGroupId=\"FULL_STATE\"><PARAM id=\"threshold\" value=\"-4\"/></Parameters>",
      "threshold", -4.0f },
    { "group", "GLOBAL_COLUMN", "<PARAMETERS name=\"Loaded\" parameterGroupId=\"GLOBAL_COLUMN\" threshold=\"-5\"/>", "threshold", -5.0f },
};

class PresetBrowserSlotLoad : public PresetBrowserLoad, public ::testing::WithParamInterface<SlotLoadCase>
{
};

TEST_P (PresetBrowserSlotLoad, TheActiveSlotHoldsTheLoadedPreset)
{
    const auto& c = GetParam();
    const auto file = shared.getChildFile ("Loaded.xml");
    ASSERT_TRUE (file.replaceWithText (c.body));
    const auto& store = processor.getProductState();
    processor.selectProductStateSlot (1);
    ASSERT_EQ (store.getActiveSlot(), 1);

    // Loaded twice: the second load changes no tracking property.
    const auto hooks = PresetLoadHooks::forProcessor (processor);
    for (int load = 0; load < 2; ++load)
    {
        setPlain (c.parameterId, -1.0f);
        processor.commitProductStateHistoryRow ("Changed");
        ASSERT_TRUE (PresetLoader::load ({ file, c.group, "Loaded", true }, tree(), hooks).success) << load;
        EXPECT_FLOAT_EQ (plain (c.parameterId), c.loaded);
        EXPECT_FLOAT_EQ ((float) store.getSlot (1).mainState.getChildWithProperty ("id", c.parameterId)["value"], c.loaded) << load;
        ASSERT_TRUE (processor.undoProductState());
        EXPECT_FLOAT_EQ (plain (c.parameterId), -1.0f) << "an undo goes back to before the load";
        ASSERT_TRUE (processor.redoProductState());
    }

    processor.selectProductStateSlot (0);
    processor.selectProductStateSlot (1);
    EXPECT_FLOAT_EQ (plain (c.parameterId), c.loaded);
}

INSTANTIATE_TEST_SUITE_P (EveryKind, PresetBrowserSlotLoad, ::testing::ValuesIn (slotLoadCases),
                          [] (const auto& instance) { return std::string (instance.param.label); });
} // namespace
