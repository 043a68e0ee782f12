#pragma once

#include "ui/account/AuthLandingOverlay.h"
#include "ui/editor/CompactLayoutProvider.h"
#include "ui/editor/EditorSizePersistence.h"
#include "ui/parameters/ParameterRelayPoll.h"
#include "platform/pacing/FrameSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;
class IXENLimiterAudioProcessorEditorV2;
class StandaloneHost;

// The editor the host or the standalone window shows: a thin frame around the main editor, which fills it.
// It decides the window size (limits clamped to the display the editor is on, the saved size restored and
// saved again after resizes), boots the process theme, and keeps a process-wide weak reference to the newest
// editor for detached windows that need a parent. The account overlay lies above the main editor, hidden
// until it is asked for. Its window's display frames run the editor's ticks, the processor's deferred work and
// the parameter relays' deliveries; when it goes, their own timers take over again.
class MasterEditor : public juce::AudioProcessorEditor,
                     public FrameSource::Holder,
                     public CompactLayoutProvider
{
public:
    enum class ActiveView
    {
        workspace
    };

    explicit MasterEditor (IXENLimiterAudioProcessor& processor);
    ~MasterEditor() override;

    bool isCompactMode() const override { return false; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // A host's scale: the limits and the size are held to the display in the editor's scaled pixels.
    void setScaleFactor (float newScale) override;

    // Writes the saved size into width and height when it is valid; otherwise leaves them alone.
    void getSavedSizeForView (ActiveView view, int& width, int& height) const;

    // Re-runs the size rules once the editor is on screen, where the display it is on is known.
    void scheduleInitialLayoutSync();

    // Writes the editor's size into the state now, however it got it: a quit saves the state at once.
    void keepCurrentSize() { sizePersistence.saveNow(); }
    IXENLimiterAudioProcessorEditorV2* getMainEditor() const noexcept { return mainEditor.get(); }
    AuthLandingOverlay* getAuthOverlay() const noexcept { return authOverlay.get(); }

    // Who asked for the account overlay: one the user opened can be closed again without signing in.
    enum class OverlayOpening
    {
        byUser,
        byProduct
    };

    // Shows the account overlay over the whole editor, in front and focused, in the view.
    void showAuthOverlay (AuthLandingOverlay::View view, OverlayOpening opening = OverlayOpening::byUser);
    bool isInitialLayoutSynced() const noexcept { return initialLayoutSynced; }

    // The application window that shows this editor hands itself over here once the editor is built; a
    // plug-in host sets nothing.
    void setStandaloneHost (StandaloneHost* host);

    // Called after the resize limits were set again (the display changed, or what the workspace needs); the
    // window that holds the editor takes them over.
    std::function<void()> onResizeLimitsChanged;

    // The smallest size: 900 x 560, or more while the workspace's panels side by side need it.
    juce::Point<int> minimumSize() const;

    // The most recently built editor of the process, or null.
    static juce::Component* getMostRecentEditor();

    FrameSource& getFrameSource() noexcept override { return frames; }

private:
    void applyResizeLimits();
    void applySizeRules();
    void runInitialLayoutSync();

    IXENLimiterAudioProcessor& processor;
    FrameSource frames { *this };
    juce::SharedResourcePointer<ParameterRelayPoll> relayPoll;
    std::unique_ptr<IXENLimiterAudioProcessorEditorV2> mainEditor;
    std::unique_ptr<AuthLandingOverlay> authOverlay;
    EditorSizePersistence sizePersistence;
    bool initialLayoutSyncScheduled = false;
    bool initialLayoutSynced = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterEditor)
};
