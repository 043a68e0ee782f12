/*
 * Drives the bottom menu through real button clicks and checks where its popup opens, which
 * entries it has and what they call, then tests the owner of the manual window by itself. The
 * popup is placed in the editor's coordinates, so the fixture rebuilds the nesting of editor, bar
 * and menu. Clicks are posted messages, so each is followed by a pump before the result is read.
 * Drawers and the manual window are replaced by callbacks that count, so no real panel has to
 * open.
 */
#include "BarsTestSupport.h"
#include "ui/bars/BottomMenuComponent.h"
#include "ui/bars/UserManualWindowOwner.h"

#include <gtest/gtest.h>

namespace
{
using namespace bars_test;

// The menu sits in a bar that sits in an editor-sized parent, as in the editor.
struct MenuInEditor
{
    explicit MenuInEditor (bool standalone) : processor (makeProcessor (standalone)), menu (processor->getParameterTree(), *processor)
    {
        useEnglish (&processor->getParameterTree());
        editor.setSize (960, 780);
        editor.addAndMakeVisible (bar);
        bar.addAndMakeVisible (menu);
        // The 40 px bar ends at the editor's lower edge, 780, which leaves ample room for the
        // popup above it.
        placeBarAt (740);
        menu.setBounds (5, 5, 80, 30);
    }

    // The menu sits 5 px down in the bar, so the button's y in the editor is this value plus 5.
    void placeBarAt (int y) { bar.setBounds (0, y, 960, 40); }

    // Declared first and so destroyed last: the menu holds references to the processor and its
    // tree.
    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    juce::Component editor, bar;
    BottomMenuComponent menu;
};

TEST (BottomMenuComponent, OpensAboveTheButtonWhenThereIsRoomElseBelow)
{
    MenuInEditor standalone (true);
    auto& menu = standalone.menu;
    auto& popup = menu.getPopup();

    // The exact limit: 266 px of popup and a 4 px gap need 270 px above the button. One pixel less
    // would put the popup at y -1, so it opens below instead, at 269 + 30 + 4 = 303.
    standalone.placeBarAt (265);   // button at y 270
    menu.getMenuButton().triggerClick();
    pumpMessages();
    ASSERT_TRUE (menu.isOpen());
    EXPECT_EQ (popup.getParentComponent(), &standalone.editor);
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (5, 0, 240, 266));

    standalone.placeBarAt (264);   // button at y 269
    menu.updatePopupPosition();
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (5, 269 + 30 + 4, 240, 266));
}

TEST (BottomMenuComponent, ThePluginMenuHasNoAudioSettingsEntryAndIsShorter)
{
    MenuInEditor plugin (false);
    auto& popup = plugin.menu.getPopup();
    EXPECT_EQ (popup.getAudioSettingsEntry(), nullptr);

    // The same limit for the shorter popup: 228 + 4 = 232. The missing entry accounts for the 38
    // px between 266 and 228, and the manual entry moves up by as much, from 228 to 190.
    plugin.placeBarAt (227);   // button at y 232
    plugin.menu.getMenuButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (5, 0, 240, 228));
    EXPECT_EQ (popup.getManualEntry().getY(), 190);

    MenuInEditor standalone (true);
    standalone.menu.getMenuButton().triggerClick();
    pumpMessages();
    ASSERT_NE (standalone.menu.getPopup().getAudioSettingsEntry(), nullptr);
    EXPECT_EQ (standalone.menu.getPopup().getAudioSettingsEntry()->getY(), 190);
    EXPECT_EQ (standalone.menu.getPopup().getManualEntry().getY(), 228);
}

TEST (BottomMenuComponent, TheArrowOpensAndClosesLikeTheButton)
{
    MenuInEditor standalone (true);
    auto& menu = standalone.menu;

    // The arrow has a button of its own, so the test checks that the menu button's toggle state
    // follows it as well.
    menu.getArrow().getButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (menu.isOpen());
    EXPECT_TRUE (menu.getMenuButton().getToggleState());
    EXPECT_TRUE (menu.getPopup().isVisible());
    EXPECT_FALSE (menu.getArrow().pointsUp());

    menu.getArrow().getButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (menu.isOpen());
    EXPECT_FALSE (menu.getPopup().isVisible());
    EXPECT_TRUE (menu.getArrow().pointsUp());
}

