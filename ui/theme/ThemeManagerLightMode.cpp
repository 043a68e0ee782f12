// The light-background step of the palette pass: near-black ink on light surfaces tinted by the seeds,
// accents toned to mid brightness. It rewrites only slots that the pass itself writes, so a later pass for a
// dark background undoes it completely.

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

namespace Theme
{
namespace
{
using namespace TemplateConstantsV2;

// These two inks are fixed rather than drawn from the seeds, so their contrast depends on the page
// really being light. Both are opaque.
const juce::Colour secondaryInk { 0xFF374151u };
const juce::Colour hintInk { 0xFF6B7280u };
const juce::Colour slate { 0xFF4B5563u }; // stands in for accents of grey seeds

// The alpha replaces the ink's own and counts from 0 to 255, so 0x80 is about 50% and 0x1A about
// 10%. The uint8 parameter matters: Colour::withAlpha also has a float overload that expects 0 to
// 1, and the typed parameter lets callers pass plain hex literals without ambiguity.
juce::Colour ink (juce::uint8 alpha) noexcept
{
    return juce::Colour (0xFF111827u).withAlpha (alpha);
}

// Sets the alpha outright instead of multiplying it, so a translucent source ends up at exactly
// the given value, and 0xFF makes it opaque.
juce::Colour at (juce::Colour colour, juce::uint8 alpha) noexcept
{
    return colour.withAlpha (alpha);
}

// Takes hue, saturation and brightness as fractions from 0 to 1 and returns an opaque colour;
// callers clamp before the call and set the alpha afterwards.
juce::Colour hsb (float hue, float saturation, float brightness) noexcept
{
    return juce::Colour::fromHSV (hue, saturation, brightness, 1.0f);
}

// Moves each of red, green and blue k/256 of the way towards the target's; the result is opaque.
juce::Colour tweenChannels (juce::Colour colour, juce::Colour target, int k) noexcept
{
    // The difference is taken in int, so it may be negative, and floor rounds it downwards rather
    // than towards zero. With k = 112, going from 200 to 100 gives -43.75, floored to -44, hence
    // 156; going from 100 to 200 gives 43.75, floored to 43, hence 143. A k from 0 to 256 keeps
    // the result between the two ends, and 256 lands exactly on the target.
    const auto tween = [k] (juce::uint8 from, juce::uint8 to)
    {
        return (juce::uint8) (from + (int) std::floor ((float) ((to - from) * k) / 256.0f));
    };

    return juce::Colour (tween (colour.getRed(), target.getRed()),
                         tween (colour.getGreen(), target.getGreen()),
                         tween (colour.getBlue(), target.getBlue()),
                         (juce::uint8) 0xFF);
}

// Turns one set of seeds into the colour families used below: tinted surfaces, greyish controls,
// table rows and toned accents. Hue, saturation and brightness are read once in the constructor,
// so every slot of a pass starts from the same numbers. The offsets given to its methods are
// relative to the brightness of the background seed: positive is lighter than the page, negative
// is darker.
struct LightRules
{
    // The initialisers read the member reference, not the parameter. That works because members
    // are initialised in declaration order and the reference is declared before the floats.
    explicit LightRules (const ThemeSeeds& seedsToUse) noexcept
        : seeds (seedsToUse),
          backgroundHue (seeds.backgroundBase.getHue()),
          backgroundSaturation (seeds.backgroundBase.getSaturation()),
          backgroundBrightness (seeds.backgroundBase.getBrightness()),
          panelHue (seeds.panelTint.getHue()),
          panelSaturation (seeds.panelTint.getSaturation())
    {
    }

    // The background seed moved by an offset in brightness, mixed by t towards the panel tint.
    juce::Colour surface (float offset, float t, juce::uint8 alpha) const noexcept
    {
        // The base keeps the hue of the background but just 8% of its saturation, so even a fully
        // saturated seed yields a nearly neutral surface. Brightness is clamped: a background at
        // 0.96 with offset 0.055 would give 1.015 and becomes 1.0. On a nearly white page, the
        // raised surfaces therefore lose their differences in brightness.
        const auto base = hsb (backgroundHue,
                               juce::jlimit (0.0f, 0.22f, 0.08f * backgroundSaturation),
                               juce::jlimit (0.0f, 1.0f, backgroundBrightness + offset));
        // The tint carries more colour than the base, 18% of the panel saturation, and sits 0.01
        // brighter until the clamp at 1.0 evens that out.
        const auto tint = hsb (panelHue,
                               juce::jlimit (0.0f, 0.2f, 0.18f * panelSaturation),
                               juce::jlimit (0.0f, 1.0f, backgroundBrightness + offset + 0.01f));
        // At t = 0 the result is the base, at t = 1 the tint. The alpha is set last, so the mix is
        // made between two opaque colours and t alone decides the proportions.
        return base.interpolatedWith (tint, t).withAlpha (alpha);
    }

    // Gives greys for tracks, grids and control bodies that keep a trace of the background hue.
    // Callers lower k as they go darker, from 0.12 at offset -0.1 to 0.05 at -0.34, so the darkest
    // greys are the most neutral. The brightness floor of 0.18 stops them from reaching black:
    // with offset -0.34 it takes over once the background falls below 0.52.
    juce::Colour control (float k, float offset, juce::uint8 alpha) const noexcept
    {
        return hsb (backgroundHue,
                    juce::jlimit (0.0f, 0.18f, k * backgroundSaturation),
                    juce::jlimit (0.18f, 1.0f, backgroundBrightness + offset))
            .withAlpha (alpha);
    }

    // Rows keep 18% of the background saturation, more than the base of a surface, and are opaque.
    // Their callers pass negative offsets, so tables are darker than the page: with a background
    // at 0.95, offsets -0.12 and -0.17 give rows at 0.83 and 0.78.
    juce::Colour row (float offset) const noexcept
    {
        return hsb (backgroundHue,
                    juce::jlimit (0.0f, 1.0f, 0.18f * backgroundSaturation),
                    juce::jlimit (0.0f, 1.0f, backgroundBrightness + offset));
    }

    // Takes hue and saturation from the seed and drops its brightness, so a very pale or very dark
    // seed still gives an accent of the requested tone. Saturation is scaled and then held between
    // 0.46 and 0.92: a seed at 0.8 gives 0.752, one at 0.3 gives 0.282 and is lifted to 0.46, one
    // at 1.0 gives 0.94 and is cut to 0.92.
    static juce::Colour accent (juce::Colour seed, float brightness) noexcept
    {
        // A grey has no real hue; it reads as 0, which is red, and lifting its saturation to 0.46
        // would turn a grey seed into a red accent. This branch ignores the brightness argument,
        // so for such a seed the tones asked for below become one slate and differ just by alpha.
        if (seed.getSaturation() < 0.08f)
            return slate;

        return hsb (seed.getHue(), juce::jlimit (0.46f, 0.92f, 0.94f * seed.getSaturation()), brightness);
    }

