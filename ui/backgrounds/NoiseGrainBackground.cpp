#include "ui/backgrounds/NoiseGrainBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

struct Glow
{
    float x, y, swayX, swayY, phase, speed, radius;
    const juce::Colour* colour;
    float alpha;
};

const Glow glows[5] = { { 0.3f, 0.3f, 0.2f, 0.15f, 0.0f, 0.15f, 0.4f, &A::RADIAL_LARGE, 0.15f },
                        { 0.7f, 0.5f, 0.15f, 0.2f, 1.0f, 0.12f, 0.35f, &A::RADIAL_MEDIUM_2, 0.12f },
                        { 0.5f, 0.7f, 0.18f, 0.12f, 2.0f, 0.18f, 0.3f, &A::RADIAL_SMALL, 0.1f },
                        { 0.2f, 0.6f, 0.12f, 0.18f, 0.5f, 0.14f, 0.25f, &A::DODGE_PRIMARY, 0.08f },
                        { 0.8f, 0.2f, 0.1f, 0.15f, 1.5f, 0.16f, 0.28f, &A::WAVY_SET_2, 0.1f } };

constexpr juce::uint32 seedFor (int index) noexcept { return (juce::uint32) index * 7919u + 12345u; }
} // namespace

NoiseGrainBackground::NoiseGrainBackground (bool isStill) : BackgroundStyleBase (isStill) {}

void NoiseGrainBackground::resized()
{
    currentNoiseImage = {};
    nextNoiseImage = {};
    currentNoiseIndex = nextNoiseIndex = -1;
    repaint();
}

float NoiseGrainBackground::nextRandom() const noexcept
{
    noiseRandomState = noiseRandomState * 1103515245u + 12345u;
    return (float) ((noiseRandomState >> 16) & 0x7FFFu) / 32768.0f;
}

void NoiseGrainBackground::renderNoiseToImage (juce::Image& image, int w, int h, unsigned int seed) const
{
    if (image.isValid() && image.getWidth() == w && image.getHeight() == h)
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, w, h, true);

    noiseRandomState = seed;
    const juce::Colour palette[5] = { A::OVERLAY_GRAD_1, A::DODGE_PRIMARY, A::WAVY_SET_2, A::RADIAL_UPPER_1, TemplateConstantsV2::Text::PRIMARY };
    const auto pick = [&palette] (float d) { return palette[std::min (4, (int) (5.0f * d))]; };

    {
        // Tens of thousands of 3 x 3 cells: blended straight into the pixels, as a solid fill would blend them.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int r = 0; r <= h / 3; ++r)
        {
            for (int c = 0; c <= w / 3; ++c)
            {
                if (nextRandom() > 0.08f)
                    continue;

                const auto d2 = nextRandom(), d3 = nextRandom(), d4 = nextRandom();
                auto alpha = 0.03f + 0.08f * d2;

                if (d3 > 0.9f)
                    alpha *= 2.5f;

                const auto colour = withAlpha (pick (d4), alpha).getPixelARGB();

                for (int y = 3 * r; y < std::min (h, 3 * r + 3); ++y)
                    for (int x = 3 * c; x < std::min (w, 3 * c + 3); ++x)
                        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->blend (colour);
            }
        }
    }

    juce::Graphics g (image);

    noiseRandomState = seed + 42000u;

    if ((juce::int64) w * h < 8000)
        return;

    const auto speckles = (int) ((juce::int64) w * h / 8000);

    for (int i = 0; i < speckles; ++i)
    {
        const auto d1 = nextRandom(), d2 = nextRandom(), d3 = nextRandom(), d4 = nextRandom(), d5 = nextRandom();
        const auto size = 2.0f + 4.0f * d3;
        g.setColour (withAlpha (pick (d5), 0.02f + 0.06f * d4));
        g.fillEllipse (d1 * (float) w, d2 * (float) h, size, size);
    }
}

void NoiseGrainBackground::paint (juce::Graphics& g)
{
    using std::sin, std::cos;
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) w, H = (float) h;
    const auto T = radiansOf (animationPhase);

    beginFrame (g, A::BASE);

    for (int i = 0; i < 5; ++i)
    {
        const auto& spot = glows[i];
        const auto theta = T * spot.speed + spot.phase;
        glow (g, *spot.colour, spot.alpha * (0.7f + 0.6f * (0.5f + 0.5f * sin (0.5f * (float) i + 0.3f * T))),
              (spot.x + spot.swayX * sin (theta)) * W, (spot.y + spot.swayY * cos (0.8f * theta)) * H, spot.radius * W, w, h);
    }

    if (w > 0 && h > 0)
    {
        const auto F = T / 6.2831855f * 60.0f * 0.25f;
        const auto m = (int) F;
        const auto q = F - (float) m;
        auto blend = 0.0f;

        if (q > 0.85f)
            blend = 1.0f;
        else if (q >= 0.15f)
        {
            const auto x = (q - 0.15f) / 0.7f;
            blend = x * x * (3.0f - 2.0f * x);
        }

        if (currentNoiseIndex != m && nextNoiseIndex == m)
        {
            std::swap (currentNoiseImage, nextNoiseImage);
            std::swap (currentNoiseIndex, nextNoiseIndex);
        }

        if (currentNoiseIndex != m)
        {
            renderNoiseToImage (currentNoiseImage, w, h, seedFor (m));
            currentNoiseIndex = m;
        }

        if (nextNoiseIndex != m + 1)
        {
            renderNoiseToImage (nextNoiseImage, w, h, seedFor (m + 1));
            nextNoiseIndex = m + 1;
        }

        if (blend < 1.0f && currentNoiseImage.isValid())
        {
            g.setOpacity (1.0f - blend);
            g.drawImageAt (currentNoiseImage, 0, 0);
        }

        if (blend > 0.0f && nextNoiseImage.isValid())
        {
            g.setOpacity (blend);
            g.drawImageAt (nextNoiseImage, 0, 0);
        }

        g.setOpacity (1.0f);

        const auto y = std::fmod (100.0f * T, H + 20.0f) - 10.0f;
        g.setGradientFill (juce::ColourGradient (A::OVERLAY_GRAD_1.withAlpha ((juce::uint8) 0), 0.0f, y - 10.0f,
                                                 A::OVERLAY_GRAD_1.withAlpha ((juce::uint8) 8), 0.0f, y, false));
        g.fillRect (0, (int) (y - 10.0f), w, 20);
    }

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
