/*
 * Turns a stereo sample stream into five smoothed level curves in dB. pushSample derives the
 * views' inputs, and once hopSize samples are in, analyseFrame transforms the views in pairs, and
 * updateLevels reads the bins at logarithmic points and smooths them over time. The sample
 * buffers, tables and curves are guarded by one recursive lock, since pushSample holds it while
 * analyseFrame takes it again. The averaging, attack and release values are atomics and can be set
 * without it.
 */
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <complex>

// Index k here belongs to index k of averagingWeights, and setAveragingChoice stores both. The
// second pair, for example, is 0.1 s and 1 - exp(-0.16667) = 0.1535183.
const std::array<float, 8> SpectralAnalyzer::averagingTimes { 0.02f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f };
const std::array<float, 8> SpectralAnalyzer::averagingWeights { 0.5654018f, 0.1535183f, 0.0799556f, 0.0540406f,
                                                                0.0327839f, 0.0235283f, 0.0183481f, 0.0165285f };
// Share of the distance to a louder level that is covered per frame: the first entry gets there
// practically at once, the last covers about 15 percent.
const std::array<float, 8> SpectralAnalyzer::attackCoefficients { 0.99999994f, 0.8111244f, 0.5654018f, 0.4262466f,
                                                                  0.3407594f, 0.2834687f, 0.1992626f, 0.1535183f };
const std::array<float, 11> SpectralAnalyzer::releaseCoefficients { 0.8111244f, 0.2834687f, 0.1535183f, 0.1051607f,
                                                                    0.0799556f, 0.0644930f, 0.0540406f, 0.0465031f,
                                                                    0.0408105f, 0.0363595f, 0.0327839f };

namespace
{
// u enters the input scale in analysePair as a squared divisor, g multiplies the bin magnitudes in
// updateLevels.
struct SpectralSizeEntry { int size; int hop; float u; float g; };

constexpr SpectralSizeEntry spectralSizeTable[] {
    { 1024, 768, 1.25f, 1.0f }, { 2048, 1536, 1.25f, 1.0f }, { 4096, 1638, 1.6f, 2.0f },
    { 8192, 2867, 1.65f, 2.0f }, { 16384, 2458, 1.85f, 12.0f } };

const SpectralSizeEntry& spectralSizeEntry (int size)
{
    for (const auto& e : spectralSizeTable)
        if (e.size == size)
            return e;
    // A size not in the table gets the row for 2048. The orders 10 to 14 that reconfigure admits
    // are all listed.
    return spectralSizeTable[1];
}
} // namespace

// Members are initialised in the header's order, so fftOrder must stay declared before fftSize,
// and fftSize before numDisplayPoints and hopSize. Order 11 gives 2048 samples, 1024 points and a
// hop of 1536.
SpectralAnalyzer::SpectralAnalyzer (Settings defaults)
    : fftOrder (defaults.order), fftSize (1 << defaults.order), numDisplayPoints (fftSize / 2),
      averagingTime (defaults.averagingTime), averagingWeight (defaults.averagingWeight),
      attackCoefficient (defaults.attack), releaseCoefficient (defaults.release), hopSize (hopSizeFor (fftSize))
{
    forwardFFT = std::make_unique<juce::dsp::FFT> (fftOrder);
    makeWindow();
    pairInput.resize ((size_t) fftSize);
    pairOutput.resize ((size_t) fftSize);
    for (int c = 0; c < numViews; ++c)
    {
        channelInputs[(size_t) c].assign ((size_t) fftSize, 0.0f);
        fftWorkBuffers[(size_t) c].assign ((size_t) fftSize * 2, 0.0f);
        smoothedDb[(size_t) c].assign ((size_t) numDisplayPoints, floorDb);
        ballisticDb[(size_t) c].assign ((size_t) numDisplayPoints, floorDb);
    }
}

int SpectralAnalyzer::hopSizeFor (int size) { return spectralSizeEntry (size).hop; }
float SpectralAnalyzer::levelFactorFor (int size) { return spectralSizeEntry (size).u; }
float SpectralAnalyzer::binGainFor (int size) { return spectralSizeEntry (size).g; }

