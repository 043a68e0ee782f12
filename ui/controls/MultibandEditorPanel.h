#pragma once

#include "ui/controls/DriveReductionEditor.h"
#include "ui/locale/LocaleListener.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

// The drive-curve area of the editor: four curve editors, one per limiter type, of which one is shown,
// and a close button that switches the area off. The owner shows and places the panel and sets onClose.
class MultibandEditorPanel : public RoundedPanelBase,
                             private juce::Button::Listener,
                             private LocaleListener
{
public:
    MultibandEditorPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor* processor);
    ~MultibandEditorPanel() override;

    // Called after the close button has set "nav3_button" off: the owner hides the area and lays out again.
    std::function<void()> onClose;

    void switchToCurveType (DriveReductionMode mode);
    DriveReductionMode getCurrentCurveType() const noexcept { return (DriveReductionMode) currentCurveType.load(); }
    DriveReductionEditor& getActiveEditor() const noexcept;
    DriveReductionEditor& getEditor (int index) const noexcept { return *editors[(size_t) index]; }
    juce::TextButton& getTab (int index) noexcept { return *tabs[(size_t) index]; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return closeButton; }

    void setVisible (bool shouldBeVisible) override;
    void parentHierarchyChanged() override;
    void resized() override;
    void localeChanged() override;

private:
    void applyLocale();
    void buttonClicked (juce::Button*) override;
    void close();

    juce::AudioProcessorValueTreeState& valueTreeState;
    AppDesLookAndFeel lookAndFeel;
    std::array<std::unique_ptr<DriveReductionEditor>, 4> editors;
    std::atomic<int> currentCurveType { 0 };
    std::array<std::unique_ptr<juce::TextButton>, 4> tabs;
    ToggleIconButtonComponent closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandEditorPanel)
};
