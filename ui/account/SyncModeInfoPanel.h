#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/DrawerSlide.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The card that explains cloud sync and local-only mode. The owner sets where it sits when shown and
// toggles it; it slides in from the left, or back out, over 300 ms.
class SyncModeInfoPanel : public juce::Component,
                          public Theme::ThemeRefreshable,
                          private LocaleListener
{
public:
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

    float getProgress() const noexcept { return slide.getPosition(); }

    bool isShowing = false;
    juce::Rectangle<int> shownBounds;

    juce::Label& getTitleLabel() noexcept { return *titleLabel; }
    juce::DrawableButton& getCloseButton() noexcept { return *closeButton; }
    juce::Label& getLabel (const juce::String& name);

private:
    void slideStepped (bool finished);
    void setTexts();
    void updateCloseIcon();

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::DrawableButton> closeButton;
    std::unique_ptr<juce::DrawablePath> closeIcon;
    std::unique_ptr<juce::Label> cloudTitle, cloudDesc, localTitle, localDesc, migrationTitle, migrationDesc, warning;
    juce::String cloudSymbol, localSymbol;
    DrawerSlide slide { *this, [this] (bool finished) { slideStepped (finished); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncModeInfoPanel)
};
