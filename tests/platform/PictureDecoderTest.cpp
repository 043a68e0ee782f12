/*
 * Encodes a small generated picture in memory and checks PictureDecoder against JUCE's own loader,
 * pixel by pixel, for PNG with and without alpha and for JPEG. The second test feeds it input that
 * holds no usable picture, including a PNG whose header is rewritten to claim a huge size, and
 * expects an invalid image each time. Both tests build their bytes through the same two helpers,
 * so no picture files are needed on disk.
 */
#include "platform/PictureDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{
juce::Image testPicture (juce::Image::PixelFormat format)
{
    juce::Image image (format, 37, 23, true);
    // Red peaks at 36 * 7 = 252 and green at 22 * 11 = 242, while x * y wraps past 255 (36 * 22 =
    // 792 becomes 24). Alpha runs from 40 to 220, so each ARGB pixel is translucent and exercises
    // premultiplying.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 11), (juce::uint8) (x * y),
                                                  (juce::uint8) (format == juce::Image::ARGB ? 40 + x * 5 : 255)));
    return image;
}

juce::MemoryBlock encoded (juce::ImageFileFormat&& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Loops over the bounds of a alone, so callers compare the bounds first.
int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            for (const auto& [first, second] : { std::pair (p.getRed(), q.getRed()), std::pair (p.getGreen(), q.getGreen()),
                                                std::pair (p.getBlue(), q.getBlue()), std::pair (p.getAlpha(), q.getAlpha()) })
                largest = std::max (largest, std::abs ((int) first - (int) second));
        }
    return largest;
}
} // namespace

// A whole file decodes to the picture the framework's own loader reads from it.
TEST (PictureDecoder, AWholeFileIsThePictureTheFrameworkReads)
{
    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "png with alpha", encoded (juce::PNGImageFormat(), testPicture (juce::Image::ARGB)) },
        { "opaque png", encoded (juce::PNGImageFormat(), testPicture (juce::Image::RGB)) },
        { "jpeg", encoded (juce::JPEGImageFormat(), testPicture (juce::Image::RGB)) },
    };

    for (const auto& c : cases)
    {
        const auto decoded = PictureDecoder::decode (c.bytes.getData(), c.bytes.getSize());
        const auto expected = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());
        ASSERT_TRUE (decoded.isValid()) << c.name;
        ASSERT_EQ (decoded.getBounds(), expected.getBounds()) << c.name;
        // Premultiplied and back rounds a channel of a translucent pixel by a step or two.
        EXPECT_LE (largestChannelDifference (decoded, expected), 2) << c.name;
    }
}

TEST (PictureDecoder, WhatIsNoPictureDecodesToNothing)
{
    const auto png = encoded (juce::PNGImageFormat(), testPicture (juce::Image::RGB));

    // The header claims a picture of 100000 x 100000 pixels, its checksum mended so that the library reads on.
    auto huge = png;
    // Skips the 8 signature bytes and the 4 length bytes, so header points at the IHDR chunk's
    // type. Width then starts at +4, height at +8 and the checksum at +17.
    auto* header = static_cast<unsigned char*> (huge.getData()) + 12;
    const auto writeBigEndian = [] (unsigned char* at, juce::uint32 value)
    {
        // Most significant byte first, as PNG stores integers: 100000 is 0x000186A0 and becomes 00
        // 01 86 A0.
        for (int i = 0; i < 4; ++i)
            at[i] = (unsigned char) (value >> (24 - 8 * i));
    };
    writeBigEndian (header + 4, 100000);
    writeBigEndian (header + 8, 100000);
    // Covers the 4 type bytes and 13 data bytes, so it has to be computed after both sizes are
    // written.
    writeBigEndian (header + 17, (juce::uint32) crc32 (0, header, 17));

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "empty", {} },
        { "text", juce::MemoryBlock ("not a picture", 13) },
        { "png larger than any cover", huge },
        { "png signature only", juce::MemoryBlock (png.getData(), 8) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (PictureDecoder::decode (c.bytes.getData(), c.bytes.getSize()).isValid()) << c.name;
    EXPECT_FALSE (PictureDecoder::decode (nullptr, 4).isValid());
}
