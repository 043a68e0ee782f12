/*
 * Checks the settings card of the preset browser: its layout, its texts, its close button, the
 * walkthrough targets it registers and the two-way link between its drop-down and the
 * factory_drive_mode parameter. A choice reaches the parameter at once, while a parameter change
 * comes back through the message queue, so tests pump messages before they read the drop-down
 * again. The fixture owns the parameter tree, a parent component and the card, which is destroyed
 * first.
 */
#include "ui/presets/PresetSettingsComponent.h"
#include "ui/walkthrough/TargetRegistry.h"
#include "../widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Counts the drop-down's callbacks and passes each on to the real card, so a test can tell a
// user's choice from a silent update without changing what the card does.
struct CountingCard : PresetSettingsComponent
{
    using PresetSettingsComponent::PresetSettingsComponent;

    void dropdownChanged (RoundedDropDownContainer* source, int index) override
    {
        ++dropdownCalls;
        PresetSettingsComponent::dropdownChanged (source, index);
    }

    int dropdownCalls = 0;
};
} // namespace

class PresetSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        card = std::make_unique<CountingCard> (tree.state);
        parent.addAndMakeVisible (*card);
        widgets_test::pumpMessages();
    }

    void TearDown() override
    {
        // The card goes first and the queue is emptied while the tree and the parent still exist.
        // Resetting again is harmless in the tests that have already destroyed it.
        card.reset();
        widgets_test::pumpMessages();
    }

    int shownIndex() { return card->getModeDropdown().getComboBox().getSelectedItemIndex(); }

    widgets_test::WidgetTree tree;
    juce::Component parent;
    std::unique_ptr<CountingCard> card;
};

TEST_F (PresetSettingsTest, LaysOutItsRows)
{
    EXPECT_EQ (card->getBounds().getWidth(), 440);
    // The rows keep a margin of 20 in a width of 440, which leaves 400. The title takes 368, then
    // come a gap of 8 and the 24 wide close button: 20 + 368 + 8 = 396, and 396 + 24 = 420.
    EXPECT_EQ (card->getTitleLabel().getBounds(), juce::Rectangle<int> (20, 20, 368, 30));
    EXPECT_EQ (card->getCloseButton().getBounds(), juce::Rectangle<int> (396, 23, 24, 24));
    EXPECT_EQ (card->getFieldLabel().getBounds(), juce::Rectangle<int> (20, 64, 400, 18));
    EXPECT_EQ (card->getModeDropdown().getBounds(), juce::Rectangle<int> (20, 88, 400, 34));
    EXPECT_EQ (card->getDescriptionLabel().getBounds(), juce::Rectangle<int> (20, 134, 400, 114));
}

TEST_F (PresetSettingsTest, ShowsTheParameterAndTheLanguagesTexts)
{
    EXPECT_EQ (shownIndex(), 1);
    EXPECT_EQ (card->getTitleLabel().getText(), "PRESET SETTINGS");

    tree.set ("current_language", 4);
    card->localeChanged();
    EXPECT_EQ (card->getTitleLabel().getText(), "PRESET-EINSTELLUNGEN");
    EXPECT_EQ (card->getModeDropdown().getComboBox().getItemText (2), "Personalisiert");
    // Changing the item texts must not lose the selection.
    EXPECT_EQ (shownIndex(), 1);
}

TEST_F (PresetSettingsTest, AChoiceSetsTheParameterAndTheEchoDoesNotLoop)
{
    // The synchronous notification runs the callback before the call returns, so the parameter can
    // be read on the next line without pumping.
    card->getModeDropdown().getComboBox().setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (tree.get ("factory_drive_mode"), 2.0f);

    widgets_test::pumpMessages();
    EXPECT_EQ (shownIndex(), 2);
    // One call is the choice itself. A second would mean that the parameter's echo was taken for a
    // new choice.
    EXPECT_EQ (card->dropdownCalls, 1);
}

TEST_F (PresetSettingsTest, AParameterChangeFromElsewhereMovesTheDropDownSilently)
{
    tree.set ("factory_drive_mode", 0);
    widgets_test::pumpMessages();
    EXPECT_EQ (shownIndex(), 0);
    EXPECT_EQ (card->dropdownCalls, 0);
}

TEST_F (PresetSettingsTest, AChangeFromAnotherThreadAfterClosingIsHarmless)
{
    // The change is made while the card lives, but the card is gone before the queue runs, so
    // anything it posted must cope with its absence.
    std::thread other ([this] { tree.set ("factory_drive_mode", 2); });
    other.join();
    card.reset();
    widgets_test::pumpMessages();
    SUCCEED();
}

TEST_F (PresetSettingsTest, CloseButtonCallsTheOwnerWhenSet)
{
    int closes = 0;
    // The first click comes while no callback is set and must do nothing; calling an empty
    // std::function would throw.
    card->getCloseButton().triggerClick();
    widgets_test::pumpMessages();
    card->onCloseRequested = [&closes] { ++closes; };
    card->getCloseButton().triggerClick();
    widgets_test::pumpMessages();
    EXPECT_EQ (closes, 1);
}

TEST_F (PresetSettingsTest, RegistersItsThreeTargets)
{
    TargetRegistry registry;
    card->registerDemoTargets (registry);
    // Registering twice must still leave three entries, so a repeated call replaces targets and
    // does not add copies.
    card->registerDemoTargets (registry);

    ASSERT_EQ (registry.size(), 3u);
    EXPECT_EQ (registry.find ("panel.presetSettings")->kind, "panel");
    EXPECT_EQ (registry.find ("control.factoryDriveMode")->parameterId, "factory_drive_mode");
    EXPECT_EQ (registry.find ("control.factoryDriveMode")->vtsSource, RegisteredTarget::parameterTree);

    int closes = 0;
    card->onCloseRequested = [&closes] { ++closes; };
    registry.find ("button.preset.settingsClose")->action();
    widgets_test::pumpMessages();
    EXPECT_EQ (closes, 1);

    // The registry outlives the card here and must not keep a dangling pointer to it.
    card.reset();
    EXPECT_EQ (registry.find ("panel.presetSettings")->component.get(), nullptr);
}

TEST (PresetSettingsWithoutParameter, ShowsNeutralAndIgnoresChoices)
{
    // With false the tree lacks the parameter. The card then falls back to index 1, and a choice
    // has nothing to write to.
    widgets_test::WidgetTree tree (false);
    juce::Component parent;
    PresetSettingsComponent card (tree.state);
    parent.addAndMakeVisible (card);

    EXPECT_EQ (card.getModeDropdown().getComboBox().getSelectedItemIndex(), 1);
    card.getModeDropdown().getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    widgets_test::pumpMessages();
    SUCCEED();
}
