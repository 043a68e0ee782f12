/*
 * Shows the chosen graphs of one panel mode as tiles and keeps the layout, the components and the
 * stored text in step. layoutState holds what the user chose; resized() solves it into
 * layoutResult and places tiles and dividers from that, and the button states follow from what the
 * result shows. User changes edit layoutState, call resized() and end in commitLayout(), which
 * stores the layout. A graph shown in its own window is refused a tile, and the relay reports
 * windows opening and closing. Tile and divider drags keep their state in members between their
 * begin and end calls, and drainTiles() feeds the tiles from the processor's buffers.
 */
#include "ui/visualisation/graphs/GraphPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "platform/ChildWindowHelper.h"
#include "platform/pacing/CostPacer.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"
#include "ui/visualisation/graphs/StereoRunningWindows.h"
#include "ui/visualisation/windows/DetachedWindows.h"

using namespace GraphLayout;

namespace
{
// Null for mobile and for values outside the enum, which getGraphTitle tests before the lookup.
const char* const* titleTable (int kind)
{
    switch (kind)
    {
        case GraphKind::vectorscope:  return LocaleStrings::windowbuttonpanel_vectorscope;
        case GraphKind::polar_sample: return LocaleStrings::windowbuttonpanel_polar_sample;
        case GraphKind::polar_level:  return LocaleStrings::windowbuttonpanel_polar_level;
        case GraphKind::spectrum:     return LocaleStrings::windowbuttonpanel_spectrum;
        case GraphKind::spectrogram:  return LocaleStrings::windowbuttonpanel_spectrogram;
        case GraphKind::waveform:     return LocaleStrings::windowbuttonpanel_waveform;
        case GraphKind::metering:     return LocaleStrings::windowbuttonpanel_metering;
        case GraphKind::loudness:     return LocaleStrings::windowbuttonpanel_loudness;
        default:                      return nullptr;
    }
}

juce::Rectangle<int> toRectangle (LayoutRect r) { return { r.x, r.y, r.w, r.h }; }
LayoutRect toLayoutRect (juce::Rectangle<int> r) { return { r.getX(), r.getY(), r.getWidth(), r.getHeight() }; }

// The right and bottom edges lie outside, so a point on the border of two touching tiles belongs
// to one of them: with x 0 and width 10, 9 is inside and 10 is not.
bool containsPoint (LayoutRect r, juce::Point<int> p)
{
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

} // namespace

//==============================================================================
void GraphPanel::DropIndicator::paint (juce::Graphics& g)
{
    // moveTileDrag sets fits before each repaint: the text colour marks a drop that would be
    // taken, red one that would be refused.
    const auto colour = fits ? TemplateConstantsV2::Text::PRIMARY : juce::Colour (0xFFE05555u);
    g.setColour (colour.withAlpha ((juce::uint8) 0x38));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xD9));
    // The 2-pixel line is centred on its path, so the inset of 1 keeps its outer half inside the
    // component.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) std::max (getWidth() - 2, 0), (float) std::max (getHeight() - 2, 0), 4.0f, 2.0f);
}

//==============================================================================
GraphPanel::ClickShield::ClickShield()
{
    // The shield takes clicks itself, but hitTest decides at each one whether it is there at all.
    setInterceptsMouseClicks (true, false);
}

// Called once the tiles have been laid out again, so that the shield lies over whatever button has
// moved under the resting pointer. The second click of a double click then does not remove another
// graph.
void GraphPanel::ClickShield::arm (juce::Rectangle<int> spot)
{
    pointerWhenArmed = juce::Desktop::getMousePosition();
    armedAtMs = CostPacer::messageThread().now();
    armed = true;
    setBounds (spot);
    setVisible (true);
    toFront (false);
}

bool GraphPanel::ClickShield::isArmed()
{
    // Once the pointer has moved at all, or a click would no longer make a double click, clicks go through
    // again for good.
    if (armed && (juce::Desktop::getMousePosition() != pointerWhenArmed
                  || CostPacer::messageThread().now() - armedAtMs >= juce::MouseEvent::getDoubleClickTimeout()))
        armed = false;
    return armed && isVisible();
}

bool GraphPanel::ClickShield::hitTest (int, int)
{
    // Returning false lets the mouse through to what lies below, so an expired shield can stay
    // visible without blocking anything.
    return isArmed();
}

// The pointer has left the spot, so the shield is hidden until the next arm().
void GraphPanel::ClickShield::mouseExit (const juce::MouseEvent&)
{
    armed = false;
    setVisible (false);
}

