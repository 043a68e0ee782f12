#include "ui/account/AuthSignupDialog.h"

#include "account/AuthTaskDispatcher.h"
#include "account/LoginUtilities.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/text/BoundedJson.h"
#include "ui/account/AccountDialogText.h"

// The dialog's social sign-in area: its provider buttons and status, the sign-in flows they start, and the
// account claim and code cards those flows may show.

namespace
{
using AccountDialogText::tr;

void setShownText (juce::Button* button, const juce::String& text)
{
    if (button != nullptr)
        AccountDialogText::setButtonText (*button, text);
}

const char* qrIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><g fill="#FFFFFF">
<path d="M3 3h7v7H3V3zm2 2v3h3V5H5zM14 3h7v7h-7V3zm2 2v3h3V5h-3zM3 14h7v7H3v-7zm2 2v3h3v-3H5z"/>
<path d="M14 14h2v2h-2zM18 14h3v2h-3zM16 16h2v2h-2zM14 18h2v3h-2zM18 18h3v3h-3zM20 16h1v2h-1z"/></g></svg>)";

// The providers' marks, drawn for this dialog: an apple with a bite and a leaf, and a ring letter G.
const char* appleMarkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><g fill="#FFFFFF">
<path d="M12 7.6C9.6 6.1 4.8 6.6 4.8 11.6C4.8 16.1 7.9 20.6 9.9 20.6C11 20.6 11.3 20 12 20C12.7 20 13 20.6 14.1 20.6C15.6 20.6 17.6 17.9 18.5 15.5A3.4 3.4 0 0 1 18.3 9.1C17 7.2 14.4 6.2 12 7.6Z"/>
<path d="M12.1 6.4C12 4.2 13.5 2.7 15.6 2.4C15.7 4.7 14.1 6.2 12.1 6.4Z"/></g></svg>)";
const char* googleMarkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M19.3 7.6A8.6 8.6 0 1 0 20.6 12.2H12.4" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/></svg>)";
} // namespace

void AuthSignupDialog::setupSocialComponents()
{
    modeTabStrip = std::make_unique<AuthModeTabStrip>();
    modeTabStrip->onModeChanged = [this] (int index)
    {
        applyMode (index == 0 ? Mode::signUp : index == 1 ? Mode::social : Mode::logIn);
    };
    modeTabStrip->setTabIcon (1, juce::Drawable::createFromImageData (qrIconSvg, std::strlen (qrIconSvg)));
    addChildComponent (*modeTabStrip);

    socialHeadline = std::make_unique<StyledText>();
    socialHeadline->setFont (juce::Font (18.0f, juce::Font::plain));
    socialHeadline->setJustification (juce::Justification::centred);
    addChildComponent (*socialHeadline);

    auto makeProvider = [this] (const juce::String& provider)
    {
        auto button = std::make_unique<HorizontalButton> (provider);
        button->setClickingTogglesState (false);
        button->onClick = [this, provider]
        {
            if (socialBusy)
                return;
            if (onSocialSignInRequested)
                onSocialSignInRequested (provider);
            if (provider == "phone")
                beginPhoneSignIn();
            else
                beginSocialSignIn (provider == "apple" ? social::Provider::Apple : social::Provider::Google);
        };
        addChildComponent (*button);
        return button;
    };
    appleButton = makeProvider ("apple");
    googleButton = makeProvider ("google");
    phoneButton = makeProvider ("phone");
    for (auto* button : { appleButton.get(), googleButton.get(), phoneButton.get() })
        button->setFontHeight (15.0f);
    appleButton->setMainIconFromSvg (appleMarkSvg);
    googleButton->setMainIconFromSvg (googleMarkSvg);
    phoneButton->setMainIconFromSvg (qrIconSvg);

    socialStatusText = std::make_unique<StyledText>();
    socialStatusText->setFont (juce::Font (16.0f, juce::Font::plain));
    socialStatusText->setJustification (juce::Justification::centred);
    addChildComponent (*socialStatusText);

    socialCancelButton = std::make_unique<juce::TextButton> (tr ("twofactor_cancel"));
    socialCancelButton->setLookAndFeel (&linkLookAndFeel);
    socialCancelButton->onClick = [this] { cancelSocialSignIn(); };
    addChildComponent (*socialCancelButton);

    socialFootnote = std::make_unique<StyledText>();
    socialFootnote->setFont (juce::Font (18.0f, juce::Font::plain));
    socialFootnote->setJustification (juce::Justification::centred);
    addChildComponent (*socialFootnote);
}

