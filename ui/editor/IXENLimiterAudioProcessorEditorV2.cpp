/*
 * Builds the editor's workspace and keeps it in step with one WorkAreaModel. Cards, bars, drawers
 * and panel callbacks turn into model changes; applyChanges applies them, showWorkAreas passes the
 * new state to the cards and the mirrored parameters, and showPanels sets the visibility and calls
 * resized. There the layout is computed from the model and the editor's size, and applyLayout
 * places the children and raises the overlays last. Writing a parameter can lead back into the
 * same path; it settles because a repeated state changes nothing and only differing parameters are
 * written.
 */
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include "ui/account/AccountPanelComponent.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/bars/BottomBarPanel.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/bars/UserManualWindowOwner.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/controls/MultibandEditorPanel.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/TooltipRelay.h"
#include "ui/navigation/HelpPanel.h"
#include "ui/navigation/OptimizationPanel.h"
#include "ui/navigation/ReservePanel.h"
#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/WindowButtonPanel.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/editor/WorkspacePlaceholder.h"
#include "ui/visualisation/graphs/GraphPanel.h"
#include "ui/visualisation/waveform/WaveformContainer.h"
#include "ui/locale/LocaleManager.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/navigation/NavigationMasterPanel.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/NowPlayingStatusPanel.h"
#include "ui/constants/LibraryPages.h"
#include "ui/presets/MigrationDialog.h"
#include "ui/parameters/RelayedParameterAttachment.h"
#include "ui/presets/PresetPanel.h"
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"
#include "platform/pacing/MessageThreadCall.h"
#include "update/UserManualWindow.h"
#include "update/VersionManager.h"

namespace TC = TemplateConstantsV2;

namespace
{
// The stored name of each route; null past the last one.
const char* storedRouteName (int route)
{
    // A number past the last route leaves the switch and gives null, which routeFromName uses as
    // the end of its search.
    switch ((WorkAreaRoutes::MainRoute) route)
    {
        // These names are written into the saved state, so a renamed one is no longer recognised
        // in a state saved before.
        case WorkAreaRoutes::input:             return "input";
        case WorkAreaRoutes::hearingCorrection: return "hearing_correction";
        case WorkAreaRoutes::limiter:           return "limiter";
        case WorkAreaRoutes::crossfeed:         return "crossfeed";
        case WorkAreaRoutes::correctiveEq:      return "corrective_eq";
        case WorkAreaRoutes::macro:             return "macro";
        case WorkAreaRoutes::graphs:            return "graphs";
        case WorkAreaRoutes::essentials:        return "essentials";
    }

    return nullptr;
}

// Keys in the saved state for the two column widths and the last route.
const juce::Identifier rightColumnWidthProperty { "ui_editor_right_column_width" };
const juce::Identifier limiterReserveWidthProperty { "ui_editor_limiter_reserve_width" };
const juce::Identifier lastMainRouteProperty { "ui_editor_last_main_route" };

using SafeEditor = juce::Component::SafePointer<IXENLimiterAudioProcessorEditorV2>;
using Change = WorkAreaModel::Change;
using Kind = WorkAreaModel::Kind;

// A card switches one kind of work area. The test card stands for the panel that the editor holds
// as reservePanel.
Kind workAreaKindForCard (NavigationCard card)
{
    switch (card)
    {
        case NavigationCard::graphs:        return Kind::graphPage;
        case NavigationCard::limiter:       return Kind::limiterRoute;
        case NavigationCard::drive:         return Kind::drivePanel;
        case NavigationCard::adaptiveDrive: return Kind::adaptiveInput;
        case NavigationCard::test:          return Kind::testPanel;
        case NavigationCard::help:          return Kind::helpPanel;
        case NavigationCard::meters:        return Kind::meters;
        case NavigationCard::split:         return Kind::rightColumn;
    }

    // Reached only by a value that is none of the listed cards.
    return Kind::graphPage;
}

void setVisibleIfExists (juce::Component* component, bool shouldBeVisible)
{
    if (component != nullptr)
        component->setVisible (shouldBeVisible);
}
} // namespace

juce::String IXENLimiterAudioProcessorEditorV2::routeName (int route)
{
    const auto* name = storedRouteName (route);
    // An unknown route is stored under the graphs name, so the result is one that routeFromName
    // can read back.
    return name != nullptr ? name : storedRouteName (graphs);
}

std::optional<IXENLimiterAudioProcessorEditorV2::MainRoute> IXENLimiterAudioProcessorEditorV2::routeFromName (const juce::String& name)
{
    // Counts up from input until there is no name, so the routes have to be numbered without a
    // gap. A missing or unknown name matches none and gives nothing.
    for (int route = input; storedRouteName (route) != nullptr; ++route)
        if (name == storedRouteName (route))
            return (MainRoute) route;

    return std::nullopt;
}

