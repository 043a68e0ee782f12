#include "ui/dialogs/CustomErrorDialog.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/TemplateConstantsV2Default.h"
#include "ui/dialogs/CardClose.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

namespace
{
namespace C = TemplateConstantsV2;

struct SharedLook : public juce::DeletedAtShutdown
{
    DialogPillButtonLookAndFeel look;
};

SharedLook* sharedLook = nullptr;
} // namespace

DialogPillButtonLookAndFeel& CustomErrorDialog::getDialogLookAndFeel()
{
    if (sharedLook == nullptr)
        sharedLook = new SharedLook();
    return sharedLook->look;
}

juce::Colour CustomErrorDialog::textColourFor (juce::Colour fill)
{
    const auto r = fill.getFloatRed(), g = fill.getFloatGreen(), b = fill.getFloatBlue();
    const auto brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    const auto colour = brightness < 0.55f ? TemplateConstantsV2Default::Text::PRIMARY
                                           : TemplateConstantsV2Default::CorePalette::NEAR_BLACK;
    return colour.withAlpha (1.0f);
}

CustomErrorDialog::CustomErrorDialog (const juce::String& titleText, const juce::String& messageText)
    : title (titleText), message (messageText), okButton ("OK")
{
    okButton.setLookAndFeel (&getDialogLookAndFeel());
    okButton.onClick = [this] { onClose(); };
    addAndMakeVisible (okButton);
    refreshThemeColours();
    setSize (400, 250);
}

CustomErrorDialog::~CustomErrorDialog()
{
    okButton.setLookAndFeel (nullptr);
}

void CustomErrorDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto narrow = getWidth() < 380;

    const juce::Rectangle<float> card (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    g.setColour (C::DialogOverlay::BACKGROUND);
    g.fillRoundedRectangle (card, 12.0f);

    juce::ColourGradient border (C::DialogOverlay::BORDER_1, 1.0f, 1.0f, C::DialogOverlay::BORDER_3, w - 1.0f, h - 1.0f, false);
    border.addColour (0.5, C::DialogOverlay::BORDER_2);
    g.setGradientFill (border);
    g.drawRoundedRectangle (card, 12.0f, 2.0f);

    g.setGradientFill (juce::ColourGradient (C::DialogOverlay::RADIAL_CENTER, w * 0.5f, h * 0.5f,
                                             C::DialogOverlay::RADIAL_EDGE, w * 0.5f + 0.6f * h, h * 0.5f, true));
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), 10.0f);

    const auto text = textColourFor (C::DialogOverlay::BACKGROUND);
    const auto p = narrow ? 14 : 20;
    g.setColour (text);
    g.setFont (juce::Font (narrow ? 18.0f : 24.0f, juce::Font::bold));
    g.drawText (title, p, p, juce::jmax (0, getWidth() - 2 * p), 40, juce::Justification::centredTop, true);

    if (message.isNotEmpty())
    {
        const auto q = narrow ? 18 : 30;
        g.setColour (text.withAlpha ((juce::uint8) 0xCC));
        g.setFont (juce::Font (narrow ? 13.0f : 16.0f, juce::Font::plain));
        g.drawMultiLineText (message, q, narrow ? 50 : 70, juce::jmax (0, getWidth() - 2 * q), juce::Justification::left);
    }
}

void CustomErrorDialog::resized()
{
    const auto m = juce::jmax (16, getWidth() / 8);
    okButton.setBounds (m, getHeight() - 60, juce::jmax (0, getWidth() - 2 * m), 40);
}

void CustomErrorDialog::refreshThemeColours()
{
    getDialogLookAndFeel().refreshThemeColours();
    const auto text = textColourFor (C::DialogOverlay::PILL_FILL);
    okButton.setColour (juce::TextButton::textColourOffId, text);
    okButton.setColour (juce::TextButton::textColourOnId, text);
    repaint();
}

void CustomErrorDialog::onClose()
{
    auto dismissed = std::move (onDismissed);
    onDismissed = nullptr;

    CardClose::withAnswer (*this, std::move (dismissed));
}
