/*
 * Paints a card's body into an image kept between paints, then lets the subclass draw its content
 * on top. A paint gathers the size, the flags and the current theme colours into a recipe, and
 * redraws the image only when that recipe differs from the one it was last drawn from. The setters
 * merely store their values and ask for a repaint, so they can be called in any order. The place
 * in the component tree counts too, since the backing colours depend on whether an ancestor card
 * shows a surface.
 */
#include "ui/widgets/RoundedPanelBase.h"

#include "ui/theme/ThemeManager.h"
#include "ui/painting/OpaqueCover.h"
#include "ui/painting/VisibleImagePart.h"

namespace RP = TemplateConstantsV2::RoundedPanel;

namespace
{
// The largest channel is the brightness of the HSB model, so a pure blue counts as fully bright.
float brightestChannel (juce::Colour c) noexcept
{
    return (float) std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) / 255.0f;
}

// The opacity is clamped before the cast, so that a value above 1 cannot wrap round to a faint
// one; 0.8 gives 204.
juce::uint8 alphaByte (float opacity) noexcept
{
    return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, opacity) * 255.0f);
}
} // namespace

void RoundedPanelBase::setCornerRadius (float radius) { cornerRadius = radius; repaint(); }
void RoundedPanelBase::setBackgroundColour (juce::Colour colour) { backgroundColour = colour; repaint(); }
void RoundedPanelBase::setBorderColour (juce::Colour colour) { borderColour = colour; repaint(); }
void RoundedPanelBase::setBorderThickness (float thickness) { borderThickness = thickness; repaint(); }
void RoundedPanelBase::setRoundedCorners (bool rounded) { roundedCorners = rounded; repaint(); }
void RoundedPanelBase::setBackgroundHidden (bool hidden) { backgroundHidden = hidden; repaint(); }
void RoundedPanelBase::setSurfaceStyle (SurfaceStyle style) { surfaceStyle = style; repaint(); }
void RoundedPanelBase::setMobileBacking (bool enabled) { mobileBacking = enabled; repaint(); }
void RoundedPanelBase::setMobileBackingLightOnly (bool lightOnly) { mobileBackingLightOnly = lightOnly; repaint(); }
void RoundedPanelBase::setMobileBackingForced (bool forced) { mobileBackingForced = forced; repaint(); }
void RoundedPanelBase::setBasePastelOffset (float offset) { basePastelOffset = offset; repaint(); }

// The tint shows only with rounded corners and a background that is not hidden. The alphas are
// stored as given and clamped when the recipe is made.
void RoundedPanelBase::setThemeTintFill (bool enabled, float startAlpha, float endAlpha)
{
    themeTintFill = enabled;
    themeTintStartAlpha = startAlpha;
    themeTintEndAlpha = endAlpha;
    repaint();
}

// A card of 100 by 20 that asks for 15 gets 10, which turns its ends into half circles. A negative
// request gives 0.
float RoundedPanelBase::getEffectiveRadius() const noexcept
{
    return std::max (0.0f, std::min ({ 0.5f * (float) getWidth(), 0.5f * (float) getHeight(), cornerRadius }));
}

bool RoundedPanelBase::isLightTheme()
{
    // A largest channel of 128 (0.502) makes the theme light, 127 (0.498) makes it dark.
    return brightestChannel (Theme::ThemeManager::getInstance().getSeeds().backgroundBase) > 0.5f;
}

bool RoundedPanelBase::shouldPaintBacking() const
{
    // Forcing overrides only the constant, not the main switch or the light-only rule. A hidden
    // background still gets its backing if there is a border.
    return mobileBacking
        && (! mobileBackingLightOnly || isLightTheme())
        && (mobileBackingForced || RP::MOBILE_BACKING_ENABLED)
        && showsSurface();
}

bool RoundedPanelBase::isStackedOnCard() const
{
    // The walk starts at the parent, so a card does not count itself, and it passes over cards
    // that have neither background nor border.
    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* card = dynamic_cast<const RoundedPanelBase*> (ancestor); card != nullptr && card->showsSurface())
            return true;

    return false;
}