//==============================================================================
IXENLimiterAudioProcessorEditorV2::IXENLimiterAudioProcessorEditorV2 (IXENLimiterAudioProcessor& processorToUse,
                                                                      juce::AudioProcessorValueTreeState& stateToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      state (stateToUse),
      sizePersistence (*this, stateToUse.state)
{
    LocaleManager::getInstance().initialize ("en");
    LocaleManager::getInstance().addLocaleListener (this);

    // The drawers are made before the workspace, because building the navigation panel can already
    // run a card's rule, and showWorkAreas then uses the drawers without a null check. Of the two
    // ways to change the model, the first applies the change at once and the second goes through
    // request.
    drawers = std::make_unique<EditorDrawers> (*this, processor, state, EditorDrawers::Editor {
        [this] { return workAreas.state().drawer; },
        [this] (WorkAreaModel::Change change) { applyChanges ({ change }); },
        [this] (WorkAreaModel::Change change) { request (change); },
        [this] { enforceOverlayZOrder (false); },
        [this]
        {
            // The library panel and the top bar are built later than the drawers, hence the null
            // checks in these callbacks.
            if (libraryPanel != nullptr && libraryPanel->isShowing())
                libraryPanel->hide();
        },
        [this] (bool on)
        {
            if (topBar != nullptr)
                topBar->setAudioSettingsButtonToggled (on);
        } });

    // Read before the first layout and the navigation cards' first update: both write these.
    const auto reopenAdaptiveInput = parameterIsOn ("nav5_button") && ! parameterIsOn ("nav2_button");
    // Kept until applyStartLayout, since the writes in between can change this parameter.
    const auto rightColumnStoredOpen = parameterIsOn ("right_column_open");

    const auto saved = EditorSizeRules::readSavedSize (state.state);
    // Setting the size runs resized before a single panel exists, so the layout code has to accept
    // null children. Without a valid saved pair the editor opens at 960 x 780.
    setSize (saved ? saved->x : EditorSizeRules::defaultWidth, saved ? saved->y : EditorSizeRules::defaultHeight);

    // The stored widths and route are read before the workspace is built and laid out with them.
    readStoredLayoutState();
    // No window opens with the editor: a window that a loaded project claims, but that is not there, is
    // not shown, and its button must not say it is.
    DetachedWindows::matchButtonParametersToWindows (processor);
    buildWorkspace();
    applyStartLayout (reopenAdaptiveInput, rightColumnStoredOpen);

    setLookAndFeel (&lookAndFeel);
    // The callback holds a weak pointer to the editor, so a late call after its destruction does
    // nothing.
    meterContainer->setRowToggleCallback ([safeThis = SafeEditor (this)]
    {
        if (safeThis != nullptr)
            safeThis->toggleDriveRowLayout();
    });

    // Moving over any control arms the tooltip.
    tooltipWindow->attachToComponent (this);

    if (auto* tooltips = state.getParameter ("tooltip_enabled"))
    {
        parameterRelay = std::make_unique<ParameterChangeRelay> (state, juce::StringArray { "tooltip_enabled" },
                                                                 [this] (const juce::String& id, float value) { parameterChanged (id, value); });
        // The relay reports changes, so the value that already stands is applied once by hand.
        parameterChanged ("tooltip_enabled", tooltips->getValue());
    }

    // Computed now that the panels exist and the start state is set; reportMinimumSizes renews
    // these limits after later layouts.
    const auto minimum = computeMinimumSize();
    setResizeLimits (minimum.x, minimum.y, EditorSizeRules::maximumWidth, EditorSizeRules::maximumHeight);
    setResizable (true, true);

    startUpdateChecks();

    restoreSavedRoute();
    // Route changes are stored only from here on. Set earlier, the start layout would overwrite
    // the stored route before it could be restored.
    persistMainRoute = true;
}

void IXENLimiterAudioProcessorEditorV2::startUpdateChecks()
{
    // Made at once, though its first check is only posted, so checkForUpdatesNow finds a manager
    // right after construction.
    versionManager = std::make_unique<VersionManager>();
    // Only once the editor is on a window: one taken down before this runs starts no check.
    MessageThreadCall::post (*this, [] (auto& editor)
    {
        if (editor.getParentComponent() == nullptr || editor.versionManager == nullptr)
            return;
        auto& manager = *editor.versionManager;
        manager.owner = &editor;
        manager.manualCheck = false;
        manager.performVersionCheck();
        manager.startDailyChecks();
    });
}

void IXENLimiterAudioProcessorEditorV2::checkForUpdatesNow()
{
    if (versionManager == nullptr)
        return;
    // The same manager serves the automatic and the requested checks; manualCheck is set before
    // the check begins, so that it can tell the two apart.
    versionManager->owner = this;
    versionManager->manualCheck = true;
    versionManager->performVersionCheck();
}

IXENLimiterAudioProcessorEditorV2::~IXENLimiterAudioProcessorEditorV2()
{
    // The write notifies the parameter's listeners, so it comes first, while the editor's members
    // still exist. It is left out when the parameter is off already.
    if (parameterIsOn ("nav4_button"))
        setParameter ("nav4_button", false);

    // The relay and the locale listener both call into this editor, so they go before the parts
    // those calls would use.
    parameterRelay.reset();
    LocaleManager::getInstance().removeLocaleListener (this);

    if (tooltipWindow != nullptr)
        tooltipWindow->detachFromComponent (this);

    // The panel may still be there while the editor is being destroyed, so its callbacks are
    // emptied first.
    if (accountPanel != nullptr)
        accountPanel->onClose = accountPanel->onLogout = accountPanel->onSignIn = accountPanel->onCheckForUpdates = nullptr;

    if (multibandEditorPanel != nullptr)
        multibandEditorPanel->onClose = nullptr;

    // The look and feel is a member and is gone before the component base class is destroyed, so
    // it must not stay set.
    setLookAndFeel (nullptr);

    // Released here and not with the other members, because its callbacks read the model, the
    // library panel and the top bar.
    drawers.reset();

    tooltipRelay.reset();
}

void IXENLimiterAudioProcessorEditorV2::readStoredLayoutState()
{
    const auto& tree = state.state;
    // Values out of range are pulled in, not rejected: a stored 900 becomes 700 and a stored 100
    // becomes 240. The limiter reserve has only a lower limit here; while it is dragged, the room
    // on screen limits it as well.
    rightColumnWidth = juce::jlimit (240, 700, (int) tree.getProperty (rightColumnWidthProperty, 600));
    limiterReserveWidth = std::max (220, (int) tree.getProperty (limiterReserveWidthProperty, 281));

    // A missing or unknown name leaves savedMainRouteValid false, and restoreSavedRoute then keeps
    // the start layout.
    const auto route = routeFromName (tree.getProperty (lastMainRouteProperty).toString());
    savedMainRouteValid = route.has_value();

    if (route.has_value())
        savedMainRoute = *route;
}

// The workspace in its fixed order, bottom to top. The waveform is still a placeholder. The diagnostics
// strip is built but never laid out: the figures are shown in their drawer.
void IXENLimiterAudioProcessorEditorV2::buildWorkspace()
{
    // The callbacks below hold this weak pointer and test it, since a child can call back after
    // the editor has gone.
    SafeEditor safeThis (this);

    backgroundContainer = std::make_unique<DynamicBackgroundContainer> (state, false);
    backgroundContainer->setComponentID ("backgroundContainer");
    // The background lies under the whole workspace and leaves the mouse alone.
    backgroundContainer->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*backgroundContainer, 0);
    // The meter snapshot exists once the processor has been prepared; the FFT ring always does. The
    // snapshot is measured from the meter ring, whose slots come with the first view that reads it.
    processor.provideViewRings();
    auto* engine = processor.getVisualizationEngine();
    // Without an engine the background gets a null snapshot but still gets the FFT buffer.
    backgroundContainer->setAudioSources (engine != nullptr ? &engine->getSnapshot (0) : nullptr, &processor.fftBuffer);

    topBar = std::make_unique<TopBarPanel> (state, processor);
    topBar->setComponentID ("topBar");
    bottomBar = std::make_unique<BottomBarPanel> (state, processor);
    bottomBar->setComponentID ("bottomBar");
    // The callbacks are set on both bars, so both have to be built by now.
    wireBars();
    meterContainer = std::make_unique<MeterContainerWithSliders> (juce::String(), processor, state, nullptr,
                                                                  MeterContainerWithSliders::Source::Editor);
    reservePanel = std::make_unique<ReservePanel> (state, processor);
    reservePanel->setComponentID ("reservePanel");
    reservePanel->onCloseRequested = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->closeReservePanel();
    };
    limiterSlotPanel = std::make_unique<LimiterSlotPanel> (state);
    limiterSlotPanel->setComponentID ("limiterSlotPanel");
    // This handler needs the background alone, so it holds a weak pointer to that and not to the
    // editor.
    limiterSlotPanel->getControlPanel().setBackgroundAnimationHandler (
        [background = juce::Component::SafePointer<DynamicBackgroundContainer> (backgroundContainer.get())] (bool paused)
        {
            if (background != nullptr)
                paused ? background->pauseAnimation() : background->resumeAnimation();
        });
    // The control panel only reports the wish; the model decides, and the panel shows after the
    // change has been applied.
    limiterSlotPanel->getControlPanel().onDrivePanelChanged = [safeThis] (bool open)
    {
        if (safeThis != nullptr)
            safeThis->setDrivePanelVisible (open);
    };
    limiterSlotPanel->getControlPanel().onTestPanelChanged = [safeThis] (bool visible)
    {
        if (safeThis != nullptr)
            safeThis->setReservePanelVisible (visible);
    };
    optimizationPanel = std::make_unique<OptimizationPanel> (state, processor);
    optimizationPanel->setComponentID ("optimizationPanel");
    helpPanel = std::make_unique<HelpPanel> (state);
    helpPanel->setComponentID ("helpPanel");
    graphPanel = std::make_unique<GraphPanel> (state, processor, "nav1_button", GraphLayout::full);
    graphPanel->setComponentID ("graphPanel");
    graphInspectorPanel = std::make_unique<GraphInspectorPanel> (state, processor);
    graphInspectorPanel->setComponentID ("graphInspectorPanel");
    // The graph page and the panel inside the inspector report to the same method, because either
    // minimum can move the edge between them.
    for (auto* panel : { static_cast<GraphPanel*> (graphPanel.get()), &static_cast<GraphInspectorPanel*> (graphInspectorPanel.get())->getGraphPanel() })
        panel->onMinimumWidthChanged = [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->graphMinimumWidthChanged();
        };
    // Never on screen: its popup keeps the window buttons bound to their parameters.
    windowButtonPanel = std::make_unique<WindowButtonPanel> (state, processor);
    windowButtonPanel->resetToHidden();

    // A drag moves a column edge; only its end writes the widths to the state.
    const auto makeDivider = [safeThis] (void (IXENLimiterAudioProcessorEditorV2::*started)(),
                                         void (IXENLimiterAudioProcessorEditorV2::*dragged) (int))
    {
        // One recipe for both dividers, which differ only in the two member functions passed in.
        // The first notes the width at the start of a drag, and the second gets the distance from
        // there.
        auto divider = std::make_unique<ColumnResizeDividerComponent>();
        divider->onDragStart = [safeThis, started]
        {
            if (safeThis != nullptr)
                (safeThis.getComponent()->*started)();
        };
        divider->onDrag = [safeThis, dragged] (int distance)
        {
            if (safeThis != nullptr)
                (safeThis.getComponent()->*dragged) (distance);
        };
        divider->onDragEnd = [safeThis]
        {
            // Either divider stores both widths at the end of its drag.
            if (safeThis != nullptr)
                safeThis->persistTwoColumnLayoutState();
        };
        return divider;
    };
    rightColumnDivider = makeDivider (&IXENLimiterAudioProcessorEditorV2::rightColumnDragStarted, &IXENLimiterAudioProcessorEditorV2::rightColumnDragged);
    limiterReserveDivider = makeDivider (&IXENLimiterAudioProcessorEditorV2::limiterReserveDragStarted,
                                         &IXENLimiterAudioProcessorEditorV2::limiterReserveDragged);

    tooltipWindow = std::make_unique<EventDrivenTooltip>();
    tooltipWindow->showDelayMs = 900;

    // Tooltip texts go on to the help panel. The relay holds weak pointers to it, so it may
    // outlive the panel.
    tooltipRelay = std::make_unique<TooltipRelay> (*this,
        [safeHelp = juce::Component::SafePointer<HelpPanel> (helpPanel.get())] (const juce::String& text)
        {
            if (safeHelp != nullptr)
                safeHelp->showTooltip (text);
        },
        [safeHelp = juce::Component::SafePointer<HelpPanel> (helpPanel.get())]
        {
            if (safeHelp != nullptr)
                safeHelp->clearTooltip();
        });
    tooltipRelay->start();

    meterRow = std::make_unique<MeterRowWithSliders> (juce::String(), processor, state, MeterRowWithSliders::Source::Editor);
    meterRow->setRowDismissCallback ([safeThis]
    {
        if (safeThis != nullptr)
            safeThis->toggleDriveRowLayout();
    });

    waveformContainer = std::make_unique<WaveformContainer> (state, processor);
    waveformContainer->setComponentID ("waveformContainer");
    multibandEditorPanel = std::make_unique<MultibandEditorPanel> (state, &processor);
    multibandEditorPanel->setComponentID ("multibandEditorPanel");
    multibandEditorPanel->onClose = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->setDrivePanelVisible (false);
    };

    buildNavigationColumn();

    // The order of adding is the stacking order, later ones in front, until applyLayout raises
    // some of them.
    for (auto* child : { static_cast<juce::Component*> (topBar.get()), static_cast<juce::Component*> (bottomBar.get()),
                         static_cast<juce::Component*> (meterContainer.get()), static_cast<juce::Component*> (reservePanel.get()),
                         static_cast<juce::Component*> (limiterSlotPanel.get()), static_cast<juce::Component*> (navigationMaster.get()),
                         static_cast<juce::Component*> (optimizationPanel.get()), static_cast<juce::Component*> (helpPanel.get()) })
        if (child != nullptr)
            addAndMakeVisible (*child);

    // Added without being shown; showPanels and the layout decide when the graph page appears.
    addChildComponent (*graphPanel);
    addAndMakeVisible (*graphInspectorPanel);

    // The dividers stay hidden until a layout has a place for them.
    for (auto* divider : { rightColumnDivider.get(), limiterReserveDivider.get() })
        if (divider != nullptr)
            addChildComponent (*divider);

    for (auto* child : { static_cast<juce::Component*> (meterRow.get()), waveformContainer.get(),
                         static_cast<juce::Component*> (multibandEditorPanel.get()) })
        addAndMakeVisible (*child);

    createLibraryPanel();

    // Added after the other panels and hidden, so it lies above them when it is first shown.
    if (libraryPanel != nullptr)
        addChildComponent (*libraryPanel);

    // The preset pill opens the presets page; stepping lists what the browser's source filter shows.
    topBar->onPresetLibraryToggle = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->togglePresetsPage();
    };
    topBar->presetSourceFilter = [safeThis]
    {
        // Without a preset panel the filter reads as 0.
        return safeThis != nullptr && safeThis->presetPanel != nullptr ? (int) safeThis->presetPanel->getSourceFilter() : 0;
    };
}

