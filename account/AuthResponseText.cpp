#include "account/AuthResponseText.h"

#include "platform/text/BoundedJson.h"
#include "ui/locale/LocaleManager.h"

namespace AuthResponseText
{
bool has (const juce::var& answer, const char* key)
{
    auto* object = answer.getDynamicObject();
    return object != nullptr && object->hasProperty (key);
}

juce::String text (const juce::var& answer, const char* key)
{
    return has (answer, key) ? answer[key].toString() : juce::String();
}

juce::String flattenErrorVar (const juce::var& value)
{
    if (value.isString())
        return value.toString();

    if (auto* array = value.getArray())
    {
        juce::StringArray parts;
        for (const auto& element : *array)
            parts.add (flattenErrorVar (element));
        return parts.joinIntoString (", ");
    }

    if (auto* object = value.getDynamicObject())
    {
        juce::StringArray parts;
        for (const auto& member : object->getProperties())
        {
            const auto name = member.name.toString();
            if (isSecretName (name))
                continue;
            const auto flat = flattenErrorVar (member.value);
            parts.add (name.isEmpty() ? flat : name + ": " + flat);
        }
        return parts.joinIntoString ("; ");
    }

    return BoundedJson::toText (value, true);
}

bool isSecretName (const juce::String& memberName)
{
    for (auto* word : { "token", "secret", "challenge", "cookie" })
        if (memberName.containsIgnoreCase (word))
            return true;
    return false;
}

bool isTokenText (const juce::String& token)
{
    return token.isNotEmpty() && token.length() <= maxTokenLength
        && token.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~+/=");
}

namespace
{
bool readTokenMember (const juce::var& answer, const char* key, juce::String& token, bool access)
{
    token = {};
    if (! has (answer, key) || answer[key].isVoid())
        return true;
    const auto value = answer[key];
    if (! value.isString())
        return false;
    const auto candidate = access ? extractAccessTokenString (value.toString()) : value.toString().trim();
    if (candidate.isEmpty())
        return true;
    if (! isTokenText (candidate))
        return false;
    token = candidate;
    return true;
}
} // namespace

bool readAccessToken (const juce::var& answer, const char* key, juce::String& token)
{
    return readTokenMember (answer, key, token, true);
}

bool readRefreshToken (const juce::var& answer, const char* key, juce::String& token)
{
    return readTokenMember (answer, key, token, false);
}

juce::String fieldText (const juce::var& answer, std::initializer_list<const char*> keys)
{
    for (auto* key : keys)
    {
        if (! has (answer, key) || ! answer[key].isString())
            continue;
        const auto value = answer[key].toString().trim();
        auto clean = value.length() <= maxFieldLength;
        for (auto p = value.getCharPointer(); clean && ! p.isEmpty(); ++p)
            clean = *p >= 0x20 && *p != 0x7f;
        if (clean)
            return value;
    }
    return {};
}

juce::String localizedAuthError (const juce::var& value)
{
    const auto isObject = value.getDynamicObject() != nullptr;
    const auto code = isObject ? text (value, "code") : juce::String();
    const auto message = isObject ? text (value, "message") : value.toString();
    auto& locale = LocaleManager::getInstance();

    if (code == "too_many_requests" || message.startsWith ("Too many incorrect codes"))
        return locale.getString ("twofactor_err_locked");

    if (code == "login_delayed")
    {
        const auto seconds = has (value, "retry_after") ? juce::jmax (1, (int) value["retry_after"]) : 1;
        return locale.getString ("login_err_delayed").replace ("{seconds}", juce::String (seconds));
    }

    if (code == "challenge_burned")
        return locale.getString ("twofactor_err_burned");

    if (code == "challenge_expired" || code == "challenge_invalid" || code == "challenge_required")
        return locale.getString ("twofactor_err_expired");

    return {};
}

namespace
{
juce::String tokenFromObjectText (const juce::String& candidate)
{
    const auto parsed = BoundedJson::parse (candidate);
    if (parsed.getDynamicObject() == nullptr)
        return {};
    if (has (parsed, "access_token"))
        return text (parsed, "access_token");
    if (has (parsed, "token"))
        return text (parsed, "token");
    return {};
}

juce::String refreshFromObjectText (const juce::String& candidate)
{
    const auto parsed = BoundedJson::parse (candidate);
    return text (parsed, "refresh_token");
}
} // namespace

juce::String extractAccessTokenString (const juce::String& s)
{
    auto candidate = s.trim();
    if (s.trimStart().startsWithIgnoreCase ("Bearer "))
        candidate = s.substring (s.indexOfIgnoreCase ("Bearer ") + 7).trim();

    if (candidate.contains ("{"))
    {
        auto token = tokenFromObjectText (candidate);
        if (token.isEmpty())
            token = tokenFromObjectText (candidate.replace ("'", "\""));
        if (token.isNotEmpty())
            return token;
    }
    return candidate;
}

juce::String extractRefreshTokenString (const juce::String& s)
{
    const auto trimmed = s.trim();
    if (! trimmed.contains ("{"))
        return {};
    auto token = refreshFromObjectText (trimmed);
    if (token.isEmpty())
        token = refreshFromObjectText (trimmed.replace ("'", "\""));
    return token;
}

juce::String jsonObject (std::initializer_list<std::pair<const char*, juce::String>> members)
{
    juce::String out ("{");
    bool first = true;
    for (const auto& [name, value] : members)
    {
        if (! first)
            out << ",";
        first = false;
        out << BoundedJson::toText (juce::var (juce::String (name))) << ":" << BoundedJson::toText (juce::var (value));
    }
    return out + "}";
}

juce::String tokenPair (const juce::String& accessToken, const juce::String& refreshToken)
{
    return jsonObject ({ { "token", accessToken }, { "refresh_token", refreshToken } });
}
} // namespace AuthResponseText
