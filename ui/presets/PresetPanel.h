#pragma once

#include "platform/pacing/Tick.h"
#include "presets/library/PresetInfo.h"
#include "presets/library/PresetLibraryReader.h"
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetLocations.h"
#include "presets/library/PresetSaver.h"
#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/CustomNoticeDialog.h"
#include "ui/dialogs/DialogOverlayLayer.h"
#include "ui/presets/PresetActions.h"
#include "ui/presets/PresetTableBuilder.h"
#include "ui/presets/PresetSettingsComponent.h"
#include "ui/presets/PresetTableModel.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/StylizedTableContainer.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class DynamicBackgroundContainer;
class IXENLimiterAudioProcessor;

// The preset browser: the presets page of the library drawer. Five linked tables (master categories,
// subcategories, the presets of one subcategory, and the two limiter stages' presets), a source filter,
// search and category menu, and the load button; save, resave, delete and the factory reset are its
// PresetActions, whose cards it shows in its own dialog layer. The drawer slides it; the browser only
// asks to be closed.
class PresetPanel : public juce::Component,
                    public juce::Button::Listener,
                    public Theme::ThemeRefreshable,
                    private juce::ChangeListener,
                    private LocaleListener,
                    private PresetTableModel::Owner,
                    private PresetActions::Owner
{
public:
    using PresetInfo = ::PresetInfo;
    using TableRow = PresetTableBuilder::Row;
    using SourceFilter = PresetTableBuilder::SourceFilter;

    PresetPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    PresetPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor, PresetLocations locations);
    ~PresetPanel() override;

    std::function<void()> onCloseRequested;

    //==============================================================================
    void show();
    // The close request: clears the open flag, then asks the owner to close the drawer.
    void hide();
    // The drawer left the presets page: forget being open without asking to close.
    void markHidden() noexcept { isOpen = false; }
    void setDocked (bool shouldBeDocked) noexcept { docked = shouldBeDocked; }

    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void buttonClicked (juce::Button*) override;
    void localeChanged() override;

    //==============================================================================
    void refreshPresetList();
    void loadPresetList();
    void buildMasterCategoryRows();
    void populateSubcategories();
    void populatePresets();
    void buildL1TableStructure();
    void buildL2TableStructure();

    void setSourceFilter (SourceFilter filter);
    void filterPresets (const juce::String& text);
    void showCategoryFilterMenu();
    // What the category menu does with the chosen result id (0: dismissed).
    void applyCategoryMenuResult (int result);
    juce::String getDisplayNameForParameterGroup (const juce::String& groupId) const override;

    // Row clicks as the tables report them; table: 1 categories .. 5 pass 2.
    void cellClickedForTable (int table, int row) override;
    void cellDoubleClickedForTable (int table, int row) override;

    void loadSelectedPreset();
    void showSavePresetDialog() { actions.showSavePresetDialog(); }
    void performSavePreset (const juce::String& name, const juce::String& typeId, const juce::String& description, bool isLimiter1)
    {
        actions.performSavePreset (name, typeId, description, isLimiter1);
    }
    void requestResave();
    void performResave (const PresetInfo& info) { actions.performResave (info); }
    void deletePreset (int rowIndex);
    void showFactoryResetConfirmation() { actions.showFactoryResetConfirmation(); }
    void openSettingsPanel();

    //==============================================================================
    // State, for the owner and for tests.
    bool isShown() const noexcept { return isOpen; }
    bool isKeepOpenAfterLoad() const noexcept { return keepOpenAfterLoad; }
    const std::vector<PresetInfo>& getPresetCatalog() const noexcept { return presetCatalog; }
    const std::vector<TableRow>& getRows (int table) const;
    const juce::String& getSelectedCategory() const noexcept override { return selectedCategory; }
    const juce::String& getSelectedSubcategory() const noexcept override { return selectedSubcategory; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    SourceFilter getSourceFilter() const noexcept { return sourceFilter; }
    const juce::StringArray& getActiveCategoryFilters() const noexcept { return activeCategoryFilters; }
    int getSelectedPresetRow() const noexcept { return selectedPresetRow; }
    void setSelectedPresetRow (int row);
    const PresetLocations& getLocations() const noexcept { return locations; }
    // True while the library's new and changed files are read off the message thread; the tables show what
    // was listed before, and a line over them the progress.
    bool isReadingLibrary() const noexcept { return readingLibrary; }
    juce::Label& getReadingLabel() noexcept { return readingLabel; }
    // More new or changed files than this are read off the message thread.
    static constexpr size_t filesReadOnMessageThread = 100;
    // True for a moment after a full-state load: the tables draw no text meanwhile.
    bool areTableTextsBlanked() const noexcept override { return tableTextsBlanked; }

    DialogOverlayLayer& getDialogLayer() noexcept { return dialogLayer; }
    CustomNoticeDialog* getNoticeDialog() const noexcept { return noticeDialog.get(); }
    CustomConfirmDialog* getConfirmDialog() const noexcept { return actions.getConfirmDialog(); }
    CustomPresetSaveDialog* getSaveDialog() const noexcept { return actions.getSaveDialog(); }
    CustomPresetResaveDialog* getResaveDialog() const noexcept { return actions.getResaveDialog(); }
    CustomPresetDeleteDialog* getDeleteDialog() const noexcept { return actions.getDeleteDialog(); }
    PresetSettingsComponent* getSettingsCard() const noexcept { return settingsCard.get(); }

    StylizedTableContainer& getTable (int table) const;
    HorizontalButton& getLoadButton() noexcept { return *loadButton; }
    HorizontalButton& getSaveButton() noexcept { return *saveButton; }
    HorizontalButton& getResaveButton() noexcept { return *resaveButton; }
    HorizontalButton& getDeleteButton() noexcept { return *deleteButton; }
    HorizontalButton& getCloseButton() noexcept { return *closeButton; }
    HorizontalButton& getKeepOpenButton() noexcept { return *keepOpenButton; }
    HorizontalButton& getFilterButton() noexcept { return *filterButton; }
    HorizontalButton& getAllButton() noexcept { return *allButton; }
    HorizontalButton& getFactoryButton() noexcept { return *factoryButton; }
    HorizontalButton& getUserButton() noexcept { return *userButton; }
    ToggleIconButtonComponent& getSettingsButton() noexcept { return *settingsButton; }
    DynamicBackgroundContainer& getBackgroundContainer() noexcept { return *backgroundContainer; }
    juce::TextEditor& getSearchEditor() noexcept { return searchEditor; }
    juce::TextButton& getClearSearchButton() noexcept { return clearSearchButton; }
    juce::Label& getSearchLabel() noexcept { return searchLabel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getSectionTitleLabel() noexcept { return sectionTitleLabel; }

private:
    void applyLocale();
    void setupComponents();
    void setupTables();
    void applyThemeColours();
    void applyTableBorderGradient();
    void applySearchEditorTheme();
    void applyTexts();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::Font getCellFont() const override { return cellFont; }
    PresetTableBuilder::Choice currentChoice() const;
    bool canRunPostedWork() const;
    void postIfAlive (std::function<void (PresetPanel&)> work);
    void layoutAllPresetsSection (juce::Rectangle<int> area, int categoryWidth, int subcategoryWidth, bool showSubcategories);

    // Loads one listed preset; false (and nothing changed) when the file is gone or the load failed.
    bool loadPresetInfo (const PresetInfo& info, bool reportMissingFile, bool applyImpliedParameters);
    void blankTableTextsBriefly();
    void showTableTextsAgain();
    void repaintTables();
    void showNotice (const juce::String& title, const juce::String& message) override;
    bool mayShowCards() const override { return isOpen && canRunPostedWork(); }
    void libraryChanged (bool selectionGone) override;
    void closeUnlessKeptOpen() override;
    juce::String browsedGroupId() const override { return selectedSubcategory; }
    void postWhileAlive (std::function<void()> work) override;
    // DELETE acts only on a selected user preset.
    void updateDeleteButton();
    void showLoadError (const juce::String& titleKey, const juce::String& messageKey, const juce::String& name);
    void readLibraryInBackground();
    void showReadingProgress (size_t done, size_t total);
    void libraryRead();

    juce::AudioProcessorValueTreeState& state;
    IXENLimiterAudioProcessor& processor;
    PresetLocations locations;
    PresetLoader::Hooks loadHooks;

    juce::Font cellFont { 14.0f, juce::Font::plain };
    std::unique_ptr<DynamicBackgroundContainer> backgroundContainer;   // still, behind everything
    std::unique_ptr<ToggleIconButtonComponent> settingsButton;
    std::unique_ptr<PresetSettingsComponent> settingsCard;
    juce::Label titleLabel;
    std::unique_ptr<HorizontalButton> closeButton, keepOpenButton, loadButton, saveButton, resaveButton, deleteButton;
    std::array<std::unique_ptr<StylizedTableContainer>, 5> tables;
    juce::TextEditor searchEditor;
    juce::Label searchLabel;
    std::unique_ptr<HorizontalButton> filterButton, allButton, factoryButton, userButton;
    juce::TextButton clearSearchButton { "X" };
    juce::Label sectionTitleLabel;

    std::vector<PresetInfo> presetCatalog;
    std::array<std::vector<TableRow>, 5> rows;
    int selectedPresetRow = -1;
    juce::String selectedCategory, selectedSubcategory, searchText;
    SourceFilter sourceFilter = SourceFilter::All;
    juce::StringArray activeCategoryFilters;
    std::array<std::unique_ptr<PresetTableModel>, 5> models;

    AppDesLookAndFeel panelLookAndFeel;
    DialogOverlayLayer dialogLayer;
    std::unique_ptr<CustomNoticeDialog> noticeDialog;
    PresetActions actions { *this, dialogLayer, state, processor, locations };

    bool docked = false;
    bool isOpen = false;
    bool keepOpenAfterLoad = false;
    bool tableTextsBlanked = false;
    std::atomic<bool> destroying { false };
    Tick tableTextsReturn { *this, [this] { showTableTextsAgain(); } };
    juce::Label readingLabel;
    bool readingLibrary = false;
    PresetLibraryReader libraryReader;   // last: let go first

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