//==============================================================================
GraphPanel::GraphPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& owner,
                        juce::String activityId, PanelMode mode)
    : apvts (state), processor (owner), activityParameterId (std::move (activityId))
{
    // Any value but split counts as full. The mode is fixed from here on: layouts loaded later
    // have theirs overwritten with it.
    layoutState.mode = mode == split ? split : full;

    setBorderThickness (1.4f);
    setLookAndFeel (&lookAndFeel);
    LocaleManager::getInstance().addLocaleListener (this);

    auto makeButton = [] (const char* name)
    {
        auto b = std::make_unique<HorizontalButton> (name);
        // A click flips the button by itself, before toggleGraph has decided anything, which is
        // why toggleGraph ends by syncing the states again.
        b->setClickingTogglesState (true);
        b->setFontHeight (10.5f);
        return b;
    };
    vectorscopeTileButton = makeButton ("VectorscopeTile");
    polarSampleTileButton = makeButton ("PolarSampleTile");
    polarLevelTileButton = makeButton ("PolarLevelTile");
    spectrumTileButton = makeButton ("SpectrumTile");
    spectrogramTileButton = makeButton ("SpectrogramTile");
    waveformTileButton = makeButton ("WaveformTile");
    meteringTileButton = makeButton ("MeteringTile");
    // Loudness has a button class of its own because it carries a second, nested toggle, which
    // drives the loudnessMeterEnabled parameter.
    loudnessTileButton = std::make_unique<HorizontalButtonWToggle> ("LoudnessTile");
    loudnessTileButton->setClickingTogglesState (true);
    loudnessTileButton->setFontHeight (10.5f);
    loudnessTileButton->setNestedToggleEnabled (true);

    for (int k = 0; k < numPlaceableKinds; ++k)
    {
        // The click may arrive when the panel is gone, so the callback holds a weak reference and
        // asks alive() before it acts.
        juce::WeakReference<GraphPanel> weak (this);
        getGraphButton ((GraphKind) k).onClick = [weak, k]
        {
            if (auto* panel = weak.get(); panel != nullptr && panel->alive())
                panel->toggleGraph ((GraphKind) k);
        };
    }
    loudnessTileButton->onNestedToggle = [this] (bool on)
    {
        // The parameter is written only when it differs, so the host is not told of a change that
        // is none.
        if (auto* p = apvts.getParameter ("loudnessMeterEnabled"))
            if (std::abs (p->getValue() - (on ? 1.0f : 0.0f)) > 0.01f)
                p->setValueNotifyingHost (on ? 1.0f : 0.0f);
    };

    selectorBar = std::make_unique<GraphSelectorBar>();
    addAndMakeVisible (*selectorBar);
    std::vector<juce::Button*> buttonList;
    for (int k = 0; k < numPlaceableKinds; ++k)
        buttonList.push_back (&getGraphButton ((GraphKind) k));
    // The bar gets plain pointers in kind order; the panel keeps owning the buttons.
    selectorBar->setButtons (buttonList);
    selectorBar->resized();
    configureAdaptiveSelectorTitles();
    selectorBar->onCollapsedChanged = [this] (bool)
    {
        if (alive())
        {
            resized();
            repaint();
        }
    };

    // A mode with a single arrangement has no picker, so every use of macroPicker has to allow for
    // null.
    if (layoutState.macroPreference().size() > 1)
    {
        macroPicker = std::make_unique<RoundedDropDownContainer> (juce::String());
        macroPicker->setStyle ((RoundedDropDownContainer::Style) 2);
        macroPicker->setFontHeight (10.5f);
        addChildComponent (*macroPicker);
        updateMacroPickerItems();
        macroPicker->getComboBox().onChange = [this]
        {
            if (alive())
                chooseMacro (macroPicker->getComboBox().getSelectedItemIndex());
        };
    }

    dropIndicator = std::make_unique<DropIndicator>();
    // The indicator lies over the tiles and must not take the mouse from them.
    dropIndicator->setInterceptsMouseClicks (false, false);
    addChildComponent (*dropIndicator);
    clickShield = std::make_unique<ClickShield>();
    addChildComponent (*clickShield);

    if (auto* p = apvts.getRawParameterValue ("loudnessMeterEnabled"))
        loudnessTileButton->setNestedToggleState (p->load() > 0.5f);

    // Needs the buttons, the bar and the picker, so it comes after they are made.
    localeChanged();
    refreshThemeColours();

    // The relay reports these parameters: the loudness toggle, one window button per graph and,
    // where given, the activity parameter.
    juce::StringArray watched { "loudnessMeterEnabled" };
    for (int k = 0; k < numPlaceableKinds; ++k)
        watched.add (DetachedWindows::buttonParameterFor ((GraphKind) k));
    if (activityParameterId.isNotEmpty())
    {
        watched.add (activityParameterId);
        // Read before the layout is loaded, because hostGraphTile hands graphsActive to each tile
        // it makes.
        if (auto* p = apvts.getRawParameterValue (activityParameterId))
            graphsActive = p->load() > 0.5f;
    }
    if (graphsActive)
        drainTick.start (drainPeriodMs);
    parameterRelay = std::make_unique<ParameterChangeRelay> (apvts, watched, [this] (const juce::String& id, float value) { parameterChanged (id, value); });

    // Comes late because it makes tiles, collapses the bar and sets button states, all of which
    // must exist by now.
    loadInitialLayout();
    applyPickerSelection();
    // Recorded without calling onMinimumWidthChanged, so the first report is made for a width that
    // differs from this one.
    reportedMinimumWidth = getMinimumWidth();
    processor.getGraphDefaultsBroadcaster().addChangeListener (this);
}

GraphPanel::~GraphPanel()
{
    // First everything that calls in from outside is stopped: the tick, the listeners and the
    // relay. Then the callbacks of the child components are cleared, and only then are the tiles
    // destroyed, so nothing calls into a panel that is half taken down.
    drainTick.stop();
    processor.getGraphDefaultsBroadcaster().removeChangeListener (this);
    LocaleManager::getInstance().removeLocaleListener (this);
    parameterRelay.reset();
    if (macroPicker != nullptr)
        macroPicker->getComboBox().onChange = nullptr;
    for (auto& tile : tiles)
        tile->clearCallbacks();
    for (auto& d : dividers)
        d->clearCallbacks();
    for (int k = 0; k < numPlaceableKinds; ++k)
        getGraphButton ((GraphKind) k).onClick = nullptr;
    loudnessTileButton->onNestedToggle = nullptr;
    selectorBar->onCollapsedChanged = nullptr;
    tiles.clear();
    retiredTiles.clear();
    // A component must let go of its look-and-feel before that object is destroyed, and
    // lookAndFeel belongs to this panel.
    setLookAndFeel (nullptr);
}

// Returns a reference and so needs a button for every value; mobile and unknown kinds share the
// loudness button.
juce::Button& GraphPanel::getGraphButton (GraphKind kind) const
{
    switch (kind)
    {
        case GraphKind::vectorscope:  return *vectorscopeTileButton;
        case GraphKind::polar_sample: return *polarSampleTileButton;
        case GraphKind::polar_level:  return *polarLevelTileButton;
        case GraphKind::spectrum:     return *spectrumTileButton;
        case GraphKind::spectrogram:  return *spectrogramTileButton;
        case GraphKind::waveform:     return *waveformTileButton;
        case GraphKind::metering:     return *meteringTileButton;
        case GraphKind::loudness:
        case GraphKind::mobile:
        default:                      return *loudnessTileButton;
    }
}

// Tries the instance's own layout, then the user default if new instances are set to use the last
// one. The first text that parses wins; when none does, the panel stays empty. Nothing is
// committed here.
void GraphPanel::loadInitialLayout()
{
    juce::StringArray candidates { Store::loadInstance (apvts, layoutState.mode) };
    if (Store::getNewInstanceLayout() == Store::lastUsed)
        candidates.add (Store::loadUserDefault (layoutState.mode));

    for (auto& text : candidates)
    {
        // A fresh state for each candidate. Text that holds no layout counts like an empty one, so
        // the next candidate gets its turn.
        GraphLayoutState parsed;
        if (text.isEmpty() || ! parse (text.toStdString(), parsed))
            continue;
        parsed.mode = layoutState.mode;
        layoutState = parsed;

        // Walks a copy, because removeEntries changes the list itself. A graph that gets no tile,
        // such as one already showing in its window, loses its entry.
        for (auto entry : std::vector<GraphEntry> (layoutState.graphs))
            if (! hostGraphTile (entry.kind))
                layoutState.removeEntries (entry.kind);
        if (! tiles.empty())
            setBarCollapsed (true);
        syncButtonStates();
        selectorBar->resized();
        return;
    }
}

//==============================================================================
juce::String GraphPanel::getGraphTitle (GraphKind kind) const
{
    if (kind == GraphKind::mobile)
        return "MOBILE";
    if (const auto* table = titleTable (kind))
        return LocaleStrings::getLocalizedText (table, apvts);
    return {};
}

GraphPanel::GraphTile* GraphPanel::findTile (GraphKind kind) const noexcept
{
    for (auto& tile : tiles)
        if (tile->getKind() == kind)
            return tile.get();
    return nullptr;
}

