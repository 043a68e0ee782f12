#include "ui/account/AuthLandingOverlay.h"
#include "platform/pacing/MessageThreadCall.h"

#include "account/AuthResponseText.h"
#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "platform/text/BoundedJson.h"
#include "ui/account/AccountPanelComponent.h"
#include "ui/account/AccountPages.h"
#include "ui/account/AccountDialogText.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

namespace
{
namespace C = TemplateConstantsV2;

using AccountDialogText::tr;

juce::String text (const juce::var& object, std::initializer_list<const char*> keys)
{
    return AuthResponseText::fieldText (object, keys);
}

bool usableTokenAnswer (const juce::String& answer)
{
    const auto parsed = BoundedJson::parse (answer);
    return parsed.getDynamicObject() != nullptr && AuthResponseText::text (parsed, "token").isNotEmpty();
}
// The token pair of a verified code: "access_token" before "token"; a text that is no JSON object is
// the access token itself.
juce::String twoFactorTokenPair (const juce::String& answer)
{
    const auto parsed = BoundedJson::parse (answer);
    auto access = answer;
    juce::String refresh;
    if (auto* object = parsed.getDynamicObject())
    {
        if (object->hasProperty ("access_token"))
            access = object->getProperty ("access_token").toString();
        else if (object->hasProperty ("token"))
            access = object->getProperty ("token").toString();
        refresh = object->getProperty ("refresh_token").toString();
    }
    auto* pair = new juce::DynamicObject();
    pair->setProperty ("token", access.trim());
    pair->setProperty ("refresh_token", refresh);
    return BoundedJson::toText (juce::var (pair), true);
}
} // namespace

const char* const AuthLandingOverlay::languageCodes[languageCount] = { "en", "ru", "jp", "pt", "de", "es", "fr" };
const char* const AuthLandingOverlay::languageItems[languageCount] = {
    "ENGLISH (EN)",
    "\xd0\xa0\xd0\xa3\xd0\xa1\xd0\xa1\xd0\x9a\xd0\x98\xd0\x99 (RU)",
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e (JP)",
    "PORTUGU\xc3\x8aS (PT)",
    "DEUTSCH (DE)",
    "ESPA\xc3\x91OL (ES)",
    "FRAN\xc3\x87" "AIS (FR)",
};

AuthLandingOverlay::AuthLandingOverlay (juce::AudioProcessorValueTreeState& state, bool unused)
    : AuthLandingOverlay (state, unused, {})
{
}

AuthLandingOverlay::AuthLandingOverlay (juce::AudioProcessorValueTreeState& state, bool,
                                        const std::function<void (LoginUtilities&)>& adjustLoadedSession)
    : parameters (state)
{
    setInterceptsMouseClicks (true, true);

    restoreSession();
    if (adjustLoadedSession)
        adjustLoadedSession (loginUtilities);

    background = std::make_unique<DynamicBackgroundContainer> (parameters, false);
    addAndMakeVisible (*background);

    setupHero();
    ensureSignupDialog();

    if (! loginUtilities.termsAccepted)
    {
        TermsClickwrapDialog::Options options;
        options.termsVersion = "1";
        options.termsUrl = AccountPages::termsAddress();
        options.privacyUrl = AccountPages::privacyAddress();
        options.termsUpdated = false;
        termsDialog = std::make_unique<TermsClickwrapDialog> (options, [this] (const juce::String&) { handleTermsAccepted(); });
        addAndMakeVisible (*termsDialog);
    }

    languageDropdown = std::make_unique<RoundedDropDownContainer> ("languageDropdown");
    languageDropdown->setFontHeight (16.0f);
    languageDropdown->scheduleAsyncComboThemeSync();
    addAndMakeVisible (*languageDropdown);
    MessageThreadCall::post (*this, [] (AuthLandingOverlay& self) { self.setupLanguageDropdown(); });

    noticeLabel = std::make_unique<juce::Label> ("notice", LocaleManager::getInstance().getProductCopyrightString ({}));
    noticeLabel->setFont (juce::Font (10.0f, juce::Font::plain));
    noticeLabel->setJustificationType (juce::Justification::centredRight);
    noticeLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*noticeLabel);

    versionLabel = std::make_unique<juce::Label> ("version", AccountPanelComponent::versionText());
    versionLabel->setFont (juce::Font (10.0f, juce::Font::bold));
    versionLabel->setJustificationType (juce::Justification::centredLeft);
    versionLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*versionLabel);

    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (AccountPanelComponent::closeIconSvg);
    closeButton->setTitle ("Close");
    closeButton->onClick = [this] { dismiss(); };
    addChildComponent (*closeButton);
    setWantsKeyboardFocus (true);

    applyThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);

    if (loginUtilities.termsAccepted)
        currentView = View::signUp;
}

