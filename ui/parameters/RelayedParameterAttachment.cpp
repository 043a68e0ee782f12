#include "ui/parameters/RelayedParameterAttachment.h"

#include "ui/parameters/ParameterChangeRelay.h"

#include <algorithm>
#include <utility>
#include <vector>

// Every attachment of the process, polled on the message thread for changes left by other threads.
// Attachments come and go on the message thread only.
class RelayedAttachmentPoll
{
public:

    void add (RelayedParameterAttachment& attachment)
    {
        attachments.push_back (&attachment);

        if (! timer.isRunning())
            timer.start (ParameterChangeRelay::pollIntervalMs);
    }

    void remove (RelayedParameterAttachment& attachment)
    {
        attachments.erase (std::remove (attachments.begin(), attachments.end(), &attachment), attachments.end());
    }

    void markPending() noexcept { anyPending.store (true); }

private:
    void deliverAll()
    {
        if (! anyPending.exchange (false))
            return;

        // A delivery may delete attachments (a control that rebuilds a panel): each is looked up again.
        const auto snapshot = attachments;

        for (auto* attachment : snapshot)
            if (std::find (attachments.begin(), attachments.end(), attachment) != attachments.end())
                attachment->deliverPending();
    }

    std::vector<RelayedParameterAttachment*> attachments;
    std::atomic<bool> anyPending { false };
    PacedTimer timer { [this] { deliverAll(); } };
};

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
