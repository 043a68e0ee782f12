/*
 * Shows one piece of text and scrolls it when it is wider than the area between the insets. Text
 * arrives through setText, directly or from a bound value, and is measured before
 * updateScrollState decides whether to scroll. The ticker runs only while the label is showing,
 * and stepScroll moves the marquee on and repaints the text strip.
 */
#include "ui/widgets/ScrollingNameLabel.h"

#include "ui/constants/TemplateConstantsV2.h"

ScrollingNameLabel::ScrollingNameLabel()
    : colour (TemplateConstantsV2::Text::PRIMARY)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

ScrollingNameLabel::~ScrollingNameLabel()
{
    // The ticker and the listener go first, so that neither can call into a label being destroyed.
    scrollTick.stop();
    boundValue.removeListener (this);
    boundValue.referTo (juce::Value());
}

void ScrollingNameLabel::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    marquee.measure (font, text);
    updateScrollState();
    repaint();
}

void ScrollingNameLabel::setFont (const juce::Font& newFont)
{
    if (newFont == font)
        return;

    font = newFont;
    marquee.measure (font, text);
    updateScrollState();
    repaint();
}

void ScrollingNameLabel::setJustification (juce::Justification newJustification)
{
    if (newJustification == justification)
        return;

    justification = newJustification;

    // While the text scrolls, the new justification simply waits for the next paint.
    if (! marquee.scrolling)
        repaint();
}

void ScrollingNameLabel::setHorizontalInsets (int left, int right)
{
    if (left == leftInset && right == rightInset)
        return;

    leftInset = left;
    rightInset = right;
    updateScrollState();
    repaint();
}

void ScrollingNameLabel::setColourProvider (std::function<juce::Colour()> provider)
{
    colourProvider = std::move (provider);
    refreshThemeColours();
}

void ScrollingNameLabel::setTextColour (juce::Colour newColour)
{
    // The provider is dropped even if the colour is unchanged; otherwise the next theme refresh
    // would overwrite the fixed colour.
    colourProvider = nullptr;

    if (newColour == colour)
        return;

    colour = newColour;
    repaint();
}

void ScrollingNameLabel::bindToValue (const juce::Value& source, std::function<juce::String (const juce::String&)> formatter)
{
    // The listener is off while the source changes, since referTo notifies listeners at once and
    // the old formatter would be applied to the new value.
    boundValue.removeListener (this);
    boundValue.referTo (source);
    textFormatter = std::move (formatter);
    boundValue.addListener (this);
    applyBoundText();
}

void ScrollingNameLabel::refreshThemeColours()
{
    if (! colourProvider)
        return;

    const auto provided = colourProvider();

    if (provided == colour)
        return;

    colour = provided;
    repaint();
}

juce::Rectangle<int> ScrollingNameLabel::getTextArea() const
{
    // Insets of 60 and 50 in a width of 100 give 0, not -10, and paint then draws nothing.
    const auto width = std::max (std::max (getWidth() - leftInset, 0) - rightInset, 0);
    return { leftInset, 0, width, getHeight() };
}

void ScrollingNameLabel::updateScrollState()
{
    marquee.setScrolling (marquee.overflows (getTextArea().getWidth()));

    if (marquee.scrolling && isShowing())
    {
        // A running ticker is left alone, so repeated resizing does not restart it.
        if (! scrollTick.isRunning())
            scrollTick.start (marquee.periodMs());
    }
    else if (scrollTick.isRunning())
    {
        scrollTick.stop();
    }
}

void ScrollingNameLabel::visibilityChanged() { updateScrollState(); }
void ScrollingNameLabel::parentHierarchyChanged() { updateScrollState(); }
void ScrollingNameLabel::resized() { updateScrollState(); }

void ScrollingNameLabel::stepScroll()
{
    // Hiding a parent does not call visibilityChanged here, so the step itself has to notice and
    // stop the ticker.
    if (! marquee.scrolling || ! isShowing())
    {
        scrollTick.stop();
        return;
    }

    if (! marquee.advance())
        return;

    // Negative insets can push the text area past the label, so the strip is cut to its bounds.
    const auto left = std::max (leftInset, 0);
    const auto right = std::min (leftInset + getTextArea().getWidth(), getWidth());

    if (right > left)
        repaint (left, 0, right - left, getHeight());
}

void ScrollingNameLabel::paint (juce::Graphics& g)
{
    const auto area = getTextArea();

    if (text.isEmpty() || getHeight() <= 0 || area.getWidth() <= 0)
        return;

    g.setFont (font);
    g.setColour (colour);

    // A ticker stopped while the label was hidden starts again when it is painted.
    if (marquee.scrolling && ! scrollTick.isRunning())
        scrollTick.start (marquee.periodMs());

    marquee.paint (g, text, area, justification);
}

void ScrollingNameLabel::valueChanged (juce::Value& value)
{
    // The framework may pass a temporary Value, so the source is compared, not the address.
    if (value.refersToSameSourceAs (boundValue))
        applyBoundText();
}

void ScrollingNameLabel::applyBoundText()
{
    const auto raw = boundValue.getValue().toString();
    // setText ignores an equal string, so a notification that leaves the formatted text unchanged
    // costs no measuring or repaint.
    setText (textFormatter ? textFormatter (raw) : raw);
}
