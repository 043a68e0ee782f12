#include "platform/text/BoundedXml.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace BoundedXml
{
namespace
{
// Builds the tree from the parser's events. Each open element collects its children and receives them
// when it closes, prepended last to first: the framework's own append walks the whole list of siblings.
class TreeBuilder
{
public:
    // A null encoding lets the document say which it is in (its byte-order mark, else its declaration, else
    // UTF-8); text already decoded is read as the UTF-8 it is, whatever its declaration says. The encodings
    // its byte-order mark allows (none when it had no mark) are the only ones its declaration may name.
    TreeBuilder (Text contentToUse, const char* encoding, const juce::StringArray& markedEncodingsToUse)
        : content (contentToUse), parser (XML_ParserCreate (encoding)), markedEncodings (markedEncodingsToUse),
          declarationChoosesEncoding (encoding == nullptr)
    {
        if (parser == nullptr)
            return;

        XML_SetUserData (parser, this);
        XML_SetXmlDeclHandler (parser, &TreeBuilder::xmlDeclaration);
        XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
        XML_SetCharacterDataHandler (parser, &TreeBuilder::characterData);
        XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::startDoctype);
    }

    ~TreeBuilder()
    {
        if (parser != nullptr)
            XML_ParserFree (parser);
    }

    TreeBuilder (const TreeBuilder&) = delete;
    TreeBuilder& operator= (const TreeBuilder&) = delete;

    Read run (const char* bytes, size_t numBytes)
    {
        if (parser == nullptr)
            return { nullptr, "cannot be read" };

        if (XML_Parse (parser, bytes, (int) numBytes, XML_TRUE) != XML_STATUS_OK)
            return { nullptr, problem.isNotEmpty() ? problem : problemOf (XML_GetErrorCode (parser)) };

        if (root == nullptr)
            return { nullptr, notWellFormed };

        return { std::move (root), {} };
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static juce::String problemOf (XML_Error error)
    {
        if (error == XML_ERROR_UNKNOWN_ENCODING)
            return "declares an encoding that cannot be read";

        if (error == XML_ERROR_INCORRECT_ENCODING)
            return "is not in the encoding it declares";

        return notWellFormed;
    }

    void refuse (const juce::String& why)
    {
        if (problem.isEmpty())
            problem = why;

        XML_StopParser (parser, XML_FALSE);
    }

    bool takeNode()
    {
        if (++nodes <= maxNodes)
            return true;

        refuse ("holds too many elements");
        return false;
    }

    void flushText()
    {
        if (content == Text::kept && ! open.empty() && pendingText.find_first_not_of (" \t\r\n") != std::string::npos
            && takeNode())
            open.back().children.emplace_back (juce::XmlElement::createTextElement (
                juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size())));

        pendingText.clear();
    }

    static void XMLCALL xmlDeclaration (void* userData, const XML_Char*, const XML_Char* encoding, int)
    {
        auto& builder = *static_cast<TreeBuilder*> (userData);

        if (encoding == nullptr)
            return;

        if (! builder.markedEncodings.isEmpty() && ! builder.markedEncodings.contains (encoding, true))
            return builder.refuse ("declares an encoding its byte-order mark contradicts");

        builder.readAsLatin1 = builder.declarationChoosesEncoding && juce::String (encoding).equalsIgnoreCase ("ISO-8859-1");
    }

    // The parser's Latin-1 table takes three letters (U+00AA, U+00B5, U+00BA) into names that XML's rules,
    // and so the parser reading UTF-8, refuse: the document could not be written back as the UTF-8 the
    // product writes. Only names past ASCII are asked about.
    bool isWritableName (const XML_Char* name) const
    {
        if (! readAsLatin1 || std::all_of (name, name + std::strlen (name), [] (char c) { return (unsigned char) c < 0x80; }))
            return true;

        return isName (juce::String::fromUTF8 (name));
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& builder = *static_cast<TreeBuilder*> (userData);

        if (builder.problem.isNotEmpty())
            return;

        builder.flushText();

        if ((int) builder.open.size() >= maxDepth)
            return builder.refuse ("nests deeper than " + juce::String (maxDepth) + " levels");

        if (! builder.takeNode())
            return;

        if (! builder.isWritableName (name))
            return builder.refuse (nameNotAllowed);

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
        {
            if (i / 2 >= maxAttributesPerElement)
                return builder.refuse ("holds too many attributes");

            if (! builder.takeNode())
                return;

            if (! builder.isWritableName (attributes[i]))
                return builder.refuse (nameNotAllowed);

            element->setAttribute (juce::String::fromUTF8 (attributes[i]), juce::String::fromUTF8 (attributes[i + 1]));
        }

        builder.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& builder = *static_cast<TreeBuilder*> (userData);

        // After a refusal the parser may still report the end of the element it was in.
        if (builder.problem.isNotEmpty())
            return;

        builder.flushText();

        if (builder.open.empty())
            return;

        auto closing = std::move (builder.open.back());
        builder.open.pop_back();

        for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
            closing.element->prependChildElement (child->release());

        if (builder.open.empty())
            builder.root = std::move (closing.element);
        else
            builder.open.back().children.push_back (std::move (closing.element));
    }

    static void XMLCALL characterData (void* userData, const XML_Char* text, int length)
    {
        auto& builder = *static_cast<TreeBuilder*> (userData);

        if (builder.content == Text::kept)
            builder.pendingText.append (text, (size_t) length);
    }

    // The product writes no document type, and one would bring entity expansion with it.
    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (userData)->refuse ("declares a document type");
    }

    static constexpr const char* nameNotAllowed = "holds a name XML does not allow";

    Text content;
    XML_Parser parser;
    juce::StringArray markedEncodings;
    bool declarationChoosesEncoding;
    bool readAsLatin1 = false;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string pendingText;
    int nodes = 0;
    juce::String problem;
};