void AuthSignupDialog::applySocialLocaleStrings()
{
    if (modeTabStrip != nullptr)
        modeTabStrip->setLabels ({ tr ("authtabs_create_account"), tr ("authtabs_social"), tr ("authtabs_login") });
    if (socialHeadline != nullptr)
        socialHeadline->setText (tr ("social_card_headline"));
    setShownText (appleButton.get(), tr ("social_continue_with_apple"));
    setShownText (googleButton.get(), tr ("social_continue_with_google"));
    setShownText (phoneButton.get(), tr ("phonesignin_button"));
    setShownText (socialCancelButton.get(), tr ("twofactor_cancel"));
    if (socialFootnote != nullptr)
        socialFootnote->setText (tr ("social_footnote_hidden_email") + "\n\n"
                                 + tr ("social_footnote_browser").replace ("{provider}", "Apple / Google"));
}

void AuthSignupDialog::setSocialBusy (bool busy, const juce::String& statusText, bool cancellable)
{
    socialBusy = busy;
    socialCancellable = cancellable;
    for (auto* c : { (juce::Component*) appleButton.get(), (juce::Component*) googleButton.get(), (juce::Component*) phoneButton.get(), (juce::Component*) modeTabStrip.get() })
        if (c != nullptr)
            c->setEnabled (! busy);

    if (socialStatusText != nullptr)
    {
        socialStatusText->setText (statusText);
        socialStatusText->setVisible (mode == Mode::social);
        fitSocialStatusFont();
    }

    if (mode == Mode::social)
    {
        if (socialCancelButton != nullptr)
            socialCancelButton->setVisible (busy && cancellable);
        resized();
    }
}

void AuthSignupDialog::fitSocialStatusFont()
{
    if (socialStatusText == nullptr || socialStatusText->getWidth() <= 0)
        return;
    for (auto height = 16.0f; height >= 11.0f; height -= 1.0f)
    {
        socialStatusText->setFont (juce::Font (height, juce::Font::plain));
        if (socialStatusText->getPreferredHeightForWidth (socialStatusText->getWidth()) <= socialStatusText->getHeight())
            return;
    }
}

juce::String AuthSignupDialog::tokenPairText (const juce::String& accessToken, const juce::String& refreshToken)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("token", accessToken);
    object->setProperty ("refresh_token", refreshToken);
    return BoundedJson::toText (juce::var (object), true);
}

void AuthSignupDialog::storeClaimLogin (const juce::String& accessToken, const juce::String& refreshToken)
{
    // The log-in that proves the claim is a sign-in in its own right: saved, published and shown as
    // logged in before the link is tried, so no outcome of the link leaves a live token behind a
    // signed-out interface.
    if (loginUtilities.storeSignIn (tokenPairText (accessToken, refreshToken)))
        loginUtilities.fetchProfileAndPersist();
}

void AuthSignupDialog::deliverSocialTokens (const juce::String& accessToken, const juce::String& refreshToken,
                                            const juce::String& email, const juce::String& fullName)
{
    const auto answer = tokenPairText (accessToken, refreshToken);

    clearAllFields();
    fetchAndSaveProfileToVTS();
    if (onAuthSuccess)
        onAuthSuccess (fullName, email, {}, answer);
}

void AuthSignupDialog::abandonOpenFlows()
{
    phoneDialog.reset();
    runClaim (claimFlow.abandon());
    emailNotice.reset();
    if (socialBusy)
        cancelSocialSignIn();
}