TEST (BottomMenuComponent, AnEntryTogglesItsDrawerAndClosesTheMenu)
{
    MenuInEditor standalone (true);
    auto& menu = standalone.menu;
    auto& popup = menu.getPopup();
    bool open = false;
    int opened = 0, hidden = 0, manuals = 0, audio = 0;
    // The entry asks isOpen to choose between open and hide. The callbacks keep the flag up to
    // date, so the first pass of the loop opens the drawer and the second hides it.
    popup.diagnostics.isOpen = [&open] { return open; };
    popup.diagnostics.open = [&] { ++opened; open = true; };
    popup.diagnostics.hide = [&] { ++hidden; open = false; };
    popup.openManual = [&manuals] { ++manuals; };
    popup.toggleAudioSettings = [&audio] { ++audio; };

    for (int click = 0; click < 2; ++click)
    {
        // The menu closes after each choice, so it has to be reopened for the second pass.
        menu.getMenuButton().triggerClick();
        pumpMessages();
        ASSERT_TRUE (menu.isOpen());
        popup.getDiagnosticsEntry().triggerClick();
        pumpMessages();
        EXPECT_FALSE (menu.isOpen());
        EXPECT_FALSE (menu.getMenuButton().getToggleState());
    }

    EXPECT_EQ (opened, 1);
    EXPECT_EQ (hidden, 1);

    popup.getAccountEntry().triggerClick();   // no drawer wired: nothing happens but closing
    popup.getManualEntry().triggerClick();
    popup.getAudioSettingsEntry()->triggerClick();
    pumpMessages();
    EXPECT_EQ (manuals, 1);
    EXPECT_EQ (audio, 1);
}

TEST (BottomMenuComponent, TheManualTooltipIsAText)
{
    MenuInEditor plugin (false);
    const auto tooltip = plugin.menu.getPopup().getManualEntry().getTooltip();
    EXPECT_EQ (tooltip, "Open the user manual");

    for (auto* code : { "en", "ru", "jp", "pt", "de", "es", "fr" })
    {
        // Each locale must supply its own text for the key; one that starts with a bracket is
        // rejected. The loop leaves French loaded in the shared manager, hence the reset to
        // English at the end.
        LocaleManager::getInstance().loadLocale (code);
        EXPECT_FALSE (LocaleManager::getInstance().getString ("tooltip_verticaltabbar_manual").startsWithChar ('[')) << code;
    }

    useEnglish();
}

//==============================================================================
class FakeManualWindow : public juce::DocumentWindow
{
public:
    // The false keeps the window off the desktop, so the test opens nothing on screen. The counter
    // belongs to the test and tells when the window is really deleted.
    FakeManualWindow (std::function<void()> onClose, int& liveCount)
        : juce::DocumentWindow ("manual", juce::Colours::black, closeButton, false), close (std::move (onClose)), live (liveCount)
    {
        ++live;
        setSize (300, 200);
    }

    ~FakeManualWindow() override { --live; }
    // Passes the click on to the owner's callback. The window must survive this call, since it is
    // still running its own member function.
    void closeButtonPressed() override { close(); }

    std::function<void()> close;
    int& live;
};

TEST (UserManualWindowOwner, KeepsOneWindowThatClosesWithItsOwner)
{
    // Declared before the owner, because the window's destructor still writes to the counter when
    // the owner goes.
    int live = 0, built = 0;
    juce::String language;
    auto owner = std::make_unique<UserManualWindowOwner>();
    owner->open ("de");
    EXPECT_EQ (owner->getWindow(), nullptr) << "no viewer to build yet";

    owner->makeWindow = [&] (const juce::String& code, std::function<void()> onClose) -> std::unique_ptr<juce::DocumentWindow>
    {
        ++built;
        language = code;
        return std::make_unique<FakeManualWindow> (std::move (onClose), live);
    };

    owner->open ("de");
    // A second open while the window exists reuses it, so the factory has run once.
    owner->open ("de");
    EXPECT_EQ (built, 1);
    EXPECT_EQ (live, 1);
    EXPECT_EQ (language, "de");

    owner->getWindow()->closeButtonPressed();
    EXPECT_EQ (live, 1) << "deleted only after the click has returned";
    pumpMessages();
    EXPECT_EQ (live, 0);

    // An empty language code falls back to English, and a new window can be built after the first
    // was closed.
    owner->open ({});
    EXPECT_EQ (language, "en");
    EXPECT_EQ (live, 1);
    // The deferred deletion is still pending when the owner dies. The window must go at once with
    // its owner, and the pump at the end shows that the leftover message does no harm.
    owner->getWindow()->closeButtonPressed();
    owner.reset();
    EXPECT_EQ (live, 0) << "the editor's end closes its manual window";
    pumpMessages();
}
} // namespace
