/*
 * Draws points of a ring buffer as dots on stems inside a half dome seen through a turnable
 * perspective camera, and builds the slider card that turns that camera. A cache step sorts the
 * points into dot and stem paths by level band and colour group, and painting then fills those
 * paths over a grid image that is kept between frames. Dots and grid use the same projection
 * setup, so they line up as long as both were built for the same view and size. Slider moves run
 * from row to panel to the component's view setter, while parameter changes enter through a row's
 * attachment and take the same way out. The card's fade advances one step per call, so it needs
 * regular calls.
 */
#include "ui/visualisation/stereo/PolarSampleComponent.h"

#include "ui/parameters/RelayedParameterAttachment.h"
#include "ui/visualisation/stereo/StereoFieldDrawing.h"
#include "ui/text/TypedNumber.h"
#include "ui/widgets/ValueFieldLabel.h"

namespace
{
constexpr auto piF = juce::MathConstants<float>::pi;

// Cosine and sine pairs for the directions that measure the dome. Elevation runs from 0 to 90
// degrees and azimuth from 0 to 180, both in steps of 11.25 degrees.
struct FitDirections
{
    std::array<std::pair<float, float>, 9> elevation;
    std::array<std::pair<float, float>, 17> azimuth;

    FitDirections()
    {
        for (size_t k = 0; k < elevation.size(); ++k)
            elevation[k] = { std::cos ((float) k * piF / 16.0f), std::sin ((float) k * piF / 16.0f) };
        for (size_t k = 0; k < azimuth.size(); ++k)
            azimuth[k] = { std::cos ((float) k * piF / 16.0f), std::sin ((float) k * piF / 16.0f) };
    }
};

const FitDirections& fitDirections()
{
    // Built on the first call and reused afterwards, so a new fit needs no trigonometry for its
    // sample directions.
    static const FitDirections table;
    return table;
}

// Indexed by the level band 0 to 11 that update3DCache computes, so higher bands give more opaque
// dots.
constexpr int dotAlpha[12] = { 0x7F, 0x88, 0x92, 0x9B, 0xA4, 0xAE, 0xB7, 0xC1, 0xCA, 0xD3, 0xDD, 0xE6 };
} // namespace

// Turns by yaw about the vertical axis, then by pitch, and rolls last in the screen plane, so roll
// never alters depth or the perspective factor. Screen y grows downwards, hence the minus sign on
// the vertical part.
juce::Point<float> PolarSampleComponent::ProjectionContext::project (float x, float y, float z, float* perspectiveFactor) const noexcept
{
    const auto x1 = x * cosYaw - z * sinYaw;
    const auto z1 = x * sinYaw + z * cosYaw;
    const auto y2 = y * cosPitch + z1 * sinPitch;
    const auto z2 = z1 * cosPitch - y * sinPitch;
    // The floor of a fifth of the camera distance keeps the divisor above zero and caps the factor
    // at 5 for points near or behind the camera.
    const auto s = cameraDistance / juce::jmax (z2 + cameraDistance, 0.2f * cameraDistance);
    const auto xr = x1 * cosRoll - y2 * sinRoll;
    const auto yr = x1 * sinRoll + y2 * cosRoll;
    if (perspectiveFactor != nullptr)
        *perspectiveFactor = s;
    return { originX + scale * s * xr, originY - scale * s * yr };
}