float SpectralAnalyzer::pointFrequency (int point, int numPoints)
{
    // Point 0 is 20 Hz and the middle point about 632 Hz; 20 kHz would be point numPoints, one
    // past the last.
    return 20.0f * std::pow (1000.0f, (float) point / (float) numPoints);
}

// Has to run again whenever fftSize or windowType changes: analysePair reads fftSize entries of
// the window and divides by the energy summed here.
void SpectralAnalyzer::makeWindow()
{
    const auto method = (juce::dsp::WindowingFunction<float>::WindowingMethod) windowType;
    window.assign ((size_t) fftSize, 1.0f);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) fftSize, method, true, 0.0f);
    double energy = 0.0;
    for (auto w : window)
        energy += (double) w * (double) w;
    // Keeps the division in analysePair defined for a window that sums to nothing.
    windowEnergy = energy > 0.0 ? (float) energy : 1.0f;
}

bool SpectralAnalyzer::pushSample (float leftSample, float rightSample)
{
    if (! analysisEnabled)
        return false;

    // A non-finite sample would poison every later frame through the smoothed levels.
    const auto l = std::isfinite (leftSample) ? leftSample : 0.0f;
    const auto r = std::isfinite (rightSample) ? rightSample : 0.0f;

    const std::lock_guard<std::recursive_mutex> guard (analysisLock);
    const auto pos = (size_t) writePosition;
    channelInputs[stereo][pos] = (l + r) * 0.5f;
    channelInputs[left][pos] = l;
    channelInputs[right][pos] = r;
    channelInputs[mid][pos] = (l + r) * 0.5f;
    channelInputs[sides][pos] = (l - r) * 0.5f;

    // analyseFrame sets writePosition back to 0, so the next sample starts a new hop.
    if (++writePosition < hopSize)
        return false;

    analyseFrame();
    return true;
}

void SpectralAnalyzer::analyseFrame()
{
    const std::lock_guard<std::recursive_mutex> guard (analysisLock);
    // Two real channels share one complex transform; mid is the stereo sum: the same input, the same
    // history, the same levels.
    analysePair (stereo, left);
    analysePair (right, sides);
    fftWorkBuffers[mid] = fftWorkBuffers[stereo];
    smoothedDb[mid] = smoothedDb[stereo];
    ballisticDb[mid] = ballisticDb[stereo];
    channelHasData[mid] = channelHasData[stereo];

    writePosition = 0;
    for (auto& input : channelInputs)
    {
        std::rotate (input.begin(), input.begin() + hopSize, input.end());
        std::fill (input.end() - hopSize, input.end(), 0.0f);
    }
    ++framesAnalysed;
}

void SpectralAnalyzer::analysePair (int a, int b)
{
    // The transform of a + ib: a's spectrum is (Z[k] + conj Z[n-k]) / 2, b's is (Z[k] - conj Z[n-k]) / 2i.
    const auto n = fftSize;
    const auto u = levelFactorFor (n);
    const auto scale = ((float) n * (float) n / 1024.0f) / (u * u * windowEnergy);
    const auto& inA = channelInputs[(size_t) a];
    const auto& inB = channelInputs[(size_t) b];
    for (int i = 0; i < n; ++i)
        pairInput[(size_t) i] = { inA[(size_t) i] * window[(size_t) i] * scale, inB[(size_t) i] * window[(size_t) i] * scale };
    forwardFFT->perform (pairInput.data(), pairOutput.data(), false);
    auto& workA = fftWorkBuffers[(size_t) a];
    auto& workB = fftWorkBuffers[(size_t) b];
    for (int k = 0; k < n; ++k)
    {
        // The mask wraps k = 0 to bin 0 instead of n, which works because n is a power of two.
        const auto z = pairOutput[(size_t) k], w = std::conj (pairOutput[(size_t) ((n - k) & (n - 1))]);
        workA[(size_t) k] = 0.5f * std::sqrt (std::norm (z + w));
        // The division by i in the formula turns the phase alone, so the magnitude needs just the
        // factor 0.5.
        workB[(size_t) k] = 0.5f * std::sqrt (std::norm (z - w));
    }
    updateLevels (a);
    updateLevels (b);
}

