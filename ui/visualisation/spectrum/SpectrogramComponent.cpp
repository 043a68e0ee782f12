#include "ui/visualisation/spectrum/SpectrogramComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int spectrogramHistoryTable[] { 30, 45, 60, 75, 90, 120, 150, 180, 240, 300, 360, 420, 480, 540 };
constexpr int spectrogramSliceTable[] { 40, 60, 80, 100, 120, 160, 200, 240, 280, 320, 360 };
constexpr float spectrogramFadeTable[] { 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.38f,
                                         0.4f, 0.45f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
constexpr float spectrogramIntensityTable[] { 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
constexpr float spectrogramFloorTable[] { -40.0f, -60.0f, -80.0f, -100.0f, -120.0f };
constexpr float rowsPerDepthUnit = 179.0f;

template <typename T, size_t N>
T spectrogramEntry (const T (&table)[N], float value)
{
    return table[(size_t) juce::jlimit (0, (int) N - 1, juce::roundToInt (value))];
}
} // namespace

struct SpectrogramComponent::Projection
{
    float w, h, units, base, cy, sy, cp, sp, cr, sr, distance;
    juce::Point<float> pivot;
    float pivotZ;
    float scale = 1.0f;
    juce::Point<float> offset;
};

SpectrogramComponent::SpectrogramComponent (juce::AudioProcessorValueTreeState* state) : parameterTree (state)
{
    historyRows.assign ((size_t) historyCapacity, std::vector<float> ((size_t) analyzer.getNumPoints(), dbFloor));
    applyParameters();
    setSize (340, 250);
    startTimer (33);
}

SpectrogramComponent::~SpectrogramComponent() { stopTimer(); }

int SpectrogramComponent::historyFramesForChoice (int index)
{
    return spectrogramEntry (spectrogramHistoryTable, (float) index);
}

void SpectrogramComponent::applyParameters()
{
    if (parameterTree == nullptr)
        return;
    auto value = [this] (const char* id, float fallback)
    {
        auto* raw = parameterTree->getRawParameterValue (id);
        return raw != nullptr ? raw->load() : fallback;
    };
    historyFrames = juce::jlimit (8, historyCapacity, spectrogramEntry (spectrogramHistoryTable, value ("spectrogram_history", 10)));
    renderedSlices = spectrogramEntry (spectrogramSliceTable, value ("spectrogram_slices", 5));
    fadeOpacity = spectrogramEntry (spectrogramFadeTable, value ("spectrogram_fade", 15));
    intensityAlpha = spectrogramEntry (spectrogramIntensityTable, value ("spectrogram_intensity", 6));
    projectionModel = value ("spectrogram_projection", 1) >= 0.5f ? True3D : Classic;
    placementMode = juce::jlimit (0, 3, juce::roundToInt (value ("spectrogram_placement", 0)));
    yaw = juce::jlimit (-180.0f, 180.0f, value ("spectrogram_yaw", yaw));
    pitch = juce::jlimit (-180.0f, 180.0f, value ("spectrogram_pitch", pitch));
    roll = juce::jlimit (0.0f, 360.0f, value ("spectrogram_roll", roll));
    depth = juce::jlimit (0.0f, 540.0f, value ("spectrogram_depth", depth));
    perspective = juce::jlimit (0.5f, 2.5f, value ("spectrogram_perspective", perspective));
    dbFloor = spectrogramEntry (spectrogramFloorTable, value ("spectrogram_db_floor", 3));
    analyzer.setAveragingChoice ((int) value ("spectrogram_averaging", 3));
    analyzer.setReleaseChoice ((int) value ("spectrogram_release", 1));
    const auto order = 10 + juce::jlimit (0, 1, (int) value ("spectrogram_fft_size", 0));
    const auto type = (int) value ("spectrogram_window_type", 2);
    if (order != analyzer.getOrder())
    {
        analyzer.reconfigure (order, type);
        resetHistory();
    }
    else if (type != analyzer.getWindowType())
        analyzer.setWindowType (type);
}

void SpectrogramComponent::pushSample (float left, float right)
{
    if (! analyzer.pushSample (left, right))
        return;
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    const auto& levels = analyzer.getSmoothed (juce::jlimit (0, 4, selectedView));
    const auto points = levels.size();
    if (points == 0)
        return;
    if (historyRows.empty() || historyRows.front().size() != points)
        historyRows.assign ((size_t) historyCapacity, std::vector<float> (points, dbFloor));
    auto& row = historyRows[(size_t) historyWriteRow];
    row.resize (points, dbFloor);
    for (size_t j = 0; j < points; ++j)
        row[j] = std::isfinite (levels[j]) ? juce::jlimit (dbFloor, dbCeiling, levels[j]) : dbFloor;
    historyWriteRow = (historyWriteRow + 1) % historyCapacity;
    historyFilled = std::min (historyCapacity, historyFilled + 1);
}

void SpectrogramComponent::resetHistory()
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    historyRows.assign ((size_t) historyCapacity, std::vector<float> ((size_t) analyzer.getNumPoints(), dbFloor));
    historyWriteRow = 0;
    historyFilled = 0;
}