// True when the panel holds a tile of this kind afterwards, whether new or already there. It
// neither adds an entry to layoutState nor places the tile: the caller adds the entry first and
// calls resized() after.
bool GraphPanel::hostGraphTile (GraphKind kind)
{
    if (findTile (kind) != nullptr)
        return true;
    // A graph that shows in its window gets no tile, so it does not appear twice.
    if (kind < 0 || kind >= numPlaceableKinds || DetachedWindows::showsInWindow (processor, kind))
        return false;

    auto content = GraphContentFactory::create (kind, GraphContentFactory::Host::tile, apvts, processor);
    auto tile = std::make_unique<GraphTile> (kind, getGraphTitle (kind), std::move (content));
    auto& lm = LocaleManager::getInstance();
    tile->getTitleLabel().setTooltip (lm.getString ("graphpanel_move_tooltip"));
    tile->getLockButton().setStateTexts (lm.getString ("graphpanel_lock_button"), lm.getString ("graphpanel_lock_button"));
    tile->getLockButton().setTooltip (lm.getString ("graphpanel_lock_tooltip"));
    tile->getOpenButton().setStateTexts (lm.getString ("graphpanel_open_button"), lm.getString ("graphpanel_open_button"));
    tile->getOpenButton().setTooltip (lm.getString ("graphpanel_open_tooltip"));
    tile->getRemoveButton().setTooltip (lm.getString ("graphpanel_remove_tooltip"));

    // guarded wraps an action so that it runs with the panel as its first argument, and only while
    // the panel exists and is alive. The actions therefore capture the kind and not this.
    juce::WeakReference<GraphPanel> weak (this);
    auto guarded = [weak] (auto action)
    {
        return [weak, action] (auto... args)
        {
            if (auto* panel = weak.get(); panel != nullptr && panel->alive())
                action (*panel, args...);
        };
    };
    // Captured by reference because removeGraphFromOwnButton needs the button's position. The tile
    // that holds the callbacks also provides the buttons, so they last as long as each other.
    auto& removeButton = tile->getRemoveButton();
    auto& openButton = tile->getOpenButton();
    tile->onRemoveClicked = guarded ([kind, &removeButton] (GraphPanel& p) { p.removeGraphFromOwnButton (kind, removeButton, false); });
    tile->onOpenClicked = guarded ([kind, &openButton] (GraphPanel& p) { p.removeGraphFromOwnButton (kind, openButton, true); });
    tile->onLockToggled = guarded ([kind] (GraphPanel& p, bool lock) { p.toggleTileLock (kind, lock); });
    tile->onTitleDragStart = guarded ([kind] (GraphPanel& p) { p.beginTileDrag (kind); });
    tile->onTitleDrag = guarded ([kind] (GraphPanel& p, juce::Point<int> at) { p.moveTileDrag (kind, at); });
    tile->onTitleDragEnd = guarded ([kind] (GraphPanel& p, juce::Point<int> at) { p.endTileDrag (kind, at); });

    // Reads the lock from the entry, which is why addGraph adds the entry before it asks for the
    // tile.
    const auto* entry = layoutState.findEntry (kind);
    tile->setLocked (entry != nullptr && entry->locked);

    // Must come before the tile is moved into the list, since the local pointer is empty after
    // that.
    setTileGraphActive (*tile, graphsActive);
    addAndMakeVisible (*tile);
    tiles.push_back (std::move (tile));
    return true;
}

// Applies to the kinds up to waveform; metering and loudness are left alone, as is content that is
// no GraphFrameSink. A sink already in the wanted state is not told again.
void GraphPanel::setTileGraphActive (GraphTile& tile, bool active)
{
    if (auto* sink = dynamic_cast<GraphFrameSink*> (tile.getContent()))
        if (tile.getKind() <= GraphKind::waveform && sink->isGraphActive() != active)
            sink->setGraphActive (active);
}

// False when no window could be opened, which removeGraphFromOwnButton takes as a reason to keep
// the tile.
bool GraphPanel::openStandaloneWindow (GraphKind kind)
{
    auto* window = DetachedWindows::open (processor, kind, this);
    if (window == nullptr)
        return false;
    ChildWindowHelper::orderWindowAboveParent (window, getTopLevelComponent(),
                                               fallbackWindowParent != nullptr ? fallbackWindowParent() : nullptr);
    return true;
}

// Also serves a graph that has an entry but no tile: the loop then finds nothing and the entry
// still goes. The new layout is committed at the end.
void GraphPanel::removeGraph (GraphKind kind)
{
    for (auto it = tiles.begin(); it != tiles.end();)
    {
        if ((*it)->getKind() == kind)
        {
            // The call may come from a button inside this very tile. Destroying the tile here
            // would destroy the object whose callback is running, so it is handed to retireTile.
            retireTile (std::move (*it));
            it = tiles.erase (it);
        }
        else
        {
            ++it;
        }
    }
    layoutState.removeEntries (kind);
    // With the last tile gone the bar opens again, so that the graph buttons are at hand.
    if (selectorBar->isCollapsed() && tiles.empty())
        setBarCollapsed (false);
    syncButtonStates();
    selectorBar->resized();
    resized();
    repaint();
    commitLayout();
}

// X and OPEN take their own tile away; the spot the pointer rests on then holds another tile's button.
void GraphPanel::removeGraphFromOwnButton (GraphKind kind, juce::Button& button, bool openWindow)
{
    // Measured first, because afterwards the button no longer has its place in the panel.
    const auto spot = getLocalArea (&button, button.getLocalBounds());
    // The window comes before the removal: if it does not open, the tile stays where it is.
    if (openWindow && ! openStandaloneWindow (kind))
        return;
    removeGraph (kind);
    clickShield->arm (spot);
}

// A graph button shows whether its graph is shown, in a tile of this panel or in its window, and a click
// takes it away from where it shows or, when it shows nowhere, shows it. A graph chosen but left out for
// want of room shows nowhere.
void GraphPanel::toggleGraph (GraphKind kind)
{
    // Of the three cases, a graph that has an entry but was left out for want of room falls to
    // addGraph, which tries to place it again.
    if (showsTile (kind))
        removeGraph (kind);
    else if (DetachedWindows::showsInWindow (processor, kind))
        DetachedWindows::closeAndTurnOff (processor, kind);
    else
        addGraph (kind);
    syncButtonStates();
    selectorBar->resized();
}

// When the graph has appeared in its window, its tile goes, and so does an entry that had been
// left without room.
void GraphPanel::windowParameterChanged (GraphKind kind, bool shownInWindow)
{
    if (shownInWindow && (findTile (kind) != nullptr || layoutState.findEntry (kind) != nullptr))
        removeGraph (kind);
    syncButtonStates();
    selectorBar->resized();
}

void GraphPanel::retireTile (std::unique_ptr<GraphTile> tile)
{
    tile->clearCallbacks();
    tile->setVisible (false);
    removeChildComponent (tile.get());
    // Kept here until the posted call runs, by which time the callback that led here has returned.
    // The destructor clears the list as well.
    retiredTiles.push_back (std::move (tile));

    MessageThreadCall::post (*this, [] (GraphPanel& panel) { panel.retiredTiles.clear(); });
}

