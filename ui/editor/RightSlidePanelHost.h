#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/DrawerSlide.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <functional>
#include <memory>

// A drawer at the right edge of the editor: a frosted rounded card 420 px wide, 40 px below the top, that
// slides in from the right edge or out to it over 300 ms and holds one content panel covering it.
// show and hide may be called from any thread.
class RightSlidePanelHost : public RoundedPanelBase,
                            public Theme::ThemeRefreshable
{
public:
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

    bool isShown() const noexcept { return shown; }
    bool isOpening() const noexcept { return slide.isSlidingIn(); }
    float getProgress() const noexcept { return slide.getPosition(); }
    bool isAnimating() const noexcept { return slide.isRunning(); }

    int topInset = 40;
    int panelWidth = 420;

    std::function<void()> onShown, onHidden;

private:
    void slideIn();
    void slideOut();
    void slideStepped (bool finished);
    void recaptureBackdrop();

    std::unique_ptr<juce::Component> content;
    FrostedGlassCard backdrop;
    bool shown = false, backdropCaptured = false;
    DrawerSlide slide { *this, [this] (bool finished) { slideStepped (finished); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightSlidePanelHost)
};
