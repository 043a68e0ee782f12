/*
 * Steers an input towards the RMS and crest of a reference with one slow gain for both channels,
 * then holds peaks down with a fast safety gain. Calls of process fill the rings sample by sample
 * and, once per hop, run performAnalysis, which sets targetGainDb; process alone moves
 * currentGainDb towards it. prepare has to run first, because it sizes the rings and derives hop,
 * holdSamples and maxStepDb from the public settings.
 */
#include "processor/chain/OutputAdaptiveGainProcessorMVP2.h"

#include "processor/chain/SoftCeiling.h"

#include <algorithm>
#include <cmath>

void OutputAdaptiveGainProcessorMVP2::prepare (double newSampleRate, int newMaxBlockSize, int)
{
    sampleRate = newSampleRate;
    maxBlockSize = newMaxBlockSize;
    channels = 2;
    prepared = true;

    const auto ringLength = (size_t) std::max (blockSize, 4096);
    for (auto* rings : { &referenceRing, &inputRing })
        for (auto& ring : *rings)
            ring.assign (ringLength, 0.0f);

    // Successive windows share `overlap` samples: 16 - 4 gives an analysis every 12 samples. The
    // floor of 1 covers an overlap as large as the block.
    hop = std::max (blockSize - overlap, 1);
    holdSamples = (int) (sampleRate * holdMs * 0.001);
    // The slew limit per sample: at 48000 Hz, 24 / 48000 = 0.0005 dB.
    maxStepDb = sampleRate > 0.0 ? (float) (24.0 / sampleRate) : 0.0f;
    resetState();
}

void OutputAdaptiveGainProcessorMVP2::setDefaults() noexcept
{
    blockSize = 16;
    overlap = 4;
    hop = 12;
    rmsSmoother = 0.1f;
    peakSmoother = 0.1f;
    minGainDb = -12.0f;
    maxGainDb = 12.0f;
    ceiling = 1.0f;
    safetyRelease = 0.01f;
    crestComp = 0.8f;
    crestBias = 1.0f;
    exploitAmount = 0.0f;
    deadbandDb = 0.0f;
    holdMs = 0.0f;
    holdSamples = 0;
    referenceMode = 2;
}

void OutputAdaptiveGainProcessorMVP2::resetState() noexcept
{
    for (auto* rings : { &referenceRing, &inputRing })
        for (auto& ring : *rings)
            std::fill (ring.begin(), ring.end(), 0.0f);

    writeIndex = 0;
    hopCounter = 0;
    targetGainDb = 0.0f;
    currentGainDb = 0.0f;
    holdCounter = 0;
    // Makes the next analysis take its levels unsmoothed instead of blending them with the zeros
    // set here.
    analysisValid = false;
    smoothedLevels = {};
    safetyGain = { 1.0f, 1.0f };
}

float OutputAdaptiveGainProcessorMVP2::getCurrentGain (int channel) const noexcept
{
    return ::exp10f (currentGainDb / 20.0f) * safetyGain[(size_t) std::clamp (channel, 0, 1)];
}

void OutputAdaptiveGainProcessorMVP2::process (const float* const* reference, const float* const* input,
                                               float** output, int numChannels, int) noexcept
{
    const auto count = std::clamp (numChannels, 1, 2);

    if (reference == nullptr || input == nullptr || output == nullptr || ! prepared || referenceRing[0].empty())
        return;

    for (int c = 0; c < count; ++c)
        if (reference[c] == nullptr || input[c] == nullptr || output[c] == nullptr)
            return;

    const auto ringLength = (int) referenceRing[0].size();

    for (int c = 0; c < count; ++c)
    {
        referenceRing[(size_t) c][(size_t) writeIndex] = reference[c][0];
        inputRing[(size_t) c][(size_t) writeIndex] = input[c][0];
    }

    // Advanced before the analysis, so the window ending just before writeIndex includes the
    // sample stored above.
    writeIndex = (writeIndex + 1) % ringLength;

    if (++hopCounter >= hop)
    {
        hopCounter = 0;
        performAnalysis();
    }

    auto applied = targetGainDb;
    // Within one step of the target the gain lands on it exactly, so it never overshoots.
    if (std::abs (targetGainDb - currentGainDb) > maxStepDb)
        applied = currentGainDb + (targetGainDb > currentGainDb ? maxStepDb : -maxStepDb);

    currentGainDb = applied;
    const auto gain = ::exp10f (applied / 20.0f);

    auto loudest = 0.0f;
    for (int c = 0; c < count; ++c)
    {
        output[c][0] = input[c][0] * gain;
        loudest = std::max (loudest, std::abs (output[c][0]));
    }

    // The louder channel decides the ceiling gain for both.
    const auto g = softCeilingGain (loudest, ceiling);

    for (int c = 0; c < count; ++c)
    {
        auto& safety = safetyGain[(size_t) c];
        // A drop in g takes effect at once through the min; a rise is blended in. With
        // safetyRelease 0.01, going from 0.5 to 1.0 gives 0.99 + 0.005 = 0.995 after one sample,
        // so a larger value recovers more slowly.
        safety = std::min ((1.0f - safetyRelease) * g + safetyRelease * safety, g);
        output[c][0] *= safety;
    }
}

