#include "ui/painting/StackBlur.h"

#include <array>
#include <vector>

namespace StackBlur
{
namespace
{
constexpr int maxRadius = 254;

struct Tables
{
    std::array<int, maxRadius + 1> mul {};
    std::array<int, maxRadius + 1> shr {};
};

// Each multiplier lies in (256, 512] so that (sum * mul) >> shr divides by the stack's total weight.
Tables makeTables()
{
    Tables t;

    for (int r = 0; r <= maxRadius; ++r)
    {
        const auto divisor = (std::uint64_t) (r + 1) * (std::uint64_t) (r + 1);
        int s = 0;

        while (((std::uint64_t) 1 << s) <= 256 * divisor)
            ++s;

        t.shr[(size_t) r] = s;
        t.mul[(size_t) r] = (int) ((((std::uint64_t) 1 << s) + divisor - 1) / divisor);
    }

    return t;
}

const Tables& tables()
{
    static const Tables t = makeTables();
    return t;
}

// Blurs `count` pixels spaced `step` bytes apart, starting at `line`, channel by channel.
void blurLine (juce::uint8* line, int count, int step, int radius, std::vector<juce::uint32>& stack)
{
    const auto mul = (std::uint64_t) multiplier (radius);
    const auto shr = shift (radius);
    const auto div = 2 * radius + 1;
    const auto last = count - 1;

    for (int channel = 0; channel < 4; ++channel)
    {
        const auto pixel = [&] (int i) { return (juce::uint32) line[(size_t) std::min (i, last) * (size_t) step + (size_t) channel]; };

        std::uint64_t sum = 0, sumIn = 0, sumOut = 0;

        for (int i = 0; i <= radius; ++i)
        {
            const auto p = pixel (0);
            stack[(size_t) i] = p;
            sum += (std::uint64_t) p * (std::uint64_t) (i + 1);
            sumOut += p;
        }

        for (int i = 1; i <= radius; ++i)
        {
            const auto p = pixel (i);
            stack[(size_t) (i + radius)] = p;
            sum += (std::uint64_t) p * (std::uint64_t) (radius + 1 - i);
            sumIn += p;
        }

        auto stackPointer = radius;
        auto ahead = std::min (radius, last);

        for (int x = 0; x < count; ++x)
        {
            line[(size_t) x * (size_t) step + (size_t) channel] = (juce::uint8) ((sum * mul) >> shr);
            sum -= sumOut;

            auto start = stackPointer + div - radius;

            if (start >= div)
                start -= div;

            sumOut -= stack[(size_t) start];

            if (ahead < last)
                ++ahead;

            const auto incoming = pixel (ahead);
            stack[(size_t) start] = incoming;
            sumIn += incoming;
            sum += sumIn;

            if (++stackPointer >= div)
                stackPointer = 0;

            const auto outgoing = stack[(size_t) stackPointer];
            sumOut += outgoing;
            sumIn -= outgoing;
        }
    }
}
} // namespace

int multiplier (int radius) noexcept { return tables().mul[(size_t) juce::jlimit (0, maxRadius, radius)]; }
int shift (int radius) noexcept { return tables().shr[(size_t) juce::jlimit (0, maxRadius, radius)]; }

void apply (juce::Image& image, int radius)
{
    if (! image.isValid() || image.getWidth() < 1 || image.getHeight() < 1 || radius < 1)
        return;

    radius = std::min (radius, maxRadius);
    jassert (image.getFormat() == juce::Image::ARGB);

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    std::vector<juce::uint32> stack ((size_t) (2 * radius + 1));

    for (int y = 0; y < data.height; ++y)
        blurLine (data.getLinePointer (y), data.width, data.pixelStride, radius, stack);

    for (int x = 0; x < data.width; ++x)
        blurLine (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, stack);
}
} // namespace StackBlur
