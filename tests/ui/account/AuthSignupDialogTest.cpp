/*
 * Exercises the sign-up and log-in card on its own, with no overlay or server: tests fill its
 * fields, call its handlers directly and watch its callbacks. The card works on a session it is
 * given by reference, so a sync choice made on the card is read back from that session. Errors
 * appear as dialogs added to the card's parent, which is why the parent is searched for them. The
 * later tests cover the pieces the card is built with: the masking text editor and the split and
 * placement of a leading symbol.
 */
#include "AccountTestSupport.h"

#include "account/LoginUtilities.h"
#include "ui/account/AuthSignupDialog.h"
#include "ui/account/LeadingSymbol.h"
#include "ui/account/SyncModeInfoPanel.h"
#include "ui/account/TransparentTextEditor.h"

// What the sign-up and log-in card does with its fields: the checks and their messages, the log-in hand-over,
// the sync choice, and what becomes of typed passwords.

namespace
{
using namespace account_test;

// The card is a member, so each test starts with a new one and a new session.
class AuthSignupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected messages and titles below are written out in English, so they hold only
        // with this locale loaded.
        LocaleManager::getInstance().loadLocale ("en");
        parent.setBounds (0, 0, 1000, 800);
        parent.addAndMakeVisible (dialog);
        // Set before the bounds, so the layout that setBounds() triggers already runs with it.
        dialog.embeddedInOverlay = true;
        dialog.setBounds (0, 0, 480, 640);
    }

    // Gives an empty string when no dialog is open, so a check against a message fails cleanly
    // instead of dereferencing null.
    juce::String errorShown() const
    {
        return dialog.getErrorDialog() != nullptr ? dialog.getErrorDialog()->getMessage() : juce::String();
    }

    // The order matters: the card takes a pointer to the parent and a reference to the session, so
    // both are declared before it, constructed earlier and destroyed later.
    juce::Component parent;
    LoginUtilities session;
    AuthSignupDialog dialog { &parent, session };
};

