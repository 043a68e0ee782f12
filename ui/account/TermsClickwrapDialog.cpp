#include "ui/account/TermsClickwrapDialog.h"

#include "ui/account/TextWrap.h"

#include "platform/ExternalOpener.h"
#include "ui/dialogs/DialogCard.h"
#include "ui/account/AccountDialogText.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "platform/pacing/MessageThreadCall.h"

namespace
{
namespace C = TemplateConstantsV2;

juce::String termsText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

using AccountDialogText::setButtonText;

// Takes n pixels off the top of what is left, never more than is left.
struct Column
{
    int x, width, y, left;

    juce::Rectangle<int> take (int n)
    {
        const auto h = juce::jlimit (0, juce::jmax (0, left), n);
        juce::Rectangle<int> r (x, y, width, h);
        y += h;
        left -= h;
        return r;
    }

    // A box of w by h centred on a row taken as above.
    juce::Rectangle<int> takeCentred (int rowHeight, int w, int h)
    {
        const auto row = take (rowHeight);
        return { row.getCentreX() - w / 2, row.getY() + (row.getHeight() - h) / 2, w, h };
    }
};
} // namespace

TermsClickwrapDialog::TermsClickwrapDialog (const Options& options, std::function<void (const juce::String&)> acceptedCallback)
    : termsVersion (options.termsVersion),
      termsUrl (options.termsUrl),
      privacyUrl (options.privacyUrl),
      termsUpdated (options.termsUpdated),
      onAccepted (std::move (acceptedCallback)),
      termsLink (termsText ("terms_clickwrap_view_terms")),
      privacyLink (termsText ("terms_clickwrap_view_privacy")),
      continueButton (termsText ("terms_clickwrap_continue"))
{
    setInterceptsMouseClicks (true, true);

    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    for (auto* label : { &introLabel, &noteLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (14.0f, juce::Font::plain));
        label->setMinimumHorizontalScale (1.0f);
        label->setLookAndFeel (&wrappedLabelLook);
        addAndMakeVisible (*label);
    }

    agreeBox.setButtonText (termsText ("terms_clickwrap_checkbox_label"));
    agreeBox.onClick = [this] { continueButton.setEnabled (agreeBox.getToggleState()); };
    addAndMakeVisible (agreeBox);

    termsLink.setLookAndFeel (&linkLookAndFeel);
    termsLink.onClick = [this]
    {
        if (termsUrl.isNotEmpty())
            ExternalOpener::open (termsUrl);
    };
    addAndMakeVisible (termsLink);

    privacyLink.setLookAndFeel (&linkLookAndFeel);
    privacyLink.onClick = [this]
    {
        if (privacyUrl.isNotEmpty())
            ExternalOpener::open (privacyUrl);
    };
    addAndMakeVisible (privacyLink);

    continueButton.setFontHeight (16.0f);
    continueButton.setClickingTogglesState (false);
    continueButton.setEnabled (false);
    continueButton.onClick = [this]
    {
        if (agreeBox.getToggleState() && onAccepted)
            onAccepted (termsVersion);
    };
    addAndMakeVisible (continueButton);

    applyThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);
    updateCopy();
}

TermsClickwrapDialog::~TermsClickwrapDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    termsLink.setLookAndFeel (nullptr);
    privacyLink.setLookAndFeel (nullptr);
    introLabel.setLookAndFeel (nullptr);
    noteLabel.setLookAndFeel (nullptr);
}

void TermsClickwrapDialog::WrappedLabelLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    juce::AttributedString s;
    s.append (TextWrap::breakLines (label.getText(), label.getFont(), (float) label.getWidth()), label.getFont(),
              label.findColour (juce::Label::textColourId));
    s.setJustification (juce::Justification::centredTop);
    s.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (s, (float) label.getWidth());
    layout.draw (g, label.getLocalBounds().toFloat());
}

void TermsClickwrapDialog::updateCopy()
{
    titleLabel.setText (termsText (termsUpdated ? "terms_clickwrap_title_updated" : "terms_clickwrap_title"), juce::dontSendNotification);
    introLabel.setText (termsText (termsUpdated ? "terms_clickwrap_intro_updated" : "terms_clickwrap_intro"), juce::dontSendNotification);
    noteLabel.setText (termsText ("terms_clickwrap_data_note"), juce::dontSendNotification);
    setButtonText (agreeBox, termsText ("terms_clickwrap_checkbox_label"));
    setButtonText (termsLink, termsText ("terms_clickwrap_view_terms"));
    setButtonText (privacyLink, termsText ("terms_clickwrap_view_privacy"));
    setButtonText (continueButton, termsText ("terms_clickwrap_continue"));
}

