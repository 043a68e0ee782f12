#pragma once

#include "ui/controls/ControlPanel.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedSliderAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The card of the limiter work area: a 40 px strip with the limiter's power toggle, its title and the
// four column toggles (GLOBAL, PASS 2, SOFT, HARD), and the control panel below it. A change of the
// limiter area's width setting asks the parent to lay out again.
class LimiterSlotPanel : public RoundedPanelBase,
                         public Theme::ThemeRefreshable,
                         private juce::Button::Listener,
                         private juce::Slider::Listener,
                         private LocaleListener
{
public:
    explicit LimiterSlotPanel (juce::AudioProcessorValueTreeState& state);
    ~LimiterSlotPanel() override;

    ControlPanel& getControlPanel() noexcept { return *controlPanel; }
    ToggleIconButtonComponent& getPowerButton() noexcept { return *powerButton; }
    HorizontalButton& getColumnToggle (int index) noexcept { return *columnToggles[(size_t) index]; }
    juce::Label& getTitleLabel() noexcept { return slotTitleLabel; }

    // The width the owner gives the limiter area: 230 px plus 100 px per step of "controlPanelWidthIncrement".
    static int preferredWidth (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void localeChanged() override;
    void refreshThemeColours() override;

    static constexpr int stripHeight = 40;

private:
    void applyLocale();
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override;
    void handleParameterChange (const juce::String& parameterId, float newValue);

    juce::Label slotTitleLabel;
    std::unique_ptr<ToggleIconButtonComponent> powerButton;
    std::array<std::unique_ptr<HorizontalButton>, 4> columnToggles;
    std::unique_ptr<ControlPanel> controlPanel;
    juce::AudioProcessorValueTreeState& valueTreeState;
    AppDesLookAndFeel slotLookAndFeel;
    juce::Slider widthSlider;
    std::unique_ptr<RelayedSliderAttachment> widthAttachment;
    std::array<std::unique_ptr<RelayedButtonAttachment>, 4> slotAttachments;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterSlotPanel)
};