// Gives the graph a tile if it fits beside the others and opens its window otherwise. The entry is
// added on trial, so each way out without a tile has to take it away again.
void GraphPanel::addGraph (GraphKind kind)
{
    if (showsTile (kind) || DetachedWindows::showsInWindow (processor, kind))
    {
        syncButtonStates();
        selectorBar->resized();
        return;
    }

    // Since the graph shows no tile, an existing entry means it was left out earlier. That entry
    // is used as it is, with its region, lock and weight; a new one starts in hero, unlocked, with
    // weight 1.
    const auto leftOut = layoutState.findEntry (kind) != nullptr;
    auto without = layoutState;
    without.removeEntries (kind);
    if (! leftOut)
        layoutState.graphs.push_back ({ kind, hero, false, false, 1.0f, 0 });

    // An area without width or height counts as no room, so the graph goes to its window.
    const auto area = getTileArea();
    const auto fits = area.getWidth() > 0 && area.getHeight() > 0 && fitsBesideTheOthers (without, layoutState, kind, toLayoutRect (area));

    if (! fits)
    {
        // It shows in its window instead, and the panel keeps no entry of it.
        if (leftOut)
            removeGraph (kind);
        else
            layoutState.removeEntries (kind);
        openStandaloneWindow (kind);
        syncButtonStates();
        selectorBar->resized();
        return;
    }

    // A tile that was merely hidden is found and used again; if none can be made, the entry is
    // dropped.
    if (! hostGraphTile (kind))
    {
        layoutState.removeEntries (kind);
        syncButtonStates();
        selectorBar->resized();
        return;
    }

    // The first tile collapses the bar to leave the graphs more room. A bar that is already
    // collapsed is left alone.
    if (tiles.size() == 1 && ! selectorBar->isCollapsed())
        setBarCollapsed (true);
    syncButtonStates();
    selectorBar->resized();
    resized();
    // Follows resized() because it copies the divider values of the solve just made.
    if (area.getWidth() > 0 && area.getHeight() > 0)
        freezeSplitDividers();
    repaint();
    commitLayout();
}

// A graph fits when it gets a tile and every graph that had one keeps it: the solver places the
// spectrogram first, so without the second check it could push the user's tiles out.
bool GraphPanel::fitsBesideTheOthers (const GraphLayoutState& without, const GraphLayoutState& with, GraphKind kind, LayoutRect area)
{
    const auto trial = layoutSelectingMacro (with, area, { false, true });
    if (trial.isHidden (kind))
        return false;
    // Graphs hidden before do not count against the new one. If metering was already left out,
    // adding waveform may leave it out again; if metering had a tile and would lose it, waveform
    // is refused.
    const auto before = layoutSelectingMacro (without, area, { false, true });
    for (auto hidden : trial.hidden)
        if (! before.isHidden (hidden))
            return false;
    return true;
}

// Having a tile component is not enough: the last solve must have placed it. The answer is
// therefore only as fresh as the last resized().
bool GraphPanel::showsTile (GraphKind kind) const noexcept
{
    return findTile (kind) != nullptr && layoutResult.findTile (kind) != nullptr;
}

// Sets every button from what is really shown and tells whether any changed, which lets resized()
// lay the bar out again only when needed. Sent without notification, so that it does not act like
// a click.
bool GraphPanel::syncButtonStates()
{
    auto changed = false;
    for (int k = 0; k < numPlaceableKinds; ++k)
    {
        const auto shown = showsTile ((GraphKind) k) || DetachedWindows::showsInWindow (processor, (GraphKind) k);
        auto& button = getGraphButton ((GraphKind) k);
        changed = changed || button.getToggleState() != shown;
        if (auto* h = dynamic_cast<HorizontalButton*> (&button))
            h->setToggleState (shown, juce::dontSendNotification);
        else
            button.setToggleState (shown, juce::dontSendNotification);
    }
    return changed;
}

void GraphPanel::setBarCollapsed (bool collapsed)
{
    selectorBar->setCollapsed (collapsed);
}

// Copies the solved position of each movable divider between regions into layoutState, so that the
// next change does not shift the regions. Dividers between tiles are skipped, as weights stand for
// them. It reads layoutResult and so must run while that still matches the screen.
void GraphPanel::freezeSplitDividers()
{
    for (auto& d : layoutResult.dividers)
        if (d.betweenTiles == 0 && d.minValue < d.maxValue)
            layoutState.setDivider (d.macro, d.divider, d.value);
}

// The last step of every change by the user. A divider drag calls it once, on release, not at each
// movement.
void GraphPanel::commitLayout()
{
    Store::commit (apvts, layoutState);
    reportMinimumWidth();
}

// The callback runs only when the width differs from the last one reported, so it can be called
// after any change.
void GraphPanel::reportMinimumWidth()
{
    const auto width = getMinimumWidth();
    if (width == reportedMinimumWidth)
        return;
    reportedMinimumWidth = width;
    if (onMinimumWidthChanged != nullptr)
        onMinimumWidthChanged();
}

//==============================================================================
int GraphPanel::barPreferredHeight() const
{
    return selectorBar->getPreferredHeight (std::max (getWidth() - 16, 0));
}

// An 8-pixel margin all round and a gap of up to 12 below the bar. With a panel of 400 by 300 and
// a bar of 30, the result is x 8, y 50, 384 wide and 242 high. In a low panel the bar is served
// first, then the gap, and the height ends at 0 rather than below it.
juce::Rectangle<int> GraphPanel::areaBelowBar() const
{
    const auto a = std::max (getHeight() - 16, 0);
    const auto b = std::min (a, barPreferredHeight());
    const auto g = std::min (a - b, 12);
    return { 8, 8 + b + g, std::max (getWidth() - 16, 0), a - b - g };
}

juce::Rectangle<int> GraphPanel::getTileArea() const
{
    auto area = areaBelowBar();

    // The arrangement picker gets a strip of its own below the tiles rather than lying over them.
    if (showsMacroPicker (area))
        area.removeFromBottom (macroPickerStrip);

    return area;
}

// Solves in a square of 16384 pixels, so that the present size of the panel does not affect the
// answer, and adds the two side margins. Without tiles there is no demand.
int GraphPanel::getMinimumWidth() const
{
    if (tiles.empty())
        return 0;
    const auto result = layoutSelectingMacro (layoutState, { 0, 0, 1 << 14, 1 << 14 }, { true, true });
    return result.minimum.w + 16;
}

// Expects the area with the picker's strip still in it. 188 is the picker's width of 168 with 10
// pixels on each side, and at least 44 pixels of height must be left for the tiles.
bool GraphPanel::showsMacroPicker (juce::Rectangle<int> areaWithPicker) const
{
    return macroPicker != nullptr && ! tiles.empty() && areaWithPicker.getWidth() >= 188 && areaWithPicker.getHeight() >= 44 + macroPickerStrip;
}

// Handles are made on demand and kept. Each stays tied to its index in layoutResult.dividers,
// which it passes to beginDividerDrag.
ColumnResizeDividerComponent& GraphPanel::getOrCreateDivider (int index)
{
    while ((int) dividers.size() <= index)
    {
        auto handle = std::make_unique<ColumnResizeDividerComponent>();
        // Taken before the push, so it is the handle's own position in the list.
        const auto i = (int) dividers.size();
        juce::WeakReference<GraphPanel> weak (this);
        handle->onDragStart = [weak, i] { if (auto* p = weak.get(); p != nullptr && p->alive()) p->beginDividerDrag (i); };
        handle->onDrag = [weak] (int d) { if (auto* p = weak.get(); p != nullptr && p->alive()) p->dragDivider (d); };
        handle->onDragEnd = [weak] { if (auto* p = weak.get(); p != nullptr && p->alive()) p->endDividerDrag(); };
        addAndMakeVisible (*handle);
        dividers.push_back (std::move (handle));
    }
    return *dividers[(size_t) index];
}

