/*
 * Keeps one label and one shown flag per notice, indexed by Notice, as the state that layout and
 * painting work from. The pill has a flag of its own and a cached MigrationPillState. The update
 * methods write this state, and the const accessors let others read it. The child components are
 * created in the constructor, apart from the migration dialog.
 */
#pragma once

#include "platform/pacing/Tick.h"
#include "ui/bars/BottomBarLanguageMenuLookAndFeel.h"
#include "ui/bars/BottomBarLayout.h"
#include "ui/bars/BottomMenuComponent.h"
#include "ui/bars/MigrationPillState.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;
class MigrationDialog;

// The strip along the bottom of the main editor: the bottom menu, the language menu, up to three notices of
// the processor's condition in the middle, and the migration pill at the right.
class BottomBarPanel : public RoundedPanelBase,
                       public Theme::ThemeRefreshable,
                       public LocaleListener,
                       public juce::ValueTree::Listener
{
public:
    // The values index notices and noticeShown and are also the slots of the arrays in
    // BottomBarLayout, so they must stay 0 to 2 in its placing order.
    enum Notice
    {
        adaptiveInputNotice = 0,
        audioPlayerNotice = 1,
        peakDetectionNotice = 2
    };

    BottomBarPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    ~BottomBarPanel() override;

    void resized() override;
    void paintContent (juce::Graphics&) override;
    void localeChanged() override;
    // Not an override: parameterRelay calls it for the two ids it was given.
    void parameterChanged (const juce::String& parameterId, float newValue);   // message thread
    void refreshThemeColours() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void applyThemeColours();

    // Language.
    void setupLanguageDropdown();
    void syncLanguageSelectionFromState();
    void showLanguagePopupMenu();
    void chooseLanguage (int itemNumber);
    static const juce::StringArray& languageCodeTable();
    static const juce::StringArray& languageLabelTable();

    // Notices.
    void updatePeakDetectionForceNotice();
    void updateAdaptiveInputGainNotice();
    // The adaptive input notice shows while the leveling is on, audio arrives (a block within the last
    // second) and its analysis is armed, active or in a stage other than none (0) and decided (5).
    static bool adaptiveAnalysisShown (bool levelingOn, bool audioArriving, int stage, bool armed, bool active) noexcept;
    void updateInternalAudioPlayerNotice (bool enabled);
    static juce::String peakDetectionNoticeText (int reason);
    bool isNoticeShown (Notice notice) const noexcept { return noticeShown[(size_t) notice]; }
    juce::Label& getNoticeLabel (Notice notice) noexcept { return notices[(size_t) notice]; }

    // Migration pill.
    void updateMigratePill();
    void showMigrationDialog();
    void runAutomaticMigrations();
    const MigrationPillState& getMigrationPillState() const noexcept { return pillState; }
    HorizontalButton& getMigratePill() noexcept { return *migratePill; }
    // Null while no dialog is held, unlike the pill, which exists even when hidden.
    MigrationDialog* getMigrationDialog() noexcept { return migrationDialog.get(); }

    BottomMenuComponent& getMenu() noexcept { return *menu; }
    HorizontalButtonWToggle& getLanguageButton() noexcept { return *languageButton; }
    int getSelectedLanguageIndex() const noexcept { return selectedLanguageIndex; }

private:
    void applyLocale();
    void refreshNotices();
    // Returns whether the flag or the text changed. With followsShownColour false the label keeps
    // the colour it has.
    bool setNotice (Notice notice, bool shown, const juce::String& text, bool followsShownColour);

    // Tree and processor are held by reference and must outlive the bar, whose destructor still
    // uses the processor's registry.
    juce::AudioProcessorValueTreeState& parameterTree;
    IXENLimiterAudioProcessor& processor;

    std::unique_ptr<BottomMenuComponent> menu;
    std::unique_ptr<HorizontalButtonWToggle> languageButton;
    std::unique_ptr<BottomBarLanguageMenuLookAndFeel> languageMenuLookAndFeel;
    // Parallel lists: selectedLanguageIndex picks the same row in both.
    juce::StringArray languageCodes, languageLabels;
    int selectedLanguageIndex = 0;

    std::unique_ptr<HorizontalButton> migratePill;
    std::unique_ptr<MigrationDialog> migrationDialog;
    int migrationListenerId = -1;
    // Tells resized whether to take room for the pill.
    bool migratePillShown = false;
    // Number of registry sessions when the dialog was last requested.
    size_t migrationResultsSeen = 0;
    MigrationPillState pillState;

    std::array<juce::Label, 3> notices;
    std::array<bool, 3> noticeShown {};

    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    // A handle of its own, so the bar can still leave the old state after parameterTree.state has
    // been replaced.
    juce::ValueTree watchedState;
    // Declared last, so it is destroyed before the members that its callback uses.
    Tick noticeTick { *this, [this] { refreshNotices(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomBarPanel)
};
