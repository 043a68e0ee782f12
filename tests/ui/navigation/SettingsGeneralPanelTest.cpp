// The general settings drawer: the setting card's layout and folding, the page's rows and what each control
// writes, the reset depth, the drawer's own migration listener, walkthrough targets and the editor's drawer.
#include "support/Screenshots.h"
#include "ui/navigation/SettingCard.h"
#include "ui/navigation/SettingsGeneralPanel.h"

#include "presets/migration/MigrationRegistry.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/bars/BottomBarPanel.h"
#include "ui/bars/BottomMenuComponent.h"
#include "ui/bars/BottomMenuPopup.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/RightSlidePanelHost.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/presets/MigrationDialog.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <gtest/gtest.h>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
using SettingsPanel = SettingsGeneralPanel;

// Builds a left-button event by hand and passes it straight to mouseDown, so no hit test picks a
// child first. The component gets the press even where a child covers the position, which is given
// in the component's own coordinates. No mouseUp follows, so what the tests expect has to happen
// on the press itself.
void pressAt (juce::Component& component, juce::Point<int> position)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto time = juce::Time::getCurrentTime();
    const juce::MouseEvent event (source, position.toFloat(), juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &component, &component, time, position.toFloat(), time, 1, false);
    component.mouseDown (event);
}
} // namespace

//==============================================================================
TEST (SettingCardLayout, ControlAndTitlePlacesFollowTheCardWidthAndSide)
{
    // The first row shows the rule for a control on the right: it ends 10 px before the card's
    // edge, so x is 396 - 10 - 150 = 236, and the title runs from 30 to 228, which leaves a gap of
    // 8. With the control on the left the order turns round: control 30 to 210, title 218 to 386.
    const struct
    {
        int cardWidth, controlWidth;
        bool onLeft;
        juce::Rectangle<int> control, title;
    } cases[] = {
        { 396, 150, false, { 236, 5, 150, 30 }, { 30, 0, 198, 40 } },
        { 396, 180, true, { 30, 5, 180, 30 }, { 218, 0, 168, 40 } },
        { 100, 150, false, { 30, 5, 60, 30 }, { 30, 0, 0, 40 } },    // the control takes all that is left, no gap
        { 15, 150, false, { 10, 5, 0, 30 }, { 10, 0, 0, 40 } },      // narrower than 20: every width 0
    };

    for (const auto& c : cases)
    {
        SettingCard card;
        juce::Component control;
        card.setControlWidth (c.controlWidth);
        card.setControlOnLeft (c.onLeft);
        card.setControl (&control);
        // The size is set last, so the bounds read below come from a layout that already knows the
        // control, its width and its side.
        card.setSize (c.cardWidth, 40);
        EXPECT_EQ (control.getBounds(), c.control) << c.cardWidth << " " << c.onLeft;
        EXPECT_EQ (card.getTitleLabel().getBounds(), c.title) << c.cardWidth << " " << c.onLeft;

        juce::Image image (juce::Image::ARGB, std::max (1, c.cardWidth), 40, true);
        juce::Graphics g (image);
        card.paintEntireComponent (g, false);   // a card of any width paints
        // The control is declared after the card and is therefore destroyed first. Detaching it
        // here means the card does not hold a control that is already gone.
        card.setControl (nullptr);
    }
}

