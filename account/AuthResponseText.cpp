#include "account/AuthResponseText.h"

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
            const auto flat = flattenErrorVar (member.value);
            parts.add (name.isEmpty() ? flat : name + ": " + flat);
        }
        return parts.joinIntoString ("; ");
    }

    return juce::JSON::toString (value, true);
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
    const auto parsed = juce::JSON::parse (candidate);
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
    const auto parsed = juce::JSON::parse (candidate);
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
        out << juce::JSON::toString (juce::var (juce::String (name))) << ":" << juce::JSON::toString (juce::var (value));
    }
    return out + "}";
}

juce::String tokenPair (const juce::String& accessToken, const juce::String& refreshToken)
{
    return jsonObject ({ { "token", accessToken }, { "refresh_token", refreshToken } });
}
} // namespace AuthResponseText
