/*
 * Ticks turn audio from the ring into a smoothed spectrum, and paints turn that spectrum into two
 * fields of cells. Samples go from the ring through frameBuffer and fifo into transform(), which
 * updates spectrumDb; paint() derives bandTargets from it and eases bandLevels towards them.
 * Smoothing therefore happens twice, in decibels per transform and in column height per frame. A
 * tick reads the ring before it picks its interval, because the choice rests on the spectrum just
 * updated.
 */
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"

#include "processor/visualisation/SharedVisualization.h"
#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;
using namespace BackgroundPaint;

constexpr int ringConsumer = SharedVisualization::SharedFFTBuffer::grainBackground;
constexpr float silenceDb = -35.0f;
constexpr float binWidthHz = 44100.0f / 1024.0f;
} // namespace

NoiseGrainBackgroundTesk::NoiseGrainBackgroundTesk (bool isStill) : BackgroundStyleBase (isStill) {}

void NoiseGrainBackgroundTesk::tick()
{
    if (skipTick (currentIntervalMs))
        return;

    if (sampleRing != nullptr)
        readRing();

    const auto interval = spectrumReady && hasAudibleSpectrum() ? frameIntervalMs : quietIntervalMs;

    if (interval != currentIntervalMs || getTickIntervalMs() != interval)
    {
        currentIntervalMs = interval;
        startTicks (interval);
    }

    advancePhase();
    repaint();
}

void NoiseGrainBackgroundTesk::readRing()
{
    auto& ring = *sampleRing;
    const auto available = ring.numAvailable (ringConsumer);

    if (available <= 0)
        return;

    auto n = std::min (available, maxFramesPerTick);

    // A reader that has fallen more than a whole transform behind skips to the newest full window, so the
    // spectrum shows what plays now and the writer never laps the cursor.
    if (available > fftSize)
    {
        ring.keepNewest (ringConsumer, fftSize);
        // Samples gathered before the skip do not join up with the newest window, so they are
        // dropped; the 1,024 frames that follow fill fifo exactly and run one transform.
        fifoIndex = 0;
        n = fftSize;
    }

    if (ring.numAvailable (ringConsumer) < n)
        return;

    const auto start = ring.readPosition (ringConsumer);

    for (int i = 0; i < n; ++i)
    {
        SharedVisualization::StereoFrame frame;

        // The cursor moves only after all n frames have been copied, so a failed read adds nothing
        // to fifo and leaves the frames pending in the ring.
        if (! ring.tryRead ((start + i) % ring.capacity, frame))
            return;

        frameBuffer[(size_t) i] = (frame.left + frame.right) * 0.5f;
    }

    for (int i = 0; i < n; ++i)
        ring.advance (ringConsumer);

    for (int i = 0; i < n; ++i)
    {
        fifo[(size_t) fifoIndex++] = frameBuffer[(size_t) i];

        if (fifoIndex == fftSize)
            transform();
    }
}