AuthLandingOverlay::~AuthLandingOverlay()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    onDismissed = nullptr;
    closeButton.reset();
    twoFactorDialog.reset();
    termsDialog.reset();
    languageDropdown.reset();
    onLanguageChanged = nullptr;
    onTwoFactorRequired = nullptr;
    pendingLoginEmail = {};
    syncModeInfoPanel.reset();
    bodyLabel.reset();
    subtitleLabel.reset();
    titleLabel.reset();
    versionLabel.reset();
    noticeLabel.reset();
    signupDialog.reset();
    background.reset();
    onAuthenticated = nullptr;
}

//==============================================================================
void AuthLandingOverlay::setupHero()
{
    auto make = [this] (const char* key, const juce::Font& font)
    {
        auto label = std::make_unique<LabelComponent> (tr (key));
        label->setFont (font);
        label->setJustification (juce::Justification::centred);
        label->setUnderline (false);
        addAndMakeVisible (*label);
        return label;
    };
    titleLabel = make ("landingoverlay_title", juce::Font (80.0f, juce::Font::bold));
    subtitleLabel = make ("landingoverlay_subtitle", juce::Font (36.0f, juce::Font::bold));
    bodyLabel = make ("landingoverlay_body2", juce::Font (24.0f, juce::Font::plain));
}

void AuthLandingOverlay::ensureSignupDialog()
{
    if (signupDialog != nullptr)
        return;

    signupDialog = std::make_unique<AuthSignupDialog> (this, loginUtilities);
    signupDialog->embeddedInOverlay = true;
    signupDialog->closeButton->setVisible (false);
    signupDialog->setBufferedToImage (true);

    signupDialog->onSyncInfoRequested = [this] { toggleSyncModeInfo(); };
    signupDialog->onLayoutChanged = [this] { resized(); };
    signupDialog->onLoginRequested = [this] (const juce::String& email, const juce::String& password) { handleLoginRequested (email, password); };
    signupDialog->onAuthSuccess = [this] (const juce::String&, const juce::String&, const juce::String&, const juce::String& answer) { handleAuthSuccess (answer); };

    addAndMakeVisible (*signupDialog);
}

void AuthLandingOverlay::setView (View view)
{
    currentView = view;

    for (auto* c : std::initializer_list<juce::Component*> { background.get(), titleLabel.get(), subtitleLabel.get(), bodyLabel.get(), languageDropdown.get() })
        if (c != nullptr)
            c->setVisible (true);

    const auto formView = view == View::signUp || view == View::logIn;
    if (termsDialog != nullptr)
    {
        const auto showTerms = ! loginUtilities.termsAccepted && (formView || view == View::landing);
        termsDialog->setVisible (showTerms);
        if (showTerms)
            termsDialog->toFront (false);
    }

    if (signupDialog != nullptr)
        signupDialog->setVisible (formView);

    for (auto* c : { noticeLabel.get(), versionLabel.get() })
        if (c != nullptr)
            c->setVisible (true);
    if (closeButton != nullptr)
        closeButton->setVisible (userDismissible);

    if (view == View::signUp)
    {
        ensureSignupDialog();
        signupDialog->applyMode (AuthSignupDialog::Mode::signUp);
    }
    else if (view == View::logIn)
    {
        ensureSignupDialog();
        signupDialog->applyMode (AuthSignupDialog::Mode::logIn);
    }

    if (view == View::signedIn)
    {
        for (auto* c : std::initializer_list<juce::Component*> { signupDialog.get(), termsDialog.get(), titleLabel.get(), subtitleLabel.get(), bodyLabel.get(),
                                                                 languageDropdown.get(), noticeLabel.get(), versionLabel.get(), closeButton.get() })
            if (c != nullptr)
                c->setVisible (false);
        if (onAuthenticated)
            onAuthenticated();
        return;
    }

    resized();
    toFront (true);
}

void AuthLandingOverlay::setUserDismissible (bool dismissible)
{
    userDismissible = dismissible;
    closeButton->setVisible (dismissible && currentView != View::signedIn);
    resized();
}

