#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Text that came from outside the program (a file, a host, the clipboard, another process), checked before
// any parser sees it. The framework decodes UTF-8 without looking at where a sequence ends, so bytes that
// are not whole, valid UTF-8 are refused here instead of being read past their end.
namespace OutsideText
{
// Larger than any file of the product's own (presets, themes, layouts, state files).
constexpr size_t maxFileBytes = 16 * 1024 * 1024;

// Whether the bytes are whole, well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool isValidUtf8 (const void* data, size_t numBytes) noexcept;

// The text the bytes hold: UTF-8 (a leading byte-order mark dropped) or UTF-16 with its byte-order mark.
// Nothing when the bytes are not valid text in that encoding or hold a zero character.
std::optional<juce::String> fromBytes (const void* data, size_t numBytes);

// Whether a string built from outside bytes (the system clipboard's, say) holds valid UTF-8 throughout.
bool isValid (const juce::String& text);
} // namespace OutsideText
