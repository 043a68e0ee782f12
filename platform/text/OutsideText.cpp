#include "platform/text/OutsideText.h"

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
    if (holdsZeroByte (bytes, numBytes) || ! isValidUtf8 (bytes, numBytes))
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

// The well-formed sequences of the Unicode standard: no overlong form, no surrogate, nothing past U+10FFFF,
// no sequence cut short. The framework's own check takes the first two.
bool isValidUtf8 (const void* data, size_t numBytes) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;   // the second byte's range

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3, low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4, low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
        else
            return false;

        if (numBytes - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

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

bool isValid (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return isValidUtf8 (bytes, std::strlen (bytes));
}
} // namespace OutsideText
