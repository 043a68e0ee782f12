#pragma once

#include <juce_core/juce_core.h>

// Reading JSON that came from outside: the account server's answers, a token's payload, the token file.
// The framework's parser recurses once per nesting level, so a text nested thousands deep would overflow
// the stack; such a text, or one larger than any answer of the API, is refused before it is parsed.
namespace AnswerJson
{
// Deeper than any answer of the API ({"detail": {"email": ["..."]}} is three).
constexpr int maxDepth = 32;

// Larger than any answer of the API; a longer body is a failed answer.
constexpr int maxBytes = 1024 * 1024;

// True when no object or array in the text lies deeper than maxLevels (brackets inside strings do not count).
bool nestingWithin (const juce::String& text, int maxLevels);

// The parsed value, or void for a text that is no JSON, nests too deep or exceeds maxBytes.
juce::var parse (const juce::String& text);
} // namespace AnswerJson
