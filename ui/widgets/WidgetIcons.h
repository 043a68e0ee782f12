/*
 * Turns path data into complete SVG text: a caller passes one of the constants to makeSvg and gets
 * a whole document back as a string. The constants are plain path strings, not documents, so they
 * are of no use to an SVG parser by themselves. Nothing here holds state.
 */
#pragma once

#include <juce_core/juce_core.h>

// The glyphs the widget kit draws itself, as 24 x 24 SVG documents: an unfilled bounding square and one
// white glyph path, so that the tint replaces the glyph's colour and leaves the square invisible.
namespace WidgetIcons
{
// Both paths go between double quotes as they stand, with no escaping, so neither may contain a
// quote or markup. An empty glyphFill drops the attribute altogether, and SVG then fills the glyph
// with its default black.
inline juce::String makeSvg (const char* glyphPath, const char* boxPath = "M0 0h24v24H0z", const char* glyphFill = "white")
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"24\" width=\"24\" viewBox=\"0 0 24 24\">"
                         "<path d=\"") + boxPath + "\" fill=\"none\"/>"
         + "<path d=\"" + glyphPath + "\"" + (juce::String (glyphFill).isEmpty() ? juce::String() : juce::String (" fill=\"") + glyphFill + "\"")
         + "/></svg>";
}

inline constexpr const char* powerPath = "M13 3h-2v10h2V3zm4.83 2.17l-1.42 1.42C17.99 7.86 19 9.81 19 12c0 3.87-3.13 7-7 7s-7-3.13-7-7c0-2.19 1.01-4.14 2.58-5.42L6.17 5.17C4.23 6.82 3 9.26 3 12c0 4.97 4.03 9 9 9s9-4.03 9-9c0-2.74-1.23-5.18-3.17-6.83z";
inline constexpr const char* chevronDownPath = "M20.13 7.67L21.9 9.44 12 19.34l-9.9-9.9 1.77-1.77L12 15.8z";
inline constexpr const char* arrowUpPath = "M7.41 15.41L12 10.83l4.59 4.58L18 14l-6-6-6 6z";
// The mirror image of arrowUpPath about y = 12: the tip at y 8 becomes 16, so swapping the two
// causes no shift.
inline constexpr const char* arrowDownPath = "M7.41 8.59L12 13.17l4.59-4.58L18 10l-6 6-6-6 1.41-1.41z";
inline constexpr const char* copyPath = "M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z";
inline constexpr const char* undoPath = "M12.5 8c-2.65 0-5.05.99-6.9 2.6L2 7v9h9l-3.62-3.62c1.39-1.16 3.16-1.88 5.12-1.88 3.54 0 6.55 2.31 7.6 5.5l2.37-.78C21.08 11.03 17.15 8 12.5 8z";
inline constexpr const char* redoPath = "M18.4 10.6C16.55 8.99 14.15 8 11.5 8c-4.65 0-8.58 3.03-9.96 7.22L3.9 16c1.05-3.19 4.05-5.5 7.6-5.5 1.95 0 3.73.72 5.12 1.88L13 16h9V7l-3.6 3.6z";
// Spans 5 to 19 both ways, centred on 12. drawerClosePath is 12.6 across and centred on y 10.6, so
// exchanging them moves the cross.
inline constexpr const char* closePath = "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z";
// The cross of the drawers' close buttons.
inline constexpr const char* drawerClosePath = "M18.3 5.71 16.89 4.3 12 9.17 7.11 4.3 5.7 5.71 10.59 10.6 5.7 15.49 7.11 16.9 12 12.01 16.89 16.9 18.3 15.49 13.41 10.6z";
// The shackle opening and the body's inside run against the outline's direction, which makes them
// holes under SVG's nonzero fill; the keyhole disc turns back again and is filled.
inline constexpr const char* padlockPath = "M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V10c0-1.1-.9-2-2-2zM9 6c0-1.66 1.34-3 3-3s3 1.34 3 3v2H9V6zm8 14H7c-.55 0-1-.45-1-1v-8c0-.55.45-1 1-1h10c.55 0 1 .45 1 1v8c0 .55-.45 1-1 1zm-5-3c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2z";
inline constexpr const char* arrowRightPath = "M16.01 11H4v2h12.01v3L20 12l-3.99-4z";
} // namespace WidgetIcons
