#include "ui/navigation/TestWaveformView.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <algorithm>
#include <cmath>

namespace TC = TemplateConstantsV2;

namespace
{

int roundAway (double x) { return (int) std::round (x); }

// Python-style rounding of the time grid: halves to even.
double roundHalfEven (double x) { return std::nearbyint (x); }
} // namespace

TestWaveformView::Range TestWaveformView::visibleRange (int numSamples, int windowStart, int windowEnd,
                                                                                  bool autoView, float zoom, float position)
{
    const auto last = numSamples - 1;
    Range r;

    if (windowEnd > windowStart)
    {
        r.first = juce::jlimit (0, std::max (0, last), windowStart);
        r.last = juce::jlimit (r.first, std::max (r.first, last), windowEnd);
    }
    else
    {
        r.first = 0;
        r.last = last;
    }

    if (! autoView)
    {
        const auto span = std::max (0, r.last - r.first) + 1;
        const auto visible = std::max (16, roundAway (span * (double) juce::jlimit (0.01f, 1.0f, zoom)));
        const auto room = std::max (0, span - visible);
        r.first += roundAway (room * (double) juce::jlimit (0.0f, 1.0f, position));
        r.last = std::min (r.last, r.first + visible - 1);
    }

    return r;
}

double TestWaveformView::timeStep (double duration)
{
    for (const auto step : { 0.01, 0.02, 0.05, 0.1, 0.2, 0.5 })
        if (duration / step <= 10.0)
            return step;

    return 1.0;
}

juce::Rectangle<int> TestWaveformView::plotArea (juce::Rectangle<int> viewBounds)
{
    auto plot = viewBounds.reduced (6);
    plot.removeFromLeft (std::min (38, plot.getWidth()));
    plot.removeFromTop (std::min (8, plot.getHeight()));
    plot.removeFromRight (std::min (8, plot.getWidth()));
    plot.removeFromBottom (std::min (20, plot.getHeight()));
    return plot;
}

