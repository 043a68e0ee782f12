// The account card's walkthrough targets.
#include "ui/account/AccountPanelComponent.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/locale/LocaleManager.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <gtest/gtest.h>

TEST (AccountPanelTargets, EachButtonRunsItsOwnCallbackAndNothingOnceTheCardIsGone)
{
    namespace Ids = LegacyDemoTargetIds;
    LocaleManager::getInstance().loadLocale ("en");
    auto card = std::make_unique<AccountPanelComponent> (nullptr, false);
    card->setSize (420, 900);

    // The strings match the button target names rather than the callback names, so onLogout
    // records "signOut" and onSignIn records "login".
    juce::StringArray calls;
    card->onClose = [&calls] { calls.add ("close"); };
    card->onLogout = [&calls] { calls.add ("signOut"); };
    card->onSignIn = [&calls] { calls.add ("login"); };
    card->onCheckForUpdates = [&calls] { calls.add ("checkForUpdates"); };

    TargetRegistry registry;
    card->registerDemoTargets (registry);

    const auto* panel = registry.find (Ids::Panel::account);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->component.get(), card.get());
    EXPECT_EQ (panel->kind, "panel");

    for (const auto& [id, expected] : { std::pair { Ids::Button::accountSignOut, "signOut" }, std::pair { Ids::Button::accountLogin, "login" },
                                       std::pair { Ids::Button::accountCheckForUpdates, "checkForUpdates" } })
    {
        const auto* target = registry.find (id);
        ASSERT_NE (target, nullptr) << id;
        EXPECT_EQ (target->kind, "button");
        // Emptying the list first lets the whole-array comparison below prove that this action ran
        // one callback, the right one. Nothing pumps messages in between, so the action has to run
        // its callback before it returns.
        calls.clear();
        target->action();
        EXPECT_EQ (calls, juce::StringArray { expected }) << id;
    }

    EXPECT_NE (registry.find (Ids::Button::accountClose), nullptr);
    EXPECT_NE (registry.find (Ids::Button::accountDeleteAccount), nullptr);

    // The action is copied out while the card still exists, so it can be called after the card is
    // destroyed. It must then notice that the card is gone and record nothing, instead of reaching
    // into a deleted component.
    const auto signIn = registry.find (Ids::Button::accountLogin)->action;
    card.reset();
    calls.clear();
    signIn();
    EXPECT_TRUE (calls.isEmpty());
}
