#pragma once

#include <juce_core/juce_core.h>

// The shared types of a social or device sign-in.
namespace social
{
enum class Provider : juce::int32
{
    Apple = 0,
    Google = 1
};

juce::String providerName (Provider provider);

// The trimmed "email" claim of an identity token (a JSON Web Token, signature not checked), or empty.
juce::String emailFromIdentityToken (const juce::String& identityToken);

enum class Outcome : juce::int32
{
    Success = 0,
    Cancelled = 1,
    TimedOut = 2,
    AccountExists = 3,
    AlreadyLinked = 4,
    NoEmail = 5,
    Failed = 6
};

struct NativeCredential
{
    juce::String identityToken, nonce, fullName, authorizationCode, clientId;
};

struct SignInResult
{
    Outcome outcome = Outcome::Failed;
    Provider provider = Provider::Google;
    juce::String accessToken, refreshToken, twoFactorContactType, email, errorCode, errorMessage;
    NativeCredential credential;
    juce::String approvedVia;
};
} // namespace social
