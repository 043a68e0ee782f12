/*
 * Turns dB readings into smoothed bars and repaints only what changes on screen. On a tick the
 * getters' values go through three layers per channel, lookFor turns the layers into the wanted
 * look, and showChanges compares that with the look on screen, invalidates the differing parts and
 * copies them over. Painting draws from that stored look alone, so a part that was not copied
 * stays as it was drawn. The bar and label areas are set from outside; while a bar area is empty,
 * its channel is neither read nor advanced.
 */
#include "ui/meters/CompositeMeter.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <bit>
#include <cstdint>

namespace TC = TemplateConstantsV2;

namespace Gui
{
// Moves one step towards the target, which must be finite. Each step closes a fixed share of the
// gap: rising from -60 dB to a target of 0 dB gives about -2.1 dB after one step, while falling
// from 0 dB to a target of -60 dB gives only about -4.8 dB.
void CompositeMeter::MeterLayerState::advance (float targetDb) noexcept
{
    // A value that is not a number would stay in the smoothing for good and freeze the bar.
    if (! std::isfinite (smoothedDb))
        smoothedDb = targetDb;

    const auto coefficient = (float) (targetDb > smoothedDb ? riseCoefficient : fallCoefficient);
    smoothedDb += coefficient * (targetDb - smoothedDb);

    // The hold jumps up with the smoothed value and otherwise closes about 4.3 % of the gap per
    // step. The finite check is needed because a comparison with a NaN hold is false, so the NaN
    // would feed itself in the other branch.
    if (smoothedDb > heldDb || ! std::isfinite (heldDb))
        heldDb = smoothedDb;
    else
        heldDb += (smoothedDb - heldDb) * (float) holdFallCoefficient;

    // The counter is tested before it is raised: the first four calls see 0 to 3, the fifth sees
    // 4, starts over and samples the hold.
    if (paintCount++ >= 4)
    {
        paintCount = 0;
        shownDb = heldDb;
    }
}

void CompositeMeter::resetBallistics()
{
    // Whole new layer objects also drop the sample counter and the cached readout text, which
    // separate assignments could miss.
    for (auto* channel : { &left, &right })
    {
        channel->primaryLayer = MeterLayerState (minDb);
        channel->secondaryLayer = MeterLayerState (minDb);
        channel->readoutLayer = MeterLayerState (minDb);
        channel->labelValue = -100.0f;
    }

    // The looks are replaced without showChanges because the repaint below covers the whole
    // component. Without new looks that repaint would draw the old bars again, since paint does
    // not look at the layers.
    left.look = lookFor (left, leftBarArea, leftLabelArea);
    right.look = mode == Stereo ? lookFor (right, rightBarArea, rightLabelArea) : ChannelLook {};
    repaint();
}

// The channels start from the parameter minimumDb and not from the member minDb: left and right
// are declared before minDb, so they are built while it is still unset.
CompositeMeter::CompositeMeter (Mode modeToUse, ChannelSources leftSources, ChannelSources rightSources, bool showLabels,
                                bool invertedMeter, bool reductionMeter, float minimumDb, float maximumDb, bool horizontalMeter)
    : mode (modeToUse),
      left (std::move (leftSources), minimumDb),
      right (std::move (rightSources), minimumDb),
      showChannelLabels (showLabels),
      inverted (invertedMeter),
      reductionStyle (reductionMeter),
      minDb (minimumDb),
      maxDb (maximumDb),
      horizontal (horizontalMeter)
{
    // Neither the meter nor its children take the mouse, so clicks reach whatever lies behind it.
    setInterceptsMouseClicks (false, false);
}

CompositeMeter::~CompositeMeter() = default;

void CompositeMeter::tick()
{
    tickChannel (left, leftBarArea, leftLabelArea);

    // A mono meter never calls the right channel's getters, so they may be left empty.
    if (mode == Stereo)
        tickChannel (right, rightBarArea, rightLabelArea);
}

void CompositeMeter::tickChannel (ChannelState& channel, juce::Rectangle<int> barArea, juce::Rectangle<int> labelArea)
{
    if (barArea.getWidth() <= 0 || barArea.getHeight() <= 0)
    {
        // The empty look makes showChanges repaint the place the bar last held. Later ticks then
        // compare two empty looks and repaint nothing.
        showChanges (channel.look, {});
        return;
    }

    auto read = [this] (const Getter& source)
    {
        // Calling an empty std::function would throw, so a missing source reads as the bottom of
        // the scale. An infinite or NaN reading is replaced likewise and never reaches the
        // smoothing.
        const auto value = source ? source() : minDb;
        return std::isfinite (value) ? value : minDb;
    };

    // Read once and used twice, so the bar and its number follow the same reading even if the
    // source changes between two calls.
    const auto primary = read (channel.sources.primary);
    channel.primaryLayer.advance (primary);
    channel.secondaryLayer.advance (read (channel.sources.secondary));
    channel.readoutLayer.advance (primary);

    // The label value is neither smoothed nor checked here; labelText and labelColour deal with
    // readings that are not finite.
    if (showChannelLabels && labelArea.getWidth() > 0 && labelArea.getHeight() > 0)
        channel.labelValue = channel.sources.label ? channel.sources.label() : -100.0f;

    showChanges (channel.look, lookFor (channel, barArea, labelArea));
}

CompositeMeter::LayerLook CompositeMeter::layerLook (const MeterLayerState& layer, juce::Rectangle<int> barArea, bool withFill, bool withText) const
{
    LayerLook look;
    const auto fill = fillRectangleFor (layer.smoothedDb, barArea);
    const auto value = std::isfinite (layer.smoothedDb) ? layer.smoothedDb : minDb;

    // This has to come before the empty-fill return below: at the bottom of the scale the fill has
    // no length, and the floor text would be lost with it.
    if (withText && value <= -99.0f && floorText.isNotEmpty())
    {
        look.textShown = true;
        look.text = floorText;
        look.colour = TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6);
    }

