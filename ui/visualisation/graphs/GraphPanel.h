#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"
#include "ui/visualisation/graphs/GraphLayoutSolver.h"
#include "ui/visualisation/graphs/GraphSelectorBar.h"
#include "ui/visualisation/graphs/GraphTile.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class IXENLimiterAudioProcessor;

// The tiled page of analysis views: one tile per shown graph, arranged by the layout solver from the
// panel's layout state, with the graph buttons above, draggable tiles and dividers, and every user
// change stored through the layout store. While active it drains the visualisation rings into its tiles.
class GraphPanel : public RoundedPanelBase,
                   public Theme::ThemeRefreshable,
                   private LocaleListener,
                   private juce::ChangeListener
{
public:
    using GraphTile = ::GraphTile;

    struct DropTarget
    {
        bool valid = false;
        GraphLayout::RegionId region = GraphLayout::hero;
        std::vector<GraphKind> members;
        int32_t index = 0;
        GraphLayout::LayoutRect indicator;
    };

    class DropIndicator : public juce::Component
    {
    public:
        bool fits = true;
        void paint (juce::Graphics&) override;
    };

    // Laid over the spot of a tile button whose click took its tile away: the tiles move up under the
    // pointer, and the second click of a double click there must not reach the button that moved under it.
    // It takes clicks only while the pointer stays exactly where it was when the button was clicked and
    // the double-click time (on the message thread's clock) has not passed since.
    class ClickShield : public juce::Component
    {
    public:
        ClickShield();
        void arm (juce::Rectangle<int> spot);
        bool isArmed();
        bool hitTest (int x, int y) override;
        void mouseExit (const juce::MouseEvent&) override;

    private:
        juce::Point<int> pointerWhenArmed;
        double armedAtMs = 0.0;
        bool armed = false;
    };

    static constexpr int drainLimit = 2048;
    static constexpr int drainPeriodMs = 16;

    GraphPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor,
                juce::String activityParameterId, GraphLayout::PanelMode mode);
    ~GraphPanel() override;

    void addGraph (GraphKind kind);
    void removeGraph (GraphKind kind);
    bool hostGraphTile (GraphKind kind);
    bool openStandaloneWindow (GraphKind kind);
    // Set by the owner: the window a detached graph window is ordered above when this panel's own window
    // has no native window.
    std::function<juce::Component*()> fallbackWindowParent;
    void setTileGraphActive (GraphTile& tile, bool active);
    juce::String getGraphTitle (GraphKind kind) const;
    void drainGraph (GraphTile& tile);
    void reloadLayoutFromProperty();
    juce::Rectangle<int> getTileArea() const;
    // The width at which every shown graph keeps its kind's minimum width, given room enough in height;
    // 0 without graphs. An owner that shares its width among panels gives this one at least that much.
    int getMinimumWidth() const;
    // Set by the owner: called when getMinimumWidth() has changed with the graphs shown or their arrangement.
    std::function<void()> onMinimumWidthChanged;
    // Below the tiles, the strip the arrangement picker takes while it shows.
    static constexpr int macroPickerStrip = 34;

    DropTarget computeDropTarget (GraphKind kind, juce::Point<int> position) const;
    std::vector<GraphKind> regionMembers (GraphLayout::RegionId region) const;
    bool regionStacksVertically (GraphLayout::RegionId region) const;
    bool dropWouldFit (GraphKind kind, const DropTarget& target) const;

    // The tile gestures, as the tiles' callbacks run them.
    void beginTileDrag (GraphKind kind);
    void moveTileDrag (GraphKind kind, juce::Point<int> position);
    void endTileDrag (GraphKind kind, juce::Point<int> position);
    void toggleTileLock (GraphKind kind, bool lock);

    // The divider gestures, as handle i's callbacks run them.
    void beginDividerDrag (int index);
    void dragDivider (int distance);
    void endDividerDrag();

    void chooseMacro (int itemIndex);
    void configureAdaptiveSelectorTitles();
    void updateMacroPickerItems();

    GraphTile* findTile (GraphKind kind) const noexcept;
    // Whether the kind shows in a tile of this panel: hosted and placed by the last layout. A graph chosen but
    // left out for want of room has a hosted tile that the layout does not place.
    bool showsTile (GraphKind kind) const noexcept;
    const std::vector<std::unique_ptr<GraphTile>>& getTiles() const noexcept { return tiles; }
    const GraphLayout::GraphLayoutState& getLayoutState() const noexcept { return layoutState; }
    const GraphLayout::Result& getLayoutResult() const noexcept { return layoutResult; }
    juce::Button& getGraphButton (GraphKind kind) const;
    GraphSelectorBar& getSelectorBar() noexcept { return *selectorBar; }
    RoundedDropDownContainer* getMacroPicker() noexcept { return macroPicker.get(); }
    ColumnResizeDividerComponent* getDivider (int index) const noexcept;
    DropIndicator& getDropIndicator() noexcept { return *dropIndicator; }
    ClickShield& getClickShield() noexcept { return *clickShield; }
    bool areGraphsActive() const noexcept { return graphsActive; }
    bool isTileDragActive() const noexcept { return tileDragActive; }

    void resized() override;
    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;