void TestWaveformView::paint (juce::Graphics& g)
{
    g.fillAll (TC::Text::COMBOBOX_BACKGROUND);

    const auto inner = getLocalBounds().reduced (6);
    const auto plot = plotArea (getLocalBounds());

    if (plot.getWidth() < 1 || plot.getHeight() < 1)
        return;

    const auto& samples = showsLeft ? leftSamples : rightSamples;
    const auto colour = showsLeft ? TC::Graph::LEFT_CHANNEL : TC::Graph::RIGHT_CHANNEL;
    const auto& caption = showsLeft ? leftCaption : rightCaption;

    if (samples.empty() || ! (sampleRate > 0.0))
    {
        g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xB2));
        g.setFont (juce::Font (12.0f));
        g.drawText (caption, plot.getX(), plot.getY(), 60, 18, juce::Justification::topLeft, true);
        if (message.isNotEmpty())
            g.drawFittedText (message, plot.reduced (8), juce::Justification::centred, 3, 0.8f);
        return;
    }

    const auto total = (int) samples.size();
    const auto last = total - 1;
    const auto range = visibleRange (total, windowStart, windowEnd, autoView, viewZoom, viewPosition);
    const auto a = range.first, b = range.last, n = range.count();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto px = plot.getX(), top = plot.getY(), bottom = plot.getBottom();

    const auto yc = top + ph / 2;
    const auto half = 0.48f * (float) ph;
    const auto yOf = [yc, half] (float v) { return (float) yc - v * half; };

    const auto grid = TC::Graph::GRID_LINE.withAlpha ((juce::uint8) 0x80);
    g.setColour (grid);
    const std::pair<float, const char*> levels[] = { { 1.0f, "1.0" }, { 0.5f, "0.5" }, { 0.0f, "0" }, { -0.5f, "-0.5" }, { -1.0f, "-1.0" } };

    for (const auto& [v, label] : levels)
    {
        const auto y = yOf (v);
        g.fillRect (px, (int) y, pw, 1);
        g.setColour (TC::Graph::AXIS_LABEL.withAlpha ((juce::uint8) 0xCC));
        g.setFont (juce::Font (10.0f));
        g.drawText (label, inner.getX(), (int) (y - 7.0f), 32, 14, juce::Justification::centredRight, true);
        g.setColour (grid);
    }

    const auto duration = (double) n / sampleRate;
    const auto step = timeStep (duration);

    for (double t = 0.0; t <= duration + 1.0e-9; t += step)
    {
        const auto x = px + (int) roundHalfEven (t * pw / duration);
        g.fillRect (x, top, 1, ph);

        if (! showsLeft)
        {
            g.setColour (TC::Graph::AXIS_LABEL.withAlpha ((juce::uint8) 0xBF));
            g.setFont (juce::Font (10.0f));
            g.drawText (juce::String ((int) roundHalfEven (t * 1000.0)) + " ms", x + 2, bottom + 2, 50, 14, juce::Justification::topLeft, true);
            g.setColour (grid);
        }
    }

    const juce::Font captionFont (12.0f);
    const auto widthOf = [&captionFont] (const juce::String& text) { return captionFont.getStringWidth (text) + 2; };
    const auto markerX = [a, b, n, px, pw] (int index) { return px + (juce::jlimit (a, b, index) - a) * pw / n; };
    const auto peakX = showsLeft && peakIndices[0] >= 0 ? markerX (peakIndices[0]) : -1;
    const auto pulseX = showsLeft && pulseIndex >= 0 ? markerX (pulseIndex) : -1;
    const auto places = placeCaptions (plot, widthOf (caption), peakX, widthOf (peakCaption), pulseX, widthOf (pulseCaption));

    g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xCC));
    g.setFont (captionFont);
    g.drawText (caption, places.channel, juce::Justification::topLeft, true);

    const auto sampleAt = [&samples, last] (int k) { return samples[(size_t) juce::jlimit (0, last, k)]; };
    const auto columns = std::max (pw, 1);

    g.setColour (colour.withAlpha ((juce::uint8) 0x85));

    if (! drawsBars (n, pw))
    {
        juce::Path line;
        bool open = false;
        int segments = 0;

        for (int i = 0; i < columns; ++i)
        {
            const auto p = (double) n * i / pw + a;
            const auto k = (int) std::floor (p);
            float value = 0.0f;

            if (a <= k && k < b)
                value = (float) (sampleAt (k) + (sampleAt (k + 1) - sampleAt (k)) * (p - k));
            else if (k >= 0 && k < total)
                value = samples[(size_t) k];

            const auto y = yOf (value);

            if (! std::isfinite (value) || ! std::isfinite (y))
            {
                open = false;
                continue;
            }

            if (open)
            {
                line.lineTo ((float) (px + i), y);
                ++segments;
            }
            else
            {
                line.startNewSubPath ((float) (px + i), y);
                open = true;
            }
        }

        if (segments > 0)
            g.strokePath (line, juce::PathStrokeType (1.6f));
    }
    else
    {
        for (int i = 0; i < columns; ++i)
        {
            const auto first = juce::jlimit (a, b, a + n * i / pw);
            const auto end = std::max (first, juce::jlimit (a, b, a + n * (i + 1) / pw - 1));
            auto lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
            bool any = false;

            for (int k = first; k <= end; ++k)
            {
                const auto x = samples[(size_t) k];
                if (! std::isfinite (x))
                    continue;
                lo = std::min (lo, x);
                hi = std::max (hi, x);
                any = true;
            }

            if (! any)
                continue;

            const auto yHi = yOf (hi), yLo = yOf (lo);
            if (std::isfinite (yHi) && std::isfinite (yLo))
                g.drawLine ((float) (px + i), yHi, (float) (px + i), yLo, 1.6f);
        }
    }

    // RMS over about 2 ms around each column.
    const auto w = std::max (4, roundAway (0.002 * sampleRate)) / 2;
    juce::Path rmsLine;
    bool open = false;
    int segments = 0;

    for (int i = 0; i < columns; ++i)
    {
        const auto c = a + n * i / pw;
        const auto from = juce::jlimit (a, b, c - w), to = juce::jlimit (a, b, c + w);
        double sum = 0.0;
        int count = 0;

        for (int k = from; k <= to; ++k)
        {
            const auto x = sampleAt (k);
            if (std::isfinite (x))
            {
                sum += (double) x * x;
                ++count;
            }
        }

        const auto rms = count > 0 ? (float) std::sqrt (sum / count) : 0.0f;
        const auto y = yOf (rms);

        if (! std::isfinite (rms) || ! std::isfinite (y))
        {
            open = false;
            continue;
        }

        if (open)
        {
            rmsLine.lineTo ((float) (px + i), y);
            ++segments;
        }
        else
        {
            rmsLine.startNewSubPath ((float) (px + i), y);
            open = true;
        }
    }

    if (segments > 0)
    {
        g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xF2));
        g.strokePath (rmsLine, juce::PathStrokeType (2.2f));
    }

    if (! showsLeft)
        return;

    g.setFont (captionFont);

    if (peakX >= 0)
    {
        g.setColour (TC::Graph::GR_COLOR.withAlpha ((juce::uint8) 0xCC));
        g.drawLine ((float) peakX, (float) top, (float) peakX, (float) bottom, 1.6f);
        g.setColour (TC::Graph::GR_COLOR);
        g.drawText (peakCaption, places.peak, juce::Justification::topLeft, false);
    }

    if (pulseX >= 0)
    {
        g.setColour (TC::Graph::ATMOSPHERIC_GLOW.withAlpha ((juce::uint8) 0xE6));
        g.drawLine ((float) pulseX, (float) top, (float) pulseX, (float) bottom, 1.6f);
        g.setColour (TC::Graph::ATMOSPHERIC_GLOW);
        g.drawText (pulseCaption, places.pulse, juce::Justification::topLeft, false);
    }
}

TestWaveformView::CaptionPlaces TestWaveformView::placeCaptions (juce::Rectangle<int> plot, int channelWidth, int peakX,
                                                                                             int peakWidth, int pulseX, int pulseWidth)
{
    constexpr int line = 14;
    CaptionPlaces places;
    places.channel = { plot.getX() + 4, plot.getY() + 2, channelWidth, 16 };

    const auto lowerWhileCrossing = [line] (juce::Rectangle<int> box, std::initializer_list<juce::Rectangle<int>> taken)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto crosses = std::any_of (taken.begin(), taken.end(), [&box] (auto other) { return ! other.isEmpty() && box.intersects (other); });
            if (! crosses)
                break;
            box.translate (0, line);
        }
        return box;
    };

    if (peakX >= 0)
        places.peak = lowerWhileCrossing ({ peakX + 3, plot.getY() + 2, peakWidth, line }, { places.channel });

    if (pulseX >= 0)
    {
        // The peak usually lies just after the pulse: the pulse caption then goes to the left of its line.
        const auto peakJustAfter = peakX >= pulseX && peakX - pulseX < pulseWidth + 6;
        const auto x = peakJustAfter && pulseX - 3 - pulseWidth >= plot.getX() ? pulseX - 3 - pulseWidth : pulseX + 3;
        places.pulse = lowerWhileCrossing ({ x, plot.getY() + 2, pulseWidth, line }, { places.channel, places.peak });
    }

    return places;
}