juce::Colour RoundedPanelBase::shiftTowardsPastel (juce::Colour colour, float amount, juce::uint8 alpha)
{
    float hue = 0.0f, saturation = 0.0f, brightness = 0.0f;
    colour.getHSB (hue, saturation, brightness);

    // With amount 0.5, saturation 0.8 falls to 0.54 and brightness 0.4 rises to 0.454. The rise is
    // a share of the room left below 1, so it cannot overshoot.
    if (amount >= 0.0f)
    {
        saturation *= 1.0f - 0.65f * amount;
        brightness += 0.18f * amount * (1.0f - brightness);
    }
    else
    {
        // With amount -0.5, saturation 0.8 rises to 0.835 and brightness 0.4 falls to 0.364.
        saturation += 0.35f * -amount * (1.0f - saturation);
        brightness *= 1.0f + 0.18f * amount;
    }

    return juce::Colour (hue, juce::jlimit (0.0f, 1.0f, saturation), juce::jlimit (0.0f, 1.0f, brightness), alpha);
}

juce::Colour RoundedPanelBase::getBackingColour (int index, bool stacked) const
{
    const auto negligible = [] (float v) { return std::abs (v) <= 0.0001f; };

    // The seeds' pastel amounts count only on a dark theme, and only once one of the offsets is
    // set; either offset switches both kinds of card away from the fixed colours.
    if (isLightTheme() || (negligible (basePastelOffset) && negligible (stackedPastelOffset)))
    {
        if (stacked)
            return index == 0 ? RP::MOBILE_BACKING_STACKED_FILL_1 : RP::MOBILE_BACKING_STACKED_FILL_2;

        return index == 0 ? RP::MOBILE_BACKING_BASE_FILL_1 : RP::MOBILE_BACKING_BASE_FILL_2;
    }

    const auto& seeds = Theme::ThemeManager::getInstance().getSeeds();
    // The sum is clamped because the shift expects -1 to 1: an amount of 2 would multiply the
    // saturation by -0.3.
    const auto amount = juce::jlimit (-1.0f, 1.0f, stacked ? seeds.sunlightStackedPastel + stackedPastelOffset
                                                           : seeds.sunlightBasePastel + basePastelOffset);
    const auto alpha = (juce::uint8) (stacked ? 184 : 173);
    return shiftTowardsPastel (index == 0 ? RP::BG_GRADIENT_1 : RP::BG_GRADIENT_2, amount, alpha);
}

// The gradient takes the component's own size, which matches the recipe's because both are read
// within the same paint.
juce::ColourGradient RoundedPanelBase::makeGradient (juce::Colour first, juce::Colour second) const
{
    return { first, 0.0f, 0.0f, second, (float) getWidth(), (float) getHeight(), false };
}

juce::ColourGradient RoundedPanelBase::makeBorderGradient() const
{
    auto gradient = makeGradient (RP::BORDER_GRADIENT_1, RP::BORDER_GRADIENT_4);
    gradient.addColour (0.08, RP::BORDER_GRADIENT_2);
    gradient.addColour (0.87, RP::BORDER_GRADIENT_3);
    return gradient;
}

// The result says whether to fill at all; both colours are written either way. On a dark theme the
// style does not change the colours.
bool RoundedPanelBase::styleGradient (bool light, juce::Colour& first, juce::Colour& second) const
{
    first = RP::BG_GRADIENT_1;
    second = RP::BG_GRADIENT_2;

    if (! light)
        return surfaceStyle != insetSection;

    switch (surfaceStyle)
    {
        case heroLightSubtle: first = RP::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_1; second = RP::HERO_PNG_LIGHT_THEME_SUBTLE_FILL_2; break;
        case nestedCard:      first = RP::NESTED_CARD_FILL_1; second = RP::NESTED_CARD_FILL_2; break;
        case insetSection:    first = RP::INSET_SECTION_FILL_1; second = RP::INSET_SECTION_FILL_2; break;
        case standard:        break;
    }

    return true;
}