private:
    void parameterChanged (const juce::String& parameterID, float newValue);
    void windowParameterChanged (GraphKind kind, bool shownInWindow);
    void toggleGraph (GraphKind kind);
    void removeGraphFromOwnButton (GraphKind kind, juce::Button& button, bool openWindow);
    void drainTiles();
    void localeChanged() override;
    void applyLocale();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void loadInitialLayout();
    void retireTile (std::unique_ptr<GraphTile> tile);
    // True when a button changed.
    bool syncButtonStates();
    void setBarCollapsed (bool collapsed);
    void freezeSplitDividers();
    static bool fitsBesideTheOthers (const GraphLayout::GraphLayoutState& without, const GraphLayout::GraphLayoutState& with, GraphKind kind,
                                     GraphLayout::LayoutRect area);
    void commitLayout();
    void reportMinimumWidth();
    void applyPickerSelection();
    void setGraphsActive (bool active);
    ColumnResizeDividerComponent& getOrCreateDivider (int index);
    int barPreferredHeight() const;
    juce::Rectangle<int> areaBelowBar() const;
    bool showsMacroPicker (juce::Rectangle<int> belowBar) const;
    bool alive() const { return getParentComponent() != nullptr; }

    juce::AudioProcessorValueTreeState& apvts;
    IXENLimiterAudioProcessor& processor;
    AppDesLookAndFeel lookAndFeel;
    std::unique_ptr<HorizontalButton> vectorscopeTileButton, polarSampleTileButton, polarLevelTileButton, spectrumTileButton,
        spectrogramTileButton, waveformTileButton, meteringTileButton;
    std::unique_ptr<HorizontalButtonWToggle> loudnessTileButton;
    std::unique_ptr<GraphSelectorBar> selectorBar;
    std::unique_ptr<DropIndicator> dropIndicator;
    std::unique_ptr<ClickShield> clickShield;
    bool tileDragActive = false;
    GraphKind draggedKind = GraphKind::mobile;
    DropTarget dropTarget;
    std::unique_ptr<RoundedDropDownContainer> macroPicker;
    GraphLayout::MacroId lastAutoMacro = GraphLayout::heroColumnBands;
    bool lastAutoMacroKnown = false;
    std::vector<std::unique_ptr<GraphTile>> tiles;
    // Tiles removed by a click on one of their own buttons: deleted once that click has returned.
    std::vector<std::unique_ptr<GraphTile>> retiredTiles;
    GraphLayout::GraphLayoutState layoutState;
    GraphLayout::Result layoutResult;
    std::vector<std::unique_ptr<ColumnResizeDividerComponent>> dividers;
    GraphLayout::DividerOut activeDivider;
    int32_t dragStartSizeA = 0, dragStartSizeB = 0;
    bool dividerDragActive = false;
    int reportedMinimumWidth = 0;
    juce::String activityParameterId;
    bool graphsActive = true;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    Tick drainTick { *this, [this] { drainTiles(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (GraphPanel)
    JUCE_DECLARE_NON_COPYABLE (GraphPanel)
};