void AuthSignupDialog::cancelSocialSignIn()
{
    if (onSocialSignInCancelled)
        onSocialSignInCancelled();
    socialCoordinator->cancel();
    setSocialBusy (false, {}, false);
}

namespace
{
juce::String deviceLabel()
{
    auto* app = juce::JUCEApplicationBase::getInstance();
    return OAuthBrowserFlow::deviceLabelForThisBuild (app != nullptr ? app->getApplicationName() : juce::String ("Brisolan Limiter"));
}

juce::Component& topLevelOf (juce::Component& component)
{
    auto* top = &component;
    while (top->getParentComponent() != nullptr)
        top = top->getParentComponent();
    return *top;
}
} // namespace

void AuthSignupDialog::beginSocialSignIn (social::Provider provider)
{
    if (socialBusy)
        return;

    const auto name = AccountDialogText::providerDisplayName (provider);
    setSocialBusy (true, tr ("social_status_opening_browser").replace ("{provider}", name), true);

    const juce::WeakReference<AuthSignupDialog> weak (this);
    SocialSignInCoordinator::Callbacks callbacks;
    callbacks.onSessionStarted = [weak, name] (const AuthTaskDispatcher::DeviceCodeSession& session)
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        auto text = tr ("social_status_finish_in_browser").replace ("{provider}", name);
        if (session.userCode.isNotEmpty())
            text << "\n" << tr ("social_status_code") << " " << session.userCode;
        self->setSocialBusy (true, text, true);
    };
    callbacks.onComplete = [weak] (const social::SignInResult& result)
    {
        if (auto* self = weak.get())
            self->handleSocialResult (result);
    };
    socialCoordinator->signIn (provider, this, deviceLabel(), std::move (callbacks));
}

void AuthSignupDialog::beginPhoneSignIn()
{
    if (socialBusy)
        return;

    setSocialBusy (true, tr ("phonesignin_card_status"), false);

    const juce::WeakReference<AuthSignupDialog> weak (this);
    PhoneSignInDialog::Callbacks callbacks;
    callbacks.onSuccess = [weak] (const social::SignInResult& result)
    {
        if (auto* self = weak.get())
        {
            self->phoneDialog.reset();
            self->handleSocialResult (result);
        }
    };
    callbacks.onCancel = [weak]
    {
        if (auto* self = weak.get())
        {
            self->phoneDialog.reset();
            self->setSocialBusy (false, {}, false);
        }
    };

    auto dialog = std::make_unique<PhoneSignInDialog> (deviceLabel(), std::move (callbacks));
    auto& top = topLevelOf (*this);
    const auto w = juce::jmin (top.getWidth(), 464);
    const auto h = juce::jmin (top.getHeight() - 24, dialog->preferredHeightForWidth (w - 72));
    dialog->setVisible (true);
    top.addChildComponent (*dialog);
    dialog->setBounds (juce::Rectangle<int> (w - 24, h).withCentre (top.getLocalBounds().getCentre()));
    dialog->setAlwaysOnTop (true);
    dialog->toFront (false);
    phoneDialog = std::move (dialog);
}

