#pragma once

#include <juce_core/juce_core.h>

// Reading JSON that came from outside: the servers' answers, a token's payload, the token file.
// Only strict JSON is taken (no single-quoted strings, comments or trailing commas), by a reader that
// keeps its own stack: a text nested deeper than maxDepth, or larger than maxBytes, is refused whatever
// it holds.
namespace AnswerJson
{
// Deeper than any answer of the API ({"detail": {"email": ["..."]}} is three).
constexpr int maxDepth = 32;

// Larger than any answer of the API; a longer body is a failed answer.
constexpr int maxBytes = 1024 * 1024;

// The parsed object or array, or void for a text that is no strict JSON object or array, nests deeper
// than maxDepth or exceeds maxBytes.
juce::var parse (const juce::String& text);
} // namespace AnswerJson
