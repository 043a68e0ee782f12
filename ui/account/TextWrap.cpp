#include "ui/account/TextWrap.h"

bool TextWrap::isUnspacedScript (juce::juce_wchar c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool TextWrap::mayNotStartLine (juce::juce_wchar c)
{
    static const juce::String closers (juce::CharPointer_UTF8 ("\xe3\x80\x81\xe3\x80\x82\xef\xbc\x8c\xef\xbc\x8e\xe3\x83\xbc\xef\xbc\x89\xe3\x80\x8d\xe3\x80\x8f\xe3\x80\x89\xe3\x80\x8b\xef\xbc\x81\xef\xbc\x9f\xe3\x83\xbb\xef\xbc\x9a\xe3\x81\x81\xe3\x81\x83\xe3\x81\x85\xe3\x81\x87\xe3\x81\x89\xe3\x81\xa3\xe3\x82\x83\xe3\x82\x85\xe3\x82\x87\xe3\x82\xa1\xe3\x82\xa3\xe3\x82\xa5\xe3\x82\xa7\xe3\x82\xa9\xe3\x83\x83\xe3\x83\xa3\xe3\x83\xa5\xe3\x83\xa7),.!?:;"));
    return closers.containsChar (c);
}

namespace
{
juce::String slice (const juce::Array<juce::juce_wchar>& chars, int start, int end)
{
    juce::String s;
    for (int i = start; i < end; ++i)
        s += juce::String::charToString (chars[i]);
    return s;
}
} // namespace

juce::String TextWrap::breakLines (const juce::String& text, const juce::Font& font, float width)
{
    if (width <= 0.0f || text.isEmpty())
        return text;

    juce::String result;
    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        juce::Array<juce::juce_wchar> chars;
        for (auto p = paragraph.getCharPointer(); ! p.isEmpty();)
            chars.add (p.getAndAdvance());

        int lineStart = 0;
        while (lineStart < chars.size())
        {
            // Longest run from lineStart that fits, ending at a permitted break.
            int lastBreak = -1; // index where the next line would start
            int end = lineStart;
            juce::String line;
            while (end < chars.size())
            {
                line += juce::String::charToString (chars[end]);
                if (end > lineStart && font.getStringWidthFloat (line.trimEnd()) > width)
                    break;
                ++end;
                if (end < chars.size())
                {
                    const auto before = chars[end - 1], next = chars[end];
                    if (before == ' ' && next != ' ')
                        lastBreak = end;
                    else if (before != ' ' && next != ' ' && (isUnspacedScript (before) || isUnspacedScript (next)) && ! mayNotStartLine (next))
                        lastBreak = end;
                }
            }

            if (end >= chars.size())
            {
                result << slice (chars, lineStart, chars.size()).trimEnd();
                break;
            }

            const auto breakAt = lastBreak > lineStart ? lastBreak : juce::jmax (lineStart + 1, end);
            result << slice (chars, lineStart, breakAt).trimEnd() << "\n";
            lineStart = breakAt;
            while (lineStart < chars.size() && chars[lineStart] == ' ')
                ++lineStart;
        }
        result << "\n";
    }
    return result.trimCharactersAtEnd ("\n");
}
