#include "platform/text/BoundedJson.h"

#include "platform/text/OutsideText.h"

#include <nlohmann/json.hpp>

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
} // namespace

namespace BoundedJson
{
juce::var parse (const juce::String& text, size_t byteLimit)
{
    const auto length = text.getNumBytesAsUTF8();
    if (length == 0 || length > byteLimit)
        return {};

    const auto* begin = text.toRawUTF8();
    VarBuilder builder;
    if (! nlohmann::json::sax_parse (begin, begin + length, &builder))
        return {};
    return builder.result;
}

juce::var parseFile (const juce::File& file, size_t byteLimit)
{
    const auto text = OutsideText::fromFile (file, byteLimit);
    return text.has_value() ? parse (*text, byteLimit) : juce::var();
}
} // namespace BoundedJson
