#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The card that explains cloud sync and local-only mode. The owner sets where it sits when shown and
// toggles it; it slides in from the left, or back out, over 300 ms.
class SyncModeInfoPanel : public juce::Component,
                          public Theme::ThemeRefreshable,
                          private juce::Timer,
                          private LocaleListener
{
public:
    static constexpr int slideMs = 300;
    static constexpr int tickMs = 8;

    SyncModeInfoPanel();
    ~SyncModeInfoPanel() override;

    void applyThemeColours();
    void startShowing();
    void startHiding();

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    // One animation step at the given wall-clock time; the timer runs it with the current time.
    void step (juce::int64 nowMs);

    bool isShowing = false;
    bool slidingIn = false;
    float progress = 0.0f;
    juce::Rectangle<int> shownBounds;
    juce::int64 animationStartMs = 0;

    juce::Label& getTitleLabel() noexcept { return *titleLabel; }
    juce::DrawableButton& getCloseButton() noexcept { return *closeButton; }
    juce::Label& getLabel (const juce::String& name);

private:
    void timerCallback() override;
    void setTexts();
    void updateCloseIcon();

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::DrawableButton> closeButton;
    std::unique_ptr<juce::DrawablePath> closeIcon;
    std::unique_ptr<juce::Label> cloudTitle, cloudDesc, localTitle, localDesc, migrationTitle, migrationDesc, warning;
    juce::String cloudSymbol, localSymbol;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncModeInfoPanel)
};
