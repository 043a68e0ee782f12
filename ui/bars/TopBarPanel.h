#pragma once

#include "platform/pacing/Tick.h"
#include "presets/library/PresetFolderListing.h"
#include "presets/library/PresetLoader.h"
#include "processor/state/ProductStateActionStateListener.h"
#include "ui/bars/InputMuteSwitch.h"
#include "ui/bars/PresetCategoryMenuLookAndFeel.h"
#include "ui/bars/TopBarLayout.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButtonWDualToggle.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class IXENLimiterAudioProcessor;

// The card across the top of the main editor: logo and title, the preset pill (selected category and loaded
// preset with previous, next and category arrows, the four state slots, copy, undo and redo) and the bypass
// toggle; in the standalone application also the mute-input indicator and the audio-settings button. The
// standalone-only items are chosen at run time from the processor's wrapper type, so one build serves both;
// the indicator follows the application's input mute once the editor hands it over.
class TopBarPanel : public RoundedPanelBase,
                    public juce::Button::Listener,
                    public juce::ValueTree::Listener,
                    public Theme::ThemeRefreshable,
                    public ProductState::ActionStateListener,
                    public LocaleListener,
                    public InputMuteSwitch::MuteInputListener
{
public:
    using PresetEntry = PresetFolderListing::Entry;
    using PresetCategoryMenuLookAndFeel = ::PresetCategoryMenuLookAndFeel;

    TopBarPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    ~TopBarPanel() override;

    // Set by the editor; each holds a weak reference to it.
    std::function<void()> onAudioSettingsOpen, onAudioSettingsClose, onPresetLibraryToggle;

    // The preset browser's source filter (0 all, 1 factory only, 2 user only); 0 while unset.
    std::function<int()> presetSourceFilter;

    // The application's input mute, which the mute indicator follows; null (the plug-ins) hides the
    // indicator. It must outlive the bar or be set to null first.
    void setInputMute (InputMuteSwitch* mute);

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void productStateActionStateChanged() override;
    void localeChanged() override;
    void refreshThemeColours() override;
    void muteInputStateChanged (bool isMuted) override;

    void setAudioSettingsButtonToggled (bool on);
    void closeAudioSettingsPanelIfUnavailable();
    void refreshLogoImage();

    // Preset strip.
    juce::String getSelectedCategoryText() const;
    juce::String toTitleCaseCategory (const juce::String& groupId) const;
    void setupPresetCategoryDropdown();
    void updatePresetButtonText();
    std::vector<PresetEntry> collectPresetsForCategory (const juce::String& category);
    // Whether the preset marked current is one of the category's list, answered by its file without listing
    // the category.
    bool currentPresetIsListed (const juce::String& category);
    void openPresetOverlay();
    void stepPreset (int direction);
    void showPresetCategoryPopupMenu();
    void chooseCategoryFromMenu (const juce::String& upperCaseId);
    void updateProductStateActionButtonStates();
    void handleProductStateAction (int action);

    static bool isHeaderId (const juce::String& id) { return id.startsWith ("--"); }

    bool isStandaloneBuild() const noexcept { return standalone; }
    HorizontalButtonWDualToggle& getPresetPill() noexcept { return *presetPill; }
    ToggleIconButtonComponent& getBypassButton() noexcept { return *bypassButton; }
    ToggleIconButtonComponent* getAudioSettingsButton() noexcept { return audioSettingsButton.get(); }
    juce::Label& getMuteIndicator() noexcept { return muteIndicatorLabel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::DrawableImage* getLogo() noexcept { return logoImage.get(); }
    RoundedDropDownContainer& getCategoryDropdown() noexcept { return *categoryDropdown; }
    const juce::StringArray& getCategoryIds() const noexcept { return categoryIds; }
    const juce::StringArray& getCategoryLabels() const noexcept { return categoryLabels; }
    bool isCategoryMenuOpen() const noexcept { return categoryMenuOpen; }
    bool isCopyArmed() const noexcept { return productStateCopyArmed; }
    const PresetFolderListing& getPresetListing() const noexcept { return presetListing; }

private:
    void handleStateProperty (const juce::Identifier& property);
    void followStateTree();
    void selectCategoryRow (const juce::String& upperCaseId);
    void selectCategoryIfListed (const juce::String& upperCaseId);
    void onCategoryArrow (bool on);
    void onStepArrow (bool on, int direction);
    bool loadPresetForCategory (const PresetEntry& entry, const juce::String& category);
    std::vector<PresetFolderListing::Folder> foldersOfCategory (const juce::String& category);
    void buildStandaloneItems();
    void applyMuteState (bool muted);
    juce::String stateText (const juce::Identifier& property) const;
    void applyLocale();
    void applyProductState();

    juce::AudioProcessorValueTreeState& parameterTree;
    IXENLimiterAudioProcessor& processor;
    const bool standalone;
    const PresetLoader::Hooks loadHooks;

    juce::Label titleLabel;
    std::unique_ptr<juce::DrawableImage> logoImage;
    std::unique_ptr<ToggleIconButtonComponent> bypassButton;
    std::unique_ptr<RoundedDropDownContainer> categoryDropdown;
    std::unique_ptr<HorizontalButtonWDualToggle> presetPill;
    std::unique_ptr<RelayedButtonAttachment> bypassAttachment;
    std::unique_ptr<ToggleIconButtonComponent> audioSettingsButton;
    juce::Label muteIndicatorLabel;

    bool productStateCopyArmed = false;
    bool displayPushed = false, pushedCopyArmed = false;
    int pushedActiveSlot = -2;
    std::array<bool, 4> pushedSlotFilled {};

    juce::StringArray categoryIds, categoryLabels;
    bool categoryMenuOpen = false;
    PresetFolderListing presetListing;
    std::unique_ptr<PresetCategoryMenuLookAndFeel> categoryMenuLookAndFeel;
    InputMuteSwitch* inputMute = nullptr;
    juce::ValueTree watchedState;
    // Puts the preset pill's text back after it said for a moment that there is nothing to step to.
    Tick presetTextReturn { *this, [this]
    {
        presetTextReturn.stop();
        updatePresetButtonText();
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarPanel)
};
