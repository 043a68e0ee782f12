/*
 * Computes where a window opens from its wanted size, its limits, its owner, the other open
 * windows and a list of displays. place() makes the decision: it picks a user area, takes the
 * frame off it, fits the size with fitSize(), and then restores a remembered position, cascades
 * from a fixed corner or searches a grid around the owner. It works on the values passed in, while
 * apply() supplies the live desktop and moves the real window.
 */
#include "platform/WindowPlacement.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

namespace WindowPlacement
{
namespace
{
// A rectangle larger than the area is pinned to the area's left or top edge. With an area from 0
// to 100 and a width of 150, the upper limit would be -50; the max raises it to 0, which also
// keeps the limits of jlimit in order.
juce::Rectangle<int> keptInside (juce::Rectangle<int> r, juce::Rectangle<int> area)
{
    return r.withPosition (juce::jlimit (area.getX(), std::max (area.getX(), area.getRight() - r.getWidth()), r.getX()),
                           juce::jlimit (area.getY(), std::max (area.getY(), area.getBottom() - r.getHeight()), r.getY()));
}

// True when `top`, lying over `under`, leaves less than a cascade step of it showing along every side.
bool covers (juce::Rectangle<int> top, juce::Rectangle<int> under)
{
    // Each term is the strip of `under` left free on one side, negative where `top` reaches past
    // it. For two windows of equal size, a shift of 32 leaves 32 showing and does not cover, while
    // a shift of 31 does.
    const auto showing = std::max ({ top.getX() - under.getX(), under.getRight() - top.getRight(),
                                     top.getY() - under.getY(), under.getBottom() - top.getBottom() });
    return showing < cascadeStep;
}

juce::int64 coveredArea (juce::Rectangle<int> candidate, const std::vector<juce::Rectangle<int>>& open)
{
    juce::int64 covered = 0;
    for (const auto& other : open)
    {
        const auto overlap = candidate.getIntersection (other);
        // Overlaps are summed window by window, so a spot under two open windows counts twice. The
        // sum is 0 only when the candidate touches none of them.
        covered += (juce::int64) overlap.getWidth() * overlap.getHeight();
    }
    return covered;
}

// Whether the windows together leave no cascade step square of the owner showing: a window kept above its
// owner must not bury it.
bool buryOwner (juce::Rectangle<int> owner, juce::Rectangle<int> candidate, const std::vector<juce::Rectangle<int>>& open)
{
    if (owner.isEmpty())
        return false;
    juce::RectangleList<int> showing (owner);
    showing.subtract (candidate);
    for (const auto& other : open)
        showing.subtract (other);
    // What remains of the owner is a list of rectangles, and a single one of at least 32 by 32 is
    // enough.
    for (const auto& part : showing)
        if (part.getWidth() >= cascadeStep && part.getHeight() >= cascadeStep)
            return false;
    return true;
}

int conflictsWith (juce::Rectangle<int> candidate, const std::vector<juce::Rectangle<int>>& open)
{
    auto count = 0;
    for (const auto& other : open)
        if (hideEachOther (candidate, other))
            ++count;
    return count;
}
} // namespace

SizeLimits limitsOf (const juce::ComponentBoundsConstrainer* constrainer)
{
    if (constrainer == nullptr)
        return {};
    return { constrainer->getMinimumWidth(), constrainer->getMinimumHeight(), constrainer->getMaximumWidth(),
             constrainer->getMaximumHeight(), constrainer->getFixedAspectRatio() };
}

const DisplayList& desktopDisplays()
{
    return juce::Desktop::getInstance().getDisplays().displays;
}

const juce::Displays::Display* largestOverlap (const DisplayList& displays, juce::Rectangle<int> bounds)
{
    const juce::Displays::Display* best = nullptr;
    juce::int64 bestArea = -1;

    for (const auto& display : displays)
    {
        const auto overlap = display.totalArea.getIntersection (bounds);
        const auto area = (juce::int64) overlap.getWidth() * overlap.getHeight();

        // Starting from -1 makes even a display with no overlap qualify, so the result is null
        // only for an empty list. Callers that need a real overlap must test for it themselves, as
        // userAreaFor() does.
        if (area >= bestArea)
        {
            best = &display;
            bestArea = area;
        }
    }

    return best;
}

const juce::Displays::Display* primary (const DisplayList& displays)
{
    for (const auto& display : displays)
        if (display.isMain)
            return &display;
    return displays.isEmpty() ? nullptr : &displays.getReference (0);
}

std::optional<juce::Rectangle<int>> userAreaFor (const DisplayList& displays, juce::Rectangle<int> owner)
{
    const auto* display = largestOverlap (displays, owner);
    // An empty owner intersects nothing and so ends up on the primary display as well.
    if (display == nullptr || ! display->totalArea.intersects (owner))
        display = primary (displays);
    if (display == nullptr)
        return std::nullopt;
    return display->userArea;
}

juce::Point<int> fitSize (juce::Point<int> wanted, const SizeLimits& limits, std::optional<juce::Rectangle<int>> area)
{
    // The minimum wins over both the maximum and the area, so a window may come out larger than
    // the area but never smaller than its minimum or than 1 by 1.
    const auto minW = std::max (1, limits.minWidth), minH = std::max (1, limits.minHeight);
    auto w = juce::jlimit (minW, std::max (minW, limits.maxWidth), wanted.x);
    auto h = juce::jlimit (minH, std::max (minH, limits.maxHeight), wanted.y);

    if (area.has_value())
    {
        w = std::min (w, std::max (minW, area->getWidth()));
        h = std::min (h, std::max (minH, area->getHeight()));
    }

    // A size given whole is kept; one cut down to fit keeps the window's proportions.
    if (limits.aspectRatio > 0.0 && (w != wanted.x || h != wanted.y))
    {
        // Shortens the side that is too long for the ratio, as far as its minimum allows. With
        // ratio 2, a wanted 1600 by 800 in an area 1000 wide is first cut to 1000 by 800, and then
        // the height becomes 500.
        if ((double) w > (double) h * limits.aspectRatio)
            w = std::max (minW, (int) std::lround ((double) h * limits.aspectRatio));
        else
            h = std::max (minH, (int) std::lround ((double) w / limits.aspectRatio));
    }

    return { w, h };
}

bool hideEachOther (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    // The intersection test matters for narrow windows: one 20 wide with another right beside it
    // would otherwise count as covered, because its 20 free pixels are less than a step.
    return a.intersects (b) && (covers (a, b) || covers (b, a));
}

juce::Rectangle<int> place (const Request& request, const DisplayList& displays)
{
    // The window's own bounds are placed within the area that leaves room for its frame.
    const auto& frame = request.frame;

    if (request.remembered.has_value())
    {
        // The remembered point belongs to the frame, the rectangle to the window inside it. With
        // 100, 100 remembered and a frame of 4 on the left and 30 on top, the window starts at
        // 104, 130. This path does not look at the open windows.
        const juce::Rectangle<int> at (request.remembered->x + frame.getLeft(), request.remembered->y + frame.getTop(),
                                       request.size.x, request.size.y);
        if (const auto* display = largestOverlap (displays, frame.addedTo (at)))
        {
            const auto room = frame.subtractedFrom (display->userArea);
            const auto fitted = fitSize (request.size, request.limits, room);
            return keptInside (at.withSize (fitted.x, fitted.y), room);
        }
    }

    auto area = userAreaFor (displays, request.owner);
    if (area.has_value())
        area = frame.subtractedFrom (*area);
    const auto size = fitSize (request.size, request.limits, area);
    const auto& open = request.openWindows;

    if (! area.has_value())
    {
        juce::Rectangle<int> best;
        auto fewest = -1;
        // Stops at the first place without a conflict, else keeps the earliest one with the
        // fewest. With one open window of the same size at 64, 64, step 0 conflicts and step 1 at
        // 96, 96 is taken. The bound on k ends the search when no place is free.
        for (int k = 0; k <= (int) open.size() * 8 && fewest != 0; ++k)
        {
            const juce::Rectangle<int> candidate (defaultTopLeft.x + k * cascadeStep, defaultTopLeft.y + k * cascadeStep, size.x, size.y);
            if (const auto conflicts = conflictsWith (candidate, open); fewest < 0 || conflicts < fewest)
            {
                best = candidate;
                fewest = conflicts;
            }
        }
        return best;
    }

    const auto centre = request.owner.isEmpty() ? area->getCentre() : request.owner.getCentre();
    const auto preferred = keptInside ({ centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y }, *area);
    if (coveredArea (preferred, open) == 0 && ! buryOwner (request.owner, preferred, open))
        return preferred;

    // Every place a whole number of steps away that hides no window, leaves some of the owner showing, lies
    // over the owner (its centre on the owner's window), covering the least of the open windows, nearest first; on equal terms down and to
    // the right, then the diagonal. Where every place hides something, the one hiding the fewest windows.
    using Key = std::tuple<int, int, int, juce::int64, int, int, int, int, int, int>;
    auto best = preferred;
    std::optional<Key> bestKey;
    // The extra step covers the remainder of the division: an area 1920 wide gives 61, so i runs
    // from -61 to 61. Steps that leave the area are pushed back to its edge, so several of them
    // can yield the same place.
    const auto columns = area->getWidth() / cascadeStep + 1, rows = area->getHeight() / cascadeStep + 1;

    for (int i = -columns; i <= columns; ++i)
        for (int j = -rows; j <= rows; ++j)
        {
            const auto candidate = keptInside (preferred.translated (i * cascadeStep, j * cascadeStep), *area);
            const auto awayFromOwner = ! request.owner.isEmpty() && ! request.owner.contains (candidate.getCentre());
            // Tuples compare from left to right and the smaller wins, so a later entry counts only
            // when the earlier ones are equal. Among otherwise equal places one step away, (1, 1)
            // beats (0, 1) for being diagonal, and (0, 1) beats (1, 0) through -j. As -j and -i
            // end the key, no two steps tie and the loop order has no influence.
            const Key key { conflictsWith (candidate, open), buryOwner (request.owner, candidate, open) ? 1 : 0, awayFromOwner ? 1 : 0, coveredArea (candidate, open),
                            std::max (std::abs (i), std::abs (j)), (i < 0 ? 1 : 0) + (j < 0 ? 1 : 0), i != j ? 1 : 0,
                            std::abs (i) + std::abs (j), -j, -i };
            if (! bestKey.has_value() || key < *bestKey)
            {
                best = candidate;
                bestKey = key;
            }
        }

    return best;
}

juce::Rectangle<int> ownerBoundsOf (const juce::Component* component)
{
    if (component == nullptr)
        return {};
    // A component whose top-level parent is not on the desktop gives an empty rectangle, which
    // place() treats as having no owner.
    const auto* top = component->getTopLevelComponent();
    return top->isOnDesktop() ? top->getScreenBounds() : juce::Rectangle<int>();
}

namespace
{
juce::BorderSize<int> knownFrameOf (const juce::ComponentPeer* peer)
{
    if (peer != nullptr)
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}
} // namespace

juce::BorderSize<int> knownFrame (const juce::Component* component)
{
    if (component != nullptr)
        if (const auto own = knownFrameOf (component->getPeer()); ! own.isEmpty())
            return own;

    // A window without a frame yet borrows that of the first peer that has one, as an estimate of
    // what it will get.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (const auto other = knownFrameOf (juce::ComponentPeer::getPeer (i)); ! other.isEmpty())
            return other;

    return {};
}

juce::Rectangle<int> boundsToAskFor (const juce::Component& window, juce::Rectangle<int> bounds, juce::BorderSize<int> frame)
{
    // With a frame of 4 on the left and 30 on top, bounds at 104, 130 are asked for at 100, 100
    // while the window is unframed, and unchanged afterwards.
    return ! knownFrameOf (window.getPeer()).isEmpty() ? bounds : bounds.translated (-frame.getLeft(), -frame.getTop());
}

void apply (juce::Component& window, const Request& request)
{
    // The same frame must go into both calls: place() leaves room for it and boundsToAskFor()
    // takes it off again.
    window.setBounds (boundsToAskFor (window, place (request, desktopDisplays()), request.frame));
}
} // namespace WindowPlacement
