#pragma once

#include <juce_graphics/juce_graphics.h>

// Where every panel of the main editor goes for a window size and the editor's route and visibility
// state: the fixed frame (top bar, bottom bar, navigation column), the content area with the active route's
// central panel, the optional right column with the graph inspector, and the help panel and meters at the
// bottom of the right column or of the content area. A pure computation; the editor applies the result.
struct WorkspaceLayout
{
    enum class Central
    {
        none,
        limiterSlotPanel,
        waveformContainer,
        graphPanel
    };

    enum class RouteKind
    {
        limiter,
        graphs,
        other   // input and every other route show the waveform
    };

    struct Input
    {
        int width = 0, height = 0;
        int navigationWidth = 180;          // 0 without navigation panel, 50 in its narrow rail mode
        RouteKind route = RouteKind::limiter;
        bool rightColumnOpen = false;
        bool helpPanelVisible = false;
        bool meterContainerVisible = true, driveRowLayout = true;
        bool limiterPanelVisible = true, drivePanelVisible = false, reservePanelVisible = false;
        bool hasReservePanel = true, hasLimiterSlotPanel = true, hasWaveformContainer = true, hasGraphPanel = true;
        int rightColumnWidth = 600;
        int limiterReserveWidth = 281;
        // Beside the right column the central panel keeps 315 px, or up to this much while the right
        // column's content keeps rightColumnMinimumWidth (the graph page beside the graph inspector); where
        // both do not fit, the central panel's comes first as long as the right column keeps 240 px.
        int centralMinimumWidth = 315, rightColumnMinimumWidth = 0;
    };

    struct Placement
    {
        juce::Rectangle<int> bounds;
        bool visible = false;
    };

    struct Result
    {
        bool laidOut = false;               // false for an empty size: nothing was placed
        Placement background, topBar, bottomBar, navigation;
        Placement rightColumnDivider, helpPanel, meterRow, meterContainer;
        Placement central, multibandEditor, reservePanel, limiterReserveDivider, graphInspector;
        Central centralPanel = Central::none;
        int rightColumnWidth = 600;         // the stored width after this layout
        int rightColumnAvailableWidth = 0;
        int limiterReserveAvailableWidth = 0;
    };

    static Result compute (const Input& input);

    // The panel a route shows in the middle, falling back to the waveform and then the graph page.
    static Central centralFor (const Input& input);
};
