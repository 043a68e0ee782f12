#include "ui/meters/CompositeMeter.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

namespace Gui
{
void CompositeMeter::MeterLayerState::advance (float targetDb) noexcept
{
    // A value that is not a number would stay in the smoothing for good and freeze the bar.
    if (! std::isfinite (smoothedDb))
        smoothedDb = targetDb;

    const auto coefficient = (float) (targetDb > smoothedDb ? riseCoefficient : fallCoefficient);
    smoothedDb += coefficient * (targetDb - smoothedDb);

    if (smoothedDb > heldDb || ! std::isfinite (heldDb))
        heldDb = smoothedDb;
    else
        heldDb += (smoothedDb - heldDb) * (float) holdFallCoefficient;

    if (paintCount++ >= 4)
    {
        paintCount = 0;
        shownDb = heldDb;
    }
}

void CompositeMeter::resetBallistics()
{
    for (auto* channel : { &left, &right })
    {
        channel->primaryLayer = MeterLayerState (minDb);
        channel->secondaryLayer = MeterLayerState (minDb);
        channel->readoutLayer = MeterLayerState (minDb);
        channel->labelValue = -100.0f;
    }

    repaint();
}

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
    setInterceptsMouseClicks (false, false);
}

CompositeMeter::~CompositeMeter() = default;

void CompositeMeter::paint (juce::Graphics& g)
{
    paintChannel (g, left, leftBarArea, leftLabelArea);

    if (mode == Stereo)
        paintChannel (g, right, rightBarArea, rightLabelArea);
}

void CompositeMeter::paintChannel (juce::Graphics& g, ChannelState& channel, juce::Rectangle<int> barArea, juce::Rectangle<int> labelArea)
{
    if (barArea.getWidth() <= 0 || barArea.getHeight() <= 0)
        return;

    paintMeterLayer (g, channel.primaryLayer, channel.sources.primary, barArea, false, false, false);
    paintMeterLayer (g, channel.secondaryLayer, channel.sources.secondary, barArea, true, false, false);
    paintMeterLayer (g, channel.readoutLayer, channel.sources.primary, barArea, false, true, true);

    if (! showChannelLabels || labelArea.getWidth() <= 0 || labelArea.getHeight() <= 0)
        return;

    channel.labelValue = channel.sources.label ? channel.sources.label() : -100.0f;
    g.setFont (juce::Font (18.0f, juce::Font::plain));
    g.setColour (labelColour (channel.labelValue));
    g.drawText (labelText (channel.labelValue), labelArea.toFloat(), juce::Justification::centredBottom, true);
}

void CompositeMeter::paintMeterLayer (juce::Graphics& g, MeterLayerState& layer, const Getter& source,
                                      juce::Rectangle<int> barArea, bool emphasised, bool skipFill, bool drawValue)
{
    auto target = source ? source() : minDb;

    if (! std::isfinite (target))
        target = minDb;

    layer.advance (target);

    const auto fill = fillRectangleFor (layer.smoothedDb, barArea);

    if (fill.getWidth() <= 0.0f || fill.getHeight() <= 0.0f)
        return;

    const auto value = std::isfinite (layer.smoothedDb) ? layer.smoothedDb : minDb;
    const auto bar = insetBar (barArea);

    if (! skipFill && value > -99.0f)
    {
        g.setGradientFill (makeGradient (bar, 0xBF));
        g.fillRoundedRectangle (fill, 3.0f);

        if (emphasised)
        {
            g.setGradientFill (makeGradient (bar, 0xE6));
            g.fillRoundedRectangle (fill, 3.0f);
        }
    }

    if (! drawValue)
        return;

    g.setColour (readoutColour (layer));
    g.setFont (g.getCurrentFont().withHeight (18.0f));

    if (horizontal)
        g.drawText (readoutText (layer), juce::Rectangle<int> (barArea.getX(), barArea.getY(), std::min (barArea.getWidth(), 80), barArea.getHeight()),
                    juce::Justification::centredLeft, true);
    else
        g.drawText (readoutText (layer), barArea.translated (0, -4), juce::Justification::centredBottom, true);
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

juce::Rectangle<float> CompositeMeter::fillRectangleFor (float smoothedDb, juce::Rectangle<int> barArea) const
{
    const auto bar = insetBar (barArea);
    const auto value = juce::jlimit (minDb, maxDb, std::isfinite (smoothedDb) ? smoothedDb : minDb);
    const auto wholeLength = (float) (horizontal ? barArea.getWidth() : barArea.getHeight());
    const auto barLength = horizontal ? bar.getWidth() : bar.getHeight();
    const auto length = std::min (std::max ((value - minDb) * wholeLength / (maxDb - minDb), 0.0f), barLength);

    if (horizontal)
        return inverted ? bar.withLeft (bar.getRight() - length) : bar.withWidth (length);

    return inverted ? bar.withHeight (length) : bar.withTop (bar.getBottom() - length);
}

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

    if (value <= -99.0f || (inverted && layer.shownDb <= 0.0f))
        return TC::Meter::TEXT_HIDDEN;

    if (! reductionStyle && layer.shownDb > 0.01f)
        return TC::Meter::TEXT_POSITIVE;

    return TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6);
}

juce::String CompositeMeter::readoutText (const MeterLayerState& layer)
{
    return juce::String (layer.shownDb, 1);
}

juce::String CompositeMeter::labelText (float labelValue)
{
    if (! std::isfinite (labelValue) || labelValue <= -99.0f)
        return "-inf";

    return juce::String ((int) std::round (labelValue));
}

juce::Colour CompositeMeter::labelColour (float labelValue) const
{
    if (! std::isfinite (labelValue) || labelValue <= -99.0f || (reductionStyle && labelValue <= 0.0f))
        return TC::Button::TRANSPARENT_BG;

    return TC::Text::PRIMARY;
}
} // namespace Gui