ColumnResizeDividerComponent* GraphPanel::getDivider (int index) const noexcept
{
    return index >= 0 && index < (int) dividers.size() ? dividers[(size_t) index].get() : nullptr;
}

// The one place where the layout is solved and the components follow it. A change to layoutState
// shows on screen only after this has run, and showsTile, the drags and the locks all work from
// the result it leaves.
void GraphPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    selectorBar->setBounds (8, 8, std::max (w - 16, 0), std::min (std::max (h - 16, 0), barPreferredHeight()));

    const auto area = getTileArea();
    // Emptied first: without tiles or room nothing counts as placed, and all divider handles are
    // hidden below.
    layoutResult = {};
    if (! tiles.empty() && area.getWidth() > 0 && area.getHeight() > 0)
        layoutResult = layoutSelectingMacro (layoutState, toLayoutRect (area), { false, true });

    for (auto& tile : tiles)
    {
        if (const auto* placed = layoutResult.findTile (tile->getKind()))
        {
            tile->setBounds (toRectangle (placed->bounds));
            tile->setVisible (true);
        }
        else
        {
            // The tile and its entry stay, so the graph returns by itself when a later solve finds
            // room for it.
            tile->setBounds ({});
            tile->setVisible (false);
        }
    }

    // What the layout leaves out shows nowhere: its button goes out with it, and comes back on with it.
    if (syncButtonStates())
        selectorBar->resized();

    for (size_t i = 0; i < layoutResult.dividers.size(); ++i)
    {
        const auto& entry = layoutResult.dividers[i];
        auto& handle = getOrCreateDivider ((int) i);
        handle.setHorizontal (! entry.vertical);
        handle.repaint();
        handle.setBounds (toRectangle (entry.bounds));
        // A divider without any range stays visible but lets the mouse through, so no drag can
        // start on it.
        handle.setInterceptsMouseClicks (entry.maxValue > entry.minValue, false);
        handle.setVisible (true);
        handle.toFront (false);
    }
    // Handles left over from a layout with more dividers are hidden and kept for later use.
    for (auto i = layoutResult.dividers.size(); i < dividers.size(); ++i)
    {
        dividers[i]->setVisible (false);
        dividers[i]->setBounds ({});
    }

    if (macroPicker != nullptr)
    {
        const auto below = areaBelowBar();
        const auto visible = showsMacroPicker (below);
        macroPicker->setVisible (visible);
        if (visible)
        {
            // With nothing pinned, the macro is the solver's choice, and its name appears in
            // brackets behind the automatic item. The list is rebuilt only when that choice
            // changes, since resized() runs at every step of a divider drag.
            if (! layoutState.pinned && (! lastAutoMacroKnown || lastAutoMacro != layoutResult.macro))
            {
                lastAutoMacro = layoutResult.macro;
                lastAutoMacroKnown = true;
                updateMacroPickerItems();
            }
            // 29 is the picker's height of 24 and 5 pixels of space below it.
            macroPicker->setBounds (below.getX() + 10, below.getBottom() - 29, 168, 24);
            macroPicker->toFront (false);
        }
    }
}

void GraphPanel::paintContent (juce::Graphics& g)
{
    // The message stands in for the tiles, so one hosted tile is enough to suppress it, even a
    // tile that the layout left out.
    if (! tiles.empty())
        return;
    const auto a = std::max (getHeight() - 16, 0);
    const auto b = std::min (a, selectorBar->getHeight());
    const auto gap = std::min (a - b, 12);
    g.setColour (TemplateConstantsV2::Text::SECONDARY.withAlpha ((juce::uint8) 0xBF));
    g.setFont (juce::Font (14.0f, juce::Font::plain));
    g.drawFittedText (LocaleManager::getInstance().getString ("graphpanel_empty_message"),
                      { 20, b + gap + 20, std::max (getWidth() - 40, 0), std::max (a - b - gap - 24, 0) },
                      juce::Justification::centred, 2);
}

//==============================================================================
void GraphPanel::drainGraph (GraphTile& tile)
{
    // Content that is no GraphFrameSink has nothing to be fed here.
    auto* sink = dynamic_cast<GraphFrameSink*> (tile.getContent());
    if (sink == nullptr)
        return;

    const auto rate = processor.getSampleRate();
    switch (tile.getKind())
    {
        case GraphKind::vectorscope:
            if (! sink->isGraphActive())
                sink->setGraphActive (true);
            sink->drain (processor.vectorscopeBuffer, 1, drainLimit);
            break;
        case GraphKind::polar_sample:
            sink->drain (processor.polarSampleBuffer, 2, drainLimit);
            break;
        case GraphKind::polar_level:
            sink->drain (processor.polarLevelBuffer, 2, drainLimit);
            break;
        case GraphKind::spectrum:
        case GraphKind::spectrogram:
        {
            const auto spectrogram = tile.getKind() == GraphKind::spectrogram;
            if (! sink->isGraphActive())
                sink->setGraphActive (true);
            // The rate is 0 until the processor has been given one; the sink then keeps what it
            // has.
            if (rate > 0.0)
                sink->setSampleRate (rate);
            // Spectrum and spectrogram both read fftBuffer, so each has a cursor of its own. The
            // spectrogram may take the buffer's whole capacity in one go, while the spectrum stops
            // at drainLimit.
            const auto fftCursor = spectrogram ? 4 : 2;
            sink->drain (processor.fftBuffer, fftCursor,
                         spectrogram ? SharedVisualization::SharedFFTBuffer::capacity : drainLimit);
            break;
        }
        case GraphKind::waveform:
            // The waveform is only switched on and told the rate here; no buffer is drained for
            // it.
            if (! sink->isGraphActive())
                sink->setGraphActive (true);
            if (rate > 0.0)
                sink->setSampleRate (rate);
            break;
        case GraphKind::metering:
        case GraphKind::loudness:
        case GraphKind::mobile:
        default:
            break;
    }
}

void GraphPanel::drainTiles()
{
    for (auto& tile : tiles)
        drainGraph (*tile);
}

// Starts or stops the tick and passes the state on to the tiles. Tiles made later read
// graphsActive in hostGraphTile.
void GraphPanel::setGraphsActive (bool active)
{
    if (active == graphsActive)
        return;
    graphsActive = active;
    if (graphsActive)
        drainTick.start (drainPeriodMs);
    else
        drainTick.stop();
    for (auto& tile : tiles)
        setTileGraphActive (*tile, graphsActive);
}

