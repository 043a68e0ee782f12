/*
 * Mirrors a parameter in a button's toggle state and writes clicks back as 1 or 0. ignoreCallbacks
 * separates the two directions, since setting the state also reports a click.
 */
#include "ui/parameters/RelayedButtonAttachment.h"

RelayedButtonAttachment::RelayedButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& b)
    : button (b), attachment (*state.getParameter (parameterId), [this] (float f) { setValue (f); }, state.undoManager)
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

RelayedButtonAttachment::~RelayedButtonAttachment()
{
    button.removeListener (this);
}

void RelayedButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    // The threshold belongs to the on side: 0.5 switches the button on, 0.49 switches it off.
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void RelayedButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
