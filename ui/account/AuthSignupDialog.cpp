/*
 * Shows the account card with three forms, sign-up, log-in and social sign-in, of which one is
 * laid out at a time. The forms' components are children of the card for its whole life; applyMode
 * stores the mode, and resized then picks the layout that shows one group, hides the others and
 * stacks the bounds. A sign-up goes straight to the shared login session and its answer comes back
 * through a weak reference, whereas a log-in is handed to the owner through onLoginRequested.
 * Texts and colours are pushed into the components again after a language or theme change.
 */
#include "ui/account/AuthSignupDialog.h"
#include "platform/pacing/MessageThreadCall.h"

#include "account/LoginUtilities.h"
#include "account/TaskManager.h"
#include "account/TempSession.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/AccountDialogText.h"
#include "ui/account/AccountPages.h"
#include "ui/account/LeadingSymbol.h"
#include "ui/constants/AppConstants.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace
{
namespace C = TemplateConstantsV2;

juce::String signupText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// A button whose text already matches is left alone, so a pass over unchanged texts costs no
// repaint. A null button is accepted.
void setButtonText (juce::Button* button, const juce::String& text)
{
    if (button != nullptr && button->getButtonText() != text)
    {
        button->setButtonText (text);
        button->repaint();
    }
}

// A component that is null or has no parent is passed over, so the visibility helpers can list
// members without checking each one.
void setVisibleIfAttached (juce::Component* c, bool visible)
{
    if (c != nullptr && c->getParentComponent() != nullptr)
        c->setVisible (visible);
}

// Sync toggle texts start with a pictograph that Linux cannot draw; the toggles show the words alone so
// their layout never depends on the glyph.
juce::String toggleText (const char* key)
{
    return LeadingSymbol::split (signupText (key)).words;
}
} // namespace

// A vertical stack of bands: each band takes at most what is left of the budget.
struct AuthSignupDialog::Stack
{
    int y;
    // Height still to be handed out. It falls by the same amount as y rises and does not go below
    // zero.
    int budget;

    // Returns the height really granted: with 30 left, a request for 34 gives 30, and each later
    // band gets 0. Components at the bottom of a short card therefore collapse to no height
    // instead of running on past the budget.
    int band (int n)
    {
        const auto h = juce::jmax (0, juce::jmin (n, budget));
        y += h;
        budget -= h;
        return h;
    }

    void gap (int n) { band (n); }

    // Places the component over the content column in a band of n.
    void place (juce::Component* c, int x, int width, int n)
    {
        // The top is taken before band moves y on. A null component still uses up its band, so
        // those below it keep their places.
        const auto top = y;
        const auto h = band (n);
        if (c != nullptr)
            c->setBounds (x, top, width, h);
    }

    // A field under its label, then the gap to the next pair.
    void placeLabelledField (juce::Component* label, juce::Component* field, int x, int width)
    {
        // One pair takes 18 + 2 + 34 + 6 = 60 pixels when the budget allows it.
        place (label, x, width, 18);
        gap (2);
        place (field, x, width, 34);
        gap (6);
    }

    // A password field under its label, with the show-password toggle at the right end of its row.
    void placePasswordRow (juce::Component* label, juce::Component& field, juce::Component& toggle, int x, int width, int m)
    {
        place (label, x, width, 18);
        gap (2);
        const auto rowTop = y;
        const auto row = band (34);
        // The field leaves 65 pixels for the toggle: 60 for its width and 5 as a gap. With m = 320
        // the field is 255 wide and the toggle starts at x + 260. m may arrive below 65 or even
        // negative, hence the jmax, which then gives a width of 0.
        field.setBounds (x, rowTop, juce::jmax (m, 65) - 65, row);
        toggle.setBounds (x + width - 60, rowTop, 60, 34);
    }
};

AuthSignupDialog::AuthSignupDialog (juce::Component* parent, LoginUtilities& session)
    : parentComponent (parent), loginUtilities (session)
{
    // The components are built before the first layout, theme or text pass. The layouts
    // dereference several of them without a null check, so the dialog must not be given a size
    // before these calls have run.
    setupSignupComponents();
    setupSyncComponents();

    signupButton = std::make_unique<juce::TextButton> (signupText ("signupform_sign_up"));
    signupButton->setLookAndFeel (&actionLookAndFeel);
    signupButton->setEnabled (false);
    signupButton->onClick = [this] { onSignup(); };
    addAndMakeVisible (*signupButton);

    loginLink = std::make_unique<juce::TextButton> (signupText ("signupform_login_link"));
    loginLink->setLookAndFeel (&linkLookAndFeel);
    loginLink->onClick = [this] { applyMode (Mode::logIn); };
    addAndMakeVisible (*loginLink);

    closeButton = std::make_unique<juce::TextButton> ("X");
    closeButton->setLookAndFeel (&closeLookAndFeel);
    closeButton->onClick = [this]
    {
        // The card is hidden, not destroyed, so the fields are emptied here; otherwise a typed
        // password would still be there when the card is shown again.
        clearAllFields();
        if (getParentComponent() != nullptr)
            setVisible (false);
    };
    addAndMakeVisible (*closeButton);

    setupLoginComponents();
    setupSocialComponents();
    applySocialLocaleStrings();

    // The dialog starts with cloud sync already chosen and the choice itself hidden. The flags,
    // the session's mode, the toggles and the two submit buttons must agree on this, so they are
    // set together.
    syncModeChosen = true;
    syncChoiceHidden = true;
    loginUtilities.cloudSyncMode = true;

    // Sent without notification, because the state these toggles stand for has just been written
    // by hand and onSyncModeChanged has nothing to add.
    cloudSyncToggle->setToggleState (true, juce::dontSendNotification);
    localSyncToggle->setToggleState (false, juce::dontSendNotification);
    signupButton->setEnabled (true);
    signInButton->setEnabled (true);

    applyThemeColours();
    // Registered last, when the components that a language change updates exist.
    LocaleManager::getInstance().addLocaleListener (this);
}

