/*
 * Recolours artwork in two steps linked only by the SampledAnchors value. sampleAnchors sorts
 * sampled pixels into a ring of hue bins, weighted by saturation times brightness, and turns the
 * strongest bin and the strongest one well away from it into anchors, or splits a lone hue family
 * by brightness. recolor derives a hue shift and a saturation ratio from each anchor and its
 * target, then blends the two per pixel by hue distance. An anchor of weight 0 makes recolor hand
 * back its input, so a failed sampling can be passed on unchecked.
 */
#include "ui/backgrounds/BackgroundImageRecolorer.h"

#include <array>
#include <cmath>

namespace BackgroundImageRecolorer
{
namespace
{
constexpr int numBins = 36;
constexpr float minimumWeight = 0.04f;

// hue, saturation and brightness are sums weighted by `weight`, not means: divide by `weight`
// before use, and only when it is above 0.
struct Bin
{
    double weight = 0, hue = 0, saturation = 0, brightness = 0;
    int count = 0;
};

struct Hsb
{
    float h, s, v;
};

Hsb hsbOf (juce::Colour c) noexcept
{
    Hsb out;
    c.getHSB (out.h, out.s, out.v);
    return out;
}

// The shortest signed way round the hue circle for a difference within -1..1: from 0.05 to 0.95 is
// 0.9, which becomes -0.1.
float wrapHalf (float d) noexcept
{
    if (d > 0.5f)
        return d - 1.0f;
    if (d < -0.5f)
        return d + 1.0f;
    return d;
}

float wrapUnit (float h) noexcept
{
    while (h < 0.0f)
        h += 1.0f;
    while (h >= 1.0f)
        h -= 1.0f;
    return h;
}

float circularHueDistance (float a, float b) noexcept
{
    const auto d = std::abs (a - b);
    return d > 0.5f ? 1.0f - d : d;
}

Anchor makeAnchor (float hue, float saturation, float brightness, float weight)
{
    Anchor a;
    a.hue = hue;
    a.saturation = juce::jlimit (0.0f, 1.0f, saturation);
    a.brightness = juce::jlimit (0.0f, 1.0f, brightness);
    a.weight = weight;
    a.colour = juce::Colour (a.hue, a.saturation, a.brightness, (juce::uint8) 255);
    return a;
}

template <typename Visit>
void forEachSample (const juce::Image& image, int step, Visit&& visit)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // A step of 0 or less would keep the loops below from ever advancing.
    step = std::max (1, step);

    for (int y = 0; y < data.height; y += step)
        for (int x = 0; x < data.width; x += step)
        {
            const auto c = hsbOf (data.getPixelColour (x, y));
            const auto w = c.s * c.v;

            if (w >= minimumWeight)
                visit (c, w);
        }
}

// Returns -1 when no bin qualifies. Distance runs round the ring: with bin 0 excluded, bin 34 is 2
// away and skipped, bin 33 is 3 away and allowed.
int strongestBin (const std::array<Bin, numBins>& bins, int exclude)
{
    auto best = -1;
    auto bestWeight = 0.0;

    for (int i = 0; i < numBins; ++i)
    {
        if (exclude >= 0)
        {
            const auto d = std::abs (i - exclude);
            if (std::min (d, numBins - d) < 3)
                continue;
        }

        if (bins[(size_t) i].weight > bestWeight)
        {
            bestWeight = bins[(size_t) i].weight;
            best = i;
        }
    }

    return best;
}

// Pools a bin with its two neighbours. Centres at least 3 bins apart never share one: 4 and 7 pool
// 3..5 and 6..8.
Anchor anchorFromBins (const std::array<Bin, numBins>& bins, int centreBin)
{
    const auto centre = ((float) centreBin + 0.5f) / (float) numBins;
    double W = 0, S = 0, B = 0, H = 0;

    for (int offset = -1; offset <= 1; ++offset)
    {
        const auto& bin = bins[(size_t) ((centreBin + offset + numBins) % numBins)];

        // An empty bin has weight 0 and would divide by zero below.
        if (bin.count == 0)
            continue;

        W += bin.weight;
        S += bin.saturation;
        B += bin.brightness;
        // Means are unwrapped around the centre before averaging. For centre bin 0, a neighbour's
        // mean of 0.98 counts as -0.02, so reds on both sides of 0 do not average to cyan.
        const auto mean = (float) (bin.hue / bin.weight);
        H += (double) (centre + wrapHalf (mean - centre)) * bin.weight;
    }

    return makeAnchor (wrapUnit ((float) (H / W)), (float) (S / W), (float) (B / W), (float) W);
}

// Used when no second hue family exists: a second pass over the image parts the family at
// brightness 0.35. A side without samples stays at weight 0, which makes recolor return its input.
SampledAnchors splitOneFamily (const juce::Image& image, int step, int primaryBin)
{
    const auto centre = ((float) primaryBin + 0.5f) / (float) numBins;
    Bin darkSum, lightSum;

    forEachSample (image, step, [&] (const Hsb& c, float w)
    {
        if (circularHueDistance (c.h, centre) > 0.1f)
            return;

        auto& group = c.v < 0.35f ? darkSum : lightSum;
        group.weight += w;
        group.hue += c.h * w;
        group.saturation += c.s * w;
        group.brightness += c.v * w;
        ++group.count;
    });

    const auto anchorOf = [] (const Bin& group)
    {
        if (group.weight <= 0.0)
            return Anchor {};

        return makeAnchor (juce::jlimit (0.0f, 1.0f, (float) (group.hue / group.weight)), (float) (group.saturation / group.weight),
                           (float) (group.brightness / group.weight), (float) group.weight);
    };

    return { anchorOf (darkSum), anchorOf (lightSum) };
}
} // namespace

