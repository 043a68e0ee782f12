/*
 * Draws five drifting glows, a grain that crossfades between two cached noise images, a faint
 * moving band and a dark overlay. The grain is pseudo-random but repeatable: the animation phase
 * gives an image index and the index gives the seed. paint holds the images for the current and
 * the next index and renders anew only when the index, the size or the drawing scale changes.
 * noiseRandomState is shared by all draws and reseeded within each rendering, so two renderings
 * must not overlap.
 */
#include "ui/backgrounds/NoiseGrainBackground.h"

#include "ui/backgrounds/BackgroundPaint.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace A = TemplateConstantsV2::Atmospheric;
using namespace BackgroundPaint;

struct Glow
{
    // Positions and sways are fractions of the component's width and height, and the radius is a
    // fraction of the width. The phase is in radians and keeps the glows from moving in step.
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

// An index of -1 marks an image as absent, so the next paint renders both at the new size.
void NoiseGrainBackground::resized()
{
    currentNoiseImage = {};
    nextNoiseImage = {};
    currentNoiseIndex = nextNoiseIndex = -1;
    repaint();
}

float NoiseGrainBackground::nextRandom() const noexcept
{
    // A linear congruential generator that relies on unsigned wrap-around. The low bits of such a
    // generator repeat quickly, so bits 16 to 30 are used; the result is at least 0 and below 1.
    noiseRandomState = noiseRandomState * 1103515245u + 12345u;
    return (float) ((noiseRandomState >> 16) & 0x7FFFu) / 32768.0f;
}

// `scale` changes only the pixel size of the image. The cells and speckles are counted in
// component units, so the same seed gives the same pattern at each scale.
void NoiseGrainBackground::renderNoiseToImage (juce::Image& image, int w, int h, unsigned int seed, float scale) const
{
    const auto pw = juce::jmax (1, juce::roundToInt ((float) w * scale)), ph = juce::jmax (1, juce::roundToInt ((float) h * scale));

    if (image.isValid() && image.getWidth() == pw && image.getHeight() == ph)
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, pw, ph, true);

    noiseRandomState = seed;
    const juce::Colour palette[5] = { A::OVERLAY_GRAD_1, A::DODGE_PRIMARY, A::WAVY_SET_2, A::RADIAL_UPPER_1, TemplateConstantsV2::Text::PRIMARY };
    const auto pick = [&palette] (float d) { return palette[std::min (4, (int) (5.0f * d))]; };

