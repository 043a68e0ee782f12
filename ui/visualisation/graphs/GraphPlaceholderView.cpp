/*
 * Paints a titled rounded surface and counts the samples pushed to it, with the active flag
 * changing only how strongly the title is drawn.
 */
#include "ui/visualisation/graphs/GraphPlaceholderView.h"

#include "ui/constants/TemplateConstantsV2.h"

GraphPlaceholderView::GraphPlaceholderView (const juce::String& titleToShow, bool isStereoField)
    : title (titleToShow), stereoField (isStereoField)
{
    // Mouse clicks pass through to whatever lies behind, so this view never takes them.
    setInterceptsMouseClicks (false, false);
}

void GraphPlaceholderView::setGraphActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    repaint();
}

// The sample values are dropped; only the count moves on, whether or not the view is active.
void GraphPlaceholderView::pushSample (float, float)
{
    ++framesReceived;
}

void GraphPlaceholderView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    if (area.isEmpty())
        return;

    g.setColour (TemplateConstantsV2::Text::PRIMARY.withAlpha (0.05f));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (TemplateConstantsV2::Text::SECONDARY.withAlpha (0.25f));
    g.drawRoundedRectangle (area, 8.0f, 1.0f);
    g.setColour (TemplateConstantsV2::Text::SECONDARY.withAlpha (active ? 0.75f : 0.4f));
    g.setFont (juce::Font (13.0f, juce::Font::plain));
    g.drawFittedText (title, getLocalBounds().reduced (8), juce::Justification::centred, 2);
}