bool isXmlCharacter (unsigned long c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0x10ffff);
}

// The framework writes a control character of a string as a numeric reference ("&#1;"), which XML does
// not allow and the parser refuses. Such a reference becomes the replacement character, so one odd
// character in a name costs that character, not the whole state; the writer (toText) does the same.
std::string withReferencesToNonCharactersReplaced (const char* bytes, size_t numBytes)
{
    std::string text (bytes, numBytes);

    for (auto at = text.find ("&#"); at != std::string::npos; at = text.find ("&#", at + 1))
    {
        const auto hex = at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X');
        const auto digits = at + (hex ? 3 : 2);
        auto end = digits;
        unsigned long value = 0;

        while (end < text.size() && end - digits < 8
               && (hex ? std::isxdigit ((unsigned char) text[end]) : std::isdigit ((unsigned char) text[end])))
            value = value * (hex ? 16 : 10) + (unsigned long) juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[end++]);

        if (end > digits && end < text.size() && text[end] == ';' && ! isXmlCharacter (value))
            text.replace (at, end + 1 - at, "&#65533;"); // as the framework writes the replacement character
    }

    return text;
}

// The bytes of a document in UTF-8 or an encoding of single bytes that keeps ASCII as it is, so a numeric
// reference is found as its ASCII characters.
Read readBytes (const char* bytes, size_t numBytes, Text content, const char* encoding, const juce::StringArray& markedEncodings)
{
    if (numBytes == 0)
        return { nullptr, "is empty" };

    if (numBytes > maxBytes)
        return { nullptr, "is too large" };

    const std::string_view text (bytes, numBytes);

    if (text.find ("&#") == std::string_view::npos)
        return TreeBuilder (content, encoding, markedEncodings).run (bytes, numBytes);

    const auto replaced = withReferencesToNonCharactersReplaced (bytes, numBytes);
    return TreeBuilder (content, encoding, markedEncodings).run (replaced.data(), replaced.size());
}

bool startsWith (const juce::MemoryBlock& bytes, std::string_view mark)
{
    return bytes.getSize() >= mark.size() && std::memcmp (bytes.getData(), mark.data(), mark.size()) == 0;
}

// The names a declaration may give the encoding the file's byte-order mark shows, as the parser has them.
juce::StringArray encodingsOfMark (const juce::MemoryBlock& bytes)
{
    if (startsWith (bytes, "\xef\xbb\xbf"))
        return { "UTF-8" };

    if (startsWith (bytes, "\xff\xfe"))
        return { "UTF-16", "UTF-16LE" };

    if (startsWith (bytes, "\xfe\xff"))
        return { "UTF-16", "UTF-16BE" };

    return {};
}

// Counted to the terminator: a string built from outside bytes may hold sequences its own count would read
// differently.
Read readText (const juce::String& text, Text content, const juce::StringArray& markedEncodings)
{
    return readBytes (text.toRawUTF8(), std::strlen (text.toRawUTF8()), content, "UTF-8", markedEncodings);
}
} // namespace

Read read (const juce::String& text, Text content)
{
    return readText (text, content, {});
}

Read read (const juce::MemoryBlock& bytes, Text content)
{
    const auto markedEncodings = encodingsOfMark (bytes);

    // UTF-16 is decoded first, so the references the framework may have written are found in its text.
    if (markedEncodings.contains ("UTF-16"))
    {
        const auto text = OutsideText::fromBytes (bytes.getData(), bytes.getSize());
        return text ? readText (*text, content, markedEncodings) : Read { nullptr, "is not valid UTF-16" };
    }

    return readBytes (static_cast<const char*> (bytes.getData()), bytes.getSize(), content, nullptr, markedEncodings);
}

bool isName (const juce::String& name)
{
    if (name.isEmpty() || name.containsAnyOf ("<>/&=\"' \t\r\n"))
        return false;

    const auto root = parse ("<" + name + "/>");
    return root != nullptr && root->getTagName() == name;
}

juce::String toText (const juce::XmlElement& root, const juce::XmlElement::TextFormat& format)
{
    const auto text = root.toString (format);

    if (! text.contains ("&#"))
        return text;

    const auto replaced = withReferencesToNonCharactersReplaced (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return juce::String::fromUTF8 (replaced.data(), (int) replaced.size());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, Text content)
{
    return read (text, content).root;
}
} // namespace BoundedXml
