/*
 * Works out which editor sizes are allowed: it checks and stores the saved size, limits a wanted
 * size to the display the component is on, and adds up the room the visible panels need.
 * clampEditorSizeToDisplay gathers the live desktop values and hands them to chooseDisplay and
 * clampToUserArea, which work from their arguments. The two minimum sizes share the helpers in the
 * unnamed namespace and differ in how they count the meters and the rail.
 */
#include "ui/editor/EditorSizeRules.h"

#include "platform/WindowPlacement.h"

#include <cmath>

// These names are the keys in the saved state: with other names, sizes that were saved earlier are
// no longer found.
const juce::Identifier EditorSizeRules::savedWidthProperty { "ui_editor_main_w" };
const juce::Identifier EditorSizeRules::savedHeightProperty { "ui_editor_main_h" };

bool EditorSizeRules::isValidSavedSize (int width, int height) noexcept
{
    // The ranges are tested first, so the height is at least 560 when it is used as a divisor
    // below.
    if (width < minimumWidth || width > maximumWidth || height < minimumHeight || height > maximumHeight)
        return false;

    // 960 x 780 gives about 1.23 and passes; 2550 x 1000 gives 2.55 and fails, though both values
    // are in range.
    const auto ratio = (double) width / (double) height;
    return ratio >= 1.0 && ratio <= 2.4;
}

std::optional<juce::Point<int>> EditorSizeRules::readSavedSize (const juce::ValueTree& state)
{
    // A missing property reads as 0, which is below the minimum, so one missing value rejects the
    // pair.
    const auto width = (int) state.getProperty (savedWidthProperty, 0);
    const auto height = (int) state.getProperty (savedHeightProperty, 0);

    if (! isValidSavedSize (width, height))
        return std::nullopt;

    return juce::Point<int> { width, height };
}

void EditorSizeRules::writeSavedSize (juce::ValueTree& state, int width, int height)
{
    state.setProperty (savedWidthProperty, width, nullptr);
    state.setProperty (savedHeightProperty, height, nullptr);
}

