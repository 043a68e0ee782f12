/*
 * Links a control's callback to one parameter. Changes come in through parameterValueChanged(),
 * which applies them directly on the message thread or stores them for deliverPending(); writes go
 * out through the gesture methods. Two static counters, used on the message thread, tell updates
 * of a control from the user's own gestures.
 */
#include "ui/parameters/RelayedParameterAttachment.h"

RelayedParameterAttachment::RelayedParameterAttachment (juce::RangedAudioParameter& param, std::function<void (float)> callback,
                                                        juce::UndoManager* manager)
    : parameter (param), gate (InstanceGate::of (param)), undoManager (manager), setValue (std::move (callback))
{
    // Joins the poll before listening, so a change stored by the first callback already has a
    // client to deliver it.
    poll->add (*this);
    parameter.addListener (this);
}

RelayedParameterAttachment::~RelayedParameterAttachment()
{
    gate->run ([this] { parameter.removeListener (this); });
    poll->remove (*this);
    // The count is shared by all attachments: a gesture left in it would keep
    // isApplyingParameterChange() false for good.
    if (gestureOpen)
        --gestureDepth;
}

// The control's first state is set as its owner builds it, never later.
void RelayedParameterAttachment::sendInitialUpdate()
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this]
    {
        if (setValue != nullptr)
            setValue (parameter.convertFrom0to1 (parameter.getValue()));
    });
}

void RelayedParameterAttachment::parameterValueChanged (int, float newValue)
{
    // The parameter that calls is alive while it calls: the change is shown at once, without the gate.
    if (MessageThreadCheck::isMessageThread())
    {
        // Drops an older value left by another thread, which the next poll would otherwise put
        // over this newer one.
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
    // The temporary copy keeps the gate alive until run() returns, even if the callback destroys
    // this attachment.
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this]
    {
        if (pending.exchange (false))
            apply (pendingValue.load());
    });
}

void RelayedParameterAttachment::apply (float normalisedValue)
{
    if (setValue == nullptr)
        return;

    // Counts rather than flags, as one control's update may set off another's.
    const juce::ScopedValueSetter<int> depth (applyDepth, applyDepth + 1);
    setValue (parameter.convertFrom0to1 (normalisedValue));
}

void RelayedParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this, newDenormalisedValue]
    {
        const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

        // An unchanged value opens no gesture and starts no undo transaction.
        if (parameter.getValue() != newValue)
        {
            beginGesture();
            parameter.setValueNotifyingHost (newValue);
            endGesture();
        }
    });
}

void RelayedParameterAttachment::beginGesture()
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this]
    {
        if (undoManager != nullptr)
            undoManager->beginNewTransaction();

        // Only the first begin is counted, so a repeated one cannot raise the depth twice for a
        // single end.
        if (! std::exchange (gestureOpen, true))
            ++gestureDepth;
        parameter.beginChangeGesture();
    });
}

void RelayedParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this, newDenormalisedValue]
    {
        const auto newValue = parameter.convertTo0to1 (newDenormalisedValue);

        if (parameter.getValue() != newValue)
            parameter.setValueNotifyingHost (newValue);
    });
}

void RelayedParameterAttachment::endGesture()
{
    std::shared_ptr<DeferredWorkGate> (gate)->run ([this] { parameter.endChangeGesture(); });
    // Lowered outside the gate, so the shared count recovers even when the instance closed it
    // during the gesture.
    if (std::exchange (gestureOpen, false))
        --gestureDepth;
}
