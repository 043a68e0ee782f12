#include "platform/text/OutsideText.h"

#include "platform/OutsideFile.h"

#include <cstring>
#include <limits>
#include <vector>

namespace OutsideText
{
namespace
{
bool holdsZeroByte (const char* bytes, size_t numBytes)
{
    return std::memchr (bytes, 0, numBytes) != nullptr;
}

std::optional<juce::String> fromUtf8 (const char* bytes, size_t numBytes)
{
    if (holdsZeroByte (bytes, numBytes)
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
        return std::nullopt;

    return juce::String::fromUTF8 (bytes, (int) numBytes);
}

std::optional<juce::String> fromUtf16 (const unsigned char* bytes, size_t numBytes, bool bigEndian)
{
    if (numBytes % 2 != 0)
        return std::nullopt;

    std::vector<juce::juce_wchar> characters;
    characters.reserve (numBytes / 2);

    for (size_t i = 0; i < numBytes; i += 2)
    {
        const auto unit = [&] (size_t at) -> juce::juce_wchar
        {
            return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
        };

        auto c = unit (i);

        if (c == 0 || (c >= 0xdc00 && c <= 0xdfff))
            return std::nullopt;

        if (c >= 0xd800 && c <= 0xdbff)
        {
            if (i + 3 >= numBytes)
                return std::nullopt;

            const auto low = unit (i + 2);

            if (low < 0xdc00 || low > 0xdfff)
                return std::nullopt;

            c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }

        characters.push_back (c);
    }

    return juce::String (juce::CharPointer_UTF32 (characters.data()), characters.size());
}
} // namespace

std::optional<juce::String> fromBytes (const void* data, size_t numBytes)
{
    if (numBytes > (size_t) std::numeric_limits<int>::max())
        return std::nullopt;

    if (numBytes == 0)
        return juce::String();

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        return fromUtf8 (reinterpret_cast<const char*> (bytes + 3), numBytes - 3);

    if (numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return fromUtf16 (bytes + 2, numBytes - 2, false);

    if (numBytes >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff)
        return fromUtf16 (bytes + 2, numBytes - 2, true);

    return fromUtf8 (reinterpret_cast<const char*> (bytes), numBytes);
}

std::optional<juce::String> fromFile (const juce::File& file, size_t maxBytes)
{
    const auto read = OutsideFile::read (file, maxBytes);

    if (read.status != OutsideFile::Status::read)
        return std::nullopt;

    return fromBytes (read.bytes.getData(), read.bytes.getSize());
}

bool isValid (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);
    return numBytes <= (size_t) std::numeric_limits<int>::max()
        && juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes);
}
} // namespace OutsideText