void IXENLimiterAudioProcessorEditorV2::setDetachedWindowFallback (const std::function<juce::Component*()>& fallback)
{
    // The members hold the panels as plain components, so the concrete type is recovered by a cast
    // before the callback is set.
    if (auto* page = dynamic_cast<GraphPanel*> (graphPanel.get()))
        page->fallbackWindowParent = fallback;

    if (auto* inspector = dynamic_cast<GraphInspectorPanel*> (graphInspectorPanel.get()))
        inspector->getGraphPanel().fallbackWindowParent = fallback;

    // The popup asks for this fallback each time it opens a window, so a later call here takes
    // effect from the next opening.
    windowButtonPanel->getPopup().fallbackWindowParent = fallback;
}

// The navigation panel is built once the panels its cards open exist: a card whose parameter is stored on
// runs its click rule while the panel is being built.
void IXENLimiterAudioProcessorEditorV2::buildNavigationColumn()
{
    navigationPanel = std::make_unique<NavigationPanel> (state, processor, this);
    navigationPanel->setComponentID ("navigationPanel");
    navigationMaster = std::make_unique<NavigationMasterPanel>();
    navigationMaster->setComponentID ("navigationMaster");
    // The master panel gets plain pointers here; the editor's own members keep the objects.
    navigationMaster->setNavigationPanel (navigationPanel.get());
    navigationMaster->setWindowButtonPanel (windowButtonPanel.get());
    nowPlayingPanel = std::make_unique<NowPlayingStatusPanel> (processor);
    nowPlayingPanel->setComponentID ("nowPlayingPanel");
    navigationMaster->setNowPlayingPanel (nowPlayingPanel.get());
    // Cards may have switched themselves while the panel was being built, so they are put back to
    // what the model says.
    showNavigationCards();
}

