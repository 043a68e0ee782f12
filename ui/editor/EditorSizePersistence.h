#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Saves an editor's size into the processor state 250 ms after the first of a burst of resizes, reading
// the size when it runs, so the size reached at the end of a drag is the one kept. A size already saved is
// not written again. Destroying it with its editor drops a save still pending. The delay is measured on the
// message thread's clock (the pacer's), which tests move by hand; the timer only wakes it to look.
class EditorSizePersistence : private juce::Timer
{
public:
    EditorSizePersistence (juce::Component& editor, juce::ValueTree state);
    ~EditorSizePersistence() override;

    void schedule();

    // Writes the size the editor has now, with no wait: before the state is saved at a quit.
    void saveNow();

    static constexpr int delayMs = 250;

private:
    void timerCallback() override;

    juce::Component& editor;
    juce::ValueTree state;
    std::atomic<bool> persistPending { false };
    double dueAtMs = 0.0;
    int lastPersistedWidth = 0, lastPersistedHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (EditorSizePersistence)
};
