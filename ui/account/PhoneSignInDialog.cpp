/*
 * Runs a device-code sign-in and shows its progress. startSession() starts the flow, whose
 * callbacks move the dialog through its phases by enterPhase(); the phase decides the status text,
 * its colour and whether a new code can be requested. Success and cancelling both end in CardClose
 * with the matching callback. Heights are measured from the translated texts, so
 * preferredHeightForWidth() and resized() must agree on each gap and row.
 */
#include "ui/account/PhoneSignInDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/AccountDialogText.h"
#include "ui/constants/AppConstants.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"

namespace
{
namespace C = TemplateConstantsV2;

using AccountDialogText::tr;

using AccountDialogText::setButtonText;

// The parts of the height that do not depend on text: 270 for margins, gaps, buttons, status, code
// and app row, plus 216 for the QR area. Those 216 allow a code of 200 with 8 pixels of white on
// each side. A change to a fixed row in resized() has to be made here too.
constexpr int fixedHeight = 486;
// The dialog's first width of 440 less the side margins of 24 each.
constexpr int initialContentWidth = 392;
} // namespace

PhoneSignInDialog::PhoneSignInDialog (const juce::String& label, Callbacks callbacksToUse)
    : deviceLabel (label), callbacks (std::move (callbacksToUse))
{
    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &bodyLabel, &qrCode, &codeLabel, &statusLabel, &stepsLabel,
                                                             &appQrCode, &getAppLabel, &newCodeButton, &cancelButton })
        addAndMakeVisible (*c);

    titleLabel.setFont (juce::Font (20.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    bodyLabel.setFont (juce::Font (16.0f, juce::Font::plain));
    bodyLabel.setJustificationType (juce::Justification::centredTop);
    codeLabel.setFont (juce::Font (22.0f, juce::Font::bold));
    codeLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setFont (juce::Font (15.0f, juce::Font::plain));
    statusLabel.setJustificationType (juce::Justification::centred);
    stepsLabel.setFont (juce::Font (14.0f, juce::Font::plain));
    stepsLabel.setJustificationType (juce::Justification::topLeft);
    // A scale of 1 stops the label from squeezing long lines; stepsHeightForWidth() measures the
    // text unsqueezed.
    stepsLabel.setMinimumHorizontalScale (1.0f);
    getAppLabel.setFont (juce::Font (14.0f, juce::Font::plain));
    getAppLabel.setJustificationType (juce::Justification::centredLeft);
    getAppLabel.setMinimumHorizontalScale (1.0f);

    // Comes before setSize(), because the preferred height counts the app row only when this code
    // exists.
    setAppAddress (AppConstants::MOBILE_APP_GET_URL);

    buttonLookAndFeel.refreshThemeColours();
    newCodeButton.setLookAndFeel (&buttonLookAndFeel);
    cancelButton.setLookAndFeel (&buttonLookAndFeel);
    newCodeButton.setVisible (false);
    // Capturing this is enough here, as the buttons are members and do not outlive the dialog.
    newCodeButton.onClick = [this] { startSession(); };
    cancelButton.onClick = [this] { cancel(); };

    LocaleManager::getInstance().addLocaleListener (this);
    applyLocaleStrings();
    applyThemeColours();
    setSize (440, preferredHeightForWidth (initialContentWidth));
    // Comes last: the session's first state is written into labels, looks and a layout that are
    // already set up.
    startSession();
}

PhoneSignInDialog::~PhoneSignInDialog()
{
    // Ends the flow before any member goes; the looks are then detached while the buttons still
    // exist.
    flow.cancel();
    LocaleManager::getInstance().removeLocaleListener (this);
    newCodeButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// Shows or hides the app row by whether the address could be encoded, not just by whether it is
// empty. The rows are laid out again within the present size; the dialog's own height stays as it
// is.
void PhoneSignInDialog::setAppAddress (const juce::String& address)
{
    appQrCode.setText (address);
    // The hint asks the user to scan a code: without one it would point at nothing.
    appQrCode.setVisible (appQrCode.hasCode());
    getAppLabel.setVisible (appQrCode.hasCode());
    resized();
    repaint();
}

int PhoneSignInDialog::appRowHeight() const
{
    // 80 for the row and 10 for the gap that goes with it, so both vanish together.
    return appQrCode.hasCode() ? 90 : 0;
}

// Builds the address from text alone. A path "/device/authorize" becomes "/device/approve",
// "/device/" becomes "/device/approve", and an address without a path gets "/approve".
juce::String PhoneSignInDialog::approvalAddress (const AuthTaskDispatcher::DeviceCodeSession& session)
{
    auto address = session.verificationUri.isNotEmpty() ? session.verificationUri : session.verificationUriComplete;
    // Drops any query, as the complete address may carry parameters of its own and the user code
    // is added again at the end.
    address = address.upToFirstOccurrenceOf ("?", false, false);

    // Scheme and host, then the path.
    const auto schemeEnd = address.indexOf ("://");
    // Searching from behind "://" skips the scheme's own slashes, so the first slash found starts
    // the path.
    const auto pathStart = schemeEnd >= 0 ? address.indexOfChar (schemeEnd + 3, '/') : address.indexOfChar ('/');
    auto origin = pathStart >= 0 ? address.substring (0, pathStart) : address;
    auto path = pathStart >= 0 ? address.substring (pathStart) : juce::String();
    // With neither scheme nor slash there is no way to tell a host, and the whole text counts as
    // the path.
    if (schemeEnd < 0 && pathStart < 0)
    {
        origin = {};
        path = address;
    }

    // Trailing slashes go first, or "authorize/" would miss the test below and get a second word
    // appended.
    while (path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);

    // The 9 characters dropped are the length of "authorize"; the test ignores case, and the
    // replacement is lower case.
    if (path.endsWithIgnoreCase ("authorize"))
        path = path.dropLastCharacters (9) + "approve";
    else if (path.isEmpty())
        path = "approve";
    else
        path = path + "/approve";

    // The path loses its leading slashes and the origin gains one if needed, so exactly one slash
    // joins them.
    while (path.startsWithChar ('/'))
        path = path.substring (1);
    if (! origin.endsWithChar ('/'))
        origin += "/";

    // Escaped as a parameter value, so a character such as "&" in the code cannot start another
    // parameter.
    return origin + path + "?user_code=" + juce::URL::addEscapeChars (session.userCode, true);
}

// Used for the first session and for each new code. The old code and user code are cleared before
// the flow starts, so an expired address is not left on screen while the next one is fetched.
void PhoneSignInDialog::startSession()
{
    phase = Phase::Starting;
    newCodeButton.setVisible (false);
    // The layout depends on the new-code button's visibility: without it the cancel button stands
    // alone in the centre.
    resized();
    repaint();
    qrCode.setText ({});
    userCode = {};
    applyLocaleStrings();
    applyThemeColours();

    // The flow's callbacks hold a weak reference and do nothing once the dialog has been
    // destroyed.
    const juce::WeakReference<PhoneSignInDialog> weak (this);
    OAuthBrowserFlow::Callbacks flowCallbacks;
    flowCallbacks.onSessionStarted = [weak] (const AuthTaskDispatcher::DeviceCodeSession& session)
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        // Stored before enterPhase(), which writes the code label from it.
        self->userCode = session.userCode;
        self->qrCode.setText (approvalAddress (session));
        self->enterPhase (Phase::Waiting, false);
    };
    flowCallbacks.onComplete = [weak] (const social::SignInResult& result)
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        switch (result.outcome)
        {
            // Only a timeout and a cancelled outcome have a status of their own; all other
            // unsuccessful outcomes share Failed. These three phases clear the QR code and offer a
            // new one.
            case social::Outcome::Success: self->finishWithTokens (result); break;
            case social::Outcome::TimedOut: self->enterPhase (Phase::Expired, true); break;
            case social::Outcome::Cancelled: self->enterPhase (Phase::Denied, true); break;
            case social::Outcome::AccountExists:
            case social::Outcome::AlreadyLinked:
            case social::Outcome::NoEmail:
            case social::Outcome::Failed:
            default: self->enterPhase (Phase::Failed, true); break;
        }
    };
    flow.start (social::Provider::Google, deviceLabel, std::move (flowCallbacks), OAuthBrowserFlow::Presentation::QrCode);
}

