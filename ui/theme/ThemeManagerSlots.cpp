// The palette pass of the theme manager: every themeable colour slot, group by group. A slot that serves
// as a source is always written before the slots taken from it.

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

namespace Theme
{
namespace
{
using namespace TemplateConstantsV2;
namespace D = TemplateConstantsV2Default;

// Bundles the inputs of one pass so that the group functions share a single softened seed set
// instead of each softening the seeds again. Two members are references, so an instance must not
// outlive the seeds and palette it was built from. It is filled by aggregate initialisation, which
// makes the member order part of its contract.
struct PassSources
{
    // The seeds as set, before softening. applyRoundedPanel takes the sunlight switch and the two
    // sunlight pastel amounts from here, while derive() goes through the softened copy.
    const ThemeSeeds& seeds;
    const ThemeSeeds softened; // every derivation of the pass reads these
    // Finished colours that are copied into slots unchanged. They do not go through derive().
    const ThemePalette& palette;

    // Pairs a seed index with the slot's stock colour and lets Detail::deriveColour work out the
    // themed one from the softened seeds. The callers here use indices 0 to 3. Changing the index
    // ties a slot to another seed, while changing the default alters the colour that the
    // derivation starts from.
    juce::Colour derive (int seedIndex, juce::Colour defaultColour) const noexcept
    {
        return Detail::deriveColour (softened, { seedIndex, defaultColour });
    }
};

// Replaces the alpha and does not multiply it: a colour already at 0xD9 passed in with 0x80 comes
// out at 0x80. The juce::uint8 parameter also settles the overload, because Colour::withAlpha
// takes either a byte or a float and a plain int literal would be ambiguous between them. As a
// byte, 0x80 means 128 of 255, about 50%.
juce::Colour withAlphaByte (juce::Colour colour, juce::uint8 alpha) noexcept
{
    return colour.withAlpha (alpha);
}

// Fills the base colours that nearly all later groups copy from, so it has to run first. The slots
// are filled in three ways: straight from the palette, derived from a seed and a stock colour, or
// reset to the stock colour.
void applyCorePalette (const PassSources& in)
{
    CorePalette::DARK_BG = in.palette.darkBg;
    CorePalette::DARK_BG_RAISED = in.palette.darkBgRaised;
    CorePalette::DARK_PURPLE_BLACK = in.palette.darkPurpleBlack;
    CorePalette::DARK_NAVY = in.palette.darkNavy;
    CorePalette::ACCENT_PINK = in.palette.accentPink;
    CorePalette::ACCENT_PINK_BRIGHT = in.palette.accentPinkBright;
    CorePalette::ACCENT_PURPLE = in.palette.accentPurple;
    CorePalette::HOVER_PURPLE = in.palette.hoverPurple;
    CorePalette::PURPLE_MAGENTA = in.palette.purpleMagenta;
    CorePalette::LEFT_CHANNEL = in.palette.leftChannel;
    CorePalette::RIGHT_CHANNEL = in.palette.rightChannel;
    CorePalette::WAVEFORM_PURPLE = in.palette.waveformPurple;
    CorePalette::WAVEFORM_PINK = in.palette.waveformPink;
    CorePalette::SUCCESS_GREEN = in.palette.success;
    // Derived rather than taken from the palette, yet widely reused: popup, meter, overlay and
    // mobile backgrounds copy NEAR_BLACK, so a change to its index or default reaches all of
    // those.
    CorePalette::NEAR_BLACK = in.derive (0, D::CorePalette::NEAR_BLACK);
    CorePalette::DARK_CONTROL = in.derive (0, D::CorePalette::DARK_CONTROL);
    CorePalette::DARK_ELEMENT = in.derive (0, D::CorePalette::DARK_ELEMENT);
    CorePalette::DARK_CONTROL_ACTIVE = in.derive (0, D::CorePalette::DARK_CONTROL_ACTIVE);
    CorePalette::DARK_PURPLE_PILL = in.derive (1, D::CorePalette::DARK_PURPLE_PILL);
    CorePalette::ACCENT_PINK_LIGHT = in.derive (2, D::CorePalette::ACCENT_PINK_LIGHT);
    CorePalette::ACCENT_PINK_WARM = in.derive (2, D::CorePalette::ACCENT_PINK_WARM);
    CorePalette::HOVER_PINK = in.derive (2, D::CorePalette::HOVER_PINK);
    CorePalette::CLIPPING_RED = in.derive (2, D::CorePalette::CLIPPING_RED);
    CorePalette::PURPLE_MEDIUM = in.derive (3, D::CorePalette::PURPLE_MEDIUM);
    CorePalette::PURPLE_VARIANT = in.derive (3, D::CorePalette::PURPLE_VARIANT);
    // Derived from the same seed index as the two purples above, unlike SUCCESS_GREEN, which comes
    // from the palette. Status::AUTH_OK takes this one and Status::SUCCESS the other, so the two
    // greens can differ within a theme.
    CorePalette::MATERIAL_GREEN = in.derive (3, D::CorePalette::MATERIAL_GREEN);
    // These three do not follow the seeds. Writing the defaults again on each pass discards any
    // value they were given in between.
    CorePalette::ACTIVE_ORANGE = D::CorePalette::ACTIVE_ORANGE;
    CorePalette::WARNING_RED = D::CorePalette::WARNING_RED;
    CorePalette::TRACK_GRAY = D::CorePalette::TRACK_GRAY;
    // Reads ACCENT_PINK and ACCENT_PINK_BRIGHT back from the slots written above, so both lines
    // must stay below those. The alphas are 0xD9, 217 of 255 or about 85%, and 0xBF, about 75%.
    // Later users receive these colours with the alpha already in them.
    CorePalette::GRADIENT_PINK_START = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    CorePalette::GRADIENT_PINK_END = withAlphaByte (CorePalette::ACCENT_PINK_BRIGHT, 0xBF);
}

// Sets the tint pair and accent pair that applyRoundedPanel turns into translucent fills and
// borders. The first of each pair comes from the palette and the second is derived.
// BORDER_NEUTRAL_1 and BORDER_NEUTRAL_2 are not assigned here, so the panel borders use whatever
// those two hold at that moment.
void applyMasterTint (const PassSources& in)
{
    MasterTint::BACKGROUND_COLOR_1 = in.palette.backgroundColour1;
    MasterTint::BORDER_ACCENT_1 = in.palette.borderAccent1;
    MasterTint::BACKGROUND_COLOR_2 = in.derive (1, D::MasterTint::BACKGROUND_COLOR_2);
    MasterTint::BORDER_ACCENT_2 = in.derive (3, D::MasterTint::BORDER_ACCENT_2);
}

// Resets the four text colours to their defaults regardless of the seeds, which is why it needs no
// PassSources. Text::PRIMARY is the source of dozens of translucent slots further down. Those are
// copies, so changing it after the pass does not reach them.
void applyText()
{
    Text::PRIMARY = D::Text::PRIMARY;
    Text::SECONDARY = D::Text::SECONDARY;
    Text::HINT = D::Text::HINT;
    Text::LABEL = D::Text::LABEL;
}

// Brand-like states follow the themed accents, while WARNING, DANGER and WARNING_ORANGE stay at
// their stock colours in every theme this pass applies. ACTIVE and ATTENTION get the same pink, so
// colour alone does not tell them apart here.
void applyStatus()
{
    Status::ACTIVE = CorePalette::ACCENT_PINK;
    Status::ATTENTION = CorePalette::ACCENT_PINK;
    Status::INFO = CorePalette::ACCENT_PURPLE;
    Status::WARNING = D::Status::WARNING;
    Status::DANGER = D::Status::DANGER;
    Status::WARNING_ORANGE = D::Status::WARNING_ORANGE;
    Status::SUCCESS = CorePalette::SUCCESS_GREEN;
    Status::AUTH_OK = CorePalette::MATERIAL_GREEN;
}

// Builds the panel fills, borders and sunlight backing from CorePalette, MasterTint and Text, so
// those three groups must be applied first. applyStylizedTable later reads two of the border
// colours written here.
void applyRoundedPanel (const PassSources& in)
{
    // A switch and not a colour: it is copied from the raw seeds. The backing colours below are
    // computed whether it is on or off.
    RoundedPanel::MOBILE_BACKING_ENABLED = in.seeds.sunlightPanelBacking;
    RoundedPanel::DEFAULT_BACKGROUND = CorePalette::DARK_BG;
    RoundedPanel::BACK_PANEL = CorePalette::DARK_BG;
    RoundedPanel::BACK_PANEL_RADIAL_2 = CorePalette::DARK_BG;
    RoundedPanel::FILL_2 = CorePalette::DARK_BG;
    RoundedPanel::BG_GRADIENT_1 = withAlphaByte (MasterTint::BACKGROUND_COLOR_1, 0x57);
    RoundedPanel::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_1 = withAlphaByte (MasterTint::BACKGROUND_COLOR_1, 0x57);
    RoundedPanel::BG_GRADIENT_2 = withAlphaByte (MasterTint::BACKGROUND_COLOR_2, 0x7A);
    RoundedPanel::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_2 = withAlphaByte (MasterTint::BACKGROUND_COLOR_2, 0x7A);
    // The first gradient border and the three mobile backing borders share one source and one
    // alpha, 0x85 or about 52%. To keep them identical, change all four together.
    RoundedPanel::BORDER_GRADIENT_1 = withAlphaByte (MasterTint::BORDER_ACCENT_1, 0x85);
    RoundedPanel::MOBILE_BACKING_BASE_BORDER = withAlphaByte (MasterTint::BORDER_ACCENT_1, 0x85);
    RoundedPanel::MOBILE_BACKING_STACKED_BORDER = withAlphaByte (MasterTint::BORDER_ACCENT_1, 0x85);
    RoundedPanel::MOBILE_BACKING_BORDER = withAlphaByte (MasterTint::BORDER_ACCENT_1, 0x85);
    // The four border stops grow more opaque in order: 0x85, 0x99, 0xB2 and 0xF5, or about 52%,
    // 60%, 70% and 96%.
    RoundedPanel::BORDER_GRADIENT_2 = withAlphaByte (MasterTint::BORDER_NEUTRAL_1, 0x99);
    RoundedPanel::BORDER_GRADIENT_3 = withAlphaByte (MasterTint::BORDER_NEUTRAL_2, 0xB2);
    RoundedPanel::BORDER_GRADIENT_4 = withAlphaByte (MasterTint::BORDER_ACCENT_2, 0xF5);
    RoundedPanel::BACK_PANEL_RADIAL_1 = CorePalette::DARK_BG_RAISED;
    RoundedPanel::FILL_1 = CorePalette::DARK_BG_RAISED;
    // Composites the translucent tint onto the base colour in advance, so a nested card does not
    // need to blend with what lies behind it as long as DARK_BG is opaque. BG_GRADIENT_1 has alpha
    // 0x57, 87 of 255, which gives roughly 34% tint and 66% DARK_BG. BG_GRADIENT_1 and
    // BG_GRADIENT_2 must already be set above.
    RoundedPanel::NESTED_CARD_FILL_1 = CorePalette::DARK_BG.overlaidWith (RoundedPanel::BG_GRADIENT_1);
    RoundedPanel::NESTED_CARD_FILL_2 = CorePalette::DARK_BG.overlaidWith (RoundedPanel::BG_GRADIENT_2);
    RoundedPanel::INSET_SECTION_FILL_1 = withAlphaByte (Text::PRIMARY, 0x14);
    RoundedPanel::INSET_SECTION_FILL_2 = withAlphaByte (Text::PRIMARY, 0x0D);
    // The base and stacked fills start from the same two tints but use separate pastel amounts
    // from the raw seeds, and a different last argument: 0xAD for base and 0xB8 for stacked. The
    // tints are passed in directly, not through the translucent gradient slots above.
    RoundedPanel::MOBILE_BACKING_BASE_FILL_1 = Detail::sunlightShift (MasterTint::BACKGROUND_COLOR_1, in.seeds.sunlightBasePastel, 0xAD);
    RoundedPanel::MOBILE_BACKING_BASE_FILL_2 = Detail::sunlightShift (MasterTint::BACKGROUND_COLOR_2, in.seeds.sunlightBasePastel, 0xAD);
    RoundedPanel::MOBILE_BACKING_STACKED_FILL_1 = Detail::sunlightShift (MasterTint::BACKGROUND_COLOR_1, in.seeds.sunlightStackedPastel, 0xB8);
    RoundedPanel::MOBILE_BACKING_STACKED_FILL_2 = Detail::sunlightShift (MasterTint::BACKGROUND_COLOR_2, in.seeds.sunlightStackedPastel, 0xB8);
    // Plain copies of the base fills, so they must follow them. MOBILE_BACKING_FILL and
    // MOBILE_BACKING_GLOW_1 end up equal, and the stacked fills have no effect on these three.
    RoundedPanel::MOBILE_BACKING_FILL = RoundedPanel::MOBILE_BACKING_BASE_FILL_1;
    RoundedPanel::MOBILE_BACKING_GLOW_1 = RoundedPanel::MOBILE_BACKING_BASE_FILL_1;
    RoundedPanel::MOBILE_BACKING_GLOW_2 = RoundedPanel::MOBILE_BACKING_BASE_FILL_2;
}

// Takes its sources from CorePalette and Text, with state expressed mostly through alpha. The
// two-stop pink fills use ACCENT_PINK for the first stop and either ACCENT_PINK_BRIGHT or
// ACCENT_PINK_WARM for the second.
void applyButton()
{
    Button::DARK_FILL = CorePalette::DARK_PURPLE_BLACK;
    Button::DARK_FILL_DIM = withAlphaByte (CorePalette::DARK_PURPLE_BLACK, 0xCC);
    Button::BORDER_NORMAL_2 = CorePalette::ACCENT_PINK;
    Button::TEXT_PINK = CorePalette::ACCENT_PINK;
    // Together with PINK_GRADIENT_2 this repeats the sources and alphas of
    // CorePalette::GRADIENT_PINK_START and GRADIENT_PINK_END instead of copying those slots. The
    // audio player's progress fill does the same, so a change to one gradient has to be repeated
    // in the others to keep them matching.
    Button::PINK_GRADIENT_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    Button::HOVER_FILL_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0xBF);
    // The nested hover is a weaker version of the normal one: its stops are at 0x80 and 0x66,
    // about 50% and 40%, against 0xBF and 0xA6, about 75% and 65%.
    Button::NESTED_HOVER_FILL_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0x80);
    Button::CIRCULAR_ACTIVE_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0xE6);
    Button::CIRCULAR_HOVER_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0x66);
    Button::PINK_GRADIENT_2 = withAlphaByte (CorePalette::ACCENT_PINK_BRIGHT, 0xBF);
    Button::HOVER_FILL_2 = withAlphaByte (CorePalette::ACCENT_PINK_BRIGHT, 0xA6);
    Button::NESTED_HOVER_FILL_2 = withAlphaByte (CorePalette::ACCENT_PINK_BRIGHT, 0x66);
    Button::BORDER_NORMAL_1 = CorePalette::ACCENT_PURPLE;
    Button::BORDER_ACTIVE_1 = CorePalette::PURPLE_MEDIUM;
    Button::BORDER_ACTIVE_2 = CorePalette::PURPLE_VARIANT;
    Button::BORDER_HOVER_1 = CorePalette::HOVER_PURPLE;
    Button::BORDER_HOVER_2 = CorePalette::HOVER_PINK;
    Button::TEXT_NORMAL = Text::PRIMARY;
    Button::ICON_COLOR = Text::PRIMARY;
    Button::GLASS_HOVER_TEXT = Text::PRIMARY;
    Button::GLASS_ACTIVE_TEXT = Text::PRIMARY;
    Button::GLASS_OFF_TEXT = withAlphaByte (Text::PRIMARY, 0xD9);
    // The circular buttons end on ACCENT_PINK_WARM, not ACCENT_PINK_BRIGHT, and use one alpha for
    // both stops of a state: 0xE6 when active, about 90%, and 0x66 on hover, 40%.
    Button::CIRCULAR_ACTIVE_2 = withAlphaByte (CorePalette::ACCENT_PINK_WARM, 0xE6);
    Button::CIRCULAR_HOVER_2 = withAlphaByte (CorePalette::ACCENT_PINK_WARM, 0x66);
    Button::GLASS_ACTIVE_FILL_1 = withAlphaByte (CorePalette::WAVEFORM_PINK, 0x80);
    Button::GLASS_ACTIVE_FILL_2 = withAlphaByte (CorePalette::WAVEFORM_PURPLE, 0x80);
}

