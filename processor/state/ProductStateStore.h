#pragma once

#include "processor/state/ProductStateActionStateListener.h"
#include "processor/state/ProductStateHistory.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>

namespace ProductState
{
// The four state slots (A to D), the edit history and the internal clipboard, with the slot, undo and redo
// actions the top bar offers. The live state is reached only through the two callables the owner gives:
// capture (a row of the live state with a label) and apply (restore a row into the live state; it leaves
// no slot active). Message thread only.
class Store
{
public:
    using Capture = std::function<Row (const juce::String& label)>;
    using Apply = std::function<void (const Row& row)>;

    static constexpr int numSlots = 4;

    Store (Capture captureLiveState, Apply applyToLiveState);

    // Starts the history over with a capture of the live state.
    void restartHistory (const juce::String& label);

    // Without an active slot, the first filled slot becomes active (slot A when none is filled); an empty
    // active slot then receives a capture of the live state.
    void ensureActiveSlot (const juce::String& label);

    // Records the live state: a new history row unless it equals the current one or recordHistory is false,
    // and always the active slot's copy.
    void commit (const juce::String& label, bool recordHistory);

    // The top bar's slot button: an empty slot captures the live state, a filled one is restored. The slot
    // left behind first takes the live state, so it comes back as the user last saw it, also after a change
    // that recorded no row (a preset load, automation).
    void selectSlot (int slot);

    // The slot button while paste is armed: the internal clipboard row goes into the slot and is restored;
    // the slot left behind takes the live state first.
    // Returns false (nothing changes) when the clipboard holds no row.
    bool pasteIntoSlot (int slot);

    bool undo();
    bool redo();

    bool copyToInternalClipboard (const juce::String& label);
    void setInternalClipboard (Row row);

    void setActiveSlot (int slot) noexcept { activeProductStateSlot = slot; }
    int getActiveSlot() const noexcept { return activeProductStateSlot; }
    const Row& getSlot (int slot) const { return productStateSlots.at ((size_t) slot); }
    const History& getHistory() const noexcept { return productStateHistory; }
    const Row& getInternalClipboard() const noexcept { return internalClipboardRow; }

    void addListener (ActionStateListener* listener) { productStateActionListeners.add (listener); }
    void removeListener (ActionStateListener* listener) { productStateActionListeners.remove (listener); }
    void notifyActionStateChanged();

private:
    static bool isSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }
    bool step (const Row* target, int rememberedSlot);
    void keepLiveStateInActiveSlot();

    Capture capture;
    Apply apply;

    History productStateHistory;
    std::array<Row, numSlots> productStateSlots;
    int activeProductStateSlot = -1;
    Row internalClipboardRow;
    juce::ListenerList<ActionStateListener> productStateActionListeners;
};
} // namespace ProductState