// The presses go to the card itself, even the one over the control, so the card has to tell from
// the position alone whether to fold. Each real fold must report exactly one layout change,
// because an owner places its rows again on that call.
TEST (SettingCardLayout, PressesOnTheFreeAreaFoldAndPressesOnTheControlDoNot)
{
    SettingCard card;
    juce::Component control;
    card.setControl (&control);
    card.setDescriptionText ("Explains the row.");
    card.setSize (396, 40);
    int layouts = 0;
    card.onLayoutChanged = [&layouts] { ++layouts; };

    pressAt (card, { 300, 20 });   // inside the control (236..386)
    EXPECT_FALSE (card.isExpanded());
    EXPECT_EQ (layouts, 0);

    pressAt (card, { 100, 20 });
    EXPECT_TRUE (card.isExpanded());
    EXPECT_TRUE (card.getDescriptionLabel().isVisible());
    EXPECT_EQ (layouts, 1);
    // The open chevron is 7 by 3.5 px around the point (16, 20), which is the middle of the 40 px
    // row in height: 18.25 + 1.75 = 20.
    EXPECT_EQ (SettingCard::chevronPath (true).getBounds(), juce::Rectangle<float> (12.5f, 18.25f, 7.0f, 3.5f));

    pressAt (card, { 100, 20 });
    EXPECT_FALSE (card.isExpanded());
    EXPECT_FALSE (card.getDescriptionLabel().isVisible());
    // Folding empties the label's bounds as well as hiding it, so no old area is left behind from
    // the open state.
    EXPECT_EQ (card.getDescriptionLabel().getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (layouts, 2);

    EXPECT_TRUE (card.isHoverFillPosition ({ 100, 20 }));
    EXPECT_FALSE (card.isHoverFillPosition ({ 300, 20 })) << "the control does not brighten the card";
    card.setControl (nullptr);
}

// An open card with text is 51 + 2 px plus its lines of text, and lines past the third add
// nothing. At 12 px a line that gives 65 for one line and 51 + 2 + 36 = 89 for the long text.
// Being open is not enough: with an empty description the height stays 40.
TEST (SettingCardLayout, HeightOfAnExpandedCardCountsUpToThreeDescriptionLines)
{
    const auto font = juce::Font (12.0f, juce::Font::plain);
    const auto lineHeight = juce::roundToInt (font.getHeight());

    const struct
    {
        juce::String description;
        bool expand;
        int expected;
    } cases[] = {
        { "One short line.", true, 51 + 2 + lineHeight },
        { juce::String::repeatedString ("A long description that wraps. ", 12), true, 51 + 2 + 3 * lineHeight },
        { {}, true, 40 },   // folded out with nothing to show: stays a single row
        { "One short line.", false, 40 },
    };

    for (const auto& c : cases)
    {
        SettingCard card;
        card.setDescriptionText (c.description);
        // The width has to be set before the height is asked for, since it decides where the long
        // text wraps and so how many lines count.
        card.setSize (396, 40);
        if (c.expand)
            pressAt (card, { 100, 20 });
        EXPECT_EQ (SettingsPanel::cardHeight (card), c.expected) << c.description;
    }
    EXPECT_EQ (51 + 2 + lineHeight, 65) << "one line of 12 px text gives a 65 px card";
}

TEST (SettingsResetLevel, DepthsAndValuesConvertBothWays)
{
    const struct { float value; int depth; } toDepth[] = {
        { 0.0f, 0 }, { 1.0f / 3.0f, 1 }, { 2.0f / 3.0f, 2 }, { 1.0f, 3 }, { 0.16f, 0 }, { 0.17f, 1 }, { 0.83f, 2 }, { 0.84f, 3 },
    };
    for (const auto& c : toDepth)
        EXPECT_EQ (SettingsPanel::resetDepthFromValue (c.value), c.depth) << c.value;

    // Depths outside 0 to 3 are held at the nearest end, so -4 gives 0.0 and 9 gives 1.0 instead
    // of a value beyond the parameter's range.
    const struct { int depth; float value; } toValue[] = { { 0, 0.0f }, { 1, 1.0f / 3.0f }, { 2, 2.0f / 3.0f }, { 3, 1.0f }, { -4, 0.0f }, { 9, 1.0f } };
    for (const auto& c : toValue)
        EXPECT_FLOAT_EQ (SettingsPanel::resetValueFromDepth (c.depth), c.value) << c.depth;
}

//==============================================================================
class SettingsGeneralPanelTest : public ::testing::Test
{
protected:
    // The panel lives in a plain parent without an editor around it. The pump at the end lets
    // updates posted during construction arrive before a test reads anything.
    void SetUp() override
    {
        panel = std::make_unique<SettingsPanel> (state());
        parent.addAndMakeVisible (*panel);
        parent.setSize (420, 900);
        panel->setBounds (0, 0, 420, 900);
        editor_test::pumpMessages();
    }

    juce::AudioProcessorValueTreeState& state() { return processor->getParameterTree(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // panel goes before its parent and before the processor whose state it was built on.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::Component parent;
    std::unique_ptr<SettingsPanel> panel;
};

TEST_F (SettingsGeneralPanelTest, RowsAreLaidOutInTwoSectionsAtTheDrawerWidth)
{
    EXPECT_EQ (panel->getTitleLabel().getText(), "SETTINGS");
    EXPECT_EQ (panel->getPreferencesLabel().getText(), "PREFERENCES");
    EXPECT_EQ (panel->getSystemLabel().getText(), "SYSTEM");
    EXPECT_EQ (panel->getCard (SettingsPanel::volumeSlider).getTitleLabel().getText(), "ALWAYS SHOW VOLUME SLIDER");
    // The drawer keeps a 12 px margin: 420 - 2 * 12 = 396 wide. The rows start at 56, below the 34
    // px header, and end 12 px above the bottom: 900 - 56 - 12 = 832.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (12, 56, 396, 832));
    EXPECT_EQ (panel->getRowsContent().getWidth(), 396);

    // Section headings 14 px, squeezed to three quarters before they are cut; the page scrolls with no bar
    // drawn; the close button is a square of the 34 px header's height at its right end.
    for (const auto* heading : { &panel->getPreferencesLabel(), &panel->getSystemLabel() })
    {
        EXPECT_FLOAT_EQ (heading->getFont().getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (heading->getMinimumHorizontalScale(), 0.75f);
    }

    EXPECT_FALSE (panel->getViewport().getVerticalScrollBar().isVisible());
    EXPECT_EQ (panel->getCloseButton().getBounds(), juce::Rectangle<int> (374, 12, 34, 34));

    auto* dropDown = panel->getDropDown (SettingsPanel::volumeSlider);
    ASSERT_NE (dropDown, nullptr);
    EXPECT_EQ (dropDown->getX(), 236);
    EXPECT_EQ (dropDown->getRight(), 386);

    // Rows 1, 2 at y 40 and 86; the system head below them; rows 3 to 5; no migrations row.
    EXPECT_EQ (panel->getPreferencesDividerY(), 6);
    // Rows are 40 px high with 6 px between them, so the second starts at 40 + 46 = 86. Each
    // section's first row starts 34 px below its divider: 6 + 34 = 40 and 138 + 34 = 172. The
    // reset row is two steps further on, at 172 + 2 * 46 = 264.
    EXPECT_EQ (panel->getCard (SettingsPanel::volumeSlider).getBounds(), juce::Rectangle<int> (0, 40, 396, 40));
    EXPECT_EQ (panel->getCard (SettingsPanel::graphLayout).getY(), 86);
    EXPECT_EQ (panel->getSystemDividerY(), 138);
    EXPECT_EQ (panel->getCard (SettingsPanel::bufferDefense).getY(), 172);
    EXPECT_EQ (panel->getCard (SettingsPanel::reset).getY(), 264);
    EXPECT_FALSE (panel->getCard (SettingsPanel::migrations).isVisible());
    EXPECT_EQ (panel->layoutRows (396, false), 264 + 40 + 6 - 2);

    ASSERT_NE (panel->getResetButton(), nullptr);
    EXPECT_EQ (panel->getResetButton()->getBounds(), juce::Rectangle<int> (30, 5, 180, 30));

    // Folding out a card pushes the rows below it down.
    pressAt (panel->getCard (SettingsPanel::volumeSlider), { 100, 20 });
    // No messages are pumped between the press and these checks, so the panel has to lay its rows
    // out again within the press, not on a later turn.
    EXPECT_EQ (panel->getCard (SettingsPanel::volumeSlider).getHeight(), SettingsPanel::cardHeight (panel->getCard (SettingsPanel::volumeSlider)));
    EXPECT_GT (panel->getCard (SettingsPanel::graphLayout).getY(), 86);

    brisolan::test::saveScreenshotOnDarkBackground (*panel, "settings_general_panel");

    // At this height the space for the rows would be 20 - 56 - 12 = -48, which has to be held at
    // 0.
    panel->setBounds (0, 0, 420, 20);
    EXPECT_EQ (panel->getViewport().getHeight(), 0) << "a drawer lower than 24 px survives";
}

TEST_F (SettingsGeneralPanelTest, PreferenceRowsWriteTheStatePropertyAndTheLayoutFileAndFollowChanges)
{
    // Item 0 is On and item 1 is Off. The choice is kept as a property on the state tree and not
    // as a parameter, so the test reads and writes the tree directly.
    auto& volume = *panel->getDropDown (SettingsPanel::volumeSlider);
    EXPECT_EQ (volume.getComboBox().getSelectedItemIndex(), 1) << "a missing property reads as Off";

    // A synchronous notification runs the change handler inside this call, so the property can be
    // read on the next line without pumping messages.
    volume.getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) state().state.getProperty ("force_volume_slider"));
    volume.getComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FALSE ((bool) state().state.getProperty ("force_volume_slider"));

    state().state.setProperty ("force_volume_slider", true, nullptr);
    EXPECT_EQ (volume.getComboBox().getSelectedItemIndex(), 1) << "followed on the next message-loop turn";
    editor_test::pumpMessages();
    EXPECT_EQ (volume.getComboBox().getSelectedItemIndex(), 0);

    auto& layout = *panel->getDropDown (SettingsPanel::graphLayout);
    layout.getComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (GraphLayout::Store::getNewInstanceLayout(), GraphLayout::Store::empty);

    // Built on the same state while the first drawer still shows item 1, so its selection must
    // come from the stored layout choice.
    SettingsPanel second (state());
    EXPECT_EQ (second.getDropDown (SettingsPanel::graphLayout)->getComboBox().getSelectedItemIndex(), 1) << "a new drawer reads the file";
    // Besides checking the way back, this restores the choice. It is kept in a store outside the
    // panel, where later tests would find it.
    layout.getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (GraphLayout::Store::getNewInstanceLayout(), GraphLayout::Store::lastUsed);
}

// In both rows item 0 stands for a parameter that is off: PLAYING for the paused switch and OFF
// for the defense. Changes must travel both ways, from the parameter to the box and from the box
// to the parameter.
TEST_F (SettingsGeneralPanelTest, SystemRowsFollowTheirParametersAndALanguageChangeWritesNothing)
{
    auto& animation = *panel->getDropDown (SettingsPanel::animation);
    auto& defense = *panel->getDropDown (SettingsPanel::bufferDefense);
    EXPECT_EQ (animation.getComboBox().getText(), "PAUSED");
    EXPECT_EQ (defense.getComboBox().getText(), "ON");

    editor_test::setPlain (state(), "bgAnimationPaused", 0.0f);   // as host automation would
    editor_test::pumpMessages();
    EXPECT_EQ (animation.getComboBox().getText(), "PLAYING");

    defense.getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_FALSE (editor_test::isOn (state(), "buff_defense")) << "the attachment writes the parameter";

    // Registered only after the writes above, so its count starts from a settled state. Refilling
    // a box can disturb its selection, and if such a change got through to a parameter it would
    // show here as a call.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        int calls = 0;
        void parameterChanged (const juce::String&, float) override { ++calls; }
    } counter;
    state().addParameterListener ("buff_defense", &counter);
    state().addParameterListener ("bgAnimationPaused", &counter);

    LocaleStrings::setLanguageForAllParams (state(), 4);
    editor_test::pumpMessages();
    EXPECT_EQ (counter.calls, 0) << "refilling the items never writes the parameters";
    // The texts were replaced but the selected positions must hold, since the position is what
    // carries the parameter's value.
    EXPECT_EQ (defense.getComboBox().getSelectedItemIndex(), 0);
    EXPECT_EQ (animation.getComboBox().getSelectedItemIndex(), 0);
    LocaleStrings::setLanguageForAllParams (state(), 0);
    editor_test::pumpMessages();

    // The counter is a local while the state lives on in the fixture, so it has to be unregistered
    // before it goes out of scope.
    state().removeParameterListener ("buff_defense", &counter);
    state().removeParameterListener ("bgAnimationPaused", &counter);
}

TEST_F (SettingsGeneralPanelTest, ResetButtonWritesForceResetOnceAndTheArrowDoesNot)
{
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        int rises = 0;
        // Counts only values above 0.5, so a fall back to 0 after the trigger is not taken for a
        // second reset.
        void parameterChanged (const juce::String&, float v) override { rises += v > 0.5f ? 1 : 0; }
    } counter;
    state().addParameterListener ("force_reset", &counter);

    // triggerClick delivers the click through the message loop, so the count can only be read
    // after pumping.
    panel->getResetButton()->triggerClick();
    editor_test::pumpMessages (1);
    EXPECT_EQ (counter.rises, 1);

    // Calls the arrow's callback directly in place of a click on that part of the button. The menu
    // it opens is dismissed below so that it does not outlast the panel it belongs to.
    panel->getResetButton()->onNestedChevron (true);
    editor_test::pumpMessages();
    EXPECT_EQ (counter.rises, 1) << "the arrow opens the depth menu only";
    juce::PopupMenu::dismissAllActiveMenus();
    editor_test::pumpMessages();
    state().removeParameterListener ("force_reset", &counter);
}