void AuthLandingOverlay::dismiss()
{
    if (! userDismissible)
        return;

    // Nothing the user started here outlives the page.
    if (signupDialog != nullptr)
        signupDialog->abandonOpenFlows();
    twoFactorDialog.reset();
    if (onDismissed)
        onDismissed();
}

bool AuthLandingOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey) && userDismissible)
    {
        dismiss();
        return true;
    }
    return false;
}

void AuthLandingOverlay::visibilityChanged()
{
    // Typed passwords do not outlive the page the user saw them on.
    if (! isVisible() && signupDialog != nullptr)
        signupDialog->clearAllFields();
}

void AuthLandingOverlay::applyThemeColours()
{
    const auto primary = C::Text::PRIMARY;
    if (titleLabel != nullptr)
        titleLabel->setTextColour (C::CorePalette::ACCENT_PINK);
    if (subtitleLabel != nullptr)
        subtitleLabel->setTextColour (primary);
    if (bodyLabel != nullptr)
        bodyLabel->setTextColour (primary.withAlpha ((juce::uint8) 0xE6));
    if (noticeLabel != nullptr)
        noticeLabel->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xB2));
    if (versionLabel != nullptr)
        versionLabel->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xE6));

    if (signupDialog != nullptr)
        signupDialog->refreshThemeColours();
    if (termsDialog != nullptr)
        termsDialog->refreshThemeColours();
    if (syncModeInfoPanel != nullptr)
        syncModeInfoPanel->refreshThemeColours();
}

void AuthLandingOverlay::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void AuthLandingOverlay::paint (juce::Graphics&) {}

//==============================================================================
float AuthLandingOverlay::textScaleFor (int width)
{
    const auto s = (float) (width - 900) / 480.0f;
    return s < 0.5f ? 0.5f : juce::jmin (s, 1.0f);
}

void AuthLandingOverlay::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    if (background != nullptr)
        background->setBounds (0, 0, W, H);

    const auto A = juce::jmax (0, W - 80);
    const auto B = juce::jmax (0, H - 80);

    const auto band = H - 80 >= 21 ? H - 100 : 0;
    const auto preferred = signupDialog == nullptr ? 700 : signupDialog->getPreferredHeight();
    const auto cardHeight = juce::jmin (band, preferred);
    const auto cardTop = 50 + (band - cardHeight) / 2;
    const auto cardLeft = 40 + A - juce::jmin (A, 480);
    const juce::Rectangle<int> card (cardLeft, cardTop, 480, cardHeight);
    const auto formView = currentView == View::signUp || currentView == View::logIn;

    if (signupDialog != nullptr)
    {
        signupDialog->setBounds (card);
        signupDialog->setVisible (formView);
    }

    if (termsDialog != nullptr)
    {
        termsDialog->setBounds (card);
        const auto showTerms = ! loginUtilities.termsAccepted && (formView || currentView == View::landing);
        termsDialog->setVisible (showTerms);
        if (showTerms)
            termsDialog->toFront (false);
    }

    const auto heroWidth = juce::jmax (0, A - juce::jmin (A, 480) - 40);
    heroArea = { 40, 40, heroWidth, B };
    const auto hero = heroWidth > 0 && H > 80 ? heroArea : getLocalBounds();

    const auto s = textScaleFor (W);
    titleLabel->setFont (juce::Font (80.0f * s, juce::Font::bold));
    subtitleLabel->setFont (juce::Font (36.0f * s, juce::Font::bold));
    bodyLabel->setFont (juce::Font (24.0f * s, juce::Font::plain));

    const auto y = hero.getY() + (int) ((double) (hero.getHeight() - 390) / 3.3);
    titleLabel->setBounds (hero.getX(), y, hero.getWidth(), 150);
    subtitleLabel->setBounds (hero.getX(), y + 186, hero.getWidth(), 80);
    bodyLabel->setBounds (hero.getX(), y + 290, hero.getWidth(), 100);

    const auto closeRoom = userDismissible ? 44 : 0;
    if (closeButton != nullptr)
    {
        closeButton->setBounds (W - 44, 14, 32, 32);
        closeButton->toFront (false);
    }
    if (languageDropdown != nullptr)
    {
        languageDropdown->setBounds (W - 162 - closeRoom, 12, 150, 35);
        languageDropdown->toFront (false);
    }
    noticeLabel->setBounds (W - 412, H - 32, 400, 20);
    versionLabel->setBounds (12, H - 32, 200, 20);
}

