#pragma once

#include <juce_core/juce_core.h>

// Reading the account server's answers: error texts and tokens.
namespace AuthResponseText
{
// One line for any part of an error answer.
juce::String flattenErrorVar (const juce::var& value);

// The localised text of a known error code, else empty.
juce::String localizedAuthError (const juce::var& value);

// The access token in a token field or answer ("Bearer " prefix, JSON object, single-quoted object).
juce::String extractAccessTokenString (const juce::String& text);

// The refresh token in an answer text, or empty.
juce::String extractRefreshTokenString (const juce::String& text);

// A member is present whatever its value, null included.
bool has (const juce::var& answer, const char* key);
juce::String text (const juce::var& answer, const char* key);

// One-line JSON object of string members, in the given order, escaped as JSON requires.
juce::String jsonObject (std::initializer_list<std::pair<const char*, juce::String>> members);

// The token-pair answer handed to callers: {"token":"...","refresh_token":"..."}.
juce::String tokenPair (const juce::String& accessToken, const juce::String& refreshToken);
} // namespace AuthResponseText