void IXENLimiterAudioProcessorEditorV2::showNavigationCards()
{
    // Still null while the panel is under construction, when a stored card can already run its
    // rule and lead here.
    if (navigationPanel == nullptr)
        return;

    const auto& s = workAreas.state();
    // Each card beside the part of the state it shows. The graph and limiter cards follow the
    // route, and the others follow flags of their own.
    const std::pair<NavigationCard, bool> cards[] = {
        { NavigationCard::graphs, s.graphPage() },      { NavigationCard::limiter, s.route == limiter },
        { NavigationCard::drive, s.drivePanel },        { NavigationCard::adaptiveDrive, s.adaptiveInput },
        { NavigationCard::test, s.testPanel },          { NavigationCard::help, s.helpPanel },
        { NavigationCard::meters, s.meters },           { NavigationCard::split, s.rightColumn }
    };

    for (const auto& [card, on] : cards)
        navigationPanel->setCardToggleSilently (card, on);
}

void IXENLimiterAudioProcessorEditorV2::navigationCardSwitched (NavigationCard card, bool on)
{
    // The adaptive drive takes the place of the limiter route.
    if (card == NavigationCard::adaptiveDrive && on)
    {
        // Both changes go in one call, so the workspace is shown once, in its final state, and not
        // also in the state between the two.
        applyChanges ({ Change::set (Kind::limiterRoute, false), Change::set (Kind::adaptiveInput, true) });
        return;
    }

    // The other cards change one kind each; what else has to give way for it is left to the model.
    applyChanges ({ Change::set (workAreaKindForCard (card), on) });
}

// The bars report through callbacks holding a weak reference to the editor.
void IXENLimiterAudioProcessorEditorV2::wireBars()
{
    SafeEditor safeThis (this);
    userManualWindows = std::make_unique<UserManualWindowOwner>();
    userManualWindows->makeWindow = &UserManualWindow::open;

    auto& popup = bottomBar->getMenu().getPopup();
    // Makes a test for one drawer. The popup runs it later, so the answer is the state at that
    // moment.
    const auto drawerIsOpen = [safeThis] (Drawer drawer)
    {
        return [safeThis, drawer]
        {
            // A drawer without a host counts as closed.
            auto* host = safeThis != nullptr ? safeThis->getDrawerHost (drawer) : nullptr;
            return host != nullptr && host->isShown();
        };
    };
    const auto hide = [safeThis] (Drawer drawer)
    {
        return [safeThis, drawer]
        {
            if (safeThis != nullptr)
                safeThis->hideDrawer (drawer);
        };
    };

    // Each popup entry gets the same three calls: is it open, open it and hide it. The popup
    // therefore needs no reference to the editor or its drawers.
    popup.diagnostics.isOpen = drawerIsOpen (Drawer::diagnostics);
    popup.diagnostics.hide = hide (Drawer::diagnostics);
    popup.account.isOpen = drawerIsOpen (Drawer::account);
    popup.account.hide = hide (Drawer::account);
    popup.settings.isOpen = drawerIsOpen (Drawer::generalSettings);
    popup.settings.hide = hide (Drawer::generalSettings);
    popup.colour.isOpen = drawerIsOpen (Drawer::colourPanel);
    popup.colour.hide = hide (Drawer::colourPanel);
    popup.diagnostics.open = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->openOptimizationDataDrawer();
    };
    popup.settings.open = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->openSettingsGeneralDrawer();
    };
    popup.account.open = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->showAccountPanelPopup();
    };
    popup.colour.open = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->showColorPanelPopup();
    };
    popup.toggleAudioSettings = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->toggleAudioSettingsDrawer();
    };

    // The top bar has separate calls for opening and closing, where the popup above has one
    // toggle; both act on the same drawer.
    topBar->onAudioSettingsOpen = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->openAudioSettingsDrawer();
    };
    topBar->onAudioSettingsClose = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->hideAudioSettingsDrawer();
    };

    popup.openManual = [safeThis]
    {
        // The language is read when the manual is opened, so it follows a change made after the
        // editor was built.
        if (safeThis != nullptr)
            safeThis->userManualWindows->open (LocaleManager::getInstance().getCurrentLanguage());
    };
}

// The library drawer with its one page, the preset browser, which the drawer owns and slides.
void IXENLimiterAudioProcessorEditorV2::createLibraryPanel()
{
    SafeEditor safeThis (this);

    libraryPanel = std::make_unique<LibraryPanel>();
    libraryPanel->setTopOffset (40);
    libraryPanel->onShown = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->enforceOverlayZOrder (false);
    };
    // Showing and hiding need the same step, so one callback serves both.
    libraryPanel->onHidden = libraryPanel->onShown;
    libraryPanel->onSlideStep = [safeThis]
    {
        // The top bar is raised again at each step, so the panel slides beneath it.
        if (safeThis != nullptr && safeThis->topBar != nullptr && safeThis->topBar->isVisible())
            safeThis->topBar->toFront (false);
    };

    auto browser = std::make_unique<PresetPanel> (state, processor);
    browser->setDocked (true);
    browser->onCloseRequested = [safeThis]
    {
        if (safeThis != nullptr && safeThis->libraryPanel != nullptr)
            safeThis->libraryPanel->hide();
    };

    // Taken before the browser is moved into the library panel, because the hooks run later and
    // the local pointer is empty by then.
    const juce::Component::SafePointer<PresetPanel> weakBrowser (browser.get());
    LibraryPanel::PageHooks hooks;
    hooks.onShow = [weakBrowser]
    {
        if (weakBrowser != nullptr)
            weakBrowser->show();
    };
    hooks.onHide = [weakBrowser]
    {
        if (weakBrowser != nullptr)
            weakBrowser->markHidden();
    };

    // Also taken before the move. The editor uses the browser through this pointer, while the
    // library panel owns it.
    presetPanel = browser.get();
    libraryPanel->addPage (LibraryPages::presets, "presetpanel_title", std::move (browser), std::move (hooks));
}

void IXENLimiterAudioProcessorEditorV2::togglePresetsPage()
{
    if (libraryPanel == nullptr)
        return;

    // With the presets page in view the call closes the library. If another page is in view, the
    // library stays open and only the page changes below.
    if (libraryPanel->isShowing())
        if (const auto* page = libraryPanel->getCurrentPage(); page != nullptr && page->identifier == LibraryPages::presets)
        {
            libraryPanel->hide();
            enforceOverlayZOrder (false);
            return;
        }

    const auto& pages = libraryPanel->getPages();

    for (int i = 0; i < (int) pages.size(); ++i)
        if (pages[(size_t) i].identifier == LibraryPages::presets)
        {
            // A disabled page is not selected, but the library still opens, on the page it had.
            if (pages[(size_t) i].enabled)
                libraryPanel->setCurrentPage (i, true);
            break;
        }

    if (! libraryPanel->isShowing())
    {
        // An open drawer is closed first, so that the library and a drawer are not open together.
        applyChanges ({ Change::drawer (Kind::openDrawer, Drawer::none) });
        libraryPanel->show();
    }
}

void IXENLimiterAudioProcessorEditorV2::openMigrationDialog()
{
    MigrationDialog::showFor (*this, processor.getMigrationRegistry(), migrationDialog);
}

