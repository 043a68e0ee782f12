/*
 * Converts a graph layout to its XML-shaped text and back. serialize turns enum values into names
 * by indexing the tables, and parse searches the same tables and casts the index it finds back to
 * the enum. parse lets the Scanner walk to a GraphLayout start tag, then takes the Graph and
 * Divider tags up to the end tag into a state of its own, which replaces the caller's as the last
 * step. Numbers are read and written without regard to the process locale, and the reader bounds
 * them.
 */
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

namespace GraphLayout
{
namespace
{
// A name's position is its GraphKind value, so the order is fixed by the enum. Stored texts hold
// the names, so renaming one makes parse drop that graph from layouts already saved.
const char* const kindNames[] = { "vectorscope", "polar_sample", "polar_level", "spectrum", "spectrogram",
                                   "waveform", "metering", "loudness" };
const char* const regionNames[] = { "hero", "column", "bands", "stack" };
const char* const macroNames[] = { "hero-column-bands", "hero-over-bands-full-column", "stack" };
const char* const dividerNames[] = { "columnWidth", "bandHeight" };

// An exact, case-sensitive search. Callers either drop an element on -1 or raise it to 0, which
// picks the first name of the table.
template <size_t N>
int indexOf (const char* const (&names)[N], const std::string& value)
{
    for (size_t i = 0; i < N; ++i)
        if (value == names[i])
            return (int) i;
    return -1;
}

// Tested directly because std::isspace follows the current locale and is undefined for negative
// char values.
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct Element
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool selfClosing = false;
    bool closing = false;

    // The first attribute of that name wins. The pointer refers into this element, so it must not
    // be used after the Scanner has filled the element again.
    const std::string* find (const char* key) const
    {
        for (auto& a : attributes)
            if (a.first == key)
                return &a.second;
        return nullptr;
    }
};

// Holds the text by reference, so the text must outlive it. It reports tags one by one and tracks
// no nesting; what stands between tags is skipped.
class Scanner
{
public:
    explicit Scanner (const std::string& t) : text (t) {}

    bool next (Element& element)
    {
        for (;;)
        {
            const auto open = text.find ('<', position);
            const auto close = open == std::string::npos ? std::string::npos : text.find ('>', open + 1);
            if (open == std::string::npos || close == std::string::npos)
            {
                // Moving to the end makes later calls return false as well.
                position = text.size();
                return false;
            }

            const auto inside = text.substr (open + 1, close - open - 1);
            position = close + 1;
            if (inside.empty() || inside[0] == '?' || inside[0] == '!')
                continue;

            // Clears the last tag's attributes and flags, which would otherwise leak into this
            // one.
            element = {};
            size_t i = 0;
            if (inside[0] == '/')
            {
                element.closing = true;
                i = 1;
            }
            while (i < inside.size() && isSpace (inside[i]))
                ++i;
            const auto nameStart = i;
            while (i < inside.size() && ! isSpace (inside[i]) && inside[i] != '/')
                ++i;
            element.name = inside.substr (nameStart, i - nameStart);

            if (! element.name.empty())
                readAttributes (inside, i, element);
            return true;
        }
    }

private:
    // Every pass moves i forward by at least one character, so the loop ends on malformed input
    // too.
    static void readAttributes (const std::string& inside, size_t i, Element& element)
    {
        while (i < inside.size())
        {
            while (i < inside.size() && isSpace (inside[i]))
                ++i;
            if (i >= inside.size())
                break;
            // A slash between attributes marks the tag as self-closing; inside a name or a quoted
            // value it is an ordinary character.
            if (inside[i] == '/')
            {
                element.selfClosing = true;
                ++i;
                continue;
            }

            const auto nameStart = i;
            while (i < inside.size() && inside[i] != '=' && ! isSpace (inside[i]))
                ++i;
            const auto name = inside.substr (nameStart, i - nameStart);
            while (i < inside.size() && isSpace (inside[i]))
                ++i;
            if (i >= inside.size() || inside[i] != '=')
                continue;   // a name without a value adds nothing
            ++i;
            while (i < inside.size() && isSpace (inside[i]))
                ++i;
            if (i >= inside.size())
                break;
            const auto quote = inside[i];
            if (quote != '"' && quote != '\'')
                continue;   // unquoted: rescanned as a further name
            const auto valueStart = i + 1;
            // Without a closing quote the value runs to the end of the tag, and the loop then
            // stops.
            auto valueEnd = inside.find (quote, valueStart);
            if (valueEnd == std::string::npos)
                valueEnd = inside.size();
            element.attributes.emplace_back (name, inside.substr (valueStart, valueEnd - valueStart));
            i = valueEnd + 1;
        }
    }

