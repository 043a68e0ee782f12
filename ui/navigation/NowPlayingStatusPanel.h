#pragma once

#include "platform/NowPlayingInfo.h"
#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <functional>

class IXENLimiterAudioProcessor;

// The "NOW PLAYING" strip at the foot of the navigation column: a caption, a thin divider and one line with
// the artist and title the system's media player reports, or a dimmed no-media text. Polls twice a second
// and touches its labels only when the line changes.
class NowPlayingStatusPanel : public RoundedPanelBase,
                              public Theme::ThemeRefreshable,
                              public LocaleListener
{
public:
    explicit NowPlayingStatusPanel (IXENLimiterAudioProcessor&);
    ~NowPlayingStatusPanel() override;

    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;
    void localeChanged() override;
    void resized() override;

    void refreshNowPlaying();

    // The line for a title and an artist: empty when both are empty after trimming.
    static juce::String describeTrack (const juce::String& title, const juce::String& artist);

    // Where the metadata comes from; the processor's now-playing record unless replaced.
    std::function<NowPlayingInfo::Metadata()> readMetadata;

    const juce::Label& getCaptionLabel() const noexcept { return captionLabel; }
    const juce::Label& getTrackLabel() const noexcept { return trackLabel; }
    bool hasMedia() const noexcept { return hasMediaShown; }
    int getDisplayChanges() const noexcept { return displayChanges; }

private:
    void applyLabelColours();

    IXENLimiterAudioProcessor& processor;
    juce::Label captionLabel, trackLabel;
    juce::String shownText;
    bool hasMediaShown = false;
    int displayChanges = 0;
    Tick poll { *this, [this] { refreshNowPlaying(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NowPlayingStatusPanel)
};