// Message thread, from the relay.
void GraphPanel::parameterChanged (const juce::String& id, float value)
{
    if (id == "loudnessMeterEnabled")
    {
        // When the change came from the button itself, the state already matches and nothing is
        // repainted.
        if (alive() && loudnessTileButton->getNestedToggleState() != (value > 0.5f))
        {
            loudnessTileButton->setNestedToggleState (value > 0.5f);
            loudnessTileButton->repaint();
        }
    }
    else if (activityParameterId.isNotEmpty() && id == activityParameterId)
    {
        setGraphsActive (value > 0.5f);
    }
    else
    {
        // What remains are the window parameters, one per kind; a value above 0.5 means that the
        // graph shows in its window.
        for (int k = 0; k < numPlaceableKinds; ++k)
            if (id == DetachedWindows::buttonParameterFor ((GraphKind) k))
                windowParameterChanged ((GraphKind) k, value > 0.5f);
    }
}

void GraphPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The message says nothing about what changed, so the whole layout is read again.
    if (source == &processor.getGraphDefaultsBroadcaster())
        reloadLayoutFromProperty();
}

void GraphPanel::reloadLayoutFromProperty()
{
    // Tiles are destroyed at once here rather than retired, as the call comes from the broadcaster
    // and not from a button inside a tile.
    for (auto& tile : tiles)
        tile->clearCallbacks();
    while (! tiles.empty())
        tiles.pop_back();

    // The old result and any drag under way refer to tiles that no longer exist. With the flags
    // cleared, late move and end calls return without effect.
    layoutResult = {};
    activeDivider = {};
    dividerDragActive = false;
    tileDragActive = false;
    dropIndicator->setVisible (false);

    // Saved because layoutState is replaced as a whole. If the instance has no readable layout the
    // panel becomes empty; the user default is not consulted here, unlike in loadInitialLayout.
    const auto mode = layoutState.mode;
    GraphLayoutState parsed;
    const auto text = Store::loadInstance (apvts, mode);
    if (text.isNotEmpty() && parse (text.toStdString(), parsed))
        layoutState = parsed;
    else
        layoutState = {};
    layoutState.mode = mode;

    // A copy again, since refused kinds are removed from the list during the walk.
    for (auto entry : std::vector<GraphEntry> (layoutState.graphs))
        if (! hostGraphTile (entry.kind))
            layoutState.removeEntries (entry.kind);

    setBarCollapsed (! tiles.empty());
    applyPickerSelection();
    syncButtonStates();
    selectorBar->resized();
    resized();
    repaint();
    // Only the width is reported: the layout was just read from the store, so it is not committed
    // back.
    reportMinimumWidth();
}

//==============================================================================
void GraphPanel::localeChanged()
{
    // alive() is asked inside the call, at the moment the texts are about to be set.
    MessageThreadCall::run (*this, [] (GraphPanel& panel)
    {
        if (panel.alive())
            panel.applyLocale();
    });
}

void GraphPanel::applyLocale()
{
    // Indexed by GraphKind, so the order matters. The null stands for spectrogram, whose tooltip
    // is taken from LocaleStrings in the loop below.
    const char* const* tooltipTables[] = { TooltipStrings::window_vectorscope, TooltipStrings::window_polar_sample,
                                           TooltipStrings::window_polar_level, TooltipStrings::window_spectrum, nullptr,
                                           TooltipStrings::window_waveform, TooltipStrings::window_metering,
                                           TooltipStrings::window_loudness };
    auto& lm = LocaleManager::getInstance();
    for (int k = 0; k < numPlaceableKinds; ++k)
    {
        const auto text = LocaleStrings::getLocalizedText (titleTable (k), apvts);
        auto& button = getGraphButton ((GraphKind) k);
        // The loudness button is of another class and is the one that reaches the else branch.
        if (auto* h = dynamic_cast<HorizontalButton*> (&button))
            h->setStateTexts (text, text);
        else
            loudnessTileButton->setStateTexts (text, text);
        button.setTooltip (tooltipTables[k] != nullptr ? TooltipStrings::getTooltipText (tooltipTables[k], apvts)
                                                       : LocaleStrings::getLocalizedText (LocaleStrings::tooltip_window_spectrogram, apvts));
    }
    configureAdaptiveSelectorTitles();

    for (auto& tile : tiles)
    {
        // The same texts that hostGraphTile gives a new tile. A text added there has to be added
        // here too, or it keeps the old language.
        tile->getTitleLabel().setText (getGraphTitle (tile->getKind()), juce::dontSendNotification);
        tile->getTitleLabel().setTooltip (lm.getString ("graphpanel_move_tooltip"));
        tile->getOpenButton().setStateTexts (lm.getString ("graphpanel_open_button"), lm.getString ("graphpanel_open_button"));
        tile->getOpenButton().setTooltip (lm.getString ("graphpanel_open_tooltip"));
        tile->getLockButton().setStateTexts (lm.getString ("graphpanel_lock_button"), lm.getString ("graphpanel_lock_button"));
        tile->getLockButton().setTooltip (lm.getString ("graphpanel_lock_tooltip"));
        tile->getRemoveButton().setTooltip (lm.getString ("graphpanel_remove_tooltip"));
        tile->resized();  // the header's buttons take their new labels' widths
    }

    updateMacroPickerItems();
    syncButtonStates();
    selectorBar->resized();
    resized();
    repaint();
}

// The spectrogram button gets a full and a compact title. Both have to be handed over again after
// a change of language.
void GraphPanel::configureAdaptiveSelectorTitles()
{
    if (selectorBar == nullptr || spectrogramTileButton == nullptr)
        return;
    selectorBar->setAdaptiveText (spectrogramTileButton.get(),
                                  LocaleStrings::getLocalizedText (LocaleStrings::windowbuttonpanel_spectrogram, apvts),
                                  LocaleStrings::getLocalizedText (LocaleStrings::windowbuttonpanel_spectrogram_compact, apvts));
}

void GraphPanel::refreshThemeColours()
{
    // Buttons whose class is not ThemeRefreshable are passed over.
    for (int k = 0; k < numPlaceableKinds; ++k)
        if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (&getGraphButton ((GraphKind) k)))
            themed->refreshThemeColours();
    selectorBar->refreshThemeColours();
    if (macroPicker != nullptr)
        macroPicker->refreshThemeColours();
    for (auto& tile : tiles)
        tile->refreshThemeColours();
    repaint();
}

// Item 0 is the automatic choice and the macros follow in the order of macroPreference(), so item
// n stands for list[n - 1]. applyPickerSelection and chooseMacro count on this.
void GraphPanel::updateMacroPickerItems()
{
    if (macroPicker == nullptr)
        return;
    auto autoText = LocaleStrings::getLocalizedText (LocaleStrings::graphpanel_layout_auto, apvts);
    auto nameOf = [this] (MacroId id) -> juce::String
    {
        if (id == heroColumnBands)
            return LocaleStrings::getLocalizedText (LocaleStrings::graphpanel_layout_hero_column_bands, apvts);
        if (id == heroOverBandsFullColumn)
            return LocaleStrings::getLocalizedText (LocaleStrings::graphpanel_layout_hero_over_bands_full_column, apvts);
        if (id == stack)
            return "stack";
        return {};
    };
    if (lastAutoMacroKnown)
        autoText << " (" << nameOf (lastAutoMacro) << ")";
    juce::StringArray items { autoText };
    for (auto id : layoutState.macroPreference())
        items.add (nameOf (id));

    // The handler is taken off while the items are replaced. Otherwise a change of selection
    // during the rebuild could pass for the user's choice and be committed as a layout change.
    const auto previous = macroPicker->getComboBox().onChange;
    macroPicker->getComboBox().onChange = nullptr;
    macroPicker->setItems (items);
    macroPicker->getComboBox().onChange = previous;
    macroPicker->setTooltip (LocaleStrings::getLocalizedText (LocaleStrings::graphpanel_layout_picker_tooltip, apvts));
    // The new items need their selection set again from layoutState.
    applyPickerSelection();
}