// Positive and negative arcs differ in hue but share alpha 0xD9, so neither side looks stronger
// through opacity. The sliders use the same LEFT_CHANNEL at 0xD9 for their negative side.
void applyRotaryKnob()
{
    RotaryKnob::ARC_FILL = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    RotaryKnob::ARC_FILL_NEGATIVE = withAlphaByte (CorePalette::LEFT_CHANNEL, 0xD9);
    RotaryKnob::TICK_MARKER = CorePalette::NEAR_BLACK;
    RotaryKnob::VALUE_TEXT = Text::PRIMARY;
    RotaryKnob::LABEL_TEXT = Text::PRIMARY;
}

void applySlider()
{
    Slider::TRACK_BACKGROUND = withAlphaByte (CorePalette::TRACK_GRAY, 0x4C);
    Slider::VALUE_TEXT = Text::PRIMARY;
    Slider::EDITOR_TEXT = Text::PRIMARY;
    Slider::BIPOLAR_CENTER_LINE = withAlphaByte (Text::PRIMARY, 0x66);
    // The negative fill fades within one hue, from 0xD9 to 0x8C, about 85% to 55%.
    Slider::BIPOLAR_NEGATIVE_FILL_1 = withAlphaByte (CorePalette::LEFT_CHANNEL, 0xD9);
    Slider::BIPOLAR_NEGATIVE_FILL_2 = withAlphaByte (CorePalette::LEFT_CHANNEL, 0x8C);
    // COMBOBOX_BACKGROUND is not among the colours applyText resets, so these three take the value
    // it holds when the pass gets here. The editor's outline and background receive the same
    // colour.
    Slider::VALUE_BACKGROUND = Text::COMBOBOX_BACKGROUND;
    Slider::EDITOR_BACKGROUND = Text::COMBOBOX_BACKGROUND;
    Slider::EDITOR_OUTLINE = Text::COMBOBOX_BACKGROUND;
    Slider::LABEL_COLOR = Text::LABEL;
    Slider::BACKGROUND_COLOR = CorePalette::DARK_BG_RAISED;
    Slider::MINI_TRACK_BG = CorePalette::DARK_ELEMENT;
    Slider::MINI_THUMB_INNER = CorePalette::ACCENT_PINK;
    Slider::MINI_FILL = withAlphaByte (CorePalette::ACCENT_PINK, 0xB2);
}