    // A number is tied to its bar: where the fill has no length, the readout is hidden too, unless
    // the floor text was chosen above.
    if (fill.getWidth() <= 0.0f || fill.getHeight() <= 0.0f)
        return look;

    // On a scale that reaches below -99 dB the rectangle still has some length there, but it is
    // not drawn. With a minimum of -120 dB, a value of -100 dB shows no fill.
    if (withFill && value > -99.0f)
        look.fill = fill;

    if (withText && ! look.textShown)
    {
        look.textShown = true;
        look.text = readoutText (layer);
        look.colour = readoutColour (layer);
    }

    return look;
}

// Builds a look from the channel's state without repainting. With an empty bar area the label is
// left out as well, whatever its own area.
CompositeMeter::ChannelLook CompositeMeter::lookFor (const ChannelState& channel, juce::Rectangle<int> barArea, juce::Rectangle<int> labelArea) const
{
    ChannelLook look;

    if (barArea.getWidth() <= 0 || barArea.getHeight() <= 0)
        return look;

    look.barArea = barArea;
    look.primary = layerLook (channel.primaryLayer, barArea, true, false);
    look.secondary = layerLook (channel.secondaryLayer, barArea, true, false);
    look.readout = layerLook (channel.readoutLayer, barArea, false, true);

    if (showChannelLabels && labelArea.getWidth() > 0 && labelArea.getHeight() > 0)
    {
        look.labelArea = labelArea;
        look.labelShown = true;
        look.label = labelText (channel.labelValue);
        look.labelColour = labelColour (channel.labelValue);
    }

    return look;
}

