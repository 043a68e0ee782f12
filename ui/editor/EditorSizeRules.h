#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The window size rules of the editor: the resize limits, the saved size that may be restored, the clamp to
// the display the editor is on, and the smallest size the workspace's current panels need.
class EditorSizeRules
{
public:
    static constexpr int minimumWidth = 900, minimumHeight = 560;
    static constexpr int maximumWidth = 2550, maximumHeight = 2040;
    static constexpr int defaultWidth = 960, defaultHeight = 780;

    // Below this width the navigation column narrows to its rail.
    static constexpr int navigationColumnWidth = 180, navigationRailWidth = 50;
    static constexpr int railBelowWidth = defaultWidth;

    static const juce::Identifier savedWidthProperty;
    static const juce::Identifier savedHeightProperty;

    // Both values judged together: width 900..2550, height 560..2040, width / height 1.0..2.4, ends included.
    static bool isValidSavedSize (int width, int height) noexcept;

    // The saved size of the state tree when it is valid.
    static std::optional<juce::Point<int>> readSavedSize (const juce::ValueTree& state);

    // Writes the size as two int properties; listeners hear only of a changed value.
    static void writeSavedSize (juce::ValueTree& state, int width, int height);

    // The display for a component: the one its screen bounds overlap most, else the one its parent's bounds
    // overlap most, else the one holding (or nearest to) the mouse; on equal terms the later display wins.
    // -1 when the list is empty.
    static int chooseDisplay (const juce::Array<juce::Displays::Display>& displays, juce::Rectangle<int> componentBounds,
                              juce::Rectangle<int> parentBounds, juce::Point<int> mouse);

    // The size limited to the display's user area less 40 px, never below the minimum; without a display only
    // the minimum applies. Under a host's scale (each of the editor's pixels `scale` of the display's) the
    // room is the display's in the editor's own pixels, and where the scaled minimum is larger than the
    // display the editor takes the room there is: every control stays on the display.
    static juce::Point<int> clampToUserArea (juce::Point<int> size, int minWidth, int minHeight,
                                             std::optional<juce::Rectangle<int>> userArea, double scale = 1.0);

    // Both steps for a component on the desktop's displays, at the scale it is drawn at there.
    static void clampEditorSizeToDisplay (const juce::Component& component, int& width, int& height, int minWidth, int minHeight);

    // What the workspace needs, read from its panels and flags.
    struct WorkspaceNeeds
    {
        bool hasNavigation = true, narrowRail = false;
        bool hasLimiterSlotPanel = true, limiterPanelVisible = true;
        std::optional<int> widthIncrementSteps;   // nothing when the parameter is missing
        bool hasMeterContainer = true, hasMeterRow = true, meterContainerVisible = true, driveRowLayout = true;
        bool hasWaveformContainer = true, hasTopBar = true, hasBottomBar = true;
        bool adaptGainInPanelVisible = false, macroPanelVisible = false, drivePanelVisible = false;
        bool optimizationPanelVisible = false, helpPanelVisible = false;
    };

    static juce::Point<int> minimumWorkspaceSize (const WorkspaceNeeds& needs) noexcept;

    // The smallest window: never below 900 x 560, and wide enough for what lies side by side (navigation,
    // limiter panel at the control panel's width, the workspace's own room). Neither the meter row nor the
    // meter column adds to that: the workspace makes room for either inside. Unless the needs hold the rail
    // at every width, a layout that fits with the full column from the rail's threshold up and with the rail
    // below it needs no more than the rail's width.
    static juce::Point<int> minimumWindowSize (const WorkspaceNeeds& needs) noexcept;
};
