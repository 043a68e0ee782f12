/*
 * Supplies fixed juce::Colour values, written as 0xAARRGGBB and grouped by the part of the
 * interface that uses them. Status and AdaptTimeline copy some entries from CorePalette instead of
 * repeating the number, so CorePalette has to stand above them: inline variables defined in
 * sequence in a header are initialised in that sequence. Being inline, each colour is one object
 * shared by the whole program, however many source files include the header.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The default colours of the themeable core groups. The theme engine derives every themed colour from
// these, and the default theme seeds are taken from them. They never change, so any thread may read them.
namespace TemplateConstantsV2Default
{
namespace CorePalette
{
inline const juce::Colour DARK_BG { 0xFF0A0A0Au };
inline const juce::Colour DARK_BG_RAISED { 0xFF1A1A1Au };
inline const juce::Colour DARK_PURPLE_BLACK { 0xFF0C0213u };
inline const juce::Colour DARK_NAVY { 0xFF1A1A2Eu };
inline const juce::Colour ACCENT_PURPLE { 0xFF511CE3u };
inline const juce::Colour ACCENT_PINK { 0xFFC315FFu };
inline const juce::Colour ACCENT_PINK_LIGHT { 0xFFC916EAu };
inline const juce::Colour PURPLE_MAGENTA { 0xFFAA14F0u };
inline const juce::Colour PURPLE_MEDIUM { 0xFFA310BDu };
inline const juce::Colour PURPLE_VARIANT { 0xFF5C1CE3u };
inline const juce::Colour ACCENT_PINK_WARM { 0xFFC917E9u };
inline const juce::Colour ACCENT_PINK_BRIGHT { 0xFFE519FFu };
inline const juce::Colour HOVER_PURPLE { 0xFF7030E8u };
inline const juce::Colour HOVER_PINK { 0xFFD835FFu };
inline const juce::Colour LEFT_CHANNEL { 0xFF5518FFu };
inline const juce::Colour RIGHT_CHANNEL { 0xFFFF00F4u };
inline const juce::Colour WAVEFORM_PURPLE { 0xFF6A0BF2u };
inline const juce::Colour WAVEFORM_PINK { 0xFFD00FF2u };
inline const juce::Colour NEAR_BLACK { 0xFF060010u };
inline const juce::Colour DARK_CONTROL { 0xFF222222u };
inline const juce::Colour DARK_ELEMENT { 0xFF2A2A2Au };
inline const juce::Colour DARK_CONTROL_ACTIVE { 0xFF333333u };
inline const juce::Colour MATERIAL_GREEN { 0xFF4CAF50u };
inline const juce::Colour TRACK_GRAY { 0xFF999999u };
inline const juce::Colour ACTIVE_ORANGE { 0xFFFFA500u };
inline const juce::Colour WARNING_RED { 0xFFFF0000u };
inline const juce::Colour SUCCESS_GREEN { 0xFF008000u };
inline const juce::Colour CLIPPING_RED { 0xFFD9204Cu };
inline const juce::Colour DARK_PURPLE_PILL { 0xFF241031u };
} // namespace CorePalette

namespace MasterTint
{
inline const juce::Colour BACKGROUND_COLOR_1 { 0xFF4E198Eu };
inline const juce::Colour BACKGROUND_COLOR_2 { 0xFF3F1E4Fu };
inline const juce::Colour BORDER_ACCENT_1 { 0xFF7F39D0u };
inline const juce::Colour BORDER_ACCENT_2 { 0xFF6B1AE5u };
} // namespace MasterTint

namespace Text
{
inline const juce::Colour PRIMARY { 0xFFFFFFFFu };
inline const juce::Colour SECONDARY { 0xFFD3D3D3u };
// The alpha byte 0x99 is 153 of 255, so this is white at 60 percent and takes on some of whatever
// lies behind it.
inline const juce::Colour HINT { 0x99FFFFFFu };
inline const juce::Colour LABEL { 0xFFE0E0E0u };
} // namespace Text

namespace Status
{
// These three are copies of palette entries: a new number for ACTIVE_ORANGE also changes WARNING
// here and two timeline traces below.
inline const juce::Colour WARNING = CorePalette::ACTIVE_ORANGE;
inline const juce::Colour DANGER = CorePalette::WARNING_RED;
inline const juce::Colour SUCCESS = CorePalette::SUCCESS_GREEN;
// A literal of its own, slightly redder than ACTIVE_ORANGE, so it does not follow the palette.
inline const juce::Colour WARNING_ORANGE { 0xFFFF9800u };
} // namespace Status

namespace AdaptTimeline
{
inline const juce::Colour TRACE_VELOCITY { 0xFF00BFFFu };
inline const juce::Colour TRACE_LUFS { 0xFF6BCB77u };
inline const juce::Colour TRACE_CONTENT { 0xFFFF8844u };
inline const juce::Colour TRACE_ALERT { 0xFFFF6B6Bu };
inline const juce::Colour TRACE_SHADOW { 0xFF00E5FFu };
inline const juce::Colour TRACE_LANE_C_RMS { 0xFF00FFFFu };
inline const juce::Colour TRACE_LANE_C_MOM = CorePalette::ACTIVE_ORANGE;
inline const juce::Colour TRACE_ACCEL_POSITIVE { 0xFF00FFFFu };
inline const juce::Colour TRACE_ACCEL_NEGATIVE = CorePalette::ACTIVE_ORANGE;
// The four phase backgrounds have alpha 0x15, 21 of 255 or about 8 percent, so they tint what is
// drawn beneath them without hiding it.
inline const juce::Colour PHASE_RAMP_BG { 0x15448AFFu };
inline const juce::Colour PHASE_HOLD_BG { 0x1544FF88u };
inline const juce::Colour PHASE_MONITOR_BG { 0x15FFCC44u };
inline const juce::Colour PHASE_BASELINE_BG { 0x15AA44FFu };
// The same RGB as PHASE_RAMP_BG but opaque; the two are separate literals and must be changed
// together to keep matching.
inline const juce::Colour EVENT_PHASE { 0xFF448AFFu };
inline const juce::Colour EVENT_SILENCE { 0xFF4B5563u };
inline const juce::Colour EVENT_GAP { 0xFFFFD740u };
inline const juce::Colour EVENT_NEW_CONTENT { 0xFF69F0AEu };
// TRACE_CONTENT's orange at alpha 0xAA, 170 of 255 or two thirds opaque.
inline const juce::Colour CEILING_LINE { 0xAAFF8844u };
} // namespace AdaptTimeline
} // namespace TemplateConstantsV2Default