namespace
{
bool edgesMoved (const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    // Tested per edge and inclusive. An edge creeping 0.04 px a tick is 0.04 px off after one tick
    // and is ignored, then 0.08 px off after two, which is past the step of 0.0625 px.
    auto moved = [] (float x, float y) { return std::abs (x - y) >= CompositeMeter::visibleStepPx; };
    return moved (a.getX(), b.getX()) || moved (a.getY(), b.getY()) || moved (a.getRight(), b.getRight()) || moved (a.getBottom(), b.getBottom());
}

// The span along one axis whose pixels change when a fill's ends move from [lo1, hi1] to [lo2, hi2];
// `margin` covers anti-aliasing and the rounded corners next to a moving end.
juce::Range<float> changedSpan (float lo1, float hi1, float lo2, float hi2, float margin)
{
    juce::Range<float> span;

    auto add = [&span, margin] (float x, float y)
    {
        const juce::Range<float> part (std::min (x, y) - margin, std::max (x, y) + margin);
        // An empty range stands for "nothing yet" and must not be joined: the default range sits
        // at 0 and would stretch the span to the component's edge.
        span = span.isEmpty() ? part : span.getUnionWith (part);
    };

    // An end that stayed put adds nothing. With the low end fixed, a high end going from 50 to 53
    // and a margin of 4 give the span 46 to 57.
    if (lo1 != lo2)
        add (lo1, lo2);

    if (hi1 != hi2)
        add (hi1, hi2);

    return span;
}

// Where the pixels of a fill change between two looks: for a bar that grew or shrank, the band around its
// moving end; otherwise both rectangles.
juce::Rectangle<float> changedFillArea (const juce::Rectangle<float>& before, const juce::Rectangle<float>& after, bool horizontal)
{
    constexpr float cornerMargin = 4.0f;

    // A fill that appears or vanishes changes over its whole area, so the one rectangle that
    // exists is used, with a pixel around it for anti-aliasing.
    if (before.isEmpty() || after.isEmpty())
        return (before.isEmpty() ? after : before).expanded (1.0f);

    // The band is enough only because the gradient is laid over the whole inset bar: pixels away
    // from the moving end keep their colour when the length changes.
    if (horizontal && before.getY() == after.getY() && before.getBottom() == after.getBottom())
    {
        const auto span = changedSpan (before.getX(), before.getRight(), after.getX(), after.getRight(), cornerMargin);
        return { span.getStart(), before.getY() - 1.0f, span.getLength(), before.getHeight() + 2.0f };
    }

    if (! horizontal && before.getX() == after.getX() && before.getRight() == after.getRight())
    {
        const auto span = changedSpan (before.getY(), before.getBottom(), after.getY(), after.getBottom(), cornerMargin);
        return { before.getX() - 1.0f, span.getStart(), before.getWidth() + 2.0f, span.getLength() };
    }

    return before.getUnion (after).expanded (1.0f);
}
} // namespace

// `shown` is what the screen holds. Each part that would look different is repainted and taken over from
// `wanted`; a part that moved less than a visible step keeps its shown value, so small moves add up
// against what is on screen and paint never draws a part the screen was not told about.
void CompositeMeter::showChanges (ChannelLook& shown, const ChannelLook& wanted)
{
    // After a layout change, old and new places are both repainted and the look is taken over
    // whole. The comparisons below may therefore rely on equal areas.
    if (shown.barArea != wanted.barArea || shown.labelArea != wanted.labelArea)
    {
        // The cast gives both pointers one type, which the braced list needs.
        for (const auto* look : { (const ChannelLook*) &shown, &wanted })
        {
            // The union is needed because a vertical bar's readout area sticks out 4 px above the
            // bar.
            if (! look->barArea.isEmpty())
                repaint (look->barArea.getUnion (readoutArea (look->barArea)));

            if (! look->labelArea.isEmpty())
                repaint (look->labelArea);
        }

        shown = wanted;
        return;
    }

    // The readout layer is left out because its look never carries a fill.
    for (auto layer : { &ChannelLook::primary, &ChannelLook::secondary })
    {
        auto& was = (shown.*layer).fill;
        const auto& now = (wanted.*layer).fill;

        if (was.isEmpty() != now.isEmpty() || (! now.isEmpty() && edgesMoved (was, now)))
        {
            repaint (changedFillArea (was, now, horizontal).getSmallestIntegerContainer());
            was = now;
        }
    }

    // Text and colour count only while a text is wanted, so two hidden readouts are equal whatever
    // they hold.
    if (shown.readout.textShown != wanted.readout.textShown
        || (wanted.readout.textShown && (shown.readout.text != wanted.readout.text || shown.readout.colour != wanted.readout.colour)))
    {
        repaint (readoutTextArea (wanted.barArea));
        shown.readout = wanted.readout;
    }

    if (shown.labelShown != wanted.labelShown
        || (wanted.labelShown && (shown.label != wanted.label || shown.labelColour != wanted.labelColour)))
    {
        repaint (wanted.labelArea);
        // Copied field by field: assigning the whole look would also take over fills that moved
        // less than a visible step without a repaint.
        shown.labelShown = wanted.labelShown;
        shown.label = wanted.label;
        shown.labelColour = wanted.labelColour;
    }
}

