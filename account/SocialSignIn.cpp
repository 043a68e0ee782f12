/*
 * Reads the e-mail address out of an identity token's middle piece, giving an empty string
 * whenever a step fails.
 */
#include "account/SocialSignIn.h"

#include "platform/text/BoundedJson.h"
#include "platform/text/OutsideText.h"

namespace social
{
juce::String emailFromIdentityToken (const juce::String& identityToken)
{
    juce::StringArray pieces;
    pieces.addTokens (identityToken, ".", {});
    if (pieces.size() < 2)
        return {};

    // The token uses the URL alphabet without padding, so both are converted first; a payload of
    // 10 characters gets two "=".
    auto payload = pieces[1].replaceCharacter ('-', '+').replaceCharacter ('_', '/');
    while (payload.length() % 4 != 0)
        payload << "=";

    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, payload))
        return {};

    const auto parsed = BoundedJson::parse (OutsideText::fromBytes (decoded.getData(), decoded.getDataSize()).value_or (juce::String()));
    auto* object = parsed.getDynamicObject();
    if (object == nullptr || ! object->hasProperty ("email"))
        return {};
    return object->getProperty ("email").toString().trim();
}
} // namespace social