//==============================================================================
void AuthLandingOverlay::setupLanguageDropdown()
{
    if (languageDropdown == nullptr || getParentComponent() == nullptr)
        return;

    juce::StringArray items;
    for (auto* item : languageItems)
        items.add (juce::String (juce::CharPointer_UTF8 (item)));
    languageDropdown->setItems (items);

    auto& locale = LocaleManager::getInstance();
    auto index = LocaleStrings::getCurrentLanguageIndex (parameters);
    if (index < 0 || index >= languageCount)
    {
        index = -1;
        for (int i = 0; i < languageCount; ++i)
            if (locale.getCurrentLanguage() == languageCodes[i])
                index = i;
    }
    index = juce::jmax (0, index);

    languageDropdown->getComboBox().setSelectedItemIndex (index, juce::dontSendNotification);
    languageDropdown->syncComboThemeColours();
    languageDropdown->scheduleAsyncComboThemeSync();

    if (locale.getCurrentLanguage() != languageCodes[index])
        locale.loadLocale (languageCodes[index]);

    languageDropdown->getComboBox().onChange = [this] { languageChosen(); };
}

void AuthLandingOverlay::languageChosen()
{
    const auto index = languageDropdown->getComboBox().getSelectedItemIndex();
    if (index < 0 || index >= languageCount)
        return;

    LocaleStrings::setLanguageForAllParams (parameters, index);
    parameters.state.setProperty ("current_language", index, nullptr);

    auto& locale = LocaleManager::getInstance();
    if (locale.getCurrentLanguage() != languageCodes[index])
        locale.loadLocale (languageCodes[index]);

    if (onLanguageChanged)
        onLanguageChanged();
}

void AuthLandingOverlay::localeChanged()
{
    MessageThreadCall::postWhileOnParent (*this, [] (AuthLandingOverlay& self) { self.refreshTexts(); });
}

void AuthLandingOverlay::refreshTexts()
{
    titleLabel->setText (tr ("landingoverlay_title"));
    subtitleLabel->setText (tr ("landingoverlay_subtitle"));
    bodyLabel->setText (tr ("landingoverlay_body2"));
    noticeLabel->setText (LocaleManager::getInstance().getProductCopyrightString ({}), juce::dontSendNotification);

    // The language menu names the language the interface now shows, however it was chosen.
    if (languageDropdown != nullptr && languageDropdown->getComboBox().getNumItems() == languageCount)
        for (int i = 0; i < languageCount; ++i)
            if (LocaleManager::getInstance().getCurrentLanguage() == languageCodes[i])
                languageDropdown->getComboBox().setSelectedItemIndex (i, juce::dontSendNotification);
    applyThemeColours();
    repaint();
}

//==============================================================================
juce::Rectangle<int> AuthLandingOverlay::syncPanelBounds() const
{
    auto w = juce::roundToInt ((float) getWidth() * 0.4f);
    w = juce::jmax (1, juce::jmin (w, 420));
    w = juce::jmax (1, juce::jmin (w, heroArea.getWidth()));
    const auto h = juce::jmin (heroArea.getHeight(), signupDialog != nullptr ? signupDialog->getHeight() : 650);
    return { heroArea.getX() + (heroArea.getWidth() - w) / 2, heroArea.getY() + (heroArea.getHeight() - h) / 2, w, h };
}

void AuthLandingOverlay::toggleSyncModeInfo()
{
    if (syncModeInfoPanel == nullptr)
    {
        syncModeInfoPanel = std::make_unique<SyncModeInfoPanel>();
        addAndMakeVisible (*syncModeInfoPanel);
    }

    syncModeInfoPanel->shownBounds = syncPanelBounds();
    syncModeInfoPanel->toFront (false);

    if (syncModeInfoPanel->isShowing)
        syncModeInfoPanel->startHiding();
    else
        syncModeInfoPanel->startShowing();
}