void PhoneSignInDialog::enterPhase (Phase newPhase, bool clearCode)
{
    // Set first, because the button's visibility, the status text and its colour below are all
    // derived from it.
    phase = newPhase;
    newCodeButton.setVisible (phase == Phase::Expired || phase == Phase::Denied || phase == Phase::Failed);
    resized();
    // Only marks the dialog for painting later, so the white panel still follows the QR code's
    // state after the clearing below.
    repaint();
    // Only the QR code is cleared; the user code stays in its label until startSession() resets
    // it.
    if (clearCode)
        qrCode.setText ({});
    applyLocaleStrings();
    applyThemeColours();
}

void PhoneSignInDialog::finishWithTokens (const social::SignInResult& result)
{
    enterPhase (Phase::Approved, false);
    // Both callbacks are taken out of the dialog before the answer is handed over, so a later
    // cancel() finds none to pass on. Assigning {} is needed because a moved-from std::function is
    // not guaranteed to be empty.
    auto onSuccess = std::move (callbacks.onSuccess);
    callbacks = {};
    // The result is captured by value, since the reference belongs to the flow's callback and may
    // end before the answer runs.
    CardClose::withAnswer (*this, [onSuccess = std::move (onSuccess), result]
    {
        if (onSuccess)
            onSuccess (result);
    });
}

