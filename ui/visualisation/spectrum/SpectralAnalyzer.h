#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The spectrum's and the spectrogram's analysis: five channel views of a stereo signal, each a level curve
// of numDisplayPoints points on a logarithmic axis from 20 Hz towards 20 kHz, averaged and given attack and
// release. Fed one frame at a time on the message thread by the graph drains, never on the audio thread.
class SpectralAnalyzer
{
public:
    enum ChannelView { stereo = 0, left, right, mid, sides, numViews };

    struct Settings
    {
        int order;
        float averagingTime, averagingWeight, attack, release;
    };

    static constexpr Settings spectrumDefaults { 11, 0.05f, 0.3f, 0.8111244f, 0.2834687f };
    static constexpr Settings spectrogramDefaults { 10, 0.3f, 0.05404055f, 0.8111244f, 0.2834687f };

    static constexpr float floorDb = -100.0f;

    explicit SpectralAnalyzer (Settings defaults = spectrumDefaults);

    // One stereo frame; returns true when it completed an analysis frame.
    bool pushSample (float leftSample, float rightSample);

    void reset();
    void reconfigure (int newOrder, int newWindowType);
    void setWindowType (int newWindowType);

    void setEnabled (bool shouldBeEnabled);
    bool isEnabled() const noexcept { return analysisEnabled; }

    void setSampleRate (double newRate) { if (newRate > 0.0) sampleRate = newRate; }
    double getSampleRate() const noexcept { return sampleRate; }

    // Choice index k of "fft_averaging"/"spectrogram_averaging", "fft_attack", "fft_release"/"spectrogram_release".
    bool setAveragingChoice (int k);
    bool setAttackChoice (int k);
    bool setReleaseChoice (int k);

    float getAveragingWeight() const noexcept { return averagingWeight.load (std::memory_order_relaxed); }
    float getAttackCoefficient() const noexcept { return attackCoefficient.load (std::memory_order_relaxed); }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient.load (std::memory_order_relaxed); }
    // tau in seconds; the per-frame weight is 1 - exp(-(1/60)/tau).
    void setAveragingTime (float tau) noexcept;
    float getAveragingTime() const noexcept { return averagingTime.load (std::memory_order_relaxed); }
    void setAttackCoefficient (float c) noexcept { attackCoefficient.store (c, std::memory_order_relaxed); }
    void setReleaseCoefficient (float c) noexcept { releaseCoefficient.store (c, std::memory_order_relaxed); }

    int getOrder() const noexcept { return fftOrder; }
    int getFftSize() const noexcept { return fftSize; }
    int getHopSize() const noexcept { return hopSize; }
    int getNumPoints() const noexcept { return numDisplayPoints; }
    int getWindowType() const noexcept { return windowType; }
    int64_t getFramesAnalysed() const noexcept { return framesAnalysed; }

    const std::vector<float>& getLevels (int view) const { return ballisticDb[(size_t) view]; }
    const std::vector<float>& getSmoothed (int view) const { return smoothedDb[(size_t) view]; }
    // m(k) of the last analysed frame, bins 0 .. N/2.
    const std::vector<float>& getBinMagnitudes (int view) const { return fftWorkBuffers[(size_t) view]; }
    bool hasData (int view) const { return channelHasData[(size_t) view]; }

    static float pointFrequency (int point, int numPoints);
    static int hopSizeFor (int fftSize);
    static float levelFactorFor (int fftSize);
    static float binGainFor (int fftSize);

    static const std::array<float, 8> averagingTimes;
    static const std::array<float, 8> averagingWeights;
    static const std::array<float, 8> attackCoefficients;
    static const std::array<float, 11> releaseCoefficients;

    std::recursive_mutex& getLock() noexcept { return analysisLock; }

private:
    void analyseFrame();
    void analysePair (int a, int b);
    void updateLevels (int c);
    void makeWindow();
    void makePointTable();

    int fftOrder, fftSize, numDisplayPoints;
    std::unique_ptr<juce::dsp::FFT> forwardFFT;
    std::vector<float> window;
    std::vector<juce::dsp::Complex<float>> pairInput, pairOutput;
    float windowEnergy = 1.0f;
    int windowType = 2;
    std::array<std::vector<float>, numViews> channelInputs, fftWorkBuffers, smoothedDb, ballisticDb;
    std::array<bool, numViews> channelHasData { true, true, true, true, true };
    int writePosition = 0;
    double sampleRate = 44100.0;
    std::atomic<float> averagingTime, averagingWeight, attackCoefficient, releaseCoefficient;
    bool analysisEnabled = true;
    std::recursive_mutex analysisLock;
    int hopSize;
    int64_t framesAnalysed = 0;
    std::vector<int> pointBins;
    std::vector<float> pointFractions;
    int pointTableSize = 0;
    double pointTableRate = 0.0;
};