// The track is a faint wash of the text colour, 0x14 or about 8%, and the background has zero
// alpha, so whatever lies behind the scrollbar stays visible.
void applyColorPanel()
{
    ColorPanel::SCROLLBAR_THUMB = CorePalette::ACCENT_PINK;
    ColorPanel::SCROLLBAR_TRACK = withAlphaByte (Text::PRIMARY, 0x14);
    ColorPanel::SCROLLBAR_BG = juce::Colours::transparentBlack;
}

void applyAudioPlayer()
{
    // Built from fixed black at 0x45, about 27%, so this tint stays the same in every theme while
    // the rest of the group follows Text::PRIMARY and the accents.
    AudioPlayer::FROSTED_TINT = withAlphaByte (juce::Colours::black, 0x45);
    AudioPlayer::NOW_PLAYING_TEXT_PRIMARY = withAlphaByte (Text::PRIMARY, 0xF2);
    AudioPlayer::NOW_PLAYING_TEXT_SECONDARY = withAlphaByte (Text::PRIMARY, 0xA6);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_FILL = withAlphaByte (Text::PRIMARY, 0x1F);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_BORDER = withAlphaByte (Text::PRIMARY, 0x61);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_ICON = withAlphaByte (Text::PRIMARY, 0x80);
    AudioPlayer::TRACK_PROGRESS_BACKGROUND = withAlphaByte (Text::PRIMARY, 0x30);
    AudioPlayer::TRACK_PROGRESS_FILL_1 = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    AudioPlayer::TRACK_PROGRESS_FILL_2 = withAlphaByte (CorePalette::ACCENT_PINK_BRIGHT, 0xBF);
}

// Needs CorePalette only, but must run before applyAdaptTimeline, which takes its editor
// background and editor text from DialogOverlay::BACKGROUND.
void applyDialogOverlay (const PassSources& in)
{
    // Starts from plain black and runs it through seed 0, so the dialog background can follow the
    // theme's background seed index instead of staying black.
    DialogOverlay::BACKGROUND = in.derive (0, juce::Colours::black);
    DialogOverlay::BORDER_1 = CorePalette::ACCENT_PURPLE;
    DialogOverlay::PILL_BORDER_1 = CorePalette::ACCENT_PURPLE;
    DialogOverlay::FIELD_OUTLINE = CorePalette::ACCENT_PURPLE;
    DialogOverlay::BORDER_2 = CorePalette::PURPLE_MAGENTA;
    DialogOverlay::RADIAL_CENTER = withAlphaByte (CorePalette::PURPLE_MAGENTA, 0x30);
    // Zero alpha on PURPLE_MAGENTA, not transparentBlack: both radial stops keep the same red,
    // green and blue, and only the alpha falls, from 0x30 to 0.
    DialogOverlay::RADIAL_EDGE = withAlphaByte (CorePalette::PURPLE_MAGENTA, 0x00);
    DialogOverlay::BORDER_3 = CorePalette::ACCENT_PINK_LIGHT;
    DialogOverlay::PILL_BORDER_2 = CorePalette::ACCENT_PINK_LIGHT;
    DialogOverlay::FIELD_FOCUSED = CorePalette::ACCENT_PINK_LIGHT;
    DialogOverlay::PILL_FILL = CorePalette::DARK_PURPLE_BLACK;
    DialogOverlay::COMBO_FILL = CorePalette::DARK_PURPLE_BLACK;
    DialogOverlay::FIELD_BG = CorePalette::DARK_BG_RAISED;
    DialogOverlay::PILL_FIELD_BG = CorePalette::DARK_PURPLE_PILL;
    DialogOverlay::POPUP_BG = CorePalette::NEAR_BLACK;
}

void applyEssentialsNotice()
{
    // The literal is in ARGB order, so this is black at alpha 0x73, about 45%. It does not depend
    // on the seeds.
    EssentialsNotice::SCRIM = juce::Colour (0x73000000u);
    EssentialsNotice::ACCENT = CorePalette::ACCENT_PINK;
}

// Focus is shown by opacity alone: the outline goes from 0xB2 to 0xF2, about 70% to 95%, of the
// same text colour. The _ALPHA background is the opaque slot's source again at 80%.
void applyAuth()
{
    Auth::PILL_EDITOR_BG = CorePalette::DARK_PURPLE_PILL;
    Auth::PILL_EDITOR_BG_ALPHA = withAlphaByte (CorePalette::DARK_PURPLE_PILL, 0xCC);
    Auth::PILL_EDITOR_OUTLINE = withAlphaByte (Text::PRIMARY, 0xB2);
    Auth::PILL_EDITOR_FOCUSED = withAlphaByte (Text::PRIMARY, 0xF2);
}