    {
        // Tens of thousands of 3 x 3 cells: blended straight into the pixels, as a solid fill would blend them.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        // The pixels [first, end) a cell's span touches, and how much of each. A cell stays at least a pixel
        // wide, as it shows when the full grain is drawn reduced.
        const auto cover = [scale] (int cell, int limit, int& first, int& end, float* share)
        {
            const auto width = juce::jmax (1.0f, 3.0f * scale);
            // Centres the possibly widened cell on its true middle. At scale 0.2, cell 4 has its
            // centre at 2.7 and spans 2.2 to 3.2, so pixels 2 and 3 get shares of 0.8 and 0.2.
            const auto from = juce::jmax (0.0f, 3.0f * scale * ((float) cell + 0.5f) - 0.5f * width), to = from + width;
            first = (int) from;
            end = juce::jmin (limit, (int) std::ceil (to));
            // Below full scale a cell is less than 3 pixels wide and touches at most 4, which is
            // the size of the share arrays.
            for (int p = first; p < end && p - first < 4; ++p)
                share[p - first] = juce::jmin ((float) p + 1.0f, to) - juce::jmax ((float) p, from);
        };

        for (int r = 0; r <= h / 3; ++r)
        {
            for (int c = 0; c <= w / 3; ++c)
            {
                // About 8 % of the cells are drawn. A skipped cell uses one random number and a
                // drawn one four, so adding, removing or reordering a draw changes the whole
                // pattern.
                if (nextRandom() > 0.08f)
                    continue;

                const auto d2 = nextRandom(), d3 = nextRandom(), d4 = nextRandom();
                auto alpha = 0.03f + 0.08f * d2;

                // About a tenth of the drawn cells stand out: the usual alpha of 0.03 to 0.11
                // becomes at most 0.275.
                if (d3 > 0.9f)
                    alpha *= 2.5f;

                // The premultiplied form is what an ARGB image stores, as the direct blending
                // below requires.
                const auto colour = withAlpha (pick (d4), alpha).getPixelARGB();

                if (scale >= 1.0f)
                {
                    // At full scale the cell edges fall on whole pixels, so no coverage is needed;
                    // the bounds clip the last, partial cells.
                    for (int y = 3 * r; y < std::min (ph, 3 * r + 3); ++y)
                        for (int x = 3 * c; x < std::min (pw, 3 * c + 3); ++x)
                            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->blend (colour);
                    continue;
                }

                int x0, x1, y0, y1;
                float xShare[4] {}, yShare[4] {};
                cover (c, pw, x0, x1, xShare);
                cover (r, ph, y0, y1, yShare);

                // A pixel's coverage is the product of both shares: 0.8 across and 0.5 down blend
                // with 102 of 255.
                for (int y = y0; y < juce::jmin (y1, y0 + 4); ++y)
                    for (int x = x0; x < juce::jmin (x1, x0 + 4); ++x)
                        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))
                            ->blend (colour, (juce::uint32) juce::roundToInt (255.0f * xShare[x - x0] * yShare[y - y0]));
            }
        }
    }

    // The direct pixel access has ended with the block above before a graphics context opens on
    // the same image.
    juce::Graphics g (image);

    if (scale < 1.0f)
        g.addTransform (juce::AffineTransform::scale ((float) pw / (float) w, (float) ph / (float) h));

    // Reseeding makes the speckles independent of how many numbers the cells consumed.
    noiseRandomState = seed + 42000u;

    if ((juce::int64) w * h < 8000)
        return;

    // One speckle per 8000 square units, so 1920 x 1080 gives 259. The product is formed in 64
    // bits so that a large size cannot overflow an int.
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
        // Each glow pulses between 0.7 and 1.3 times its alpha, offset by half a radian from the
        // one before.
        glow (g, *spot.colour, spot.alpha * (0.7f + 0.6f * (0.5f + 0.5f * sin (0.5f * (float) i + 0.3f * T))),
              (spot.x + spot.swayX * sin (theta)) * W, (spot.y + spot.swayY * cos (0.8f * theta)) * H, spot.radius * W, w, h);
    }

    if (w > 0 && h > 0)
    {
        // T advances the grain by 15 images per full turn. Half a turn gives F = 7.5: image 7,
        // halfway to image 8.
        const auto F = T / 6.2831855f * 60.0f * 0.25f;
        const auto m = (int) F;
        const auto q = F - (float) m;
        auto blend = 0.0f;

        // The current image is held up to q = 0.15 and the next one from 0.85 on, with a
        // smoothstep between. The next image is thus fully shown before it becomes the current
        // one, and the change of index is invisible.
        if (q > 0.85f)
            blend = 1.0f;
        else if (q >= 0.15f)
        {
            const auto x = (q - 0.15f) / 0.7f;
            blend = x * x * (3.0f - 2.0f * x);
        }

        // The grain at the resolution this paint draws at (a reduced frame, a preview), never finer.
        const auto scale = juce::jlimit (0.05f, 1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

        // Only the indices are reset; renderNoiseToImage replaces a buffer whose pixel size no
        // longer fits. The tolerance avoids rendering again for tiny differences in scale.
        if (std::abs (scale - noiseScale) > 0.01f)
        {
            noiseScale = scale;
            currentNoiseIndex = nextNoiseIndex = -1;
        }

        // When the index moves on by one, the image prepared as next becomes the current one and
        // only one new image is rendered, into the old buffer. After a larger jump both are
        // rendered.
        if (currentNoiseIndex != m && nextNoiseIndex == m)
        {
            std::swap (currentNoiseImage, nextNoiseImage);
            std::swap (currentNoiseIndex, nextNoiseIndex);
        }

        if (currentNoiseIndex != m)
        {
            renderNoiseToImage (currentNoiseImage, w, h, seedFor (m), noiseScale);
            currentNoiseIndex = m;
        }

        if (nextNoiseIndex != m + 1)
        {
            renderNoiseToImage (nextNoiseImage, w, h, seedFor (m + 1), noiseScale);
            nextNoiseIndex = m + 1;
        }

        const auto drawNoise = [&g, w, h] (const juce::Image& noise, float opacity)
        {
            g.setOpacity (opacity);

            // A reduced image is stretched back to the component's size; one of equal size is
            // drawn pixel for pixel.
            if (noise.getWidth() == w && noise.getHeight() == h)
                g.drawImageAt (noise, 0, 0);
            else
                g.drawImageTransformed (noise, juce::AffineTransform::scale ((float) w / (float) noise.getWidth(), (float) h / (float) noise.getHeight()));
        };

        if (blend < 1.0f && currentNoiseImage.isValid())
            drawNoise (currentNoiseImage, 1.0f - blend);

        if (blend > 0.0f && nextNoiseImage.isValid())
            drawNoise (nextNoiseImage, blend);

        g.setOpacity (1.0f);

        // The band moves down from -10 to H + 10 and wraps, so it enters and leaves outside the
        // component. With H = 300 and T = 2, y is 190.
        const auto y = std::fmod (100.0f * T, H + 20.0f) - 10.0f;
        // The gradient rises from transparent at y - 10 to alpha 8 at y and keeps that value for
        // the lower half of the 20-unit strip.
        g.setGradientFill (juce::ColourGradient (A::OVERLAY_GRAD_1.withAlpha ((juce::uint8) 0), 0.0f, y - 10.0f,
                                                 A::OVERLAY_GRAD_1.withAlpha ((juce::uint8) 8), 0.0f, y, false));
        g.fillRect (0, (int) (y - 10.0f), w, 20);
    }

    g.setColour (A::DARK_OVERLAY);
    g.fillRect (0, 0, w, h);
}