AuthSignupDialog::~AuthSignupDialog()
{
    // The listener goes first, so no language change can reach a dialog that is partly taken down.
    LocaleManager::getInstance().removeLocaleListener (this);
    errorDialog.reset();
    // The owner is told about a social sign-in still under way before the coordinator is cancelled
    // and the dialogs belonging to it are released.
    if (onSocialSignInCancelled && socialBusy)
        onSocialSignInCancelled();
    socialCoordinator->cancel();
    phoneDialog.reset();
    emailNotice.reset();
    runClaim (claimFlow.abandon());

    // No password outlives the dialog in a field or its undo history.
    clearAllFields();

    // These buttons point to look-and-feel objects held by the dialog. JUCE requires that no
    // component still uses a look-and-feel when it is destroyed, so the pointers are cleared here,
    // whatever order the members are destroyed in.
    for (auto* b : { socialCancelButton.get(), signupButton.get(), signInButton.get(), loginLink.get(), backToSignupLink.get(), closeButton.get() })
        if (b != nullptr)
            b->setLookAndFeel (nullptr);
}

// Builds the sign-up form, which is visible from the start, unlike the log-in form. The members
// own the components through unique_ptr; adding them as children only links them to the card.
void AuthSignupDialog::setupSignupComponents()
{
    auto makeLabel = [this] (const char* key, float height)
    {
        auto label = std::make_unique<LabelComponent> (signupText (key));
        label->setFont (juce::Font (height, juce::Font::plain));
        label->setJustification (juce::Justification::centredLeft);
        label->setUnderline (false);
        addAndMakeVisible (*label);
        return label;
    };
    fullNameLabel = makeLabel ("signupform_full_name", 14.0f);
    emailLabel = makeLabel ("signupform_email", 14.0f);
    passwordLabel = makeLabel ("signupform_password", 16.0f);
    confirmPasswordLabel = makeLabel ("signupform_confirm_password", 14.0f);
    requirementsLabel = makeLabel ("signupform_password_requirements", 12.0f);

    requirementsText = std::make_unique<StyledText>();
    requirementsText->setFont (juce::Font (12.0f, juce::Font::plain));
    requirementsText->setJustification (juce::Justification::left);
    requirementsText->setText (passwordRulesText());
    addAndMakeVisible (*requirementsText);

    // A mask of 0 shows the typed text as it is, while '*' hides it. The two password fields start
    // hidden, in line with the show toggle being off.
    auto makeField = [this] (const juce::String& name, juce::juce_wchar mask, const char* placeholderKey)
    {
        auto field = std::make_unique<TransparentTextEditor> (name, mask);
        field->setPlaceholder (signupText (placeholderKey), C::Text::PLACEHOLDER_BRIGHT);
        addAndMakeVisible (*field);
        return field;
    };
    fullNameField = makeField ({}, 0, "signupform_full_name_placeholder");
    emailField = makeField ({}, 0, "signupform_email_placeholder");
    passwordField = makeField ("passwordField", '*', "signupform_password_placeholder");
    confirmPasswordField = makeField ("confirmPasswordField", '*', "signupform_confirm_password_placeholder");

    showPasswordToggle = std::make_unique<HorizontalButton> (signupText ("signupform_show"));
    showPasswordToggle->setStateTexts (signupText ("signupform_show"), signupText ("signupform_hide"));
    showPasswordToggle->onClick = [this] { togglePasswordVisibility(); };
    addAndMakeVisible (*showPasswordToggle);
}

void AuthSignupDialog::setupSyncComponents()
{
    syncModeLabel = std::make_unique<LabelComponent> (signupText ("sync_mode_label"));
    syncModeLabel->setFont (juce::Font (14.0f, juce::Font::plain));
    syncModeLabel->setJustification (juce::Justification::centredLeft);
    syncModeLabel->setUnderline (false);
    addAndMakeVisible (*syncModeLabel);

    auto makeToggle = [this] (const char* key)
    {
        auto toggle = std::make_unique<HorizontalButton> (toggleText (key));
        toggle->setClickingTogglesState (true);
        // The shared radio group makes the two toggles exclude each other: switching one on
        // switches the other off. JUCE applies this among children of the same parent, so both
        // must stay direct children of the card.
        toggle->setRadioGroupId (1001);
        // Both toggles share one handler, which reads the two states itself and so does not depend
        // on which of them was clicked.
        toggle->onClick = [this] { onSyncModeChanged(); };
        addAndMakeVisible (*toggle);
        return toggle;
    };
    cloudSyncToggle = makeToggle ("sync_mode_cloud");
    localSyncToggle = makeToggle ("sync_mode_local");

    syncInfoButton = std::make_unique<HorizontalButton> ("?");
    syncInfoButton->setClickingTogglesState (false);
    syncInfoButton->onClick = [this]
    {
        if (onSyncInfoRequested)
            onSyncInfoRequested();
    };
    addAndMakeVisible (*syncInfoButton);

    syncHintLabel = std::make_unique<LabelComponent> (signupText ("sync_mode_required"));
    syncHintLabel->setFont (juce::Font (11.0f, juce::Font::plain));
    syncHintLabel->setJustification (juce::Justification::centred);
    syncHintLabel->setUnderline (false);
    addAndMakeVisible (*syncHintLabel);

    // The link carries an empty URL, so the button has no address of its own to launch; the click
    // handler opens the page through AccountPages.
    privacyLink = std::make_unique<juce::HyperlinkButton> (signupText ("privacy_policy"), juce::URL());
    privacyLink->setFont (juce::Font (11.0f, juce::Font::plain), false, juce::Justification::centred);
    privacyLink->onClick = [] { AccountPages::open ("privacy"); };
    addAndMakeVisible (*privacyLink);
}