int SpectrogramComponent::getHistoryFilled() const
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    return historyFilled;
}

std::vector<float> SpectrogramComponent::getNewestRow() const
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    if (historyFilled == 0)
        return {};
    return historyRows[(size_t) ((historyWriteRow - 1 + historyCapacity) % historyCapacity)];
}

void SpectrogramComponent::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled != analyzer.isEnabled())
        analyzer.setEnabled (shouldBeEnabled);
    if (shouldBeEnabled)
    {
        applyParameters();
        if (! isTimerRunning())
            startTimer (33);
    }
    else
        stopTimer();
}

float SpectrogramComponent::frequencyFraction (float hz, float warp)
{
    if (! std::isfinite (hz) || hz <= 0.0f)
        return 0.0f;
    const auto u = (std::log10 (juce::jlimit (20.0f, 20000.0f, hz)) - 1.30103f) / 3.0f;
    const auto m = juce::jlimit (0.05f, 0.95f, 0.35f - 0.34f * warp);
    constexpr float k = 0.56632334f, right = 0.43367666f;
    const auto s0 = m / k, s1 = (1.0f - m) / right, g = 2.0f * s0 * s1 / (s0 + s1);
    float value;
    if (u <= k)
    {
        const auto t = u / k;
        value = (t * t * t - 2 * t * t + t) * k * s0 + (3 * t * t - 2 * t * t * t) * m + (t * t * t - t * t) * k * g;
    }
    else
    {
        const auto t = (u - k) / right;
        value = (2 * t * t * t - 3 * t * t + 1) * m + (t * t * t - 2 * t * t + t) * right * g
              + (3 * t * t - 2 * t * t * t) + (t * t * t - t * t) * right * s1;
    }
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

float SpectrogramComponent::norm (float level) const
{
    if (! std::isfinite (level))
        level = dbFloor;
    const auto v = (juce::jlimit (dbFloor, dbCeiling, level) - dbFloor) / (dbCeiling - dbFloor);
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

juce::Point<float> SpectrogramComponent::projectLocal (const Projection& p, float f, float level, float age,
                                                       float* cameraDepth) const
{
    f = juce::jlimit (0.0f, 1.0f, f);
    if (projectionModel == Classic)
    {
        const auto a = juce::degreesToRadians (yaw), b = juce::degreesToRadians (pitch);
        if (cameraDepth != nullptr)
            *cameraDepth = age;
        return { f * p.w - std::sin (a) * depth * age,
                 (1.0f - norm (level)) * p.h - (1.0f - norm (p.base)) * p.h - std::sin (b) * depth * age };
    }
    const auto dx = f * p.w - p.pivot.x, dy = (norm (level) - norm (p.base)) * p.h - p.pivot.y, dz = age * depth - p.pivotZ;
    const auto x1 = dx * p.cy - dz * p.sy, z1 = dx * p.sy + dz * p.cy;
    const auto y2 = dy * p.cp + z1 * p.sp, z2 = z1 * p.cp - dy * p.sp;
    const auto x3 = x1 * p.cr - y2 * p.sr, y3 = x1 * p.sr + y2 * p.cr;
    const auto k = p.distance / std::max (p.distance + z2 + p.pivotZ, 0.2f * p.distance);
    if (cameraDepth != nullptr)
        *cameraDepth = z2 + p.pivotZ;
    return { (x3 + p.pivot.x) * k, -(y3 + p.pivot.y) * k };
}

void SpectrogramComponent::paint (juce::Graphics& g)
{
    using namespace TemplateConstantsV2;
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
    const auto pad = 4.0f * s, font = 12.0f * s;
    const juce::Rectangle<float> plot (4.0f, 35.0f, std::max (w - 4.0f, 5.0f) - 4.0f, std::max (h - 30.0f, 36.0f) - 35.0f);
    const auto room = std::max (4.0f + pad, font < 10.0f ? 40.0f : 48.0f * std::min (font, 16.0f) / 12.0f);
    const juce::Rectangle<float> region (room, 35.0f + pad, std::max (0.0f, 4.0f + pad + std::max (0.0f, plot.getWidth() - 2 * pad) - room),
                                         std::max (0.0f, plot.getHeight() - 2 * pad));

    Projection p {};
    p.w = (float) std::max (1, juce::roundToInt (plotWidthScale * std::max (1.0f, w - 140.0f)));
    p.h = (float) std::max (1, juce::roundToInt (plotHeightScale * std::max (1.0f, h - 173.0f)));
    p.units = historyFrames >= 2 ? std::max (1.0f, (float) (historyFrames - 1) / rowsPerDepthUnit) : 1.0f;
    p.base = std::max (dbFloor, -100.0f);
    p.cy = std::cos (juce::degreesToRadians (yaw)); p.sy = std::sin (juce::degreesToRadians (yaw));
    p.cp = std::cos (juce::degreesToRadians (pitch)); p.sp = std::sin (juce::degreesToRadians (pitch));
    p.cr = std::cos (juce::degreesToRadians (roll)); p.sr = std::sin (juce::degreesToRadians (roll));
    const auto e = std::max ((p.w + p.h) / 2.0f, std::max (p.units * depth, 1.0f));
    p.distance = std::max (2.9f * e / juce::jlimit (0.5f, 2.5f, perspective), 1.1f * e);
    const auto centred = placementMode < 2;
    p.pivot = centred ? juce::Point<float> (p.w / 2, p.h / 2) : juce::Point<float>();
    p.pivotZ = centred ? std::max (1.0f, p.units * depth) / 2.0f : 0.0f;

    juce::Point<float> low { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() }, high = -low;
    for (int i = 0; i < 8; ++i)
    {
        const auto pt = projectLocal (p, (float) (i & 1), (i & 2) ? dbCeiling : p.base, (i & 4) ? p.units : 0.0f);
        low = { std::min (low.x, pt.x), std::min (low.y, pt.y) };
        high = { std::max (high.x, pt.x), std::max (high.y, pt.y) };
    }
    const juce::Rectangle<float> box (low.x, low.y, std::max (1.0f, high.x - low.x), std::max (1.0f, high.y - low.y));
    p.scale = juce::jlimit (0.05f, 18.0f, std::min (region.getWidth() / box.getWidth(), region.getHeight() / box.getHeight()));
    p.offset = region.getPosition() + (region.getBottomRight() - region.getPosition() - box.getBottomRight() * p.scale
                                       + box.getPosition() * p.scale) / 2.0f - box.getPosition() * p.scale;
    auto toScreen = [&p, this] (float f, float level, float age)
    { return projectLocal (p, f, level, age) * p.scale + p.offset; };

    const float gridFrequencies[] { 20, 50, 100, 200, 500, 1000, 5000, 10000, 20000 };
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (plot.getSmallestIntegerContainer());
        if (placementMode == 0 || placementMode == 2)
        {
            for (int j = 0; j <= 4; ++j)
            {
                const auto a = p.units * (float) j / 4.0f;
                g.setColour (Graph::GRID_LINE.withAlpha (0.42f - 0.07f * (float) j));
                for (float level = 0.0f; level >= dbFloor; level -= 20.0f)
                    g.drawLine ({ toScreen (0, level, a), toScreen (1, level, a) }, 0.8f);
                for (auto f : gridFrequencies)
                {
                    const auto x = frequencyFraction (f, gridWarp);
                    g.drawLine ({ toScreen (x, dbFloor, a), toScreen (x, dbCeiling, a) }, 0.8f);
                }
            }
            juce::Path front, back;
            for (auto* face : { &front, &back })
            {
                const auto a = face == &front ? 0.0f : p.units;
                face->startNewSubPath (toScreen (0, p.base, a));
                face->lineTo (toScreen (1, p.base, a));
                face->lineTo (toScreen (1, dbCeiling, a));
                face->lineTo (toScreen (0, dbCeiling, a));
                face->closeSubPath();
            }
            const juce::PathStrokeType::JointStyle curved = juce::PathStrokeType::curved;
            g.setColour (Graph::GRID_LINE.withAlpha ((juce::uint8) 76));
            g.strokePath (back, juce::PathStrokeType (0.9f, curved, juce::PathStrokeType::rounded));
            g.setColour (Graph::GRID_LINE.withAlpha ((juce::uint8) 102));
            for (int i = 0; i < 4; ++i)
                g.drawLine ({ toScreen ((float) (i & 1), (i & 2) ? dbCeiling : p.base, 0),
                              toScreen ((float) (i & 1), (i & 2) ? dbCeiling : p.base, p.units) }, 0.95f);
            g.setColour (Graph::GRID_LINE.withAlpha ((juce::uint8) 153));
            g.strokePath (front, juce::PathStrokeType (1.2f, curved, juce::PathStrokeType::rounded));
        }
    }

    // Labels.
    const auto fs = juce::jlimit (10.0f, 16.0f, font);
    const auto labelW = juce::roundToInt (40 * fs / 12), labelH = juce::roundToInt (16 * fs / 12);
    g.setFont (fs);
    g.setColour (Text::PRIMARY.withAlpha ((juce::uint8) 158));
    const auto sideAge = yaw > 0 ? p.units : 0.0f;
    for (float level = dbCeiling; level >= p.base; level -= 20.0f)
    {
        const auto pt = toScreen (0, level, sideAge);
        g.drawText (juce::String ((int) level), (int) pt.x - juce::roundToInt (48 * fs / 12), (int) pt.y - labelH / 2,
                    labelW, labelH, juce::Justification::centredRight);
    }
    for (auto f : gridFrequencies)
    {
        const auto pt = toScreen (frequencyFraction (f, gridWarp), p.base, 0);
        const auto text = f >= 1000 ? juce::String ((int) f / 1000) + "k" : juce::String ((int) f);
        g.drawText (text, (int) pt.x - labelW / 2, (int) pt.y + juce::roundToInt (4 * fs / 12), labelW, labelH,
                    juce::Justification::centred);
    }

    // Snapshot of the newest rows, oldest first; drawn outside the lock.
    std::vector<std::vector<float>> rows;
    {
        const std::lock_guard<std::recursive_mutex> guard (historyLock);
        const auto c = std::min ({ historyFilled, historyCapacity, historyFrames });
        rows.reserve ((size_t) c);
        for (int i = 0; i < c; ++i)
            rows.push_back (historyRows[(size_t) ((historyWriteRow - c + i + 2 * historyCapacity) % historyCapacity)]);
    }
    const auto c = (int) rows.size();
    if (c == 0 || rows.back().size() < 2)
        return;

    struct Slice { int row; float age; float camera; juce::Point<float> anchor; };
    const auto count = std::min (renderedSlices, c);
    std::vector<Slice> slices;
    slices.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const auto r = count == 1 ? (float) (c - 1) : (float) i * (float) (c - 1) / (float) (count - 1);
        const auto age = c < 2 ? 0.0f : std::max (0.0f, ((float) (c - 1) - r) / rowsPerDepthUnit);
        float camera = 0.0f;
        const auto mid = (p.base + dbCeiling) / 2;
        const auto anchor = projectLocal (p, 0.5f, mid, age, &camera) * p.scale + p.offset;
        slices.push_back ({ juce::jlimit (0, c - 1, juce::roundToInt (r)), age, camera, anchor });
    }
    std::stable_sort (slices.begin(), slices.end(), [this] (const Slice& a, const Slice& b)
                      { return projectionModel == Classic ? a.age > b.age : a.camera > b.camera; });

    const auto n = (int) rows.back().size();
    const auto edge = std::max (toScreen (0, p.base, 0).getDistanceFrom (toScreen (1, p.base, 0)),
                                toScreen (0, dbCeiling, 0).getDistanceFrom (toScreen (1, dbCeiling, 0)));
    const auto points = std::isfinite (edge) ? (juce::roundToInt (edge) > 0 ? std::min (juce::roundToInt (edge) + 1, n) : 2) : n;
    const auto step = std::max (1, n / points);
    std::vector<int> bins;
    std::vector<float> xs;
    for (int b = 0; b < n; b += step)
    {
        bins.push_back (b);
        const auto ex = std::min (1.0f, (float) b / (float) (n - 1));
        xs.push_back (frequencyFraction (20.0f * std::pow (1000.0f, ex), gridWarp));
    }

    const auto boxTopLeft = box.getPosition() * p.scale + p.offset, boxBottomRight = box.getBottomRight() * p.scale + p.offset;
    const juce::Colour stops[] { CorePalette::ACCENT_PURPLE, CorePalette::PURPLE_VARIANT, CorePalette::WAVEFORM_PURPLE,
                                 CorePalette::PURPLE_MAGENTA, CorePalette::ACCENT_PINK, CorePalette::WAVEFORM_PINK,
                                 CorePalette::ACCENT_PINK_BRIGHT, CorePalette::HOVER_PINK };
    const double positions[] { 0.0, 0.16, 0.33, 0.5, 0.67, 0.8, 0.9, 1.0 };

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (plot.getSmallestIntegerContainer());
    bool drawnAny = false;
    juce::Point<float> lastAnchor;
    for (size_t si = 0; si < slices.size(); ++si)
    {
        const auto& slice = slices[si];
        const auto& row = rows[(size_t) slice.row];
        if ((int) row.size() != n)
            continue;
        if (drawnAny && si + 1 < slices.size() && slice.anchor.getDistanceFrom (lastAnchor) < 1.0f)
            continue;
        juce::Path path;
        bool started = false;
        float peak = dbFloor;
        for (size_t i = 0; i < bins.size(); ++i)
        {
            const auto from = bins[i], to = i + 1 < bins.size() ? bins[i + 1] : n;
            const auto level = *std::max_element (row.begin() + from, row.begin() + to);
            peak = std::max (peak, level);
            const auto pt = toScreen (xs[i], level, slice.age);
            if (! std::isfinite (pt.x) || ! std::isfinite (pt.y))
                continue;
            if (! started)
                path.startNewSubPath (pt), started = true;
            else
                path.lineTo (pt);
        }
        const auto q = juce::jlimit (0.0f, 1.0f, (peak - dbFloor) / (dbCeiling - dbFloor));
        const auto sliceAge = std::min (slice.age, 1.0f);
        const auto fade = sliceAge <= 0.08f ? 1.0f - 0.15f * sliceAge / 0.08f
                                            : 0.85f + (sliceAge - 0.08f) * (fadeOpacity - 0.85f) / 0.92f;
        const auto alpha = juce::jlimit (0.1f, 0.96f, (q * intensityAlpha + 0.16f) * fade);
        juce::ColourGradient gradient (stops[0].withAlpha (alpha), boxTopLeft, stops[7].withAlpha (alpha), boxBottomRight, false);
        for (int i = 1; i < 7; ++i)
            gradient.addColour (positions[i], stops[i].withAlpha (alpha));
        g.setGradientFill (gradient);
        g.strokePath (path, juce::PathStrokeType (sliceStrokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        drawnAny = true;
        lastAnchor = slice.anchor;
    }
}
