/*
 * Cuts the window into rectangles from the outside in: bars, navigation column, right column, help
 * panel and meters, then the limiter route's extra panels. Each step places its panel and shrinks
 * the rectangle that is left, so the order of the steps decides who gets the space when it runs
 * short. The central panel takes the remainder at the end. Sizes are clamped at each cut, so a
 * tiny window gives empty areas rather than negative ones.
 */
#include "ui/editor/WorkspaceLayout.h"

namespace
{
using Rect = juce::Rectangle<int>;

bool hasArea (const Rect& r) noexcept { return r.getWidth() > 0 && r.getHeight() > 0; }
} // namespace

WorkspaceLayout::Central WorkspaceLayout::centralFor (const Input& in)
{
    auto wanted = in.route == RouteKind::limiter ? Central::limiterSlotPanel
                : in.route == RouteKind::graphs  ? Central::graphPanel
                                                 : Central::waveformContainer;

    const auto exists = [&in] (Central c)
    {
        return (c == Central::limiterSlotPanel && in.hasLimiterSlotPanel) || (c == Central::waveformContainer && in.hasWaveformContainer)
            || (c == Central::graphPanel && in.hasGraphPanel);
    };

    // The fallback does not consider the limiter panel: a limiter route without its panel shows
    // the waveform, then the graph page, then nothing.
    if (! exists (wanted))
        wanted = in.hasWaveformContainer ? Central::waveformContainer : in.hasGraphPanel ? Central::graphPanel : Central::none;

    return wanted;
}