// Mixes themed colours with values the pass leaves alone. The two separators and
// COMBOBOX_BACKGROUND are read from Text but not written by applyText, so their current values are
// passed on.
void applyDropdown()
{
    Dropdown::POPUP_BG = CorePalette::NEAR_BLACK;
    Dropdown::ITEM_BG = withAlphaByte (CorePalette::NEAR_BLACK, 0x8C);
    Dropdown::ITEM_HIGHLIGHT = CorePalette::ACCENT_PINK;
    Dropdown::SEPARATOR_DARK = Text::SEPARATOR_DARK;
    Dropdown::SEPARATOR_LIGHT = Text::SEPARATOR_LIGHT;
    Dropdown::TEXT = Text::PRIMARY;
    Dropdown::ARROW = Text::PRIMARY;
    Dropdown::TEXT_DISABLED_ALPHA = withAlphaByte (Text::PRIMARY, 0x80);
    Dropdown::TRANSPARENT_OUTLINE = withAlphaByte (Text::PRIMARY, 0x4C);
    Dropdown::COMBO_BG = Text::COMBOBOX_BACKGROUND;
    Dropdown::COMBO_OUTLINE = Text::COMBOBOX_BACKGROUND;
    Dropdown::COMBO_BUTTON = Text::COMBOBOX_BACKGROUND;
    // An opaque literal that is not derived from any seed, so this background keeps its colour
    // when the theme changes, unlike POPUP_BG above.
    Dropdown::POPUP_MENU_BG = juce::Colour (0xFF1E2B45u);
    Dropdown::TRANSPARENT_FILL = withAlphaByte (CorePalette::DARK_PURPLE_PILL, 0x66);
    Dropdown::LABEL_COLOR = Text::LABEL;
}

// Derives the graph hues that applyGraph, applyAdaptTimeline, applyWindowMeter and
// applyBrowserOverlay copy, so it must run before all four. The literals are starting colours for
// the derivation and not the final values. GRID_GRAY is not set here; applyGraph reads it as it
// stands.
void applyGraphPalette (const PassSources& in)
{
    GraphPalette::DEEP_PURPLE = in.derive (3, juce::Colour (0xFF5B15B6u));
    GraphPalette::DARK_ORCHID = in.derive (3, juce::Colour (0xFF9932CCu));
    GraphPalette::ORCHID = in.derive (2, juce::Colour (0xFFDA70D6u));
    GraphPalette::HOT_PINK = in.derive (2, juce::Colour (0xFFF702F6u));
    GraphPalette::BRIGHT_PURPLE = in.derive (3, juce::Colour (0xFF9611FFu));
    GraphPalette::MUTED_PURPLE = in.derive (3, juce::Colour (0xFF5D2EA9u));
    GraphPalette::DARK_MAGENTA = in.derive (3, juce::Colour (0xFF650074u));
    GraphPalette::ENDPOINT_BLUE = in.derive (3, juce::Colour (0xFF3A7CEAu));
    GraphPalette::PLOT_DARK = in.derive (0, juce::Colour (0xFF040008u));
}

// Mostly assigns roles to colours made earlier, drawing on CorePalette, MasterTint, Text and
// GraphPalette. Several roles share a source on purpose of the mapping: changing FFT_LEFT's
// source, for example, does not change DRIVE_POINT_2 unless that line is edited as well.
void applyGraph (const PassSources& in)
{
    Graph::PLOT_BACKGROUND = GraphPalette::PLOT_DARK;
    Graph::ATMOSPHERIC_BASE = GraphPalette::PLOT_DARK;
    Graph::GRID_LINE = GraphPalette::GRID_GRAY;
    Graph::AXIS_LABEL = Text::PRIMARY;
    Graph::HOVER_HIGHLIGHT = Text::PRIMARY;
    Graph::HOVER_BORDER = Text::PRIMARY;
    Graph::LEFT_CHANNEL = CorePalette::LEFT_CHANNEL;
    Graph::OUTPUT_WAVEFORM_LINE = CorePalette::LEFT_CHANNEL;
    Graph::RIGHT_CHANNEL = CorePalette::RIGHT_CHANNEL;
    Graph::GR_LINE = CorePalette::RIGHT_CHANNEL;
    Graph::INPUT_WAVEFORM = GraphPalette::BRIGHT_PURPLE;
    Graph::ATMOSPHERIC_GLOW = GraphPalette::BRIGHT_PURPLE;
    Graph::INPUT_WAVEFORM_GRADIENT = GraphPalette::MUTED_PURPLE;
    Graph::OUTPUT_WAVEFORM = CorePalette::WAVEFORM_PURPLE;
    Graph::GR_COLOR = CorePalette::WAVEFORM_PINK;
    Graph::WAVEFORM_OVERLAY_BG = CorePalette::NEAR_BLACK;
    Graph::PILL_POPUP_BG = CorePalette::NEAR_BLACK;
    // The full tints are used here, with their own alpha, whereas the panel gradients take the
    // same two colours at 0x57 and 0x7A.
    Graph::ATMOSPHERIC_GRADIENT_1 = MasterTint::BACKGROUND_COLOR_1;
    Graph::ATMOSPHERIC_GRADIENT_2 = MasterTint::BACKGROUND_COLOR_2;
    Graph::FFT_STEREO = GraphPalette::DEEP_PURPLE;
    Graph::DRIVE_POINT_1 = GraphPalette::DEEP_PURPLE;
    Graph::VECTORSCOPE_POINT = GraphPalette::DEEP_PURPLE;
    Graph::FFT_LEFT = GraphPalette::DARK_ORCHID;
    Graph::DRIVE_POINT_2 = GraphPalette::DARK_ORCHID;
    Graph::FFT_RIGHT = GraphPalette::ORCHID;
    Graph::DRIVE_POINT_3 = GraphPalette::ORCHID;
    Graph::FFT_MID = CorePalette::ACCENT_PINK;
    Graph::CURVE_COLOR = CorePalette::ACCENT_PINK;
    Graph::DRIVE_POINT_4 = CorePalette::ACCENT_PINK;
    Graph::POLAR_ACCENT = CorePalette::ACCENT_PINK;
    Graph::POLAR_OUT_OF_PHASE = CorePalette::ACCENT_PINK;
    Graph::PILL_BUTTON_TEXT_ON = CorePalette::ACCENT_PINK;
    Graph::FFT_SIDES = GraphPalette::HOT_PINK;
    // Points 0 and 5 share one blue, while points 1 to 4 run through DEEP_PURPLE, DARK_ORCHID,
    // ORCHID and ACCENT_PINK. Both ends of the series therefore look alike.
    Graph::DRIVE_POINT_0 = GraphPalette::ENDPOINT_BLUE;
    Graph::DRIVE_POINT_5 = GraphPalette::ENDPOINT_BLUE;
    // The one colour this group derives itself. applyWindowMeter copies it for its polarity and
    // balance grids, so it must be written before that call.
    Graph::VECTORSCOPE_GRID = in.derive (0, juce::Colour (0xFF555555u));
    Graph::PILL_BUTTON_BORDER = CorePalette::TRACK_GRAY;
    Graph::PILL_POPUP_HIGHLIGHT = CorePalette::TRACK_GRAY;
}

// The table background and separators are washes of the text colour at 0x0D and 0x33, about 5% and
// 20%, so they depend on applyText having run.
void applyVSDataViz()
{
    VSDataViz::BUTTON_TEXT_ON = CorePalette::ACCENT_PINK;
    VSDataViz::ICON_GRAD_END = CorePalette::ACCENT_PINK_LIGHT;
    VSDataViz::TABLE_BG = withAlphaByte (Text::PRIMARY, 0x0D);
    VSDataViz::TABLE_SEPARATOR = withAlphaByte (Text::PRIMARY, 0x33);
}