// Builds the log-in form with addChildComponent, which leaves each part hidden until layoutLogIn
// shows the group.
void AuthSignupDialog::setupLoginComponents()
{
    auto makeLabel = [this] (const char* key)
    {
        auto label = std::make_unique<LabelComponent> (signupText (key));
        label->setFont (juce::Font (14.0f, juce::Font::plain));
        label->setJustification (juce::Justification::centredLeft);
        label->setUnderline (false);
        addChildComponent (*label);
        return label;
    };
    loginEmailLabel = makeLabel ("signupform_email");
    loginPasswordLabel = makeLabel ("signupform_password");

    loginEmailField = std::make_unique<TransparentTextEditor> (juce::String(), 0);
    loginEmailField->setPlaceholder (signupText ("signupform_email_placeholder"), C::Text::PLACEHOLDER_BRIGHT);
    addChildComponent (*loginEmailField);

    loginPasswordField = std::make_unique<TransparentTextEditor> ("loginPasswordField", '*');
    loginPasswordField->setPlaceholder (signupText ("signupform_password_placeholder"), C::Text::PLACEHOLDER_BRIGHT);
    // Return in the password field takes the same path as the sign-in button, including the check
    // for empty fields.
    loginPasswordField->onReturnKey = [this] { submitLogin(); };
    addChildComponent (*loginPasswordField);

    loginShowPasswordToggle = std::make_unique<HorizontalButton> (signupText ("signupform_show"));
    loginShowPasswordToggle->setStateTexts (signupText ("signupform_show"), signupText ("signupform_hide"));
    loginShowPasswordToggle->onClick = [this] { toggleLoginPasswordVisibility(); };
    addChildComponent (*loginShowPasswordToggle);

    signInButton = std::make_unique<juce::TextButton> (signupText ("loginform_sign_in"));
    signInButton->setLookAndFeel (&actionLookAndFeel);
    // Off while the dialog is being built; the constructor enables it once the sync mode is
    // settled.
    signInButton->setEnabled (false);
    signInButton->onClick = [this] { submitLogin(); };
    addChildComponent (*signInButton);

    backToSignupLink = std::make_unique<juce::TextButton> (signupText ("loginform_back_to_signup"));
    backToSignupLink->setLookAndFeel (&linkLookAndFeel);
    backToSignupLink->onClick = [this] { applyMode (Mode::signUp); };
    addChildComponent (*backToSignupLink);

    forgotPasswordLink = std::make_unique<juce::HyperlinkButton> (signupText ("loginform_forgot_password"), juce::URL());
    forgotPasswordLink->setFont (juce::Font (14.0f, juce::Font::underlined), false, juce::Justification::centred);
    forgotPasswordLink->onClick = [] { AccountPages::open ({}); };
    addChildComponent (*forgotPasswordLink);
}


juce::String AuthSignupDialog::passwordRulesText()
{
    // The bullet separates two rules on a line, which gives two lines of two rules. layoutSignUp
    // reserves 30 pixels for them.
    const juce::String bullet (juce::CharPointer_UTF8 (" \xe2\x80\xa2 "));
    return signupText ("signupform_req_length") + bullet + signupText ("signupform_req_uppercase") + "\n"
         + signupText ("signupform_req_lowercase") + bullet + signupText ("signupform_req_number");
}

//==============================================================================
void AuthSignupDialog::applyMode (Mode newMode)
{
    // Leaving the social form ends a sign-in that is still running there. This compares the old
    // mode with the new one, so it has to come before mode is overwritten; applying the social
    // mode again does not cancel anything.
    if (newMode != Mode::social && mode == Mode::social && socialBusy)
        cancelSocialSignIn();

    // resized chooses the form by mode, so the new value must be stored before the layout runs.
    mode = newMode;
    resized();
    repaint();
    // Called last, so the owner finds the new form already laid out when it reacts.
    if (onLayoutChanged)
        onLayoutChanged();
}

void AuthSignupDialog::setSignupComponentsVisible (bool v)
{
    for (auto* c : std::initializer_list<juce::Component*> { fullNameLabel.get(), fullNameField.get(), emailLabel.get(), emailField.get(),
                                                             passwordLabel.get(), passwordField.get(), confirmPasswordLabel.get(), confirmPasswordField.get(),
                                                             requirementsLabel.get(), requirementsText.get(), showPasswordToggle.get(), signupButton.get(), loginLink.get() })
        setVisibleIfAttached (c, v);
}