void SpectralAnalyzer::updateLevels (int c)
{
    auto& work = fftWorkBuffers[(size_t) c];
    const auto n = fftSize;
    const auto g = binGainFor (n);
    std::fill (work.begin() + n, work.end(), 0.0f);

    const auto edge = g / (float) n, inner = 2.0f * g / (float) n;
    juce::FloatVectorOperations::multiply (work.data(), inner, n);
    // Bin 0 and bin n/2 have no mirrored partner, so they get half the factor of the others; edge
    // / inner is 0.5 and corrects the multiplication above.
    work[0] *= edge / inner;
    work[(size_t) n / 2] *= edge / inner;

    // Each coefficient is loaded once, so a change from another thread cannot fall in the middle
    // of a curve.
    const auto weight = averagingWeight.load (std::memory_order_relaxed);
    const auto attack = attackCoefficient.load (std::memory_order_relaxed);
    const auto release = releaseCoefficient.load (std::memory_order_relaxed);
    // setSampleRate merely stores the rate; the table follows here, at the next frame.
    if (pointTableSize != n || pointTableRate != sampleRate || (int) pointBins.size() != numDisplayPoints)
        makePointTable();
    auto& smooth = smoothedDb[(size_t) c];
    auto& ballistic = ballisticDb[(size_t) c];
    // dB <-> linear through exp/log with constant factors: the same values as pow(10, x/20) and 20 log10(x).
    constexpr float dbToExp = 0.11512925f, lnToDb = 8.6858896f;

    for (int i = 0; i < numDisplayPoints; ++i)
    {
        const auto k = pointBins[(size_t) i];
        float level = 0.0f;
        if (k >= 0)
        {
            const auto t = pointFractions[(size_t) i];
            const auto next = k + 1 < 2 * n ? work[(size_t) k + 1] : 0.0f;
            level = (1.0f - t) * work[(size_t) k] + t * next;
        }
        const auto p = smooth[(size_t) i];
        // A level at the floor counts as true zero rather than -100 dB, so silence adds nothing to
        // the average.
        const auto previous = p > floorDb ? std::exp (p * dbToExp) : 0.0f;
        // Averaging is done on linear levels: weight 0.3, level 1 and a silent past give 0.3,
        // about -10.5 dB.
        const auto blended = weight * level + (1.0f - weight) * previous;
        auto db = blended > 0.0f ? lnToDb * std::log (blended) : floorDb;
        // Written as a negation so that NaN ends at the floor too.
        if (! (db >= floorDb))
            db = floorDb;
        db = std::min (db, 0.0f);

        const auto m = ballistic[(size_t) i];
        const auto coefficient = db > m ? attack : release;
        // Moves part of the way in dB: from -60 towards -20 with attack 0.8111 gives about -27.6.
        const auto next = m + (db - m) * coefficient;
        ballistic[(size_t) i] = next;
        // Both curves keep the result, so the next average starts from the level after attack and
        // release.
        smooth[(size_t) i] = next;
    }
    channelHasData[(size_t) c] = true;
}

void SpectralAnalyzer::makePointTable()
{
    // Bin and interpolation fraction of every display point: no pow per point and frame.
    pointTableSize = fftSize;
    pointTableRate = sampleRate;
    const auto binWidth = sampleRate / (double) fftSize;
    pointBins.resize ((size_t) numDisplayPoints);
    pointFractions.resize ((size_t) numDisplayPoints);
    for (int i = 0; i < numDisplayPoints; ++i)
    {
        const auto f = (double) pointFrequency (i, numDisplayPoints);
        const auto x = f / binWidth;
        // -1 marks a point at or above half the sample rate, which updateLevels reads as level 0.
        // At 44100 Hz and 2048 samples, 632 Hz is 29.37 bins: bin 29, fraction 0.37.
        pointBins[(size_t) i] = f < sampleRate * 0.5 ? (int) x : -1;
        pointFractions[(size_t) i] = (float) (x - (int) x);
    }
}

