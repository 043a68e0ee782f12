#pragma once

#include <array>
#include <cstddef>

// What one limiter-family pass gives back for one sample: per band and channel an output value (its meaning
// depends on the family) and the linear gain, 1.0 meaning no reduction. Band-major: band 0 left, band 0
// right, band 1 left, ... Single-band passes fill band 0 only.
struct PassResult
{
    static constexpr int numBands = 4;
    static constexpr int numChannels = 2;

    std::array<float, numBands * numChannels> outputs {};
    std::array<float, numBands * numChannels> bandGains { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };

    float& output (int band, int channel) noexcept { return outputs[(size_t) (band * numChannels + channel)]; }
    float& gain (int band, int channel) noexcept { return bandGains[(size_t) (band * numChannels + channel)]; }
    float gain (int band, int channel) const noexcept { return bandGains[(size_t) (band * numChannels + channel)]; }
};
