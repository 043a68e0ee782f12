/*
 * Keeps a finished picture of a style component, so that repaints caused by other things need not
 * draw the style again, and limits how often a new one is made. invalidateAll() either marks the
 * picture stale or holds the request back; deliverHeldFrame() later repeats the test and asks the
 * style to repaint. paint() renders a stale picture at reduced size, stretches it to physical
 * pixels and draws it. How soon the next frame is due depends on the picture's size and on whether
 * something else was moving lately.
 */
#include "ui/backgrounds/BackgroundFrameCache.h"

#include "ui/painting/OpaqueCover.h"
#include "ui/painting/VisibleImagePart.h"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

BackgroundFrameCache::BackgroundFrameCache (juce::Component& styleToDraw) : BackgroundFrameCache (styleToDraw, Pacing(), {}) {}

// Without a clock the high-resolution millisecond counter is used; a clock passed in must count
// milliseconds too, as the intervals do.
BackgroundFrameCache::BackgroundFrameCache (juce::Component& styleToDraw, Pacing pacingToUse, Clock clockToUse)
    : style (styleToDraw),
      pacing (pacingToUse),
      clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

BackgroundFrameCache::~BackgroundFrameCache()
{
    holdBack.stop();
}

float BackgroundFrameCache::renderScaleFor (int width, int height, const Pacing& limits) noexcept
{
    const auto pixels = (double) juce::jmax (1, width) * (double) juce::jmax (1, height);
    // The root is there because the scale applies to both sides: with a limit of 250,000 pixels, a
    // 1000 x 1000 picture gets 0.5 and is drawn at 500 x 500.
    return (float) juce::jmin ((double) limits.maxRenderScale, std::sqrt (limits.maxRenderPixels / pixels));
}

double BackgroundFrameCache::currentIntervalMs() const noexcept
{
    if (clock() - lastOtherMotionAt < pacing.motionHoldMs)
        return pacing.activeIntervalMs;

    const auto pixels = (double) picture.getWidth() * (double) picture.getHeight();
    // A picture of twice largePixels waits twice as long, up to largeIdleGrowth. Before the first
    // picture the pixel count is 0 and the factor is 1.
    return pacing.idleIntervalMs * juce::jlimit (1.0, pacing.largeIdleGrowth, pixels / pacing.largePixels);
}

bool BackgroundFrameCache::invalidateAll()
{
    const auto now = clock();

    // The order matters: skipsLateFrame() changes the state, so it may run only for a frame that
    // is already due.
    if (now < nextFrameAt || skipsLateFrame (now))
    {
        holdUntilDue (now);
        return false;
    }

    stale = true;
    held = skippedLast = false;
    // Counted from now and not from the missed due time, so a delay is not followed by a burst of
    // frames.
    nextFrameAt = now + currentIntervalMs();
    holdBack.stop();
    return true;
}

void BackgroundFrameCache::holdUntilDue (double now)
{
    held = true;

    // Further requests join the wait already running. Rounding up keeps it from ending early: 12.3
    // ms becomes 13.
    if (! holdBack.isRunning())
        holdBack.start (juce::jmax (1, (int) std::ceil (nextFrameAt - now)));
}

void BackgroundFrameCache::deliverHeldFrame()
{
    // Makes the wait a single shot, and lets holdUntilDue() start a new one, which it would not do
    // while this is running.
    holdBack.stop();

    if (! held)
        return;

    const auto now = clock();

    if (now < nextFrameAt || skipsLateFrame (now))
    {
        holdUntilDue (now);
        return;
    }

    // Cleared before the repaint, so that an invalidateAll() it brings about is not taken for a
    // late held frame and skipped.
    held = false;
    style.repaint();
}

bool BackgroundFrameCache::skipsLateFrame (double now)
{
    // A held frame should have gone out when it came due; this much later, the message thread is busy:
    // let this frame go rather than add to its load, but never two in a row.
    if (! held || skippedLast || now - nextFrameAt <= pacing.lateMs)
        return false;

    skippedLast = true;
    ++skippedFrames;
    // The skipped frame costs a full interval. held stays set, so the callers go on waiting and
    // the request is not lost.
    nextFrameAt = now + currentIntervalMs();
    return true;
}

