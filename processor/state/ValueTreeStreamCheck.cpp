/*
 * Checks a serialised tree by walking it once with a single cursor that only moves forward. A tree
 * is read as its type name, its properties and then its children, and both trees and array values
 * recurse. Lengths and counts are compared with the bytes left before they are used, and the first
 * mismatch returns false through all the callers. The walk builds nothing: it yields only a yes or
 * no.
 */
#include "processor/state/ValueTreeStreamCheck.h"

#include "platform/text/OutsideText.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace ValueTreeStreamCheck
{
namespace
{
// Markers of the framework's variant stream.
enum Marker : uint8_t
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8,
    undefinedMarker = 9
};

class Walker
{
public:
    Walker (const void* data, size_t numBytes) : bytes (static_cast<const uint8_t*> (data)), size (numBytes) {}

    bool tree (int depth)
    {
        // Bounds the recursion, and so the stack. A property's value counts one level deeper than
        // its tree, so a tree at depth 64 passes only when it has no properties.
        if (depth > maxDepth)
            return false;

        const auto typeLength = string();

        if (! typeLength || *typeLength == 0)
            return false;

        const auto numProperties = count();

        if (! numProperties)
            return false;

        for (int i = 0; i < *numProperties; ++i)
        {
            const auto nameLength = string();

            if (! nameLength || *nameLength == 0 || ! value (depth + 1))
                return false;
        }

        const auto numChildren = count();

        if (! numChildren)
            return false;

        for (int i = 0; i < *numChildren; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

private:
    static bool isValidUtf8 (const uint8_t* text, size_t numBytes) { return OutsideText::isValidUtf8 (text, numBytes); }

    size_t remaining() const noexcept { return size - position; }

    // A zero-terminated string; its length without the terminator.
    std::optional<size_t> string()
    {
        const auto* start = bytes + position;
        // The search stops at the end of the data: a string without a terminator fails instead of
        // running on.
        const auto* end = static_cast<const uint8_t*> (std::memchr (start, 0, remaining()));

        if (end == nullptr || ! isValidUtf8 (start, (size_t) (end - start)))
            return std::nullopt;

        position += (size_t) (end - start) + 1;
        return (size_t) (end - start);
    }

    std::optional<int64_t> compressedInt()
    {
        if (remaining() < 1)
            return std::nullopt;

        const auto sizeByte = bytes[position++];
        // The low seven bits give the number of bytes that follow, lowest first, and the top bit
        // the sign. The bytes 02 2C 01 give 44 + 256 = 300, and 82 2C 01 gives -300.
        const auto numBytes = (size_t) (sizeByte & 0x7f);

        if (sizeByte == 0)
            return 0;

        if (numBytes > 4 || remaining() < numBytes)
            return std::nullopt;

        uint32_t value = 0;

        for (size_t i = 0; i < numBytes; ++i)
            value |= (uint32_t) bytes[position++] << (8 * i);

        // Widened before the sign is applied, since negating the unsigned 32-bit value would wrap.
        return (sizeByte & 0x80) != 0 ? -(int64_t) value : (int64_t) value;
    }

    // A number of items, each at least one byte long, so no more than the bytes left.
    std::optional<int> count()
    {
        const auto n = compressedInt();

        if (! n || *n < 0 || (uint64_t) *n > remaining())
            return std::nullopt;

        return (int) *n;
    }

    bool skip (size_t numBytes)
    {
        if (numBytes > remaining())
            return false;

        position += numBytes;
        return true;
    }

    bool value (int depth)
    {
        if (depth > maxDepth)
            return false;

        const auto numBytes = compressedInt();

        // The length covers the marker and the payload, so once it passes, the payload is known to
        // lie within the data. A 32-bit integer has length 5: one marker byte and four of payload.
        if (! numBytes || *numBytes < 0 || (uint64_t) *numBytes > remaining())
            return false;

        // Length zero is a void value, which has no marker byte to read.
        if (*numBytes == 0)
            return true;

        const auto marker = bytes[position++];
        const auto payload = (size_t) *numBytes - 1;

        switch (marker)
        {
            case intMarker:        return payload == 4 && skip (4);
            case doubleMarker:
            case int64Marker:      return payload == 8 && skip (8);
            case boolTrueMarker:
            case boolFalseMarker:  return payload == 0;
            case stringMarker:     return isValidUtf8 (bytes + position, payload) && skip (payload);
            case binaryMarker:
            case undefinedMarker:  return skip (payload);

            case arrayMarker:
            {
                // The elements must fill the payload exactly. One boolean takes five bytes, two
                // for the count and three for the value. An element that overruns the array but
                // not the data leaves the position past the end and is refused, as is an array
                // with no room for its count.
                const auto end = position + payload;
                const auto numElements = count();

                if (! numElements)
                    return false;

                for (int i = 0; i < *numElements; ++i)
                    if (position >= end || ! value (depth + 1))
                        return false;

                return position == end;
            }

            default:
                return false;
        }
    }

    const uint8_t* bytes;
    size_t size;
    size_t position = 0;
};
} // namespace

bool isWellFormed (const void* data, size_t numBytes) noexcept
{
    if (data == nullptr || numBytes == 0)
        return false;

    return Walker (data, numBytes).tree (0);
}
} // namespace ValueTreeStreamCheck