void OutputAdaptiveGainProcessorMVP2::performAnalysis() noexcept
{
    const auto ringLength = (int) referenceRing[0].size();

    if (blockSize <= 0 || ringLength < blockSize || channels < 1)
        return;

    float levels[4] = {};   // input RMS, input peak, reference RMS, reference peak

    for (size_t c = 0; c < (size_t) std::min (channels, 2); ++c)
    {
        double inputSum = 0.0, referenceSum = 0.0;
        float inputPeak = 0.0f, referencePeak = 0.0f;
        // The oldest sample of the window; with writeIndex 5, a block of 16 and a ring of 4096,
        // -11 wraps to 4085.
        auto index = writeIndex - blockSize;
        if (index < 0)
            index += ringLength;

        for (int i = 0; i < blockSize; ++i)
        {
            const auto x = inputRing[c][(size_t) index];
            const auto r = referenceRing[c][(size_t) index];
            inputSum += (double) x * x;
            referenceSum += (double) r * r;
            inputPeak = std::max (inputPeak, std::abs (x));
            referencePeak = std::max (referencePeak, std::abs (r));
            if (++index == ringLength)
                index = 0;
        }

        // Each level keeps its larger channel value, so RMS and peak may come from different
        // channels, and a silent channel does not pull them down.
        levels[0] = std::max (levels[0], (float) std::sqrt (inputSum / blockSize));
        levels[1] = std::max (levels[1], inputPeak);
        levels[2] = std::max (levels[2], (float) std::sqrt (referenceSum / blockSize));
        levels[3] = std::max (levels[3], referencePeak);
    }

    if (! analysisValid)
    {
        std::copy (std::begin (levels), std::end (levels), smoothedLevels.begin());
        analysisValid = true;
    }
    else
    {
        const auto a = std::clamp (rmsSmoother, 0.0f, 1.0f);
        const auto b = std::clamp (peakSmoother, 0.0f, 1.0f);
        // The smoother is the weight of the old value: 0.1 keeps a tenth of it.
        smoothedLevels[0] = (1.0f - a) * levels[0] + a * smoothedLevels[0];
        smoothedLevels[2] = (1.0f - a) * levels[2] + a * smoothedLevels[2];
        smoothedLevels[1] = (1.0f - b) * levels[1] + b * smoothedLevels[1];
        smoothedLevels[3] = (1.0f - b) * levels[3] + b * smoothedLevels[3];
    }

    const auto [inputRms, inputPeak, referenceRms, referencePeak] = smoothedLevels;
    const auto referenceCrest = referencePeak / (referenceRms + 1.0e-10f);
    auto inputCrest = inputPeak / (inputRms + 1.0e-10f);

    if (referenceMode == 2)
        inputCrest *= std::pow (std::max (crestBias, 1.0e-10f), std::clamp (exploitAmount, 0.0f, 1.0f));

    const auto crestRatio = referenceCrest / (inputCrest + 1.0e-10f);
    const auto levelRatio = referenceRms / (inputRms + 1.0e-10f);
    // With equal RMS, a reference crest of 4, an input crest of 2 and crestComp 0.8, g is (2 - 1)
    // * 0.8 + 1 = 1.8, about 5.1 dB.
    const auto g = ((crestRatio - 1.0f) * crestComp + 1.0f) * levelRatio + 1.0e-10f;
    const auto candidate = 20.0f * std::log10 (std::max (g, 1.0e-10f));

    // Only the crest mismatch counts here, in either direction: ratios of 2 and 0.5 both give
    // about 6 dB.
    const auto distance = std::abs (20.0f * std::log10 (std::max (crestRatio + 1.0e-10f, 1.0e-10f)));

    // Inside the deadband the old target stays until the hold runs out: 240 hold samples at a hop
    // of 12 skip 20 analyses. After that the target updates again, even inside the deadband.
    if (deadbandDb > distance && holdCounter < holdSamples)
    {
        holdCounter += hop;
        return;
    }

    // Only leaving the deadband rearms the hold.
    if (deadbandDb <= distance)
        holdCounter = 0;

    // Ordering the limits keeps std::clamp valid when minGainDb exceeds maxGainDb.
    targetGainDb = std::clamp (candidate, std::min (minGainDb, maxGainDb), std::max (minGainDb, maxGainDb));
}
