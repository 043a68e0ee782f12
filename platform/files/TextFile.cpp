/*
 * Loads a file from outside in two stages: one bounded read of its bytes, then the text, JSON or
 * XML reader, so an oversized file is refused before any decoding. XML starts from the raw bytes
 * because the document itself declares its encoding.
 */
#include "platform/files/TextFile.h"

#include "platform/files/OutsideFile.h"

namespace TextFile
{
namespace
{
std::optional<juce::MemoryBlock> bytesOf (const juce::File& file, size_t maxBytes)
{
    auto read = OutsideFile::read (file, maxBytes);

    // Every other status gives the same empty answer, so callers cannot tell why the read failed.
    if (read.status != OutsideFile::Status::read)
        return std::nullopt;

    return std::move (read.bytes);
}
} // namespace

std::optional<juce::String> read (const juce::File& file, size_t maxBytes)
{
    const auto bytes = bytesOf (file, maxBytes);

    if (! bytes)
        return std::nullopt;

    return OutsideText::fromBytes (bytes->getData(), bytes->getSize());
}

juce::var parseJson (const juce::File& file, size_t byteLimit)
{
    const auto text = read (file, byteLimit);
    return text.has_value() ? BoundedJson::parse (*text, byteLimit) : juce::var();
}

BoundedXml::Read readXml (const juce::File& file, BoundedXml::Text content)
{
    const auto bytes = bytesOf (file, BoundedXml::maxBytes);

    if (! bytes)
        return { nullptr, "cannot be read" };

    return BoundedXml::read (*bytes, content);
}

std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file, BoundedXml::Text content)
{
    // Drops the reason for a refusal; readXml keeps it.
    return readXml (file, content).root;
}
} // namespace TextFile
