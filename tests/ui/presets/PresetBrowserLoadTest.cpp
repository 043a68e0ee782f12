#include "PresetBrowserTestSupport.h"

// What a load and the factory reset started from the browser do to a real processor: the chain's
// warm-up, the moment without table text, the notice that names unreadable entries, and the reset's one
// history row, clean preset mark and receipt.

namespace
{
using namespace browser_test;

class PresetBrowserLoad : public BrowserFixture
{
protected:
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
} // namespace
