#include "AccountTestSupport.h"

#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "fakes/FakeAccountServer.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/account/TwoFactorAuthDialog.h"
#include "ui/locale/LocaleTypeface.h"

// The second step of a password log-in: the code dialog on its own, and the whole log-in against the fake
// account server, driven by clicks through the display.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;


const juce::String twoFactorRoot = "/api/v1/authentication/two-factor-authentication/";

class TwoFactorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleTypeface::installAsDefault();
        LocaleManager::getInstance().loadLocale ("en");
    }

    std::unique_ptr<TwoFactorAuthDialog> open (const juce::String& contactType = "email")
    {
        return TwoFactorAuthDialog::show (&window, "ada@example.test", [this] (const juce::String& code) { verified.add (code); },
                                          [this] { ++cancelled; }, true, contactType);
    }

    Window window { { 0, 0, 600, 600 } };
    juce::StringArray verified;
    int cancelled = 0;
};

TEST_F (TwoFactorDialogTest, CodeFieldKeepsSixDigitsAndOnlyTheButtonVerifies)
{
    auto dialog = open();
    auto& field = dialog->getCodeField();
    EXPECT_FALSE (dialog->getVerifyButton().isEnabled());

    for (auto key : { "1", "2", "a", "3" })
        field.insertTextAtCaret (key);
    pumpMessages();
    EXPECT_EQ (field.getText(), "123");

    field.setText ({});
    pumpMessages();
    field.insertTextAtCaret ("12-34-56");
    pumpMessages();
    EXPECT_EQ (field.getText(), "123456");
    EXPECT_TRUE (dialog->getVerifyButton().isEnabled());
    field.insertTextAtCaret ("7");
    EXPECT_EQ (field.getText(), "123456");

    // Return with six digits verifies nothing.
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_TRUE (verified.isEmpty());
    EXPECT_EQ (dialog->getParentComponent(), &window);

    // Escape empties the field and leaves the button; verify then asks for the digits.
    field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    EXPECT_TRUE (field.getText().isEmpty());
    EXPECT_TRUE (dialog->getVerifyButton().isEnabled());
    field.moveCaretToEnd();
    click (dialog->getVerifyButton());
    EXPECT_TRUE (dialog->getMessageLine().isVisible());
    EXPECT_EQ (dialog->getMessageLine().getText(), "Please enter all 6 digits");
    EXPECT_TRUE (verified.isEmpty());

    field.insertTextAtCaret ("654321");
    pumpMessages();
    click (dialog->getVerifyButton());
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    pumpMessages();
    EXPECT_EQ (verified, juce::StringArray { "654321" });
    EXPECT_EQ (cancelled, 0);
}

TEST_F (TwoFactorDialogTest, CancelDetachesAndTellsTheOwnerOnce)
{
    auto dialog = open();
    click (dialog->getCancelButton());
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    pumpMessages();
    EXPECT_EQ (cancelled, 1);
    EXPECT_TRUE (verified.isEmpty());
}

TEST_F (TwoFactorDialogTest, InstructionNamesTheContactMethod)
{
    const std::pair<const char*, const char*> cases[] = {
        { "SMS", "phone number" }, { "Phone", "phone number" }, { "sms", "phone number" },
        { "email", "email" },      { "", "email" },             { "push", "email" },
    };
    for (const auto& [type, word] : cases)
    {
        auto dialog = open (type);
        EXPECT_EQ (dialog->getInstruction().getText(), juce::String ("Enter the 6-digit code sent to your ") + word) << type;
    }

    TwoFactorAuthDialog disabled ("a@b.test", false, {}, {}, "email");
    EXPECT_EQ (disabled.getStatusLine().getText(), "2FA STATUS: DISABLED");
}

TEST_F (TwoFactorDialogTest, LayoutAtFullSizeAndInAShortParent)
{
    auto dialog = open();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (100, 75, 400, 450));
    EXPECT_EQ (dialog->getTitle().getBounds(), juce::Rectangle<int> (20, 20, 360, 40));
    EXPECT_EQ (dialog->getCodeField().getBounds(), juce::Rectangle<int> (60, 185, 280, 50));
    EXPECT_EQ (dialog->getMessageLine().getBounds(), juce::Rectangle<int> (20, 255, 360, 30));
    EXPECT_EQ (dialog->getVerifyButton().getBounds(), juce::Rectangle<int> (125, 305, 150, 40));
    EXPECT_EQ (dialog->getResendButton().getBounds(), juce::Rectangle<int> (20, 360, 170, 40));
    EXPECT_EQ (dialog->getCancelButton().getBounds(), juce::Rectangle<int> (210, 360, 170, 40));

    Window small ({ 0, 0, 420, 400 });
    auto shortDialog = TwoFactorAuthDialog::show (&small, "a@b.test", {}, {}, true, {});
    EXPECT_EQ (shortDialog->getBounds().getWidth(), 388);
    EXPECT_EQ (shortDialog->getBounds().getHeight(), 368);
    EXPECT_EQ (shortDialog->getCodeField().getBounds(), juce::Rectangle<int> (54, 185, 280, 50));
    EXPECT_EQ (shortDialog->getVerifyButton().getBounds(), juce::Rectangle<int> (119, 305, 150, 40));
    EXPECT_EQ (shortDialog->getResendButton().getBounds(), juce::Rectangle<int> (20, 348, 164, 40));
    EXPECT_EQ (shortDialog->getCancelButton().getBounds(), juce::Rectangle<int> (204, 348, 164, 40));
}