//==============================================================================
void AuthLandingOverlay::restoreSession()
{
    loginUtilities.loadTokenData();

    const auto now = loginUtilities.now();
    if (loginUtilities.accessToken.isNotEmpty() && now <= loginUtilities.accessTokenExpiry)
        TempSession::setToken (loginUtilities.accessToken);

    const auto accessLapsed = loginUtilities.accessToken.isEmpty() || now > loginUtilities.accessTokenExpiry;
    if (! accessLapsed || loginUtilities.refreshTokenText.isEmpty() || now >= loginUtilities.refreshTokenExpiry)
        return;

    // The refresh itself stores the new pair with its expiry and writes the file.
    loginUtilities.refreshToken ([weak = juce::WeakReference<AuthLandingOverlay> (this)] (bool ok, juce::String token)
    {
        MessageThreadCall::post (weak, [ok, token] (AuthLandingOverlay& alive)
        {
            auto* self = &alive;
            if (! ok)
                return;
            auto& session = self->loginUtilities;
            session.setLoggedInState (true);
            session.saveTokenData (session.userFullName, session.userEmailAddress);
            TempSession::setToken (token);
        });
    });
}

void AuthLandingOverlay::handleAuthSuccess (const juce::String& answer)
{
    MessageThreadCall::post (*this, [answer] (AuthLandingOverlay& alive)
    {
        auto* self = &alive;
        if (self->getParentComponent() == nullptr)
            return;

        // A registration that succeeded without tokens: the user logs in with the new account.
        if (! usableTokenAnswer (answer))
        {
            if (self->signupDialog != nullptr && self->signupDialog->getParentComponent() != nullptr)
                self->signupDialog->applyMode (AuthSignupDialog::Mode::logIn);
            return;
        }

        self->loginUtilities.storeSignIn (answer);
        if (self->signupDialog != nullptr && self->signupDialog->getParentComponent() != nullptr)
            self->signupDialog->setVisible (false);
        self->fetchUserProfileAndPersist();
        self->setView (View::signedIn);
    });
}

void AuthLandingOverlay::handleLoginRequested (const juce::String& email, const juce::String& password)
{
    pendingLoginEmail = email;
    loginUtilities.login (email, password, [weak = juce::WeakReference<AuthLandingOverlay> (this)] (bool ok, juce::String answer)
    {
        MessageThreadCall::post (weak, [ok, answer] (AuthLandingOverlay& self) { self.handleLoginAnswer (ok, answer); });
    });
}

void AuthLandingOverlay::handleLoginAnswer (bool ok, const juce::String& answer)
{
    if (ok && usableTokenAnswer (answer))
    {
        loginUtilities.storeSignIn (answer);
        if (signupDialog != nullptr)
        {
            signupDialog->clearAllFields();
            signupDialog->setVisible (false);
        }
        fetchUserProfileAndPersist();
        setView (View::signedIn);
        return;
    }

    if (! ok && answer == "TWO_FACTOR_REQUIRED")
    {
        show2FADialog();
        return;
    }

    if (signupDialog == nullptr)
        return;

    // What was typed stays for another try; an answer that never came is said as such, in the user's language.
    const auto unreachable = ! ok && (answer == "Network error" || answer == "HTTP 0");
    signupDialog->showError (unreachable ? tr ("landingoverlay_server_unreachable")
                             : ok || answer.isEmpty() ? tr ("landingoverlay_login_failed") : answer,
                             tr ("loginform_sign_in_error_title"));
}

void AuthLandingOverlay::show2FADialog()
{
    if (onTwoFactorRequired)
        onTwoFactorRequired (pendingLoginEmail);

    auto* parent = static_cast<juce::Component*> (this);
    while (parent->getParentComponent() != nullptr)
        parent = parent->getParentComponent();

    auto* pool = TaskManager::getInstance().auth();
    const juce::WeakReference<AuthLandingOverlay> weak (this);
    twoFactorDialog.reset();
    twoFactorDialog = TwoFactorAuthDialog::show (
        parent, pendingLoginEmail,
        [weak] (const juce::String& code)
        {
            if (auto* self = weak.get())
                self->verify2FACode (code);
        },
        [weak]
        {
            if (auto* self = weak.get())
                self->twoFactorDialog.reset();
        },
        true, pool->pendingTwoFactorContactType());

    pool->requestLoginTwoFactorCode (pendingLoginEmail, [weak] (bool ok, juce::String)
    {
        if (ok)
            return;
        MessageThreadCall::post (weak, [] (AuthLandingOverlay& alive)
        {
            auto* self = &alive;
            if (self->signupDialog != nullptr)
                self->signupDialog->showError (tr ("landingoverlay_send_code_failed"));
        });
    });
}