// Works in two passes: it projects sample directions of the dome with the fresh context, then
// derives scale and origin from their bounds. The measured bounds must therefore come from a unit
// scale and a zero origin, or the final formulas would not centre the dome.
PolarSampleComponent::ProjectionContext PolarSampleComponent::makeProjectionContext (int width, int height, float yawDeg, float pitchDeg,
                                                                                     float rollDeg, float perspectiveStrength) noexcept
{
    ProjectionContext c;
    constexpr auto toRad = 0.017453292f;
    c.cosYaw = std::cos (yawDeg * toRad);
    c.sinYaw = std::sin (yawDeg * toRad);
    c.cosPitch = std::cos (pitchDeg * toRad);
    c.sinPitch = std::sin (pitchDeg * toRad);
    c.cosRoll = std::cos (rollDeg * toRad);
    c.sinRoll = std::sin (rollDeg * toRad);
    // Strength 0.5 gives 3.25 / 0.5 = 6.5, so the lower limit joins without a jump, and 2.5 or
    // more gives 1.3, which still leaves the camera outside the unit dome. NaN needs its own test
    // because it fails the comparison.
    c.cameraDistance = perspectiveStrength < 0.5f || std::isnan (perspectiveStrength) ? 6.5f : 3.25f / juce::jmin (perspectiveStrength, 2.5f);

    auto centre = c.project (0.0f, 0.0f, 0.0f);
    auto minX = centre.x, maxX = centre.x, minY = centre.y, maxY = centre.y;
    for (const auto& [cosE, sinE] : fitDirections().elevation)
        for (const auto& [cosA, sinA] : fitDirections().azimuth)
        {
            const auto p = c.project (cosE * cosA, sinE, cosE * sinA);
            // A single non-finite point would spoil the bounds, so it is left out and the centre
            // remains as a starting value.
            if (! std::isfinite (p.x) || ! std::isfinite (p.y))
                continue;
            minX = juce::jmin (minX, p.x);
            maxX = juce::jmax (maxX, p.x);
            minY = juce::jmin (minY, p.y);
            maxY = juce::jmax (maxY, p.y);
        }
    // Works out one axis: a size of 300 gives a margin of 16.5 and 267 usable pixels. The lower
    // limits keep tiny components and a flat projection from causing a negative size or a division
    // by zero.
    auto fit = [] (int size, float lo, float hi, float& margin, float& available, float& extent)
    {
        margin = juce::jlimit (10.0f, 28.0f, 0.055f * (float) size);
        available = juce::jmax ((float) size - 2.0f * margin, 1.0f);
        extent = juce::jmax (hi - lo, 0.001f);
    };
    float marginX, availableX, extentX, marginY, availableY, extentY;
    fit (width, minX, maxX, marginX, availableX, extentX);
    fit (height, minY, maxY, marginY, availableY, extentY);
    // The tighter axis sets one common scale, which keeps the dome undistorted.
    c.scale = 0.96f * juce::jmin (availableX / extentX, availableY / extentY);
    // Puts the middle of the scaled bounds at the middle of the usable area. The y bounds were
    // measured after the flip, so both axes use the same formula.
    c.originX = availableX / 2.0f + marginX - c.scale * (minX + maxX) / 2.0f;
    c.originY = availableY / 2.0f + marginY - c.scale * (minY + maxY) / 2.0f;
    return c;
}

// Rebuilds the paths and returns whether they differ from the last build, so a caller can tell if
// a repaint is worthwhile. Each call with a non-empty size also moves heightGain one step, which
// ties the smoothing speed to the call rate.
bool PolarSampleComponent::update3DCache()
{
    for (size_t i = 0; i < stemPaths.size(); ++i)
    {
        // The swap must come before the clear: it keeps the last result for the comparison without
        // copying it, and the older paths are then emptied for refilling.
        stemPaths[i].swapWithPath (previousStemPaths[i]);
        dotPaths[i].swapWithPath (previousDotPaths[i]);
        stemPaths[i].clear();
        dotPaths[i].clear();
    }
    const auto changed = [this] { return stemPaths != previousStemPaths || dotPaths != previousDotPaths; };
    // Without an area the paths stay empty, which counts as a change only if the last build had
    // drawn something.
    if (getWidth() < 1 || getHeight() < 1)
        return changed();
    const auto context = makeProjectionContext (getWidth(), getHeight(), yaw, pitch, roll, perspective);

    // Non-finite slots stay out of the loudness, so the height gain stays finite.
    double sum = 0.0;
    for (const auto& slot : pointRing)
    {
        const auto e = 0.5f * (slot.x * slot.x + slot.y * slot.y);
        if (std::isfinite (e))
            sum += (double) e;
    }
    // The divisor is the full ring size, so skipped slots count as silence. The power curve lifts
    // quiet signals: a root mean square of 0.25 becomes about 0.63, and the result is held to
    // 0..1.
    const auto target = juce::jlimit (0.0f, 1.0f, 1.35f * std::pow ((float) std::sqrt (sum / ringSize), 0.55f));
    // Rises by 14 % of the remaining gap per call but falls by 2.5 %, so the height jumps up
    // quickly and sinks slowly.
    const auto rate = target > heightGain ? 0.14f : 0.025f;
    auto next = heightGain + (target - heightGain) * rate;
    // Snapping ends the otherwise endless approach, so a steady input comes to yield identical
    // paths and no further change is reported.
    if (std::abs (target - next) < 0.001f)
        next = target;
    // The gain feeds into the next call, so a NaN kept here would never leave it again.
    heightGain = std::isfinite (next) ? next : 0.0f;

    for (size_t i = 0; i < pointRing.size(); ++i)
    {
        const auto& slot = pointRing[i];
        const auto r = std::sqrt (slot.x * slot.x + slot.y * slot.y);
        // Written as a negation so that a NaN radius is skipped along with points too close to the
        // centre.
        if (! (r > 0.01f))
            continue;
        // Rotates the pair by 45 degrees: equal positive values (1, 1) give atan2(2, 0), which is
        // 90 degrees, and (1, 0) gives 135 degrees.
        auto angle = std::atan2 (slot.x + slot.y, slot.y - slot.x);
        // Folds the lower half plane onto the half dome. The pair (-1, -1) has an angle of -90
        // degrees, lands on 90 like (1, 1), and is told apart by the second colour group.
        const auto turned = angle < 0.0f || angle > 3.1415927f;
        if (turned)
            angle += 3.1415927f;
        // Points beyond the unit radius are pinned to the rim, which also keeps the root in the
        // lift at or above zero.
        const auto rc = juce::jmin (r, 1.0f);
        const auto fx = std::cos (angle) * rc, fz = std::sin (angle) * rc;
        // A negative hint means that the slot has no height of its own and follows the shared
        // gain; a NaN hint fails the test and does the same.
        const auto level = slot.heightHint >= 0.0f ? juce::jmin (slot.heightHint, 1.0f) : heightGain;
        // At level 1 the tip lies exactly on the dome, since the squares of radius and lift add up
        // to 1. With radius 0.6 and level 0.25 the lift is 0.5 * 0.8 = 0.4.
        const auto lift = std::sqrt (level) * std::sqrt (juce::jmax (0.0f, 1.0f - rc * rc));
        float s = 1.0f;
        const auto floorPoint = context.project (fx, 0.0f, fz);
        const auto top = context.project (fx, lift, fz, &s);
        if (! std::isfinite (floorPoint.x) || ! std::isfinite (floorPoint.y) || ! std::isfinite (top.x) || ! std::isfinite (top.y))
            continue;
        // Level 0.5 falls into band 6; level 1 would give 12 and is held at 11.
        const auto b = juce::jlimit (0, 11, (int) (12.0f * level));
        // Indices 0 to 11 hold unfolded points and 12 to 23 folded ones; paint3D relies on this
        // layout to pick the colour.
        const auto index = (size_t) (turned ? b + 12 : b);
        auto d = (1.1f + 0.1f * (float) b) * s;
        // Nearer and louder dots grow, but the diameter stays between 1.1 and 2.35 pixels.
        d = d < 1.1f ? 1.1f : juce::jmin (d, 2.35f);
        dotPaths[index].addEllipse (top.x - 0.5f * d, top.y - 0.5f * d, d, d);
        // A stem for one slot in eight keeps the picture readable. The choice goes by slot index,
        // so a given slot keeps its stem while the ring is overwritten.
        if (i % 8 == 0 && level > 0.06f)
        {
            stemPaths[index].startNewSubPath (floorPoint);
            stemPaths[index].lineTo (top);
        }
    }
    return changed();
}

