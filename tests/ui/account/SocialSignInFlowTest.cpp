#include "AccountTestSupport.h"

#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/ExternalOpener.h"
#include "platform/files/PathConstants.h"
#include "fakes/FakeAccountServer.h"
#include "ui/account/AuthLandingOverlay.h"
#include "ui/account/PhoneSignInDialog.h"
#include "ui/constants/AppConstants.h"
#include "ui/locale/LocaleTypeface.h"

// Password-less sign-ins from the social tab against the fake account server: the phone sign-in by QR
// code and the browser sign-in, with the system opener replaced by a recorder.

namespace
{
using namespace account_test;
using View = AuthLandingOverlay::View;

const juce::String deviceToken = "POST /api/v1/authentication/oauth/device/token/";

// Decodes the QR codes of a picture with zbarimg; the texts found, one a line.
juce::StringArray decodeQr (const juce::File& picture)
{
    juce::ChildProcess zbar;
    if (! zbar.start (juce::StringArray { "zbarimg", "--raw", "-q", picture.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = zbar.readAllProcessOutput();
    zbar.waitForProcessToFinish (10000);
    return juce::StringArray::fromLines (output.trim());
}

class SocialSignInFlow : public OverlayFlowFixture
{
protected:
    void SetUp() override
    {
        OverlayFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ExternalOpener::setLauncher ([this] (const juce::StringArray& arguments) { opened.add (arguments.joinIntoString (" ")); return true; });

        openLogIn();
        form().applyMode (AuthSignupDialog::Mode::social);
        form().getSocialCoordinator().getFlow().setClock ([this] { return now; });
        pumpMessages();
    }

    void TearDown() override
    {
        OverlayFlowFixture::TearDown();
        ExternalOpener::setLauncher ({});
    }

    bool signedInWithFile()
    {
        if (! pumpUntil ([this] { return overlay->getCurrentView() == View::signedIn; }, 15000))
            return false;
        const auto file = TokenFile::read (PathConstants::getPaidTokenDataFile());
        return file["token"].toString().isNotEmpty() && file["token"].toString() == TempSession::getToken();
    }

    juce::StringArray opened;
    juce::int64 now = 5'000'000;
};

TEST_F (SocialSignInFlow, PhoneQrCodeDecodesToTheApprovalAddressAndApprovalSignsIn)
{
    click (*form().phoneButton);
    auto* phone = form().getPhoneDialog();
    ASSERT_NE (phone, nullptr);
    EXPECT_TRUE (form().isSocialBusy());
    EXPECT_FALSE (form().socialCancelButton->isVisible()) << "the phone dialog has its own cancel button";
    ASSERT_TRUE (pumpUntil ([phone] { return phone->getPhase() == PhoneSignInDialog::Phase::Waiting; }, 10000));
    EXPECT_EQ (phone->getCodeLabel().getText(), "Code: ABCD-EFGH");
    EXPECT_TRUE (opened.isEmpty()) << "the phone sign-in opens no browser";

    saveScreenshot (window, "phone_signin_en");
    const auto picture = screenshotFolder().getChildFile ("phone_signin_en.png");
    EXPECT_EQ (decodeQr (picture), juce::StringArray { "https://accounts.example.test/device/approve?user_code=ABCD-EFGH" });

    const auto session = server.requestsTo ("/api/v1/authentication/oauth/device/code/");
    ASSERT_EQ (session.size(), 1);
    EXPECT_EQ (juce::JSON::parse (session[0]["body"].toString())["provider_hint"].toString(), "any");

    // The phone approves.
    server.script (R"({")" + deviceToken + R"(": {"status": 200, "json": {"token": "$access", "refresh_token": "$refresh", "approved_via": "phone"}}})");
    ASSERT_TRUE (signedInWithFile());
    EXPECT_EQ (form().getPhoneDialog(), nullptr);
    EXPECT_FALSE (form().isSocialBusy());
    EXPECT_EQ (authenticated, 1);
}

TEST_F (SocialSignInFlow, GetTheAppHintShowsOnlyWithItsCode)
{
    click (*form().phoneButton);
    auto* phone = form().getPhoneDialog();
    ASSERT_NE (phone, nullptr);
    ASSERT_TRUE (pumpUntil ([phone] { return phone->getPhase() == PhoneSignInDialog::Phase::Waiting; }, 10000));
    EXPECT_EQ (phone->getAppHintLabel().isVisible(), AppConstants::MOBILE_APP_GET_URL.isNotEmpty()) << "as built";

    struct HintCase
    {
        juce::String appAddress;
        bool shown;
    };
    const HintCase cases[] = { { "", false }, { "https://brisolan.audio/app", true }, { "", false } };
    for (const auto& c : cases)
    {
        phone->setAppAddress (c.appAddress);
        EXPECT_EQ (phone->getAppQrCode().hasCode(), c.shown) << c.appAddress;
        EXPECT_EQ (phone->getAppHintLabel().isVisible(), c.shown) << c.appAddress;
        EXPECT_EQ (phone->getAppQrCode().isVisible(), c.shown) << c.appAddress;
        EXPECT_TRUE (phone->getAppHintLabel().getBounds().isEmpty() || c.shown) << "a hidden hint takes no room";
    }
}

TEST_F (SocialSignInFlow, PhoneDialogCancelReturnsTheTabToIdle)
{
    click (*form().phoneButton);
    auto* phone = form().getPhoneDialog();
    ASSERT_NE (phone, nullptr);
    ASSERT_TRUE (pumpUntil ([phone] { return phone->getPhase() == PhoneSignInDialog::Phase::Waiting; }, 10000));
    click (phone->getCancelButton());
    ASSERT_TRUE (pumpUntil ([this] { return form().getPhoneDialog() == nullptr; }));
    EXPECT_FALSE (form().isSocialBusy());
    EXPECT_TRUE (form().googleButton->isEnabled());
}

TEST_F (SocialSignInFlow, BrowserSignInOpensTheVerificationAddressAndPollsToASession)
{
    server.script (R"({")" + deviceToken + R"(": [{"status": 400, "json": {"error": "authorization_pending"}},
                                                   {"status": 200, "json": {"token": "$access", "refresh_token": "$refresh",
                                                                            "user": {"email": "ada@example.test"}, "approved_via": "google"}}]})");
    click (*form().googleButton);
    ASSERT_TRUE (pumpUntil ([this] { return ! opened.isEmpty(); }, 10000));
    EXPECT_EQ (opened, juce::StringArray { "xdg-open https://accounts.example.test/device?user_code=ABCD-EFGH" });
    EXPECT_TRUE (form().socialStatusText->getText().startsWith ("Finish signing in with Google in your browser.\nCode: ABCD-EFGH"))
        << form().socialStatusText->getText();
    EXPECT_TRUE (form().socialCancelButton->isVisible());

    // Clicking Apple while Google waits does nothing.
    click (*form().appleButton);
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/oauth/device/code/").size(), 1);

    ASSERT_TRUE (signedInWithFile());
    EXPECT_GE (server.requestsTo ("/api/v1/authentication/oauth/device/token/").size(), 2);
    EXPECT_EQ (TokenFile::read (PathConstants::getPaidTokenDataFile())["refreshToken"].toString().isNotEmpty(), true);
    EXPECT_EQ (authenticated, 1);
    EXPECT_EQ (opened.size(), 1);
}

TEST_F (SocialSignInFlow, SlowDownStretchesThePollAndExpiryEndsTheSignIn)
{
    server.script (R"({")" + deviceToken + R"(": [{"status": 400, "json": {"error": "slow_down", "interval": 40}},
                                                   {"status": 400, "json": {"error": "authorization_pending"}}]})");
    click (*form().googleButton);
    auto& flow = form().getSocialCoordinator().getFlow();
    ASSERT_TRUE (pumpUntil ([&flow] { return flow.isPolling(); }, 10000));

