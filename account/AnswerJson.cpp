#include "account/AnswerJson.h"

namespace AnswerJson
{
bool nestingWithin (const juce::String& text, int maxLevels)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxLevels)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

juce::var parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxBytes || ! nestingWithin (text, maxDepth))
        return {};
    return juce::JSON::parse (text);
}
} // namespace AnswerJson
