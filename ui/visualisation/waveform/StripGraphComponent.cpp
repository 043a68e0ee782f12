/*
 * Draws line graphs in one narrow strip from ranges, texts and series that its owner sets, each
 * setter asking for a repaint. Painting lays out the title column and plot frame first, then draws
 * either the placeholder, when there are no series, or the curves with the range captions over
 * them. Values are scaled to pixels only in seriesPath, which relies on the range setters never
 * leaving an empty range.
 */
#include "ui/visualisation/waveform/StripGraphComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

#include <algorithm>
#include <cmath>

// Both texts are fetched once here, so an owner that wants them in another language later has to
// set them again.
StripGraphComponent::StripGraphComponent()
    : placeholderText (LocaleManager::getInstance().getString ("stripgraph_waiting_for_analysis")),
      xAxisLabel (LocaleManager::getInstance().getString ("timeline_evidence_x_axis_drive_db"))
{
    setBorderThickness (1.4f);
    setSurfaceStyle (RoundedPanelBase::standard);
}

void StripGraphComponent::setTitle (const juce::String& text) { title = text; repaint(); }
void StripGraphComponent::setPlaceholderText (const juce::String& text) { placeholderText = text; repaint(); }
void StripGraphComponent::setXAxisLabel (const juce::String& text) { xAxisLabel = text; repaint(); }

void StripGraphComponent::setXRange (float minimum, float maximum)
{
    xMin = minimum;
    // An empty or reversed range becomes one unit long, because seriesPath divides by its length:
    // 3 to 3 is stored as 3 to 4.
    xMax = maximum > minimum ? maximum : minimum + 1.0f;
    repaint();
}

void StripGraphComponent::setYRange (float minimum, float maximum)
{
    yMin = minimum;
    // The same widening as for x keeps the vertical scaling from dividing by zero.
    yMax = maximum > minimum ? maximum : minimum + 1.0f;
    repaint();
}

void StripGraphComponent::setSeries (std::vector<Series> newSeries)
{
    series = std::move (newSeries);
    repaint();
}

juce::Path StripGraphComponent::seriesPath (const Series& s, juce::Rectangle<float> plot, juce::Range<float> xRange, juce::Range<float> yRange)
{
    juce::Path path;
    const auto n = s.values.size();
    // The x values count only when there is exactly one per value. Otherwise the points are spread
    // evenly over the plot, so 5 values in a width of 100 stand 25 apart.
    const auto useX = s.xValues.size() == n;
    bool started = false;
    for (size_t i = 0; i < n; ++i)
    {
        const auto x = useX ? plot.getX() + std::clamp ((s.xValues[i] - xRange.getStart()) / xRange.getLength(), 0.0f, 1.0f) * plot.getWidth()
                            : plot.getX() + (float) i * plot.getWidth() / (float) std::max<size_t> (1, n - 1);
        // Values outside the range are pinned to the plot's edge, and y is measured up from the
        // bottom: in a range of -2 to 2 and a height of 40, the value 1 lies 30 above it.
        const auto y = plot.getBottom() - std::clamp ((s.values[i] - yRange.getStart()) / yRange.getLength(), 0.0f, 1.0f) * plot.getHeight();
        // The raw value is tested as well, since the clamp turns an infinite one into a finite
        // edge position. A skipped point leaves no gap: its neighbours are joined by a straight
        // line.
        if (! std::isfinite (x) || ! std::isfinite (y) || ! std::isfinite (s.values[i]))
            continue;
        if (! started)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
        started = true;
    }
    return path;
}

void StripGraphComponent::paintContent (juce::Graphics& g)
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto W = std::max (0.0f, w - 14.0f), H = std::max (0.0f, h - 10.0f);
    if (W <= 8.0f || H <= 8.0f)
        return;

    const auto T = std::min (W, 76.0f);
    g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xEB));
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    g.drawText (title, 7, 5, juce::roundToInt (T), juce::roundToInt (H), juce::Justification::centredLeft, true);

    // At 300 by 42 the title takes 76, and the plot runs from X = 85 to R = 291, with its bottom B
    // at 37. Once W is 80 or less, the plot's width P is 0 and the middle line is left out.
    const auto X = T + 9.0f, P = std::max (0.0f, W - T - 4.0f), R = X + P, B = 5.0f + H;
    if (R > X)
    {
        g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0xB8));
        g.fillRect (X, (float) juce::roundToInt (5.0f + H / 2.0f), P, 1.0f);
    }
    g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0x59));
    g.fillRect ((float) juce::roundToInt (X), 5.0f, 1.0f, H);
    g.fillRect ((float) juce::roundToInt (R), 5.0f, 1.0f, H);

    if (series.empty())
    {
        g.setColour (TemplateConstantsV2::Text::SECONDARY.withAlpha ((juce::uint8) 0x94));
        g.setFont (juce::Font (9.0f));
        g.drawText (placeholderText, juce::roundToInt (X), 5, juce::roundToInt (P), juce::roundToInt (H), juce::Justification::centred, true);
        // Returning here leaves out the range captions too, so an empty graph shows no scale.
        return;
    }

    const juce::Rectangle<float> plot (X, 5.0f, P, H);
    for (const auto& s : series)
    {
        // A single point has no line to stroke. A graph whose series are all this short shows its
        // captions but no placeholder.
        if (s.values.size() < 2)
            continue;
        const auto path = seriesPath (s, plot, { xMin, xMax }, { yMin, yMax });
        if (s.fillUnder)
        {
            // The fill is a copy closed through the plot's two bottom corners; the original path
            // stays open, so the strokes below don't outline the area.
            auto area = path;
            area.lineTo (R, B);
            area.lineTo (X, B);
            area.closeSubPath();
            g.setColour (s.colour.withAlpha ((juce::uint8) 0x1A));
            g.fillPath (area);
        }
        // A faint stroke 2 wider goes under the main one and softens its edge: a 1.25 line lies on
        // one of 3.25.
        g.setColour (s.colour.withAlpha ((juce::uint8) 0x3D));
        g.strokePath (path, juce::PathStrokeType (s.thickness + 2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (s.colour.withAlpha ((juce::uint8) 0xE0));
        g.strokePath (path, juce::PathStrokeType (s.thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // The captions share the right corner, x range in the upper half and y range in the lower, and
    // shrink with the plot when it is narrower than 98.
    const auto L = std::min (P, 98.0f);
    const auto left = juce::roundToInt (R - L);
    g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0x7A));
    g.setFont (juce::Font (8.0f));
    g.drawText (xAxisLabel + "  " + juce::String (xMin, 1) + "-" + juce::String (xMax, 1), left, 5, juce::roundToInt (L),
                juce::roundToInt (H / 2.0f), juce::Justification::centredRight, true);
    g.drawText (juce::String (yMin, 1) + " / " + juce::String (yMax, 1), left, juce::roundToInt (5.0f + H / 2.0f), juce::roundToInt (L),
                juce::roundToInt (H - H / 2.0f), juce::Justification::centredRight, true);
}