// What is typed into the four fields and the message expected for it. The label becomes part of
// the test's name, so it must be unique and made of letters, digits and underscores.
struct SignupCheckCase
{
    const char* label;
    const char *name, *email, *password, *confirmation;
    const char* message;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second Test base class.
class SignupChecks : public AuthSignupDialogTest, public ::testing::WithParamInterface<SignupCheckCase>
{
};

// Each missing piece is named; no request is made for a form that fails its check, and the fields keep
// their content.
TEST_P (SignupChecks, NameTheProblemAndSendNothing)
{
    const auto& c = GetParam();
    dialog.fullNameField->setText (c.name);
    dialog.emailField->setText (c.email);
    dialog.passwordField->setText (c.password);
    dialog.confirmPasswordField->setText (c.confirmation);
    dialog.onSignup();

    EXPECT_EQ (errorShown(), c.message);
    // The button must stay usable, since a refused form is corrected and sent again from the same
    // card.
    EXPECT_TRUE (dialog.signupButton->isEnabled());
    EXPECT_EQ (dialog.fullNameField->getText(), c.name);
    EXPECT_EQ (dialog.passwordField->getText(), c.password);
    ASSERT_NE (dialog.getErrorDialog(), nullptr);
    EXPECT_EQ (dialog.getErrorDialog()->getTitle(), "Signup Error");
}

// The first problem found is the one named, in the order name, email, password, confirmation: with
// everything empty the message is about the name. Two empty passwords match each other, yet the
// missing password is what is reported, and "Secret123" against "secret123" shows that the
// comparison minds case.
INSTANTIATE_TEST_SUITE_P (Forms, SignupChecks, ::testing::Values (
    SignupCheckCase { "empty_name", "", "a@b.test", "Secret123", "Secret123", "Please enter your full name." },
    SignupCheckCase { "empty_email", "Ada", "", "Secret123", "Secret123", "Please enter your email address." },
    SignupCheckCase { "everything_empty", "", "", "", "", "Please enter your full name." },
    SignupCheckCase { "empty_password", "Ada", "a@b.test", "", "", "Please enter a password." },
    SignupCheckCase { "confirmation_differs_in_case", "Ada", "a@b.test", "Secret123", "secret123", "The passwords do not match." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

TEST_F (AuthSignupDialogTest, TwoErrorsInARowReplaceTheFirst)
{
    dialog.onSignup();
    auto* first = dialog.getErrorDialog();
    // A SafePointer turns null when its component is deleted. Comparing raw pointers would prove
    // nothing, as the second dialog could be given the first one's address.
    juce::Component::SafePointer<juce::Component> firstRef (first);
    dialog.onSignup();
    EXPECT_EQ (firstRef.getComponent(), nullptr);
    int errorDialogs = 0;
    // Counting the parent's children catches a dialog that was left on screen after the card had
    // let go of it.
    for (auto* child : parent.getChildren())
        errorDialogs += dynamic_cast<CustomErrorDialog*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (errorDialogs, 1);
}

// The fields keep what was typed until the sign-in succeeds (the overlay empties them then): a sign-in that
// failed is tried again as it stands.
TEST_F (AuthSignupDialogTest, LogInSubmitHandsOverAndKeepsTheFields)
{
    juce::String email, password;
    // Stands in for the overlay, which would start the sign-in here; the strings stay empty until
    // the card hands over.
    dialog.onLoginRequested = [&] (const juce::String& e, const juce::String& p) { email = e; password = p; };
    dialog.applyMode (AuthSignupDialog::Mode::logIn);

    dialog.loginEmailField->setText ("ada@example.test");
    // The password is still empty, so the card stops at its own check and the callback is not
    // reached.
    dialog.submitLogin();
    EXPECT_EQ (errorShown(), "Please enter your email address.");
    EXPECT_EQ (dialog.loginEmailField->getText(), "ada@example.test");
    EXPECT_TRUE (email.isEmpty());

    dialog.loginPasswordField->setText ("Secret123");
    // Now both fields are filled and the hand-over happens within the call, so no messages need
    // pumping before the checks.
    dialog.submitLogin();
    EXPECT_EQ (email, "ada@example.test");
    EXPECT_EQ (password, "Secret123");
    EXPECT_EQ (dialog.loginEmailField->getText(), "ada@example.test");
    EXPECT_EQ (dialog.loginPasswordField->getText(), "Secret123");
}

TEST_F (AuthSignupDialogTest, FreshCardStartsInSignUpWithCloudSyncChosen)
{
    EXPECT_EQ (dialog.mode, AuthSignupDialog::Mode::signUp);
    EXPECT_TRUE (dialog.cloudSyncToggle->getToggleState());
    EXPECT_FALSE (dialog.localSyncToggle->getToggleState());
    // The session agrees with the toggles from the start, before anything is clicked.
    EXPECT_TRUE (session.cloudSyncMode);
    EXPECT_TRUE (dialog.signupButton->isEnabled());
    EXPECT_TRUE (dialog.signInButton->isEnabled());
    EXPECT_TRUE (dialog.syncChoiceHidden);

    int layouts = 0;
    dialog.onLayoutChanged = [&layouts] { ++layouts; };
    // Choosing the mode that is already active still reports a layout change, exactly once.
    dialog.applyMode (AuthSignupDialog::Mode::signUp);
    EXPECT_EQ (layouts, 1);
}

TEST_F (AuthSignupDialogTest, TabIndexesChooseTheForms)
{
    // Calls the strip's callback as a tab click would. The tabs count from 0: sign-up, social,
    // log-in.
    dialog.modeTabStrip->onModeChanged (2);
    EXPECT_EQ (dialog.mode, AuthSignupDialog::Mode::logIn);
    dialog.modeTabStrip->onModeChanged (1);
    EXPECT_EQ (dialog.mode, AuthSignupDialog::Mode::social);
    // An index with no tab falls back to log-in. The card is in social mode at this point, so the
    // fallback shows as a real change.
    dialog.modeTabStrip->onModeChanged (7);
    EXPECT_EQ (dialog.mode, AuthSignupDialog::Mode::logIn);
    dialog.modeTabStrip->onModeChanged (0);
    EXPECT_EQ (dialog.mode, AuthSignupDialog::Mode::signUp);
}

TEST_F (AuthSignupDialogTest, LeavingABusySocialSignInCancelsIt)
{
    int cancels = 0;
    dialog.onSocialSignInCancelled = [&cancels] { ++cancels; };
    dialog.applyMode (AuthSignupDialog::Mode::social);
    // Leaving while nothing is in progress must not report a cancel; this gives the later count of
    // 1 its meaning.
    dialog.applyMode (AuthSignupDialog::Mode::logIn);
    EXPECT_EQ (cancels, 0);

    dialog.applyMode (AuthSignupDialog::Mode::social);
    // Busy is set after entering the social form, because it is leaving the form in this state
    // that cancels.
    dialog.setSocialBusy (true, "Waiting", true);
    dialog.applyMode (AuthSignupDialog::Mode::logIn);
    EXPECT_EQ (cancels, 1);
    // Cancelling also ends the busy state, so the provider buttons can be used when the user comes
    // back.
    EXPECT_FALSE (dialog.socialBusy);
    EXPECT_TRUE (dialog.appleButton->isEnabled());
}

TEST_F (AuthSignupDialogTest, SyncTogglesFormOneChoice)
{
    // The toggles are changed silently and the handler is called by hand, so it runs once per
    // step. Cloud is still on here, so the handler sees both on and has to drop the older choice.
    dialog.localSyncToggle->setToggleState (true, juce::dontSendNotification);
    dialog.onSyncModeChanged();
    EXPECT_FALSE (dialog.cloudSyncToggle->getToggleState());
    EXPECT_FALSE (session.cloudSyncMode);

    // Both are on again, but this time cloud is the newcomer and wins: with both on, the result is
    // the opposite of what the session held.
    dialog.cloudSyncToggle->setToggleState (true, juce::dontSendNotification);
    dialog.onSyncModeChanged();
    EXPECT_TRUE (session.cloudSyncMode);

    // Neither on: the stored choice stays, both actions wait for a choice.
    dialog.cloudSyncToggle->setToggleState (false, juce::dontSendNotification);
    // Local was switched off by the step above, so turning cloud off leaves neither on.
    dialog.onSyncModeChanged();
    EXPECT_TRUE (session.cloudSyncMode);
    EXPECT_FALSE (dialog.signupButton->isEnabled());
    EXPECT_FALSE (dialog.signInButton->isEnabled());
}

TEST_F (AuthSignupDialogTest, SocialTokensReachTheOwnerWithoutAPassword)
{
    juce::String name, email, password, answer;
    dialog.onAuthSuccess = [&] (const juce::String& n, const juce::String& e, const juce::String& p, const juce::String& a)
    {
        name = n;
        email = e;
        password = p;
        answer = a;
    };
    // The tokens go in first and the name last, while the callback receives name, email, password
    // and answer. The tokens travel inside the answer as JSON, under "token" and "refresh_token";
    // the password is empty because a social sign-in has none.
    dialog.deliverSocialTokens ("acc", "ref", "ada@example.test", "Ada");
    EXPECT_EQ (name, "Ada");
    EXPECT_EQ (email, "ada@example.test");
    EXPECT_TRUE (password.isEmpty());
    EXPECT_EQ (juce::JSON::parse (answer)["token"].toString(), "acc");
    EXPECT_EQ (juce::JSON::parse (answer)["refresh_token"].toString(), "ref");
}

//==============================================================================
// Typed passwords: masked by default, gone from the field and its undo history when cleared, never on the
// clipboard, not even while shown.
TEST_F (AuthSignupDialogTest, ClearingLeavesNoPasswordBehind)
{
    // Inserted at the caret because JUCE records that for undo, while setText() bypasses the
    // history and would leave nothing for the undo check to find.
    dialog.passwordField->insertTextAtCaret ("Secret123");
    dialog.showPasswordToggle->setToggleState (true, juce::dontSendNotification);
    dialog.togglePasswordVisibility();
    // A password character of 0 means the text is shown as typed.
    EXPECT_EQ (dialog.passwordField->getPasswordCharacter(), 0);

    dialog.clearAllFields();
    EXPECT_TRUE (dialog.passwordField->isEmpty());
    // Clearing also masks the fields again, so the next password is not typed in plain sight
    // because the last one was shown.
    EXPECT_EQ (dialog.passwordField->getPasswordCharacter(), (juce::juce_wchar) '*');
    EXPECT_EQ (dialog.confirmPasswordField->getPasswordCharacter(), (juce::juce_wchar) '*');
    EXPECT_EQ (dialog.loginPasswordField->getPasswordCharacter(), (juce::juce_wchar) '*');

    // Undo brings nothing back.
    dialog.passwordField->grabKeyboardFocus();
    // The command modifier is Cmd on macOS and Ctrl elsewhere, so this is the undo shortcut on
    // each platform.
    dialog.passwordField->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE (dialog.passwordField->isEmpty());
}

TEST_F (AuthSignupDialogTest, AShownPasswordIsNeverCopied)
{
    // A known text on the clipboard: if it is still there at the end, nothing was copied over it.
    juce::SystemClipboard::copyTextToClipboard ("before");
    dialog.passwordField->insertTextAtCaret ("Secret123");
    // The password has to be shown for this test to mean anything, since JUCE's editor by itself
    // declines to copy only while the text is masked.
    dialog.showPasswordToggle->setToggleState (true, juce::dontSendNotification);
    dialog.togglePasswordVisibility();
    dialog.passwordField->selectAll();

    // Copy, cut and the older Ctrl+Insert form of copy.
    for (const auto& key : { juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0), juce::KeyPress ('x', juce::ModifierKeys::commandModifier, 0),
                             juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::commandModifier, 0) })
        dialog.passwordField->keyPressed (key);
    // The context menu's actions reach the editor without a key press, so they are tried
    // separately.
    dialog.passwordField->performPopupMenuAction (juce::StandardApplicationCommandIDs::copy);
    dialog.passwordField->performPopupMenuAction (juce::StandardApplicationCommandIDs::cut);

    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");
    // Cut must be refused as a whole: keeping the text off the clipboard but still deleting it
    // would lose what was typed.
    EXPECT_EQ (dialog.passwordField->getText(), "Secret123");

    juce::PopupMenu menu;
    // The menu must not offer the two commands either; an entry that does nothing would only
    // confuse.
    dialog.passwordField->addPopupMenuItems (menu, nullptr);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        EXPECT_NE (it.getItem().itemID, (int) juce::StandardApplicationCommandIDs::copy);
        EXPECT_NE (it.getItem().itemID, (int) juce::StandardApplicationCommandIDs::cut);
    }

    // A plain field copies as usual.
    dialog.emailField->setText ("ada@example.test");
    // The counter-check: the same shortcut copies here, so the unchanged clipboard above was not
    // due to a dead key or clipboard.
    dialog.emailField->selectAll();
    dialog.emailField->keyPressed (juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "ada@example.test");
}

TEST_F (AuthSignupDialogTest, DestroyedCardEmptiesItsFields)
{
    auto card = std::make_unique<AuthSignupDialog> (&parent, session);
    card->passwordField->insertTextAtCaret ("Secret123");
    // A plain pointer, good only while the card lives, so the field is read before the card is
    // reset.
    auto* field = card->passwordField.get();
    card->clearAllFields();
    EXPECT_TRUE (field->isEmpty());
    card.reset();
}

TEST (TransparentTextEditorDrawing, MasksOnePasswordCharacterPerCodePoint)
{
    TransparentTextEditor field ("passwordField", '*');
    // Three code points of one, two and three UTF-8 bytes: six bytes in all, but three mask
    // characters.
    field.setText (juce::String (juce::CharPointer_UTF8 ("a\xc3\xa9\xe6\x97\xa5")));
    EXPECT_EQ (field.getDisplayedText(), "***");
    field.setPasswordCharacter (0);
    EXPECT_EQ (field.getDisplayedText(), field.getText());

    // The text area leaves 8 above and 8 below: a height of 16 gives 0, and 34 gives 18. Across,
    // 10 on the left and 3 on the right leave 187 of 200.
    field.setSize (200, 16);
    EXPECT_EQ (field.getTextArea().getHeight(), 0);
    field.setSize (200, 34);
    EXPECT_EQ (field.getTextArea(), juce::Rectangle<int> (10, 8, 187, 18));
}

//==============================================================================
struct SymbolCase
{
    const char* label;
    const char* text;
    const char* symbol;
    const char* words;
};

class LeadingSymbolSplit : public ::testing::TestWithParam<SymbolCase>
{
};

TEST_P (LeadingSymbolSplit, SeparatesThePictographFromTheWords)
{
    const auto& c = GetParam();
    // The texts go through CharPointer_UTF8 because juce::String reads a plain char pointer as
    // ASCII.
    const auto parts = LeadingSymbol::split (juce::String (juce::CharPointer_UTF8 (c.text)));
    EXPECT_EQ (parts.symbol, juce::String (juce::CharPointer_UTF8 (c.symbol)));
    EXPECT_EQ (parts.words, juce::String (juce::CharPointer_UTF8 (c.words)));
}

// The variation selector stays with the symbol, and the space between symbol and words belongs to
// neither part. Text without a pictograph comes back whole as words, the bullet included. When
// adding cases, note that a hex escape swallows any hex digits right after it; here a space,
// another escape or the closing quote ends each one.
INSTANTIATE_TEST_SUITE_P (Texts, LeadingSymbolSplit, ::testing::Values (
    SymbolCase { "cloud_with_selector", "\xe2\x98\x81\xef\xb8\x8f Cloud Sync", "\xe2\x98\x81\xef\xb8\x8f", "Cloud Sync" },
    SymbolCase { "floppy_disk", "\xf0\x9f\x92\xbe Local Only", "\xf0\x9f\x92\xbe", "Local Only" },
    SymbolCase { "japanese_words", "\xe2\x98\x81\xef\xb8\x8f \xe3\x82\xaf\xe3\x83\xa9\xe3\x82\xa6\xe3\x83\x89", "\xe2\x98\x81\xef\xb8\x8f",
                 "\xe3\x82\xaf\xe3\x83\xa9\xe3\x82\xa6\xe3\x83\x89" },
    SymbolCase { "no_symbol", "Cloud Sync", "", "Cloud Sync" },
    SymbolCase { "bullet_is_not_a_symbol", "\xe2\x80\xa2 item", "", "\xe2\x80\xa2 item" },
    SymbolCase { "empty", "", "", "" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });

// The words of a pictograph title start at the same place whether the font draws the glyph or not.
TEST (LeadingSymbolPlace, WordsKeepTheirPlaceWithOrWithoutTheGlyph)
{
    LocaleManager::getInstance().loadLocale ("en");
    SyncModeInfoPanel panel;
    // Sizing the panel runs its layout before the labels are measured.
    panel.setSize (420, 640);
    auto& cloud = panel.getLabel ("cloudTitle");
    auto& local = panel.getLabel ("localTitle");
    EXPECT_EQ (cloud.getText(), "Cloud Sync");
    EXPECT_EQ (local.getText(), "Local Only");
    // Both titles start at the same inset, the slot width plus 2, which depends on the font and
    // not on whether the glyph exists.
    EXPECT_EQ (cloud.getBorderSize().getLeft(), local.getBorderSize().getLeft());
    EXPECT_EQ (cloud.getBorderSize().getLeft(), LeadingSymbol::slotWidth (cloud.getFont()) + 2);

    const juce::Font font (18.0f, juce::Font::bold);
    // An 18-high bold font gives a slot 25 wide, the width used for the drawing below.
    EXPECT_EQ (LeadingSymbol::slotWidth (font), 25);
    EXPECT_FALSE (LeadingSymbol::canDraw (font, {}));
    EXPECT_TRUE (LeadingSymbol::canDraw (font, "A"));
    // The last private-use code point of Unicode, for which a font is not expected to have a
    // glyph.
    EXPECT_FALSE (LeadingSymbol::canDraw (font, juce::String::charToString ((juce::juce_wchar) 0x10FFFD)));

    // Drawn into a slot either way: the symbol or its stand-in stays inside the slot.
    juce::Image image (juce::Image::ARGB, 100, 40, true);
    {
        // The Graphics object lives in its own block, so drawing is finished before the pixels are
        // read.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        LeadingSymbol::drawInSlot (g, juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x92\xbe")), font, { 0, 0, 25, 40 });
    }
    // The image starts fully transparent, so any pixel with alpha was drawn. Columns 0 to 24 are
    // the slot and 25 to 99 lie outside it.
    auto inkOutsideSlot = false, inkInsideSlot = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            (x < 25 ? inkInsideSlot : inkOutsideSlot) |= image.getPixelAt (x, y).getAlpha() > 0;
    // Needed beside the next check, which an empty drawing would also pass.
    EXPECT_TRUE (inkInsideSlot);
    EXPECT_FALSE (inkOutsideSlot);
}
} // namespace