// The group with the most prerequisites: it reads CorePalette, Text, GraphPalette and
// DialogOverlay, and finally some of its own slots. Traces, phases and events that have their own
// stock colour are derived through seed 3, 2 or 0, and the others reuse shared colours.
void applyAdaptTimeline (const PassSources& in)
{
    AdaptTimeline::TRACE_DRIVE = CorePalette::ACCENT_PINK;
    AdaptTimeline::CONTROL_SLIDER_THUMB_INNER = CorePalette::ACCENT_PINK;
    AdaptTimeline::CONTROL_SLIDER_FILL = withAlphaByte (CorePalette::ACCENT_PINK, 0xB2);
    AdaptTimeline::CONTROL_EDITOR_OUTLINE = withAlphaByte (CorePalette::ACCENT_PINK, 0xBF);
    AdaptTimeline::TRACE_VELOCITY = in.derive (3, D::AdaptTimeline::TRACE_VELOCITY);
    AdaptTimeline::TRACE_LUFS = in.derive (3, D::AdaptTimeline::TRACE_LUFS);
    AdaptTimeline::TRACE_SHADOW = in.derive (3, D::AdaptTimeline::TRACE_SHADOW);
    AdaptTimeline::TRACE_LANE_C_RMS = in.derive (3, D::AdaptTimeline::TRACE_LANE_C_RMS);
    AdaptTimeline::TRACE_ACCEL_POSITIVE = in.derive (3, D::AdaptTimeline::TRACE_ACCEL_POSITIVE);
    AdaptTimeline::PHASE_RAMP_BG = in.derive (3, D::AdaptTimeline::PHASE_RAMP_BG);
    AdaptTimeline::PHASE_HOLD_BG = in.derive (3, D::AdaptTimeline::PHASE_HOLD_BG);
    AdaptTimeline::EVENT_PHASE = in.derive (3, D::AdaptTimeline::EVENT_PHASE);
    AdaptTimeline::EVENT_NEW_CONTENT = in.derive (3, D::AdaptTimeline::EVENT_NEW_CONTENT);
    AdaptTimeline::TRACE_GR = CorePalette::WAVEFORM_PINK;
    AdaptTimeline::TRACE_CREST = CorePalette::ACCENT_PINK_LIGHT;
    AdaptTimeline::TRACE_CONTENT = in.derive (2, D::AdaptTimeline::TRACE_CONTENT);
    AdaptTimeline::TRACE_ALERT = in.derive (2, D::AdaptTimeline::TRACE_ALERT);
    AdaptTimeline::TRACE_LANE_C_MOM = in.derive (2, D::AdaptTimeline::TRACE_LANE_C_MOM);
    AdaptTimeline::TRACE_ACCEL_NEGATIVE = in.derive (2, D::AdaptTimeline::TRACE_ACCEL_NEGATIVE);
    AdaptTimeline::PHASE_MONITOR_BG = in.derive (2, D::AdaptTimeline::PHASE_MONITOR_BG);
    AdaptTimeline::PHASE_BASELINE_BG = in.derive (2, D::AdaptTimeline::PHASE_BASELINE_BG);
    AdaptTimeline::EVENT_GAP = in.derive (2, D::AdaptTimeline::EVENT_GAP);
    AdaptTimeline::CEILING_LINE = in.derive (2, D::AdaptTimeline::CEILING_LINE);
    AdaptTimeline::TRACE_INPUT_LUFS = GraphPalette::BRIGHT_PURPLE;
    AdaptTimeline::TRACE_OUTPUT_LUFS = GraphPalette::ORCHID;
    AdaptTimeline::TRACE_LANE_A_RMS = CorePalette::LEFT_CHANNEL;
    AdaptTimeline::CONTROL_SLIDER_NEGATIVE = withAlphaByte (CorePalette::LEFT_CHANNEL, 0xD9);
    AdaptTimeline::TRACE_LANE_A_MOM = CorePalette::RIGHT_CHANNEL;
    AdaptTimeline::TRACE_LANE_B_RMS = CorePalette::ACCENT_PURPLE;
    AdaptTimeline::TRACE_LANE_B_MOM = CorePalette::ACCENT_PINK_WARM;
    AdaptTimeline::EVENT_SILENCE = in.derive (0, D::AdaptTimeline::EVENT_SILENCE);
    AdaptTimeline::EVENT_LABEL_BG = withAlphaByte (CorePalette::NEAR_BLACK, 0xD9);
    AdaptTimeline::TRACK_FILL = withAlphaByte (CorePalette::NEAR_BLACK, 0x66);
    // The contrast is chosen against full NEAR_BLACK, not against EVENT_LABEL_BG, which is the
    // same colour at 0xD9, about 85%. If the label background gets another source, this argument
    // has to change with it.
    AdaptTimeline::EVENT_LABEL_TEXT = Detail::contrastTextOn (CorePalette::NEAR_BLACK);
    AdaptTimeline::PILL_TAB_BORDER = CorePalette::TRACK_GRAY;
    AdaptTimeline::CONTROL_SLIDER_THUMB_OUTER = Text::PRIMARY;
    AdaptTimeline::PAUSED_TEXT = withAlphaByte (Text::PRIMARY, 0x30);
    AdaptTimeline::DIAG_TEXT = withAlphaByte (Text::PRIMARY, 0xAB);
    AdaptTimeline::TRACK_LINE = withAlphaByte (Text::PRIMARY, 0x38);
    AdaptTimeline::TRACK_LINE_SUBTLE = withAlphaByte (Text::PRIMARY, 0x1F);
    AdaptTimeline::TRACK_FRAME = withAlphaByte (Text::PRIMARY, 0x73);
    AdaptTimeline::CONTROL_SLIDER_TRACK = withAlphaByte (Text::PRIMARY, 0x2E);
    AdaptTimeline::CONTROL_SLIDER_CENTER_LINE = withAlphaByte (Text::PRIMARY, 0x66);
    AdaptTimeline::CONTROL_EDITOR_BG = withAlphaByte (DialogOverlay::BACKGROUND, 0xA6);
    // Matched to the dialog background that CONTROL_EDITOR_BG is made from. As with the event
    // label, the translucent version, here 0xA6 or about 65%, is not what the contrast is computed
    // from.
    AdaptTimeline::CONTROL_EDITOR_TEXT = Detail::contrastTextOn (DialogOverlay::BACKGROUND);
    // These aliases read slots written earlier in this function, so they must stay at the end;
    // moved above TRACE_VELOCITY or EVENT_SILENCE, they would copy the previous theme's value.
    // They follow their source whatever colour word the name carries.
    AdaptTimeline::CONTENT_POS_BLUE = AdaptTimeline::TRACE_VELOCITY;
    AdaptTimeline::CONTENT_POS_GREEN = AdaptTimeline::TRACE_LUFS;
    AdaptTimeline::CONTENT_POS_GRAY = AdaptTimeline::EVENT_SILENCE;
    AdaptTimeline::CONTENT_POS_PURPLE = CorePalette::PURPLE_MAGENTA;
    AdaptTimeline::CONTENT_POS_RED = AdaptTimeline::TRACE_ALERT;
    AdaptTimeline::CONTENT_POS_ORANGE = AdaptTimeline::TRACE_CONTENT;
}