void PhoneSignInDialog::cancel()
{
    // The flow is stopped before the card is asked to close, and the callbacks are emptied as in
    // finishWithTokens().
    flow.cancel();
    auto onCancel = std::move (callbacks.onCancel);
    callbacks = {};
    CardClose::withAnswer (*this, std::move (onCancel));
}

// Serves both the label and its height measurement, so the two cannot differ. The lines read "1.
// ...", "2.  ..." in the order of the keys.
juce::String PhoneSignInDialog::stepsText() const
{
    juce::StringArray steps;
    int n = 0;
    for (auto key : { "phonesignin_step_open", "phonesignin_step_account", "phonesignin_step_scan", "phonesignin_step_approve" })
        steps.add (juce::String (++n) + ".  " + tr (key));
    return steps.joinIntoString ("\n");
}

// Rewrites every text from the current language, user code and phase, so it serves for phase
// changes as well as language changes.
void PhoneSignInDialog::applyLocaleStrings()
{
    titleLabel.setText (tr ("phonesignin_title"), juce::dontSendNotification);
    bodyLabel.setText (tr ("phonesignin_body"), juce::dontSendNotification);
    codeLabel.setText (userCode.isEmpty() ? juce::String() : tr ("social_status_code") + " " + userCode, juce::dontSendNotification);
    stepsLabel.setText (stepsText(), juce::dontSendNotification);
    getAppLabel.setText (tr ("phonesignin_get_app"), juce::dontSendNotification);
    setButtonText (newCodeButton, tr ("phonesignin_new_code"));
    setButtonText (cancelButton, tr ("twofactor_cancel"));

    // Indexed by Phase, so the order must match the enum: Expired is 3 and picks
    // "phonesignin_status_expired". A new phase needs a key here and a higher limit in the test
    // below.
    static const char* const statusKeys[] = { "phonesignin_status_starting", "phonesignin_status_waiting", "phonesignin_status_approved",
                                              "phonesignin_status_expired",  "phonesignin_status_denied",  "phonesignin_status_failed" };
    const auto index = (int) phase;
    statusLabel.setText (index >= 0 && index < 6 ? tr (statusKeys[index]) : juce::String(), juce::dontSendNotification);
}

void PhoneSignInDialog::applyThemeColours()
{
    buttonLookAndFeel.refreshThemeColours();
    titleLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY);
    bodyLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY.withAlpha ((juce::uint8) 230));
    codeLabel.setColour (juce::Label::textColourId, C::CorePalette::PURPLE_MAGENTA);
    // The status colour depends on the phase, which is why phase changes call this method and not
    // only theme changes.
    const auto failed = phase == Phase::Expired || phase == Phase::Denied || phase == Phase::Failed;
    statusLabel.setColour (juce::Label::textColourId, failed ? C::CorePalette::WARNING_RED : C::Text::PRIMARY.withAlpha ((juce::uint8) 217));
    stepsLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY.withAlpha ((juce::uint8) 204));
    getAppLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY.withAlpha ((juce::uint8) 178));
    for (auto* code : { &qrCode, &appQrCode })
    {
        // Black on white in every theme, as scanners depend on the contrast.
        code->moduleColour = juce::Colours::black;
        code->backgroundColour = juce::Colours::white;
        code->repaint();
    }
    DialogCard::applyPrimaryButtonColours ({ &newCodeButton, &cancelButton });
}

void PhoneSignInDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void PhoneSignInDialog::localeChanged()
{
    // The work is handed to MessageThreadCall and gets the dialog as an argument instead of
    // capturing this. The layout follows the texts because row heights are measured from the new
    // translations; the QR area absorbs the difference.
    MessageThreadCall::postWhileOnParent (*this, [] (PhoneSignInDialog& self)
    {
        self.applyLocaleStrings();
        self.applyThemeColours();
        self.resized();
        self.repaint();
    });
}

int PhoneSignInDialog::titleHeightForWidth (int width) const
{
    // The font must be the one given to titleLabel, or the measured lines will not match the drawn
    // ones. The same holds for the body and the steps below.
    return juce::jmax (DialogCard::measuredTextHeight (tr ("phonesignin_title"), juce::Font (20.0f, juce::Font::bold), width) + 4, 28);
}

int PhoneSignInDialog::bodyHeightForWidth (int width) const
{
    return DialogCard::measuredTextHeight (tr ("phonesignin_body"), juce::Font (16.0f, juce::Font::plain), width) + 4;
}

int PhoneSignInDialog::stepsHeightForWidth (int width) const
{
    return DialogCard::measuredTextHeight (stepsText(), juce::Font (14.0f, juce::Font::plain), width) + 4;
}

int PhoneSignInDialog::preferredHeightForWidth (int contentWidth) const
{
    // Without the app row the fixed part is 486 - 90 = 396, and the QR area keeps its 216 pixels.
    return titleHeightForWidth (contentWidth) + bodyHeightForWidth (contentWidth) + stepsHeightForWidth (contentWidth) + fixedHeight
         - (90 - appRowHeight());
}

// Title and body are taken from the top and the other rows from the bottom upwards; the QR code
// gets what is left between them. The order of the removals is therefore the order on screen.
void PhoneSignInDialog::resized()
{
    auto area = getLocalBounds().withTrimmedLeft (24).withTrimmedRight (24).withTrimmedTop (18).withTrimmedBottom (18);
    const auto w = juce::jmax (0, area.getWidth());

    titleLabel.setBounds (area.removeFromTop (titleHeightForWidth (w)));
    area.removeFromTop (10);
    bodyLabel.setBounds (area.removeFromTop (bodyHeightForWidth (w)));
    area.removeFromTop (10);

    auto buttonRow = area.removeFromBottom (40);
    area.removeFromBottom (10);
    // With a code this is a row of 80 and a gap of 10; without one both come to 0 and the steps
    // move down to the buttons.
    auto appRow = area.removeFromBottom (juce::jmax (0, appRowHeight() - 10));
    area.removeFromBottom (juce::jmin (10, appRowHeight()));
    stepsLabel.setBounds (area.removeFromBottom (stepsHeightForWidth (w)));
    area.removeFromBottom (10);
    statusLabel.setBounds (area.removeFromBottom (22));
    area.removeFromBottom (4);
    codeLabel.setBounds (area.removeFromBottom (28));
    area.removeFromBottom (10);

    // The 16 pixels leave room for the white margin of 8 that paint() adds on each side. An area
    // of 392 x 216 gives 200, one 170 high gives 154, and below 148 the side stays at 132.
    const auto side = juce::jlimit (132, 200, juce::jmin (w, area.getHeight()) - 16);
    qrCode.setBounds (area.getX() + (w - side) / 2, area.getY() + (area.getHeight() - side) / 2, side, side);

    auto appLeft = appRow.removeFromLeft (juce::jmin (w, 80));
    // The 4 pixels taken off here are filled with white by paint().
    appQrCode.setBounds (appLeft.reduced (4));
    appRow.removeFromLeft (10);
    getAppLabel.setBounds (appRow);

    if (newCodeButton.isVisible())
    {
        DialogCard::placeButtonPair (cancelButton, newCodeButton, buttonRow.getX(), buttonRow.getY(), w, 340, 14, 40);
    }
    else
    {
        const auto b = juce::jmin (w, 180);
        cancelButton.setBounds (buttonRow.getX() + (w - b) / 2, buttonRow.getY(), b, 40);
    }
}

void PhoneSignInDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::plain);

    g.setColour (juce::Colours::white);
    // The panel is drawn only behind an existing code, so a cleared or refused one leaves no white
    // square.
    if (qrCode.hasCode())
        g.fillRoundedRectangle (qrCode.getBounds().expanded (8).toFloat(), 8.0f);
    if (appQrCode.hasCode())
        g.fillRoundedRectangle (appQrCode.getBounds().expanded (4).toFloat(), 4.0f);
}
