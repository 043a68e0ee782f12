#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/CustomNoticeDialog.h"
#include "ui/theme/ThemeFile.h"
#include "ui/theme/ThemeSeeds.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TargetRegistry;

// The theme editor of the colour drawer: background style, the eight theme seeds in eight rows, ten
// factory presets, four user slots, Undo, Save and Done. Every change applies at once to the theme, the
// processor state and every open editor; the theme file follows 400 ms after the last change.
class ColorPanel : public juce::Component,
                   public LocaleListener,
                   public juce::ChangeListener,
                   private juce::Timer
{
public:
    class ScrollContent : public juce::Component
    {
    };

    class SectionCard : public RoundedPanelBase
    {
    public:
        SectionCard();
    };

    class RowCard : public RoundedPanelBase
    {
    public:
        RowCard();
    };

    class ColourRow : public juce::Component
    {
    public:
        ColourRow();
        ~ColourRow() override;

        void paint (juce::Graphics&) override {}
        void resized() override;

        void setColour (juce::Colour newColour, bool notify);
        juce::Colour getColour() const noexcept { return colour; }
        void applyThemeColours();
        void commitText();

        std::function<void (juce::Colour)> onColourChanged;
        juce::Label titleLabel, descriptionLabel;
        juce::TextEditor hexEditor;
        juce::TextButton swatchButton;

    private:
        juce::Colour colour;

        JUCE_DECLARE_WEAK_REFERENCEABLE (ColourRow)
    };

    // An amount row: 0..100 % (PastelRow) or -100..+100 % (BipolarPastelRow).
    class PastelRow : public juce::Component
    {
    public:
        PastelRow() : PastelRow (false) {}
        ~PastelRow() override;

        void paint (juce::Graphics&) override {}
        void resized() override;
        void updateValueLabel();

        std::function<void (float)> onValueChanged;
        juce::Label titleLabel, descriptionLabel, valueLabel;
        juce::Slider slider;
        float value = 0.0f;

    protected:
        explicit PastelRow (bool bipolar);

    private:
        bool bipolar;
    };

    class BipolarPastelRow : public PastelRow
    {
    public:
        BipolarPastelRow() : PastelRow (true) {}
    };

    class ToggleRow : public juce::Component
    {
    public:
        ToggleRow();
        ~ToggleRow() override;

        void paint (juce::Graphics&) override {}
        void resized() override;
        void updateButtonText();

        std::function<void (bool)> onStateChanged;
        juce::Label titleLabel, descriptionLabel;
        juce::TextButton toggleButton;
        bool state = false;
    };

    class PresetCircleButton : public juce::TextButton
    {
    public:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    class ColourPickerCallout : public juce::Component,
                                private juce::ChangeListener
    {
    public:
        ColourPickerCallout (juce::Colour initial, std::function<void (juce::Colour)> onColourChanged);
        ~ColourPickerCallout() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        std::function<void()> onClose;
        juce::ColourSelector colourSelector { juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                                              | juce::ColourSelector::showColourspace };
        juce::TextButton closeButton;

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        std::function<void (juce::Colour)> onColourChanged;
    };

    class UserSlotMenuLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        UserSlotMenuLookAndFeel();
        void applyThemeColours();
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
        juce::Font getPopupMenuFont() override;
    };

    static constexpr int undoLimit = 32;

    explicit ColorPanel (juce::AudioProcessorValueTreeState& state, const juce::File& themeFile = Theme::ThemeFile::getThemeFile());
    ~ColorPanel() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void localeChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void registerDemoTargets (TargetRegistry& registry);

    void applyWorkingSeeds (bool pushUndo);
    void applyThemeColours();
    void syncRowsFromSeeds();
    void updateUserSlotButtonText();
    void configurePresetButton (juce::TextButton& button, const juce::String& text, std::function<void()> onClick);
    static juce::StringArray getLocalizedBackgroundStyleItems();

    void undo();
    void applyFactoryPreset (int index);
    static Theme::ThemeSeeds factoryPreset (int index);
    void handleUserSlotClicked (int slot);
    // The user-slot menu's actions: 1 load, 2 save current to, 3 clear.
    void performUserSlotAction (int slot, int action);
    void showPickerForRow (ColourRow& row);
    void closePicker();

    // Queues the write of the current seeds and this panel's user slots to the kept files' writer. There the
    // file is re-read under its lock, shared by every process, and only the slots this panel changed replace
    // the file's, so two panels saving their own slots keep each other's. The lock is only tried: while
    // another instance holds it the save stays pending and is tried again soon. The answer comes back on the
    // message thread: a failed save is logged, stays owed and is shown through tellIfFailed.
    void saveToFile();
    void tellIfFailed (const juce::Result& saved);

    // What the pending-save timer does: the owed save now, its failure told.
    void savePending();

    static std::vector<juce::Colour> snapshotTrackedColours();
    static void repaintComponentTree (juce::Component* root, const std::vector<std::pair<juce::Colour, juce::Colour>>& pairs);

    std::function<void()> onCloseRequested;
    bool compactLayout = false;
    bool showCards = false;

    // Access for the editor and tests.
    const Theme::ThemeSeeds& getWorkingSeeds() const noexcept { return workingSeeds; }
    const std::vector<Theme::ThemeSeeds>& getUndoStack() const noexcept { return undoStack; }
    const Theme::ThemeFile::UserSlots& getUserSlots() const noexcept { return userSlots; }
    ColourRow& getColourRow (int index);
    PastelRow& getPastelRow() noexcept { return pastelRow; }
    ToggleRow& getPanelBackingRow() noexcept { return panelBackingRow; }
    PresetCircleButton& getPresetButton (int index) noexcept { return presetButtons[(size_t) index]; }
    PresetCircleButton& getUserSlotButton (int index) noexcept { return userSlotButtons[(size_t) index]; }
    HorizontalButton& getUndoButton() noexcept { return *undoButton; }
    HorizontalButton& getSaveButton() noexcept { return *saveButton; }
    HorizontalButton& getDoneButton() noexcept { return *doneButton; }
    RoundedDropDownContainer* getBackgroundStyleDropDown() const noexcept { return backgroundStyleDropDown.get(); }
    ToggleIconButtonComponent& getCloseButton() noexcept { return closeButton; }
    ColourPickerCallout* getActivePicker() const noexcept { return activePicker.get(); }
    juce::Viewport& getViewport() noexcept { return viewport; }
    bool isSavePending() const noexcept { return isTimerRunning() || saveOwed || savesUnderWay > 0; }
    const juce::File& getThemeFile() const noexcept { return themeFile; }

private:
    // What a queued save found, handed back with its answer.
    struct SaveOutcome
    {
        bool made = false;   // false: a newer save of this panel took its place, and answers for it
        bool busy = false;   // another instance held the lock: nothing was tried
        std::bitset<4> slotsToWrite;
        Theme::ThemeFile::UserSlots slots;   // the file's slots, with this panel's changed ones, as written
    };

    // How soon a save that found another instance holding the lock tries again.
    static constexpr int lockedSaveRetryMs = 200;

    void queueSave (bool tellTheUser);
    static juce::Result save (const juce::File& file, const Theme::ThemeSeeds& seeds, const Theme::ThemeFile::UserSlots& mine,
                              SaveOutcome& outcome, bool lastTry);
    void saved (const SaveOutcome& outcome, const juce::Result& result);
    void applyLocale();
    void timerCallback() override;
    void readUserSlots();
    int currentBackgroundStyleIndex() const;
    void updateUndoButton();

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::File themeFile;
    bool isSyncingRows = false;
    Theme::ThemeSeeds workingSeeds;

    ScrollContent scrollContent;
    juce::Viewport viewport;
    SectionCard backgroundSectionCard, seedSectionCard, pastelSectionCard, presetSectionCard;
    std::array<RowCard, 8> rowCards;
    juce::Label systemTitleLabel, titleLabel, subtitleLabel, backgroundSectionLabel;
    std::unique_ptr<RoundedDropDownContainer> backgroundStyleDropDown;
    ToggleIconButtonComponent closeButton;
    ColourRow backgroundRow, panelTintRow, primaryAccentRow, secondaryAccentRow;
    PastelRow pastelRow;
    ToggleRow panelBackingRow;
    BipolarPastelRow backingPastel1Row, backingPastel2Row;
    juce::Label presetsLabel;
    std::array<PresetCircleButton, 10> presetButtons;
    std::array<PresetCircleButton, 4> userSlotButtons;
    std::unique_ptr<HorizontalButton> undoButton, saveButton, doneButton;
    std::unique_ptr<ColourPickerCallout> activePicker;
    std::unique_ptr<UserSlotMenuLookAndFeel> userSlotMenuLookAndFeel;
    std::unique_ptr<CustomNoticeDialog> saveFailedNotice;
    std::vector<Theme::ThemeSeeds> undoStack;
    Theme::ThemeFile::UserSlots userSlots;
    std::bitset<4> changedUserSlots;
    bool saveOwed = false;   // the last save failed: the next one (or the close) writes again
    int savesUnderWay = 0;   // queued saves whose answer has not come back

    JUCE_DECLARE_WEAK_REFERENCEABLE (ColorPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPanel)
};