void CompositeMeter::paint (juce::Graphics& g)
{
    paintChannel (g, left.look);

    if (mode == Stereo)
        paintChannel (g, right.look);
}

void CompositeMeter::paintChannel (juce::Graphics& g, const ChannelLook& look) const
{
    if (look.barArea.isEmpty())
        return;

    // The order matters: the secondary fill covers the primary one, and the readout is drawn over
    // both.
    paintFill (g, look.primary.fill, look.barArea, false);
    paintFill (g, look.secondary.fill, look.barArea, true);

    if (look.readout.textShown)
    {
        g.setColour (look.readout.colour);
        g.setFont (g.getCurrentFont().withHeight (18.0f));

        g.drawText (look.readout.text, readoutArea (look.barArea),
                    horizontal ? juce::Justification::centredLeft : juce::Justification::centredBottom, true);
    }

    if (! look.labelShown)
        return;

    g.setFont (juce::Font (18.0f, juce::Font::plain));
    g.setColour (look.labelColour);
    g.drawText (look.label, look.labelArea.toFloat(), juce::Justification::centredBottom, true);
}

void CompositeMeter::paintFill (juce::Graphics& g, const juce::Rectangle<float>& fill, juce::Rectangle<int> barArea, bool emphasised) const
{
    if (fill.isEmpty())
        return;

    // The secondary layer's two coats (75 % then 90 % opaque) as the one coat they make together.
    constexpr auto oneCoat = (juce::uint8) 0xBF;
    // Two coats let through the product of what each lets through. Here 191 + 230 - 172 = 249, so
    // about 2.4 % of the background still shows.
    constexpr auto twoCoats = (juce::uint8) (0xBF + 0xE6 - (0xBF * 0xE6 + 127) / 255);
    g.setGradientFill (makeGradient (insetBar (barArea), emphasised ? twoCoats : oneCoat));
    g.fillRoundedRectangle (fill, 3.0f);
}

juce::Rectangle<int> CompositeMeter::readoutArea (juce::Rectangle<int> barArea) const
{
    if (horizontal)
        return { barArea.getX(), barArea.getY(), std::min (barArea.getWidth(), 80), barArea.getHeight() };

    // The shift lifts bottom-aligned text 4 px off the end of the bar: a bar from 0 to 100 gets
    // the area from -4 to 96.
    return barArea.translated (0, -4);
}

// The part of the readout area the 18 px text can cover: a vertical bar's text sits at its bottom.
juce::Rectangle<int> CompositeMeter::readoutTextArea (juce::Rectangle<int> barArea) const
{
    auto area = readoutArea (barArea);
    // removeFromBottom returns the strip it cuts off. For an area from -4 to 96 that is 70 to 96;
    // a lower area is used whole.
    return horizontal ? area : area.removeFromBottom (std::min (area.getHeight(), 26));
}

juce::Rectangle<float> CompositeMeter::insetBar (juce::Rectangle<int> barArea) const
{
    juce::Rectangle<float> bar ((float) barArea.getX() + 2.0f, (float) barArea.getY() + 2.0f,
                                (float) std::max (barArea.getWidth() - 4, 0), (float) std::max (barArea.getHeight() - 4, 0));

    if (inverted)
    {
        if (horizontal)
            bar.setWidth (bar.getWidth() - 0.042f * bar.getWidth());
        else
            bar.removeFromTop (0.042f * bar.getHeight());
    }

    return bar;
}

