/*
 * Holds the interface colours as program-wide variables and turns a colour into CSS text. Literals
 * are written 0xAARRGGBB, so the first byte is opacity. A member defined from another copies its
 * value once at start-up; a later write to the source does not reach the copy, so a theme has to
 * write the derived slots as well. Initialisation follows declaration order, which is why fixed
 * literals come first, then the themeable slots, then the fixed colours copied from those slots.
 * Most groups are therefore namespaces opened more than once, with fixed and themeable members in
 * separate blocks.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The colour vocabulary of the interface, grouped by the part of the interface that uses each colour.
// A member is either a themeable slot (a plain mutable colour with one copy for the whole program, written
// only by the theme manager on the message thread and read by painting code on that thread) or a fixed
// colour that never changes and may be read from any thread. Painting code reads both by qualified name.
namespace TemplateConstantsV2
{
// Fixed colours that never follow the theme.
namespace WhiteAlpha
{
// The number in the name is the opacity in percent, rounded from the alpha byte: 0x0A is 10 of
// 255, about 4%, and 0x66 is 102 of 255, exactly 40%.
inline const juce::Colour A04 { 0x0AFFFFFFu };
inline const juce::Colour A10 { 0x1AFFFFFFu };
inline const juce::Colour A30 { 0x4DFFFFFFu };
inline const juce::Colour A33 { 0x55FFFFFFu };
inline const juce::Colour A40 { 0x66FFFFFFu };
inline const juce::Colour A80 { 0xCCFFFFFFu };
} // namespace WhiteAlpha

namespace BlackAlpha
{
inline const juce::Colour A20 { 0x33000000u };
inline const juce::Colour A25 { 0x40000000u };
inline const juce::Colour A33 { 0x55000000u };
inline const juce::Colour A40 { 0x66000000u };
// 0xD0 is 208 of 255, or 81.6%, so the name cuts the fraction off here instead of rounding it up.
inline const juce::Colour A81 { 0xD0000000u };
inline const juce::Colour A85 { 0xD9000000u };
} // namespace BlackAlpha

namespace MasterTint
{
// These two greys stay fixed while the tints of the same namespace, declared further down, are
// themeable. RoundedPanel takes the start values of its second and third border stops from them.
inline const juce::Colour BORDER_NEUTRAL_1 { 0xFFDCDCDCu };
inline const juce::Colour BORDER_NEUTRAL_2 { 0xFF747474u };
} // namespace MasterTint

namespace Text
{
inline const juce::Colour PLACEHOLDER { 0xFF808080u };
inline const juce::Colour HEADER_GRAY { 0xFF8B8B8Bu };
inline const juce::Colour DISABLED { 0x80FFFFFFu };
inline const juce::Colour PLACEHOLDER_BRIGHT { 0xCCFFFFFFu };
// One edit to BlackAlpha::A20 travels through here to the separators of Browser and Dropdown, and
// it also reaches Auth::CLOSE_BTN_BG. Give this constant its own literal if the separators alone
// should change.
inline const juce::Colour SEPARATOR_DARK = BlackAlpha::A20;
inline const juce::Colour SEPARATOR_LIGHT = WhiteAlpha::A40;
// Alpha 00 paints nothing. Dropdown::COMBO_BG, Dropdown::COMBO_OUTLINE and Meter::TEXT_HIDDEN
// start from this value, so making it visible here would make all three visible at start-up.
inline const juce::Colour COMBOBOX_BACKGROUND { 0x00000000u };
} // namespace Text

namespace Status
{
inline const juce::Colour PROFILE_ERROR { 0xFFFF6B6Bu };
inline const juce::Colour TWO_FA_ENABLED { 0xFF1ED760u };
inline const juce::Colour LINK_BLUE { 0xFF4A90E2u };
inline const juce::Colour CLOUD_SYNC_GREEN { 0xFF00CC00u };
inline const juce::Colour DIAGNOSTIC { 0xFFFF00FFu };
} // namespace Status

namespace RotaryKnob
{
// With zero alpha, filling or outlining over existing content leaves that content unchanged.
inline const juce::Colour VALUE_BACKGROUND { 0x00000000u };
inline const juce::Colour VALUE_OUTLINE { 0x00000000u };
inline const juce::Colour LABEL_BACKGROUND { 0x00000000u };
} // namespace RotaryKnob

namespace Button
{
// Equals BlackAlpha::A20 in value but is a literal of its own, so an edit to one does not move the
// other.
inline const juce::Colour PRESSED_OVERLAY { 0x33000000u };
inline const juce::Colour TRANSPARENT_BG { 0x00000000u };
inline const juce::Colour GLASS_HOVER_FILL { 0x14FFFFFFu };
} // namespace Button

namespace Browser
{
// Constant copies of constants, so they cannot drift from Text. The Dropdown separators start from
// the same two values but are slots, and may differ from these once a theme has been applied.
inline const juce::Colour SEPARATOR_DARK = Text::SEPARATOR_DARK;
inline const juce::Colour SEPARATOR_LIGHT = Text::SEPARATOR_LIGHT;
} // namespace Browser

namespace DialogOverlay
{
inline const juce::Colour POPUP_HEADER_TEXT = Text::HEADER_GRAY;
inline const juce::Colour PILL_FIELD_OUTLINE = WhiteAlpha::A30;
} // namespace DialogOverlay

namespace Auth
{
// Hovering strengthens the black fill from 51 to 85 of 255 alpha, and the border goes from
// one-third white here to CLOSE_BTN_BORDER_HOVER, which is opaque white.
inline const juce::Colour CLOSE_BTN_BG = BlackAlpha::A20;
inline const juce::Colour CLOSE_BTN_BG_HOVER = BlackAlpha::A33;
inline const juce::Colour CLOSE_BTN_BORDER = WhiteAlpha::A33;
} // namespace Auth

namespace GraphPalette
{
// Gives Graph::GRID_LINE its start value. A theme can then rewrite GRID_LINE, while this grey
// stays as it is.
inline const juce::Colour GRID_GRAY { 0xFF535353u };
inline const juce::Colour REF_DARK { 0xFF555555u };
} // namespace GraphPalette

namespace Graph
{
inline const juce::Colour DRIVE_GRID_COLOR { 0xFF555555u };
inline const juce::Colour MATH_OVERLAY_BG { 0xFF000000u };
inline const juce::Colour ZERO_LINE { 0xFF888888u };
} // namespace Graph

namespace WindowContainer
{
// BlackAlpha::A25 is shared by this overlay and by DARK_OVERLAY in both Atmospheric and
// AtmosphericB, so changing it there dims all three.
inline const juce::Colour OVERLAY_BG = BlackAlpha::A25;
} // namespace WindowContainer

namespace Atmospheric
{
inline const juce::Colour DARK_OVERLAY = BlackAlpha::A25;
} // namespace Atmospheric

namespace AtmosphericB
{
// The names match those in Atmospheric one for one, so painting code can move between the two sets
// by changing the qualifier. This set is constant: a theme that recolours Atmospheric leaves it
// alone.
inline const juce::Colour BASE { 0xFF000000u };
inline const juce::Colour RADIAL_LARGE { 0xFF111827u };
inline const juce::Colour RADIAL_MEDIUM_1 { 0xFF020617u };
inline const juce::Colour RADIAL_MEDIUM_2 { 0xFF1F2937u };
inline const juce::Colour RADIAL_SMALL { 0xFF4C1D95u };
inline const juce::Colour RADIAL_ROAM { 0xFF1E293Bu };
inline const juce::Colour RADIAL_UPPER_1 { 0xFF374151u };
inline const juce::Colour RADIAL_UPPER_2 { 0xFF4B5563u };
// Several values repeat on purpose of layering different elements in one tone: 0xFF4B5563 is also
// RADIAL_UPPER_2 and WAVY_SET_0. They are unlinked literals, so retuning the tone means editing
// all three.
inline const juce::Colour DODGE_PRIMARY { 0xFF4B5563u };
inline const juce::Colour DODGE_SECONDARY { 0xFF6B7280u };
inline const juce::Colour OVERLAY_GRAD_1 { 0xFF020617u };
inline const juce::Colour OVERLAY_GRAD_2 { 0xFF1F2937u };
inline const juce::Colour WAVY_SET_0 { 0xFF4B5563u };
inline const juce::Colour WAVY_SET_1 { 0xFF6B7280u };
inline const juce::Colour WAVY_SET_2 { 0xFF9CA3AFu };
inline const juce::Colour DARK_OVERLAY = BlackAlpha::A25;
} // namespace AtmosphericB

namespace FrostedGlass
{
// Fully opaque white. A softer border needs its transparency applied where it is painted.
inline const juce::Colour BORDER_COLOR { 0xFFFFFFFFu };
inline const juce::Colour TINT_DEFAULT = BlackAlpha::A40;
} // namespace FrostedGlass

namespace VSDialog
{
inline const juce::Colour TOOLTIP_BG = BlackAlpha::A81;
} // namespace VSDialog

namespace VSDataViz
{
inline const juce::Colour POPUP_HIGHLIGHT_BG { 0xFFA6DBFFu };
inline const juce::Colour SLIDER_TRACK_GRAY { 0xFF666666u };
inline const juce::Colour SLIDER_THUMB_FILL { 0xFFF5F5F5u };
inline const juce::Colour SLIDER_THUMB_OUTLINE { 0xFFA6A6A6u };
} // namespace VSDataViz

namespace MobileUI
{
// The same value that Slider::TRACK_BACKGROUND and RotaryKnob::ARC_TRACK get by giving TRACK_GRAY
// an alpha of 0x4C. The three match at start-up, but of them only TRACK_BACKGROUND can be changed
// by a theme.
inline const juce::Colour VOLUME_TRACK_GRAY { 0x4C999999u };
} // namespace MobileUI

namespace Transport
{
inline const juce::Colour ICON_SVG_SOURCE { 0xFF000000u };
} // namespace Transport

namespace RoundedPanel
{
// The border is fixed, but its counterpart DEFAULT_BACKGROUND is a slot, so a new theme background
// has to work against this mid grey.
inline const juce::Colour DEFAULT_BORDER { 0xFF555555u };
} // namespace RoundedPanel

// Themeable slots: one program-wide copy each, rewritten by the theme engine on the message thread only.
namespace CorePalette
{
// These are the source values for many slots below, so the block has to stay above them. Editing a
// literal here shifts the copies too; writing the slot at run time changes just the slot.
inline juce::Colour DARK_BG { 0xFF0A0A0Au };
inline juce::Colour DARK_BG_RAISED { 0xFF1A1A1Au };
inline juce::Colour DARK_PURPLE_BLACK { 0xFF0C0213u };
inline juce::Colour DARK_NAVY { 0xFF1A1A2Eu };
inline juce::Colour ACCENT_PURPLE { 0xFF511CE3u };
// The most far-reaching start value: knobs, buttons, sliders, dropdowns and scrollbars copy it.
// Many other slots repeat 0xC315FF as a literal instead, so after changing it here, search for
// that number as well.
inline juce::Colour ACCENT_PINK { 0xFFC315FFu };
inline juce::Colour ACCENT_PINK_LIGHT { 0xFFC916EAu };
inline juce::Colour PURPLE_MAGENTA { 0xFFAA14F0u };
inline juce::Colour PURPLE_MEDIUM { 0xFFA310BDu };
inline juce::Colour PURPLE_VARIANT { 0xFF5C1CE3u };
// Differs from ACCENT_PINK_LIGHT by one step in green and one in blue (C9 17 E9 against C9 16 EA).
// The two look alike at start-up, yet they are separate slots that a theme may set apart.
inline juce::Colour ACCENT_PINK_WARM { 0xFFC917E9u };
// Start value for popup backgrounds, the knob tick, the waveform overlay and the fixed
// Graph::DRIVE_BG_OVERLAY, so lightening it affects all of them.
inline juce::Colour NEAR_BLACK { 0xFF060010u };
inline juce::Colour DARK_ELEMENT { 0xFF2A2A2Au };
inline juce::Colour ACCENT_PINK_BRIGHT { 0xFFE519FFu };
inline juce::Colour HOVER_PURPLE { 0xFF7030E8u };
inline juce::Colour HOVER_PINK { 0xFFD835FFu };
// Besides marking a channel, this colours the negative side of the rotary arc and the output
// waveform line through copies taken below.
inline juce::Colour LEFT_CHANNEL { 0xFF5518FFu };
inline juce::Colour RIGHT_CHANNEL { 0xFFFF00F4u };
inline juce::Colour WAVEFORM_PURPLE { 0xFF6A0BF2u };
inline juce::Colour WAVEFORM_PINK { 0xFFD00FF2u };
inline juce::Colour MATERIAL_GREEN { 0xFF4CAF50u };
// Kept opaque here; the slider and knob tracks lower it to 0x4C, about 30%, in their own copies.
inline juce::Colour TRACK_GRAY { 0xFF999999u };
inline juce::Colour ACTIVE_ORANGE { 0xFFFFA500u };
inline juce::Colour WARNING_RED { 0xFFFF0000u };
inline juce::Colour CLIPPING_RED { 0xFFD9204Cu };
inline juce::Colour DARK_PURPLE_PILL { 0xFF241031u };
// This pair has its transparency built in: the first stop is the RGB of ACCENT_PINK at 0xD9 (85%)
// and the second is ACCENT_PINK_BRIGHT at 0xBF (75%). Button::PINK_GRADIENT_1 and _2 reach the
// same values by calculation, so a change to either base pink in this block has to be repeated
// here by hand.
inline juce::Colour GRADIENT_PINK_START { 0xD9C315FFu };
inline juce::Colour GRADIENT_PINK_END { 0xBFE519FFu };
inline juce::Colour SUCCESS_GREEN { 0xFF008000u };
inline juce::Colour DARK_CONTROL { 0xFF222222u };
inline juce::Colour DARK_CONTROL_ACTIVE { 0xFF333333u };
} // namespace CorePalette

namespace MasterTint
{
// The panel gradients and the graph's atmospheric gradients copy these tints. The first use lowers
// the alpha, the second keeps it opaque.
inline juce::Colour BACKGROUND_COLOR_1 { 0xFF4E198Eu };
inline juce::Colour BACKGROUND_COLOR_2 { 0xFF3F1E4Fu };
inline juce::Colour BORDER_ACCENT_1 { 0xFF7F39D0u };
inline juce::Colour BORDER_ACCENT_2 { 0xFF6B1AE5u };
} // namespace MasterTint

namespace Text
{
// Start value for labels, icons, outlines and highlights in later groups. Some copies keep it
// opaque and others give it a lower alpha, so a dark value here would darken faint overlays as
// well as text.
inline juce::Colour PRIMARY { 0xFFFFFFFFu };
inline juce::Colour SECONDARY { 0xFFD3D3D3u };
inline juce::Colour HINT { 0x99FFFFFFu };
inline juce::Colour LABEL { 0xFFE0E0E0u };
} // namespace Text

namespace Status
{
// The members repeat palette numbers as literals, so this group can be recoloured without touching
// CorePalette. ATTENTION and ACTIVE start out equal but remain two slots.
inline juce::Colour INFO { 0xFF511CE3u };
inline juce::Colour ATTENTION { 0xFFC315FFu };
inline juce::Colour WARNING { 0xFFFFA500u };
inline juce::Colour DANGER { 0xFFFF0000u };
inline juce::Colour SUCCESS { 0xFF008000u };
inline juce::Colour AUTH_OK { 0xFF4CAF50u };
inline juce::Colour WARNING_ORANGE { 0xFFFF9800u };
inline juce::Colour ACTIVE { 0xFFC315FFu };
} // namespace Status

namespace RoundedPanel
{
// withAlpha replaces the alpha and keeps the RGB, so 0xFF4E198E becomes 0x574E198E, about 34%
// opaque. The cast picks the 8-bit overload; a bare integer would be ambiguous between that one
// and the float overload, where 1.0 means opaque.
inline juce::Colour BG_GRADIENT_1 = MasterTint::BACKGROUND_COLOR_1.withAlpha ((juce::uint8) 0x57);
inline juce::Colour BG_GRADIENT_2 = MasterTint::BACKGROUND_COLOR_2.withAlpha ((juce::uint8) 0x7A);
inline juce::Colour BORDER_GRADIENT_1 = MasterTint::BORDER_ACCENT_1.withAlpha ((juce::uint8) 0x85);
// The second and third stops come from fixed greys and the outer two from themeable tints. When a
// theme changes the tints, these four slots still need writing for the border to follow.
inline juce::Colour BORDER_GRADIENT_2 = MasterTint::BORDER_NEUTRAL_1.withAlpha ((juce::uint8) 0x99);
inline juce::Colour BORDER_GRADIENT_3 = MasterTint::BORDER_NEUTRAL_2.withAlpha ((juce::uint8) 0xB2);
inline juce::Colour BORDER_GRADIENT_4 = MasterTint::BORDER_ACCENT_2.withAlpha ((juce::uint8) 0xF5);
inline juce::Colour NESTED_CARD_FILL_1 { 0xFF1A1A1Au };
inline juce::Colour NESTED_CARD_FILL_2 { 0xFF0A0A0Au };
// White at 20 and 13 of 255 alpha, which lightens whatever surface lies beneath rather than giving
// the section a colour of its own.
inline juce::Colour INSET_SECTION_FILL_1 { 0x14FFFFFFu };
inline juce::Colour INSET_SECTION_FILL_2 { 0x0DFFFFFFu };
// The source already has alpha 0x57, but withAlpha overwrites it instead of multiplying, so the
// result is 0xAD4E198E, about 68%. BG_GRADIENT_1 therefore contributes its RGB and nothing else.
inline juce::Colour MOBILE_BACKING_BASE_FILL_1 = RoundedPanel::BG_GRADIENT_1.withAlpha ((juce::uint8) 0xAD);
inline juce::Colour MOBILE_BACKING_BASE_FILL_2 = RoundedPanel::BG_GRADIENT_2.withAlpha ((juce::uint8) 0xAD);
// The stacked variant is slightly denser than the base one, 0xB8 against 0xAD, or 184 against 173
// of 255.
inline juce::Colour MOBILE_BACKING_STACKED_FILL_1 = RoundedPanel::BG_GRADIENT_1.withAlpha ((juce::uint8) 0xB8);
inline juce::Colour MOBILE_BACKING_STACKED_FILL_2 = RoundedPanel::BG_GRADIENT_2.withAlpha ((juce::uint8) 0xB8);
inline juce::Colour DEFAULT_BACKGROUND = CorePalette::DARK_BG;
// Plain copies that keep the 0x57 and 0x7A alphas of the panel gradient.
inline juce::Colour HERO_PNG_LIGHT_THEME_SUBTLE_FILL_1 = RoundedPanel::BG_GRADIENT_1;
inline juce::Colour HERO_PNG_LIGHT_THEME_SUBTLE_FILL_2 = RoundedPanel::BG_GRADIENT_2;
// The one member here that is not a colour. It is a plain bool without synchronisation, so it
// belongs to the message thread like the slots around it, and it starts off.
inline bool MOBILE_BACKING_ENABLED = false;
inline juce::Colour BACK_PANEL { 0xFF0A0A0Au };
inline juce::Colour BACK_PANEL_RADIAL_2 { 0xFF0A0A0Au };
inline juce::Colour FILL_2 { 0xFF0A0A0Au };
// Equal to BORDER_GRADIENT_1 at start-up, 0x7F39D0 with alpha 0x85, but written out as a number.
// An edit to MasterTint::BORDER_ACCENT_1 reaches the gradient and not the three backing borders.
inline juce::Colour MOBILE_BACKING_BASE_BORDER { 0x857F39D0u };
inline juce::Colour MOBILE_BACKING_STACKED_BORDER { 0x857F39D0u };
inline juce::Colour MOBILE_BACKING_BORDER { 0x857F39D0u };
inline juce::Colour BACK_PANEL_RADIAL_1 { 0xFF1A1A1Au };
inline juce::Colour FILL_1 { 0xFF1A1A1Au };
// The fill and first glow repeat the start value of MOBILE_BACKING_BASE_FILL_1, and the second
// glow that of MOBILE_BACKING_BASE_FILL_2. They are literals and have to be kept in step by hand.
inline juce::Colour MOBILE_BACKING_FILL { 0xAD4E198Eu };
inline juce::Colour MOBILE_BACKING_GLOW_1 { 0xAD4E198Eu };
inline juce::Colour MOBILE_BACKING_GLOW_2 { 0xAD3F1E4Fu };
} // namespace RoundedPanel

namespace RotaryKnob
{
// Positive and negative arcs share the alpha 0xD9, so at start-up the sign shows as a change of
// hue, pink against violet, and not of strength.
inline juce::Colour ARC_FILL = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xD9);
inline juce::Colour ARC_FILL_NEGATIVE = CorePalette::LEFT_CHANNEL.withAlpha ((juce::uint8) 0xD9);
inline juce::Colour TICK_MARKER = CorePalette::NEAR_BLACK;
inline juce::Colour VALUE_TEXT = Text::PRIMARY;
inline juce::Colour LABEL_TEXT = Text::PRIMARY;
} // namespace RotaryKnob

namespace Button
{
// The three gradient pairs use the same two pinks and differ in alpha: 0xD9/0xBF at rest,
// 0xBF/0xA6 on hover, 0x80/0x66 for nested hover. Hovering therefore lets more of the background
// through, and the second stop stays 25 or 26 steps below the first in each pair.
inline juce::Colour PINK_GRADIENT_1 = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xD9);
inline juce::Colour PINK_GRADIENT_2 = CorePalette::ACCENT_PINK_BRIGHT.withAlpha ((juce::uint8) 0xBF);
inline juce::Colour HOVER_FILL_1 = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xBF);
inline juce::Colour HOVER_FILL_2 = CorePalette::ACCENT_PINK_BRIGHT.withAlpha ((juce::uint8) 0xA6);
inline juce::Colour NESTED_HOVER_FILL_1 = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0x80);
inline juce::Colour NESTED_HOVER_FILL_2 = CorePalette::ACCENT_PINK_BRIGHT.withAlpha ((juce::uint8) 0x66);
inline juce::Colour GLASS_OFF_TEXT { 0xD9FFFFFFu };
inline juce::Colour GLASS_HOVER_TEXT { 0xFFFFFFFFu };
// Runs from pink to purple at half opacity, the reverse of the purple-to-pink order in
// BORDER_NORMAL_1 and _2.
inline juce::Colour GLASS_ACTIVE_FILL_1 = CorePalette::WAVEFORM_PINK.withAlpha ((juce::uint8) 0x80);
inline juce::Colour GLASS_ACTIVE_FILL_2 = CorePalette::WAVEFORM_PURPLE.withAlpha ((juce::uint8) 0x80);
inline juce::Colour GLASS_ACTIVE_TEXT { 0xFFFFFFFFu };
inline juce::Colour DARK_FILL = CorePalette::DARK_PURPLE_BLACK;
// Normal, active and hover borders take their stops from three separate pairs of palette colours,
// so the states can be themed independently.
inline juce::Colour BORDER_NORMAL_1 = CorePalette::ACCENT_PURPLE;
inline juce::Colour BORDER_NORMAL_2 = CorePalette::ACCENT_PINK;
inline juce::Colour BORDER_ACTIVE_1 = CorePalette::PURPLE_MEDIUM;
inline juce::Colour BORDER_ACTIVE_2 = CorePalette::PURPLE_VARIANT;
inline juce::Colour BORDER_HOVER_1 = CorePalette::HOVER_PURPLE;
inline juce::Colour BORDER_HOVER_2 = CorePalette::HOVER_PINK;
inline juce::Colour TEXT_NORMAL = Text::PRIMARY;
inline juce::Colour TEXT_PINK = CorePalette::ACCENT_PINK;
inline juce::Colour ICON_COLOR = Text::PRIMARY;
// DARK_PURPLE_BLACK at 80% opacity, given as a literal; DARK_FILL above is the linked, opaque
// form.
inline juce::Colour DARK_FILL_DIM { 0xCC0C0213u };
// Members with the same number share one RGB and differ by state: active uses 0xE6 (90%) and hover
// 0x66 (40%). The active and hover lines alternate, so pair them by suffix when editing.
inline juce::Colour CIRCULAR_ACTIVE_1 { 0xE6C315FFu };
inline juce::Colour CIRCULAR_HOVER_1 { 0x66C315FFu };
inline juce::Colour CIRCULAR_ACTIVE_2 { 0xE6C917E9u };
inline juce::Colour CIRCULAR_HOVER_2 { 0x66C917E9u };
} // namespace Button

namespace Slider
{
inline juce::Colour TRACK_BACKGROUND = CorePalette::TRACK_GRAY.withAlpha ((juce::uint8) 0x4C);
inline juce::Colour MINI_FILL = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xB2);
inline juce::Colour MINI_THUMB_INNER = CorePalette::ACCENT_PINK;
inline juce::Colour VALUE_TEXT { 0xFFFFFFFFu };
inline juce::Colour EDITOR_TEXT { 0xFFFFFFFFu };
inline juce::Colour BIPOLAR_CENTER_LINE { 0x66FFFFFFu };
// Both stops use the violet of LEFT_CHANNEL; the fill fades from 0xD9 (85%) to 0x8C (55%) without
// changing hue.
inline juce::Colour BIPOLAR_NEGATIVE_FILL_1 { 0xD95518FFu };
inline juce::Colour BIPOLAR_NEGATIVE_FILL_2 { 0x8C5518FFu };
// The value and editor backgrounds and the editor outline start fully transparent. They are slots
// all the same, so a theme can make them visible.
inline juce::Colour VALUE_BACKGROUND { 0x00000000u };
inline juce::Colour EDITOR_BACKGROUND { 0x00000000u };
inline juce::Colour EDITOR_OUTLINE { 0x00000000u };
inline juce::Colour LABEL_COLOR { 0xFFE0E0E0u };
inline juce::Colour BACKGROUND_COLOR { 0xFF1A1A1Au };
inline juce::Colour MINI_TRACK_BG { 0xFF2A2A2Au };
} // namespace Slider

namespace Dropdown
{
// Items and the popup behind them start from the same near black, so an item drawn over POPUP_BG
// blends in completely. The 0x8C alpha starts to matter once a theme gives the two different
// colours.
inline juce::Colour ITEM_BG = CorePalette::NEAR_BLACK.withAlpha ((juce::uint8) 0x8C);
inline juce::Colour TRANSPARENT_FILL = CorePalette::DARK_PURPLE_PILL.withAlpha ((juce::uint8) 0x66);
inline juce::Colour TRANSPARENT_OUTLINE = Text::PRIMARY.withAlpha ((juce::uint8) 0x4C);
inline juce::Colour POPUP_BG = CorePalette::NEAR_BLACK;
inline juce::Colour ITEM_HIGHLIGHT = CorePalette::ACCENT_PINK;
// Themeable copies of fixed Text constants: writing them changes dropdowns alone and leaves the
// Browser separators untouched.
inline juce::Colour SEPARATOR_DARK = Text::SEPARATOR_DARK;
inline juce::Colour SEPARATOR_LIGHT = Text::SEPARATOR_LIGHT;
inline juce::Colour TEXT = Text::PRIMARY;
inline juce::Colour TEXT_DISABLED_ALPHA = Text::DISABLED;
inline juce::Colour ARROW = Text::PRIMARY;
inline juce::Colour COMBO_BG = Text::COMBOBOX_BACKGROUND;
inline juce::Colour COMBO_OUTLINE = Text::COMBOBOX_BACKGROUND;
inline juce::Colour LABEL_COLOR = Text::LABEL;
inline juce::Colour COMBO_BUTTON { 0x00000000u };
inline juce::Colour POPUP_MENU_BG { 0xFF1E2B45u };
} // namespace Dropdown

namespace Meter
{
inline juce::Colour GRADIENT_PURPLE { 0xFF6A0BF2u };
// A hue of its own, not the average of its neighbours: halfway between 0x6A0BF2 and 0xD00FF2 would
// be 0x9D0DF2. Changing the end colours therefore does not imply a new value here.
inline juce::Colour GRADIENT_MID { 0xFF5553A4u };
inline juce::Colour GRADIENT_PINK { 0xFFD00FF2u };
inline juce::Colour TEXT_POSITIVE = CorePalette::CLIPPING_RED.withAlpha ((juce::uint8) 0xE6);
inline juce::Colour WINDOW_OVERLAY { 0xFF000000u };
inline juce::Colour SLIDER_THUMB { 0xFFFFFF00u };
inline juce::Colour SLIDER_TRACK { 0xFF555555u };
inline juce::Colour LOUDNESS_LABEL = Text::PLACEHOLDER;
// Starts with zero alpha, so text drawn in it takes part in painting but cannot be seen.
inline juce::Colour TEXT_HIDDEN = Text::COMBOBOX_BACKGROUND;
inline juce::Colour SECTION_BG { 0xFF060010u };
} // namespace Meter

namespace DialogOverlay
{
inline juce::Colour BACKGROUND { 0xFF000000u };
// The glow falls from alpha 0x30, about 19%, to zero with the same RGB at both ends. A theme that
// recolours it should write the pair together, since neither follows PURPLE_MAGENTA afterwards.
inline juce::Colour RADIAL_CENTER = CorePalette::PURPLE_MAGENTA.withAlpha ((juce::uint8) 0x30);
inline juce::Colour RADIAL_EDGE = CorePalette::PURPLE_MAGENTA.withAlpha ((juce::uint8) 0x00);
// The dialog border runs through three stops, violet, magenta and light pink, while the pill
// border below keeps just the two outer ones.
inline juce::Colour BORDER_1 = CorePalette::ACCENT_PURPLE;
inline juce::Colour BORDER_2 = CorePalette::PURPLE_MAGENTA;
inline juce::Colour BORDER_3 = CorePalette::ACCENT_PINK_LIGHT;
inline juce::Colour PILL_FILL = CorePalette::DARK_PURPLE_BLACK;
inline juce::Colour PILL_BORDER_1 = CorePalette::ACCENT_PURPLE;
inline juce::Colour PILL_BORDER_2 = CorePalette::ACCENT_PINK_LIGHT;
inline juce::Colour FIELD_BG = CorePalette::DARK_BG_RAISED;
inline juce::Colour FIELD_OUTLINE = CorePalette::ACCENT_PURPLE;
inline juce::Colour FIELD_FOCUSED = CorePalette::ACCENT_PINK_LIGHT;
inline juce::Colour PILL_FIELD_BG = CorePalette::DARK_PURPLE_PILL;
inline juce::Colour POPUP_BG = CorePalette::NEAR_BLACK;
inline juce::Colour COMBO_FILL = CorePalette::DARK_PURPLE_BLACK;
} // namespace DialogOverlay

namespace Auth
{
// The translucent form of PILL_EDITOR_BG: both copy DARK_PURPLE_PILL, this one at 0xCC (80%).
// Changing one slot at run time does not change the other.
inline juce::Colour PILL_EDITOR_BG_ALPHA = CorePalette::DARK_PURPLE_PILL.withAlpha ((juce::uint8) 0xCC);
// Focus is shown by opacity alone at start-up: the white outline goes from 0xB2 (70%) to 0xF2
// (95%). A theme that sets both to one value loses the focus cue.
inline juce::Colour PILL_EDITOR_OUTLINE = Text::PRIMARY.withAlpha ((juce::uint8) 0xB2);
inline juce::Colour PILL_EDITOR_FOCUSED = Text::PRIMARY.withAlpha ((juce::uint8) 0xF2);
inline juce::Colour PILL_EDITOR_BG = CorePalette::DARK_PURPLE_PILL;
} // namespace Auth

namespace GraphPalette
{
// Graph copies some of these by name, such as BRIGHT_PURPLE and MUTED_PURPLE, but repeats others
// as literals. Changing DEEP_PURPLE, for instance, leaves Graph::FFT_STEREO at 0xFF5B15B6.
inline juce::Colour DEEP_PURPLE { 0xFF5B15B6u };
inline juce::Colour DARK_ORCHID { 0xFF9932CCu };
inline juce::Colour ORCHID { 0xFFDA70D6u };
inline juce::Colour HOT_PINK { 0xFFF702F6u };
inline juce::Colour BRIGHT_PURPLE { 0xFF9611FFu };
inline juce::Colour MUTED_PURPLE { 0xFF5D2EA9u };
inline juce::Colour DARK_MAGENTA { 0xFF650074u };
inline juce::Colour ENDPOINT_BLUE { 0xFF3A7CEAu };
inline juce::Colour PLOT_DARK { 0xFF040008u };
} // namespace GraphPalette

namespace Graph
{
inline juce::Colour PLOT_BACKGROUND { 0xFF040008u };
inline juce::Colour ATMOSPHERIC_BASE { 0xFF040008u };
inline juce::Colour FFT_STEREO { 0xFF5B15B6u };
inline juce::Colour FFT_LEFT { 0xFF9932CCu };
inline juce::Colour FFT_RIGHT { 0xFFDA70D6u };
inline juce::Colour FFT_MID { 0xFFC315FFu };
inline juce::Colour FFT_SIDES { 0xFFF702F6u };
inline juce::Colour CURVE_COLOR { 0xFFC315FFu };
// The six points run from blue through purples to pink and back to blue: points 0 and 5 share
// 0xFF3A7CEA at start-up, so the outer two look alike.
inline juce::Colour DRIVE_POINT_0 { 0xFF3A7CEAu };
inline juce::Colour DRIVE_POINT_1 { 0xFF5B15B6u };
inline juce::Colour DRIVE_POINT_2 { 0xFF9932CCu };
inline juce::Colour DRIVE_POINT_3 { 0xFFDA70D6u };
inline juce::Colour DRIVE_POINT_4 { 0xFFC315FFu };
inline juce::Colour DRIVE_POINT_5 { 0xFF3A7CEAu };
inline juce::Colour VECTORSCOPE_POINT { 0xFF5B15B6u };
inline juce::Colour VECTORSCOPE_GRID { 0xFF555555u };
inline juce::Colour POLAR_ACCENT { 0xFFC315FFu };
inline juce::Colour POLAR_OUT_OF_PHASE { 0xFFC315FFu };
inline juce::Colour PILL_BUTTON_BORDER { 0xFF999999u };
inline juce::Colour PILL_BUTTON_TEXT_ON { 0xFFC315FFu };
inline juce::Colour PILL_POPUP_BG { 0xFF000000u };
inline juce::Colour PILL_POPUP_HIGHLIGHT { 0xFF999999u };
inline juce::Colour GRID_LINE = GraphPalette::GRID_GRAY;
inline juce::Colour AXIS_LABEL = Text::PRIMARY;
inline juce::Colour HOVER_HIGHLIGHT = Text::PRIMARY;
inline juce::Colour HOVER_BORDER = Text::PRIMARY;
inline juce::Colour LEFT_CHANNEL = CorePalette::LEFT_CHANNEL;
inline juce::Colour RIGHT_CHANNEL = CorePalette::RIGHT_CHANNEL;
// The input waveform draws on GraphPalette and the output waveform on CorePalette, which lets the
// two be told apart and recoloured separately.
inline juce::Colour INPUT_WAVEFORM = GraphPalette::BRIGHT_PURPLE;
inline juce::Colour INPUT_WAVEFORM_GRADIENT = GraphPalette::MUTED_PURPLE;
inline juce::Colour OUTPUT_WAVEFORM = CorePalette::WAVEFORM_PURPLE;
inline juce::Colour OUTPUT_WAVEFORM_LINE = CorePalette::LEFT_CHANNEL;
inline juce::Colour GR_COLOR = CorePalette::WAVEFORM_PINK;
inline juce::Colour GR_LINE = CorePalette::RIGHT_CHANNEL;
inline juce::Colour WAVEFORM_OVERLAY_BG = CorePalette::NEAR_BLACK;
inline juce::Colour ATMOSPHERIC_GRADIENT_1 = MasterTint::BACKGROUND_COLOR_1;
inline juce::Colour ATMOSPHERIC_GRADIENT_2 = MasterTint::BACKGROUND_COLOR_2;
inline juce::Colour ATMOSPHERIC_GLOW = GraphPalette::BRIGHT_PURPLE;
} // namespace Graph

namespace Browser
{
inline juce::Colour ROW_CATEGORY_BG { 0xFF2A1A3Au };
inline juce::Colour ROW_CATEGORY_BORDER { 0xFF4A3A6Au };
inline juce::Colour ROW_SELECTED { 0xFF6A4A8Au };
inline juce::Colour ROW_EVEN { 0xFF1A0A2Au };
inline juce::Colour ROW_ODD { 0xFF2A1A3Au };
inline juce::Colour TEXT_PRODUCT { 0xFFC315FFu };
inline juce::Colour TEXT_CATEGORY { 0xFFAA88DDu };
inline juce::Colour TEXT_PRESET { 0xFFEEEEFFu };
inline juce::Colour TEXT_SOURCE_FACTORY { 0xFFAA88DDu };
inline juce::Colour TEXT_SOURCE_USER { 0xFF88DDAAu };
// In the alternative row set, striping comes from the odd rows: they add white at 10 of 255 alpha,
// while ROW_EVEN_ALT is fully transparent. The main set above uses opaque fills for both.
inline juce::Colour ROW_ODD_ALT { 0x0AFFFFFFu };
inline juce::Colour SEARCH_BG { 0xFF1E1E1Eu };
inline juce::Colour SEARCH_OUTLINE { 0xFF4E198Eu };
inline juce::Colour SEARCH_FOCUSED_OUTLINE { 0xBFC315FFu };
// At 0x33 (20%) the selection is a tint, so the row background stays visible through it, unlike
// the opaque ROW_SELECTED.
inline juce::Colour ROW_SELECTED_ALT { 0x33511CE3u };
inline juce::Colour ROW_EVEN_ALT { 0x00000000u };
} // namespace Browser

namespace WindowMeter
{
inline juce::Colour POLARITY_GRID { 0xFF555555u };
inline juce::Colour POLARITY_LABEL { 0xFFD3D3D3u };
inline juce::Colour POLARITY_INDICATOR { 0xFF5B15B6u };
inline juce::Colour BALANCE_GRID { 0xFF555555u };
inline juce::Colour BALANCE_INDICATOR { 0xFF5B15B6u };
} // namespace WindowMeter

namespace Atmospheric
{
// The themeable counterpart of AtmosphericB. DARK_OVERLAY of this namespace is not in this block
// because it is fixed and declared earlier.
inline juce::Colour BASE { 0xFF0A0A0Au };
inline juce::Colour RADIAL_LARGE { 0xFF650074u };
inline juce::Colour RADIAL_MEDIUM_1 { 0xFF3D0246u };
inline juce::Colour RADIAL_MEDIUM_2 { 0xFF5D0366u };
inline juce::Colour RADIAL_SMALL { 0xFF8B00FFu };
inline juce::Colour RADIAL_ROAM { 0xFF4A0E5Cu };
inline juce::Colour RADIAL_UPPER_1 { 0xFF7B2CBFu };
inline juce::Colour RADIAL_UPPER_2 { 0xFF9D4EDDu };
inline juce::Colour DODGE_PRIMARY { 0xFFF702F6u };
inline juce::Colour DODGE_SECONDARY { 0xFFC315FFu };
inline juce::Colour OVERLAY_GRAD_1 { 0xFF9611FFu };
inline juce::Colour OVERLAY_GRAD_2 { 0xFFC315FFu };
inline juce::Colour WAVY_SET_0 { 0xFF9611FFu };
inline juce::Colour WAVY_SET_1 { 0xFFC315FFu };
inline juce::Colour WAVY_SET_2 { 0xFF6B1AE5u };
} // namespace Atmospheric

namespace AudioPlayer
{
inline juce::Colour FROSTED_TINT { 0x44000000u };
// Title, secondary text and thumbnail parts are all white and are ranked by alpha: 95% and 65% for
// the texts, then 12%, 38% and 50% for fill, border and icon.
inline juce::Colour NOW_PLAYING_TEXT_PRIMARY { 0xF2FFFFFFu };
inline juce::Colour NOW_PLAYING_TEXT_SECONDARY { 0xA6FFFFFFu };
inline juce::Colour NOW_PLAYING_THUMBNAIL_FILL { 0x1FFFFFFFu };
inline juce::Colour NOW_PLAYING_THUMBNAIL_BORDER { 0x61FFFFFFu };
inline juce::Colour NOW_PLAYING_THUMBNAIL_ICON { 0x80FFFFFFu };
inline juce::Colour TRACK_PROGRESS_BACKGROUND { 0x30FFFFFFu };
inline juce::Colour TRACK_PROGRESS_FILL_1 { 0xD9C315FFu };
inline juce::Colour TRACK_PROGRESS_FILL_2 { 0xBFE519FFu };
} // namespace AudioPlayer

namespace AdaptTimeline
{
inline juce::Colour TRACE_DRIVE { 0xFFC315FFu };
inline juce::Colour TRACE_VELOCITY { 0xFF00BFFFu };
inline juce::Colour TRACE_LUFS { 0xFF6BCB77u };
inline juce::Colour TRACE_CONTENT { 0xFFFF8844u };
inline juce::Colour TRACE_ALERT { 0xFFFF6B6Bu };
// The lanes are told apart by pairs of colours. Lane C starts with the same cyan and orange as
// TRACE_ACCEL_POSITIVE and TRACE_ACCEL_NEGATIVE, so showing both at once needs another way to
// distinguish them.
inline juce::Colour TRACE_LANE_A_RMS { 0xFF5518FFu };
inline juce::Colour TRACE_LANE_A_MOM { 0xFFFF00F4u };
inline juce::Colour TRACE_LANE_B_RMS { 0xFF511CE3u };
inline juce::Colour TRACE_LANE_B_MOM { 0xFFC917E9u };
inline juce::Colour TRACE_LANE_C_RMS { 0xFF00FFFFu };
inline juce::Colour TRACE_LANE_C_MOM { 0xFFFFA500u };
inline juce::Colour TRACE_ACCEL_POSITIVE { 0xFF00FFFFu };
inline juce::Colour TRACE_ACCEL_NEGATIVE { 0xFFFFA500u };
// The four phase backgrounds share alpha 0x15, about 8%, which keeps them a faint wash behind the
// traces. Raising one makes that phase stand out over the others.
inline juce::Colour PHASE_RAMP_BG { 0x15448AFFu };
inline juce::Colour PHASE_HOLD_BG { 0x1544FF88u };
inline juce::Colour PHASE_MONITOR_BG { 0x15FFCC44u };
inline juce::Colour PHASE_BASELINE_BG { 0x15AA44FFu };
inline juce::Colour EVENT_PHASE { 0xFF448AFFu };
inline juce::Colour EVENT_SILENCE { 0xFF4B5563u };
inline juce::Colour EVENT_LABEL_BG { 0xD9060010u };
inline juce::Colour EVENT_LABEL_TEXT { 0xFFFFFFFFu };
inline juce::Colour DIAG_TEXT { 0xAAFFFFFFu };
inline juce::Colour TRACK_LINE_SUBTLE { 0x1FFFFFFFu };
inline juce::Colour TRACK_FRAME { 0x73FFFFFFu };
inline juce::Colour CONTROL_SLIDER_TRACK { 0x2EFFFFFFu };
// The slider colours repeat the look of the Slider group in literals; the negative fill and centre
// line equal BIPOLAR_NEGATIVE_FILL_1 and BIPOLAR_CENTER_LINE at start-up but do not follow them.
inline juce::Colour CONTROL_SLIDER_FILL { 0xB3C315FFu };
inline juce::Colour CONTROL_SLIDER_NEGATIVE { 0xD95518FFu };
inline juce::Colour CONTROL_SLIDER_CENTER_LINE { 0x66FFFFFFu };
inline juce::Colour CONTROL_SLIDER_THUMB_OUTER { 0xFFFFFFFFu };
inline juce::Colour CONTROL_SLIDER_THUMB_INNER { 0xFFC315FFu };
inline juce::Colour CONTROL_EDITOR_BG { 0xA6000000u };
inline juce::Colour CONTROL_EDITOR_TEXT { 0xFFFFFFFFu };
inline juce::Colour CONTROL_EDITOR_OUTLINE { 0xBFC315FFu };
inline juce::Colour TRACE_SHADOW { 0xFF00E5FFu };
inline juce::Colour EVENT_NEW_CONTENT { 0xFF69F0AEu };
inline juce::Colour TRACE_GR { 0xFFD00FF2u };
inline juce::Colour TRACE_CREST { 0xFFC916EAu };
inline juce::Colour EVENT_GAP { 0xFFFFD740u };
inline juce::Colour CEILING_LINE { 0xAAFF8844u };
inline juce::Colour TRACE_INPUT_LUFS { 0xFF9611FFu };
inline juce::Colour TRACE_OUTPUT_LUFS { 0xFFDA70D6u };
inline juce::Colour TRACK_FILL { 0x66060010u };
inline juce::Colour PILL_TAB_BORDER { 0xFF999999u };
inline juce::Colour PAUSED_TEXT { 0x30FFFFFFu };
inline juce::Colour TRACK_LINE { 0x38FFFFFFu };
// The colour words in these names describe start values, and a theme may write something else.
// Five of the six repeat a trace or event colour above; for example, the green equals TRACE_LUFS.
// They are not linked to it.
inline juce::Colour CONTENT_POS_BLUE { 0xFF00BFFFu };
inline juce::Colour CONTENT_POS_GREEN { 0xFF6BCB77u };
inline juce::Colour CONTENT_POS_GRAY { 0xFF4B5563u };
inline juce::Colour CONTENT_POS_PURPLE { 0xFFAA14F0u };
inline juce::Colour CONTENT_POS_RED { 0xFFFF6B6Bu };
inline juce::Colour CONTENT_POS_ORANGE { 0xFFFF8844u };
} // namespace AdaptTimeline

namespace BrowserOverlay
{
inline juce::Colour OVERLAY_BACKGROUND { 0x40000000u };
inline juce::Colour TABLE_PANEL_BACKGROUND { 0x99060010u };
inline juce::Colour PANEL_FILL { 0xFF0C0213u };
inline juce::Colour TABLE_PANEL_BORDER { 0xFF650074u };
// Selected rows use one violet at two strengths, 0x42 (26%) and 0x33 (20%). The even and odd rows
// start identical to their ALT versions.
inline juce::Colour ROW_SELECTED { 0x42511CE3u };
inline juce::Colour ROW_SELECTED_ALT { 0x33511CE3u };
inline juce::Colour ROW_EVEN { 0x00000000u };
inline juce::Colour ROW_EVEN_ALT { 0x00000000u };
inline juce::Colour ROW_ODD { 0x0AFFFFFFu };
inline juce::Colour ROW_ODD_ALT { 0x0AFFFFFFu };
} // namespace BrowserOverlay

namespace StylizedTable
{
inline juce::Colour DEFAULT_BG { 0x1A0C0213u };
// Light and dark are the same pink at 0xB3 (70%) and 0x4D (30%), so how dark the second one looks
// depends on what lies behind it.
inline juce::Colour LIGHT_ACCENT { 0xB3C315FFu };
inline juce::Colour DARK_ACCENT { 0x4DC315FFu };
inline juce::Colour BORDER_START { 0xFF511CE3u };
inline juce::Colour BORDER_END { 0xFFC315FFu };
inline juce::Colour TEXT { 0xFFFFFFFFu };
inline juce::Colour SCROLLBAR_THUMB { 0xFFC315FFu };
} // namespace StylizedTable

namespace ColorPanel
{
inline juce::Colour SCROLLBAR_TRACK = Text::PRIMARY.withAlpha ((juce::uint8) 0x14);
inline juce::Colour SCROLLBAR_THUMB = CorePalette::ACCENT_PINK;
inline juce::Colour SCROLLBAR_BG { 0x00000000u };
} // namespace ColorPanel

namespace MobileUI
{
// Follows Text::PRIMARY at start-up, unlike the other TEXT_WHITE members, which are literal white.
// Changing the initial text colour would therefore shift this one out of the series.
inline juce::Colour TEXT_WHITE_15 = Text::PRIMARY.withAlpha ((juce::uint8) 0x26);
inline juce::Colour SUB_CARD_FILL = WhiteAlpha::A04;
inline juce::Colour SUB_CARD_BORDER = WhiteAlpha::A10;
inline juce::Colour PINK_GRAD_1 = CorePalette::GRADIENT_PINK_START;
inline juce::Colour PINK_GRAD_2 = CorePalette::GRADIENT_PINK_END;
// This popup and overlay family is one near black at different strengths: opaque, 0x80, 0x8C, 0x40
// and 0xD9. POPUP_ITEM_BG_95 breaks the pattern with the slightly lighter 0x0C0213.
inline juce::Colour POPUP_BG_SOLID { 0xFF060010u };
inline juce::Colour POPUP_BG { 0x80060010u };
inline juce::Colour POPUP_ITEM_BG { 0x8C060010u };
inline juce::Colour OVERLAY_DIM { 0x40060010u };
inline juce::Colour OVERLAY_BACKDROP { 0xD9060010u };
inline juce::Colour POPUP_ITEM_BG_95 { 0xF20C0213u };
inline juce::Colour DEVICE_ACCENT_PINK_FAINT { 0x12C315FFu };
inline juce::Colour GLOW_PURPLE_MAGENTA { 0xFFAA14F0u };
inline juce::Colour GLOW_LEFT_CHANNEL { 0xFF5518FFu };
inline juce::Colour TEXT_LIGHT_GRAY { 0xFFD3D3D3u };
inline juce::Colour TEXT_WHITE_70 { 0xB2FFFFFFu };
inline juce::Colour TEXT_WHITE_60 { 0x99FFFFFFu };
inline juce::Colour TEXT_WHITE_50 { 0x80FFFFFFu };
inline juce::Colour TEXT_WHITE_45 { 0x73FFFFFFu };
inline juce::Colour TEXT_WHITE_40 { 0x66FFFFFFu };
// Uses 0x4C, 76 of 255, whereas WhiteAlpha::A30 uses 0x4D; the two 30% whites are one step apart
// and not interchangeable in an exact comparison.
inline juce::Colour TEXT_WHITE_30 { 0x4CFFFFFFu };
inline juce::Colour TEXT_WHITE_10 { 0x1AFFFFFFu };
inline juce::Colour TEXT_WHITE_08 { 0x14FFFFFFu };
inline juce::Colour SUBTLE_OVERLAY { 0x30FFFFFFu };
// Activating a stepper raises its border from 18% to 30% white. The sunlight pair does the same at
// higher contrast, from 0x85 (52%) to 0xBD (74%).
inline juce::Colour STEPPER_BUTTON_BORDER { 0x2EFFFFFFu };
inline juce::Colour STEPPER_BUTTON_SUNLIGHT_BORDER { 0x85FFFFFFu };
inline juce::Colour STEPPER_BUTTON_SUNLIGHT_BORDER_ACTIVE { 0xBDFFFFFFu };
inline juce::Colour STEPPER_BUTTON_PRESS_FILL { 0x1FFFFFFFu };
inline juce::Colour STEPPER_BUTTON_HOVER_FILL { 0x0FFFFFFFu };
inline juce::Colour STEPPER_BUTTON_BORDER_ACTIVE { 0x4CFFFFFFu };
inline juce::Colour DEVICE_CARD_SURFACE_WASH { 0x0EFFFFFFu };
inline juce::Colour MATRIX_PANEL_BG { 0x2E000000u };
inline juce::Colour DEVICE_CARD_OVERLAY { 0x2E000000u };
} // namespace MobileUI

namespace EssentialsNotice
{
inline juce::Colour SCRIM { 0x73000000u };
inline juce::Colour ACCENT { 0xFFC315FFu };
} // namespace EssentialsNotice

namespace VSDataViz
{
inline juce::Colour BUTTON_TEXT_ON { 0xFFC315FFu };
inline juce::Colour ICON_GRAD_END { 0xFFC916EAu };
inline juce::Colour TABLE_BG { 0x0DFFFFFFu };
inline juce::Colour TABLE_SEPARATOR { 0x33FFFFFFu };
} // namespace VSDataViz

namespace Mobile
{
inline juce::Colour TRANSPORT_ICON { 0xFFFFFFFFu };
inline juce::Colour TRANSPORT_ICON_DIM { 0x99FFFFFFu };
// The three transport backgrounds step down in white from 0x40 (25%) to 0x30 (19%) and 0x21 (13%).
inline juce::Colour TRANSPORT_BG_CIRCLE { 0x40FFFFFFu };
inline juce::Colour TRANSPORT_BG_LIGHT { 0x30FFFFFFu };
inline juce::Colour TRANSPORT_BG_FAINT { 0x21FFFFFFu };
inline juce::Colour REPEAT_ACTIVE_BG { 0x99C315FFu };
inline juce::Colour REPEAT_ACTIVE_FILL { 0xB2C315FFu };
inline juce::Colour REPEAT_ACTIVE_FILL_BRIGHT { 0xCCC315FFu };
} // namespace Mobile

namespace MacroUI
{
inline juce::Colour MENU_BG { 0xFF060010u };
inline juce::Colour MENU_BG_ALT { 0xFF0A0015u };
inline juce::Colour TITLE_EDITOR_BG { 0xCC241031u };
inline juce::Colour TITLE_EDITOR_OUTLINE { 0x4CFFFFFFu };
inline juce::Colour COMBO_BG { 0xFF1A0A2Eu };
inline juce::Colour COMBO_OUTLINE { 0xFF511CE3u };
} // namespace MacroUI

namespace SyncUI
{
inline juce::Colour PANEL_BG { 0xFF0C0213u };
inline juce::Colour DARK_PURPLE { 0xFF1A0D2Eu };
inline juce::Colour SERVER_ACCENT { 0xFFC315FFu };
inline juce::Colour PROGRESS_FILL { 0xD9C315FFu };
inline juce::Colour PRODUCT_HEADER_TEXT { 0xD9C315FFu };
inline juce::Colour ROW_ODD { 0x0AFFFFFFu };
// Slightly stronger than ROW_ODD, 18 against 10 of 255 alpha, so a category header still stands
// out beside a striped row.
inline juce::Colour ROW_CATEGORY_HEADER { 0x12FFFFFFu };
} // namespace SyncUI

namespace MacroVisualization
{
inline juce::Colour PANEL_BORDER { 0xFF2A2A44u };
inline juce::Colour GLOW_PRIMARY { 0xFFAA14F0u };
inline juce::Colour GLOW_SECONDARY { 0xFF5518FFu };
} // namespace MacroVisualization

namespace Onboarding
{
inline juce::Colour TEXT_PRIMARY { 0xFFFFFFFFu };
// The number is again a rounded percentage: 0xE6 is 230 of 255, or 90%. The white is a start
// value, so a theme with light backgrounds can turn the whole ladder dark while keeping the steps.
inline juce::Colour TEXT_PRIMARY_90 { 0xE6FFFFFFu };
inline juce::Colour TEXT_PRIMARY_85 { 0xD9FFFFFFu };
inline juce::Colour TEXT_PRIMARY_80 { 0xCCFFFFFFu };
inline juce::Colour TEXT_PRIMARY_70 { 0xB2FFFFFFu };
inline juce::Colour TEXT_PRIMARY_60 { 0x99FFFFFFu };
inline juce::Colour TEXT_PRIMARY_50 { 0x80FFFFFFu };
inline juce::Colour TEXT_PRIMARY_30 { 0x4CFFFFFFu };
inline juce::Colour WHITE_OVERLAY_05 { 0x0DFFFFFFu };
inline juce::Colour WHITE_OVERLAY_08 { 0x14FFFFFFu };
inline juce::Colour WHITE_OVERLAY_12 { 0x1FFFFFFFu };
inline juce::Colour WHITE_OVERLAY_15 { 0x26FFFFFFu };
inline juce::Colour WHITE_OVERLAY_19 { 0x30FFFFFFu };
inline juce::Colour WHITE_OVERLAY_25 { 0x40FFFFFFu };
inline juce::Colour WHITE_OVERLAY_37 { 0x5EFFFFFFu };
inline juce::Colour WHITE_OVERLAY_50 { 0x80FFFFFFu };
inline juce::Colour CLOSE_X_COLOR { 0xB2FFFFFFu };
// First stop of a pair with ACCENT_2, which follows the scrollbar slot. Both equal the CorePalette
// pink gradient at start-up, as separate literals.
inline juce::Colour ACCENT_1 { 0xD9C315FFu };
inline juce::Colour SCROLLBAR_THUMB { 0x80C315FFu };
inline juce::Colour ACCENT_2 { 0xBFE519FFu };
} // namespace Onboarding

namespace Onboarding::VSFlow
{
inline juce::Colour PANEL_BG { 0xFF000000u };
// The three border stops repeat the start colours of DialogOverlay::BORDER_1 to BORDER_3. The
// input outline uses the first when idle and the second when focused, so those slots need the same
// edit if inputs are to match the border.
inline juce::Colour BORDER_GRAD_1 { 0xFF511CE3u };
inline juce::Colour INPUT_OUTLINE { 0xFF511CE3u };
inline juce::Colour BORDER_GRAD_2 { 0xFFAA14F0u };
inline juce::Colour INPUT_OUTLINE_FOCUSED { 0xFFAA14F0u };
inline juce::Colour BORDER_GRAD_3 { 0xFFC916EAu };
inline juce::Colour DISMISS_OUTLINE_HOVER { 0xFFFFFFFFu };
inline juce::Colour INPUT_TEXT { 0xFFFFFFFFu };
inline juce::Colour DISMISS_OUTLINE_NORMAL { 0x54FFFFFFu };
inline juce::Colour LOCKED_TEXT { 0xCCFFFFFFu };
inline juce::Colour RESULT_HOVER_BG { 0x1AFFFFFFu };
// Alternate rows differ by a few steps of white, 15 against 5 of 255, and selection lifts the row
// to 46. Keep that order, or a selected row may be lost among the stripes.
inline juce::Colour TABLE_ROW_ALT_1 { 0x0FFFFFFFu };
inline juce::Colour TABLE_ROW_ALT_2 { 0x05FFFFFFu };
inline juce::Colour TABLE_ROW_SELECTED { 0x2EFFFFFFu };
inline juce::Colour ALPHABET_BAR_TEXT { 0xD9FFFFFFu };
inline juce::Colour ICON_CIRCLE_OUTLINE { 0x4CFFFFFFu };
inline juce::Colour AXIS_LABEL { 0xCCFFFFFFu };
inline juce::Colour FORM_PLACEHOLDER { 0xCCFFFFFFu };
inline juce::Colour FORM_FIELD_BG { 0x1FFFFFFFu };
inline juce::Colour BUTTON_BG { 0x1AFFFFFFu };
inline juce::Colour TRACK_BG { 0x26FFFFFFu };
inline juce::Colour GRID_MARKER { 0x40FFFFFFu };
inline juce::Colour LEGEND_TEXT { 0xABFFFFFFu };
inline juce::Colour MARKER_WHITE { 0x66FFFFFFu };
inline juce::Colour INPUT_BG { 0xFF1A1A1Au };
inline juce::Colour PLACEHOLDER_TEXT { 0xCCD3D3D3u };
inline juce::Colour CIRCLE_BG { 0xFF060010u };
} // namespace Onboarding::VSFlow

// Fixed colours taken from the start-up values of themeable slots; they keep those values under any theme.
namespace RotaryKnob
{
// The block sits below the slots because a name must be declared before it is used. The result is
// 0x4C999999, computed once, so a theme that recolours ARC_FILL keeps this same track behind it.
inline const juce::Colour ARC_TRACK = CorePalette::TRACK_GRAY.withAlpha ((juce::uint8) 0x4C);
} // namespace RotaryKnob

namespace Button
{
inline const juce::Colour HOVER_OVERLAY = Text::PRIMARY.withAlpha ((juce::uint8) 0x1A);
// The fill stays dark under every theme while GLASS_OFF_TEXT is a slot, so a theme should keep
// that text light enough to read on it.
inline const juce::Colour GLASS_OFF_FILL = CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xB2);
} // namespace Button

namespace Browser
{
// Unlike the themeable popup backgrounds in Dropdown and DialogOverlay, the browser popup and its
// border keep these dark violet and pink values.
inline const juce::Colour POPUP_BG = CorePalette::DARK_PURPLE_BLACK;
inline const juce::Colour POPUP_HIGHLIGHT = CorePalette::ACCENT_PINK;
inline const juce::Colour POPUP_BORDER_END = CorePalette::ACCENT_PINK;
inline const juce::Colour POPUP_BORDER_START = CorePalette::ACCENT_PURPLE;
} // namespace Browser

namespace DialogOverlay
{
inline const juce::Colour POPUP_SEPARATOR = Text::PRIMARY.withAlpha ((juce::uint8) 0x33);
// Hovering reverses the border gradient: it runs from pink to violet at 85%, whereas
// COMBO_BORDER_1 and _2 below run from violet to pink at full opacity.
inline const juce::Colour COMBO_HOVER_BORDER_1 = CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0xD9);
inline const juce::Colour COMBO_HOVER_BORDER_2 = CorePalette::ACCENT_PURPLE.withAlpha ((juce::uint8) 0xD9);
inline const juce::Colour SEARCH_PLACEHOLDER = Text::PRIMARY.withAlpha ((juce::uint8) 0x60);
inline const juce::Colour TITLE = Text::PRIMARY;
inline const juce::Colour COMBO_ARROW = CorePalette::ACCENT_PINK;
inline const juce::Colour COMBO_BORDER_1 = CorePalette::ACCENT_PURPLE;
inline const juce::Colour COMBO_BORDER_2 = CorePalette::ACCENT_PINK;
} // namespace DialogOverlay

namespace Auth
{
inline const juce::Colour DIVIDER = Text::PRIMARY.withAlpha ((juce::uint8) 0x26);
inline const juce::Colour CLOSE_BTN_BORDER_HOVER = Text::PRIMARY;
} // namespace Auth

namespace Graph
{
inline const juce::Colour WAVEFORM_OVERLAY_BORDER = GraphPalette::DARK_MAGENTA;
inline const juce::Colour DRIVE_BG_OVERLAY = CorePalette::NEAR_BLACK;
inline const juce::Colour DRIVE_ZERO_LINE = Text::PRIMARY;
// Opaque white on the fixed black of MATH_OVERLAY_BG; since neither is a slot, the contrast is the
// same under every theme.
inline const juce::Colour MATH_OVERLAY_TEXT = Text::PRIMARY;
} // namespace Graph

namespace WindowContainer
{
inline const juce::Colour CONTROL_LABEL = Text::PRIMARY;
} // namespace WindowContainer

namespace FrostedGlass
{
inline const juce::Colour FALLBACK_BG = CorePalette::DARK_BG;
} // namespace FrostedGlass

// CSS colour text: #RRGGBB when opaque, otherwise #RRGGBBAA.
inline juce::String toCssHex (juce::Colour colour)
{
    // CSS puts alpha last, whereas Colour literals put it first, so 0xD9C315FF becomes
    // "#C315FFD9". The two-digit padding matters: a green of 0x0B has to print as "0B", or the
    // following digits would shift and give another colour.
    auto text = juce::String::formatted ("#%02X%02X%02X", colour.getRed(), colour.getGreen(), colour.getBlue());
    // Opaque colours keep the short form, so 0xFF4CAF50 gives "#4CAF50". A fully transparent
    // colour still gets its two alpha digits, as in "#00000000".
    if (colour.getAlpha() != 255)
        text << juce::String::formatted ("%02X", colour.getAlpha());
    return text;
}
} // namespace TemplateConstantsV2
