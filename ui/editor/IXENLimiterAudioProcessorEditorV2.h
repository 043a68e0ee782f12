#pragma once

#include "processor/state/MessageThreadCheck.h"
#include "ui/controls/ParameterChangeRelay.h"
#include "ui/editor/EditorSizePersistence.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/RightSlidePanelHost.h"
#include "ui/editor/StandaloneHost.h"
#include "ui/editor/WorkspaceLayout.h"
#include "ui/locale/LocaleListener.h"
#include "ui/navigation/WorkAreaHost.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/EventDrivenTooltip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountPanelComponent;
class OptimizationDataPanel;
class OptimizationPanel;
class HelpPanel;
class ReservePanel;
class SettingsGeneralPanel;
class ColorPanel;
class DynamicBackgroundContainer;
class IXENLimiterAudioProcessor;
class BottomBarPanel;
class LibraryPanel;
class LimiterSlotPanel;
class MigrationDialog;
class PresetPanel;
class TooltipRelay;
class TopBarPanel;
class UserManualWindowOwner;
class MeterContainerWithSliders;
class MultibandEditorPanel;
class NavigationMasterPanel;
class NavigationPanel;
class NowPlayingStatusPanel;
class MeterRowWithSliders;
class VersionManager;

// The main editor: builds every panel of the workspace, lays them out in routes and columns, keeps the
// route and visibility state mirrored into parameters and state properties, drives the meters from its
// 16 ms timer, relays tooltips to the help panel, and hosts the right-hand drawers. The outer editor
// owns it and keeps it at its own size.
//
// Panels of subsystems that are not part of this build yet are held by workspace placeholders of the same
// name (see WorkspacePlaceholder); the layout, routes and size rules treat them as the panels they stand for.
class IXENLimiterAudioProcessorEditorV2 : public juce::AudioProcessorEditor,
                                          public WorkAreaHost,
                                          private juce::Timer,
                                          private LocaleListener,
                                          private juce::AsyncUpdater
{
public:
    enum MainRoute : int
    {
        input = 0,
        hearingCorrection = 1,
        limiter = 2,
        crossfeed = 3,
        correctiveEq = 4,
        macro = 5,
        graphs = 6,
        essentials = 7
    };

    // The stored name of a route; a value outside the eight is stored as "graphs".
    static juce::String routeName (int route);
    static std::optional<MainRoute> routeFromName (const juce::String& name);

    // The right-hand drawers, in their stacking order: a later one lies above an earlier one.
    enum class Drawer : int
    {
        account = 0,
        colourPanel,
        audioSettings,
        generalSettings,
        diagnostics
    };

    using TooltipRelay = ::TooltipRelay;

    IXENLimiterAudioProcessorEditorV2 (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~IXENLimiterAudioProcessorEditorV2() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Routes and visibility. The four that change the route or the columns post themselves to the message
    // thread when called on another thread.
    void setActiveMainRoute (int route);
    void setGraphPanelVisible (bool shouldBeVisible) override;
    void setGraphInspectorPanelVisible (bool shouldBeVisible);
    void setRightColumnOpen (bool shouldBeOpen) override;
    void setMeterContainerVisible (bool shouldBeVisible) override;
    void toggleDriveRowLayout();
    void setHelpPanelVisible (bool shouldBeVisible) override;
    void setReservePanelVisible (bool shouldBeVisible) override;
    void setDrivePanelVisible (bool shouldBeVisible) override;
    void setMacroPanelVisible (bool shouldBeVisible);
    void openWaveformAdaptInput() override;
    void setAdaptGainInPanelVisible (bool shouldBeVisible) override;
    // The limiter route: its flag, the main route, the limiter slot and the navigation's limiter card.
    void openLimiterRoute() override;
    void closeLimiterRoute() override;
    void navigationWidthChanged() override { resized(); }

    // The test-signal panel asks to be closed.
    void closeReservePanel();

    // The column dividers: a drag moves the column edge by distance px (positive to the right); the end of
    // a drag writes both widths to the state.
    void rightColumnDragStarted() { rightColumnDragStartWidth = rightColumnWidth; }
    void rightColumnDragged (int distance);
    void limiterReserveDragStarted() { limiterReserveDragStartWidth = limiterReserveWidth; }
    void limiterReserveDragged (int distance);
    void persistTwoColumnLayoutState();

    // Restacks the library drawer, the top bar and the visible drawers, optionally placing them again.
    void enforceOverlayZOrder (bool relayout);

    // The main workspace panels that exist: graph page, limiter panel, waveform.
    std::vector<juce::Component*> getManagedMainWorkspacePanels() const;

    // The smallest size the current panels need.
    juce::Point<int> computeMinimumSize() const;
    EditorSizeRules::WorkspaceNeeds workspaceNeeds() const;

    // The smallest window for the current panels. The rail follows the width, so it is not read from the
    // column's current state.
    juce::Point<int> minimumWindowSize() const;

    // Called (posted) after a layout that changed the smallest window the workspace needs: the control
    // panel's width, the panels shown. The owner re-reads minimumWindowSize().
    std::function<void()> onMinimumWindowSizeChanged;

    // The window the detached graph windows are ordered above when this editor's window has no native
    // window; the owner sets it.
    void setDetachedWindowFallback (const std::function<juce::Component*()>& fallback);

    //==============================================================================
    // Drawers. The first opening builds the host and its panel, which then live as long as the editor.
    RightSlidePanelHost& openDrawer (Drawer drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel);
    void hideDrawer (Drawer drawer);
    RightSlidePanelHost* getDrawerHost (Drawer drawer) const noexcept { return drawerHosts[(size_t) drawer].get(); }

    // The desktop application's services: the input mute the top bar shows and the audio settings
    // drawer's content. Null in the plug-ins. The host outlives the editor, which keeps the content it made.
    void setStandaloneHost (StandaloneHost* host);

    // The audio settings drawer, with the content the standalone host makes: output volume, device selector
    // and input mute. The top bar's audio settings button and the bottom menu call these. Without a
    // standalone host there is no drawer and opening it does nothing. Any thread.
    void openAudioSettingsDrawer();
    void hideAudioSettingsDrawer();
    void toggleAudioSettingsDrawer();
    StandaloneHost::AudioSettingsContent* getAudioSettingsDrawerPanel() const noexcept { return audioSettingsDrawerPanel; }

    // The colour panel drawer; compact while the editor is under 700 px high. Any thread.
    void showColorPanelPopup();
    void hideColorPanelPopup();
    void toggleColorPanelPopup();
    ColorPanel* getColorPanel() const noexcept { return colorPanel; }

    // The account drawer: the account card, refreshed from the login session each time it shows; a
    // signed-in session is checked with the server then. Any thread.
    struct ResolvedAccountUiState
    {
        juce::String fullName, emailAddress;
        bool signedIn = false;
    };
    void showAccountPanelPopup();
    void hideAccountPanelPopup();
    void toggleAccountPanelPopup();
    ResolvedAccountUiState resolveAccountUiState() const;
    AccountPanelComponent* getAccountPanel() const noexcept { return accountPanel; }

    // The diagnostics drawer; its open state is mirrored in "nav4_button" (the processor measures its load
    // only while that is on). Opening hides the inline diagnostics strip. Any thread.
    void openOptimizationDataDrawer();
    void hideOptimizationDataDrawer();
    void toggleOptimizationDataDrawer();
    OptimizationDataPanel* getOptimizationDataPanel() const noexcept { return optimizationDataPanel; }

    // The general settings drawer, built on its first opening; the bottom menu's settings entry toggles it.
    // Any thread.
    void openSettingsGeneralDrawer();
    void hideSettingsGeneralDrawer();
    void toggleSettingsGeneralDrawer();
    SettingsGeneralPanel* getSettingsGeneralPanel() const noexcept { return settingsGeneralPanel; }

    //==============================================================================
    // The library drawer on its presets page: closes it when it is open on that page, else opens it there
    // (closing the right-hand drawers first). The top bar's preset button calls this.
    void togglePresetsPage();
    LibraryPanel* getLibraryPanel() const noexcept { return libraryPanel.get(); }
    PresetPanel* getPresetPanel() const noexcept { return presetPanel; }
    // The migration dialog over the editor, owned by the editor; a second call replaces the first.
    void openMigrationDialog();
    MigrationDialog* getMigrationDialog() const noexcept { return migrationDialog.get(); }

    //==============================================================================
    void parameterChanged (const juce::String& parameterId, float newValue);   // message thread

    // One tick of the 16 ms editor timer: the meters' active flags, then the visible meters' refresh.
    void tickMeters();

    //==============================================================================
    int getActiveMainRoute() const noexcept { return activeMainRoute; }
    bool isGraphPanelVisible() const noexcept override { return graphPanelVisible; }
    bool isRightColumnOpen() const noexcept override { return rightColumnOpen; }
    bool isLimiterPanelVisible() const noexcept override { return limiterPanelVisible; }
    bool isDrivePanelVisible() const noexcept override { return drivePanelVisible; }
    bool isHelpPanelVisible() const noexcept override { return helpPanelVisible; }
    bool isReservePanelVisible() const noexcept override { return reservePanelVisible; }
    bool isMeterContainerVisible() const noexcept override { return meterContainerVisible; }
    bool isDriveRowLayout() const noexcept { return driveRowLayout; }
    bool isAdaptGainInPanelVisible() const noexcept override { return adaptGainInPanelVisible; }
    bool isMeterHiddenByRoute() const noexcept { return meterHiddenByRoute; }
    bool isPersistingMainRoute() const noexcept { return persistMainRoute; }
    int getRightColumnWidth() const noexcept { return rightColumnWidth; }
    int getLimiterReserveWidth() const noexcept { return limiterReserveWidth; }
    int getRightColumnAvailableWidth() const noexcept { return rightColumnAvailableWidth; }

    TopBarPanel* getTopBar() const noexcept { return topBar.get(); }
    BottomBarPanel* getBottomBar() const noexcept { return bottomBar.get(); }
    UserManualWindowOwner& getUserManualWindows() noexcept { return *userManualWindows; }
    // The animated background behind the workspace; the control panel pauses and resumes it.
    DynamicBackgroundContainer* getBackgroundContainer() const noexcept { return backgroundContainer.get(); }
    MeterContainerWithSliders* getMeterContainer() const noexcept { return meterContainer.get(); }
    MeterRowWithSliders* getMeterRow() const noexcept { return meterRow.get(); }
    NavigationMasterPanel* getNavigationMaster() const noexcept { return navigationMaster.get(); }
    NavigationPanel* getNavigationPanel() const noexcept { return navigationPanel.get(); }
    NowPlayingStatusPanel* getNowPlayingPanel() const noexcept { return nowPlayingPanel.get(); }
    EventDrivenTooltip* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    TooltipRelay* getTooltipRelay() const noexcept { return tooltipRelay.get(); }
    HelpPanel* getHelpPanel() const noexcept { return helpPanel.get(); }
    ReservePanel* getReservePanel() const noexcept { return reservePanel.get(); }
    OptimizationPanel* getOptimizationPanel() const noexcept { return optimizationPanel.get(); }
    juce::Component* findWorkspaceChild (const juce::String& slotName) const;

    // The update check: automatic after construction and daily; this runs one the user asked for.
    VersionManager* getVersionManager() const noexcept { return versionManager.get(); }
    void checkForUpdatesNow();

private:
    void startUpdateChecks();

    enum class NavigationToggle
    {
        graphs,
        limiter,
        drive,
        adaptiveInput,
        test,
        help,
        meters,
        rightColumn
    };

    void timerCallback() override { tickMeters(); }
    void localeChanged() override;
    void handleAsyncUpdate() override;

    void showConsolidatedAccountPopup();
    void applyAccountSessionCheck (int outcome);
    void buildWorkspace();
    void wireBars();
    void createLibraryPanel();
    void applyStartLayout (bool reopenAdaptiveInput);
    void restoreSavedRoute();
    void readStoredLayoutState();
    void applyLayout (const WorkspaceLayout::Result& layout);
    void reportMinimumSizes();
    void graphMinimumWidthChanged();
    WorkspaceLayout::Input layoutInput() const;
    void applyMeterHidingRule();
    void updateMeterVisibility();
    void applyTooltipSetting (bool enabled);
    void setParameter (const juce::String& id, bool on);
    bool parameterIsOn (const juce::String& id) const;

    // The navigation column's cards follow the state without notification: nothing is written, no rule runs.
    void setNavigationToggle (NavigationToggle, bool);
    void buildNavigationColumn();

    // The waveform's adaptive timeline, expanded for the adaptive-input view or collapsed.
    void expandWaveformTimeline();
    void collapseWaveformTimeline();

    // Runs fn now on the message thread; from another thread posts it with a weak reference and returns true.
    bool postedToMessageThread (std::function<void (IXENLimiterAudioProcessorEditorV2&)> fn);

    IXENLimiterAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;

    EditorSizePersistence sizePersistence;

    AppDesLookAndFeel lookAndFeel;
    std::unique_ptr<DynamicBackgroundContainer> backgroundContainer;
    std::unique_ptr<TopBarPanel> topBar;
    std::unique_ptr<BottomBarPanel> bottomBar;
    std::unique_ptr<NavigationMasterPanel> navigationMaster;
    std::unique_ptr<NowPlayingStatusPanel> nowPlayingPanel;
    std::unique_ptr<MeterContainerWithSliders> meterContainer;
    std::unique_ptr<ReservePanel> reservePanel;
    std::unique_ptr<LimiterSlotPanel> limiterSlotPanel;
    std::unique_ptr<NavigationPanel> navigationPanel;
    std::unique_ptr<OptimizationPanel> optimizationPanel;
    std::unique_ptr<HelpPanel> helpPanel;
    std::unique_ptr<juce::Component> graphPanel;
    std::unique_ptr<juce::Component> graphInspectorPanel;
    std::unique_ptr<class WindowButtonPanel> windowButtonPanel;
    std::unique_ptr<juce::Component> rightColumnDivider;
    int rightColumnWidth = 600, rightColumnDragStartWidth = 600, rightColumnAvailableWidth = 0;
    std::unique_ptr<juce::Component> limiterReserveDivider;
    int limiterReserveWidth = 281, limiterReserveDragStartWidth = 281, limiterReserveAvailableWidth = 0;
    std::unique_ptr<LibraryPanel> libraryPanel;
    PresetPanel* presetPanel = nullptr;
    std::unique_ptr<MeterRowWithSliders> meterRow;
    std::unique_ptr<juce::Component> waveformContainer;
    std::unique_ptr<MultibandEditorPanel> multibandEditorPanel;
    std::unique_ptr<EventDrivenTooltip> tooltipWindow;
    std::unique_ptr<TooltipRelay> tooltipRelay;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    const MessageThreadCheck messageThread;

    bool graphPanelVisible = false, graphInspectorVisible = false, rightColumnOpen = false;
    int activeMainRoute = graphs, savedMainRoute = graphs;
    bool savedMainRouteValid = false, persistMainRoute = false;
    bool limiterPanelVisible = true, drivePanelVisible = true, optimizationPanelVisible = false, helpPanelVisible = false;
    bool adaptGainInPanelVisible = false, macroPanelVisible = false, reservePanelVisible = false;
    bool meterContainerVisible = true, driveRowLayout = true;
    bool meterHiddenByRoute = false, savedMeterVisible = false;
    juce::Point<int> reportedWindowMinimum;
    int railChosenAtWidth = -1;
    bool layingOut = false;

    std::array<std::unique_ptr<RightSlidePanelHost>, 5> drawerHosts;
    std::unique_ptr<UserManualWindowOwner> userManualWindows;
    StandaloneHost* standaloneHost = nullptr;
    StandaloneHost::AudioSettingsContent* audioSettingsDrawerPanel = nullptr; // owned by its drawer host
    ColorPanel* colorPanel = nullptr;                             // owned by its drawer host
    AccountPanelComponent* accountPanel = nullptr;                // owned by its drawer host
    OptimizationDataPanel* optimizationDataPanel = nullptr;       // owned by its drawer host
    SettingsGeneralPanel* settingsGeneralPanel = nullptr;         // owned by its drawer host
    std::unique_ptr<MigrationDialog> migrationDialog;
    std::unique_ptr<VersionManager> versionManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessorEditorV2)
};
