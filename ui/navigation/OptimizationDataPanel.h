#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/navigation/OptimizationPanel.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <functional>
#include <memory>

// The diagnostics drawer's content: the "OPTIMIZATION DATA" title, a dismiss button and the performance
// panel.
class OptimizationDataPanel : public juce::Component,
                              public Theme::ThemeRefreshable,
                              public LocaleListener
{
public:
    OptimizationDataPanel (juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&);
    ~OptimizationDataPanel() override;

    // Refreshes the figures at once instead of waiting for the panel's timer. Any thread.
    void prepareToShow();

    void localeChanged() override;
    void refreshThemeColours() override;
    void resized() override;

    // Walkthrough targets: the drawer, its close button and the performance panel's own.
    void registerDemoTargets (TargetRegistry& registry);

    std::function<void()> onCloseRequested;

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeButton; }
    OptimizationPanel& getPerformancePanel() noexcept { return *performancePanel; }

private:
    void applyLocale();
    void updateFigures();
    juce::AudioProcessorValueTreeState& state;
    juce::Label titleLabel;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    std::unique_ptr<OptimizationPanel> performancePanel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OptimizationDataPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptimizationDataPanel)
};