void AuthSignupDialog::setLoginComponentsVisible (bool v)
{
    for (auto* c : std::initializer_list<juce::Component*> { loginEmailLabel.get(), loginEmailField.get(), loginPasswordLabel.get(), loginPasswordField.get(),
                                                             loginShowPasswordToggle.get(), signInButton.get(), forgotPasswordLink.get(), backToSignupLink.get() })
        setVisibleIfAttached (c, v);
}

void AuthSignupDialog::setSocialComponentsVisible (bool v)
{
    for (auto* c : std::initializer_list<juce::Component*> { socialHeadline.get(), appleButton.get(), googleButton.get(), phoneButton.get(),
                                                             socialStatusText.get(), socialFootnote.get() })
        setVisibleIfAttached (c, v);
    // The cancel button needs more than the social form being shown: a sign-in must be running and
    // must be one that can be cancelled.
    setVisibleIfAttached (socialCancelButton.get(), v && socialBusy && socialCancellable);
}

void AuthSignupDialog::setSyncModeComponentsVisible (bool v)
{
    // A hidden choice overrides the request, so the log-in and sign-up layouts can both ask for
    // the sync section without testing the flag themselves.
    const auto s = v && ! syncChoiceHidden;
    for (auto* c : std::initializer_list<juce::Component*> { syncModeLabel.get(), cloudSyncToggle.get(), localSyncToggle.get(), syncInfoButton.get(), privacyLink.get() })
        setVisibleIfAttached (c, s);
    // The hint asks for a choice, so it goes as soon as one has been made.
    setVisibleIfAttached (syncHintLabel.get(), s && ! syncModeChosen);
}

//==============================================================================
void AuthSignupDialog::applyThemeColours()
{
    // Each component is checked for null, so this can run whichever parts exist. The colours are
    // handed over as values, so a theme change has no effect on them until this runs again.
    const auto primary = C::Text::PRIMARY;
    linkLookAndFeel.applyThemeColours();
    actionLookAndFeel.applyThemeColours();

    for (auto* label : { fullNameLabel.get(), emailLabel.get(), passwordLabel.get(), confirmPasswordLabel.get(), loginEmailLabel.get(), loginPasswordLabel.get(), syncModeLabel.get() })
        if (label != nullptr)
            label->setTextColour (primary);
    // The lesser texts use the primary colour at reduced opacity, so they follow the theme: 0xD1
    // is 209 of 255, about 82 percent, and 0xB8 about 72 percent.
    if (requirementsLabel != nullptr)
        requirementsLabel->setTextColour (primary.withAlpha ((juce::uint8) 0xD1));
    if (requirementsText != nullptr)
        requirementsText->setTextColour (primary.withAlpha ((juce::uint8) 0xB8));
    if (syncHintLabel != nullptr)
        syncHintLabel->setTextColour (C::Status::WARNING_ORANGE);
    for (auto* link : { privacyLink.get(), forgotPasswordLink.get() })
        if (link != nullptr)
            link->setColour (juce::HyperlinkButton::textColourId, C::Status::LINK_BLUE);
    for (auto* b : { signupButton.get(), signInButton.get(), loginLink.get(), backToSignupLink.get(), socialCancelButton.get() })
        if (b != nullptr)
        {
            b->setColour (juce::TextButton::textColourOffId, primary);
            b->setColour (juce::TextButton::textColourOnId, primary);
        }
    if (closeButton != nullptr)
        closeButton->setColour (juce::TextButton::textColourOffId, primary);

    if (errorDialog != nullptr)
        errorDialog->refreshThemeColours();
    if (modeTabStrip != nullptr)
        modeTabStrip->repaint();
    if (socialHeadline != nullptr)
        socialHeadline->setTextColour (primary.withAlpha ((juce::uint8) 0xE6));
    if (socialStatusText != nullptr)
        socialStatusText->setTextColour (primary.withAlpha ((juce::uint8) 0xD9));
    if (socialFootnote != nullptr)
        socialFootnote->setTextColour (primary.withAlpha ((juce::uint8) 0x9E));
    for (auto* b : { appleButton.get(), googleButton.get(), phoneButton.get(), showPasswordToggle.get(), loginShowPasswordToggle.get(),
                     cloudSyncToggle.get(), localSyncToggle.get(), syncInfoButton.get() })
        if (b != nullptr)
            b->refreshThemeColours();

    // The address and password placeholders serve both the sign-up and the log-in field, so their
    // keys appear twice.
    const std::pair<TransparentTextEditor*, const char*> fields[] = {
        { fullNameField.get(), "signupform_full_name_placeholder" },
        { emailField.get(), "signupform_email_placeholder" },
        { passwordField.get(), "signupform_password_placeholder" },
        { confirmPasswordField.get(), "signupform_confirm_password_placeholder" },
        { loginEmailField.get(), "signupform_email_placeholder" },
        { loginPasswordField.get(), "signupform_password_placeholder" },
    };
    for (const auto& [field, key] : fields)
        if (field != nullptr)
            field->applyFieldColours();
    // A placeholder's colour is passed together with its text, so a new colour means setting the
    // text again. This pass is also what translates the placeholders after a language change, as
    // applyTexts ends by calling this method.
    for (const auto& [field, key] : fields)
        if (field != nullptr)
            field->setPlaceholder (signupText (key), C::Text::PLACEHOLDER_BRIGHT);
}

void AuthSignupDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void AuthSignupDialog::localeChanged()
{
    // The callback is given the dialog as an argument and captures nothing, so it holds no pointer
    // of its own that could outlive the dialog.
    MessageThreadCall::postWhileOnParent (*this, [] (AuthSignupDialog& self) { self.applyTexts(); });
}