// An ellipse adds exactly one sub-path to its path, so counting sub-path starts gives the number
// of dots drawn.
int PolarSampleComponent::countDots3D() const
{
    int n = 0;
    for (const auto& p : dotPaths)
        for (juce::Path::Iterator it (p); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                ++n;
    return n;
}

// Renders the still part of the picture, floor, grid and rim, into an image of iw by ih pixels.
// The scale transform lets all drawing below use component coordinates, as the dots do.
void PolarSampleComponent::rebuildHemisphere (float scale, int iw, int ih)
{
    using namespace TemplateConstantsV2::Graph;
    using StereoFieldDrawing::withAlpha;
    hemisphereCache = juce::Image (juce::Image::ARGB, iw, ih, true);
    juce::Graphics g (hemisphereCache);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto c = makeProjectionContext (getWidth(), getHeight(), yaw, pitch, roll, perspective);
    auto P = [&c] (float x, float y, float z) { return c.project (x, y, z); };
    // Traces 0 to 180 degrees in 48 segments. The last argument shrinks the circle for rings above
    // the floor: at 60 degrees elevation the height is 0.87 and the radius 0.5.
    auto halfCircle = [&P] (float rho, float height, float cosScale)
    {
        juce::Path p;
        for (int i = 0; i <= 48; ++i)
        {
            const auto a = (float) i * piF / 48.0f;
            const auto q = P (cosScale * rho * std::cos (a), height, cosScale * rho * std::sin (a));
            if (i == 0)
                p.startNewSubPath (q);
            else
                p.lineTo (q);
        }
        return p;
    };

    // Outline of the floor: the arc from +x round to -x, closed by the straight front edge. It
    // serves both the fill and the final rim.
    juce::Path outline;
    outline.startNewSubPath (P (1.0f, 0.0f, 0.0f));
    for (int i = 1; i <= 48; ++i)
        outline.lineTo (P (std::cos ((float) i * piF / 48.0f), 0.0f, std::sin ((float) i * piF / 48.0f)));
    outline.lineTo (P (-1.0f, 0.0f, 0.0f));
    outline.lineTo (P (1.0f, 0.0f, 0.0f));
    outline.closeSubPath();

    // The gradient follows the projected floor from its far rim to the centre, so the shading
    // turns with the view.
    const auto far = P (0.0f, 0.0f, 1.0f), centre = P (0.0f, 0.0f, 0.0f);
    juce::ColourGradient face (withAlpha (PLOT_BACKGROUND, 0x4C), far, withAlpha (PLOT_BACKGROUND, 0x14), centre, false);
    face.addColour (0.4, withAlpha (VECTORSCOPE_POINT, 0x12));
    face.addColour (1.0, withAlpha (PLOT_BACKGROUND, 0x2E));
    g.setGradientFill (face);
    g.fillPath (outline);

    for (auto rho : { 0.25f, 0.5f, 0.75f })
    {
        g.setColour (withAlpha (VECTORSCOPE_GRID, 0x77));
        g.strokePath (halfCircle (rho, 0.0f, 1.0f), juce::PathStrokeType (0.55f));
    }
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0xA8));
    g.strokePath (halfCircle (1.0f, 0.0f, 1.0f), juce::PathStrokeType (0.95f));

    // Spokes on the floor, 45 degrees apart, from the centre to the rim.
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0x77));
    for (auto deg : { 0.0f, 45.0f, 90.0f, 135.0f, 180.0f })
    {
        const auto t = juce::degreesToRadians (deg);
        g.drawLine (juce::Line<float> (centre, P (std::cos (t), 0.0f, std::sin (t))), 0.7f);
    }

    // Rings of equal elevation on the dome, fainter than the floor lines so that they don't
    // compete with the dots.
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0x38));
    for (auto deg : { 15.0f, 30.0f, 45.0f, 60.0f, 75.0f })
    {
        const auto e = juce::degreesToRadians (deg);
        g.strokePath (halfCircle (1.0f, std::sin (e), std::cos (e)), juce::PathStrokeType (0.45f));
    }
    for (auto deg : { 0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f })
    {
        const auto phi = juce::degreesToRadians (deg);
        juce::Path meridian;
        // Climbs from the rim to the top in 24 steps of 3.75 degrees, so all meridians meet at 90
        // degrees.
        for (int i = 0; i <= 24; ++i)
        {
            const auto a = (float) i * piF / 48.0f;
            const auto q = P (std::cos (a) * std::cos (phi), std::sin (a), std::cos (a) * std::sin (phi));
            if (i == 0)
                meridian.startNewSubPath (q);
            else
                meridian.lineTo (q);
        }
        g.strokePath (meridian, juce::PathStrokeType (0.45f));
    }

    // Stroked last so that the rim covers the ends of the grid lines.
    g.setColour (withAlpha (VECTORSCOPE_GRID, 0xB8));
    g.strokePath (outline, juce::PathStrokeType (1.05f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Expects the paths to be ready from update3DCache and changes none of them here.
void PolarSampleComponent::paint3D (juce::Graphics& g)
{
    using namespace TemplateConstantsV2::Graph;
    const auto w = getWidth(), h = getHeight();
    const auto k = StereoFieldDrawing::pixelScale (g);
    const auto iw = StereoFieldDrawing::layerSize (k, w), ih = StereoFieldDrawing::layerSize (k, h);
    const auto key = StereoFieldDrawing::colourKey();
    // The test covers pixel size and theme colours but not the view angles or perspective, so code
    // that changes the view has to invalidate the image itself.
    if (! hemisphereCache.isValid() || hemisphereCache.getWidth() != iw || hemisphereCache.getHeight() != ih || key != hemisphereColourKey)
    {
        hemisphereColourKey = key;
        rebuildHemisphere (k, iw, ih);
    }
    StereoFieldDrawing::drawLayer (g, hemisphereCache, w, h);

    const juce::Colour groupColour[2] = { VECTORSCOPE_POINT, POLAR_ACCENT };
    // All stems go before all dots, so no stem crosses over a dot.
    for (int group = 0; group < 2; ++group)
        for (int b = 0; b < 12; ++b)
        {
            const auto& stems = stemPaths[(size_t) (b + 12 * group)];
            if (stems.isEmpty())
                continue;
            // Middle of the band as a fraction: band 0 gives 0.04 and band 11 gives 0.96, which
            // raises the stem alpha from about 0.05 to 0.19.
            const auto t = ((float) b + 0.5f) / 12.0f;
            g.setColour (groupColour[group].withAlpha (0.04f + 0.16f * t));
            g.strokePath (stems, juce::PathStrokeType (0.36f + 0.3f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    for (int group = 0; group < 2; ++group)
        for (int b = 0; b < 12; ++b)
        {
            const auto& dots = dotPaths[(size_t) (b + 12 * group)];
            if (dots.isEmpty())
                continue;
            // Dots of one band share a path and a single fill, so overlaps within a band don't add
            // up in opacity.
            g.setColour (StereoFieldDrawing::withAlpha (groupColour[group], dotAlpha[b]));
            g.fillPath (dots);
        }
}

//==============================================================================
namespace
{
// Paints the card's sliders. Whether the fill starts at the left or at a centre value is read from
// two slider properties that the row's configure sets.
class PolarPerspectiveSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                           juce::Slider::SliderStyle, juce::Slider& slider) override
    {
        using namespace TemplateConstantsV2::AdaptTimeline;
        bool disabled = false;
        for (auto* c = (juce::Component*) &slider; c != nullptr; c = c->getParentComponent())
            disabled = disabled || ! c->isEnabled();
        // Scales the colour's own alpha to 34 % when disabled, so 255 becomes 87 and translucent
        // colours stay in proportion.
        auto colour = [disabled] (juce::Colour c)
        {
            return disabled ? c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (c.getAlpha() * 0.34f))) : c;
        };
        const auto fx = (float) x, fw = (float) width, cy = (float) y + (float) height / 2.0f;
        g.setColour (colour (CONTROL_SLIDER_TRACK));
        g.fillRoundedRectangle (fx, cy - 1.5f, fw, 3.0f, 1.5f);
        const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
        // An empty range takes the plain branch, because the centre position below divides by the
        // range.
        if ((bool) slider.getProperties().getWithDefault ("centeredFill", false) && maximum > minimum)
        {
            const auto centre = (double) slider.getProperties().getWithDefault ("centerValue", minimum);
            // For a range of -180 to 180 with centre 0 this is 0.5, the middle of the track.
            const auto t = juce::jlimit (0.0, 1.0, (centre - minimum) / (maximum - minimum));
            const auto cx = fx + (float) t * fw;
            const auto tx = juce::jlimit (fx, fx + fw, sliderPos);
            g.setColour (colour (CONTROL_SLIDER_CENTER_LINE));
            g.fillRect (cx - 0.75f, cy - 6.0f, 1.5f, 12.0f);
            if (tx != cx)
            {
                // The bar spans from the centre line to the thumb, and its colour tells which side
                // of the centre the value is on.
                g.setColour (colour (tx >= cx ? CONTROL_SLIDER_FILL : CONTROL_SLIDER_NEGATIVE));
                g.fillRoundedRectangle (juce::jmin (tx, cx), cy - 1.5f, std::abs (tx - cx), 3.0f, 1.5f);
            }
        }
        else
        {
            g.setColour (colour (CONTROL_SLIDER_FILL));
            g.fillRoundedRectangle (fx, cy - 1.5f, juce::jlimit (0.0f, fw, sliderPos - fx), 3.0f, 1.5f);
        }
        g.setColour (colour (CONTROL_SLIDER_THUMB_OUTER));
        g.fillEllipse (sliderPos - 6.0f, cy - 6.0f, 12.0f, 12.0f);
        g.setColour (colour (CONTROL_SLIDER_THUMB_INNER));
        g.fillEllipse (sliderPos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
    }
};

// Changes its value by relative horizontal dragging: 180 px cross the whole range, Shift makes it 0.22 as fast.
class PolarRelativeDragSlider : public juce::Slider
{
public:
    std::function<void()> onDragStarted, onDragEnded;

    // The base handler is not called, so a press alone doesn't move the value to the pointer; it
    // just records where the drag starts.
    void mouseDown (const juce::MouseEvent& e) override
    {
        dragStartPosition = e.position;
        dragStartValue = getValue();
        if (onDragStarted)
            onDragStarted();
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        const auto range = getMaximum() - getMinimum();
        if (range <= 0.0)
            return;
        const auto pixels = e.mods.isShiftDown() ? 180.0 / 0.22 : 180.0;
        // Measured from the press, not from the last event, so clamping and rounding don't
        // accumulate. On a range of 360, 90 pixels change the value by 180, or by 39.6 with Shift.
        const auto v = dragStartValue + (double) (e.position.x - dragStartPosition.x) / pixels * range;
        setValue (juce::jlimit (getMinimum(), getMaximum(), v), juce::sendNotificationAsync);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        juce::Slider::mouseUp (e);
        if (onDragEnded)
            onDragEnded();
    }

private:
    juce::Point<float> dragStartPosition;
    double dragStartValue = 0.0;
};

// One line of the card: name, editable number and slider, with an optional link to a parameter.
// The slider holds the value; typed text and parameter updates both go into it, and sliderChanged
// passes the result on.
class PolarPerspectiveControlRow : public juce::Component
{
public:
    PolarPerspectiveControlRow (const juce::String& name, PolarPerspectiveSliderLookAndFeel& sliderLookAndFeel)
    {
        nameLabel.setText (name, juce::dontSendNotification);
        for (auto* label : std::initializer_list<juce::Label*> { &nameLabel, &valueLabel })
        {
            label->setFont (juce::Font (11.0f, juce::Font::bold));
            addAndMakeVisible (*label);
        }
        nameLabel.setJustificationType (juce::Justification::centredLeft);
        valueLabel.setJustificationType (juce::Justification::centredRight);
        valueLabel.setEditable (true, false, false);
        valueLabel.setMouseCursor (juce::MouseCursor::IBeamCursor);
        valueLabel.onTextChange = [this] { typedValue(); };
        setColours();

        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setBufferedToImage (true);
        slider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        slider.setLookAndFeel (&sliderLookAndFeel);
        slider.onValueChange = [this] { sliderChanged(); };
        slider.onDragStarted = [this] { if (attachment != nullptr) attachment->beginGesture(); };
        slider.onDragEnded = [this] { if (attachment != nullptr) attachment->endGesture(); };
        addAndMakeVisible (slider);
    }

    // The attachment goes first so that no parameter update can reach a half-destroyed row. The
    // look and feel belongs to the panel and must be detached before the slider dies.
    ~PolarPerspectiveControlRow() override
    {
        attachment.reset();
        valueLabel.onTextChange = nullptr;
        slider.onValueChange = nullptr;
        slider.onDragStarted = nullptr;
        slider.onDragEnded = nullptr;
        slider.setLookAndFeel (nullptr);
        attachment.reset();
    }

    // Labels store their colours, so a theme change has to set them again; the slider looks its
    // colours up while painting and needs just a repaint.
    void setColours()
    {
        using namespace TemplateConstantsV2;
        nameLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
        valueLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xF0));
        valueLabel.setColour (juce::Label::textWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_TEXT);
        valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_BG);
        valueLabel.setColour (juce::Label::outlineWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_OUTLINE);
        slider.repaint();
        repaint();
    }

    // The range and the decimals have to be set before the value, since the value is limited by
    // the one and formatted with the other.
    void configure (double minimum, double maximum, double interval, double value, int numDecimals, bool centred)
    {
        slider.setRange (minimum, maximum, interval);
        slider.setNumDecimalPlacesToDisplay (numDecimals);
        decimals = numDecimals;
        defaultValue = value;
        slider.setDoubleClickReturnValue (true, value);
        if (centred)
        {
            slider.getProperties().set ("centeredFill", true);
            slider.getProperties().set ("centerValue", 0.0);
        }
        setValue (value, juce::dontSendNotification);
    }

    void setValue (double value, juce::NotificationType notification)
    {
        slider.setValue (value, notification);
        // Shows the slider's own value, which is already limited and snapped to the interval, and
        // leaves a number alone while it is being typed.
        if (! valueLabel.isBeingEdited())
            valueLabel.setText (juce::String (slider.getValue(), decimals), juce::dontSendNotification);
    }

    // Replaces any earlier link, takes over the parameter's default for double-click, and finally
    // pulls the current value in. The attachment is stored before that first update.
    void connectToParameter (juce::RangedAudioParameter& parameter, juce::UndoManager* undo)
    {
        attachment.reset();
        defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        slider.setDoubleClickReturnValue (true, defaultValue);
        attachment = std::make_unique<RelayedParameterAttachment> (parameter, [this] (float v)
        {
            const auto was = ignoreCallbacks;
            ignoreCallbacks = true;
            // Must notify synchronously: sliderChanged then runs while the flag is set, so the
            // view follows but the value isn't written back to the parameter.
            setValue (v, juce::sendNotificationSync);
            ignoreCallbacks = was;
        }, undo);
        attachment->sendInitialUpdate();
    }

    void disable()
    {
        slider.setEnabled (false);
        valueLabel.setEditable (false, false, false);
        nameLabel.setAlpha (0.42f);
        valueLabel.setAlpha (0.42f);
    }

    void resized() override
    {
        const auto w = getWidth(), h = getHeight();
        const auto lh = juce::jmin (h, 15);
        const auto cap = decimals >= 2 ? 44 : 40;
        // The number takes half the width within 30 to 40 pixels, or 44 with two decimals: a row
        // 70 wide gives it 35, and the name gets the rest.
        const auto vw = juce::jmin (w, juce::jmin (cap, juce::jmax (30, w / 2)));
        valueLabel.setBounds (w - vw, 0, vw, lh);
        nameLabel.setBounds (0, 0, w - vw, lh);
        slider.setBounds (0, lh + 1, juce::jmax (w, 0), juce::jmax (h - lh - 2, 0));
    }

    double getValue() const { return slider.getValue(); }
    juce::Slider& getSlider() noexcept { return slider; }

    std::function<void (float)> onValueChange;

private:
    // Meeting point of all notified changes, whether dragged, typed or from the parameter. The
    // view callback runs for each of them, the parameter write just for those made by the user.
    void sliderChanged()
    {
        if (! valueLabel.isBeingEdited())
            valueLabel.setText (juce::String (slider.getValue(), decimals), juce::dontSendNotification);
        if (onValueChange)
            onValueChange ((float) slider.getValue());
        if (attachment != nullptr && ! ignoreCallbacks)
        {
            const auto v = (float) slider.getValue();
            // During a drag the gesture is already open from onDragStarted. Typed values,
            // double-clicks and a late notification after release need a gesture of their own.
            if (slider.isMouseButtonDown())
                attachment->setValueAsPartOfGesture (v);
            else
                attachment->setValueAsCompleteGesture (v);
        }
    }

    void typedValue()
    {
        if (const auto v = TypedNumber::readInCurrentLanguage (valueLabel.getText()))   // no number at all restores the value
            slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), *v), juce::sendNotificationAsync);
        else
            valueLabel.setText (juce::String (slider.getValue(), decimals), juce::dontSendNotification);
    }

    juce::Label nameLabel;
    ValueFieldLabel valueLabel;
    PolarRelativeDragSlider slider;
    std::unique_ptr<RelayedParameterAttachment> attachment;
    // True while a parameter value is being put into the slider, which stops it from echoing back.
    bool ignoreCallbacks = false;
    double defaultValue = 0.0;
    int decimals = 1;
};

