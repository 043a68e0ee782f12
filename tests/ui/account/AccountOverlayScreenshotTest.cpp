/*
 * Saves a picture of the overlay in its successive states, once per language. SetUp selects the
 * language and clears the stored account, `makeOverlay` places an overlay in `parent`, and `shoot`
 * saves `parent` as a whole. After the terms picture a single overlay is reused, so each state
 * builds on the one before.
 */
#include "AccountTestSupport.h"

#include "account/TempSession.h"
#include "platform/files/PathConstants.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/locale/LocaleTypeface.h"

// Paints each view of the account overlay, the sync-mode panel and the error dialog in English and in
// Japanese into build/<tree>/screenshots/, so the look can be reviewed.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;

class AccountOverlayScreenshot : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        LocaleTypeface::installAsDefault();
        language = GetParam();
        // The overlay follows the language stored with the processor.
        const auto index = juce::String (language) == "jp" ? 2 : 0;
        // The parameter takes a value from 0 to 1, hence the division: "jp" gives 2 / 6, about
        // 0.33, and "en" gives 0.
        tree.state.getParameter ("current_language")->setValueNotifyingHost ((float) index / 6.0f);
        LocaleManager::getInstance().loadLocale (language);
        PathConstants::getPaidTokenDataFile().deleteFile();
        TempSession::setToken ({});
    }

    // The locale manager is a singleton, so a language left behind would reach later tests.
    void TearDown() override { LocaleManager::getInstance().loadLocale ("en"); }

    // The caller owns the overlay; `parent` merely refers to it.
    std::unique_ptr<AuthLandingOverlay> makeOverlay (bool termsAccepted)
    {
        auto overlay = std::make_unique<AuthLandingOverlay> (tree.state, false, [termsAccepted] (LoginUtilities& session)
        {
            session.termsAccepted = termsAccepted;
        });
        parent.addAndMakeVisible (*overlay);
        overlay->setBounds (parent.getLocalBounds());
        pumpFor (100);
        return overlay;
    }

    void shoot (const juce::String& view)
    {
        pumpFor (60);
        // The view and language make up the name, for example "account_terms_jp".
        saveScreenshot (parent, "account_" + view + "_" + language);
    }

    juce::String language;
    ParameterTree tree;
    juce::Component parent;
};

TEST_P (AccountOverlayScreenshot, EveryView)
{
    parent.setBounds (0, 0, 1200, 800);

    {
        // The inner scope destroys this overlay, which takes it out of `parent` before the next
        // one is added.
        auto overlay = makeOverlay (false);
        overlay->setView (View::landing);
        ASSERT_TRUE (overlay->getTermsDialog()->isVisible());
        shoot ("terms");
    }

    auto overlay = makeOverlay (true);
    auto& form = *overlay->getSignupDialog();

    overlay->setView (View::signUp);
    form.fullNameField->setText ("Ada Tester");
    form.emailField->setText ("ada@example.test");
    form.passwordField->setText ("Secret123");
    shoot ("signup");

    overlay->setView (View::logIn);
    shoot ("login");

    form.applyMode (AuthSignupDialog::Mode::social);
    shoot ("social");

    form.applyMode (AuthSignupDialog::Mode::signUp);
    form.syncChoiceHidden = false;
    form.applyMode (AuthSignupDialog::Mode::signUp);
    // `triggerClick` acts through the message loop, so the panel may not exist yet and the wait
    // tests for null first.
    form.syncInfoButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return overlay->getSyncModeInfoPanel() != nullptr && overlay->getSyncModeInfoPanel()->getProgress() >= 1.0f; }))
        << "the sync-mode panel never finished opening";
    shoot ("sync_info");

    overlay->getSyncModeInfoPanel()->setVisible (false);
    form.fullNameField->setText ({});
    // With the name empty, the form raises its error at once and no server is needed.
    form.onSignup();
    ASSERT_NE (form.getErrorDialog(), nullptr);
    shoot ("error");
}

// The parameter doubles as the test name suffix, so it must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P (Languages, AccountOverlayScreenshot, ::testing::Values ("en", "jp"),
                          [] (const auto& testInfo) { return std::string (testInfo.param); });
} // namespace