void AuthSignupDialog::applyTexts()
{
    auto label = [] (LabelComponent* l, const char* key)
    {
        if (l != nullptr && l->getParentComponent() != nullptr)
            l->setText (signupText (key));
    };
    label (fullNameLabel.get(), "signupform_full_name");
    label (emailLabel.get(), "signupform_email");
    label (passwordLabel.get(), "signupform_password");
    label (confirmPasswordLabel.get(), "signupform_confirm_password");
    label (requirementsLabel.get(), "signupform_password_requirements");
    label (loginEmailLabel.get(), "signupform_email");
    label (loginPasswordLabel.get(), "signupform_password");
    label (syncHintLabel.get(), "sync_mode_required");
    label (syncModeLabel.get(), "sync_mode_label");
    if (requirementsText != nullptr)
        requirementsText->setText (passwordRulesText());

    // While a sign-up is running the button says so; without the flag a language change in the
    // middle of the request would put the normal caption back.
    setButtonText (signupButton.get(), signupText (signupRunning ? "signupdialog_creating_account" : "signupform_sign_up"));
    setButtonText (loginLink.get(), signupText ("signupform_login_link"));
    setButtonText (signInButton.get(), signupText ("loginform_sign_in"));
    setButtonText (backToSignupLink.get(), signupText ("loginform_back_to_signup"));
    setButtonText (privacyLink.get(), signupText ("privacy_policy"));
    setButtonText (forgotPasswordLink.get(), signupText ("loginform_forgot_password"));
    if (forgotPasswordLink != nullptr)
        forgotPasswordLink->setTooltip (signupText ("loginform_forgot_password_tooltip"));
    for (auto* toggle : { showPasswordToggle.get(), loginShowPasswordToggle.get() })
        if (toggle != nullptr)
            toggle->setStateTexts (signupText ("signupform_show"), signupText ("signupform_hide"));
    // Both states get the same text: the caption names the sync mode, and the toggle state alone
    // shows whether it is selected.
    if (cloudSyncToggle != nullptr)
        cloudSyncToggle->setStateTexts (toggleText ("sync_mode_cloud"), toggleText ("sync_mode_cloud"));
    if (localSyncToggle != nullptr)
        localSyncToggle->setStateTexts (toggleText ("sync_mode_local"), toggleText ("sync_mode_local"));

    applySocialLocaleStrings();
    // New texts can need other heights, such as the social headline, whose preferred height goes
    // into the layout. The layout therefore follows the texts.
    resized();
    // Needed for the language as well as the theme, because the field placeholders are set in
    // there and not above.
    applyThemeColours();
    repaint();
}

//==============================================================================
void AuthSignupDialog::showError (const juce::String& message)
{
    showError (message, signupText ("signupdialog_signup_error_title"));
}

void AuthSignupDialog::showError (const juce::String& message, const juce::String& title)
{
    // The previous error is destroyed first, so at most one is open at a time.
    errorDialog.reset();

    // The error becomes a child of the topmost component, so it is centred on the whole window and
    // is not clipped to the card.
    auto* top = getTopLevelComponent();
    if (top == nullptr)
        top = this;

    errorDialog = std::make_unique<CustomErrorDialog> (title, message);
    errorDialog->setVisible (true);
    top->addChildComponent (*errorDialog);

    // The width is the window's less 32, kept between 280 and 400: a window of 300 gives 280, one
    // of 350 gives 318 and one of 600 gives 400. The height follows the same scheme between 180
    // and 250.
    const auto width = juce::jmin (top->getWidth() < 313 ? 280 : top->getWidth() - 32, 400);
    const auto height = juce::jmin (top->getHeight() < 213 ? 180 : top->getHeight() - 32, 250);
    errorDialog->setSize (width, height);
    errorDialog->setCentrePosition (top->getLocalBounds().getCentre());
    errorDialog->toFront (false);

    // Keyboard focus is asked for only once the error has a parent, since a component outside any
    // window cannot take it.
    if (errorDialog->getParentComponent() != nullptr)
    {
        errorDialog->toFront (true);
        errorDialog->grabKeyboardFocus();
        errorDialog->setAlwaysOnTop (true);
    }
}