    const std::string& text;
    size_t position = 0;
};

// Absent or any other spelling, such as "yes" or "True", reads as false.
bool attributeBool (const Element& e, const char* key)
{
    const auto* v = e.find (key);
    return v != nullptr && (*v == "1" || *v == "true");
}

// atoi's reading of a leading decimal integer, saturating instead of overflowing.
int64_t leadingInteger (const std::string& value)
{
    size_t i = 0;
    while (i < value.size() && isSpace (value[i]))
        ++i;
    auto negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    // The cap is 2147483648, one above the int32 maximum, so result * 10 stays far inside 64 bits
    // however many digits follow.
    int64_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        result = std::min<int64_t> (result * 10 + (value[i] - '0'), (int64_t) std::numeric_limits<int32_t>::max() + 1);
    return negative ? -result : result;
}

// The fallback serves an absent or empty value; text without leading digits, such as "abc", gives
// 0 instead.
int64_t attributeInt (const Element& e, const char* key, int64_t fallback)
{
    const auto* v = e.find (key);
    if (v == nullptr || v->empty())
        return fallback;
    return leadingInteger (*v);
}

// Bounds the top only, so callers deal with negative values first.
int32_t clampPixels (int64_t value) { return (int32_t) std::min<int64_t> (value, maxPixels); }

std::string formatWeight (float weight);

// Reads a leading number and ignores what follows it; text that is no number gives 0.
double readNumber (const std::string& text)
{
    std::istringstream stream (text);
    stream.imbue (std::locale::classic());
    double number = 0.0;
    stream >> number;
    return stream.fail() ? 0.0 : number;
}

// Zero, negative and unreadable weights become 1, so an entry read from text has a weight above
// zero.
float readWeight (const Element& e)
{
    const auto* v = e.find ("weight");
    if (v == nullptr || v->empty())
        return 1.0f;

    const auto number = readNumber (*v);
    if (! std::isfinite (number))
        return number > 0.0 ? maxWeight : 1.0f;
    // Capped before the narrowing, since a double beyond float's range has no defined float value.
    const auto weight = (float) std::min (number, (double) maxWeight);

    // To the digits the writer keeps, so a layout read, written and read again is the one first read.
    return weight > 0.0f ? (float) readNumber (formatWeight (weight)) : 1.0f;
}

// Keeps four significant digits: 123.46 becomes "123.5" and 12346 becomes "1.235e+04", while whole
// pixel weights up to 9999 survive exactly.
std::string formatWeight (float weight)
{
    // "%.4g" in the C locale, whatever locale the host process runs in.
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream.precision (4);
    stream << (double) weight;
    return stream.str();
}

// Nothing is escaped, so a value must hold no quote or angle bracket; table names and formatted
// numbers hold none.
void appendAttribute (std::string& out, const char* name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}
} // namespace

// The bounds in these four functions repeat the table sizes and must change with them. A value out
// of range is written as an empty name, which the reader does not recognise.
const char* kindName (int kind) noexcept { return kind >= 0 && kind < 8 ? kindNames[kind] : ""; }
const char* regionName (int region) noexcept { return region >= 0 && region < 4 ? regionNames[region] : ""; }
const char* macroName (int macro) noexcept { return macro >= 0 && macro < 3 ? macroNames[macro] : ""; }
const char* dividerName (int divider) noexcept { return divider >= 0 && divider < 2 ? dividerNames[divider] : ""; }

