#pragma once

#include "platform/pacing/CoalescedCall.h"
#include "platform/pacing/Tick.h"
#include "ui/backgrounds/BackgroundWorkers.h"
#include "ui/backgrounds/HeroWaveLayerCache.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace IXENVisualization
{
struct MeterSnapshot;
}

namespace SharedVisualization
{
class SharedFFTBuffer;
}

// The background behind a window's, panel's or overlay's content. It owns one style component, chosen by
// "backgroundStyle", and follows "bgAnimationPaused": while paused (or when built still) the style is
// rendered once into an image, hidden and paused, and the container paints that image instead. While it
// plays, an animated style is drawn through a BackgroundFrameCache (reduced resolution, paced frames).
//
// A snapshot is never drawn whole in one message: a new one shows at once as a cheap reduced frame, and
// is then drawn at full resolution in bands of rows, each a few milliseconds, paced with the rest of the
// message thread's work.
//
// Parameter changes may arrive on any thread; a relay hands them to the message thread. A burst of style
// changes is carried out once, with the newest style, when the message thread has time for it. A style
// change that arrives while the container has no parent is carried out when it gains one. After a theme
// change (once every listener of the theme manager has heard of it) the container refreshes itself, so a
// paused snapshot shows the new colours.
class DynamicBackgroundContainer : public juce::Component,
                                   public Theme::ThemeRefreshable,
                                   private juce::ChangeListener
{
public:
    DynamicBackgroundContainer (juce::AudioProcessorValueTreeState& tree, bool still);
    ~DynamicBackgroundContainer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void parameterChanged (const juce::String& parameterId, float newValue);   // message thread

    // Replaces the style; an index outside the table builds "Diamonds".
    void createBackground (int index);

    // Copies roundedCornersEnabled and cornerRadius into the current style and repaints it. Owners that
    // change the corners call this, then refreshSnapshotCache(), then repaint the container.
    void applyRoundedCornersToBackground();

    void syncSnapshotState();
    void refreshSnapshotCache();

    void pauseAnimation();
    void resumeAnimation();

    // Sets both audio sources, hands them to the current style and refreshes the snapshot.
    void setAudioSources (const IXENVisualization::MeterSnapshot* snapshot, SharedVisualization::SharedFFTBuffer* ring);

    juce::Component* getBackground() const noexcept { return background.get(); }
    int getCurrentStyleIndex() const noexcept { return currentStyleIndex.load(); }
    bool isSnapshotMode() const noexcept { return snapshotMode; }
    const juce::Image& getSnapshotImage() const noexcept { return snapshotImage; }
    // Changes whenever the snapshot's pixels do (its preview, then once it is sharp): the image is drawn in place.
    int getSnapshotVersion() const noexcept { return snapshotVersion; }

    // True while a parameter change waits or a snapshot is not yet drawn at full resolution.
    bool hasPendingWork() const noexcept
    {
        return (parameterRelay != nullptr && parameterRelay->hasUndelivered()) || parameterWork.isPending() || snapshotBands.isRunning();
    }
    bool isSnapshotSharp() const noexcept { return snapshotImage.isValid() && sharpRows >= snapshotImage.getHeight(); }

    // Owner-set; the container never reads through the two sources itself.
    const IXENVisualization::MeterSnapshot* levelSnapshot = nullptr;
    SharedVisualization::SharedFFTBuffer* sampleRing = nullptr;
    bool roundedCornersEnabled = false;
    float cornerRadius = 15.0f;

private:
    void parentHierarchyChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyParameters();
    void drawLiveStyleThroughFrameCache();
    void handOverAudioSources();
    bool parameterSaysPaused() const;
    void drawSnapshotPreview();
    void drawSnapshotBand();

    juce::AudioProcessorValueTreeState& tree;
    std::unique_ptr<juce::Component> background;
    std::atomic<int> currentStyleIndex { 1 };   // the style that is built
    std::atomic<int> requestedStyleIndex { 1 }; // the newest index "backgroundStyle" asked for
    const bool still;
    bool snapshotMode = false;
    juce::Image snapshotImage;   // rows above sharpRows are drawn at full resolution, the rest from the preview
    int sharpRows = 0, snapshotVersion = 0;
    int bandRows = 16;

    // Keep the shared hero artwork and the picture workers alive while this background exists, so switching
    // styles neither rebuilds the artwork nor waits for a job of the style it replaces; the last holder's
    // release cancels and joins their work.
    juce::SharedResourcePointer<HeroBackground::WaveLayerCache> heroArtwork;
    juce::SharedResourcePointer<BackgroundWorkers> pictureWorkers;
    bool pausedChangePending = false;
    CoalescedCall parameterWork { [this] { applyParameters(); } };
    Tick snapshotBands { *this, [this] { drawSnapshotBand(); } };
    std::unique_ptr<ParameterChangeRelay> parameterRelay;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DynamicBackgroundContainer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicBackgroundContainer)
};