// The card itself: five stacked rows, four of which drive the view. It knows nothing of the
// component and reports through the callback passed in.
class PolarPerspectiveControlPanel : public juce::Component,
                                     public Theme::ThemeRefreshable
{
public:
    PolarPerspectiveControlPanel (float yaw, float pitch, float roll, float perspective,
                                  std::function<void (float, float, float, float)> changed)
        : onChange (std::move (changed))
    {
        yawRow.configure (-180.0, 180.0, 0.1, yaw, 1, true);
        pitchRow.configure (-180.0, 180.0, 0.1, pitch, 1, true);
        rollRow.configure (0.0, 360.0, 0.1, roll, 1, false);
        // This row is a fixed display: it is disabled and left out of the change callback.
        viewDepthRow.configure (0.0, 1.0, 1.0, 1.0, 0, false);
        perspectiveRow.configure (0.5, 2.5, 0.01, perspective, 2, false);
        viewDepthRow.disable();
        for (auto* row : rows())
            addAndMakeVisible (*row);
        // A change in one row reports all four values, so the receiver can set the view in a
        // single step.
        for (auto* row : { &yawRow, &pitchRow, &rollRow, &perspectiveRow })
            row->onValueChange = [this] (float)
            {
                if (onChange)
                    onChange ((float) yawRow.getValue(), (float) pitchRow.getValue(), (float) rollRow.getValue(),
                              (float) perspectiveRow.getValue());
            };
        setBufferedToImage (true);
    }

    ~PolarPerspectiveControlPanel() override { onChange = nullptr; }

    void connectToParameters (juce::AudioProcessorValueTreeState& state)
    {
        // A parameter id that the state doesn't know leaves its row unlinked; the slider still
        // drives the view.
        const std::pair<PolarPerspectiveControlRow*, const char*> bindings[] = {
            { &yawRow, "polar_sample_yaw" }, { &pitchRow, "polar_sample_pitch" },
            { &rollRow, "polar_sample_roll" }, { &perspectiveRow, "polar_sample_perspective" }
        };
        for (const auto& [row, id] : bindings)
            if (auto* parameter = state.getParameter (id))
                row->connectToParameter (*parameter, state.undoManager);
    }

    // Silent on purpose: a notification would call the view setter again with values that came
    // from the view.
    void setValues (float yaw, float pitch, float roll, float perspective)
    {
        yawRow.setValue (yaw, juce::dontSendNotification);
        pitchRow.setValue (pitch, juce::dontSendNotification);
        rollRow.setValue (roll, juce::dontSendNotification);
        perspectiveRow.setValue (perspective, juce::dontSendNotification);
    }

    void paint (juce::Graphics& g) override
    {
        using namespace TemplateConstantsV2::RoundedPanel;
        const auto w = (float) getWidth(), h = (float) getHeight();
        auto faded = [] (juce::Colour c, float f) { return c.withAlpha (c.getFloatAlpha() * f); };
        g.setGradientFill (juce::ColourGradient (faded (BG_GRADIENT_1, 0.76f), 0.0f, 0.0f, faded (BG_GRADIENT_2, 0.76f), w, h, false));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 15.0f);
        juce::ColourGradient border (faded (BORDER_GRADIENT_1, 0.78f), 0.0f, 0.0f, faded (BORDER_GRADIENT_4, 0.78f), w, h, false);
        border.addColour (0.08, faded (BORDER_GRADIENT_2, 0.78f));
        border.addColour (0.87, faded (BORDER_GRADIENT_3, 0.78f));
        g.setGradientFill (border);
        // The half-pixel inset keeps most of the border stroke inside the component.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 15.0f, 1.4f);
    }

    void resized() override
    {
        const auto cw = juce::jmax (getWidth() - 18, 0);
        auto free = juce::jmax (getHeight() - 16, 0);
        // The 16 stands for four gaps of 4: a height of 196 leaves 180, so rows are (180 - 16) / 5
        // = 32 high. When space runs out, later rows shrink to zero instead of overflowing.
        const auto rh = juce::jmax ((free - 16) / 5, 1);
        auto y = 8;
        for (auto* row : rows())
        {
            const auto height = juce::jmin (rh, free);
            row->setBounds (9, y, cw, height);
            free -= height;
            const auto gap = juce::jmin (4, free);
            free -= gap;
            y += height + gap;
        }
    }

    void refreshThemeColours() override
    {
        for (auto* row : rows())
            row->setColours();
        repaint();
    }