    flow.timerCallback();
    ASSERT_TRUE (pumpUntil ([&flow] { return ! flow.isPollInFlight() && flow.getPollIntervalMs() > 1000; }, 10000));
    EXPECT_EQ (flow.getPollIntervalMs(), 40000);

    // The session lives 120 s; past that the next tick ends the sign-in without asking the server.
    const auto polls = server.requestsTo ("/api/v1/authentication/oauth/device/token/").size();
    now += 121'000;
    flow.timerCallback();
    pumpMessages();
    EXPECT_EQ (server.requestsTo ("/api/v1/authentication/oauth/device/token/").size(), polls);
    EXPECT_FALSE (form().isSocialBusy());
    ASSERT_NE (form().getErrorDialog(), nullptr);
    EXPECT_TRUE (form().getErrorDialog()->isShowing());
    EXPECT_NE (overlay->getCurrentView(), View::signedIn);
    EXPECT_TRUE (TempSession::getToken().isEmpty());
}

TEST_F (SocialSignInFlow, CancelEndsTheSignInEvenWhenTheServerApprovesLater)
{
    click (*form().googleButton);
    auto& flow = form().getSocialCoordinator().getFlow();
    ASSERT_TRUE (pumpUntil ([&flow] { return flow.isPolling(); }, 10000));
    click (*form().socialCancelButton);
    EXPECT_FALSE (form().isSocialBusy());
    EXPECT_FALSE (flow.isPolling());
    server.script (R"({")" + deviceToken + R"(": {"status": 200, "json": {"token": "$access", "refresh_token": "$refresh"}}})");

    flow.timerCallback();   // a stray tick after the cancel asks the server nothing
    EXPECT_FALSE (flow.isPollInFlight());
    pumpMessages();
    EXPECT_NE (overlay->getCurrentView(), View::signedIn);
    EXPECT_TRUE (server.requestsTo ("/api/v1/authentication/oauth/device/token/").isEmpty());
}

TEST (PhoneApprovalAddress, Table)
{
    struct Case
    {
        const char* uri;
        const char* complete;
        const char* expected;
    };
    const Case cases[] = {
        { "https://a.test/oauth/authorize", "", "https://a.test/oauth/approve?user_code=AB%20C" },
        { "https://a.test/oauth/AUTHORIZE//?x=1", "", "https://a.test/oauth/approve?user_code=AB%20C" },
        { "https://a.test/device/", "", "https://a.test/device/approve?user_code=AB%20C" },
        { "https://a.test", "", "https://a.test/approve?user_code=AB%20C" },
        { "", "https://b.test/link?user_code=zz", "https://b.test/link/approve?user_code=AB%20C" },
        { "", "", "/approve?user_code=AB%20C" },
    };
    for (const auto& c : cases)
    {
        AuthTaskDispatcher::DeviceCodeSession session;
        session.verificationUri = c.uri;
        session.verificationUriComplete = c.complete;
        session.userCode = "AB C";
        EXPECT_EQ (PhoneSignInDialog::approvalAddress (session), c.expected) << c.uri << " / " << c.complete;
    }
}
} // namespace