// The work areas open in the same state whatever the navigation parameters hold, but for the right column.
// Reopening the adaptive input first leaves the waveform's switch and its adaptive timeline on. The
// constructor makes its changes at once, on whichever thread builds the editor.
void IXENLimiterAudioProcessorEditorV2::applyStartLayout (bool reopenAdaptiveInput, bool rightColumnStoredOpen)
{
    // Applied as a real change before the reset, for its side effects: showWorkAreas switches the
    // waveform on and expands its timeline.
    if (reopenAdaptiveInput)
        applyChanges ({ Change::set (Kind::adaptiveInput, true) });

    // The state is replaced as a whole, so the earlier one is kept to let showWorkAreas see what
    // differs.
    const auto before = workAreas.state();
    workAreas.reset (WorkAreaModel::startState (rightColumnStoredOpen));
    showWorkAreas (before);
    // Called in any case, because showWorkAreas skips the panels when the start state equals the
    // one before, and they still need their first layout.
    showPanels();
}

void IXENLimiterAudioProcessorEditorV2::restoreSavedRoute()
{
    if (! savedMainRouteValid)
        return;

    // Three routes are brought back, each through the change that a user's action would make. Any
    // other stored route leaves the start layout as it is.
    if (savedMainRoute == input)
        applyChanges ({ Change::set (Kind::adaptiveInput, true) });
    else if (savedMainRoute == limiter)
        applyChanges ({ Change::set (Kind::limiterRoute, true) });
    else if (savedMainRoute == graphs)
        applyChanges ({ Change::set (Kind::graphPage, true) });
}

//==============================================================================
void IXENLimiterAudioProcessorEditorV2::request (WorkAreaModel::Change change)
{
    // The way in for calls that may come from other threads: the model is touched only inside the
    // lambda. applyChanges itself makes no such hop.
    MessageThreadCall::run (*this, [change] (auto& editor) { editor.applyChanges ({ change }); });
}

void IXENLimiterAudioProcessorEditorV2::applyChanges (std::initializer_list<WorkAreaModel::Change> changes)
{
    // A copy, since the state it is taken from changes in the loop below.
    const auto before = workAreas.state();
    auto changed = false;

    // apply stands before the ||, so every change is carried out. The other way round, the first
    // one that changed something would keep the rest from running.
    for (const auto& change : changes)
        changed = workAreas.apply (change) || changed;

    if (changed)
    {
        showWorkAreas (before);
        return;
    }

    // No change, but the cards and parameters are put back to the state: a project's stored parameters
    // may disagree with it until the first change.
    showNavigationCards();
    writeMirroredParameters();
}

void IXENLimiterAudioProcessorEditorV2::showWorkAreas (const WorkAreaModel::State& before)
{
    const auto& now = workAreas.state();
    // The cards are updated before the parameters, so a card that a parameter write clicks already
    // shows the new state.
    showNavigationCards();

    // Only the step from closed to open acts here. While the input stays open, a timeline the user
    // has folded is left alone.
    if (now.adaptiveInput && ! before.adaptiveInput)
    {
        setParameter ("waveformON", true);
        expandWaveformTimeline();
    }
    else if (before.adaptiveInput && ! now.adaptiveInput)
    {
        collapseWaveformTimeline();
    }

    // Written after the cards and before the panels, so listeners to these parameters see the new
    // state first.
    writeMirroredParameters();

    // Stored only when the route really moved and the constructor has finished.
    if (persistMainRoute && now.route != before.route)
        state.state.setProperty (lastMainRouteProperty, routeName (now.route), nullptr);

    drawers->showHeldOpen();

    // The drawer is made equal in the copy, so that a change of the drawer alone counts as no
    // change and costs no layout.
    auto panelsBefore = before;
    panelsBefore.drawer = now.drawer;

    if (panelsBefore == now)
        return;

    // While a parameter change is being applied, the layout is requested and not run, so the
    // host's change does not wait for it. The model, cards and parameters are up to date by then.
    if (RelayedParameterAttachment::isApplyingParameterChange())
        panelsForHostChanges.request();
    else
        showPanels();
}

// What the layout cannot place (an editor without a size yet) keeps the visibility given here.
void IXENLimiterAudioProcessorEditorV2::showPanels()
{
    const auto& now = workAreas.state();
    setVisibleIfExists (graphPanel.get(), now.graphPage());
    setVisibleIfExists (graphInspectorPanel.get(), now.inspector());
    setVisibleIfExists (limiterSlotPanel.get(), now.limiterPanel);
    setVisibleIfExists (waveformContainer.get(), true);
    setVisibleIfExists (helpPanel.get(), now.helpPanel);
    setVisibleIfExists (reservePanel.get(), now.testPanel);
    // Meters are shown before resized runs, which may then hide a row that it finds no place for.
    updateMeterVisibility();
    resized();
}

// A parameter written here clicks its card, whose report of the same state changes nothing.
void IXENLimiterAudioProcessorEditorV2::writeMirroredParameters()
{
    const auto mirrored = workAreas.parameters();

    // The table pairs a parameter with the field that holds its value. A parameter the state does
    // not have is skipped, and one that already agrees is not written, which is what ends the loop
    // through the cards.
    for (const auto& [id, value] : WorkAreaModel::Parameters::mirrors())
        if (state.getParameter (id) != nullptr && parameterIsOn (id) != mirrored.*value)
            setParameter (id, mirrored.*value);
}

