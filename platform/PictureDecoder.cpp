/*
 * Chooses a decoder by the first bytes of the data and returns the picture, or a null image when
 * the format is unknown or decoding fails. PNG and JPEG have their size checked after the header
 * is read and before pixel memory is allocated. libpng reports errors by return value; libjpeg's
 * error handler jumps back into jpegStep(), which turns the jump into false.
 */
#include "platform/PictureDecoder.h"

#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace
{
bool startsWith (const void* data, size_t size, std::initializer_list<unsigned char> signature)
{
    // The length is compared first, so memcmp() does not read past a short buffer.
    return size >= signature.size() && std::memcmp (data, signature.begin(), signature.size()) == 0;
}

// Compared while still unsigned, so a huge value is refused before the casts to int. A side of
// 8192 passes, 8193 does not.
bool acceptableSize (juce::uint32 width, juce::uint32 height)
{
    return width > 0 && height > 0 && width <= (juce::uint32) PictureDecoder::maximumSide
           && height <= (juce::uint32) PictureDecoder::maximumSide;
}

juce::Image decodePng (const void* data, size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return {};
    if (! acceptableSize (png.width, png.height))
    {
        // The read was begun but will not be finished, so its state has to be freed here.
        png_image_free (&png);
        return {};
    }

    // The framework keeps its pixels premultiplied, as B, G, R, A in memory on this platform.
    png.format = PNG_FORMAT_BGRA;
    juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    // libpng counts the stride in components, which are one byte each in this format, so the
    // bitmap's stride in bytes fits.
    if (png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
    {
        png_image_free (&png);
        return {};
    }

    // libpng delivers straight alpha: a white pixel with alpha 128 keeps its alpha and has its
    // colour channels about halved.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
    return image;
}

// The manager must stay the first member: info->err points at it, and jpegFailed() casts that
// pointer back to the whole struct.
struct JpegFailure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that this handler not return, and its default one ends the process. The jump is
// valid only while the jpegStep() that set it is still running.
[[noreturn]] void jpegFailed (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegFailure*> (info->err)->jump, 1);
}

void jpegMessage (j_common_ptr) {}

// Runs steps of the library; false when one failed. Between the jump and its landing lie only the library's
// frames and the step's own, which holds nothing with a destructor.
template <typename Step>
bool jpegStep (JpegFailure& failure, Step&& step)
{
    if (setjmp (failure.jump) != 0)
        return false;
    step();
    return true;
}

juce::Image readJpeg (jpeg_decompress_struct& info, JpegFailure& failure, const void* data, size_t size)
{
    const auto started = jpegStep (failure, [&] {
        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);
    });
    if (! started || ! acceptableSize (info.image_width, info.image_height))
        return {};

    // Gives the image's own byte order with opaque alpha, so no premultiplying is needed.
    info.out_color_space = JCS_EXT_BGRA;
    if (! jpegStep (failure, [&] { jpeg_start_decompress (&info); }))
        return {};

    // Created between two steps, not inside one, because a jump past its destructor would be
    // undefined behaviour.
    juce::Image image (juce::Image::ARGB, (int) info.output_width, (int) info.output_height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto read = jpegStep (failure, [&] {
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.getLinePointer ((int) info.output_scanline);
            jpeg_read_scanlines (&info, &row, 1);
        }
        jpeg_finish_decompress (&info);
    });
    return read ? image : juce::Image();
}

juce::Image decodeJpeg (const void* data, size_t size)
{
    // Zeroed, so that jpeg_destroy_decompress() finds nothing to release if creation itself fails.
    jpeg_decompress_struct info {};
    JpegFailure failure {};
    info.err = jpeg_std_error (&failure.manager);
    failure.manager.error_exit = jpegFailed;
    failure.manager.output_message = jpegMessage;

    auto image = readJpeg (info, failure, data, size);
    jpeg_destroy_decompress (&info);
    return image;
}

juce::Image decodeGif (const void* data, size_t size)
{
    // Reads the caller's bytes without copying them; the stream ends with this call.
    juce::MemoryInputStream in (data, size, false);
    return juce::GIFImageFormat().decodeImage (in);
}
} // namespace

juce::Image PictureDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr)
        return {};
    if (startsWith (data, size, { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' }))
        return decodePng (data, size);
    if (startsWith (data, size, { 0xff, 0xd8, 0xff }))
        return decodeJpeg (data, size);
    if (startsWith (data, size, { 'G', 'I', 'F', '8' }))
        return decodeGif (data, size);
    return {};
}
