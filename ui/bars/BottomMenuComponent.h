#pragma once

#include "ui/bars/BottomMenuPopup.h"
#include "ui/widgets/ArrowButtonComponent.h"

class IXENLimiterAudioProcessor;

// The "MENU" button at the left end of the bottom bar with its arrow; it opens and closes the menu card,
// which it places in the editor above the button (below it when there is no room above).
class BottomMenuComponent : public RoundedPanelBase,
                            public Theme::ThemeRefreshable,
                            public juce::Button::Listener,
                            public LocaleListener
{
public:
    BottomMenuComponent (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    ~BottomMenuComponent() override;

    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;
    void buttonClicked (juce::Button*) override;

    // Places the card while it is open; the bar and the editor call it from their layouts.
    void updatePopupPosition();

    bool isOpen() const noexcept { return open; }
    void close();

    BottomMenuPopup& getPopup() noexcept { return *popup; }
    HorizontalButton& getMenuButton() noexcept { return *menuButton; }
    ArrowButtonComponent& getArrow() noexcept { return *arrow; }

private:
    void applyLocale();
    void setOpen (bool shouldBeOpen);

    juce::AudioProcessorValueTreeState& parameterTree;
    std::unique_ptr<HorizontalButton> menuButton;
    std::unique_ptr<ArrowButtonComponent> arrow;
    std::unique_ptr<BottomMenuPopup> popup;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomMenuComponent)
};