void GraphPanel::applyPickerSelection()
{
    if (macroPicker == nullptr)
        return;
    // 0 is the automatic item. It is also shown when the pinned macro is not among those this mode
    // offers.
    auto wanted = 0;
    if (layoutState.pinned)
    {
        const auto& list = layoutState.macroPreference();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == layoutState.macro)
                wanted = 1 + (int) i;
    }
    // Set without notification, so that showing the state does not run chooseMacro.
    if (macroPicker->getComboBox().getSelectedItemIndex() != wanted)
    {
        macroPicker->setSelectedItemIndex (wanted, juce::dontSendNotification);
        macroPicker->syncComboThemeColours();
        macroPicker->scheduleAsyncComboThemeSync();
    }
}

// Item 2 pins list[1]. Item 0, and -1 for no selection, remove the pin and leave the macro value
// as it was.
void GraphPanel::chooseMacro (int itemIndex)
{
    const auto& list = layoutState.macroPreference();
    if (itemIndex < 1 || itemIndex > (int) list.size())
    {
        layoutState.pinned = false;
    }
    else
    {
        layoutState.pinned = true;
        layoutState.macro = list[(size_t) itemIndex - 1];
    }
    resized();
    repaint();
    commitLayout();
}

//==============================================================================
void GraphPanel::toggleTileLock (GraphKind kind, bool lock)
{
    // A graph that the last solve left out has no size to hold, so a request to lock it becomes an
    // unlock.
    const auto* placed = layoutResult.findTile (kind);
    if (placed == nullptr)
        lock = false;

    auto* entry = layoutState.findEntry (kind);
    if (lock && entry != nullptr)
    {
        const auto vertical = regionStacksVertically (placed->region);
        // The size that a lock holds runs along the region's stacking: the height in a column of
        // tiles, the width in a row.
        const auto sizeOf = [vertical] (const TileOut& t) { return vertical ? t.bounds.h : t.bounds.w; };
        // The other tiles of the region get their present pixel sizes as weights, so their
        // proportions stay: tiles of 200 and 100 pixels get weights 200 and 100.
        for (auto& other : layoutResult.tiles)
            if (other.kind != kind && other.region == placed->region)
                if (auto* e = layoutState.findEntry (other.kind))
                    e->weight = (float) std::max (sizeOf (other), 1);
        // Holds the regions themselves in place as well, since a region that changed size would
        // move its tiles.
        freezeSplitDividers();
        entry->userPlaced = true;
        entry->locked = true;
        // Taken from the placement on screen rather than the old entry, so the tile stays in the
        // region where the user locked it.
        entry->region = placed->region;
        entry->lockedPx = std::max (sizeOf (*placed), 1);
        // Gives the tile a weight on the same pixel scale as its neighbours, for when it is
        // unlocked again.
        entry->weight = (float) entry->lockedPx;
    }
    else if (entry != nullptr)
    {
        // Region, weight and userPlaced are kept, so the tile stays in its region but may be
        // resized again.
        entry->locked = false;
        entry->lockedPx = 0;
    }

    // Shows what was really done: after a refused lock the button goes back to unlocked.
    if (auto* tile = findTile (kind))
        tile->setLocked (entry != nullptr && entry->locked);
    resized();
    repaint();
    commitLayout();
}

// The order is that of the solved tiles. Drop positions count along it, so it must not be sorted
// otherwise.
std::vector<GraphKind> GraphPanel::regionMembers (RegionId region) const
{
    std::vector<GraphKind> kinds;
    for (auto& t : layoutResult.tiles)
        if (t.region == region)
            kinds.push_back (t.kind);
    return kinds;
}

// Stacking 1 is a row and 2 leaves the direction to the solver; anything else, an unknown region
// included, is a column.
bool GraphPanel::regionStacksVertically (RegionId region) const
{
    const auto* def = getMacro (layoutResult.macro).findRegion (region);
    if (def == nullptr)
        return true;
    if (def->stacking == 1)
        return false;
    if (def->stacking == 2)
    {
        const auto members = regionMembers (region);
        if (members.size() < 2)
            return true;
        // The first two tiles give the direction away: tops at 50 and 250 mean a column, both at
        // 50 a row.
        return layoutResult.findTile (members[0])->bounds.y != layoutResult.findTile (members[1])->bounds.y;
    }
    return true;
}

// A drop has to pass two tests: the region must accept the graph's shape, and a trial solve with
// the macro now on screen must give the graph a tile.
bool GraphPanel::dropWouldFit (GraphKind kind, const DropTarget& target) const
{
    const auto* def = getMacro (layoutResult.macro).findRegion (target.region);
    if (def == nullptr)
        return false;
    if (std::find (def->shapes.begin(), def->shapes.end(), GraphSizeSpecs::shapeOf (kind)) == def->shapes.end())
        return false;
    // The move is tried on a copy, so hovering over the panel leaves layoutState as it is.
    auto trial = layoutState;
    trial.moveGraph (kind, target.region, target.members, target.index);
    return ! layout (trial, layoutResult.macro, toLayoutRect (getTileArea()), { false, true }).isHidden (kind);
}

