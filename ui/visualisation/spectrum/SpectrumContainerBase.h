#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// What the spectrum's and the spectrogram's containers have in common: a gear at the top right that opens
// a settings overlay, and the overlay itself (backdrop cards, a close button, a label and a drop-down per
// setting), shown and hidden as one. Each container lays out its own grid of settings.
class SpectrumContainerBase : public juce::Component,
                              public GraphFrameSink,
                              public Theme::ThemeRefreshable
{
public:
    ~SpectrumContainerBase() override;

    void setSettingsOverlayVisible (bool shouldBeVisible);
    bool isSettingsOverlayVisible() const noexcept { return settingsOverlayVisible; }

    ToggleIconButtonComponent& getSettingsButton() noexcept { return *settingsButton; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeSettingsButton; }
    RoundedPanelBase& getBackdropCard (int i) noexcept { return *settingsBackdropCards[(size_t) i]; }

    void paint (juce::Graphics&) override {}

protected:
    SpectrumContainerBase() = default;

    // A label and a drop-down bound to a parameter id, in the order of the container's settings.
    void addSettingRow (const juce::String& parameterId);
    void createSettingsButtons();
    void setSettingsTooltips (const juce::String& settingsTip, const juce::String& closeTip);
    void configureSettingsLabel (juce::Label&, const juce::String& text, float fontHeight);

    // The gear centred on a header row, rightMargin from the right edge.
    void placeSettingsButton (int rowTop, int rowHeight, int size, int rightMargin);
    void placeBackdropCards (juce::Rectangle<int> card);
    void bringSettingsToFront();
    void refreshSettingsColours();

    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<RoundedDropDownContainer>> dropDowns;
    std::unique_ptr<ToggleIconButtonComponent> settingsButton, closeSettingsButton;

private:
    bool settingsOverlayVisible = false;
    std::array<std::unique_ptr<RoundedPanelBase>, 3> settingsBackdropCards;
};
