#pragma once

#include "ui/editor/GraphButtonPopup.h"
#include "ui/widgets/ArrowButtonComponent.h"

// A card with one pill and an arrow that show or hide the graph button popup, which it owns and places
// beside itself in its top-level parent.
class WindowButtonPanel : public RoundedPanelBase,
                          public Theme::ThemeRefreshable,
                          private juce::Button::Listener,
                          private LocaleListener
{
public:
    WindowButtonPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    // Leaves each detached window's parameter telling the truth: on only while its window is held and shown.
    ~WindowButtonPanel() override;

    GraphButtonPopup& getPopup() noexcept { return *popup; }
    HorizontalButton& getPill() noexcept { return *pill; }
    bool isPopupShown() const noexcept { return popupShown; }

    // Collapses the panel and keeps it off screen, as the editor's layout does.
    void resetToHidden();

    void resized() override;
    void refreshThemeColours() override;

private:
    void buttonClicked (juce::Button*) override;
    void localeChanged() override;
    void placePopup();

    std::unique_ptr<HorizontalButton> pill;
    std::unique_ptr<ArrowButtonComponent> arrow;
    std::unique_ptr<GraphButtonPopup> popup;
    bool popupShown = false;
    juce::AudioProcessorValueTreeState& apvts;
    IXENLimiterAudioProcessor& processor;
    AppDesLookAndFeel lookAndFeel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowButtonPanel)
};