void AuthSignupDialog::onSignup()
{
    const auto fullName = fullNameField->getText();
    const auto email = emailField->getText();
    const auto password = passwordField->getText();

    // Each missing piece is named; a password request for a missing name or address would mislead.
    const char* problem = nullptr;
    // The first missing piece decides the message, in the order in which the fields stand on the
    // form. The two passwords are compared only after the first one is known not to be empty.
    if (fullName.isEmpty())
        problem = "validation_enter_full_name";
    else if (email.isEmpty())
        problem = "validation_enter_email_address";
    else if (password.isEmpty())
        problem = "validation_enter_password";
    else if (password != confirmPasswordField->getText())
        problem = "validation_passwords_mismatch";

    if (problem != nullptr)
    {
        showError (signupText (problem));
        return;
    }

    // The button stays off until the answer arrives, so a second click cannot start another
    // sign-up for the same data.
    signupButton->setEnabled (false);
    signupRunning = true;
    setButtonText (signupButton.get(), signupText ("signupdialog_creating_account"));

    // The completion keeps the name and address only: the password goes to the request and nowhere else.
    loginUtilities.signup (emailField->getText(), passwordField->getText(), fullNameField->getText(),
                           [weak = juce::WeakReference<AuthSignupDialog> (this), fullName, email] (bool ok, juce::String answer)
    {
        // The answer is handled through a weak reference, because the dialog may be gone by the
        // time the request completes. The lambda carries copies of the name and address, since the
        // fields may have changed meanwhile.
        MessageThreadCall::post (weak, [fullName, email, ok, answer] (AuthSignupDialog& alive)
        {
            auto* self = &alive;
            // A dialog that has been taken out of its parent ignores the answer: no error is shown
            // and the owner is not told.
            if (self->getParentComponent() == nullptr)
                return;

            // Cleared on success and failure alike, so that a later applyTexts restores the normal
            // caption.
            self->signupRunning = false;
            if (self->signupButton != nullptr && self->signupButton->getParentComponent() != nullptr)
            {
                self->signupButton->setEnabled (true);
                setButtonText (self->signupButton.get(), signupText ("signupform_sign_up"));
            }

            if (ok)
            {
                // The fields are emptied before the owner is told, and only on success. After a
                // failure they keep their contents, so the user can correct them and try again.
                self->clearAllFields();
                self->fetchAndSaveProfileToVTS();
                // The last step of the success path: the dialog is not touched after this call,
                // whatever the owner does with it in response.
                if (self->onAuthSuccess)
                    self->onAuthSuccess (fullName, email, {}, answer);
                return;
            }

            self->showError (signupText ("landingoverlay_signup_failed") + " " + answer);
        });
    });
}

void AuthSignupDialog::submitLogin()
{
    if (loginEmailField->isEmpty() || loginPasswordField->isEmpty())
    {
        showError (signupText ("validation_enter_email_address"));
        return;
    }

    // The fields keep what was typed until the sign-in succeeds: a failed one is tried again as it stands.
    const auto email = loginEmailField->getText();
    const auto password = loginPasswordField->getText();
    // The dialog sends no log-in request itself. The owner receives the address and password, runs
    // the request and deals with the answer.
    if (onLoginRequested)
        onLoginRequested (email, password);
}

void AuthSignupDialog::clearAllFields()
{
    for (auto* field : { fullNameField.get(), emailField.get(), passwordField.get(), confirmPasswordField.get(), loginEmailField.get(), loginPasswordField.get() })
        if (field != nullptr)
            field->clearCompletely();

    // The show toggles go back to off without notification, so their click handlers do not run;
    // the two calls at the end therefore apply the masks. Without them a field left readable would
    // show the next password in plain text.
    if (showPasswordToggle != nullptr)
        showPasswordToggle->setToggleState (false, juce::dontSendNotification);
    if (loginShowPasswordToggle != nullptr)
        loginShowPasswordToggle->setToggleState (false, juce::dontSendNotification);

    togglePasswordVisibility();
    toggleLoginPasswordVisibility();
}

void AuthSignupDialog::togglePasswordVisibility()
{
    if (showPasswordToggle == nullptr)
        return;
    // The toggle's state is the source and the mask follows from it, so the method can also be
    // called without a click, as clearAllFields does. Both password fields change together.
    const juce::juce_wchar mask = showPasswordToggle->getToggleState() ? 0 : '*';
    for (auto* field : { passwordField.get(), confirmPasswordField.get() })
        if (field != nullptr)
        {
            field->setPasswordCharacter (mask);
            field->repaint();
        }
}

void AuthSignupDialog::toggleLoginPasswordVisibility()
{
    if (loginShowPasswordToggle == nullptr || loginPasswordField == nullptr)
        return;
    loginPasswordField->setPasswordCharacter (loginShowPasswordToggle->getToggleState() ? 0 : '*');
    loginPasswordField->repaint();
}

void AuthSignupDialog::onSyncModeChanged()
{
    const auto cloud = cloudSyncToggle != nullptr && cloudSyncToggle->getToggleState();
    const auto local = localSyncToggle != nullptr && localSyncToggle->getToggleState();
    syncModeChosen = cloud || local;

    if (syncHintLabel != nullptr)
        syncHintLabel->setVisible (! syncModeChosen);
    if (signupButton != nullptr)
        signupButton->setEnabled (syncModeChosen);
    if (signInButton != nullptr)
        signInButton->setEnabled (syncModeChosen);
    // The session's mode is written only when one of the toggles is on; with neither on, it keeps
    // its last value, and the two submit buttons are off.
    if (syncModeChosen)
        loginUtilities.cloudSyncMode = cloud;
    repaint();
}

void AuthSignupDialog::fetchAndSaveProfileToVTS()
{
    const auto token = TempSession::getToken();
    // With no token there is no account to ask about, so no request is made.
    if (token.isEmpty())
        return;
    TaskManager::getInstance().auth()->getProfile (token, [weak = juce::WeakReference<AuthSignupDialog> (this)] (bool, juce::var)
    {
        juce::ignoreUnused (weak);
    });
}

//==============================================================================
void AuthSignupDialog::mouseDown (const juce::MouseEvent& e)
{
    // Kept for mouseUp, which tells a click from a drag by the distance between the two points.
    mouseDownPosition = e.getPosition();
}

void AuthSignupDialog::mouseUp (const juce::MouseEvent& e)
{
    // The distance is cut to a whole number before the test: a move of 6 by 7 is 9.2, becomes 9
    // and still counts as a click, while 6 by 8 is 10 and counts as a drag.
    const auto distance = (int) std::hypot ((double) (e.x - mouseDownPosition.x), (double) (e.y - mouseDownPosition.y));
    if (distance > 9)
        return;
    // A click on the card itself takes the focus away from a text editor. Other focused components
    // keep it.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); dynamic_cast<juce::TextEditor*> (focused) != nullptr)
        focused->giveAwayKeyboardFocus();
}

void AuthSignupDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::glowing);

    if (mode != Mode::social)
    {
        g.setColour (C::Auth::DIVIDER);
        // Empty rectangles are skipped; layoutSyncSection clears both dividers this way when the
        // sync choice is hidden.
        for (const auto& divider : { upperDivider, lowerDivider })
            if (divider.getWidth() > 0 && divider.getHeight() > 0)
                g.fillRect (divider);
    }
}

void AuthSignupDialog::resized()
{
    const auto W = getWidth();
    // The content column is 320 wide, or the card's width less 60 when that is below 380: 379
    // gives 319, so the change is smooth. M can go negative on a very narrow card.
    const auto M = W < 380 ? W - 60 : 320;
    // In this method and the layouts, C is the column width clamped to zero and hides the
    // namespace alias C used elsewhere in the code. M is passed on unclamped for the password row,
    // which applies its own limit.
    const auto C = juce::jmax (M, 0);
    const auto X = (W - M) / 2;
    // The width for the tab strip and the social texts: the card's less 40, kept between 1 and
    // 380. A card of 400 gives 360.
    const auto T = juce::jmax (juce::jmin (W, 420), 41) - 40;

    if (closeButton != nullptr)
    {
        closeButton->setBounds (W - 40, 10, 30, 30);
        closeButton->setVisible (! embeddedInOverlay);
    }

    if (modeTabStrip != nullptr)
    {
        modeTabStrip->setBounds ((W - T) / 2, 16, T, 40);
        modeTabStrip->setVisible (true);
        // The order of the tabs is sign-up 0, social 1, log-in 2. setActiveIndex does not report
        // back, so updating the strip from a layout cannot start another mode change.
        modeTabStrip->setActiveIndex (mode == Mode::logIn ? 2 : mode == Mode::social ? 1 : 0);
    }

    if (mode == Mode::signUp)
        layoutSignUp (X, C, M);
    else if (mode == Mode::logIn)
        layoutLogIn (X, C, M);
    else
        layoutSocial (X, C, T);
}

void AuthSignupDialog::layoutSignUp (int X, int C, int M)
{
    setSignupComponentsVisible (true);
    setLoginComponentsVisible (false);
    setSyncModeComponentsVisible (true);
    setSocialComponentsVisible (false);

    // The stack starts at 60, just under the tab strip, which ends at 56. With enough height and
    // the sync choice hidden, the confirm row ends at 308, the sign-up button spans 328 to 366,
    // the log-in link 386 to 408, and the rules end at 476.
    Stack s { 60, getHeight() };
    s.gap (14);
    s.placeLabelledField (fullNameLabel.get(), fullNameField.get(), X, C);
    s.placeLabelledField (emailLabel.get(), emailField.get(), X, C);
    s.placeLabelledField (passwordLabel.get(), passwordField.get(), X, C);
    s.placePasswordRow (confirmPasswordLabel.get(), *confirmPasswordField, *showPasswordToggle, X, C, M);

    layoutSyncSection (s, X, C);

    s.place (signupButton.get(), X, C, 38);
    s.gap (20);
    s.place (loginLink.get(), X, C, 22);
    s.gap (22);
    s.place (requirementsLabel.get(), X, C, 14);
    s.gap (2);
    s.place (requirementsText.get(), X, C, 30);
}

void AuthSignupDialog::layoutLogIn (int X, int C, int M)
{
    setSignupComponentsVisible (false);
    setLoginComponentsVisible (true);
    setSyncModeComponentsVisible (true);
    setSocialComponentsVisible (false);

    // Same start as the sign-up form, so the first field does not move when the tab changes. With
    // the sync choice hidden, the sign-in button spans 208 to 246 and the last link ends at 316.
    Stack s { 60, getHeight() };
    s.gap (14);
    s.placeLabelledField (loginEmailLabel.get(), loginEmailField.get(), X, C);
    s.placePasswordRow (loginPasswordLabel.get(), *loginPasswordField, *loginShowPasswordToggle, X, C, M);

    layoutSyncSection (s, X, C);

    s.place (signInButton.get(), X, C, 38);
    s.gap (20);
    s.place (forgotPasswordLink.get(), X, C, 22);
    s.gap (6);
    s.place (backToSignupLink.get(), X, C, 22);
}

