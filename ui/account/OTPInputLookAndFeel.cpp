/*
 * Draws a gradient outline with rounded corners around a text editor and supplies the caret it
 * uses.
 */
#include "ui/account/OTPInputLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/FocusOnlyCaret.h"

void OTPInputLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    namespace C = TemplateConstantsV2;
    // The half-pixel inset keeps the line's centre inside the bounds; a 200 x 48 field gives 199 x
    // 47 and a corner radius of 4.7. The lower limit of 0 covers a field without a size.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f));
    juce::ColourGradient gradient (C::DialogOverlay::BORDER_1, r.getTopLeft(), C::DialogOverlay::BORDER_3, r.getBottomRight(), false);
    gradient.addColour (0.5, C::DialogOverlay::BORDER_2);
    g.setGradientFill (gradient);
    g.drawRoundedRectangle (r, 0.1f * r.getHeight(), 1.5f);
}

juce::CaretComponent* OTPInputLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caller takes ownership of the returned caret.
    return new FocusOnlyCaret (keyFocusOwner);
}
