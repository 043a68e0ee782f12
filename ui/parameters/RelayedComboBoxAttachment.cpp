/*
 * Maps a parameter's normalised range evenly onto the items of a combo box and back. The item
 * count is read at each conversion, so the box needs its items before it is attached.
 */
#include "ui/parameters/RelayedComboBoxAttachment.h"

RelayedComboBoxAttachment::RelayedComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                                      juce::ComboBox& c)
    : comboBox (c),
      parameter (*state.getParameter (parameterId)),
      attachment (parameter, [this] (float f) { setValue (f); }, state.undoManager)
{
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

RelayedComboBoxAttachment::~RelayedComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void RelayedComboBoxAttachment::setValue (float newValue)
{
    // With five items a normalised 0.5 gives 0.5 * 4 = 2, the third item.
    const auto index = juce::roundToInt (parameter.convertTo0to1 (newValue) * (float) (comboBox.getNumItems() - 1));

    if (index == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void RelayedComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // The inverse of setValue(): index 2 of five items gives 2 / 4 = 0.5. A single item would
    // divide by zero, so it stands for 0.
    const auto newValue = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    attachment.setValueAsCompleteGesture (parameter.convertFrom0to1 (newValue));
}