TEST_F (SettingsGeneralPanelTest, TheDrawersOwnMigrationListenerShowsThePendingRowAndGoesWithTheDrawer)
{
    auto& registry = processor->getMigrationRegistry();
    // Taken while the drawer is alive, so the drawer's own listener is in the count and the check
    // at the end can expect exactly one fewer.
    const auto listenersWithDrawer = registry.listeners.size();
    EXPECT_FALSE (panel->isMigrationsRowShown());

    // The detector reports this variable, so the test can make work appear and vanish by setting
    // it and calling refreshDetection. The 4 is also the number the card's description must begin
    // with.
    int remaining = 4;
    Migration::Definition definition;
    definition.id = "settings_drawer_test";
    definition.titleKey = "migration_soft_column_title";
    definition.descriptionKey = "migration_soft_column_description";
    definition.mode = 2;
    definition.detect = [&remaining] { return remaining; };
    definition.run = [&remaining] (Migration::Progress&) { remaining = 0; return Migration::Result {}; };
    registry.add (definition);
    registry.refreshDetection();

    // Read straight after refreshDetection with no pumping, so the listener has to be told and the
    // row shown within that call.
    EXPECT_TRUE (panel->isMigrationsRowShown()) << "told by the registry, not by the bottom bar";
    auto& card = panel->getCard (SettingsPanel::migrations);
    EXPECT_TRUE (card.isVisible());
    EXPECT_TRUE (card.getDescriptionLabel().getText().startsWith ("4 item(s) need migrating"));
    EXPECT_EQ (card.getY(), 264 + 40 + 6);

    panel->getMigrationsButton()->triggerClick();
    editor_test::pumpMessages (1);
    ASSERT_NE (panel->getMigrationDialog(), nullptr);
    // The dialog is a child of the drawer's parent and so a sibling of the drawer, which means its
    // area is not limited to the drawer's 420 px.
    EXPECT_EQ (panel->getMigrationDialog()->getParentComponent(), &parent);

    remaining = 0;
    registry.refreshDetection();
    EXPECT_FALSE (panel->isMigrationsRowShown());
    EXPECT_FALSE (card.isVisible());

    panel.reset();
    EXPECT_EQ (registry.listeners.size(), listenersWithDrawer - 1) << "the drawer removes its listener";
    registry.refreshDetection();   // nothing left to call into
}