void AuthSignupDialog::handleSocialResult (const social::SignInResult& result)
{
    const auto via = result.approvedVia.trim().toLowerCase();
    const auto word = via == "apple"   ? juce::String ("Apple")
                    : via == "google"  ? juce::String ("Google")
                    : via == "phone"   ? juce::String ("your phone")
                                       : AccountDialogText::providerDisplayName (result.provider);
    const auto named = [&word] (const char* key) { return tr (key).replace ("{provider}", word); };

    switch (result.outcome)
    {
        case social::Outcome::Success:
            finishSocialSignIn (result.accessToken, result.refreshToken,
                                result.email.isNotEmpty() ? result.email : social::emailFromIdentityToken (result.credential.identityToken),
                                result.credential.fullName);
            return;
        case social::Outcome::Cancelled:
            setSocialBusy (false, {}, false);
            return;
        case social::Outcome::TimedOut:
            setSocialBusy (false, {}, false);
            showError (named ("social_error_timeout"));
            return;
        case social::Outcome::AlreadyLinked:
            setSocialBusy (false, {}, false);
            showError (named ("social_error_already_linked"));
            return;
        case social::Outcome::NoEmail:
            setSocialBusy (false, {}, false);
            showError (named ("social_error_no_email"));
            return;
        case social::Outcome::AccountExists:
            setSocialBusy (true, tr ("social_status_account_exists"), false);
            runClaim (claimFlow.begin (result));
            return;
        case social::Outcome::Failed:
        default:
        {
            setSocialBusy (false, {}, false);
            auto message = named ("social_error_generic");
            if (result.errorMessage.isNotEmpty())
                message << "\n" << result.errorMessage;
            showError (message);
            return;
        }
    }
}

void AuthSignupDialog::finishSocialSignIn (const juce::String& accessToken, const juce::String& refreshToken,
                                           const juce::String& email, const juce::String& fullName)
{
    if (! email.trim().endsWithIgnoreCase ("@privaterelay.appleid.com"))
    {
        setSocialBusy (false, {}, false);
        deliverSocialTokens (accessToken, refreshToken, email, fullName);
        return;
    }

    setSocialBusy (true, {}, false);
    const juce::WeakReference<AuthSignupDialog> weak (this);
    auto notice = std::make_unique<SocialEmailNoticeDialog> (email, [weak, accessToken, refreshToken, email, fullName]
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        self->emailNotice.reset();
        self->setSocialBusy (false, {}, false);
        self->deliverSocialTokens (accessToken, refreshToken, email, fullName);
    });

    auto& top = topLevelOf (*this);
    const auto width = top.getWidth() < 424 ? top.getWidth() - 24 : 400;
    const auto height = juce::jmin (top.getHeight() - 24, notice->preferredHeightForWidth (width));
    notice->setVisible (true);
    top.addChildComponent (*notice);
    notice->setBounds (juce::Rectangle<int> (width, height).withCentre (top.getLocalBounds().getCentre()));
    notice->setAlwaysOnTop (true);
    notice->toFront (false);
    notice->getContinueButton().grabKeyboardFocus();
    emailNotice = std::move (notice);
}

//==============================================================================
// Identity claim.
void AuthSignupDialog::runClaim (const IdentityClaim::Requests& requests)
{
    for (const auto& request : requests)
        carryOut (request);
}

