#pragma once

#include "platform/pacing/PacedTimer.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <functional>
#include <memory>

// A drawer at the right edge of the editor: a frosted rounded card 420 px wide, 40 px below the top, that
// slides in from the right edge or out to it over 300 ms and holds one content panel covering it. The
// animation runs on the monotonic millisecond clock, so a change of the wall clock cannot stall or skip
// it. show and hide may be called from any thread.
class RightSlidePanelHost : public RoundedPanelBase,
                            public Theme::ThemeRefreshable
{
public:
    static constexpr double slideMs = 300.0;

    RightSlidePanelHost();
    ~RightSlidePanelHost() override;

    void show();
    void hide();

    // Takes the drawer's panel; it always covers the whole host.
    void setContent (std::unique_ptr<juce::Component> newContent);
    juce::Component* getContent() const noexcept { return content.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;

    // The host's bounds in a parent of the given size at a slide progress (0 outside, 1 fully in).
    static juce::Rectangle<int> placement (int parentWidth, int parentHeight, int panelWidth, int topInset, float progress);
    juce::Rectangle<int> placementIn (juce::Rectangle<int> parentArea) const;

    // Runs one animation step now; the timer calls it every 8 ms.
    void step();

    bool isShown() const noexcept { return shown; }
    bool isOpening() const noexcept { return opening; }
    float getProgress() const noexcept { return progress; }
    bool isAnimating() const noexcept { return frames.isRunning(); }

    int topInset = 40;
    int panelWidth = 420;

    std::function<void()> onShown, onHidden;

    // Milliseconds of a monotonic clock; tests put in their own.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

private:
    void slideIn();
    void slideOut();
    PacedTimer frames { [this] { step(); } };
    void recaptureBackdrop();

    std::unique_ptr<juce::Component> content;
    FrostedGlassCard backdrop;
    bool shown = false, opening = false;
    float progress = 0.0f, startProgress = 0.0f;
    double startTimeMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightSlidePanelHost)
};
