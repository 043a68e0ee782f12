#pragma once

#include "ui/theme/ThemeSeeds.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The process-wide follower of the "theme_auto_mode" state property of the newest editor's processor. No
// automatic theme switching exists: every reaction only brings it back to rest. Message thread only.
class ThemeAutoSwitcher : private juce::ValueTree::Listener,
                         private juce::ChangeListener
{
public:
    static ThemeAutoSwitcher& getInstance();
    ~ThemeAutoSwitcher() override;

    // Follows this tree from now on; a second call for the same tree only brings it to rest.
    void attach (juce::AudioProcessorValueTreeState& tree);
    void detachInternal();

    const juce::AudioProcessorValueTreeState* getAttachedTree() const noexcept { return attachedTree; }
    bool isAtRest() const noexcept { return ! pendingApply && ! pendingSave && pendingCount == 0; }

private:
    ThemeAutoSwitcher() = default;

    void bringToRest();
    void postRest();
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeRedirected (juce::ValueTree&) override { postRest(); }

    juce::AudioProcessorValueTreeState* attachedTree = nullptr;
    Theme::ThemeSeeds seedCopy;
    bool pendingApply = false, pendingSave = false;
    int pendingCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (ThemeAutoSwitcher)
};
