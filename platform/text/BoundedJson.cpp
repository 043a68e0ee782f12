#include "platform/text/BoundedJson.h"

#include "platform/text/OutsideText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds the framework's value from the reader's events; a container opened deeper than maxDepth
// stops the reading.
class VarBuilder final : public nlohmann::json_sax<nlohmann::json>
{
public:
    juce::var result;

    bool null() override { return add ({}); }
    bool boolean (bool value) override { return add (value); }
    bool number_integer (number_integer_t value) override { return add (integer (value)); }
    bool number_unsigned (number_unsigned_t value) override
    {
        if (value > (number_unsigned_t) std::numeric_limits<juce::int64>::max())
            return add ((double) value);
        return add (integer ((juce::int64) value));
    }
    bool number_float (number_float_t value, const string_t&) override { return add (value); }
    bool string (string_t& value) override { return ! holdsZero (value) && add (textOf (value)); }
    bool binary (binary_t&) override { return false; }

    bool start_object (std::size_t) override { return open (juce::var (new juce::DynamicObject())); }
    bool key (string_t& name) override
    {
        // The framework's own reader refuses an empty name: so does this one, also one that only a zero
        // character would tell from another.
        if (name.empty() || holdsZero (name))
            return false;
        keys.back() = juce::Identifier (textOf (name));
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array (std::size_t) override { return open (juce::var (juce::Array<juce::var>())); }
    bool end_array() override { return close(); }

    bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    static juce::var integer (juce::int64 value)
    {
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return (int) value;
        return value;
    }

    static bool holdsZero (const string_t& text) { return text.find ('\0') != string_t::npos; }

    static juce::String textOf (const string_t& text) { return juce::String::fromUTF8 (text.data(), (int) text.size()); }

    bool add (juce::var value)
    {
        // A lone value at the top is no object or array.
        if (containers.empty())
            return false;
        auto& container = containers.back();
        if (auto* array = container.getArray())
            array->add (std::move (value));
        else
            container.getDynamicObject()->setProperty (keys.back(), std::move (value));
        return true;
    }

    bool open (juce::var container)
    {
        if ((int) containers.size() >= BoundedJson::maxDepth)
            return false;
        if (! containers.empty() && ! add (container))
            return false;
        containers.push_back (std::move (container));
        keys.emplace_back();
        return true;
    }

    bool close()
    {
        if (containers.size() == 1)
            result = containers.back();
        containers.pop_back();
        keys.pop_back();
        return true;
    }

    std::vector<juce::var> containers;
    std::vector<juce::Identifier> keys;
};
// The framework's layout (two spaces a level, CR LF line ends, ", " and ": " on one line), with strings
// escaped as JSON has them: the framework's writer puts a bell as "\a", which no JSON reader takes.
class TextWriter
{
public:
    explicit TextWriter (bool oneLine) : allOnOneLine (oneLine) {}

    void write (const juce::var& value, int indent)
    {
        if (value.isString())
            writeString (value.toString());
        else if (value.isBool())
            out << ((bool) value ? "true" : "false");
        else if (value.isInt() || value.isInt64())
            out << juce::String ((juce::int64) value);
        else if (value.isDouble())
            out << (std::isfinite ((double) value) ? numberText ((double) value) : juce::String ("null"));
        else if (auto* array = value.getArray())
            writeArray (*array, indent);
        else if (auto* object = value.getDynamicObject())
            writeObject (*object, indent);
        else
            out << "null";
    }

    juce::String text() const { return out.toUTF8(); }

private:
    // The shortest text that reads back as the same double, in the framework's form: always with a point
    // ("3.0", "1.0e300"), so it reads back as a double and not as an integer.
    static juce::String numberText (double number)
    {
        char buffer[64];
        const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), number);
        if (error != std::errc())
            return juce::String (number);

        std::string text (buffer, end);
        const auto exponentAt = text.find ('e');
        auto mantissa = text.substr (0, exponentAt);
        if (mantissa.find ('.') == std::string::npos)
            mantissa += ".0";
        if (exponentAt == std::string::npos)
            return mantissa;

        auto exponent = text.substr (exponentAt + 1);
        const auto negative = exponent.front() == '-';
        exponent.erase (0, exponent.find_first_not_of ("+-0"));
        return mantissa + "e" + (negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
    }

    void writeString (const juce::String& text)
    {
        out << juce::String (nlohmann::json (text.toStdString()).dump (-1, ' ', true, nlohmann::json::error_handler_t::replace));
    }

    template <typename Items, typename WriteItem>
    void writeItems (char open, char close, const Items& items, int indent, WriteItem&& writeItem)
    {
        out << open;

        if (items.size() > 0)
        {
            bool first = true;

            for (const auto& item : items)
            {
                out << (first ? (allOnOneLine ? "" : "\r\n") : (allOnOneLine ? ", " : ",\r\n"));
                first = false;

                if (! allOnOneLine)
                    out << juce::String::repeatedString (" ", indent + 2);

                writeItem (item);
            }

            if (! allOnOneLine)
                out << "\r\n" << juce::String::repeatedString (" ", indent);
        }
        else if (open == '{' && ! allOnOneLine)
        {
            out << "\r\n" << juce::String::repeatedString (" ", indent);
        }

        out << close;
    }

    void writeArray (const juce::Array<juce::var>& array, int indent)
    {
        writeItems ('[', ']', array, indent, [&] (const juce::var& item) { write (item, indent + 2); });
    }

    void writeObject (juce::DynamicObject& object, int indent)
    {
        writeItems ('{', '}', object.getProperties(), indent, [&] (const juce::NamedValueSet::NamedValue& member)
        {
            writeString (member.name.toString());
            out << ": ";
            write (member.value, indent + 2);
        });
    }

    bool allOnOneLine;
    juce::MemoryOutputStream out;
};
} // namespace

namespace BoundedJson
{
juce::String toText (const juce::var& value, bool allOnOneLine)
{
    TextWriter writer (allOnOneLine);
    writer.write (value, 0);
    return writer.text();
}

juce::var parse (const juce::String& text, size_t byteLimit)
{
    // Counted to the terminator: the framework's own count stops at a sequence it decodes as zero, and the
    // reader would never see what follows.
    const auto length = std::strlen (text.toRawUTF8());
    if (length == 0 || length > byteLimit)
        return {};

    const auto* begin = text.toRawUTF8();
    VarBuilder builder;
    if (! nlohmann::json::sax_parse (begin, begin + length, &builder))
        return {};
    return builder.result;
}
} // namespace BoundedJson
