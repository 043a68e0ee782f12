/*
 * Shows an address with a copy button and lets the user go on with one press. The card's height
 * follows its text: the constructor measures the translated title and body at the inner width, and
 * resized uses the same title measurement to place the rows. Copying sets a flag that
 * applyLocaleStrings turns into the button's caption, until copiedReset clears it. finish hands
 * the stored callback over once, as the card closes.
 */
#include "ui/account/SocialEmailNoticeDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/AccountDialogText.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"

namespace
{
namespace C = TemplateConstantsV2;

using AccountDialogText::tr;

using AccountDialogText::setButtonText;

// Both fonts serve the labels and the measuring; a change made on one side only would make the
// measured height wrong.
const juce::Font titleFont() { return juce::Font (20.0f, juce::Font::bold); }
const juce::Font bodyFont() { return juce::Font (18.0f, juce::Font::plain); }
} // namespace

SocialEmailNoticeDialog::SocialEmailNoticeDialog (const juce::String& emailText, std::function<void()> onContinue)
    : email (emailText), continueCallback (std::move (onContinue))
{
    titleLabel.setFont (titleFont());
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setMinimumHorizontalScale (1.0f);
    bodyLabel.setFont (bodyFont());
    bodyLabel.setJustificationType (juce::Justification::topLeft);
    bodyLabel.setMinimumHorizontalScale (1.0f);
    // The card is sized by measuring the text at the label's full width.
    bodyLabel.setBorderSize (juce::BorderSize<int> (0));
    titleLabel.setBorderSize (juce::BorderSize<int> (0));
    emailLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    emailLabel.setJustificationType (juce::Justification::centred);
    emailLabel.setMinimumHorizontalScale (0.6f);
    emailLabel.setText (email, juce::dontSendNotification);
    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &bodyLabel, &emailLabel, &continueButton, &copyButton })
        addAndMakeVisible (*c);

    continueButton.onClick = [this] { finish(); };
    copyButton.onClick = [this] { copyAddress(); };
    continueButton.setLookAndFeel (&pillStyle);
    copyButton.setLookAndFeel (&pillStyle);

    applyLocaleStrings();
    applyThemeColours();
    setSize (400, preferredHeightForWidth (400));
    LocaleManager::getInstance().addLocaleListener (this);
}

SocialEmailNoticeDialog::~SocialEmailNoticeDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    continueButton.setLookAndFeel (nullptr);
    copyButton.setLookAndFeel (nullptr);
}

int SocialEmailNoticeDialog::titleHeightForWidth (int width) const
{
    // The title gets at least 26 pixels, plus 4 spare: a measured 24 gives 30, a measured 48 gives
    // 52.
    return juce::jmax (DialogCard::measuredTextHeight (tr ("social_hidden_email_title"), titleFont(), width), 26) + 4;
}

int SocialEmailNoticeDialog::preferredHeightForWidth (int width) const
{
    const auto inner = width - 44;
    // The 150 holds 36 of margins, three gaps of 10, the 28 pixel address row and the 40 pixel
    // button row, 134 in all. The other 16 end up as slack in the body. Keep it in step with the
    // numbers in resized.
    return titleHeightForWidth (inner) + DialogCard::measuredTextHeight (tr ("social_hidden_email_body"), bodyFont(), inner) + 150;
}

void SocialEmailNoticeDialog::applyLocaleStrings()
{
    titleLabel.setText (tr ("social_hidden_email_title"), juce::dontSendNotification);
    bodyLabel.setText (tr ("social_hidden_email_body"), juce::dontSendNotification);
    setButtonText (continueButton, tr ("social_hidden_email_done"));
    setButtonText (copyButton, tr (copied ? "social_hidden_email_copied" : "social_hidden_email_copy"));
}

void SocialEmailNoticeDialog::applyThemeColours()
{
    pillStyle.refreshThemeColours();
    titleLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY);
    bodyLabel.setColour (juce::Label::textColourId, C::Text::PRIMARY.withAlpha ((juce::uint8) 0xEB));
    emailLabel.setColour (juce::Label::textColourId, C::CorePalette::PURPLE_MAGENTA);
    DialogCard::applyPrimaryButtonColours ({ &continueButton, &copyButton });
}

void SocialEmailNoticeDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void SocialEmailNoticeDialog::copyAddress()
{
    juce::SystemClipboard::copyTextToClipboard (email);
    copied = true;
    applyLocaleStrings();
    // The flag stays set until resetCopied runs, so a language change in between keeps the copied
    // caption.
    copiedReset.start (1500);
}

void SocialEmailNoticeDialog::resetCopied()
{
    copied = false;
    applyLocaleStrings();
}

void SocialEmailNoticeDialog::finish()
{
    // The callback leaves the member before the card closes, so a second press passes on an empty
    // one.
    auto callback = std::move (continueCallback);
    continueCallback = nullptr;
    CardClose::withAnswer (*this, std::move (callback));
}

void SocialEmailNoticeDialog::localeChanged()
{
    MessageThreadCall::postWhileOnParent (*this, [] (SocialEmailNoticeDialog& self)
    {
        self.applyLocaleStrings();
        self.applyThemeColours();
        // The title's height depends on its text, so new words need a new layout.
        self.resized();
        self.repaint();
    });
}

void SocialEmailNoticeDialog::resized()
{
    const auto iw = juce::jmax (0, getWidth() - 44);
    const auto a = juce::jmax (0, getHeight() - 36);
    auto rest = a;
    const auto take = [&rest] (int amount)
    {
        const auto taken = juce::jmin (amount, rest);
        rest -= taken;
        return taken;
    };

    // The order of the take calls is the order of priority: title, buttons, address and the gaps
    // get their space first and the body keeps the rest. With a height of 236 and a title of 30, a
    // is 200, the buttons start at 178, the address at 140 and the body at 58 with 72 pixels.
    const auto t = take (titleHeightForWidth (iw));
    titleLabel.setBounds (22, 18, iw, t);
    const auto g1 = take (10);
    const auto bh = take (40);
    const auto buttonsY = 18 + a - bh;
    const auto g2 = take (10);
    const auto eh = take (28);
    const auto emailY = buttonsY - g2 - eh;
    emailLabel.setBounds (22, emailY, iw, eh);
    const auto g3 = take (10);
    const auto bodyY = 18 + t + g1;
    bodyLabel.setBounds (22, bodyY, iw, juce::jmax (0, emailY - g3 - bodyY));

    DialogCard::placeButtonPair (copyButton, continueButton, 22, buttonsY, iw, 340, 14, bh);
}

void SocialEmailNoticeDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::plain);
}
