#pragma once

#include "platform/pacing/CoalescedCall.h"
#include "platform/pacing/PaintCostBracket.h"
#include "ui/editor/EditorDrawers.h"
#include "ui/editor/EditorSizePersistence.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/RightSlidePanelHost.h"
#include "ui/editor/StandaloneHost.h"
#include "ui/editor/WorkAreaModel.h"
#include "ui/editor/WorkspaceLayout.h"
#include "ui/locale/LocaleListener.h"
#include "ui/navigation/WorkAreaHost.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/EventDrivenTooltip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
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

// The main editor: builds every panel of the workspace, lays them out in routes and columns, drives the
// meters from its 16 ms timer, relays tooltips to the help panel, and hosts the right-hand drawers. The
// route, the panels shown and the open drawer are a work-area model: every request, from the editor's own
// callers, the navigation cards or the parameters behind them, changes the model on the message thread,
// and the editor then shows what the model holds and mirrors it into the navigation parameters and the
// stored route. The outer editor owns it and keeps it at its own size.
//
// Panels of subsystems that are not part of this build yet are held by workspace placeholders of the same
// name (see WorkspacePlaceholder); the layout, routes and size rules treat them as the panels they stand for.
class IXENLimiterAudioProcessorEditorV2 : public juce::AudioProcessorEditor,
                                          public WorkAreaHost,
                                          public WorkAreaRoutes,
                                          private LocaleListener
{
public:
    // The stored name of a route; a value outside the eight is stored as "graphs".
    static juce::String routeName (int route);
    static std::optional<MainRoute> routeFromName (const juce::String& name);

    // The right-hand drawers, in their stacking order: a later one lies above an earlier one.
    using Drawer = WorkAreaModel::Drawer;

    using TooltipRelay = ::TooltipRelay;

    IXENLimiterAudioProcessorEditorV2 (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~IXENLimiterAudioProcessorEditorV2() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Routes and visibility, each a change of the work-area model. Any thread: on another thread the change
    // is posted and made on the message thread.
    void setActiveMainRoute (int route);
    void setGraphPanelVisible (bool shouldBeVisible);
    void setGraphInspectorPanelVisible (bool shouldBeVisible);
    void setRightColumnOpen (bool shouldBeOpen);
    void setMeterContainerVisible (bool shouldBeVisible);
    void toggleDriveRowLayout();
    void setHelpPanelVisible (bool shouldBeVisible);
    void setReservePanelVisible (bool shouldBeVisible);
    void setDrivePanelVisible (bool shouldBeVisible);
    // The input route with the waveform's adaptive timeline, and its closing.
    void openWaveformAdaptInput();
    void setAdaptGainInPanelVisible (bool shouldBeVisible);
    // Opens the limiter route: its panel and the main route.
    void openLimiterRoute();

    void navigationCardSwitched (NavigationCard card, bool on) override;
    void navigationWidthChanged() override { resized(); }

    // The test-signal panel asks to be closed: its card's parameter is cleared too.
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

    // Called from inside a layout that changed the smallest window the workspace needs: the control
    // panel's width, the panels shown. The owner re-reads minimumWindowSize(), after the layout: new limits
    // may resize the window.
    std::function<void()> onMinimumWindowSizeChanged;

    // The window the detached graph windows are ordered above when this editor's window has no native
    // window; the owner sets it.
    void setDetachedWindowFallback (const std::function<juce::Component*()>& fallback);

    //==============================================================================
    // Drawers. The first opening builds the host and its panel, which then live as long as the editor.
    // Message thread.
    RightSlidePanelHost& openDrawer (Drawer drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel);
    // Any thread.
    void hideDrawer (Drawer drawer);
    RightSlidePanelHost* getDrawerHost (Drawer drawer) const noexcept { return drawers != nullptr ? drawers->host (drawer) : nullptr; }

    // The desktop application's services: the input mute the top bar shows and the audio settings
    // drawer's content. Null in the plug-ins. The host outlives the editor, which keeps the content it made.
    void setStandaloneHost (StandaloneHost* host);

    // The audio settings drawer, with the content the standalone host makes: output volume, device selector
    // and input mute. The top bar's audio settings button and the bottom menu call these. Without a
    // standalone host there is no drawer and opening it does nothing. Any thread.
    void openAudioSettingsDrawer();
    void hideAudioSettingsDrawer();
    void toggleAudioSettingsDrawer();
    StandaloneHost::AudioSettingsContent* getAudioSettingsDrawerPanel() const noexcept { return drawers->audioSettingsPanel(); }

    // The colour panel drawer; compact while the editor is under 700 px high. Any thread.
    void showColorPanelPopup();
    void hideColorPanelPopup();
    void toggleColorPanelPopup();
    ColorPanel* getColorPanel() const noexcept { return drawers->colourPanel(); }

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
    OptimizationDataPanel* getOptimizationDataPanel() const noexcept { return drawers->diagnosticsPanel(); }

    // The general settings drawer, built on its first opening; the bottom menu's settings entry toggles it.
    // Any thread.
    void openSettingsGeneralDrawer();
    void hideSettingsGeneralDrawer();
    void toggleSettingsGeneralDrawer();
    SettingsGeneralPanel* getSettingsGeneralPanel() const noexcept { return drawers->generalSettingsPanel(); }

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

    // Tells each meter panel whether it is shown, from the work area and the layout; each ticks itself.
    void updateMeterActivity();

    //==============================================================================
    int getActiveMainRoute() const noexcept { return workAreas.state().route; }
    bool isGraphPanelVisible() const noexcept { return workAreas.state().graphPage(); }
    bool isRightColumnOpen() const noexcept { return workAreas.state().rightColumn; }
    bool isLimiterPanelVisible() const noexcept { return workAreas.state().limiterPanel; }
    bool isDrivePanelVisible() const noexcept { return workAreas.state().drivePanel; }
    bool isHelpPanelVisible() const noexcept { return workAreas.state().helpPanel; }
    bool isReservePanelVisible() const noexcept { return workAreas.state().testPanel; }
    bool isMeterContainerVisible() const noexcept { return workAreas.state().meters; }
    bool isDriveRowLayout() const noexcept { return workAreas.state().meterRow; }
    bool isMeterHiddenByRoute() const noexcept { return workAreas.state().metersHiddenByRoute; }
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

    void localeChanged() override;

    void showConsolidatedAccountPopup();
    void applyAccountSessionCheck (int outcome);
    void buildWorkspace();
    void wireBars();
    void createLibraryPanel();
    void applyStartLayout (bool reopenAdaptiveInput, bool rightColumnStoredOpen);
    void restoreSavedRoute();
    void readStoredLayoutState();
    void applyLayout (const WorkspaceLayout::Result& layout);
    void reportMinimumSizes();
    void graphMinimumWidthChanged();
    WorkspaceLayout::Input layoutInput() const;
    void updateMeterVisibility();
    void applyTooltipSetting (bool enabled);
    void setParameter (const juce::String& id, bool on);
    bool parameterIsOn (const juce::String& id) const;

    void buildNavigationColumn();

    // Work-area changes. request() makes them on the message thread; applyChanges() runs there only and
    // never posts, so a posted change is made once.
    void request (WorkAreaModel::Change change);
    void applyChanges (std::initializer_list<WorkAreaModel::Change> changes);
    // Shows the model's state: the navigation cards (set without notification, before the parameters are
    // written, so their attachments find them in the written state), the mirrored parameters, the stored
    // route, the panels and drawers, and a layout.
    void showWorkAreas (const WorkAreaModel::State& before);
    void showPanels();
    void showNavigationCards();
    void writeMirroredParameters();

    // The waveform's adaptive timeline, expanded for the adaptive-input view or collapsed.
    void expandWaveformTimeline();
    void collapseWaveformTimeline();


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

    WorkAreaModel workAreas;
    int savedMainRoute = graphs;
    bool savedMainRouteValid = false, persistMainRoute = false;
    juce::Point<int> reportedWindowMinimum;
    int railChosenAtWidth = -1;
    bool layingOut = false;

    std::unique_ptr<EditorDrawers> drawers;
    std::unique_ptr<UserManualWindowOwner> userManualWindows;
    AccountPanelComponent* accountPanel = nullptr;                // owned by its drawer host
    std::unique_ptr<MigrationDialog> migrationDialog;
    std::unique_ptr<VersionManager> versionManager;
    // The panels and the layout after a host's changes of the work areas: once per pace, as the latest
    // state says.
    CoalescedCall panelsForHostChanges { [this] { showPanels(); } };
    PaintCostBracket paintCost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessorEditorV2)
};