void AuthLandingOverlay::verify2FACode (const juce::String& code)
{
    const juce::WeakReference<AuthLandingOverlay> weak (this);
    TaskManager::getInstance().auth()->verifyLoginTwoFactorCode (pendingLoginEmail, code, [weak] (bool ok, juce::String answer)
    {
        MessageThreadCall::post (weak, [ok, answer] (AuthLandingOverlay& alive)
        {
            auto* self = &alive;
            if (ok && self->loginUtilities.storeSignIn (twoFactorTokenPair (answer)))
            {
                self->fetchUserProfileAndPersist();
                if (self->signupDialog != nullptr)
                    self->signupDialog->setVisible (false);
                self->setView (View::signedIn);
                return;
            }

            if (self->signupDialog != nullptr)
                self->signupDialog->showError (ok || answer.isEmpty() ? tr ("landingoverlay_verification_failed") : answer);
        });
    });
}

void AuthLandingOverlay::fetchUserProfileAndPersist()
{
    if (loginUtilities.accessToken.isEmpty())
        return;

    const auto tokenUsed = loginUtilities.accessToken;
    TaskManager::getInstance().auth()->getProfile (tokenUsed, [weak = juce::WeakReference<AuthLandingOverlay> (this), tokenUsed] (bool ok, juce::var profile)
    {
        MessageThreadCall::post (weak, [ok, profile, tokenUsed] (AuthLandingOverlay& alive)
        {
            auto* self = &alive;
            // A profile of a login that has since ended (or been replaced) names someone else.
            if (! ok || profile.getDynamicObject() == nullptr || self->loginUtilities.accessToken != tokenUsed)
                return;

            auto& session = self->loginUtilities;
            const auto name = text (profile, { "full_name", "fullName", "name" });
            const auto email = text (profile, { "email", "user_email", "username" });
            const auto first = text (profile, { "first_name", "firstName" });
            const auto last = text (profile, { "last_name", "lastName" });

            if (email.isNotEmpty())
                session.userEmailAddress = email;
            if (name.isNotEmpty())
                session.userFullName = name;
            else if (first.isNotEmpty() || last.isNotEmpty())
                session.userFullName = (first + " " + last).trim();

            session.saveTokenData (session.userFullName, session.userEmailAddress);
        });
    });
}

void AuthLandingOverlay::signOut()
{
    const auto cloud = loginUtilities.cloudSyncMode;
    loginUtilities.accessToken = {};
    loginUtilities.refreshTokenText = {};
    loginUtilities.accessTokenExpiry = 0;
    loginUtilities.refreshTokenExpiry = 0;
    loginUtilities.userFullName = {};
    loginUtilities.userEmailAddress = {};
    TempSession::setToken ({});

    // The session is replaced whole by the sign-out's record (the sync choice alone); only when that
    // cannot be written is the file removed, so the session ends either way and no file comes back after.
    const auto file = PathConstants::getPaidTokenDataFile();
    auto* object = new juce::DynamicObject();
    object->setProperty ("cloudSyncMode", cloud);
    if (! TokenFile::write (file, juce::var (object)) && file.existsAsFile())
        file.deleteFile();

    loginUtilities.setLoggedInState (false);
}

void AuthLandingOverlay::validateTokenAsync (std::function<void (bool)> callback)
{
    loginUtilities.validateToken ([weak = juce::WeakReference<AuthLandingOverlay> (this), callback] (bool valid)
    {
        auto* self = weak.get();
        if (self == nullptr || self->getParentComponent() == nullptr || ! callback)
            return;
        callback (valid);
    });
}

void AuthLandingOverlay::handleTermsAccepted()
{
    const auto file = PathConstants::getPaidTokenDataFile();
    auto data = TokenFile::read (file);
    loginUtilities.termsAccepted = true;

    // A session file that is there but could not be read may still hold a session: it is never written over.
    if (data.getDynamicObject() == nullptr && (file.exists() || file.isSymbolicLink()))
    {
        juce::Logger::writeToLog (file.getFullPathName() + ": could not be read, so the accepted terms are not written into it");
    }
    else
    {
        if (data.getDynamicObject() == nullptr)
            data = juce::var (new juce::DynamicObject());
        data.getDynamicObject()->setProperty ("termsAccepted", true);
        TokenFile::write (file, data); // a failure is logged there
    }

    setView (View::signUp);
}