SampledAnchors sampleAnchors (const juce::Image& image, int step)
{
    if (! image.isValid())
        return {};

    std::array<Bin, numBins> bins {};

    forEachSample (image, step, [&bins] (const Hsb& c, float w)
    {
        // Hue 0.5 lands in bin 18; the limit keeps a hue of exactly 1.0 in bin 35 instead of past
        // the end.
        auto& bin = bins[(size_t) juce::jlimit (0, numBins - 1, (int) std::floor (c.h * (float) numBins))];
        bin.weight += w;
        bin.hue += c.h * w;
        bin.saturation += c.s * w;
        bin.brightness += c.v * w;
        ++bin.count;
    });

    const auto primary = strongestBin (bins, -1);

    if (primary < 0)
        return {};

    const auto secondary = strongestBin (bins, primary);

    if (secondary < 0)
        return splitOneFamily (image, step, primary);

    const auto first = anchorFromBins (bins, primary);
    const auto second = anchorFromBins (bins, secondary);

    if (first.brightness <= second.brightness)
        return { first, second };

    return { second, first };
}

juce::Image recolor (const juce::Image& image, const SampledAnchors& anchors, juce::Colour targetDark, juce::Colour targetLight,
                     float brightnessGain, const std::atomic<bool>* cancel)
{
    if (image.isNull())
        return {};

    // Saturation is a divisor further down, so a nearly grey anchor is refused.
    const auto usable = [] (const Anchor& a) { return a.weight > 0.0f && a.saturation > 0.01f; };

    // The returned image shares its pixels with the input; drawing into it would change both.
    if (! usable (anchors.dark) || ! usable (anchors.light))
        return image;

    const auto targetOf = [] (juce::Colour c)
    {
        auto t = hsbOf (c);
        if (t.s <= 0.0f)
            t.h = 0.0f;
        return t;
    };

    const auto darkTarget = targetOf (targetDark), lightTarget = targetOf (targetLight);
    // Takes the short way round: from an anchor at 0.9 to a target at 0.1 the shift is +0.2, not
    // -0.8.
    const auto shiftDark = wrapHalf (darkTarget.h - anchors.dark.hue);
    const auto shiftLight = wrapHalf (lightTarget.h - anchors.light.hue);
    const auto ratioDark = darkTarget.s / anchors.dark.saturation;
    const auto ratioLight = lightTarget.s / anchors.light.saturation;
    const auto hasAlpha = image.hasAlphaChannel();

    auto copy = image.createCopy();
    juce::Image::BitmapData data (copy, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
    {
        if (cancel != nullptr && cancel->load (std::memory_order_relaxed))
            return {};

        for (int x = 0; x < data.width; ++x)
        {
            const auto pixel = data.getPixelColour (x, y);
            const auto alpha = pixel.getAlpha();
            const auto c = hsbOf (pixel);
            // Near grey or black, rounding in the channels decides the hue, so shifting it would
            // produce stray colour.
            const auto chromatic = std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() }) != 0 && c.s >= 0.02f && c.v >= 0.005f;

            if (chromatic)
            {
                const auto dDark = circularHueDistance (c.h, anchors.dark.hue);
                const auto dLight = circularHueDistance (c.h, anchors.light.hue);
                // Closeness falls off as a bell curve: distances 0.08 and 0.16 give about 0.61 and
                // 0.14, or shares of 0.82 and 0.18 once divided by their sum.
                auto wDark = std::exp (-78.125f * dDark * dDark);
                auto wLight = std::exp (-78.125f * dLight * dLight);
                const auto sum = wDark + wLight;

                // A hue far from both anchors, such as 0.45 from each, has no meaningful share and
                // only gets the brightness gain.
                if (sum > 0.000001f)
                {
                    wDark /= sum;
                    wLight /= sum;
                    const auto hue = wrapUnit (c.h + wDark * shiftDark + wLight * shiftLight);
                    const auto saturation = juce::jlimit (0.0f, 1.0f, c.s * (wDark * ratioDark + wLight * ratioLight));
                    const auto brightness = juce::jlimit (0.0f, 1.0f, c.v * brightnessGain);
                    data.setPixelColour (x, y, juce::Colour (hue, saturation, brightness, hasAlpha ? alpha : (juce::uint8) 255));
                    // Falling through would overwrite the recoloured pixel with the original one
                    // at scaled brightness.
                    continue;
                }
            }

            if (brightnessGain != 1.0f)
                data.setPixelColour (x, y, pixel.withMultipliedBrightness (brightnessGain));
        }
    }

    return copy;
}
} // namespace BackgroundImageRecolorer