void BackgroundFrameCache::renderFrame (juce::Point<int> pictureSize)
{
    const auto scale = renderScaleFor (pictureSize.x, pictureSize.y, pacing);
    // Cutting off the fraction could give 0 for a tiny picture, and an image needs at least one
    // pixel.
    const auto w = juce::jmax (1, (int) ((float) pictureSize.x * scale));
    const auto h = juce::jmax (1, (int) ((float) pictureSize.y * scale));

    if (frame.isNull() || frame.getWidth() != w || frame.getHeight() != h)
        frame = juce::Image (juce::Image::ARGB, w, h, true);
    else
        frame.clear (frame.getBounds());

    {
        juce::Graphics g (frame);
        // Two separate factors, because w and h were rounded down independently. The style must
        // not be empty here; paint() sees to that.
        g.addTransform (juce::AffineTransform::scale ((float) w / (float) style.getWidth(), (float) h / (float) style.getHeight()));
        // true leaves out the component's own alpha, which paint() applies when drawing; otherwise
        // it would count twice.
        style.paintEntireComponent (g, true);
    }

    // An opaque frame (no rounded corners) makes an RGB picture, which is copied rather than blended.
    const auto format = isOpaque (frame) ? juce::Image::RGB : juce::Image::ARGB;
    // The new image is not cleared, since stretchInto() writes all of its pixels.
    if (picture.isNull() || picture.getFormat() != format || picture.getWidth() != pictureSize.x || picture.getHeight() != pictureSize.y)
        picture = juce::Image (format, pictureSize.x, pictureSize.y, false);

    stretchInto (frame, picture);
    ++renderedFrames;
}

namespace
{
// out = a + (b - a) * weight / 256, rounded, byte by byte; eight bytes at a time, as four 16-bit lanes for
// the even bytes and four for the odd ones (weight + keep = 256, so no lane overflows).
void blendRows (const juce::uint8* a, const juce::uint8* b, juce::uint8* out, int count, juce::uint16 weight)
{
    constexpr juce::uint64 lanes = 0x00FF00FF00FF00FFull, rounding = 0x0080008000800080ull;
    const juce::uint64 keep = 256u - weight, w = weight;

    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        juce::uint64 x, y;
        std::memcpy (&x, a + i, 8);
        std::memcpy (&y, b + i, 8);
        // The largest lane value is 255 * 256 + 128 = 65408, which still fits into 16 bits, so
        // nothing carries into the neighbour.
        const auto even = (((x & lanes) * keep + (y & lanes) * w + rounding) >> 8) & lanes;
        // The odd bytes are shifted down before multiplying, so the product's high byte already
        // lies in the odd position and needs no shift back.
        const auto odd = ((((x >> 8) & lanes) * keep + ((y >> 8) & lanes) * w + rounding)) & ~lanes;
        const auto blended = even | odd;
        std::memcpy (out + i, &blended, 8);
    }
    // The last bytes, fewer than eight, with the same rounding.
    for (; i < count; ++i)
        out[i] = (juce::uint8) ((a[i] * keep + b[i] * w + 128) >> 8);
}
} // namespace

// Reads the pixels as PixelARGB, so the image must have that format. One pixel that is not fully
// opaque ends the search.
bool BackgroundFrameCache::isOpaque (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* line = pixels.getLinePointer (y);
        for (int x = 0; x < pixels.width; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (line + x * pixels.pixelStride)->getAlpha() != 255)
                return false;
    }

    return true;
}