// The registry is a local that outlives the panel, so its entries can still be called after the
// drawer is gone. They must work on the live drawer first and then turn into calls that do
// nothing.
TEST_F (SettingsGeneralPanelTest, WalkthroughTargetsActOnTheDrawerAndTheirParameters)
{
    TargetRegistry registry;
    panel->registerDemoTargets (registry);
    EXPECT_EQ (registry.size(), 7u);

    int closes = 0;
    panel->onCloseRequested = [&closes] { ++closes; };
    registry.find ("button.settingsGeneral.close")->action();
    EXPECT_EQ (closes, 1);

    const auto* animation = registry.find ("toggle.bottomMenu.animation");
    ASSERT_NE (animation, nullptr);
    EXPECT_EQ (animation->parameterId, "bgAnimationPaused");
    EXPECT_EQ (animation->vtsSource, RegisteredTarget::parameterTree);
    const auto before = editor_test::isOn (state(), "bgAnimationPaused");
    animation->action();
    EXPECT_NE (editor_test::isOn (state(), "bgAnimationPaused"), before);

    const auto* level = registry.find ("control.settingsGeneral.resetLevel");
    ASSERT_NE (level, nullptr);
    // The target speaks in depths while the parameter stores thirds, so 2 is stored as 2/3 and
    // reads back as 2. A depth of 7 is held at the highest, 3.
    level->setValue (2);
    EXPECT_FLOAT_EQ (state().getParameter ("reset_level")->getValue(), 2.0f / 3.0f);
    EXPECT_EQ ((int) level->getValue(), 2);
    level->setValue (7);
    EXPECT_EQ ((int) level->getValue(), 3);

    const auto* layout = registry.find ("control.graphLayoutNewInstance");
    layout->setValue (1);
    EXPECT_EQ ((int) layout->getValue(), 1);
    EXPECT_EQ (GraphLayout::Store::getNewInstanceLayout(), GraphLayout::Store::empty);
    // Puts the stored choice back to the last used layout, because it would otherwise stay at the
    // empty one after this test.
    layout->setValue (0);

    // The pointer in level stays good because the entry belongs to the registry, not to the panel.
    // The two calls at the end have no result to check: they only have to return without reaching
    // for the destroyed drawer.
    panel.reset();
    EXPECT_TRUE (level->getValue().isVoid()) << "a gone drawer answers nothing";
    level->setValue (0);
    registry.find ("button.bottomBar.reset")->action();
}