// Apart from BASE, each layer is derived from its own literal and seed index rather than copied
// from GraphPalette. Some inputs coincide: RADIAL_LARGE has those of GraphPalette::DARK_MAGENTA,
// and DODGE_PRIMARY those of HOT_PINK. Changing a colour there does not carry over to here.
void applyAtmospheric (const PassSources& in)
{
    Atmospheric::BASE = CorePalette::NEAR_BLACK;
    Atmospheric::RADIAL_LARGE = in.derive (3, juce::Colour (0xFF650074u));
    Atmospheric::RADIAL_MEDIUM_1 = in.derive (3, juce::Colour (0xFF3D0246u));
    Atmospheric::RADIAL_MEDIUM_2 = in.derive (3, juce::Colour (0xFF5D0366u));
    Atmospheric::RADIAL_SMALL = in.derive (3, juce::Colour (0xFF8B00FFu));
    Atmospheric::RADIAL_ROAM = in.derive (3, juce::Colour (0xFF4A0E5Cu));
    Atmospheric::RADIAL_UPPER_1 = in.derive (3, juce::Colour (0xFF7B2CBFu));
    Atmospheric::RADIAL_UPPER_2 = in.derive (3, juce::Colour (0xFF9D4EDDu));
    Atmospheric::DODGE_PRIMARY = in.derive (2, juce::Colour (0xFFF702F6u));
    Atmospheric::DODGE_SECONDARY = in.derive (2, juce::Colour (0xFFC315FFu));
    Atmospheric::OVERLAY_GRAD_2 = in.derive (2, juce::Colour (0xFFC315FFu));
    Atmospheric::WAVY_SET_1 = in.derive (2, juce::Colour (0xFFC315FFu));
    Atmospheric::OVERLAY_GRAD_1 = in.derive (3, juce::Colour (0xFF9611FFu));
    Atmospheric::WAVY_SET_0 = in.derive (3, juce::Colour (0xFF9611FFu));
    Atmospheric::WAVY_SET_2 = in.derive (3, juce::Colour (0xFF6B1AE5u));
}

// Combines three kinds of source: themed colours, washes of Text::PRIMARY, and fixed white or
// black. The choice decides whether a slot follows the text colour.
void applyMobileUI()
{
    MobileUI::POPUP_BG_SOLID = CorePalette::NEAR_BLACK;
    MobileUI::POPUP_BG = withAlphaByte (CorePalette::NEAR_BLACK, 0x80);
    MobileUI::POPUP_ITEM_BG = withAlphaByte (CorePalette::NEAR_BLACK, 0x8C);
    MobileUI::OVERLAY_DIM = withAlphaByte (CorePalette::NEAR_BLACK, 0x40);
    MobileUI::OVERLAY_BACKDROP = withAlphaByte (CorePalette::NEAR_BLACK, 0xD9);
    // Not a denser POPUP_ITEM_BG: that one is NEAR_BLACK at 0x8C, about 55%, while this is
    // DARK_PURPLE_BLACK at 0xF2, about 95%.
    MobileUI::POPUP_ITEM_BG_95 = withAlphaByte (CorePalette::DARK_PURPLE_BLACK, 0xF2);
    MobileUI::DEVICE_ACCENT_PINK_FAINT = withAlphaByte (CorePalette::ACCENT_PINK, 0x12);
    // Copied with the alphas set in applyCorePalette, so no alpha is applied here.
    MobileUI::PINK_GRAD_1 = CorePalette::GRADIENT_PINK_START;
    MobileUI::PINK_GRAD_2 = CorePalette::GRADIENT_PINK_END;
    MobileUI::GLOW_PURPLE_MAGENTA = CorePalette::PURPLE_MAGENTA;
    MobileUI::GLOW_LEFT_CHANNEL = CorePalette::LEFT_CHANNEL;
    MobileUI::TEXT_LIGHT_GRAY = Text::SECONDARY;
    // The number in these names is the opacity in percent: 0xB2 is 178 of 255, about 70%, and 0x14
    // is 20 of 255, about 8%. The colour is Text::PRIMARY, so it is white only when the text is.
    MobileUI::TEXT_WHITE_70 = withAlphaByte (Text::PRIMARY, 0xB2);
    MobileUI::TEXT_WHITE_60 = withAlphaByte (Text::PRIMARY, 0x99);
    MobileUI::TEXT_WHITE_50 = withAlphaByte (Text::PRIMARY, 0x80);
    MobileUI::TEXT_WHITE_45 = withAlphaByte (Text::PRIMARY, 0x73);
    MobileUI::TEXT_WHITE_40 = withAlphaByte (Text::PRIMARY, 0x66);
    MobileUI::TEXT_WHITE_30 = withAlphaByte (Text::PRIMARY, 0x4C);
    MobileUI::TEXT_WHITE_15 = withAlphaByte (Text::PRIMARY, 0x26);
    MobileUI::TEXT_WHITE_10 = withAlphaByte (Text::PRIMARY, 0x1A);
    MobileUI::TEXT_WHITE_08 = withAlphaByte (Text::PRIMARY, 0x14);
    MobileUI::SUBTLE_OVERLAY = withAlphaByte (Text::PRIMARY, 0x30);
    MobileUI::STEPPER_BUTTON_BORDER = withAlphaByte (Text::PRIMARY, 0x2E);
    MobileUI::STEPPER_BUTTON_SUNLIGHT_BORDER = withAlphaByte (Text::PRIMARY, 0x85);
    MobileUI::STEPPER_BUTTON_SUNLIGHT_BORDER_ACTIVE = withAlphaByte (Text::PRIMARY, 0xBD);
    // From here on the washes use literal white and black and do not follow Text::PRIMARY.
    // STEPPER_BUTTON_BORDER_ACTIVE is among them, although the normal stepper border above takes
    // the text colour.
    MobileUI::SUB_CARD_FILL = withAlphaByte (juce::Colours::white, 0x0A);
    MobileUI::SUB_CARD_BORDER = withAlphaByte (juce::Colours::white, 0x1A);
    MobileUI::STEPPER_BUTTON_PRESS_FILL = withAlphaByte (juce::Colours::white, 0x1F);
    MobileUI::STEPPER_BUTTON_HOVER_FILL = withAlphaByte (juce::Colours::white, 0x0F);
    MobileUI::STEPPER_BUTTON_BORDER_ACTIVE = withAlphaByte (juce::Colours::white, 0x4C);
    MobileUI::DEVICE_CARD_SURFACE_WASH = withAlphaByte (juce::Colours::white, 0x0E);
    MobileUI::MATRIX_PANEL_BG = withAlphaByte (juce::Colours::black, 0x2E);
    MobileUI::DEVICE_CARD_OVERLAY = withAlphaByte (juce::Colours::black, 0x2E);
}

void applyMobile()
{
    Mobile::TRANSPORT_ICON = Text::PRIMARY;
    Mobile::TRANSPORT_ICON_DIM = withAlphaByte (Text::PRIMARY, 0x99);
    Mobile::TRANSPORT_BG_CIRCLE = withAlphaByte (Text::PRIMARY, 0x40);
    Mobile::TRANSPORT_BG_LIGHT = withAlphaByte (Text::PRIMARY, 0x30);
    Mobile::TRANSPORT_BG_FAINT = withAlphaByte (Text::PRIMARY, 0x21);
    // Three strengths of one accent: 0x99, 0xB2 and 0xCC, or about 60%, 70% and 80%.
    Mobile::REPEAT_ACTIVE_BG = withAlphaByte (CorePalette::ACCENT_PINK, 0x99);
    Mobile::REPEAT_ACTIVE_FILL = withAlphaByte (CorePalette::ACCENT_PINK, 0xB2);
    Mobile::REPEAT_ACTIVE_FILL_BRIGHT = withAlphaByte (CorePalette::ACCENT_PINK, 0xCC);
}

// Must run after applyGraph, since both grids are copied from Graph::VECTORSCOPE_GRID, and after
// applyGraphPalette for the indicators.
void applyWindowMeter()
{
    WindowMeter::POLARITY_GRID = Graph::VECTORSCOPE_GRID;
    WindowMeter::BALANCE_GRID = Graph::VECTORSCOPE_GRID;
    WindowMeter::POLARITY_LABEL = withAlphaByte (Text::PRIMARY, 0xB8);
    WindowMeter::POLARITY_INDICATOR = GraphPalette::DEEP_PURPLE;
    WindowMeter::BALANCE_INDICATOR = GraphPalette::DEEP_PURPLE;
}

void applyMeter (const PassSources& in)
{
    Meter::GRADIENT_PURPLE = CorePalette::WAVEFORM_PURPLE;
    // The middle stop is derived from its own literal and is not computed from the two ends. A
    // change to WAVEFORM_PURPLE or WAVEFORM_PINK leaves it where it is.
    Meter::GRADIENT_MID = in.derive (3, juce::Colour (0xFF5553A4u));
    Meter::GRADIENT_PINK = CorePalette::WAVEFORM_PINK;
    Meter::SECTION_BG = CorePalette::NEAR_BLACK;
    // Has the same inputs as DialogOverlay::BACKGROUND, seed 0 and opaque black, but is derived
    // separately.
    Meter::WINDOW_OVERLAY = in.derive (0, juce::Colour (0xFF000000u));
}