void BackgroundFrameCache::stretchInto (const juce::Image& from, juce::Image& to)
{
    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);
    // An ARGB source may fill an RGB target (when it is opaque): the first three bytes of a pixel are the
    // colour in both formats.
    const auto sourceStride = source.pixelStride, targetStride = target.pixelStride;
    // Pixel bytes only; a line in memory may be longer, so rows are reached through
    // getLinePointer().
    const auto rowBytes = target.width * targetStride;
    jassert (targetStride <= sourceStride);

    // Where the centre of target pixel i falls between two source pixels, and the weight of the second
    // (8 fractional bits).
    const auto locate = [] (int i, int targetSize, int sourceSize, int& first, int& second)
    {
        // Enlarging 2 pixels to 4, target pixel 1 gives 1.5 * 2 / 4 - 0.5 = 0.25: pixels 0 and 1
        // with weight 64. Pixel 0 would give -0.25 and is held at the edge.
        const auto exact = juce::jlimit (0.0, (double) (sourceSize - 1), ((double) i + 0.5) * sourceSize / targetSize - 0.5);
        first = (int) exact;
        second = juce::jmin (first + 1, sourceSize - 1);
        // Rounding can yield 256, which would not fit into a byte.
        return (juce::uint16) juce::roundToInt ((exact - first) * 256.0);
    };

    std::vector<int> firstColumn ((size_t) target.width), secondColumn ((size_t) target.width);
    std::vector<juce::uint16> columnWeight ((size_t) target.width);
    for (int x = 0; x < target.width; ++x)
        columnWeight[(size_t) x] = locate (x, target.width, source.width, firstColumn[(size_t) x], secondColumn[(size_t) x]);

    // Each source row is widened once; each target row blends two widened rows.
    std::vector<juce::uint8> upper ((size_t) rowBytes), lower ((size_t) rowBytes);
    // -1 matches no row, so both buffers are filled on the first pass.
    int upperRow = -1, lowerRow = -1;

    const auto widen = [&] (int row, std::vector<juce::uint8>& into)
    {
        const auto* line = source.getLinePointer (row);
        auto* out = into.data();

        if (sourceStride == 4)
        {
            // A whole pixel at a time, as two 16-bit lanes for the even bytes and two for the odd ones.
            const auto pixels = [&] (auto bytesOut)
            {
                constexpr juce::uint32 lanes = 0x00FF00FFu, rounding = 0x00800080u;
                constexpr auto size = decltype (bytesOut)::value;
                for (size_t x = 0; x < firstColumn.size(); ++x, out += size)
                {
                    juce::uint32 a, b;
                    std::memcpy (&a, line + firstColumn[x] * 4, 4);
                    std::memcpy (&b, line + secondColumn[x] * 4, 4);
                    const juce::uint32 w = columnWeight[x], keep = 256u - w;
                    const auto even = (((a & lanes) * keep + (b & lanes) * w + rounding) >> 8) & lanes;
                    const auto odd = (((a >> 8) & lanes) * keep + ((b >> 8) & lanes) * w + rounding) & ~lanes;
                    const auto blended = even | odd;
                    // With a size of 3 the fourth byte, the alpha, is dropped.
                    std::memcpy (out, &blended, size);
                }
            };

            // The size is passed as a type, so the copy length in the inner loop is a compile-time
            // constant.
            if (targetStride == 4)
                pixels (std::integral_constant<size_t, 4>());
            else
                pixels (std::integral_constant<size_t, 3>());
            return;
        }

        for (size_t x = 0; x < firstColumn.size(); ++x)
        {
            const auto* a = line + firstColumn[x] * sourceStride;
            const auto* b = line + secondColumn[x] * sourceStride;
            const auto w = columnWeight[x];
            for (int c = 0; c < targetStride; ++c)
                *out++ = (juce::uint8) ((a[c] * (256 - w) + b[c] * w + 128) >> 8);
        }
    };

    for (int y = 0; y < target.height; ++y)
    {
        int first = 0, second = 0;
        const auto w = locate (y, target.height, source.height, first, second);

        // Going down, the lower row often becomes the next upper one: from rows 0 and 1 to 1 and
        // 2, the swap leaves just row 2 to widen.
        if (first == lowerRow)
        {
            std::swap (upper, lower);
            std::swap (upperRow, lowerRow);
        }
        if (first != upperRow)
        {
            widen (first, upper);
            upperRow = first;
        }
        if (second != lowerRow)
        {
            widen (second, lower);
            lowerRow = second;
        }

        blendRows (upper.data(), lower.data(), target.getLinePointer (y), rowBytes, w);
    }
}

void BackgroundFrameCache::paint (juce::Graphics& g)
{
    const auto bounds = style.getLocalBounds();

    if (bounds.isEmpty())
        return;

    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Point<int> size { juce::roundToInt ((float) bounds.getWidth() * physicalScale),
                                  juce::roundToInt ((float) bounds.getHeight() * physicalScale) };

    // A changed size forces a new frame at once, whatever the pacing says, because the old picture
    // no longer fits.
    if (stale || picture.isNull() || picture.getWidth() != size.x || picture.getHeight() != size.y)
    {
        renderFrame (size);
        stale = false;
    }
    else
    {
        // Painted again without a new frame of our own: something above the background moved.
        const auto clip = g.getClipBounds().getIntersection (bounds);
        // A repaint of a small area does not count as motion; it must cover at least motionShare
        // of the style.
        if ((double) clip.getWidth() * clip.getHeight() >= pacing.motionShare * bounds.getWidth() * bounds.getHeight())
            lastOtherMotionAt = clock();
    }

    OpaqueCover::excludeCovered (g, style);
    // Images are drawn with the alpha of the current colour; the black itself has no effect.
    g.setColour (juce::Colours::black.withAlpha (style.getAlpha()));

    if (picture.getBounds() == bounds)
        VisibleImagePart::draw (g, picture, bounds.toFloat());
    else
        g.drawImageTransformed (picture, juce::AffineTransform::scale ((float) bounds.getWidth() / (float) picture.getWidth(),
                                                                       (float) bounds.getHeight() / (float) picture.getHeight()),
                                false);
}

void BackgroundFrameCache::releaseResources()
{
    // Frees both images; the next paint() finds no picture and renders afresh.
    frame = {};
    picture = {};
    stale = true;
}