RoundedPanelBase::BodyRecipe RoundedPanelBase::makeBodyRecipe (float scale) const
{
    BodyRecipe recipe;
    recipe.width = getWidth();
    recipe.height = getHeight();
    recipe.scale = scale;
    recipe.radius = getEffectiveRadius();
    recipe.roundedCorners = roundedCorners;
    recipe.borderThickness = borderThickness;

    const auto light = isLightTheme();
    recipe.backing = shouldPaintBacking();

    if (recipe.backing)
    {
        const auto stacked = isStackedOnCard();
        recipe.backing1 = getBackingColour (0, stacked);
        recipe.backing2 = getBackingColour (1, stacked);
    }

    if (! (backgroundHidden || (surfaceStyle == insetSection && ! light)))
    {
        // A tint lies over the backing if there is one. The style's gradient is used only without
        // a backing, so those two are not stacked.
        if (roundedCorners && themeTintFill)
        {
            const auto& palette = Theme::ThemeManager::getInstance().getPalette();
            recipe.fill = true;
            recipe.fill1 = palette.darkPurpleBlack.withAlpha (alphaByte (themeTintStartAlpha));
            recipe.fill2 = palette.backgroundColour1.withAlpha (alphaByte (themeTintEndAlpha));
        }
        else if (! recipe.backing)
        {
            recipe.fill = styleGradient (light, recipe.fill1, recipe.fill2);
        }
    }

    // The border is drawn straight from the colour slots; these copies exist for the comparison,
    // so that a theme change touching only the border still redraws the image.
    if (borderThickness > 0.0f)
    {
        recipe.border1 = RP::BORDER_GRADIENT_1;
        recipe.border2 = RP::BORDER_GRADIENT_2;
        recipe.border3 = RP::BORDER_GRADIENT_3;
        recipe.border4 = RP::BORDER_GRADIENT_4;
    }

    return recipe;
}

void RoundedPanelBase::paintBody (juce::Graphics& g, const BodyRecipe& recipe) const
{
    const auto bounds = juce::Rectangle<int> (recipe.width, recipe.height).toFloat();

    const auto fillShape = [&] (juce::Colour first, juce::Colour second)
    {
        g.setGradientFill (makeGradient (first, second));

        if (recipe.roundedCorners)
            g.fillRoundedRectangle (bounds, recipe.radius);
        else
            g.fillRect (bounds);
    };

    if (recipe.backing)
        fillShape (recipe.backing1, recipe.backing2);

    if (recipe.fill)
        fillShape (recipe.fill1, recipe.fill2);

    if (recipe.borderThickness > 0.0f)
    {
        g.setGradientFill (makeBorderGradient());

        if (recipe.roundedCorners)
            g.drawRoundedRectangle (bounds, recipe.radius, recipe.borderThickness);
        else
        {
            juce::Path outline;
            outline.addRectangle (bounds);
            g.strokePath (outline, juce::PathStrokeType (recipe.borderThickness));
        }
    }
}

void RoundedPanelBase::drawPicture (juce::Graphics& g, const juce::Image& picture, float scale)
{
    // The size comes from the picture's pixels, not the component: 101 units at scale 1.5 need 152
    // pixels, drawn 101.33 units wide, so the picture is not squeezed.
    VisibleImagePart::draw (g, picture, { 0.0f, 0.0f, (float) picture.getWidth() / scale, (float) picture.getHeight() / scale });
}

void RoundedPanelBase::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto recipe = makeBodyRecipe (scale);

    OpaqueCover::excludeCovered (g, *this);
    if (recipe.showsAnything() && ! getLocalBounds().isEmpty())
    {
        // The validity test is needed because the branch below drops the image but leaves the old
        // recipe, which may match again later.
        if (! (recipe == bodyRecipe) || ! bodyImage.isValid())
        {
            bodyImage = juce::Image (juce::Image::ARGB,
                                     std::max (1, (int) std::ceil ((float) recipe.width * scale)),
                                     std::max (1, (int) std::ceil ((float) recipe.height * scale)), true);
            juce::Graphics bodyGraphics (bodyImage);
            // With this transform the body is drawn in component units yet fills the image at
            // physical resolution.
            bodyGraphics.addTransform (juce::AffineTransform::scale (scale));
            paintBody (bodyGraphics, recipe);
            bodyRecipe = recipe;
        }

        drawPicture (g, bodyImage, scale);
    }
    else
    {
        // A card with nothing to show gives its image memory back.
        bodyImage = {};
    }

    paintContent (g);
}
