#pragma once

#include "platform/text/BoundedJson.h"
#include "platform/text/BoundedXml.h"
#include "platform/text/OutsideText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

// A file's text from outside, read as OutsideFile reads a file (a regular file of at most its limit) and then
// checked by the bounded readers. Nothing, void or no document when the file is missing, not a regular file,
// unreadable or larger than its limit, as when its text is refused.
namespace TextFile
{
// The text of the file as OutsideText::fromBytes reads it: whole valid UTF-8 or UTF-16 with its mark.
std::optional<juce::String> read (const juce::File& file, size_t maxBytes = OutsideText::maxFileBytes);

// The file's text parsed as BoundedJson::parse does, byteLimit bounding the file as well as the text.
juce::var parseJson (const juce::File& file, size_t byteLimit = BoundedJson::maxBytes);

// The file read by BoundedXml in the encoding it declares (BoundedXml::read of its bytes), at most
// BoundedXml::maxBytes long.
BoundedXml::Read readXml (const juce::File& file, BoundedXml::Text content = BoundedXml::Text::kept);
std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file, BoundedXml::Text content = BoundedXml::Text::kept);
} // namespace TextFile