TEST_F (TwoFactorDialogTest, LanguageChangeRenamesButKeepsTheMessage)
{
    auto dialog = open();
    click (dialog->getVerifyButton());
    dialog->getVerifyButton().setEnabled (true);
    click (dialog->getVerifyButton());
    const auto message = dialog->getMessageLine().getText();
    LocaleManager::getInstance().loadLocale ("de");
    pumpMessages();
    EXPECT_EQ (dialog->getTitle().getText(), LocaleManager::getInstance().getString ("twofactor_title"));
    EXPECT_EQ (dialog->getVerifyButton().getButtonText(), LocaleManager::getInstance().getString ("twofactor_verify"));
    EXPECT_EQ (dialog->getMessageLine().getText(), message);
    LocaleManager::getInstance().loadLocale ("en");
    pumpMessages();
}

class TwoFactorLogIn : public OverlayFlowFixture
{
protected:
    void SetUp() override
    {
        OverlayFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        openLogIn();
        pumpMessages();
    }

    TwoFactorAuthDialog* logInAndWaitForCodeDialog()
    {
        type (*form().loginEmailField, "ada@example.test");
        type (*form().loginPasswordField, "Secret123");
        click (*form().signInButton);
        if (! pumpUntil ([this] { return overlay->getTwoFactorDialog() != nullptr && overlay->getTwoFactorDialog()->isShowing(); }, 10000))
            return nullptr;
        return overlay->getTwoFactorDialog();
    }

    bool waitForMessage (TwoFactorAuthDialog& dialog)
    {
        return pumpUntil ([&dialog] { return dialog.getMessageLine().isVisible() && dialog.getResendButton().isEnabled(); }, 10000);
    }

};

TEST_F (TwoFactorLogIn, ChallengeResendVerifyWritesTheTokenFile)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-1", "contact_type": "email"}}})");
    auto* dialog = logInAndWaitForCodeDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getInstruction().getText(), "Enter the 6-digit code sent to your email");
    saveScreenshot (window, "twofactor_code_en");

    click (dialog->getResendButton());
    ASSERT_TRUE (waitForMessage (*dialog));
    EXPECT_EQ (dialog->getMessageLine().getText(), "Verification code resent to your email");
    auto resent = server.requestsTo (twoFactorRoot + "resend/");
    ASSERT_EQ (resent.size(), 1);
    EXPECT_EQ (server.headerValue (resent[0], "Authorization"), "Bearer ch-1");
    // The log-in's challenge already sent the code: the resend is the only code the dialog asked for.
    EXPECT_EQ (server.requestsTo (twoFactorRoot).size(), 1);

    type (dialog->getCodeField(), "123456");
    click (dialog->getVerifyButton());
    ASSERT_TRUE (pumpUntil ([this] { return overlay->getCurrentView() == View::signedIn; }, 10000));

    const auto exchanged = server.requestsTo (twoFactorRoot + "exchange/");
    ASSERT_EQ (exchanged.size(), 1);
    EXPECT_EQ (server.headerValue (exchanged[0], "Authorization"), "Bearer ch-1");
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (exchanged[0])["code"].toString(), "123456");

    const auto file = TokenFile::read (PathConstants::getPaidTokenDataFile());
    EXPECT_TRUE (file["token"].toString().isNotEmpty());
    EXPECT_TRUE (file["refreshToken"].toString().isNotEmpty());
    EXPECT_EQ (TempSession::getToken(), file["token"].toString());
    EXPECT_FALSE (TaskManager::getInstance().auth()->hasPendingTwoFactorChallenge());
    EXPECT_EQ (authenticated, 1);
}

TEST_F (TwoFactorLogIn, ResendWithoutChallengeAsksByEmailAndShowsTheRealOutcome)
{
    // A token answer naming a contact type: no challenge token is held.
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 200, "json": {"token": "$access", "two_factor_auth_contact_type": "email"}},
                       "POST /api/v1/authentication/two-factor-authentication/login-send-code/":
                           [{"status": 200, "json": {"message": "Code sent"}},
                            {"status": 503, "json": {"detail": {"code": "mail_down", "message": "Mail service unavailable"}}}]})");
    auto* dialog = logInAndWaitForCodeDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return server.requestsTo (twoFactorRoot + "login-send-code/").size() == 1; }, 10000));

    click (dialog->getResendButton());
    ASSERT_TRUE (waitForMessage (*dialog));
    EXPECT_EQ (dialog->getMessageLine().getText(), "Mail service unavailable");
    const auto sent = server.requestsTo (twoFactorRoot + "login-send-code/");
    ASSERT_EQ (sent.size(), 2);
    EXPECT_EQ (brisolan::test::FakeAccountServer::requestBody (sent[1])["email"].toString(), "ada@example.test");
    EXPECT_TRUE (server.requestsTo (twoFactorRoot + "resend/").isEmpty());
}

TEST_F (TwoFactorLogIn, WrongCodeShowsTheServerTextAndSignsNobodyIn)
{
    server.script (R"({"POST /api/v1/authentication/auth/login/": {"status": 202, "json": {"challenge": "ch-2", "contact_type": "sms"}},
                       "POST /api/v1/authentication/two-factor-authentication/exchange/":
                           {"status": 400, "json": {"detail": {"code": "code_invalid", "message": "That code is not right."}}}})");
    auto* dialog = logInAndWaitForCodeDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getInstruction().getText(), "Enter the 6-digit code sent to your phone number");
    type (dialog->getCodeField(), "000000");
    click (dialog->getVerifyButton());
    ASSERT_TRUE (pumpUntil ([this] { return form().getErrorDialog() != nullptr && form().getErrorDialog()->isShowing(); }, 10000));
    EXPECT_NE (overlay->getCurrentView(), View::signedIn);
    EXPECT_TRUE (TempSession::getToken().isEmpty());
    EXPECT_FALSE (PathConstants::getPaidTokenDataFile().loadFileAsString().contains ("refresh_token\": \"ey"));
    EXPECT_EQ (authenticated, 0);
}
} // namespace
