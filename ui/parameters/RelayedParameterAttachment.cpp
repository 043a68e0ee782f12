#include "ui/parameters/RelayedParameterAttachment.h"

RelayedParameterAttachment::RelayedParameterAttachment (juce::RangedAudioParameter& param, std::function<void (float)> callback,
                                                        juce::UndoManager* manager)
    : parameter (param), undoManager (manager), setValue (std::move (callback))
{
    poll->add (*this);
    parameter.addListener (this);
}

RelayedParameterAttachment::~RelayedParameterAttachment()
{
    parameter.removeListener (this);
    poll->remove (*this);
    if (gestureOpen)
        --gestureDepth;
}

// The control's first state is set as its owner builds it, never later.
void RelayedParameterAttachment::sendInitialUpdate()
{
    if (setValue != nullptr)
        setValue (parameter.convertFrom0to1 (parameter.getValue()));
}

void RelayedParameterAttachment::parameterValueChanged (int, float newValue)
{
    if (MessageThreadCheck::isMessageThread())
    {
        pending.store (false);
        apply (newValue);
        return;
    }

    pendingValue.store (newValue);
    pending.store (true);
    poll->markPending();
}

void RelayedParameterAttachment::deliverPending()
{
    if (pending.exchange (false))
        apply (pendingValue.load());
}

void RelayedParameterAttachment::apply (float normalisedValue)
{
    if (setValue == nullptr)
        return;

    const juce::ScopedValueSetter<int> depth (applyDepth, applyDepth + 1);
    setValue (parameter.convertFrom0to1 (normalisedValue));
}

void RelayedParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

    if (parameter.getValue() != newValue)
    {
        beginGesture();
        parameter.setValueNotifyingHost (newValue);
        endGesture();
    }
}

void RelayedParameterAttachment::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    if (! std::exchange (gestureOpen, true))
        ++gestureDepth;
    parameter.beginChangeGesture();
}

void RelayedParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

    if (parameter.getValue() != newValue)
        parameter.setValueNotifyingHost (newValue);
}

void RelayedParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
    if (std::exchange (gestureOpen, false))
        --gestureDepth;
}