private:
    std::array<PolarPerspectiveControlRow*, 5> rows() { return { &yawRow, &pitchRow, &rollRow, &viewDepthRow, &perspectiveRow }; }

    // Declared before the rows because they take a reference to it; members are destroyed in
    // reverse, so it also outlives their sliders.
    PolarPerspectiveSliderLookAndFeel sliderLookAndFeel;
    PolarPerspectiveControlRow yawRow { "Yaw", sliderLookAndFeel }, pitchRow { "Pitch", sliderLookAndFeel },
        rollRow { "Roll", sliderLookAndFeel }, viewDepthRow { "View Depth", sliderLookAndFeel },
        perspectiveRow { "Perspective", sliderLookAndFeel };
    std::function<void (float, float, float, float)> onChange;
};
} // namespace

namespace PolarPerspective
{
// The panel type is local to this unit, so callers hold a plain component pointer. Null or another
// type is ignored.
void connect (juce::Component* panel, juce::AudioProcessorValueTreeState& state)
{
    if (auto* p = dynamic_cast<PolarPerspectiveControlPanel*> (panel))
        p->connectToParameters (state);
}

void sync (juce::Component* panel, float yaw, float pitch, float roll, float perspective)
{
    if (auto* p = dynamic_cast<PolarPerspectiveControlPanel*> (panel))
        p->setValues (yaw, pitch, roll, perspective);
}
} // namespace PolarPerspective