void IXENLimiterAudioProcessorEditorV2::setParameter (const juce::String& id, bool on)
{
    // The value is normalised, so on and off are the two ends of the range. An unknown id is
    // ignored.
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

bool IXENLimiterAudioProcessorEditorV2::parameterIsOn (const juce::String& id) const
{
    auto* parameter = state.getParameter (id);
    // A missing parameter reads as off, and so does a value of exactly 0.5.
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

void IXENLimiterAudioProcessorEditorV2::setActiveMainRoute (int route)
{
    // This and the setters after it only ask for a change. Whether a panel appears is read from
    // the model afterwards, so a caller must not count on the panel having changed when the model
    // refuses the request.
    request (Change::toRoute (route));
}

void IXENLimiterAudioProcessorEditorV2::setGraphPanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::graphPage, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::setGraphInspectorPanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::inspector, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::setRightColumnOpen (bool shouldBeOpen)
{
    request (Change::set (Kind::rightColumn, shouldBeOpen));
}

void IXENLimiterAudioProcessorEditorV2::updateMeterVisibility()
{
    const auto& areas = workAreas.state();
    // With the meters on, either the column or the row shows; with the meters off, neither does.
    const auto columnShown = areas.meters && ! areas.meterRow;
    const auto rowShown = areas.meters && areas.meterRow;

    if (meterContainer != nullptr)
        meterContainer->setVisible (columnShown);

    if (meterRow != nullptr)
        meterRow->setVisible (rowShown);

    updateMeterActivity();
}

void IXENLimiterAudioProcessorEditorV2::setMeterContainerVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::meters, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::toggleDriveRowLayout()
{
    // The current arrangement is read inside the lambda, when the change is made, so two toggles
    // in a row cancel out.
    MessageThreadCall::run (*this, [] (auto& editor) { editor.applyChanges ({ Change::set (Kind::meterRow, ! editor.isDriveRowLayout()) }); });
}

void IXENLimiterAudioProcessorEditorV2::setHelpPanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::helpPanel, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::setReservePanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::testPanel, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::setDrivePanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::drivePanel, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::closeReservePanel()
{
    MessageThreadCall::run (*this, [] (auto& editor)
    {
        // Makes the same change as setReservePanelVisible (false), in a form that can be handed
        // out as a callback without an argument.
        editor.applyChanges ({ Change::set (Kind::testPanel, false) });
    });
}

void IXENLimiterAudioProcessorEditorV2::openWaveformAdaptInput()
{
    request (Change::set (Kind::adaptiveInput, true));
}

void IXENLimiterAudioProcessorEditorV2::setAdaptGainInPanelVisible (bool shouldBeVisible)
{
    request (Change::set (Kind::adaptiveInput, shouldBeVisible));
}

void IXENLimiterAudioProcessorEditorV2::openLimiterRoute()
{
    request (Change::set (Kind::limiterRoute, true));
}

void IXENLimiterAudioProcessorEditorV2::expandWaveformTimeline()
{
    if (auto* view = dynamic_cast<WaveformContainer*> (waveformContainer.get()))
    {
        // The notification is synchronous, so the toggle's listeners have run before the overlay
        // is asked for.
        view->getGraphToggle().setToggleState (true, juce::sendNotificationSync);
        // There may be no overlay; the toggle is then still on and only the card is left out.
        if (auto* overlay = view->getOverlay())
        {
            overlay->setGraphEnabled (true);
            overlay->expandCard();
        }

        view->repaint();
    }
}

void IXENLimiterAudioProcessorEditorV2::collapseWaveformTimeline()
{
    // Folds the card only. The graph toggle and the waveform's own switch stay as they are.
    if (auto* view = dynamic_cast<WaveformContainer*> (waveformContainer.get()))
        if (auto* overlay = view->getOverlay())
            overlay->collapseCard();
}

//==============================================================================
void IXENLimiterAudioProcessorEditorV2::rightColumnDragged (int distance)
{
    // Worked out from the width at the start of the drag, so repeated calls do not add up. A
    // positive distance makes the column narrower.
    auto width = rightColumnDragStartWidth - distance;
    const auto available = rightColumnAvailableWidth;

    // Without a known room the width is taken as it comes.
    if (available > 0)
    {
        // At least 321 pixels stay for the panel beside the column. With 1000 available the room
        // is 679, so the width may lie from 240 to 679. With 500 it is 179, both limits become 179
        // and the width is fixed. Below 322 the column gets 0.
        const auto room = available - 321;
        width = available >= 322 ? juce::jlimit (std::min (room, 240), std::min (room, 700), width) : 0;
    }

    rightColumnWidth = width;
    // A full layout on each step; it may correct rightColumnWidth again.
    resized();
    repaint();
}

void IXENLimiterAudioProcessorEditorV2::limiterReserveDragged (int distance)
{
    auto width = limiterReserveDragStartWidth - distance;
    const auto available = limiterReserveAvailableWidth;

    if (available > 0)
    {
        // The same rule as for the right column, with 220 as the lower limit and no upper limit
        // but the room: with 600 available, the width may lie from 220 to 279.
        const auto room = available - 321;
        width = available >= 322 ? juce::jlimit (std::min (room, 220), room, width) : 0;
    }

    limiterReserveWidth = width;
    resized();
    repaint();
}

void IXENLimiterAudioProcessorEditorV2::persistTwoColumnLayoutState()
{
    // Written without an undo manager, so a dragged width is not an undo step.
    state.state.setProperty (rightColumnWidthProperty, rightColumnWidth, nullptr);
    state.state.setProperty (limiterReserveWidthProperty, limiterReserveWidth, nullptr);
}

//==============================================================================
std::vector<juce::Component*> IXENLimiterAudioProcessorEditorV2::getManagedMainWorkspacePanels() const
{
    std::vector<juce::Component*> panels;

    // The three panels that can fill the central area, in a fixed order; one that does not exist
    // is left out.
    for (auto* panel : { graphPanel.get(), static_cast<juce::Component*> (limiterSlotPanel.get()), waveformContainer.get() })
        if (panel != nullptr)
            panels.push_back (panel);

    return panels;
}

juce::Component* IXENLimiterAudioProcessorEditorV2::findWorkspaceChild (const juce::String& slotName) const
{
    // Looks at direct children only, by the component IDs set in buildWorkspace. A panel that sits
    // inside another one is not found.
    for (auto* child : getChildren())
        if (child->getComponentID() == slotName)
            return child;

    return nullptr;
}

EditorSizeRules::WorkspaceNeeds IXENLimiterAudioProcessorEditorV2::workspaceNeeds() const
{
    EditorSizeRules::WorkspaceNeeds needs;
    needs.hasNavigation = navigationMaster != nullptr && navigationPanel != nullptr;
    // The rail as it is shown now. minimumWindowSize overrides this.
    needs.narrowRail = navigationPanel != nullptr && navigationPanel->isRailMode();
    needs.hasLimiterSlotPanel = limiterSlotPanel != nullptr;
    const auto& areas = workAreas.state();
    needs.limiterPanelVisible = areas.limiterPanel;

    // The normalised value is cut down to a whole step from 0 to 5: 0.5 gives 2.5, hence 2 steps
    // and a limiter panel of 430. Without the parameter the steps stay unset and 330 is counted.
    if (auto* increment = state.getParameter ("controlPanelWidthIncrement"))
        needs.widthIncrementSteps = (int) (increment->getValue() * 5.0f);

    needs.hasMeterContainer = meterContainer != nullptr;
    needs.hasMeterRow = meterRow != nullptr;
    needs.meterContainerVisible = areas.meters;
    needs.driveRowLayout = areas.meterRow;
    needs.hasWaveformContainer = waveformContainer != nullptr;
    needs.hasTopBar = topBar != nullptr;
    needs.hasBottomBar = bottomBar != nullptr;
    needs.drivePanelVisible = areas.drivePanel;
    needs.helpPanelVisible = areas.helpPanel;
    return needs;
}

juce::Point<int> IXENLimiterAudioProcessorEditorV2::computeMinimumSize() const
{
    // The smallest size for the arrangement on screen, meter column or meter row included; it
    // becomes the editor's own resize limit.
    return EditorSizeRules::minimumWorkspaceSize (workspaceNeeds());
}

juce::Point<int> IXENLimiterAudioProcessorEditorV2::minimumWindowSize() const
{
    auto needs = workspaceNeeds();
    // The current rail is left out of the answer. Otherwise the window's minimum would depend on
    // its present width and would move while the window is resized.
    needs.narrowRail = false;
    return EditorSizeRules::minimumWindowSize (needs);
}

//==============================================================================
void IXENLimiterAudioProcessorEditorV2::paint (juce::Graphics& g)
{
    // Ended in paintOverChildren, which runs after the children have painted, so the two have to
    // stay a pair.
    paintCost.begin();
    // Four plain strips: the outline as one shape would clip the whole editor on every repaint under it.
    auto frame = getLocalBounds();
    g.setColour (TC::Text::HINT);
    // Each strip is cut off before the next one is taken, so the corners belong to the top and
    // bottom strips and no pixel is painted twice.
    g.fillRect (frame.removeFromTop (1));
    g.fillRect (frame.removeFromBottom (1));
    g.fillRect (frame.removeFromLeft (1));
    g.fillRect (frame.removeFromRight (1));
}

// The window's whole paint, children included, counts as paced work: ticks that would only queue more paint
// wait while it is paid for.
void IXENLimiterAudioProcessorEditorV2::paintOverChildren (juce::Graphics&)
{
    paintCost.end();
}

WorkspaceLayout::Input IXENLimiterAudioProcessorEditorV2::layoutInput() const
{
    WorkspaceLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    // The same 50 and 180 as the rail and column widths in EditorSizeRules; the two have to agree
    // for the minimum sizes to fit the layout.
    in.navigationWidth = navigationMaster == nullptr || navigationPanel == nullptr ? 0 : navigationPanel->isRailMode() ? 50 : 180;
    const auto& areas = workAreas.state();
    // The layout knows three kinds of route, so the remaining ones share a single arrangement.
    in.route = areas.route == limiter ? WorkspaceLayout::RouteKind::limiter
             : areas.route == graphs  ? WorkspaceLayout::RouteKind::graphs
                                      : WorkspaceLayout::RouteKind::other;
    in.rightColumnOpen = areas.rightColumn;
    in.helpPanelVisible = areas.helpPanel;
    in.meterContainerVisible = areas.meters;
    in.driveRowLayout = areas.meterRow;
    in.limiterPanelVisible = areas.limiterPanel;
    in.drivePanelVisible = areas.drivePanel;
    in.reservePanelVisible = areas.testPanel;
    in.hasReservePanel = reservePanel != nullptr;
    in.hasLimiterSlotPanel = limiterSlotPanel != nullptr;
    in.hasWaveformContainer = waveformContainer != nullptr;
    in.hasGraphPanel = graphPanel != nullptr;
    // The widths the user wants. The layout may return a different width for the right column.
    in.rightColumnWidth = rightColumnWidth;
    in.limiterReserveWidth = limiterReserveWidth;

    // The graphs' own minimum widths count only on their page; on other routes the layout keeps
    // its defaults.
    if (in.route == WorkspaceLayout::RouteKind::graphs)
        if (auto* page = dynamic_cast<GraphPanel*> (graphPanel.get()))
            if (auto* inspector = dynamic_cast<GraphInspectorPanel*> (graphInspectorPanel.get()))
            {
                in.centralMinimumWidth = page->getMinimumWidth();
                // The 10 is the inspector's inset, 5 pixels on either side of its graph panel: a
                // panel that needs 300 makes the column need 310.
                in.rightColumnMinimumWidth = inspector->getGraphPanel().getMinimumWidth() + 10;
            }
    return in;
}

void IXENLimiterAudioProcessorEditorV2::resized()
{
    // The column's width is chosen when the editor's width changes; a layout at the same width (a route
    // change, the column's own switch) keeps the column as it is.
    if (navigationPanel != nullptr && getWidth() > 0 && getWidth() != railChosenAtWidth)
    {
        // Noted before the mode is set, so a nested layout at the same width does not choose
        // again. At 959 the rail is used, at 960 the full column.
        railChosenAtWidth = getWidth();
        navigationPanel->setRailMode (getWidth() < EditorSizeRules::railBelowWidth);
    }

    // Stays true until this method returns, so a graph that reports a new minimum width while it
    // is being placed does not start another layout.
    const juce::ScopedValueSetter<bool> inLayout (layingOut, true);
    const auto layout = WorkspaceLayout::compute (layoutInput());

    // Without a usable size nothing is placed and no size is saved. The model is changed directly
    // here, because applyChanges would lead back into this method.
    if (layout.laidOut)
    {
        // Whether the open right column has room is the window's to say; the inspector shows as the
        // model then says.
        if (workAreas.state().rightColumn)
            workAreas.apply (Change::set (Kind::rightColumnRoom, layout.graphInspector.visible));

        applyLayout (layout);
        sizePersistence.schedule();
    }

    // After the layout, because the room for the right column may just have changed the model.
    writeMirroredParameters();
    reportMinimumSizes();
}

// A graph added or removed, or a new arrangement, changes the width the graph page and its inspector keep.
void IXENLimiterAudioProcessorEditorV2::graphMinimumWidthChanged()
{
    // A report during a layout is dropped, as that layout is already placing the panels. On other
    // routes the graph widths play no part.
    if (layingOut || ! workAreas.state().graphPage())
        return;

    // A trial run: the layout is computed but not applied, and only a result that would move
    // something leads to a real one.
    const auto layout = WorkspaceLayout::compute (layoutInput());
    const auto movesPanel = [] (const std::unique_ptr<juce::Component>& panel, const WorkspaceLayout::Placement& placement)
    {
        // Hidden panels do not count, since their bounds are empty and would differ from the
        // computed place each time.
        return panel != nullptr && panel->isVisible() && placement.visible && panel->getBounds() != placement.bounds;
    };

    if (layout.laidOut && (layout.rightColumnAvailableWidth != rightColumnAvailableWidth || movesPanel (graphPanel, layout.central)
                           || movesPanel (graphInspectorPanel, layout.graphInspector)))
        resized();
}

void IXENLimiterAudioProcessorEditorV2::reportMinimumSizes()
{
    // The constrainer holds the limits for resizing the editor itself, while the window's minimum
    // below is for whoever owns the window.
    if (auto* ownLimits = getConstrainer())
    {
        const auto own = computeMinimumSize();

        // Set only when the minimum has changed, since this runs after each layout.
        if (own != juce::Point<int> (ownLimits->getMinimumWidth(), ownLimits->getMinimumHeight()))
            ownLimits->setSizeLimits (own.x, own.y, EditorSizeRules::maximumWidth, EditorSizeRules::maximumHeight);
    }

    const auto minimum = minimumWindowSize();

    if (minimum == reportedWindowMinimum)
        return;

    // Noted before the callback, so that a callback which resizes the editor, and so comes back
    // here, finds nothing new to report.
    reportedWindowMinimum = minimum;

    if (onMinimumWindowSizeChanged != nullptr)
        onMinimumWindowSizeChanged();
}

void IXENLimiterAudioProcessorEditorV2::applyLayout (const WorkspaceLayout::Result& layout)
{
    // A hidden component also gets empty bounds, so none of its old area remains. Raising it does
    // not take the keyboard focus.
    const auto place = [] (juce::Component* component, const WorkspaceLayout::Placement& placement, bool toFront)
    {
        if (component == nullptr)
            return;

        component->setBounds (placement.visible ? placement.bounds : juce::Rectangle<int>());
        component->setVisible (placement.visible);

        if (placement.visible && toFront)
            component->toFront (false);
    };

    if (backgroundContainer != nullptr)
    {
        backgroundContainer->setBounds (layout.background.bounds);
        backgroundContainer->toBack();
    }

    if (topBar != nullptr)
        topBar->setBounds (layout.topBar.bounds);

    if (bottomBar != nullptr)
    {
        bottomBar->setBounds (layout.bottomBar.bounds);
        // The menu's popup is placed relative to the bar and has to follow it.
        bottomBar->getMenu().updatePopupPosition();
    }

    // The window-button strip of the navigation column is collapsed here once the column is built.
    if (navigationMaster != nullptr)
        navigationMaster->setBounds (layout.navigation.bounds);

    // The width really used is taken over, so the next layout and the next drag start from what is
    // on screen. The two available widths are kept for the limits in the drag methods.
    rightColumnWidth = layout.rightColumnWidth;
    rightColumnAvailableWidth = layout.rightColumnAvailableWidth;
    limiterReserveAvailableWidth = layout.limiterReserveAvailableWidth;

    place (rightColumnDivider.get(), layout.rightColumnDivider, false);
    place (helpPanel.get(), layout.helpPanel, false);
    place (meterRow.get(), layout.meterRow, false);
    place (meterContainer.get(), layout.meterContainer, true);
    setVisibleIfExists (optimizationPanel.get(), false);

    const std::pair<juce::Component*, WorkspaceLayout::Central> centralPanels[] = {
        { graphPanel.get(), WorkspaceLayout::Central::graphPanel },
        { limiterSlotPanel.get(), WorkspaceLayout::Central::limiterSlotPanel },
        { waveformContainer.get(), WorkspaceLayout::Central::waveformContainer }
    };

    // The panel chosen for this route gets the central area; the other two get a default
    // placement.
    for (const auto& [panel, kind] : centralPanels)
        place (panel, kind == layout.centralPanel ? layout.central : WorkspaceLayout::Placement {}, true);

    // From here on the order matters: each visible panel is raised over the ones before it, so the
    // inspector ends on top of this group.
    place (multibandEditorPanel.get(), layout.multibandEditor, true);
    place (reservePanel.get(), layout.reservePanel, true);
    place (limiterReserveDivider.get(), layout.limiterReserveDivider, true);
    place (graphInspectorPanel.get(), layout.graphInspector, true);

    // These would otherwise lie under the panels raised above, so the visible ones are lifted
    // again.
    for (auto* component : { static_cast<juce::Component*> (meterRow.get()), static_cast<juce::Component*> (meterContainer.get()),
                             static_cast<juce::Component*> (helpPanel.get()), rightColumnDivider.get() })
        if (component != nullptr && component->isVisible())
            component->toFront (false);

    // Has to follow the placing, because the row counts as active only when it is visible.
    updateMeterActivity();
    // Last of all, since the calls above have lifted workspace panels over an open library or
    // drawer.
    enforceOverlayZOrder (true);
}

void IXENLimiterAudioProcessorEditorV2::enforceOverlayZOrder (bool relayout)
{
    if (libraryPanel != nullptr && libraryPanel->isVisible())
    {
        // The library is raised first and the top bar over it, then the drawers over both.
        libraryPanel->toFront (false);

        if (topBar != nullptr)
            topBar->toFront (false);
    }

    if (drawers != nullptr)
        drawers->toFront (relayout);
}

//==============================================================================
//==============================================================================
RightSlidePanelHost& IXENLimiterAudioProcessorEditorV2::openDrawer (Drawer drawer, const std::function<std::unique_ptr<juce::Component>()>& makePanel)
{
    return drawers->open (drawer, makePanel);
}

void IXENLimiterAudioProcessorEditorV2::hideDrawer (Drawer drawer) { drawers->hide (drawer); }

// The methods from here on name one drawer each and leave the making of its panel to the drawers
// object. That object is made early in the constructor and lasts until the destructor releases it,
// so it is not tested for null.
void IXENLimiterAudioProcessorEditorV2::openAudioSettingsDrawer() { drawers->openPanel (Drawer::audioSettings); }
void IXENLimiterAudioProcessorEditorV2::hideAudioSettingsDrawer() { drawers->hide (Drawer::audioSettings); }
void IXENLimiterAudioProcessorEditorV2::toggleAudioSettingsDrawer() { drawers->togglePanel (Drawer::audioSettings); }

void IXENLimiterAudioProcessorEditorV2::openOptimizationDataDrawer() { drawers->openPanel (Drawer::diagnostics); }
void IXENLimiterAudioProcessorEditorV2::hideOptimizationDataDrawer() { drawers->hide (Drawer::diagnostics); }
void IXENLimiterAudioProcessorEditorV2::toggleOptimizationDataDrawer() { drawers->togglePanel (Drawer::diagnostics); }

void IXENLimiterAudioProcessorEditorV2::openSettingsGeneralDrawer() { drawers->openPanel (Drawer::generalSettings); }
void IXENLimiterAudioProcessorEditorV2::hideSettingsGeneralDrawer() { drawers->hide (Drawer::generalSettings); }
void IXENLimiterAudioProcessorEditorV2::toggleSettingsGeneralDrawer() { drawers->togglePanel (Drawer::generalSettings); }

void IXENLimiterAudioProcessorEditorV2::showColorPanelPopup() { drawers->openPanel (Drawer::colourPanel); }
void IXENLimiterAudioProcessorEditorV2::hideColorPanelPopup() { drawers->hide (Drawer::colourPanel); }
void IXENLimiterAudioProcessorEditorV2::toggleColorPanelPopup() { drawers->togglePanel (Drawer::colourPanel); }

void IXENLimiterAudioProcessorEditorV2::setStandaloneHost (StandaloneHost* host)
{
    // Passed on to both users of the host; the editor keeps no copy in this method.
    drawers->setStandaloneHost (host);

    if (topBar != nullptr)
        topBar->setInputMute (host);
}

//==============================================================================
void IXENLimiterAudioProcessorEditorV2::updateMeterActivity()
{
    const auto& areas = workAreas.state();
    // The column follows the model alone, while the row also needs to be visible on screen.
    const auto columnActive = areas.meters && ! areas.meterRow;
    // A row the layout has hidden stops reading, so it starts from the newest frame when it shows again.
    const auto rowActive = areas.meters && areas.meterRow && meterRow != nullptr && meterRow->isVisible();

    if (meterContainer != nullptr)
    {
        meterContainer->setActive (columnActive);

        // The three sections are switched along with their container, so no section goes on
        // reading for a meter that is not shown.
        for (auto* section : { &meterContainer->getInputSection(), &meterContainer->getOutputSection(), &meterContainer->getDriveSection() })
            section->setMeterActive (columnActive);
    }

    if (meterRow != nullptr)
    {
        meterRow->setActive (rowActive);

        // The row has sections of its own, apart from the column's, so they need the same switch.
        for (auto* section : { &meterRow->getInputSection(), &meterRow->getOutputSection(), &meterRow->getDriveSection() })
            section->setMeterActive (rowActive);
    }
}

void IXENLimiterAudioProcessorEditorV2::parameterChanged (const juce::String& parameterId, float newValue)
{
    if (parameterId != "tooltip_enabled")
        return;

    // A boolean parameter comes as a number; above one half is on.
    applyTooltipSetting (newValue > 0.5f);
}

void IXENLimiterAudioProcessorEditorV2::applyTooltipSetting (bool enabled)
{
    if (tooltipWindow == nullptr)
        return;

    if (enabled)
    {
        tooltipWindow->attachToComponent (this);
    }
    else
    {
        // A tooltip on screen is taken away first, because detaching comes after and the setting
        // should act at once.
        tooltipWindow->hideAndClear();
        tooltipWindow->detachFromComponent (this);
    }
}

void IXENLimiterAudioProcessorEditorV2::localeChanged()
{
    MessageThreadCall::run (*this, [] (auto& editor)
    {
        // An editor that is neither in a parent nor on the desktop is not on screen, so there is
        // nothing to repaint.
        if (editor.getParentComponent() != nullptr || editor.isOnDesktop())
            editor.repaint();
    });
}
