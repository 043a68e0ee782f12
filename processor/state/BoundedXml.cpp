/*
 * Measures the nesting of a text with a flat scan before the recursive parser sees it, then strips
 * the text nodes from the parsed tree. The scan keeps a single counter and does not recurse, so
 * its stack use stays the same however deep the input is.
 */
#include "processor/state/BoundedXml.h"

#include <cstring>

namespace BoundedXml
{
namespace
{
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}
} // namespace

int nestingDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;
    auto p = text.getCharPointer();

    const auto skipPast = [&p] (const char* terminator)
    {
        // An unterminated section moves p to the end of the text, which ends the scan.
        const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));
        p += found >= 0 ? found + (int) std::strlen (terminator) : (int) p.length();
    };

    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        if (*p == '/')
        {
            // Stray closing tags stop at 0, so they cannot offset later openings: "</a></a><b>"
            // gives 1.
            depth = juce::jmax (0, depth - 1);
            continue;
        }

        // Comments and character data hold no elements, whatever their text looks like.
        if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
        {
            skipPast ("-->");
            continue;
        }

        if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
        {
            skipPast ("]]>");
            continue;
        }

        // Counted before the tag is known to close itself, so "<a><b/></a>" gives 2. An XML
        // declaration counts too and is not taken back: "<?xml?><a/>" also gives 2.
        deepest = juce::jmax (deepest, ++depth);

        // To the end of the tag, stepping over quoted attribute values.
        juce::juce_wchar quote = 0, previous = 0;

        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();

            // A '>' inside quotes does not end the tag.
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                if (previous == '/')
                    --depth;
                break;
            }

            previous = c;
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.isEmpty() || nestingDepth (text) > maxDepth)
        return nullptr;

    auto element = juce::parseXML (text);

    if (element != nullptr)
        removeTextElements (*element);

    return element;
}
} // namespace BoundedXml