// Three backgrounds come from two routes: MENU_BG copies NEAR_BLACK, while MENU_BG_ALT and
// COMBO_BG are derived from seed 0 with their own literals. The title editor repeats the fill of
// Auth::PILL_EDITOR_BG_ALPHA.
void applyMacroUI (const PassSources& in)
{
    MacroUI::MENU_BG = CorePalette::NEAR_BLACK;
    MacroUI::MENU_BG_ALT = in.derive (0, juce::Colour (0xFF0A0015u));
    MacroUI::TITLE_EDITOR_BG = withAlphaByte (CorePalette::DARK_PURPLE_PILL, 0xCC);
    MacroUI::TITLE_EDITOR_OUTLINE = withAlphaByte (Text::PRIMARY, 0x4C);
    MacroUI::COMBO_BG = in.derive (0, juce::Colour (0xFF1A0A2Eu));
    MacroUI::COMBO_OUTLINE = CorePalette::ACCENT_PURPLE;
}

// Rows are tinted with low alphas so the surface beneath shows through: odd rows at 0x0A, about
// 4%, category rows at 0x12, about 7%. The normal and _ALT slots are equal for odd and even rows
// and differ only for selected rows, at 0x42 and 0x33, about 26% and 20%.
void applyBrowser (const PassSources& in)
{
    Browser::ROW_CATEGORY_BG = withAlphaByte (Text::PRIMARY, 0x12);
    Browser::ROW_CATEGORY_BORDER = withAlphaByte (Text::PRIMARY, 0x1F);
    Browser::ROW_ODD = withAlphaByte (Text::PRIMARY, 0x0A);
    Browser::ROW_ODD_ALT = withAlphaByte (Text::PRIMARY, 0x0A);
    Browser::TEXT_CATEGORY = withAlphaByte (Text::PRIMARY, 0x9E);
    Browser::TEXT_PRESET = withAlphaByte (Text::PRIMARY, 0xED);
    Browser::TEXT_SOURCE_FACTORY = withAlphaByte (Text::PRIMARY, 0x73);
    Browser::SEARCH_BG = in.derive (0, juce::Colour (0xFF1E1E1Eu));
    Browser::SEARCH_OUTLINE = in.derive (1, juce::Colour (0xFF4E198Eu));
    Browser::TEXT_PRODUCT = CorePalette::ACCENT_PINK;
    Browser::SEARCH_FOCUSED_OUTLINE = withAlphaByte (CorePalette::ACCENT_PINK, 0xBF);
    Browser::TEXT_SOURCE_USER = withAlphaByte (CorePalette::ACCENT_PINK, 0xCC);
    Browser::ROW_SELECTED = withAlphaByte (CorePalette::ACCENT_PURPLE, 0x42);
    Browser::ROW_SELECTED_ALT = withAlphaByte (CorePalette::ACCENT_PURPLE, 0x33);
    // Zero alpha leaves even rows without a tint, so the striping comes entirely from the odd
    // rows.
    Browser::ROW_EVEN = juce::Colours::transparentBlack;
    Browser::ROW_EVEN_ALT = juce::Colours::transparentBlack;
}

// Repeats the row colours of applyBrowser value by value instead of copying its slots, so a change
// to selection or striping must be made in both to keep them alike. The panel border comes from
// GraphPalette::DARK_MAGENTA, which must already be derived.
void applyBrowserOverlay()
{
    BrowserOverlay::OVERLAY_BACKGROUND = withAlphaByte (CorePalette::NEAR_BLACK, 0x40);
    BrowserOverlay::TABLE_PANEL_BACKGROUND = withAlphaByte (CorePalette::NEAR_BLACK, 0x99);
    BrowserOverlay::PANEL_FILL = CorePalette::DARK_PURPLE_BLACK;
    BrowserOverlay::TABLE_PANEL_BORDER = GraphPalette::DARK_MAGENTA;
    BrowserOverlay::ROW_SELECTED = withAlphaByte (CorePalette::ACCENT_PURPLE, 0x42);
    BrowserOverlay::ROW_SELECTED_ALT = withAlphaByte (CorePalette::ACCENT_PURPLE, 0x33);
    BrowserOverlay::ROW_EVEN = juce::Colours::transparentBlack;
    BrowserOverlay::ROW_EVEN_ALT = juce::Colours::transparentBlack;
    BrowserOverlay::ROW_ODD = withAlphaByte (Text::PRIMARY, 0x0A);
    BrowserOverlay::ROW_ODD_ALT = withAlphaByte (Text::PRIMARY, 0x0A);
}

// The odd-row and category-header washes use the same 0x0A and 0x12 as the browser rows, written
// out again here. PROGRESS_FILL and PRODUCT_HEADER_TEXT are the same pink at 0xD9.
void applySyncUI (const PassSources& in)
{
    SyncUI::PANEL_BG = CorePalette::DARK_PURPLE_BLACK;
    SyncUI::DARK_PURPLE = in.derive (1, juce::Colour (0xFF1A0D2Eu));
    SyncUI::SERVER_ACCENT = CorePalette::ACCENT_PINK;
    SyncUI::PROGRESS_FILL = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    SyncUI::PRODUCT_HEADER_TEXT = withAlphaByte (CorePalette::ACCENT_PINK, 0xD9);
    SyncUI::ROW_ODD = withAlphaByte (Text::PRIMARY, 0x0A);
    SyncUI::ROW_CATEGORY_HEADER = withAlphaByte (Text::PRIMARY, 0x12);
}

void applyStylizedTable()
{
    StylizedTable::DEFAULT_BG = withAlphaByte (CorePalette::DARK_BG_RAISED, 0x59);
    StylizedTable::LIGHT_ACCENT = withAlphaByte (CorePalette::ACCENT_PURPLE, 0x42);
    StylizedTable::TEXT = Text::PRIMARY;
    StylizedTable::DARK_ACCENT = withAlphaByte (Text::PRIMARY, 0x0A);
    // Takes the first and last stops of the panel's four-stop border, with their alphas of about
    // 52% and 96% included. It therefore needs applyRoundedPanel to have run, and a change to the
    // panel border alters the table border too.
    StylizedTable::BORDER_START = RoundedPanel::BORDER_GRADIENT_1;
    StylizedTable::BORDER_END = RoundedPanel::BORDER_GRADIENT_4;
    StylizedTable::SCROLLBAR_THUMB = CorePalette::ACCENT_PINK;
}

// Derives just the border; the two glows use the same sources as MobileUI's GLOW_PURPLE_MAGENTA
// and GLOW_LEFT_CHANNEL.
void applyMacroVisualization (const PassSources& in)
{
    MacroVisualization::PANEL_BORDER = in.derive (3, juce::Colour (0xFF2A2A44u));
    MacroVisualization::GLOW_PRIMARY = CorePalette::PURPLE_MAGENTA;
    MacroVisualization::GLOW_SECONDARY = CorePalette::LEFT_CHANNEL;
}
} // namespace