void NoiseGrainBackgroundTesk::transform()
{
    std::copy (fifo.begin(), fifo.end(), fftData.begin());
    // The transform works in place and needs 2 * fftSize floats, of which only the first half is
    // input.
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
    window.multiplyWithWindowingTable (fftData.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (fftData.data());

    for (size_t i = 0; i < spectrumDb.size(); ++i)
    {
        const auto magnitude = fftData[i];
        // With the window's default normalisation, a full-scale sine centred on a bin has
        // magnitude 1024 / 2 = 512, which gives 0 dB. Zero has no finite logarithm and goes
        // straight to the -100 dB floor.
        const auto level = juce::jlimit (-100.0f, 0.0f, magnitude > 0.0f ? 20.0f * std::log10 (magnitude / 512.0f) : -100.0f);
        // A rise closes 40% of the gap per transform, a fall 15%: from -60 towards -20 the bin
        // moves to -44, from -20 towards -60 only to -26.
        spectrumDb[i] += (level - spectrumDb[i]) * (level > spectrumDb[i] ? 0.4f : 0.15f);
    }

    spectrumReady = true;
    fifoIndex = 0;
}

bool NoiseGrainBackgroundTesk::hasAudibleSpectrum() const noexcept
{
    for (size_t bin = 3; bin < spectrumDb.size(); bin += 8)
        if (spectrumDb[bin] > silenceDb)
            return true;

    return false;
}

void NoiseGrainBackgroundTesk::updateBandTargets (int n)
{
    if (! spectrumReady)
    {
        std::fill (bandTargets.begin(), bandTargets.begin() + n, 0.01f);
        return;
    }

    std::array<float, numBands> values {};
    auto lowest = 1000.0f, highest = -1000.0f;

    for (int j = 0; j < n; ++j)
    {
        // Splits 120 Hz to 12 kHz into n bands of equal width on a logarithmic scale: 10 to the
        // power 2.0791812 is 120, and the exponent grows by 2 over all bands.
        const auto lowerHz = std::pow (10.0f, 2.0f * (float) j / (float) n + 2.0791812f);
        const auto upperHz = std::pow (10.0f, 2.0f * (float) (j + 1) / (float) n + 2.0791812f);
        const auto lo = juce::jlimit (0, 511, (int) (lowerHz / binWidthHz));
        auto hi = juce::jlimit (lo, 511, (int) (upperHz / binWidthHz));

        // A low band can be narrower than a bin: with n = 64, band 0 spans about 120 to 129 Hz,
        // all inside bin 2, so it averages bins 2 and 3.
        if (hi == lo)
            hi = std::min (lo, 510) + 1;

        auto sum = 0.0f;

        for (int bin = lo; bin <= hi; ++bin)
            sum += spectrumDb[(size_t) bin];

        values[(size_t) j] = sum / (float) (hi - lo + 1);
        lowest = std::min (lowest, values[(size_t) j]);
        highest = std::max (highest, values[(size_t) j]);
    }

    // Targets are relative to the current range: with lowest -80 and highest -20, a band at -50
    // gets 30 / 60 * 0.8 = 0.4. The 1 dB minimum avoids a division by zero when all bands are
    // equal.
    for (int j = 0; j < n; ++j)
        bandTargets[(size_t) j] = highest < silenceDb ? 0.0f : (values[(size_t) j] - lowest) / std::max (1.0f, highest - lowest) * 0.8f;
}

void NoiseGrainBackgroundTesk::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, B::BASE);

    const auto a1 = 0.12f + 0.08f * sin (0.5f * T);
    glow (g, B::RADIAL_LARGE, a1, (0.5f + 0.35f * sin (0.25f * T)) * W, (0.5f + 0.3f * cos (0.2f * T)) * H, 0.4f * W, w, h);
    glow (g, B::RADIAL_MEDIUM_2, 0.6f * a1, (0.7f + 0.2f * cos (0.18f * T)) * W, (0.3f + 0.25f * sin (0.22f * T)) * H, 0.28f * W, w, h);

    const auto C = (int) (0.03125f * W);
    // Keeps n between 1 and numBands, the size of the band arrays. At W = 3200 there are 101
    // columns but 64 bands, and the columns past 63 repeat the last band.
    const auto n = std::min (C, numBands - 1) + 1;
    updateBandTargets (n);

    // One step per frame: a frame may be drawn in several pieces.
    if (std::exchange (levelsPhase, animationPhase) != animationPhase || ! levelsStepped)
    {
        // Lets the first paint take its step even when its phase equals the initial levelsPhase of
        // 0.
        levelsStepped = true;

        for (int j = 0; j < n; ++j)
        {
            auto& level = bandLevels[(size_t) j];
            const auto target = bandTargets[(size_t) j];
            level += (target - level) * (target > level ? 0.3f : 0.08f);
        }
    }

    const auto halfH = 0.5f * H;
    const auto R = (int) (halfH / 13.0f);
    const juce::Colour palette[4] = { B::OVERLAY_GRAD_1, B::WAVY_SET_2, B::RADIAL_UPPER_1, B::DODGE_PRIMARY };
    const auto magenta = TemplateConstantsV2::CorePalette::PURPLE_MAGENTA;
    const auto leftChannel = TemplateConstantsV2::CorePalette::LEFT_CHANNEL;

    // Thousands of cells of one shape: the shape and its outline are made once, and each cell is a translated fill.
    juce::Path cellShape, cellOutline;
    cellShape.addRoundedRectangle (0.0f, 0.0f, 28.0f, 10.0f, 2.0f);
    {
        juce::Path outline;
        outline.addRoundedRectangle (0.0f, 0.0f, 28.0f, 10.0f, 3.0f);
        juce::PathStrokeType (1.0f).createStrokedPath (cellOutline, outline);
    }

    const auto visible = g.getClipBounds().toFloat().expanded (2.0f);

    for (int c = 0; c <= C; ++c)
    {
        const auto b = std::min (c, n - 1);
        const auto v = bandLevels[(size_t) b];
        // With H = 520, R is 20, and a level of 0.4 lights (int) (0.4 * 21) = 8 cells.
        const auto lit = (int) (v * (float) (R + 1));
        const auto K = palette[b % 4];
        const auto dim = 0.15f + 0.1f * (0.5f + 0.5f * sin (0.15f * (float) c + 0.5f * T));
        const auto lightStart = K.interpolatedWith (B::WAVY_SET_2, 0.25f);
        const auto lightEnd = K.interpolatedWith (B::DODGE_PRIMARY, 0.75f);
        juce::Path unlit;   // the column's dark cells share a colour: one fill for all of them

        for (int k = 0; k <= R; ++k)
        {
            // The upper cell climbs from the middle in column c and the lower one descends in
            // column C - c, so the lower half runs from right to left.
            const juce::Rectangle<float> cells[2] = { { 32.0f * (float) c, halfH - 13.0f * (float) (k + 1), 28.0f, 10.0f },
                                                      { 32.0f * (float) (C - c), halfH + 13.0f * (float) k, 28.0f, 10.0f } };

            for (const auto& cell : cells)
            {
                if (! visible.intersects (cell))
                    continue;

                const auto at = juce::AffineTransform::translation (cell.getX(), cell.getY());

                if (k < lit)
                {
                    const auto f = std::sqrt ((float) (k + 1) / (float) (lit + 1));
                    g.setColour (withAlpha (lightStart.interpolatedWith (lightEnd, f), (0.5f + 0.6f * f * v) * 0.03f));
                    g.fillPath (cellShape, at);

                    if (f > 0.2f)
                    {
                        g.setColour (withAlpha (magenta, 0.25f * f * glowIntensity));
                        g.fillPath (cellShape, at);
                        g.setColour (withAlpha (leftChannel, 0.15f * f * glowIntensity));
                        g.fillPath (cellShape, at);
                    }
                }
                else
                {
                    unlit.addPath (cellOutline, at);
                }
            }
        }

        g.setColour (withAlpha (K, dim));
        g.fillPath (unlit);
    }

    linearWash (g, B::RADIAL_MEDIUM_1, 15.0f / 255.0f, { 0.0f, H }, B::RADIAL_ROAM, 8.0f / 255.0f, { W, 0.0f }, w, h);

    g.setColour (TemplateConstantsV2::Atmospheric::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
