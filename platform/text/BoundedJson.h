#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Reading JSON that came from outside: the servers' answers, a token's payload, the token file, the
// migration and theme files, another process's lines. Only strict JSON is taken (no single-quoted
// strings, comments or trailing commas), by a reader that keeps its own stack: a text nested deeper than
// maxDepth, or larger than its byte limit, is refused whatever it holds. So is a text with a member
// name that is empty or holds a zero character, or a string holding a zero character: the framework's
// strings end at a zero, so such a member would come out as another one (or as a name the framework
// cannot write back and read again), and a value would come out cut short.
namespace BoundedJson
{
// Deeper than any answer of the API ({"detail": {"email": ["..."]}} is three) or any file of the product.
constexpr int maxDepth = 32;

// Larger than any answer of the API and any small file of the product; a longer text is refused.
constexpr size_t maxBytes = 1024 * 1024;

// The parsed object or array, or void for a text that is no strict JSON object or array, nests deeper
// than maxDepth, holds a refused member or string, or is longer than byteLimit in UTF-8.
juce::var parse (const juce::String& text, size_t byteLimit = maxBytes);

// The value as JSON text that parse() reads back equal: the framework's layout (multi-line with CR LF, or
// all on one line), every string escaped as JSON has it, and null for what JSON cannot hold (a method, a
// number that is not finite). The product writes its JSON through this alone.
juce::String toText (const juce::var& value, bool allOnOneLine = false);
} // namespace BoundedJson