// Needs maxDb above minDb, as their difference is the divisor. On a scale from -60 to 0 dB and an
// upright area 104 px high, -30 dB gives 52 px. The 104 px for 0 dB are cut to the 100 px of the
// inset bar, so the bar is already full at about -2.3 dB.
juce::Rectangle<float> CompositeMeter::fillRectangleFor (float smoothedDb, juce::Rectangle<int> barArea) const
{
    const auto bar = insetBar (barArea);
    const auto value = juce::jlimit (minDb, maxDb, std::isfinite (smoothedDb) ? smoothedDb : minDb);
    const auto wholeLength = (float) (horizontal ? barArea.getWidth() : barArea.getHeight());
    const auto barLength = horizontal ? bar.getWidth() : bar.getHeight();
    const auto length = std::min (std::max ((value - minDb) * wholeLength / (maxDb - minDb), 0.0f), barLength);

    if (horizontal)
        return inverted ? bar.withLeft (bar.getRight() - length) : bar.withWidth (length);

    // One end stays at the bar's edge and the other moves: the bottom stays for a normal upright
    // bar, the top for an inverted one.
    return inverted ? bar.withHeight (length) : bar.withTop (bar.getBottom() - length);
}

// Runs from the end the fill grows from to the far end of the bar it is given. paintFill passes
// the whole inset bar, so a colour belongs to a position on the scale and not to the current
// length.
juce::ColourGradient CompositeMeter::makeGradient (juce::Rectangle<float> bar, juce::uint8 alpha) const
{
    juce::Point<float> anchor, farEnd;

    if (horizontal)
    {
        anchor = inverted ? juce::Point<float> (bar.getRight(), bar.getCentreY()) : juce::Point<float> (bar.getX(), bar.getCentreY());
        farEnd = inverted ? juce::Point<float> (bar.getX(), bar.getCentreY()) : juce::Point<float> (bar.getRight(), bar.getCentreY());
    }
    else
    {
        anchor = inverted ? juce::Point<float> (bar.getCentreX(), bar.getY()) : juce::Point<float> (bar.getCentreX(), bar.getBottom());
        farEnd = inverted ? juce::Point<float> (bar.getCentreX(), bar.getBottom()) : juce::Point<float> (bar.getCentreX(), bar.getY());
    }

    juce::ColourGradient gradient (TC::Meter::GRADIENT_PURPLE.withAlpha (alpha), anchor,
                                   TC::Meter::GRADIENT_PINK.withAlpha (alpha), farEnd, false);
    gradient.addColour (0.5, TC::Meter::GRADIENT_MID.withAlpha (alpha));
    return gradient;
}

juce::Colour CompositeMeter::readoutColour (const MeterLayerState& layer) const
{
    const auto value = std::isfinite (layer.smoothedDb) ? layer.smoothedDb : minDb;

    // The floor is judged by the smoothed value, the sign by the sampled one, which is the number
    // on screen. An inverted meter thus hides its readout until the sampled value is above zero.
    if (value <= -99.0f || (inverted && layer.shownDb <= 0.0f))
        return TC::Meter::TEXT_HIDDEN;

    if (! reductionStyle && layer.shownDb > 0.01f)
        return TC::Meter::TEXT_POSITIVE;

    return TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6);
}

// Formats anew only when the sampled value has changed. The cache is written although the layer is
// const, so two threads must not call this on one layer at once.
juce::String CompositeMeter::readoutText (const MeterLayerState& layer)
{
    // Compared bit for bit: -0.0 and 0.0 may read differently.
    if (! layer.shownTextValid || std::bit_cast<uint32_t> (layer.shownTextDb) != std::bit_cast<uint32_t> (layer.shownDb))
    {
        layer.shownText = juce::String (layer.shownDb, 1);
        layer.shownTextDb = layer.shownDb;
        layer.shownTextValid = true;
    }

    return layer.shownText;
}

juce::String CompositeMeter::labelText (float labelValue)
{
    if (! std::isfinite (labelValue) || labelValue <= -99.0f)
        return "-inf";

    // Going through int drops the sign of a rounded -0.4, which reads "0" and not "-0". A value of
    // -98.6 still reads "-99", while -99 itself is "-inf".
    return juce::String ((int) std::round (labelValue));
}

juce::Colour CompositeMeter::labelColour (float labelValue) const
{
    // The label is hidden by colour alone: its text and labelShown stay set, so showChanges
    // notices the change of colour and repaints.
    if (! std::isfinite (labelValue) || labelValue <= -99.0f || (reductionStyle && labelValue <= 0.0f))
        return TC::Button::TRANSPARENT_BG;

    return TC::Text::PRIMARY;
}
} // namespace Gui
