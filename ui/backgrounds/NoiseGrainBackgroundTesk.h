#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace SharedVisualization
{
class SharedFFTBuffer;
}

// Background style "Grain B": an audio-reactive spectrum. It reads the processor's output from the shared
// FFT ring (as its background consumer, without locks), analyses it with a 1,024-point FFT and draws a
// mirrored spectrum of small rounded cells over two glows, in the fixed grey colours. In silence, or
// without a ring, its tick slows to 500 ms.
class NoiseGrainBackgroundTesk : public BackgroundStyleBase
{
public:
    explicit NoiseGrainBackgroundTesk (bool still);

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    // Set by the owner after creating the style.
    SharedVisualization::SharedFFTBuffer* sampleRing = nullptr;
    float glowIntensity = 1.0f;

    // Reads what the ring holds (at most 512 frames) and transforms every full 1,024 samples.
    void readRing();

    bool isSpectrumReady() const noexcept { return spectrumReady; }
    float getSpectrumDb (int bin) const noexcept { return spectrumDb[(size_t) bin]; }
    int getCurrentIntervalMs() const noexcept { return currentIntervalMs; }

    static constexpr int fftOrder = 10;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBands = 64;
    static constexpr int maxFramesPerTick = 512;
    static constexpr int quietIntervalMs = 500;

private:
    void tick() override;
    void transform();
    bool hasAudibleSpectrum() const noexcept;
    void updateBandTargets (int n);

    std::array<float, numBands> bandTargets {};
    std::array<float, numBands> bandLevels {};
    juce::dsp::FFT fft { fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) fftSize, juce::dsp::WindowingFunction<float>::hann };
    std::array<float, 2 * fftSize> fftData {};
    std::array<float, fftSize / 2> spectrumDb {};
    std::array<float, fftSize> fifo {};
    std::array<float, fftSize> frameBuffer {};
    int fifoIndex = 0;
    bool spectrumReady = false;
    float levelsPhase = 0.0f;
    bool levelsStepped = false;
    int currentIntervalMs = frameIntervalMs;
};
