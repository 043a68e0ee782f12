#pragma once

#include <juce_core/juce_core.h>

// Reading the account server's answers: error texts and tokens.
namespace AuthResponseText
{
// One line for any part of an error answer. Members named like a secret (a token, a challenge, a secret
// or cookie) are left out: an error text is shown and must never carry one.
juce::String flattenErrorVar (const juce::var& value);
bool isSecretName (const juce::String& memberName);

// The localised text of a known error code, else empty.
juce::String localizedAuthError (const juce::var& value);

// The access token in a token field or answer ("Bearer " prefix, JSON object, single-quoted object).
juce::String extractAccessTokenString (const juce::String& text);

// The refresh token in an answer text, or empty.
juce::String extractRefreshTokenString (const juce::String& text);

// Longest access or refresh token taken from an answer.
constexpr int maxTokenLength = 8192;

// Longest profile field (name, e-mail address) taken from an answer.
constexpr int maxFieldLength = 320;

// A usable token: 1 to maxTokenLength characters of the tokens' own alphabet (letters, digits and
// "-._~+/="), so it can neither break a header line nor be anything but a token.
bool isTokenText (const juce::String& token);

// Reads a token member. True with the token, or with an empty text when the member is missing, null or
// empty; false when it is present and no usable token (an object, an array, a number, a text outside the
// alphabet or too long): such an answer is a failed one. The access token may come as "Bearer ..." or
// as the text of an object holding it (see extractAccessTokenString).
bool readAccessToken (const juce::var& answer, const char* key, juce::String& token);
bool readRefreshToken (const juce::var& answer, const char* key, juce::String& token);

// The first of the keys whose member is a text of at most maxFieldLength characters without control
// characters, trimmed; empty when none is.
juce::String fieldText (const juce::var& answer, std::initializer_list<const char*> keys);

// A member is present whatever its value, null included.
bool has (const juce::var& answer, const char* key);
juce::String text (const juce::var& answer, const char* key);

// One-line JSON object of string members, in the given order, escaped as JSON requires.
juce::String jsonObject (std::initializer_list<std::pair<const char*, juce::String>> members);

// The token-pair answer handed to callers: {"token":"...","refresh_token":"..."}.
juce::String tokenPair (const juce::String& accessToken, const juce::String& refreshToken);
} // namespace AuthResponseText