// Rewrites the slots group by group from the current seeds and palette. It does not compute the
// palette, so that must already match the seeds, or copied and derived colours would belong to
// different themes. Until the last step has run, some slots still hold values from before the
// pass.
void ThemeManager::applyPaletteToTemplateConstantsV2()
{
    // Softens the seeds once for the whole pass. The instance refers to the member seeds and
    // palette, so neither may be replaced while the calls below are running.
    const PassSources sources { seeds, Detail::applyPastelAmount (seeds), palette };

    // CorePalette, MasterTint and Text come first because the later groups copy from them. Beyond
    // that, the order matters for RoundedPanel before StylizedTable, DialogOverlay before
    // AdaptTimeline, GraphPalette before Graph, and Graph before WindowMeter.
    applyCorePalette (sources);
    applyMasterTint (sources);
    applyText();
    applyStatus();
    applyRoundedPanel (sources);
    applyButton();
    applyRotaryKnob();
    applySlider();
    applyColorPanel();
    applyAudioPlayer();
    applyDialogOverlay (sources);
    applyEssentialsNotice();
    applyAuth();
    applyDropdown();
    applyGraphPalette (sources);
    applyGraph (sources);
    applyVSDataViz();
    applyAdaptTimeline (sources);
    applyAtmospheric (sources);
    applyMobileUI();
    // Passes false even when the background is light, so the pass first completes the dark
    // variant; the light case is handled by the last step.
    applyOnboardingRamp (false);
    applyMobile();
    applyWindowMeter();
    applyMeter (sources);
    applyMacroUI (sources);
    applyBrowser (sources);
    applyBrowserOverlay();
    applySyncUI (sources);
    applyStylizedTable();
    applyMacroVisualization (sources);

    // Has to be last, because a group applied afterwards would overwrite the overrides. The test
    // uses the raw background seed, not the softened copy. Slots copied earlier hold their own
    // values, so an override of a source does not change them by itself.
    if (Detail::isLightBackground (seeds.backgroundBase))
        applyLightModeOverrides();
}

// Fills the onboarding colours from Text and CorePalette alone, so it can be run again by itself
// once those have changed. The numbers in the names are rounded percentages: 0x5E is 94 of 255,
// about 37%, and 0x30 is 48 of 255, about 19%. The WHITE_OVERLAY slots use Text::PRIMARY, not
// literal white.
void ThemeManager::applyOnboardingRamp (bool lightBackground)
{
    Onboarding::TEXT_PRIMARY = Text::PRIMARY;
    Onboarding::TEXT_PRIMARY_90 = withAlphaByte (Text::PRIMARY, 0xE6);
    Onboarding::TEXT_PRIMARY_85 = withAlphaByte (Text::PRIMARY, 0xD9);
    Onboarding::TEXT_PRIMARY_80 = withAlphaByte (Text::PRIMARY, 0xCC);
    Onboarding::TEXT_PRIMARY_70 = withAlphaByte (Text::PRIMARY, 0xB2);
    Onboarding::TEXT_PRIMARY_60 = withAlphaByte (Text::PRIMARY, 0x99);
    Onboarding::TEXT_PRIMARY_50 = withAlphaByte (Text::PRIMARY, 0x80);
    Onboarding::TEXT_PRIMARY_30 = withAlphaByte (Text::PRIMARY, 0x4C);
    Onboarding::WHITE_OVERLAY_05 = withAlphaByte (Text::PRIMARY, 0x0D);
    Onboarding::WHITE_OVERLAY_08 = withAlphaByte (Text::PRIMARY, 0x14);
    Onboarding::WHITE_OVERLAY_12 = withAlphaByte (Text::PRIMARY, 0x1F);
    Onboarding::WHITE_OVERLAY_15 = withAlphaByte (Text::PRIMARY, 0x26);
    Onboarding::WHITE_OVERLAY_19 = withAlphaByte (Text::PRIMARY, 0x30);
    Onboarding::WHITE_OVERLAY_25 = withAlphaByte (Text::PRIMARY, 0x40);
    Onboarding::WHITE_OVERLAY_37 = withAlphaByte (Text::PRIMARY, 0x5E);
    Onboarding::WHITE_OVERLAY_50 = withAlphaByte (Text::PRIMARY, 0x80);
    Onboarding::CLOSE_X_COLOR = withAlphaByte (Text::PRIMARY, 0xB2);
    Onboarding::ACCENT_1 = CorePalette::GRADIENT_PINK_START;
    // The source already carries alpha 0xD9, and 0x80 replaces it. The thumb is thus about 50%
    // opaque, not 50% of 85%.
    Onboarding::SCROLLBAR_THUMB = withAlphaByte (CorePalette::GRADIENT_PINK_START, 0x80);
    Onboarding::ACCENT_2 = CorePalette::GRADIENT_PINK_END;

    // The one slot that depends on the flag. A light background uses the themed DARK_PURPLE_BLACK,
    // and otherwise the panel is opaque black whatever the seeds are.
    Onboarding::VSFlow::PANEL_BG = lightBackground ? CorePalette::DARK_PURPLE_BLACK : juce::Colour (0xFF000000u);
    Onboarding::VSFlow::BORDER_GRAD_1 = CorePalette::ACCENT_PURPLE;
    Onboarding::VSFlow::INPUT_OUTLINE = CorePalette::ACCENT_PURPLE;
    Onboarding::VSFlow::BORDER_GRAD_2 = CorePalette::PURPLE_MAGENTA;
    Onboarding::VSFlow::INPUT_OUTLINE_FOCUSED = CorePalette::PURPLE_MAGENTA;
    Onboarding::VSFlow::BORDER_GRAD_3 = CorePalette::ACCENT_PINK_LIGHT;
    Onboarding::VSFlow::DISMISS_OUTLINE_HOVER = Text::PRIMARY;
    Onboarding::VSFlow::INPUT_TEXT = Text::PRIMARY;
    Onboarding::VSFlow::DISMISS_OUTLINE_NORMAL = withAlphaByte (Text::PRIMARY, 0x54);
    Onboarding::VSFlow::LOCKED_TEXT = withAlphaByte (Text::PRIMARY, 0xCC);
    Onboarding::VSFlow::RESULT_HOVER_BG = withAlphaByte (Text::PRIMARY, 0x1A);
    // The alternating rows are barely tinted, at 0x0F and 0x05 or about 6% and 2%, which keeps the
    // selected row at 0x2E, about 18%, clearly stronger.
    Onboarding::VSFlow::TABLE_ROW_ALT_1 = withAlphaByte (Text::PRIMARY, 0x0F);
    Onboarding::VSFlow::TABLE_ROW_ALT_2 = withAlphaByte (Text::PRIMARY, 0x05);
    Onboarding::VSFlow::TABLE_ROW_SELECTED = withAlphaByte (Text::PRIMARY, 0x2E);
    Onboarding::VSFlow::ALPHABET_BAR_TEXT = withAlphaByte (Text::PRIMARY, 0xD9);
    Onboarding::VSFlow::ICON_CIRCLE_OUTLINE = withAlphaByte (Text::PRIMARY, 0x4C);
    Onboarding::VSFlow::AXIS_LABEL = withAlphaByte (Text::PRIMARY, 0xCC);
    Onboarding::VSFlow::FORM_PLACEHOLDER = withAlphaByte (Text::PRIMARY, 0xCC);
    Onboarding::VSFlow::FORM_FIELD_BG = withAlphaByte (Text::PRIMARY, 0x1F);
    Onboarding::VSFlow::BUTTON_BG = withAlphaByte (Text::PRIMARY, 0x1A);
    Onboarding::VSFlow::TRACK_BG = withAlphaByte (Text::PRIMARY, 0x26);
    Onboarding::VSFlow::GRID_MARKER = withAlphaByte (Text::PRIMARY, 0x40);
    Onboarding::VSFlow::LEGEND_TEXT = withAlphaByte (Text::PRIMARY, 0xAB);
    Onboarding::VSFlow::MARKER_WHITE = withAlphaByte (Text::PRIMARY, 0x66);
    Onboarding::VSFlow::INPUT_BG = CorePalette::DARK_BG_RAISED;
    // Based on Text::SECONDARY, whereas FORM_PLACEHOLDER above uses Text::PRIMARY at the same
    // 0xCC, so the two placeholders follow different text colours.
    Onboarding::VSFlow::PLACEHOLDER_TEXT = withAlphaByte (Text::SECONDARY, 0xCC);
    Onboarding::VSFlow::CIRCLE_BG = CorePalette::NEAR_BLACK;
}
} // namespace Theme
