#include "processor/state/ProductStateStore.h"

namespace ProductState
{
Store::Store (Capture captureLiveState, Apply applyToLiveState)
    : capture (std::move (captureLiveState)), apply (std::move (applyToLiveState))
{
}

void Store::restartHistory (const juce::String& label)
{
    productStateHistory.restart (capture (label));
}

void Store::ensureActiveSlot (const juce::String& label)
{
    if (! isSlot (activeProductStateSlot))
    {
        activeProductStateSlot = 0;

        for (int slot = 0; slot < numSlots; ++slot)
        {
            if (productStateSlots[(size_t) slot].isPresent())
            {
                activeProductStateSlot = slot;
                break;
            }
        }
    }

    auto& active = productStateSlots[(size_t) activeProductStateSlot];

    if (! active.isPresent())
        active = capture (label);
}

void Store::commit (const juce::String& label, bool recordHistory)
{
    ensureActiveSlot (label);
    auto row = capture (label);

    if (row.isPresent())
    {
        if (recordHistory)
            productStateHistory.commit (row);

        if (isSlot (activeProductStateSlot))
            productStateSlots[(size_t) activeProductStateSlot] = row;
    }

    notifyActionStateChanged();
}

void Store::keepLiveStateInActiveSlot()
{
    if (! isSlot (activeProductStateSlot))
        return;

    auto& active = productStateSlots[(size_t) activeProductStateSlot];

    if (auto live = capture (active.isPresent() ? active.label : juce::String ("Top bar slot")); live.isPresent())
        active = std::move (live);
}

void Store::selectSlot (int slot)
{
    if (! isSlot (slot))
        return;

    keepLiveStateInActiveSlot();

    if (productStateSlots[(size_t) slot].isPresent())
    {
        const auto row = productStateSlots[(size_t) slot];
        apply (row);
        activeProductStateSlot = slot;
    }
    else
    {
        productStateSlots[(size_t) slot] = capture ("Top bar slot");

        if (productStateSlots[(size_t) slot].isPresent())
            activeProductStateSlot = slot;
    }

    notifyActionStateChanged();
}

bool Store::pasteIntoSlot (int slot)
{
    if (! isSlot (slot) || ! internalClipboardRow.isPresent())
        return false;

    keepLiveStateInActiveSlot();
    productStateSlots[(size_t) slot] = internalClipboardRow;
    apply (internalClipboardRow);
    activeProductStateSlot = slot;
    notifyActionStateChanged();
    return true;
}

bool Store::step (const Row* target, int rememberedSlot)
{
    if (target == nullptr)
        return false;

    const auto row = *target;
    apply (row);

    if (isSlot (rememberedSlot))
    {
        activeProductStateSlot = rememberedSlot;

        // A failed capture leaves the slot's own row in place rather than emptying it.
        if (auto captured = capture (row.label); captured.isPresent())
            productStateSlots[(size_t) rememberedSlot] = std::move (captured);
    }

    notifyActionStateChanged();
    return true;
}

bool Store::undo()
{
    const auto remembered = activeProductStateSlot;
    return step (productStateHistory.stepBack(), remembered);
}

bool Store::redo()
{
    const auto remembered = activeProductStateSlot;
    return step (productStateHistory.stepForward(), remembered);
}

bool Store::copyToInternalClipboard (const juce::String& label)
{
    internalClipboardRow = capture (label);
    return internalClipboardRow.isPresent();
}

void Store::setInternalClipboard (Row row)
{
    internalClipboardRow = std::move (row);
}

void Store::notifyActionStateChanged()
{
    productStateActionListeners.call ([] (ActionStateListener& listener) { listener.productStateActionStateChanged(); });
}
} // namespace ProductState