WorkspaceLayout::Result WorkspaceLayout::compute (const Input& in)
{
    Result out;
    out.rightColumnWidth = in.rightColumnWidth;

    if (in.width <= 0 || in.height <= 0)
        return out;

    out.laidOut = true;
    const auto W = in.width, H = in.height;

    out.background = { { 0, 0, W, H }, true };

    const auto topHeight = std::min (H, 40);
    out.topBar = { { 0, 0, W, topHeight }, true };
    Rect r (0, topHeight, W, H - topHeight);

    // The top bar is served first: a height of 60 gives it 40 px, the bottom bar 20 px and the
    // content none.
    const auto bottomHeight = std::min (r.getHeight(), 40);
    out.bottomBar = { { 0, r.getBottom() - bottomHeight, r.getWidth(), bottomHeight }, true };
    r.setHeight (r.getHeight() - bottomHeight);

    // Navigation column: a 4 px margin around it and 6 px before the content.
    {
        const auto nw = in.navigationWidth;
        // With a width of 1000 and a navigation width of 180, s is 190: 4 px margin, 180 px column
        // and 6 px gap, so the content starts at x 190. A navigation width of 0 still takes 10 px.
        const auto s = std::min (r.getWidth(), nw + 10);
        const auto left = std::min (s, 4);
        const auto top = std::min (r.getHeight(), 4);
        const auto inner = r.getHeight() - top;
        const auto navHeight = inner - std::min (inner, 4);
        out.navigation = { { left, r.getY() + top, std::min (s - left - std::min (s - left, 6), nw), navHeight }, nw > 0 };
        r.removeFromLeft (s);
    }

    // Content area: 4 px margins at the top, the bottom and the right.
    Rect c;
    {
        const auto top = std::min (r.getHeight(), 4);
        const auto inner = r.getHeight() - top;
        c = { r.getX(), r.getY() + top, r.getWidth() - std::min (r.getWidth(), 4), inner - std::min (inner, 4) };
    }

    Rect rightColumn;

    if (in.rightColumnOpen && c.getWidth() > 0)
    {
        // Where both minimums do not fit, the central panel keeps its own while the right column keeps 240 px.
        const auto rightClaim = std::min (in.rightColumnMinimumWidth, std::max (240, c.getWidth() - 6 - in.centralMinimumWidth));
        // The extra is what the central panel gets beyond 315 px, and 321 below is 315 plus the 6
        // px divider. For 806 px of content and minimums of 500 and 300, the claim is 300, the
        // extra 185 and the room 300, which leaves 806 - 300 - 6 = 500 for the centre.
        const auto extra = std::max (std::min (in.centralMinimumWidth, c.getWidth() - 6 - rightClaim) - 315, 0);
        out.rightColumnAvailableWidth = c.getWidth() - extra;
        const auto room = std::max (c.getWidth() - extra - 321, 0);

        if (room > 0)
        {
            auto& width = out.rightColumnWidth;
            // The reference writes the clamped width into the result: a stored 600 with room for
            // 485 comes back as 485. Without room the column is left out and the stored width
            // stays unchanged.
            width = width < 240 ? std::min (room, 240) : std::min ({ width, room, 700 });

            const auto cw = std::min (c.getWidth(), width);
            rightColumn = { c.getRight() - cw, c.getY(), cw, c.getHeight() };
            c.setWidth (c.getWidth() - cw);

            const auto g = std::min (c.getWidth(), 6);
            const Rect divider (c.getRight() - g, c.getY(), g, c.getHeight());
            c.setWidth (c.getWidth() - g);
            out.rightColumnDivider = { divider, hasArea (divider) && hasArea (rightColumn) };
        }
    }

    if (! out.rightColumnDivider.visible)
        out.rightColumnDivider = {};

    // The side target: the right column when there is one, otherwise the content area itself.
    const auto sideIsColumn = hasArea (rightColumn);
    // This has to be a reference: the help panel and meters cut their space out of the right
    // column or the content area itself, and the panels placed later use what is left.
    auto& t = sideIsColumn ? rightColumn : c;
    const auto meterRowShown = in.meterContainerVisible && in.driveRowLayout;

    if (in.helpPanelVisible && t.getHeight() > 0)
    {
        const auto h = std::max (t.getHeight() - 4, 0);
        const auto n = std::min (h, 60);
        out.helpPanel = { { t.getX(), t.getY() + h - n, t.getWidth(), n }, true };
        t.setHeight (h - n);

        // A meter row above the help panel brings its own 4 px lower margin, so the gap is added
        // here only when no row follows.
        if (! meterRowShown)
            t.setHeight (t.getHeight() - std::min (t.getHeight(), 4));
    }

    if (meterRowShown && t.getHeight() >= 1)
    {
        const auto h = std::max (t.getHeight() - 4, 0);
        // For a side target 548 px high, h is 544 and the row takes the lowest 80 of them, which
        // leaves 464 and, after the gap above the row, 460.
        const auto n = std::min (h, 80);
        out.meterRow = { { t.getX(), t.getY() + h - n, t.getWidth(), n }, true };
        t.setHeight (h - n - std::min (h - n, 4));
    }

    const auto meterColumnShown = in.meterContainerVisible && ! in.driveRowLayout && hasArea (t);

    if (meterColumnShown)
    {
        const auto w = std::min (t.getWidth(), 315);
        const auto h = std::min (t.getHeight(), 295);
        out.meterContainer = { { t.getRight() - w, t.getBottom() - h, w, h }, true };

        // The panels beside the column make room for it rather than lying under it: the graph inspector ends
        // above it, the central panel ends to its left.
        if (sideIsColumn)
            t.setHeight (t.getHeight() - h - std::min (t.getHeight() - h, 4));
        else
            t.setWidth (t.getWidth() - w - std::min (t.getWidth() - w, 4));
    }

    out.centralPanel = centralFor (in);

    if (in.route == RouteKind::limiter && in.limiterPanelVisible)
    {
        if (in.hasReservePanel && in.reservePanelVisible)
        {
            out.limiterReserveAvailableWidth = c.getWidth();
            // The centre keeps 315 px beside the 6 px divider: in 400 px of content the room is
            // 79, so a wanted width of 281 becomes 79. Unlike the right column's width, the
            // narrowed value is not reported back.
            const auto room = std::max (c.getWidth() - 321, 0);

            if (room > 0)
            {
                auto w = in.limiterReserveWidth;

                if (w < std::min (room, 220))
                    w = 220;

                w = std::min ({ w, room, c.getWidth() });
                // The height is taken before the multiband editor cuts the content area, so the
                // reserve column runs the full height and the editor ends to its left.
                const auto columnHeight = c.getHeight();
                const Rect column (c.getRight() - w, c.getY(), w, columnHeight);
                c.setWidth (c.getWidth() - w);
                const auto g = std::min (c.getWidth(), 6);
                const Rect divider (c.getRight() - g, c.getY(), g, columnHeight);
                c.setWidth (c.getWidth() - g);

                out.reservePanel = { column, hasArea (column) };
                out.limiterReserveDivider = { hasArea (divider) ? divider : Rect(), hasArea (divider) };
            }
        }

        if (in.drivePanelVisible && c.getHeight() > 154)
        {
            // The centre keeps at least 150 px, and 4 px stay free below the editor: a height of
            // 300 gives an editor of 146 and a centre of 150, while 612 gives 300 and 308.
            const auto e = std::min ({ c.getHeight() - 154, 300, c.getHeight() - 4 });
            c.setHeight (c.getHeight() - 4 - e);
            const Rect editor (c.getX(), c.getBottom(), c.getWidth(), e);
            out.multibandEditor = { editor, hasArea (editor) };
        }
    }

    // The choice of central panel is reported even when no area is left for it; only its placement
    // then stays invisible.
    if (hasArea (c) && out.centralPanel != Central::none)
        out.central = { c, true };

    if (sideIsColumn && in.rightColumnOpen)
        out.graphInspector = { rightColumn, true };

    return out;
}