void AuthSignupDialog::layoutSyncSection (Stack& s, int X, int C)
{
    // A hidden choice leaves a plain gap of 20 in place of the section's 150 pixels. The dividers
    // are cleared because paint would otherwise still draw them where an earlier layout put them.
    if (syncChoiceHidden)
    {
        upperDivider = {};
        lowerDivider = {};
        s.gap (20);
        return;
    }

    s.gap (10);
    // The position is read first, because band moves y on while the rectangle is being built.
    const auto upperTop = s.y;
    upperDivider = { X, upperTop, C, s.band (1) };
    s.gap (10);
    s.place (syncModeLabel.get(), X, C, 18);
    s.gap (2);

    const auto y = s.y;
    const auto band = s.band (34);
    // The two toggles share the column less 40, which is kept for two gaps of 4 and the info
    // button. With C = 320 each toggle is 140 wide, r is 32, and the button takes 30 of it at X +
    // 288. Each width is limited to what the parts before it have left over.
    const auto Z = (C - 40) / 2;
    const auto w = juce::jmin (C, Z);
    const auto g1 = juce::jmin (C - w, 4);
    const auto v = juce::jmin (C - w - g1, Z);
    const auto g2 = juce::jmin (C - w - g1 - v, 4);
    const auto r = C - w - g1 - v - g2;
    cloudSyncToggle->setBounds (X, y, w, band);
    localSyncToggle->setBounds (X + w + g1, y, v, band);
    syncInfoButton->setBounds (X + w + g1 + v + g2, y + 4, r < 0 ? 0 : juce::jmin (r, 30), juce::jmax (band - 8, 0));

    s.gap (6);
    s.place (syncHintLabel.get(), X, C, 16);
    // Only the visibility depends on the choice; the hint's band is reserved either way, so the
    // parts below do not jump when a mode is chosen.
    syncHintLabel->setVisible (! syncModeChosen);
    s.gap (6);
    s.place (privacyLink.get(), X, C, 16);
    s.gap (10);
    const auto lowerTop = s.y;
    lowerDivider = { X, lowerTop, C, s.band (1) };
    s.gap (20);
}

void AuthSignupDialog::layoutSocial (int X, int C, int T)
{
    const auto W = getWidth();
    const auto H = getHeight();
    setSignupComponentsVisible (false);
    setLoginComponentsVisible (false);
    setSyncModeComponentsVisible (false);
    setSocialComponentsVisible (true);
    upperDivider = {};
    lowerDivider = {};

    const auto top = juce::jmin (H, 60);
    const auto R = H - top;
    // d is the headline's height for this width, at least 36, plus 4. c is the same for the
    // footnote, without a minimum. Either is 0 when its component does not exist.
    const auto d = socialHeadline != nullptr ? juce::jmax (socialHeadline->getPreferredHeightForWidth (T), 36) + 4 : 0;
    auto c = socialFootnote != nullptr ? socialFootnote->getPreferredHeightForWidth (T) + 4 : 0;

    const auto busy = socialBusy && socialStatusText != nullptr && socialStatusText->getText().isNotEmpty();
    // b is the height kept for the status area while a sign-in runs: 68, and 22 more when the
    // cancel button shows under the text.
    const auto b = busy ? (socialCancellable ? 90 : 68) : 0;
    const auto a = busy ? b + 30 : 40;

    // G is the free height to spread around the fixed parts; 152 is three buttons of 44 and two
    // gaps of 10. With R = 500, d = 40 and c = 30 it is 278.
    auto G = R - d - c - 152;
    if (G < a)
    {
        // When space is short the footnote gives way first. With R = 240, d = 40, c = 30 and no
        // sign-in running, G would be 18, below the minimum of 40, so c shrinks to 8 and G becomes
        // 40.
        c = juce::jmax (0, R - d - 152 - a);
        G = a;
    }

    // Normally the free height is split into quarters: above the headline, below it, under the
    // buttons, and the rest at the bottom.
    auto g = G / 4;
    auto e = G / 4;
    if (busy && b > G / 4)
    {
        // A status area larger than a quarter takes its full height, and the other gaps share what
        // remains, no less than 10 each. With G = 278 and b = 90, g is 62 and e is 90.
        g = juce::jmax ((G - b) / 3, 10);
        e = b;
    }

    Stack s { top, R };
    s.gap (g);
    if (socialHeadline != nullptr)
        socialHeadline->setBounds ((W - T) / 2, s.y, T, d);
    s.band (d);
    s.gap (g);

    const auto I = juce::jmin (C, 300);
    HorizontalButton* rows[] = { appleButton.get(), googleButton.get(), phoneButton.get() };
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            s.gap (10);
        const auto y = s.y;
        const auto band = s.band (44);
        // The buttons keep their height of 44 even when their band is cut short, and are centred
        // on it: a band of 20 moves the button up by 12.
        if (rows[i] != nullptr)
            rows[i]->setBounds (X + (C - I) / 2, y + (band - 44) / 2, I, 44);
    }

    const auto E = juce::jmin (R, e);
    // The footnote goes below the status area, so a larger area during a sign-in pushes it down
    // instead of covering it.
    if (socialFootnote != nullptr)
        socialFootnote->setBounds ((W - T) / 2, s.y + E, T, juce::jmax (c, 0));

    // The block is the status text of 48, plus the cancel button of 22 when it shows, centred in
    // the area under the buttons. With E = 90 and J = 70 it starts 10 pixels down.
    const auto J = socialBusy && socialCancellable ? 70 : 48;
    auto F = juce::jmin (E, J);
    auto y = s.y + (E - F) / 2;
    if (socialStatusText != nullptr)
    {
        const auto V = juce::jmin (F, 48);
        socialStatusText->setBounds (X, y, C, V);
        // Runs once the text has its new bounds, and before y moves on to the cancel button.
        fitSocialStatusFont();
        y += V;
        F -= V;
    }
    if (socialCancelButton != nullptr)
    {
        // F is now what the text left over. With less than 22 the button keeps its height and
        // moves up by half the shortfall: F = 10 moves it up by 6.
        socialCancelButton->setBounds (X + (C - 120) / 2, y + juce::jmin (F - 22, 0) / 2, 120, 22);
        socialCancelButton->setVisible (socialBusy && socialCancellable);
    }

    for (auto* button : { googleButton.get(), appleButton.get() })
        if (button != nullptr)
            button->setVisible (true);
}