std::string serialize (const GraphLayoutState& state)
{
    std::string out;
    out.reserve (256 + 96 * state.graphs.size() + 64 * state.dividers.size());

    out += "<GraphLayout";
    appendAttribute (out, "version", "1");
    appendAttribute (out, "mode", state.mode == split ? "split" : "full");
    appendAttribute (out, "pinned", state.pinned ? "1" : "0");
    appendAttribute (out, "macro", macroName (state.macro));
    out += ">\n";

    for (auto& g : state.graphs)
    {
        // mobile has no name in kindNames, so its entry is not stored.
        if (g.kind == GraphKind::mobile)
            continue;
        out += "  <Graph";
        appendAttribute (out, "kind", kindName (g.kind));
        appendAttribute (out, "region", regionName (g.region));
        appendAttribute (out, "userPlaced", g.userPlaced ? "1" : "0");
        appendAttribute (out, "locked", g.locked ? "1" : "0");
        // Left out when zero, because a missing lockedPx reads back as 0.
        if (g.locked && g.lockedPx > 0)
            appendAttribute (out, "lockedPx", std::to_string (g.lockedPx));
        appendAttribute (out, "weight", formatWeight (g.weight));
        out += "/>\n";
    }

    for (auto& d : state.dividers)
    {
        out += "  <Divider";
        appendAttribute (out, "macro", macroName (d.macro));
        appendAttribute (out, "id", dividerName (d.divider));
        appendAttribute (out, "px", std::to_string (d.px));
        out += "/>\n";
    }

    out += "</GraphLayout>\n";
    return out;
}

bool parse (const std::string& text, GraphLayoutState& output)
{
    if (text.size() > maxTextBytes)
        return false;

    Scanner scanner (text);
    Element element;
    auto foundRoot = false;
    while (scanner.next (element))
    {
        if (! element.closing && element.name == "GraphLayout")
        {
            foundRoot = true;
            break;
        }
    }
    if (! foundRoot)
        return false;

    // Filled apart from the caller's state. Missing or unknown mode text keeps the default, a
    // missing pinned reads as false, and an unknown macro becomes the first in the table.
    GraphLayoutState state;
    if (const auto* mode = element.find ("mode"); mode != nullptr && *mode == "split")
        state.mode = split;
    state.pinned = attributeBool (element, "pinned");
    if (const auto* macro = element.find ("macro"))
        state.macro = (MacroId) std::max (0, indexOf (macroNames, *macro));

    // A self-closing root has no children, so later tags are not taken as its own.
    if (! element.selfClosing)
    {
        // A missing end tag is no error: the loop stops when the tags run out and what was read
        // stands.
        while (scanner.next (element))
        {
            if (element.closing)
            {
                if (element.name == "GraphLayout")
                    break;
                continue;
            }

            if (element.name == "Graph")
            {
                const auto* kindText = element.find ("kind");
                const auto kind = kindText != nullptr ? indexOf (kindNames, *kindText) : -1;
                // The first entry of a kind wins, which also limits the list to one entry per name
                // in kindNames.
                if (kind < 0 || state.findEntry (kind) != nullptr)
                    continue;

                GraphEntry entry;
                entry.kind = (GraphKind) kind;
                if (const auto* region = element.find ("region"))
                    entry.region = (RegionId) std::max (0, indexOf (regionNames, *region));
                entry.userPlaced = attributeBool (element, "userPlaced");
                entry.locked = attributeBool (element, "locked");
                if (entry.locked)
                {
                    // "-5" gives 0, "250000" gives 100000. The attribute is ignored on an unlocked
                    // graph.
                    const auto px = attributeInt (element, "lockedPx", 0);
                    entry.lockedPx = px < 1 ? 0 : clampPixels (px);
                }
                entry.weight = readWeight (element);
                state.graphs.push_back (entry);
            }
            else if (element.name == "Divider")
            {
                const auto* macro = element.find ("macro");
                const auto* id = element.find ("id");
                const auto macroIndex = macro != nullptr ? indexOf (macroNames, *macro) : -1;
                const auto dividerIndex = id != nullptr ? indexOf (dividerNames, *id) : -1;
                // The fallback of -1 makes a divider without px drop out, while an explicit 0 is
                // kept.
                const auto px = attributeInt (element, "px", -1);
                if (macroIndex < 0 || dividerIndex < 0 || px < 0)
                    continue;
                state.setDivider ((MacroId) macroIndex, (DividerId) dividerIndex, clampPixels (px));
            }
        }
    }

    output = std::move (state);
    return true;
}
} // namespace GraphLayout