void AuthSignupDialog::carryOut (const IdentityClaim::Request& request)
{
    using Kind = IdentityClaim::Request::Kind;
    const juce::WeakReference<AuthSignupDialog> weak (this);
    const auto pool = [] { return TaskManager::getInstance().auth(); };

    switch (request.kind)
    {
        case Kind::showClaimDialog:
            showClaimDialog (request.provider, request.email);
            return;
        case Kind::closeClaimDialog:
            if (claimDialog != nullptr)
                claimDialog->getPasswordField().clearCompletely();
            claimDialog.reset();
            return;
        case Kind::showClaimError:
            if (claimDialog != nullptr)
                claimDialog->showError (request.text);
            return;
        case Kind::setClaimBusy:
            if (claimDialog != nullptr)
                claimDialog->setBusy (true);
            return;
        case Kind::logIn:
            loginUtilities.login (request.email, request.password, [weak] (bool ok, juce::String answer)
            {
                MessageThreadCall::post (weak, [ok, answer] (AuthSignupDialog& self) { self.runClaim (self.claimFlow.loginAnswered (ok, answer)); });
            });
            return;
        case Kind::storeLogin:
            storeClaimLogin (request.accessToken, request.refreshToken);
            return;
        case Kind::link:
        {
            const auto& credential = request.credential;
            pool()->linkIdentity (
                loginUtilities.accessToken, request.provider == social::Provider::Google ? "google" : "apple", credential.identityToken,
                credential.nonce, request.password, request.fresh ? credential.authorizationCode : juce::String(),
                request.fresh ? credential.clientId : juce::String(),
                [weak] (AuthTaskDispatcher::SocialAuthResult answer)
                {
                    MessageThreadCall::post (weak, [answer] (AuthSignupDialog& self) { self.runClaim (self.claimFlow.linkAnswered (answer)); });
                });
            return;
        }
        case Kind::obtainCredential:
            SocialSignInCoordinator::obtainFreshCredential (request.provider, this,
                [weak] (bool ok, bool cancelled, social::NativeCredential credential, juce::String message)
                {
                    if (auto* self = weak.get())
                        self->runClaim (self->claimFlow.credentialAnswered (ok, cancelled, credential, message));
                });
            return;
        case Kind::openCodeDialog:
            showCodeDialog (request.email);
            return;
        case Kind::sendCode:
            pool()->requestLoginTwoFactorCode (request.email, [weak] (bool ok, juce::String text)
            {
                if (ok)
                    return;
                MessageThreadCall::post (weak, [text] (AuthSignupDialog& self) { self.runClaim (self.claimFlow.codeSendFailed (text)); });
            });
            return;
        case Kind::verifyCode:
            pool()->verifyLoginTwoFactorCode (request.email, request.code, [weak] (bool ok, juce::String answer)
            {
                MessageThreadCall::post (weak, [ok, answer] (AuthSignupDialog& self) { self.runClaim (self.claimFlow.codeAnswered (ok, answer)); });
            });
            return;
        case Kind::closeCodeDialog:
            twoFactorDialog.reset();
            return;
        case Kind::showError:
            showError (request.text);
            return;
        case Kind::endBusy:
            setSocialBusy (false, {}, false);
            return;
        case Kind::finishWithLogin:
            finishSocialSignIn (loginUtilities.accessToken, loginUtilities.refreshTokenText, request.email, request.fullName);
            return;
        case Kind::signInWith:
            deliverSocialTokens (request.accessToken, request.refreshToken, request.email, {});
            return;
    }
}

void AuthSignupDialog::showClaimDialog (social::Provider provider, const juce::String& email)
{
    const juce::WeakReference<AuthSignupDialog> weak (this);
    auto dialog = std::make_unique<SocialClaimDialog> (
        provider, email,
        [weak] (const juce::String& password)
        {
            if (auto* self = weak.get())
                self->runClaim (self->claimFlow.passwordEntered (password));
        },
        [weak]
        {
            if (auto* self = weak.get())
                self->runClaim (self->claimFlow.claimCancelled());
        });

    auto& top = topLevelOf (*this);
    const auto w = juce::jmin (top.getWidth() - 32, dialog->getWidth());
    const auto h = juce::jmin (top.getHeight() - 32, dialog->getHeight());
    dialog->setVisible (true);
    top.addChildComponent (*dialog);
    dialog->setBounds (juce::Rectangle<int> (w, h).withCentre (top.getLocalBounds().getCentre()));
    dialog->setAlwaysOnTop (true);
    dialog->toFront (false);
    dialog->getPasswordField().grabKeyboardFocus();
    claimDialog = std::move (dialog);
}

// The second factor of a claim's password log-in.
void AuthSignupDialog::showCodeDialog (const juce::String& email)
{
    auto& top = topLevelOf (*this);
    const juce::WeakReference<AuthSignupDialog> weak (this);

    twoFactorDialog.reset();
    twoFactorDialog = TwoFactorAuthDialog::show (
        &top, email,
        [weak] (const juce::String& code)
        {
            if (auto* self = weak.get())
                self->runClaim (self->claimFlow.codeEntered (code));
        },
        [weak]
        {
            if (auto* self = weak.get())
                self->runClaim (self->claimFlow.codeCancelled());
        },
        true, TaskManager::getInstance().auth()->pendingTwoFactorContactType());
}