    // The alpha is applied after the accent has been chosen, so it also takes effect on the slate
    // of a grey seed. Brightness is passed on unclamped; callers use 0.52 to 0.84.
    juce::Colour primaryAccent (float brightness, juce::uint8 alpha) const noexcept
    {
        return accent (seeds.accentPrimary, brightness).withAlpha (alpha);
    }

    // Follows the same rules with the other accent seed. Callers often pair it at 0.7 with the
    // primary accent at 0.78, as the two ends of a border.
    juce::Colour secondaryAccent (float brightness, juce::uint8 alpha) const noexcept
    {
        return accent (seeds.accentSecondary, brightness).withAlpha (alpha);
    }

    // Starts from a surface slightly darker than the page and moves it towards the toned accent by
    // the given amount. Callers stay between 0.26 and 0.46, so the surface keeps the larger share.
    // With amount 0.34, a channel at 235 in the surface and 40 in the accent comes out near 169.
    juce::Colour atmosphericTint (juce::Colour seed, float brightness, float amount) const noexcept
    {
        return surface (-0.035f, 0.12f, 0xFF)
            .interpolatedWith (accent (seed, juce::jlimit (0.38f, 0.86f, brightness)), amount)
            .withAlpha ((juce::uint8) 0xFF);
    }

    // This is a borrowed reference, so a LightRules must not outlive the seeds it was built from.
    // It has to stay declared above the floats, whose initialisers read through it.
    const ThemeSeeds& seeds;
    const float backgroundHue, backgroundSaturation, backgroundBrightness, panelHue, panelSaturation;
};

// Needs no rules, since text does not follow the seeds. PRIMARY and LABEL share one full-strength
// ink; SECONDARY and HINT are separate lighter greys rather than the same ink at lower alpha.
void lightText()
{
    Text::PRIMARY = ink (0xFF);
    Text::LABEL = ink (0xFF);
    Text::SECONDARY = secondaryInk;
    Text::HINT = hintInk;
}

// The slot names do not describe what they hold here: slots named DARK receive light surfaces or
// mid greys. This step has to run before lightAdaptTimeline, which picks a text colour from
// DARK_BG_RAISED, and before the copies into the palette. The waveform and channel colours are not
// rewritten, so later steps read them with the values they already had.
void lightCorePalette (const LightRules& rules)
{
    // These four slots get the same colour, so distinctions between them on a dark background are
    // gone in light mode.
    CorePalette::ACCENT_PINK_LIGHT = rules.primaryAccent (0.84f, 0xFF);
    CorePalette::ACCENT_PINK_WARM = rules.primaryAccent (0.84f, 0xFF);
    CorePalette::ACCENT_PINK_BRIGHT = rules.primaryAccent (0.84f, 0xFF);
    CorePalette::HOVER_PINK = rules.primaryAccent (0.84f, 0xFF);
    CorePalette::GRADIENT_PINK_END = rules.primaryAccent (0.84f, 0xB8);
    CorePalette::ACCENT_PINK = rules.primaryAccent (0.78f, 0xFF);
    CorePalette::GRADIENT_PINK_START = rules.primaryAccent (0.78f, 0xD1);
    CorePalette::PURPLE_MAGENTA = rules.primaryAccent (0.74f, 0xFF);
    CorePalette::HOVER_PURPLE = rules.secondaryAccent (0.76f, 0xFF);
    CorePalette::PURPLE_VARIANT = rules.secondaryAccent (0.76f, 0xFF);
    CorePalette::ACCENT_PURPLE = rules.secondaryAccent (0.7f, 0xFF);
    CorePalette::PURPLE_MEDIUM = rules.secondaryAccent (0.66f, 0xFF);
    CorePalette::DARK_BG_RAISED = rules.surface (0.045f, 0.18f, 0xFF);
    CorePalette::DARK_PURPLE_PILL = rules.surface (0.03f, 0.34f, 0xFF);
    CorePalette::DARK_PURPLE_BLACK = rules.surface (0.02f, 0.24f, 0xFF);
    CorePalette::DARK_NAVY = rules.surface (-0.01f, 0.24f, 0xFF);
    // From here the greys step down in brightness. With a background at 0.95 they come out at
    // 0.85, 0.82, 0.79, 0.71 and 0.61.
    CorePalette::DARK_CONTROL = rules.control (0.12f, -0.1f, 0xFF);
    CorePalette::DARK_CONTROL_ACTIVE = rules.control (0.12f, -0.13f, 0xFF);
    CorePalette::DARK_ELEMENT = rules.control (0.1f, -0.16f, 0xFF);
    CorePalette::NEAR_BLACK = rules.control (0.08f, -0.24f, 0xFF);
    CorePalette::TRACK_GRAY = rules.control (0.05f, -0.34f, 0xFF);
    // Uses the seed itself instead of surface(), which would strip most of its saturation and mix
    // in the panel tint. The page therefore shows exactly the background the seeds name, made
    // opaque.
    CorePalette::DARK_BG = at (rules.seeds.backgroundBase, 0xFF);
}

// Text and icons turn to ink, and the off state differs from the normal one by alpha alone, 85%
// against 100%. Fills are kept very translucent so that the ink on top stays readable: the first
// hover colour is at 18%, its nested variant at 12%.
void lightButton (const LightRules& rules)
{
    Button::TEXT_NORMAL = ink (0xFF);
    Button::ICON_COLOR = ink (0xFF);
    Button::GLASS_HOVER_TEXT = ink (0xFF);
    Button::GLASS_ACTIVE_TEXT = ink (0xFF);
    Button::GLASS_OFF_TEXT = ink (0xD9);
    Button::BORDER_HOVER_2 = rules.primaryAccent (0.84f, 0xFF);
    Button::CIRCULAR_ACTIVE_2 = rules.primaryAccent (0.84f, 0xC7);
    Button::PINK_GRADIENT_2 = rules.primaryAccent (0.84f, 0xB8);
    Button::CIRCULAR_HOVER_2 = rules.primaryAccent (0.84f, 0x29);
    Button::HOVER_FILL_2 = rules.primaryAccent (0.84f, 0x24);
    Button::NESTED_HOVER_FILL_2 = rules.primaryAccent (0.84f, 0x1A);
    Button::BORDER_NORMAL_2 = rules.primaryAccent (0.78f, 0xFF);
    Button::TEXT_PINK = rules.primaryAccent (0.78f, 0xFF);
    Button::PINK_GRADIENT_1 = rules.primaryAccent (0.78f, 0xD1);
    Button::CIRCULAR_ACTIVE_1 = rules.primaryAccent (0.78f, 0xC7);
    Button::HOVER_FILL_1 = rules.primaryAccent (0.78f, 0x2E);
    Button::CIRCULAR_HOVER_1 = rules.primaryAccent (0.78f, 0x2E);
    Button::NESTED_HOVER_FILL_1 = rules.primaryAccent (0.78f, 0x1F);
    // The active border runs between two tones of the secondary accent, 0.66 and 0.76, whereas the
    // normal and hover borders run from the secondary to the primary accent. That change of hue is
    // what marks the active state.
    Button::BORDER_ACTIVE_2 = rules.secondaryAccent (0.76f, 0xFF);
    Button::BORDER_HOVER_1 = rules.secondaryAccent (0.76f, 0xFF);
    Button::BORDER_NORMAL_1 = rules.secondaryAccent (0.7f, 0xFF);
    Button::BORDER_ACTIVE_1 = rules.secondaryAccent (0.66f, 0xFF);
    Button::DARK_FILL = rules.surface (0.02f, 0.24f, 0xFF);
    Button::DARK_FILL_DIM = rules.surface (0.02f, 0.24f, 0xCC);
    // Both fills take a waveform colour as it stands, without toning it for light mode, and rely
    // on low alpha, 28% and 24%, to stay pale.
    Button::GLASS_ACTIVE_FILL_1 = at (CorePalette::WAVEFORM_PINK, 0x47);
    Button::GLASS_ACTIVE_FILL_2 = at (CorePalette::WAVEFORM_PURPLE, 0x3D);
}

void lightRotaryKnob (const LightRules& rules)
{
    RotaryKnob::TICK_MARKER = ink (0xFF);
    RotaryKnob::VALUE_TEXT = ink (0xFF);
    RotaryKnob::LABEL_TEXT = ink (0xFF);
    RotaryKnob::ARC_FILL = rules.primaryAccent (0.78f, 0xC7);
    // The negative side uses the left channel colour instead of an accent, so the direction of the
    // arc can be told by hue as well as by position.
    RotaryKnob::ARC_FILL_NEGATIVE = at (CorePalette::LEFT_CHANNEL, 0xB8);
}

// The groove of the mini slider is an opaque grey, while the ordinary track is a much darker grey
// at 40% alpha, so what lies behind shows through it.
void lightSlider (const LightRules& rules)
{
    Slider::VALUE_TEXT = ink (0xFF);
    Slider::LABEL_COLOR = ink (0xFF);
    Slider::EDITOR_TEXT = ink (0xFF);
    Slider::BIPOLAR_CENTER_LINE = ink (0x66);
    Slider::MINI_THUMB_INNER = rules.primaryAccent (0.78f, 0xFF);
    Slider::MINI_FILL = rules.primaryAccent (0.78f, 0xAD);
    Slider::BACKGROUND_COLOR = rules.surface (0.045f, 0.18f, 0xFF);
    Slider::MINI_TRACK_BG = rules.control (0.1f, -0.16f, 0xFF);
    Slider::TRACK_BACKGROUND = rules.control (0.05f, -0.34f, 0x66);
    Slider::BIPOLAR_NEGATIVE_FILL_2 = at (CorePalette::LEFT_CHANNEL, 0x7A);
    Slider::BIPOLAR_NEGATIVE_FILL_1 = at (CorePalette::LEFT_CHANNEL, 0xB8);
    // These three read a slot that this step does not write, so it must hold its final value
    // beforehand. The editor outline equals the editor background and therefore does not show as a
    // separate line.
    Slider::VALUE_BACKGROUND = Text::COMBOBOX_BACKGROUND;
    Slider::EDITOR_BACKGROUND = Text::COMBOBOX_BACKGROUND;
    Slider::EDITOR_OUTLINE = Text::COMBOBOX_BACKGROUND;
}

// Text, icon, border and thumbnail fill are one ink at falling alpha, from 95% for the primary
// text to 10% for the fill, so their order of importance survives any choice of seeds.
void lightAudioPlayer (const LightRules& rules)
{
    AudioPlayer::NOW_PLAYING_TEXT_PRIMARY = ink (0xF2);
    AudioPlayer::NOW_PLAYING_TEXT_SECONDARY = ink (0xA6);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_ICON = ink (0x80);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_BORDER = ink (0x42);
    AudioPlayer::TRACK_PROGRESS_BACKGROUND = ink (0x2E);
    AudioPlayer::NOW_PLAYING_THUMBNAIL_FILL = ink (0x1A);
    AudioPlayer::TRACK_PROGRESS_FILL_2 = rules.primaryAccent (0.84f, 0xB8);
    AudioPlayer::TRACK_PROGRESS_FILL_1 = rules.primaryAccent (0.78f, 0xD1);
    // The value is ARGB: plain black at 27%, independent of the seeds.
    AudioPlayer::FROSTED_TINT = juce::Colour (0x45000000u);
}

// ACTIVE and ATTENTION share one colour here, so a view that must tell them apart needs something
// besides colour. INFO differs by using the secondary accent.
void lightStatus (const LightRules& rules)
{
    Status::ACTIVE = rules.primaryAccent (0.78f, 0xFF);
    Status::ATTENTION = rules.primaryAccent (0.78f, 0xFF);
    Status::INFO = rules.secondaryAccent (0.7f, 0xFF);
}

void lightColorPanel (const LightRules& rules)
{
    ColorPanel::SCROLLBAR_TRACK = ink (0x14);
    ColorPanel::SCROLLBAR_THUMB = rules.primaryAccent (0.78f, 0xFF);
    // With zero alpha the background draws nothing, which leaves the 8% ink of the track as the
    // visible groove.
    ColorPanel::SCROLLBAR_BG = juce::Colour (0x00000000u);
}

void lightMasterTint (const LightRules& rules)
{
    MasterTint::BORDER_ACCENT_2 = rules.primaryAccent (0.78f, 0xFF);
    MasterTint::BORDER_ACCENT_1 = rules.secondaryAccent (0.7f, 0xFF);
    // These two surfaces, (0.055, 0.3) and (0.01, 0.24), return in lightRoundedPanel as panel
    // fills, nested cards and mobile backings. Change the numbers in both places to keep the
    // panels matching.
    MasterTint::BACKGROUND_COLOR_1 = rules.surface (0.055f, 0.3f, 0xFF);
    MasterTint::BACKGROUND_COLOR_2 = rules.surface (0.01f, 0.24f, 0xFF);
}

// Most fills here are variations on two surfaces, translucent for panels and opaque where another
// colour is mixed in. The order inside the function matters at the end, where the last slots copy
// ones written just before.
void lightRoundedPanel (const LightRules& rules)
{
    RoundedPanel::BORDER_GRADIENT_3 = ink (0x24);
    RoundedPanel::INSET_SECTION_FILL_1 = ink (0x14);
    RoundedPanel::INSET_SECTION_FILL_2 = ink (0x0D);
    RoundedPanel::BORDER_GRADIENT_4 = rules.primaryAccent (0.78f, 0x94);
    RoundedPanel::BORDER_GRADIENT_1 = rules.secondaryAccent (0.7f, 0x75);
    RoundedPanel::MOBILE_BACKING_BASE_BORDER = rules.secondaryAccent (0.7f, 0x75);
    RoundedPanel::MOBILE_BACKING_STACKED_BORDER = rules.secondaryAccent (0.7f, 0x75);
    RoundedPanel::MOBILE_BACKING_BORDER = rules.secondaryAccent (0.7f, 0x75);
    RoundedPanel::BG_GRADIENT_1 = rules.surface (0.055f, 0.3f, 0x8F);
    RoundedPanel::FILL_1 = rules.surface (0.055f, 0.3f, 0x8F);
    RoundedPanel::BACK_PANEL_RADIAL_1 = rules.surface (0.035f, 0.14f, 0xFF);
    RoundedPanel::BG_GRADIENT_2 = rules.surface (0.01f, 0.24f, 0x75);
    RoundedPanel::FILL_2 = rules.surface (0.01f, 0.24f, 0x75);
    // The negative offsets make these two fills darker than the page, unlike the panel fills
    // above, and the large share of panel tint gives them more colour.
    RoundedPanel::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_1 = rules.surface (-0.07f, 0.4f, 0xFF);
    RoundedPanel::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_2 = rules.surface (-0.1f, 0.34f, 0xFF);
    // This border stop stays white, at 72%, instead of becoming ink, so the gradient keeps a
    // bright stretch between its coloured and dark stops.
    RoundedPanel::BORDER_GRADIENT_2 = juce::Colour (0xB8FFFFFFu);
    RoundedPanel::DEFAULT_BACKGROUND = at (rules.seeds.backgroundBase, 0xFF);
    RoundedPanel::BACK_PANEL = at (rules.seeds.backgroundBase, 0xFF);
    RoundedPanel::BACK_PANEL_RADIAL_2 = at (rules.seeds.backgroundBase, 0xFF);
    // The cards are pulled back towards the page colour, 112/256 or about 44% of the way for the
    // first stop and 138/256 or about 54% for the second. They are opaque, so a nested card does
    // not pick up the translucent panel beneath it.
    RoundedPanel::NESTED_CARD_FILL_1 = tweenChannels (rules.surface (0.055f, 0.3f, 0xFF), rules.seeds.backgroundBase, 112);
    RoundedPanel::NESTED_CARD_FILL_2 = tweenChannels (rules.surface (0.01f, 0.24f, 0xFF), rules.seeds.backgroundBase, 138);
    // The base and stacked backings start from the same two surfaces and differ in the pastel seed
    // and the last argument, which is what sets the two layers apart.
    RoundedPanel::MOBILE_BACKING_BASE_FILL_1 = Detail::sunlightShift (rules.surface (0.055f, 0.3f, 0xFF), rules.seeds.sunlightBasePastel, 0xAD);
    RoundedPanel::MOBILE_BACKING_BASE_FILL_2 = Detail::sunlightShift (rules.surface (0.01f, 0.24f, 0xFF), rules.seeds.sunlightBasePastel, 0xAD);
    RoundedPanel::MOBILE_BACKING_STACKED_FILL_1 = Detail::sunlightShift (rules.surface (0.055f, 0.3f, 0xFF), rules.seeds.sunlightStackedPastel, 0xB8);
    RoundedPanel::MOBILE_BACKING_STACKED_FILL_2 = Detail::sunlightShift (rules.surface (0.01f, 0.24f, 0xFF), rules.seeds.sunlightStackedPastel, 0xB8);
    // These read the slots assigned just above, so they must stay below them; moved up, they would
    // pick up the colours of the preceding pass.
    RoundedPanel::MOBILE_BACKING_FILL = RoundedPanel::MOBILE_BACKING_BASE_FILL_1;
    RoundedPanel::MOBILE_BACKING_GLOW_1 = RoundedPanel::MOBILE_BACKING_BASE_FILL_1;
    RoundedPanel::MOBILE_BACKING_GLOW_2 = RoundedPanel::MOBILE_BACKING_BASE_FILL_2;
}

// The dialog background is the lightest surface here and the fields sit a little lower: with a
// page at 0.9 it comes out near 0.945 and a field near 0.915. BACKGROUND is read again by
// lightAdaptTimeline, so this step has to come first.
void lightDialogOverlay (const LightRules& rules)
{
    DialogOverlay::BORDER_3 = rules.primaryAccent (0.84f, 0xFF);
    DialogOverlay::PILL_BORDER_2 = rules.primaryAccent (0.84f, 0xFF);
    DialogOverlay::FIELD_FOCUSED = rules.primaryAccent (0.84f, 0xFF);
    DialogOverlay::BORDER_2 = rules.primaryAccent (0.74f, 0xFF);
    DialogOverlay::RADIAL_CENTER = rules.primaryAccent (0.74f, 0x0D);
    // The edge keeps the colour of the centre and drops the alpha from 5% to zero, so the glow
    // fades out without drifting towards another hue.
    DialogOverlay::RADIAL_EDGE = rules.primaryAccent (0.74f, 0x00);
    DialogOverlay::BORDER_1 = rules.secondaryAccent (0.7f, 0xFF);
    DialogOverlay::PILL_BORDER_1 = rules.secondaryAccent (0.7f, 0xFF);
    DialogOverlay::FIELD_OUTLINE = rules.secondaryAccent (0.7f, 0xB8);
    DialogOverlay::BACKGROUND = rules.surface (0.045f, 0.18f, 0xFF);
    DialogOverlay::POPUP_BG = rules.surface (0.035f, 0.14f, 0xFF);
    DialogOverlay::COMBO_FILL = rules.surface (0.025f, 0.2f, 0xFF);
    DialogOverlay::FIELD_BG = rules.surface (0.025f, 0.16f, 0xFF);
    DialogOverlay::PILL_FILL = rules.surface (0.02f, 0.3f, 0xFF);
    DialogOverlay::PILL_FIELD_BG = rules.surface (0.015f, 0.26f, 0xFF);
}

void lightEssentialsNotice (const LightRules& rules)
{
    EssentialsNotice::ACCENT = rules.primaryAccent (0.78f, 0xFF);
    // The scrim is a light surface at 62%, so it veils the content by whitening it rather than by
    // darkening it.
    EssentialsNotice::SCRIM = rules.surface (0.04f, 0.1f, 0x9E);
}

// Focus is shown by stronger ink, 95% against 70% for the normal outline, not by an accent.
void lightAuth (const LightRules& rules)
{
    Auth::PILL_EDITOR_FOCUSED = ink (0xF2);
    Auth::PILL_EDITOR_OUTLINE = ink (0xB2);
    Auth::PILL_EDITOR_BG = rules.surface (0.03f, 0.34f, 0xFF);
    Auth::PILL_EDITOR_BG_ALPHA = rules.surface (0.03f, 0.34f, 0xCC);
}

// Disabled text, outline, separator and item background are the same ink at 45%, 34%, 12% and 5%.
// The combo slots further down have zero alpha, so a combo box paints no fill, outline or button
// of its own from them.
void lightDropdown (const LightRules& rules)
{
    Dropdown::TEXT = ink (0xFF);
    Dropdown::ARROW = ink (0xFF);
    Dropdown::LABEL_COLOR = ink (0xFF);
    Dropdown::TEXT_DISABLED_ALPHA = ink (0x73);
    Dropdown::TRANSPARENT_OUTLINE = ink (0x57);
    Dropdown::SEPARATOR_DARK = ink (0x1F);
    Dropdown::ITEM_BG = ink (0x0E);
    Dropdown::ITEM_HIGHLIGHT = rules.primaryAccent (0.78f, 0x38);
    Dropdown::POPUP_MENU_BG = rules.surface (0.045f, 0.14f, 0xFF);
    Dropdown::POPUP_BG = rules.surface (0.04f, 0.14f, 0xFF);
    Dropdown::TRANSPARENT_FILL = rules.surface (0.015f, 0.24f, 0xAD);
    Dropdown::COMBO_BG = juce::Colour (0x00000000u);
    Dropdown::COMBO_OUTLINE = juce::Colour (0x00000000u);
    Dropdown::COMBO_BUTTON = juce::Colour (0x00000000u);
    Dropdown::SEPARATOR_LIGHT = juce::Colour (0x8CFFFFFFu);
}

// The combo box and the title editor share one surface; the editor version is at 80% alpha and
// lets its backdrop through.
void lightMacroUI (const LightRules& rules)
{
    MacroUI::TITLE_EDITOR_OUTLINE = ink (0x4C);
    MacroUI::COMBO_OUTLINE = rules.secondaryAccent (0.7f, 0xB8);
    MacroUI::MENU_BG_ALT = rules.surface (0.035f, 0.14f, 0xFF);
    MacroUI::MENU_BG = rules.surface (0.02f, 0.16f, 0xFF);
    MacroUI::COMBO_BG = rules.surface (0.015f, 0.24f, 0xFF);
    MacroUI::TITLE_EDITOR_BG = rules.surface (0.015f, 0.24f, 0xCC);
}

// Just this slot changes; the other GraphPalette colours keep their values and are read by
// lightGraph and lightAdaptTimeline. The surface is the same as that of Graph::PLOT_BACKGROUND and
// Graph::ATMOSPHERIC_BASE, so the three belong together when the numbers change.
void lightGraphPalette (const LightRules& rules)
{
    GraphPalette::PLOT_DARK = rules.surface (-0.02f, 0.12f, 0xFF);
}

void lightGraph (const LightRules& rules)
{
    Graph::AXIS_LABEL = ink (0xFF);
    Graph::HOVER_HIGHLIGHT = ink (0xFF);
    Graph::HOVER_BORDER = ink (0xFF);
    Graph::PILL_POPUP_HIGHLIGHT = ink (0x1A);
    Graph::POLAR_ACCENT = rules.primaryAccent (0.78f, 0xFF);
    Graph::POLAR_OUT_OF_PHASE = rules.primaryAccent (0.78f, 0xFF);
    Graph::PILL_BUTTON_TEXT_ON = rules.primaryAccent (0.78f, 0xFF);
    Graph::FFT_MID = rules.primaryAccent (0.78f, 0xFF);
    Graph::CURVE_COLOR = rules.primaryAccent (0.78f, 0xFF);
    Graph::DRIVE_POINT_4 = rules.primaryAccent (0.78f, 0xFF);
    Graph::PILL_POPUP_BG = rules.surface (0.035f, 0.14f, 0xFF);
    // The slightly negative offset makes a plot a touch darker than the page, so it reads as set
    // in rather than raised.
    Graph::PLOT_BACKGROUND = rules.surface (-0.02f, 0.12f, 0xFF);
    Graph::ATMOSPHERIC_BASE = rules.surface (-0.02f, 0.12f, 0xFF);
    Graph::WAVEFORM_OVERLAY_BG = rules.control (0.08f, -0.24f, 0xFF);
    Graph::VECTORSCOPE_GRID = rules.control (0.06f, -0.3f, 0xFF);
    Graph::PILL_BUTTON_BORDER = rules.control (0.05f, -0.34f, 0xFF);
    // From here the curves take fixed slots of GraphPalette, which keeps them distinct from one
    // another even when both accent seeds are similar or grey. The drive points run from blue
    // through purple and orchid to the primary accent at point 4, and point 5 returns to the blue
    // of point 0.
    Graph::FFT_LEFT = GraphPalette::DARK_ORCHID;
    Graph::DRIVE_POINT_2 = GraphPalette::DARK_ORCHID;
    Graph::FFT_STEREO = GraphPalette::DEEP_PURPLE;
    Graph::DRIVE_POINT_1 = GraphPalette::DEEP_PURPLE;
    Graph::DRIVE_POINT_0 = GraphPalette::ENDPOINT_BLUE;
    Graph::DRIVE_POINT_5 = GraphPalette::ENDPOINT_BLUE;
    Graph::FFT_SIDES = GraphPalette::HOT_PINK;
    Graph::FFT_RIGHT = GraphPalette::ORCHID;
    Graph::DRIVE_POINT_3 = GraphPalette::ORCHID;
}

// Both grids use the same grey as the vectorscope grid, and both indicators take the vectorscope
// point colour, which lightGraph leaves as it was.
void lightWindowMeter (const LightRules& rules)
{
    WindowMeter::POLARITY_LABEL = ink (0xB8);
    WindowMeter::POLARITY_GRID = rules.control (0.06f, -0.3f, 0xFF);
    WindowMeter::BALANCE_GRID = rules.control (0.06f, -0.3f, 0xFF);
    WindowMeter::POLARITY_INDICATOR = Graph::VECTORSCOPE_POINT;
    WindowMeter::BALANCE_INDICATOR = Graph::VECTORSCOPE_POINT;
}

// The table background is a 5% ink wash and the separators are 20%, so they darken whatever
// surface the table lies on instead of covering it.
void lightVSDataViz (const LightRules& rules)
{
    VSDataViz::TABLE_SEPARATOR = ink (0x33);
    VSDataViz::TABLE_BG = ink (0x0D);
    VSDataViz::ICON_GRAD_END = rules.primaryAccent (0.84f, 0xFF);
    VSDataViz::BUTTON_TEXT_ON = rules.primaryAccent (0.78f, 0xFF);
}

// The three gradient colours come from different sources: the primary accent, the secondary accent
// and the waveform purple. A change of seeds thus reaches the first two directly through the
// rules.
void lightMeter (const LightRules& rules)
{
    Meter::WINDOW_OVERLAY = ink (0x0F);
    Meter::GRADIENT_PINK = rules.primaryAccent (0.78f, 0xD1);
    Meter::GRADIENT_MID = rules.secondaryAccent (0.7f, 0xC7);
    Meter::SECTION_BG = rules.surface (-0.025f, 0.12f, 0xFF);
    Meter::GRADIENT_PURPLE = at (CorePalette::WAVEFORM_PURPLE, 0xD1);
}

// Many traces have to be told apart with two accent hues, so they are spread over brightness: the
// primary accent goes from 0.84 down to 0.52, the secondary from 0.7 to 0.54. Some slots share a
// step on purpose of meaning or use, for example CREST and LANE_B_MOM, and with a grey seed the
// steps of that accent merge into one slate.
void lightAdaptTimeline (const LightRules& rules)
{
    AdaptTimeline::CONTROL_SLIDER_THUMB_OUTER = ink (0xFF);
    AdaptTimeline::DIAG_TEXT = ink (0xD1);
    AdaptTimeline::TRACK_FRAME = ink (0x8C);
    AdaptTimeline::CONTROL_SLIDER_CENTER_LINE = ink (0x66);
    AdaptTimeline::TRACK_LINE = ink (0x57);
    AdaptTimeline::TRACK_LINE_SUBTLE = ink (0x38);
    AdaptTimeline::PAUSED_TEXT = ink (0x30);
    AdaptTimeline::CONTROL_SLIDER_TRACK = ink (0x2E);
    AdaptTimeline::TRACK_FILL = ink (0x14);
    AdaptTimeline::TRACE_CREST = rules.primaryAccent (0.84f, 0xFF);
    AdaptTimeline::TRACE_LANE_B_MOM = rules.primaryAccent (0.84f, 0xFF);
    AdaptTimeline::TRACE_DRIVE = rules.primaryAccent (0.78f, 0xFF);
    AdaptTimeline::CONTROL_SLIDER_THUMB_INNER = rules.primaryAccent (0.78f, 0xFF);
    AdaptTimeline::CONTROL_SLIDER_FILL = rules.primaryAccent (0.78f, 0xAD);
    AdaptTimeline::CONTROL_EDITOR_OUTLINE = rules.primaryAccent (0.78f, 0x8C);
    AdaptTimeline::CONTENT_POS_PURPLE = rules.primaryAccent (0.74f, 0xFF);
    AdaptTimeline::TRACE_CONTENT = rules.primaryAccent (0.64f, 0xFF);
    AdaptTimeline::EVENT_GAP = rules.primaryAccent (0.64f, 0xFF);
    AdaptTimeline::CONTENT_POS_ORANGE = rules.primaryAccent (0.64f, 0xFF);
    AdaptTimeline::CEILING_LINE = rules.primaryAccent (0.64f, 0xAB);
    // The phase backgrounds are accents at 12%, pale enough for traces and ink to remain visible
    // over them.
    AdaptTimeline::PHASE_MONITOR_BG = rules.primaryAccent (0.64f, 0x1F);
    AdaptTimeline::TRACE_ALERT = rules.primaryAccent (0.58f, 0xFF);
    AdaptTimeline::CONTENT_POS_RED = rules.primaryAccent (0.58f, 0xFF);
    AdaptTimeline::TRACE_LANE_C_MOM = rules.primaryAccent (0.52f, 0xFF);
    AdaptTimeline::TRACE_ACCEL_NEGATIVE = rules.primaryAccent (0.52f, 0xFF);
    AdaptTimeline::TRACE_LANE_B_RMS = rules.secondaryAccent (0.7f, 0xFF);
    AdaptTimeline::PHASE_BASELINE_BG = rules.secondaryAccent (0.7f, 0x1F);
    AdaptTimeline::TRACE_SHADOW = rules.secondaryAccent (0.66f, 0xFF);
    AdaptTimeline::TRACE_VELOCITY = rules.secondaryAccent (0.62f, 0xFF);
    AdaptTimeline::EVENT_PHASE = rules.secondaryAccent (0.62f, 0xFF);
    AdaptTimeline::CONTENT_POS_BLUE = rules.secondaryAccent (0.62f, 0xFF);
    AdaptTimeline::PHASE_RAMP_BG = rules.secondaryAccent (0.62f, 0x1F);
    AdaptTimeline::TRACE_LUFS = rules.secondaryAccent (0.58f, 0xFF);
    AdaptTimeline::EVENT_NEW_CONTENT = rules.secondaryAccent (0.58f, 0xFF);
    AdaptTimeline::CONTENT_POS_GREEN = rules.secondaryAccent (0.58f, 0xFF);
    AdaptTimeline::PHASE_HOLD_BG = rules.secondaryAccent (0.58f, 0x1F);
    AdaptTimeline::TRACE_LANE_C_RMS = rules.secondaryAccent (0.54f, 0xFF);
    AdaptTimeline::TRACE_ACCEL_POSITIVE = rules.secondaryAccent (0.54f, 0xFF);
    AdaptTimeline::EVENT_LABEL_BG = rules.surface (0.045f, 0.18f, 0xF5);
    AdaptTimeline::CONTROL_EDITOR_BG = rules.surface (0.045f, 0.18f, 0xC2);
    AdaptTimeline::EVENT_SILENCE = rules.control (0.05f, -0.34f, 0xFF);
    AdaptTimeline::PILL_TAB_BORDER = rules.control (0.05f, -0.34f, 0xFF);
    AdaptTimeline::CONTENT_POS_GRAY = rules.control (0.05f, -0.34f, 0xFF);
    AdaptTimeline::TRACE_LANE_A_RMS = CorePalette::LEFT_CHANNEL;
    AdaptTimeline::CONTROL_SLIDER_NEGATIVE = at (CorePalette::LEFT_CHANNEL, 0xB8);
    AdaptTimeline::TRACE_LANE_A_MOM = CorePalette::RIGHT_CHANNEL;
    AdaptTimeline::TRACE_GR = CorePalette::WAVEFORM_PINK;
    AdaptTimeline::TRACE_INPUT_LUFS = GraphPalette::BRIGHT_PURPLE;
    AdaptTimeline::TRACE_OUTPUT_LUFS = GraphPalette::ORCHID;
    // The text colour is chosen against slots filled by lightCorePalette and lightDialogOverlay,
    // which must have run already; otherwise it would be matched to an earlier colour. Both slots
    // use the surface (0.045, 0.18), the same one as the label and editor backgrounds above, so a
    // change to those has to be made there too.
    AdaptTimeline::EVENT_LABEL_TEXT = Detail::contrastTextOn (CorePalette::DARK_BG_RAISED);
    AdaptTimeline::CONTROL_EDITOR_TEXT = Detail::contrastTextOn (DialogOverlay::BACKGROUND);
}

// In the slots named TEXT_WHITE the number still gives the opacity, but the colour is ink: 0xB2 is
// 178 of 255, or 70%, and 0x14 is 8%. Overlays, borders and button fills follow the same scheme
// and darken what lies beneath.
void lightMobileUI (const LightRules& rules)
{
    MobileUI::TEXT_WHITE_70 = ink (0xB2);
    MobileUI::STEPPER_BUTTON_SUNLIGHT_BORDER_ACTIVE = ink (0xA8);
    MobileUI::TEXT_WHITE_60 = ink (0x99);
    MobileUI::TEXT_WHITE_50 = ink (0x80);
    MobileUI::STEPPER_BUTTON_SUNLIGHT_BORDER = ink (0x7A);
    MobileUI::TEXT_WHITE_45 = ink (0x73);
    MobileUI::TEXT_WHITE_40 = ink (0x66);
    MobileUI::TEXT_WHITE_30 = ink (0x4C);
    MobileUI::STEPPER_BUTTON_BORDER = ink (0x2E);
    MobileUI::OVERLAY_BACKDROP = ink (0x29);
    MobileUI::TEXT_WHITE_15 = ink (0x26);
    MobileUI::SUBTLE_OVERLAY = ink (0x1F);
    MobileUI::TEXT_WHITE_10 = ink (0x1A);
    MobileUI::SUB_CARD_BORDER = ink (0x1A);
    MobileUI::STEPPER_BUTTON_PRESS_FILL = ink (0x1A);
    MobileUI::OVERLAY_DIM = ink (0x14);
    MobileUI::TEXT_WHITE_08 = ink (0x14);
    MobileUI::POPUP_ITEM_BG = ink (0x0F);
    MobileUI::MATRIX_PANEL_BG = ink (0x0E);
    MobileUI::STEPPER_BUTTON_HOVER_FILL = ink (0x0E);
    MobileUI::SUB_CARD_FILL = ink (0x09);
    MobileUI::TEXT_LIGHT_GRAY = secondaryInk;
    MobileUI::PINK_GRAD_2 = rules.primaryAccent (0.84f, 0xAD);
    MobileUI::PINK_GRAD_1 = rules.primaryAccent (0.78f, 0xC7);
    MobileUI::DEVICE_ACCENT_PINK_FAINT = rules.primaryAccent (0.78f, 0x17);
    MobileUI::GLOW_PURPLE_MAGENTA = rules.primaryAccent (0.74f, 0xB2);
    MobileUI::STEPPER_BUTTON_BORDER_ACTIVE = rules.secondaryAccent (0.7f, 0x57);
    MobileUI::POPUP_BG_SOLID = rules.surface (0.045f, 0.12f, 0xFF);
    MobileUI::POPUP_BG = rules.surface (0.04f, 0.12f, 0xF0);
    MobileUI::POPUP_ITEM_BG_95 = rules.surface (0.03f, 0.16f, 0xF2);
    // These two washes are pure black at 10% and 16%, so they shade a card without adding any hue.
    MobileUI::DEVICE_CARD_OVERLAY = juce::Colour (0x1A000000u);
    MobileUI::DEVICE_CARD_SURFACE_WASH = juce::Colour (0x29000000u);
    MobileUI::GLOW_LEFT_CHANNEL = at (CorePalette::LEFT_CHANNEL, 0xB2);
}

// The icons and button circles are ink at several strengths. The repeat state keeps one accent and
// varies its alpha, 34% for the background and 52% or 62% for the fill.
void lightMobile (const LightRules& rules)
{
    Mobile::TRANSPORT_ICON = ink (0xFF);
    Mobile::TRANSPORT_ICON_DIM = ink (0x94);
    Mobile::TRANSPORT_BG_CIRCLE = ink (0x1F);
    Mobile::TRANSPORT_BG_LIGHT = ink (0x16);
    Mobile::TRANSPORT_BG_FAINT = ink (0x0E);
    Mobile::REPEAT_ACTIVE_FILL_BRIGHT = rules.primaryAccent (0.78f, 0x9E);
    Mobile::REPEAT_ACTIVE_FILL = rules.primaryAccent (0.78f, 0x85);
    Mobile::REPEAT_ACTIVE_BG = rules.primaryAccent (0.78f, 0x57);
}

void lightBrowser (const LightRules& rules)
{
    Browser::TEXT_PRESET = ink (0xED);
    Browser::TEXT_PRODUCT = rules.primaryAccent (0.78f, 0xFF);
    Browser::SEARCH_FOCUSED_OUTLINE = rules.primaryAccent (0.78f, 0x8C);
    Browser::TEXT_CATEGORY = rules.secondaryAccent (0.7f, 0xFF);
    Browser::TEXT_SOURCE_FACTORY = rules.secondaryAccent (0.7f, 0xFF);
    Browser::ROW_SELECTED = rules.secondaryAccent (0.7f, 0x8C);
    Browser::ROW_SELECTED_ALT = rules.secondaryAccent (0.7f, 0x59);
    Browser::SEARCH_BG = rules.surface (-0.005f, 0.16f, 0xFF);
    // The rows step down from the page: even, odd, category, and then the border and search
    // outline at -0.3. The outline can be seen against the category row because it is another 0.08
    // darker.
    Browser::ROW_EVEN = rules.row (-0.12f);
    Browser::ROW_ODD = rules.row (-0.17f);
    Browser::ROW_CATEGORY_BG = rules.row (-0.22f);
    Browser::ROW_CATEGORY_BORDER = rules.row (-0.3f);
    Browser::SEARCH_OUTLINE = rules.row (-0.3f);
    // The alternate stripes are black at 8% and 16% rather than opaque rows, so they shade
    // whatever background they are drawn on.
    Browser::ROW_EVEN_ALT = juce::Colour (0x14000000u);
    Browser::ROW_ODD_ALT = juce::Colour (0x29000000u);
    Browser::TEXT_SOURCE_USER = CorePalette::MATERIAL_GREEN;
}

// Row offsets, stripes and selection colours repeat those of lightBrowser, so both lists look
// alike; keep them in step. The panel and table backgrounds are slightly translucent here, at 96%
// and 88%.
void lightBrowserOverlay (const LightRules& rules)
{
    BrowserOverlay::OVERLAY_BACKGROUND = ink (0x0F);
    BrowserOverlay::TABLE_PANEL_BORDER = rules.secondaryAccent (0.7f, 0x8C);
    BrowserOverlay::ROW_SELECTED = rules.secondaryAccent (0.7f, 0x8C);
    BrowserOverlay::ROW_SELECTED_ALT = rules.secondaryAccent (0.7f, 0x59);
    BrowserOverlay::PANEL_FILL = rules.surface (0.02f, 0.24f, 0xF5);
    BrowserOverlay::TABLE_PANEL_BACKGROUND = rules.surface (-0.005f, 0.16f, 0xE0);
    BrowserOverlay::ROW_EVEN = rules.row (-0.12f);
    BrowserOverlay::ROW_ODD = rules.row (-0.17f);
    BrowserOverlay::ROW_EVEN_ALT = juce::Colour (0x14000000u);
    BrowserOverlay::ROW_ODD_ALT = juce::Colour (0x29000000u);
}

// The odd row sits at -0.14, between the even and odd rows of the browser, while the category
// header uses the same -0.22 as the browser's category background.
void lightSyncUI (const LightRules& rules)
{
    SyncUI::SERVER_ACCENT = rules.primaryAccent (0.78f, 0xFF);
    SyncUI::PROGRESS_FILL = rules.primaryAccent (0.78f, 0xD9);
    SyncUI::PRODUCT_HEADER_TEXT = rules.primaryAccent (0.78f, 0xD9);
    SyncUI::PANEL_BG = rules.surface (0.02f, 0.24f, 0xFF);
    SyncUI::DARK_PURPLE = rules.surface (-0.01f, 0.24f, 0xFF);
    SyncUI::ROW_ODD = rules.row (-0.14f);
    SyncUI::ROW_CATEGORY_HEADER = rules.row (-0.22f);
}

// The border runs from the secondary to the primary accent, like the normal button border, but
// translucent at 46% and 58%.
void lightStylizedTable (const LightRules& rules)
{
    StylizedTable::TEXT = ink (0xFF);
    StylizedTable::SCROLLBAR_THUMB = rules.primaryAccent (0.78f, 0xFF);
    StylizedTable::BORDER_END = rules.primaryAccent (0.78f, 0x94);
    StylizedTable::LIGHT_ACCENT = rules.primaryAccent (0.78f, 0x8C);
    StylizedTable::BORDER_START = rules.secondaryAccent (0.7f, 0x75);
    StylizedTable::DEFAULT_BG = rules.row (-0.1f);
    StylizedTable::DARK_ACCENT = rules.row (-0.16f);
}

// Each layer is an opaque blend, so overlapping layers get their softness from the mixing amount
// and not from alpha. Tints alternate between the two accents to keep both present in the
// background. BASE is the seed itself and matches the page exactly.
void lightAtmospheric (const LightRules& rules)
{
    Atmospheric::BASE = at (rules.seeds.backgroundBase, 0xFF);
    Atmospheric::RADIAL_LARGE = rules.atmosphericTint (rules.seeds.accentSecondary, 0.66f, 0.34f);
    Atmospheric::RADIAL_MEDIUM_1 = rules.atmosphericTint (rules.seeds.accentSecondary, 0.6f, 0.26f);
    Atmospheric::RADIAL_MEDIUM_2 = rules.atmosphericTint (rules.seeds.accentPrimary, 0.68f, 0.28f);
    Atmospheric::RADIAL_SMALL = rules.atmosphericTint (rules.seeds.accentPrimary, 0.72f, 0.38f);
    Atmospheric::RADIAL_ROAM = rules.atmosphericTint (rules.seeds.accentSecondary, 0.64f, 0.3f);
    Atmospheric::RADIAL_UPPER_1 = rules.atmosphericTint (rules.seeds.accentSecondary, 0.7f, 0.32f);
    Atmospheric::RADIAL_UPPER_2 = rules.atmosphericTint (rules.seeds.accentPrimary, 0.74f, 0.34f);
    Atmospheric::DODGE_PRIMARY = rules.atmosphericTint (rules.seeds.accentPrimary, 0.76f, 0.42f);
    Atmospheric::DODGE_SECONDARY = rules.atmosphericTint (rules.seeds.accentSecondary, 0.72f, 0.38f);
    Atmospheric::OVERLAY_GRAD_1 = rules.atmosphericTint (rules.seeds.accentSecondary, 0.68f, 0.32f);
    Atmospheric::OVERLAY_GRAD_2 = rules.atmosphericTint (rules.seeds.accentPrimary, 0.72f, 0.34f);
    // The wavy layers use the strongest mixes of this group, 0.46 and 0.42, and alternate
    // secondary, primary, secondary, so neighbouring sets differ in hue.
    Atmospheric::WAVY_SET_0 = rules.atmosphericTint (rules.seeds.accentSecondary, 0.62f, 0.46f);
    Atmospheric::WAVY_SET_1 = rules.atmosphericTint (rules.seeds.accentPrimary, 0.68f, 0.46f);
    Atmospheric::WAVY_SET_2 = rules.atmosphericTint (rules.seeds.accentSecondary, 0.6f, 0.42f);
}
} // namespace

// Does not test the background itself; the caller decides that light mode applies. It overwrites
// slots and the palette in place and notifies nobody.
void ThemeManager::applyLightModeOverrides()
{
    // Borrows the member seeds for the length of this call, so nothing called below may replace
    // them.
    const LightRules rules (seeds);

    // The order is partly fixed: lightCorePalette and lightDialogOverlay must precede
    // lightAdaptTimeline, which reads their results, and the palette copies must follow the steps
    // that fill their sources.
    lightText();
    lightCorePalette (rules);
    lightButton (rules);
    lightRotaryKnob (rules);
    lightSlider (rules);
    lightAudioPlayer (rules);
    lightStatus (rules);
    lightColorPanel (rules);
    lightMasterTint (rules);
    lightRoundedPanel (rules);
    lightDialogOverlay (rules);
    lightEssentialsNotice (rules);
    lightAuth (rules);
    lightDropdown (rules);
    lightMacroUI (rules);
    lightGraphPalette (rules);
    lightGraph (rules);
    lightWindowMeter (rules);
    lightVSDataViz (rules);
    lightMeter (rules);
    lightAdaptTimeline (rules);
    lightMobileUI (rules);
    lightMobile (rules);
    applyOnboardingRamp (true);
    lightBrowser (rules);
    lightBrowserOverlay (rules);
    lightSyncUI (rules);
    lightStylizedTable (rules);
    lightAtmospheric (rules);
    // Brings the palette in line with the slots just rewritten, so code that reads getPalette()
    // gets the same light colours as code that reads the constants. A new light override for one
    // of these slots has to be placed above this point to reach the palette.
    palette.darkBg = CorePalette::DARK_BG;
    palette.darkBgRaised = CorePalette::DARK_BG_RAISED;
    palette.darkPurpleBlack = CorePalette::DARK_PURPLE_BLACK;
    palette.backgroundColour1 = MasterTint::BACKGROUND_COLOR_1;
    palette.darkNavy = CorePalette::DARK_NAVY;
    palette.borderAccent1 = MasterTint::BORDER_ACCENT_1;
    // This is the one field here that has no slot as its source; it is ink at 18%.
    palette.neutralGrey = ink (0x2E);
    palette.textPrimary = Text::PRIMARY;
    palette.textSecondary = Text::SECONDARY;
    palette.textHint = Text::HINT;
    palette.accentPink = CorePalette::ACCENT_PINK;
    palette.accentPinkBright = CorePalette::ACCENT_PINK_BRIGHT;
    palette.accentPurple = CorePalette::ACCENT_PURPLE;
    palette.hoverPurple = CorePalette::HOVER_PURPLE;
    palette.purpleMagenta = CorePalette::PURPLE_MAGENTA;
    // The light functions above do not write these last four sources, so the palette receives the
    // values the slots had on entry.
    palette.leftChannel = CorePalette::LEFT_CHANNEL;
    palette.rightChannel = CorePalette::RIGHT_CHANNEL;
    palette.waveformPurple = CorePalette::WAVEFORM_PURPLE;
    palette.waveformPink = CorePalette::WAVEFORM_PINK;
}
} // namespace Theme