int EditorSizeRules::chooseDisplay (const juce::Array<juce::Displays::Display>& displays, juce::Rectangle<int> componentBounds,
                                    juce::Rectangle<int> parentBounds, juce::Point<int> mouse)
{
    const auto largestOverlap = [&displays] (juce::Rectangle<int> bounds)
    {
        // The pointer found becomes an index into the array. The lambda is called only after the
        // test for an empty list.
        return (int) (WindowPlacement::largestOverlap (displays, bounds) - displays.begin());
    };

    if (displays.isEmpty())
        return -1;

    if (! componentBounds.isEmpty())
        return largestOverlap (componentBounds);

    if (! parentBounds.isEmpty())
        return largestOverlap (parentBounds);

    // A mouse in a gap between displays lies in none of them; the distances to the display centres
    // then decide.
    for (int i = 0; i < displays.size(); ++i)
        if (displays.getReference (i).totalArea.contains (mouse))
            return i;

    auto nearest = 0;
    auto nearestDistance = std::numeric_limits<double>::max();

    for (int i = 0; i < displays.size(); ++i)
    {
        const auto distance = displays.getReference (i).totalArea.getCentre().toDouble().getDistanceFrom (mouse.toDouble());

        // With <= the later of two equally near displays is taken.
        if (distance <= nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }

    return nearest;
}

juce::Point<int> EditorSizeRules::clampToUserArea (juce::Point<int> size, int minWidth, int minHeight,
                                                   std::optional<juce::Rectangle<int>> userArea, double scale)
{
    if (! userArea.has_value())
        return { std::max (size.x, minWidth), std::max (size.y, minHeight) };

    // Whole editor pixels whose scaled size still fits: a size rounded up would leave the display by one.
    const auto scaled = std::abs (scale - 1.0) > 1.0e-6;
    // At scale 1 a room of 680 leaves 640: a value of 960 with a minimum of 900 gives 900, as the
    // minimum wins. At scale 1.5 a room of 1000 leaves 960 / 1.5 = 640, the minimum drops to 640
    // too, and the result is 640.
    const auto clampOne = [scale, scaled] (int value, int minimum, int room)
    {
        // The small addition keeps a division that should come out whole from being floored to one
        // pixel less.
        const auto fits = scaled ? (int) std::floor ((room - 40) / scale + 1.0e-9) : room - 40;
        // With less than 40 px of room the fit is negative; the scaled minimum then stays at 1.
        const auto floor = scaled ? std::max (1, std::min (minimum, fits)) : minimum;
        return value < floor ? floor : std::min (value, std::max (floor, fits));
    };

    return { clampOne (size.x, minWidth, userArea->getWidth()), clampOne (size.y, minHeight, userArea->getHeight()) };
}

void EditorSizeRules::clampEditorSizeToDisplay (const juce::Component& component, int& width, int& height, int minWidth, int minHeight)
{
    const auto& displays = WindowPlacement::desktopDisplays();

    // Without a window there is no useful screen position; the empty rectangle makes chooseDisplay
    // go on to the parent and then the mouse.
    const auto componentBounds = component.isShowing() || component.getPeer() != nullptr ? component.getScreenBounds() : juce::Rectangle<int>();
    juce::Rectangle<int> parentBounds;

    if (auto* parent = component.getParentComponent(); parent != nullptr && (parent->isShowing() || parent->getPeer() != nullptr))
        parentBounds = parent->getScreenBounds();

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    std::optional<juce::Rectangle<int>> userArea;

    // A negative index means an empty list. If there is no primary display either, the area stays
    // unset and only the minimum applies.
    if (const auto index = chooseDisplay (displays, componentBounds, parentBounds, mouse); index >= 0)
        userArea = displays.getReference (index).userArea;
    else if (const auto* primary = WindowPlacement::primary (displays))
        userArea = primary->userArea;

    const auto scale = (double) juce::Component::getApproximateScaleFactorForComponent (&component);
    const auto clamped = clampToUserArea ({ width, height }, minWidth, minHeight, userArea, scale);
    width = clamped.x;
    height = clamped.y;
}

namespace
{
bool meterRowShown (const EditorSizeRules::WorkspaceNeeds& n) noexcept
{
    return n.hasMeterRow && n.meterContainerVisible && n.driveRowLayout;
}

// Navigation, limiter panel and, where asked, column meters, side by side.
int besideWorkspaceWidth (const EditorSizeRules::WorkspaceNeeds& n, bool countColumnMeters = true) noexcept
{
    const auto navigation = ! n.hasNavigation ? 0 : n.narrowRail ? EditorSizeRules::navigationRailWidth : EditorSizeRules::navigationColumnWidth;

    auto limiter = 0;

    // One step gives 330, the same as when the parameter is missing; no steps give 230 and five
    // give 730.
    if (! n.adaptGainInPanelVisible && n.hasLimiterSlotPanel && n.limiterPanelVisible)
        limiter = n.widthIncrementSteps.has_value() ? 230 + 100 * *n.widthIncrementSteps : 330;

    const auto columnMeters = countColumnMeters && n.hasMeterContainer && n.meterContainerVisible && ! n.driveRowLayout ? 315 : 0;
    return navigation + limiter + columnMeters;
}

int workspaceRoom (const EditorSizeRules::WorkspaceNeeds& n) noexcept
{
    // The order decides when several panels are open: the macro panel's 440 wins over the drive
    // panel's 360.
    return n.macroPanelVisible ? 440
         : (n.adaptGainInPanelVisible || n.drivePanelVisible) ? 360
         : n.hasWaveformContainer ? 200 : 240;
}

int workspaceHeight (const EditorSizeRules::WorkspaceNeeds& n) noexcept
{
    // Here the drive panel is tested first, as it is the taller. With both bars and the meter row,
    // and no other panel open, the sum is 150 + 40 + 40 + 80 = 310.
    const auto base = n.drivePanelVisible ? 450 : n.macroPanelVisible ? 372 : 150;
    return base + (n.hasTopBar ? 40 : 0) + (n.hasBottomBar ? 40 : 0) + (n.optimizationPanelVisible ? 60 : 0)
         + (n.helpPanelVisible ? 60 : 0) + (meterRowShown (n) ? 80 : 0);
}
} // namespace

juce::Point<int> EditorSizeRules::minimumWorkspaceSize (const WorkspaceNeeds& n) noexcept
{
    // A shown meter row sets the workspace's width by itself: 180 for the full column, 330 for the
    // limiter panel and 940 make 1450.
    const auto workspace = meterRowShown (n) ? 940 : workspaceRoom (n);
    return { besideWorkspaceWidth (n) + workspace, workspaceHeight (n) };
}

juce::Point<int> EditorSizeRules::minimumWindowSize (const WorkspaceNeeds& n) noexcept
{
    // The column meters take their room from the workspace, so switching between row and column keeps the
    // window's size and limits.
    auto width = besideWorkspaceWidth (n, false) + workspaceRoom (n);

    // A sum of 950 fits below the threshold, so the rail's width counts: 950 - 130 = 820, which is
    // then raised to 900. A sum of 1010 stays, since the full column is shown at that width.
    if (n.hasNavigation && ! n.narrowRail && width <= railBelowWidth)
        width -= navigationColumnWidth - navigationRailWidth;

    return { std::max (minimumWidth, width), std::max (minimumHeight, workspaceHeight (n)) };
}