// Looks for a tile under the pointer first and then for an edge of the area. A target without an
// indicator means there is nowhere to drop; one with an indicator that is not valid is drawn in
// red.
GraphPanel::DropTarget GraphPanel::computeDropTarget (GraphKind kind, juce::Point<int> p) const
{
    DropTarget target;
    const auto a = toLayoutRect (getTileArea());
    if (a.w <= 0 || a.h <= 0 || ! containsPoint (a, p))
        return target;

    // The index counts among the tiles that stay, so the dragged one is left out. In a column of
    // spectrum, waveform and metering, dragging spectrum to the lower half of metering leaves two
    // members, with metering at 1, and gives index 2.
    auto withoutDragged = [kind, this] (RegionId region)
    {
        auto members = regionMembers (region);
        members.erase (std::remove (members.begin(), members.end(), kind), members.end());
        return members;
    };

    for (auto& t : layoutResult.tiles)
    {
        // The dragged tile is no target for itself; over its own place only the edge zones can
        // apply.
        if (t.kind == kind || ! containsPoint (t.bounds, p))
            continue;
        target.region = t.region;
        target.members = withoutDragged (t.region);
        const auto position = (int32_t) (std::find (target.members.begin(), target.members.end(), t.kind) - target.members.begin());
        const auto& b = t.bounds;
        if (regionStacksVertically (t.region))
        {
            // The half under the pointer decides. For a tile at y 100 with height 80 the middle is
            // 140, so 150 means after it, and the 6-pixel bar is drawn from 177, centred on the
            // lower edge at 180.
            const auto after = p.y > b.y + b.h / 2;
            target.index = after ? position + 1 : position;
            target.indicator = { b.x, (after ? b.y + b.h : b.y) - 3, b.w, 6 };
        }
        else
        {
            const auto after = p.x > b.x + b.w / 2;
            target.index = after ? position + 1 : position;
            target.indicator = { (after ? b.x + b.w : b.x) - 3, b.y, 6, b.h };
        }
        target.valid = dropWouldFit (kind, target);
        return target;
    }

    // With a single region the edges lead nowhere else, so only tiles can be targets.
    const auto& macro = getMacro (layoutResult.macro);
    if (macro.regions.size() <= 1)
        return target;

    // An edge zone is an eighth of the area but at least 24 pixels: 800 gives 100, while 160 would
    // give 20 and gets 24.
    const auto zw = std::max (a.w / 8, 24), zh = std::max (a.h / 8, 24);
    const auto right = a.x + a.w, bottom = a.y + a.h;
    RegionId region;
    // The order settles the corners: right comes before bottom, and bottom before left.
    if (p.x >= right - zw)
    {
        region = column;
        // A zone can be wider than a very small area, so the indicator is cut to the area's width.
        target.indicator = { right - std::min (a.w, zw), a.y, std::min (a.w, zw), a.h };
    }
    else if (p.y >= bottom - zh)
    {
        region = bands;
        target.indicator = { a.x, bottom - std::min (a.h, zh), a.w, std::min (a.h, zh) };
    }
    else if (p.x < a.x + zw)
    {
        region = hero;
        target.indicator = { a.x, a.y, std::min (a.w, zw), a.h };
    }
    else
    {
        return target;
    }

    // Returns an empty target rather than the one prepared, so that no indicator is shown for a
    // region this macro lacks.
    if (macro.findRegion (region) == nullptr)
        return {};
    target.region = region;
    target.members = withoutDragged (region);
    // A drop on an edge puts the graph after the region's last tile.
    target.index = (int32_t) target.members.size();
    target.valid = dropWouldFit (kind, target);
    return target;
}

// The tile is faded for the whole drag, and endTileDrag restores it whether or not the drop is
// taken.
void GraphPanel::beginTileDrag (GraphKind kind)
{
    tileDragActive = true;
    draggedKind = kind;
    dropTarget = {};
    if (auto* tile = findTile (kind))
        tile->setAlpha (0.6f);
}

void GraphPanel::moveTileDrag (GraphKind kind, juce::Point<int> position)
{
    // Ignores calls that belong to no drag or to another tile, for instance after a reload has
    // ended the drag.
    if (! tileDragActive || draggedKind != kind || dropIndicator == nullptr)
        return;
    dropTarget = computeDropTarget (kind, position);
    const auto& r = dropTarget.indicator;
    if (r.w < 1 || r.h < 1)
    {
        dropIndicator->setVisible (false);
        return;
    }
    dropIndicator->setBounds (toRectangle (r));
    dropIndicator->fits = dropTarget.valid;
    dropIndicator->setVisible (true);
    dropIndicator->repaint();
    dropIndicator->toFront (false);
}

void GraphPanel::endTileDrag (GraphKind kind, juce::Point<int> position)
{
    if (! tileDragActive || draggedKind != kind)
        return;
    // The drag is closed and its traces removed before the target is judged, so a refused drop
    // leaves nothing behind.
    tileDragActive = false;
    dropIndicator->setVisible (false);
    if (auto* tile = findTile (kind))
        tile->setAlpha (1.0f);

    // Worked out anew from the point of release, which may differ from that of the last movement.
    const auto target = computeDropTarget (kind, position);
    if (! target.valid)
        return;
    // Comes before the move, while layoutResult still describes what the user sees, so that the
    // regions keep their sizes when the tile changes place.
    freezeSplitDividers();
    layoutState.moveGraph (kind, target.region, target.members, target.index);
    resized();
    repaint();
    commitLayout();
}

//==============================================================================
void GraphPanel::beginDividerDrag (int index)
{
    activeDivider = {};
    dragStartSizeA = dragStartSizeB = 0;
    dividerDragActive = false;
    if (index < 0 || index >= (int) layoutResult.dividers.size())
        return;
    // Copied, because each step of the drag runs resized(), which replaces layoutResult.
    activeDivider = layoutResult.dividers[(size_t) index];
    dividerDragActive = true;

    if (activeDivider.betweenTiles == 1)
    {
        // Every tile of the region gets its pixel size as its weight. The drag can then change two
        // weights in pixels without altering the share of the others.
        for (auto& t : layoutResult.tiles)
        {
            if (t.region != activeDivider.region)
                continue;
            const auto size = activeDivider.vertical ? t.bounds.w : t.bounds.h;
            if (auto* e = layoutState.findEntry (t.kind))
                e->weight = std::max ((float) std::max (size, 1), 0.01f);
            if (t.kind == activeDivider.kindA)
                dragStartSizeA = size;
            if (t.kind == activeDivider.kindB)
                dragStartSizeB = size;
        }
    }
}

// The distance counts from the start of the drag and is added to the values kept since then, so
// steps do not add up and going back to the start restores the first sizes.
void GraphPanel::dragDivider (int distance)
{
    if (! dividerDragActive)
        return;
    if (activeDivider.betweenTiles == 1)
    {
        if (layoutState.graphs.empty())
            return;
        auto a = std::max (dragStartSizeA + distance, activeDivider.minValue);
        a = std::min (a, activeDivider.maxValue);
        // The two tiles share a fixed total: from 200 and 100, a distance of 30 gives 230 and 70.
        // The limits apply to the first tile, and the second gets the rest.
        const auto b = std::max (dragStartSizeA + dragStartSizeB - a, 1);
        if (auto* e = layoutState.findEntry (activeDivider.kindA))
            e->weight = std::max ((float) std::max (a, 1), 0.01f);
        if (auto* e = layoutState.findEntry (activeDivider.kindB))
            e->weight = std::max ((float) b, 0.01f);
    }
    else
    {
        // When the value measures the side after the divider, moving forward makes it smaller: 300
        // with a distance of 20 becomes 280. The upper limit is raised to the lower one where
        // needed, because std::clamp is undefined when they are crossed.
        const auto v = std::clamp (activeDivider.value + (activeDivider.valueIsSecond ? -distance : distance),
                                   activeDivider.minValue, std::max (activeDivider.minValue, activeDivider.maxValue));
        layoutState.setDivider (activeDivider.macro, activeDivider.divider, v);
    }
    // Each step is laid out and shown at once, but storing it waits for endDividerDrag.
    resized();
    repaint();
}

void GraphPanel::endDividerDrag()
{
    if (! dividerDragActive)
        return;
    activeDivider = {};
    dragStartSizeA = dragStartSizeB = 0;
    dividerDragActive = false;
    // Stores the layout once for the whole drag, and reports the minimum width if it has changed.
    commitLayout();
}