void TermsClickwrapDialog::applyThemeColours()
{
    const auto primary = C::Text::PRIMARY;
    linkLookAndFeel.applyThemeColours();
    titleLabel.setColour (juce::Label::textColourId, primary);
    introLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 235));
    noteLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 209));
    agreeBox.setColour (juce::ToggleButton::textColourId, primary.withAlpha ((juce::uint8) 235));
    agreeBox.setColour (juce::ToggleButton::tickColourId, primary);
    agreeBox.setColour (juce::ToggleButton::tickDisabledColourId, primary.withAlpha ((juce::uint8) 158));
    for (auto* link : { &termsLink, &privacyLink })
    {
        link->setColour (juce::TextButton::textColourOffId, primary);
        link->setColour (juce::TextButton::textColourOnId, primary);
    }
}

int TermsClickwrapDialog::measureWrappedHeight (const juce::String& text, const juce::Font& font, int width)
{
    if (width <= 0 || text.isEmpty())
        return 0;

    juce::AttributedString s;
    s.append (TextWrap::breakLines (text, font, (float) width), font);
    s.setJustification (juce::Justification::centredTop);
    s.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (s, (float) width);
    return (int) std::ceil (layout.getHeight()) + 4;
}

void TermsClickwrapDialog::applyLayout (bool force)
{
    const auto w = getWidth();
    const auto h = getHeight();
    if (w <= 0 || h <= 0 || (! force && getLocalBounds() == lastLayoutBounds))
        return;
    lastLayoutBounds = getLocalBounds();

    const auto areaWidth = juce::jmax (0, w - 48);
    const auto areaHeight = juce::jmax (0, h - 40);
    const auto cw = juce::jmin (380, areaWidth);
    const auto columnX = 24 + areaWidth / 2 - cw / 2;

    const auto introHeight = juce::jmax (42, measureWrappedHeight (introLabel.getText(), introLabel.getFont(), cw));
    const auto noteHeight = juce::jmax (42, measureWrappedHeight (noteLabel.getText(), noteLabel.getFont(), cw));

    const auto wide = w >= 368;
    const auto fixedPart = wide ? 204 : 238;
    const auto topSpace = juce::jlimit (0, areaHeight, (areaHeight - fixedPart - introHeight - noteHeight) / 2);

    Column column { columnX, cw, 20, areaHeight };
    column.take (topSpace);
    titleLabel.setBounds (column.take (34));
    column.take (12);
    introLabel.setBounds (column.take (introHeight));
    column.take (10);
    noteLabel.setBounds (column.take (noteHeight));

    column.take (18);
    agreeBox.setBounds (column.takeCentred (28, juce::jmin (340, areaWidth), 28));

    column.take (16);
    if (wide)
    {
        const auto box = column.takeCentred (24, 298, 24);
        termsLink.setBounds (box.getX(), box.getY(), 110, 24);
        privacyLink.setBounds (box.getX() + 128, box.getY(), 170, 24);
    }
    else
    {
        termsLink.setBounds (column.take (28));
        column.take (2);
        privacyLink.setBounds (column.take (28));
    }

    column.take (18);
    continueButton.setBounds (column.takeCentred (44, 150, 44));
}

void TermsClickwrapDialog::scheduleDeferredLayout()
{
    if (layoutPending)
        return;
    layoutPending = true;
    MessageThreadCall::post (*this, [] (TermsClickwrapDialog& dialog)
    {
        dialog.layoutPending = false;
        dialog.applyLayout (true);
    });
}

void TermsClickwrapDialog::visibilityChanged()
{
    if (isVisible())
        scheduleDeferredLayout();
}

void TermsClickwrapDialog::parentHierarchyChanged()
{
    scheduleDeferredLayout();
}

void TermsClickwrapDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::glowing);
}

void TermsClickwrapDialog::resized()
{
    applyLayout (false);
}

void TermsClickwrapDialog::refreshThemeColours()
{
    applyThemeColours();
    repaint();
}

void TermsClickwrapDialog::localeChanged()
{
    MessageThreadCall::run (*this, [] (TermsClickwrapDialog& self) { self.applyLocale(); });
}

void TermsClickwrapDialog::applyLocale()
{
    updateCopy();
    applyThemeColours();
    scheduleDeferredLayout();
    repaint();
}
