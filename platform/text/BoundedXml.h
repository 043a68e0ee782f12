#pragma once

#include "platform/text/OutsideText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// XML from outside the program (host projects, preset and state files, the clipboard), read into the
// framework's element tree by a parser that keeps its own stack, so no nesting can exhaust ours. Text past
// any limit below is refused as it is met; a refusal never leaves part of a tree behind.
namespace BoundedXml
{
constexpr int maxDepth = 64;
constexpr size_t maxBytes = OutsideText::maxFileBytes;

// Elements, attributes and text elements together; far beyond any file of the product's own.
constexpr int maxNodes = 100000;
constexpr int maxAttributesPerElement = 4096;

// Whether the character data between elements becomes text elements (those holding only white space never
// do), or is dropped as the processor state does.
enum class Text
{
    dropped,
    kept
};

// The problem of text that is not XML at all (or not whole, valid text), as against one past a limit.
inline const char* const notWellFormed = "is not well-formed XML";

struct Read
{
    std::unique_ptr<juce::XmlElement> root; // the document element; null when refused
    juce::String problem;                   // short, for a message: "is not well-formed XML", ...; empty on success
};

Read read (const juce::String& text, Text content = Text::dropped);

// A file's bytes in the encoding they declare: UTF-8, UTF-16, ISO-8859-1 or US-ASCII, as XML names them;
// UTF-8 when they declare none. Bytes whose byte-order mark shows another encoding than their declaration
// names are refused, and so is a name they could hold in ISO-8859-1 that XML's rules for names refuse (the
// product writes UTF-8, where no reader would take it). The one way the bytes of a file or a kept text are read.
Read read (const juce::MemoryBlock& bytes, Text content = Text::kept);

// Whether the reader takes the text as the name of an element or attribute: a name the framework's writer
// puts out but the reader refuses would make the whole document unreadable.
bool isName (const juce::String& name);

// The framework's text of the element, well-formed: the framework writes a character XML cannot hold (a
// control character, U+FFFE, U+FFFF) as a numeric reference no reader takes, so each such reference is
// written as the replacement character, as the reader reads one. What is written reads back as written.
juce::String toText (const juce::XmlElement& root, const juce::XmlElement::TextFormat& format = {});

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, Text content = Text::dropped);
} // namespace BoundedXml