//==============================================================================
class SettingsDrawerTest : public editor_test::EditorDrawerFixture {};

TEST_F (SettingsDrawerTest, TheBottomMenuEntryOpensItOnceAndOtherDrawersCloseIt)
{
    // Hiding a drawer that was never opened must not create its host as a side effect.
    editor->hideSettingsGeneralDrawer();
    EXPECT_EQ (editor->getDrawerHost (Editor::Drawer::generalSettings), nullptr) << "closing first builds nothing";

    auto& popup = editor->getBottomBar()->getMenu().getPopup();
    ASSERT_TRUE (popup.settings.open != nullptr);
    popup.settings.open();
    // Waits until the drawer has come to rest, since the position checks below would fail while it
    // is still moving.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::generalSettings); }));

    auto* panel = editor->getSettingsGeneralPanel();
    ASSERT_NE (panel, nullptr);
    auto* host = editor->getDrawerHost (Editor::Drawer::generalSettings);
    EXPECT_TRUE (host->isShown());
    EXPECT_EQ (host->getWidth(), 420);
    EXPECT_EQ (host->getY(), 40);
    EXPECT_EQ (host->getRight(), editor->getWidth());
    EXPECT_EQ (panel->getBounds(), host->getLocalBounds());
    EXPECT_TRUE (popup.settings.isOpen());
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "settings_drawer_open");

    editor->openOptimizationDataDrawer();
    // isShown changes at once, without waiting for the drawer to move away. Whether the host is
    // still visible is a separate question, asked only at the end once it has settled.
    EXPECT_FALSE (host->isShown()) << "the diagnostics drawer closes it";

    editor->toggleSettingsGeneralDrawer();
    EXPECT_TRUE (host->isShown());
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::diagnostics)->isShown());
    // The panel is kept while closed, so the panel and host pointers taken above stay usable for
    // the rest of the test.
    EXPECT_EQ (editor->getSettingsGeneralPanel(), panel) << "reopening keeps the drawer";

    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::generalSettings); }));
    panel->getCloseButton().triggerClick();
    // The click arrives through the message loop. Without this pump the wait below could end at
    // once, because the drawer is still settled in its open place.
    editor_test::pumpMessages();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::generalSettings); }));
    EXPECT_FALSE (host->isVisible());
}