void SpectralAnalyzer::reset()
{
    const std::lock_guard<std::recursive_mutex> guard (analysisLock);
    for (int c = 0; c < numViews; ++c)
    {
        channelInputs[(size_t) c].assign ((size_t) fftSize, 0.0f);
        std::fill (fftWorkBuffers[(size_t) c].begin(), fftWorkBuffers[(size_t) c].end(), 0.0f);
        std::fill (smoothedDb[(size_t) c].begin(), smoothedDb[(size_t) c].end(), floorDb);
        std::fill (ballisticDb[(size_t) c].begin(), ballisticDb[(size_t) c].end(), floorDb);
    }
    writePosition = 0;
}

void SpectralAnalyzer::setEnabled (bool shouldBeEnabled)
{
    // Setting the same state again keeps the curves; a real change in either direction clears
    // them.
    if (shouldBeEnabled == analysisEnabled)
        return;
    analysisEnabled = shouldBeEnabled;
    reset();
}

void SpectralAnalyzer::reconfigure (int newOrder, int newWindowType)
{
    const std::lock_guard<std::recursive_mutex> guard (analysisLock);
    // Limited before the shift, so fftSize stays within 1024 to 16384 and has its row in the size
    // table.
    newOrder = juce::jlimit (10, 14, newOrder);
    fftOrder = newOrder;
    fftSize = 1 << newOrder;
    windowType = (newWindowType >= 0 && newWindowType <= 7) ? newWindowType : 2;
    forwardFFT = std::make_unique<juce::dsp::FFT> (fftOrder);
    makeWindow();
    pairInput.resize ((size_t) fftSize);
    pairOutput.resize ((size_t) fftSize);

    const auto newPoints = fftSize / 2;
    for (int c = 0; c < numViews; ++c)
    {
        channelInputs[(size_t) c].resize ((size_t) fftSize, 0.0f);
        fftWorkBuffers[(size_t) c].resize ((size_t) fftSize * 2, 0.0f);
        for (auto* levels : { &smoothedDb[(size_t) c], &ballisticDb[(size_t) c] })
        {
            std::vector<float> next ((size_t) newPoints, floorDb);
            // The old curve is carried over index by index, and points past its end start at the
            // floor.
            std::copy_n (levels->begin(), std::min ((size_t) newPoints, levels->size()), next.begin());
            *levels = std::move (next);
        }
    }
    numDisplayPoints = newPoints;
    // The new hop may be shorter than the position reached under the old one.
    writePosition = 0;
    hopSize = hopSizeFor (fftSize);
}

void SpectralAnalyzer::setWindowType (int newWindowType)
{
    const std::lock_guard<std::recursive_mutex> guard (analysisLock);
    windowType = (newWindowType >= 0 && newWindowType <= 7) ? newWindowType : 2;
    makeWindow();
}

bool SpectralAnalyzer::setAveragingChoice (int k)
{
    if (k < 0 || k >= (int) averagingWeights.size())
        return false;
    averagingTime.store (averagingTimes[(size_t) k], std::memory_order_relaxed);
    averagingWeight.store (averagingWeights[(size_t) k], std::memory_order_relaxed);
    return true;
}

void SpectralAnalyzer::setAveragingTime (float tau) noexcept
{
    // Rejects NaN as well as zero and negative times, leaving the previous pair in place.
    if (! (tau > 0.0f))
        return;
    averagingTime.store (tau, std::memory_order_relaxed);
    averagingWeight.store (1.0f - std::exp (-(1.0f / 60.0f) / tau), std::memory_order_relaxed);
}

bool SpectralAnalyzer::setAttackChoice (int k)
{
    if (k < 0 || k >= (int) attackCoefficients.size())
        return false;
    attackCoefficient.store (attackCoefficients[(size_t) k], std::memory_order_relaxed);
    return true;
}

bool SpectralAnalyzer::setReleaseChoice (int k)
{
    if (k < 0 || k >= (int) releaseCoefficients.size())
        return false;
    releaseCoefficient.store (releaseCoefficients[(size_t) k], std::memory_order_relaxed);
    return true;
}