void PolarSampleComponent::setup3DPerspectiveControls()
{
    auto panel = std::make_unique<PolarPerspectiveControlPanel> (
        yaw, pitch, roll, perspective,
        [safe = juce::Component::SafePointer<PolarSampleComponent> (this)] (float y, float p, float r, float s)
        {
            if (safe != nullptr)
                safe->setViewValues (y, p, r, s);
        });
    panel->setVisible (false);
    panel->setAlpha (0.0f);
    panel->setInterceptsMouseClicks (false, false);
    perspectivePanel = std::move (panel);
    addChildComponent (*perspectivePanel);
    update3DPerspectiveControlVisibility();
}

void PolarSampleComponent::update3DPerspectiveControlVisibility()
{
    auto hovered = false;
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        // A touch source has no hover, so it counts only while a finger is dragging.
        if (source.isTouch() && ! source.isDragging())
            continue;
        const auto* under = source.getComponentUnderMouse();
        // Children count as well, so moving the pointer onto the card doesn't close it.
        hovered = hovered || (under != nullptr && (under == this || isParentOf (under)));
    }
    stepPerspectiveCard (hovered);
}

// Moves the fade by at most 0.14 per call, so a full fade takes eight calls. Visibility, alpha and
// mouse handling all follow from that one value.
void PolarSampleComponent::stepPerspectiveCard (bool hovered)
{
    auto forcedHidden = false;
    if (viewMode == 1 && threeDButton.isVisible())
    {
        const auto target = hovered ? 1.0f : 0.0f;
        panelFade += juce::jlimit (-0.14f, 0.14f, target - panelFade);
    }
    else
    {
        // Outside this mode the card vanishes at once instead of fading.
        panelFade = 0.0f;
        forcedHidden = true;
    }
    if (perspectivePanel == nullptr)
        return;
    // While fading out the card stays visible until the fade is almost zero.
    const auto shown = ! forcedHidden && (hovered || panelFade > 0.01f);
    perspectivePanel->setVisible (shown);
    perspectivePanel->setAlpha (panelFade);
    // Clicks are accepted from the third step of a fade-in, at 0.42, so a barely visible card
    // doesn't catch them.
    const auto interactive = shown && panelFade > 0.35f;
    if (interactive != panelInteractive)
    {
        panelInteractive = interactive;
        perspectivePanel->setInterceptsMouseClicks (interactive, interactive);
    }
    // Passing false raises the card without taking keyboard focus, which would disturb typing.
    if (shown)
        perspectivePanel->toFront (false);
}
