/*
 * Checks the layout text format by feeding the writer's output to the reader and the reader's
 * result back to the writer. A fixed example pins the exact text, while tables and hostile input
 * pin what the reader drops, clamps or defaults. A rejected text must leave the caller's state as
 * it was, so those tests start from a state that differs from the default. Most accepted texts go
 * through one helper whose state already holds a graph, so leftovers show up in the counts.
 */
#include "support/ArbitraryTexts.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include "support/HostileTexts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GraphLayout;

namespace
{
const std::string exampleText =
    "<GraphLayout version=\"1\" mode=\"full\" pinned=\"0\" macro=\"hero-column-bands\">\n"
    "  <Graph kind=\"spectrogram\" region=\"hero\" userPlaced=\"0\" locked=\"0\" weight=\"1\"/>\n"
    "  <Graph kind=\"vectorscope\" region=\"column\" userPlaced=\"1\" locked=\"1\" lockedPx=\"240\" weight=\"1\"/>\n"
    "  <Graph kind=\"spectrum\" region=\"bands\" userPlaced=\"0\" locked=\"0\" weight=\"0.5\"/>\n"
    "  <Divider macro=\"hero-column-bands\" id=\"bandHeight\" px=\"310\"/>\n"
    "</GraphLayout>\n";

// Mode, pinned and macro stay at their defaults here, which is why the example text must show
// full, 0 and hero-column-bands. Change this state and the text together, as they are compared in
// both directions.
GraphLayoutState exampleState()
{
    GraphLayoutState s;
    s.graphs = { { GraphKind::spectrogram, hero, false, false, 1.0f, 0 },
                 { GraphKind::vectorscope, column, true, true, 1.0f, 240 },
                 { GraphKind::spectrum, bands, false, false, 0.5f, 0 } };
    s.dividers = { { heroColumnBands, bandHeight, 310 } };
    return s;
}

GraphLayoutState parsed (const std::string& text)
{
    GraphLayoutState s;
    // A reader that appended instead of replacing would give one graph in the table rows that
    // expect none.
    s.graphs.push_back ({ GraphKind::metering, hero, false, false, 1.0f, 0 });   // must be replaced
    EXPECT_TRUE (parse (text, s)) << text;
    return s;
}
} // namespace

TEST (GraphLayoutText, ExampleRoundTripsBothWays)
{
    EXPECT_EQ (serialize (exampleState()), exampleText);
    EXPECT_EQ (parsed (exampleText), exampleState());
}

// Round trips compare the states read back, not the bytes.
TEST (GraphLayoutText, StatesRoundTrip)
{
    std::vector<GraphLayoutState> states;
    states.push_back ({});
    auto split = exampleState();
    // The local variable split hides the enumerator of that name, so the qualified name is needed.
    split.mode = GraphLayout::split;
    split.pinned = true;
    split.macro = stack;
    // Zero is a valid divider position and must survive the trip, unlike a negative one, which the
    // reader drops.
    split.setDivider (heroOverBandsFullColumn, columnWidth, 0);
    states.push_back (split);
    auto all = GraphLayoutState {};
    // Mixes the flags and regions over eight kinds. The weights run from 0.25 to 2 in quarters, so
    // four significant digits hold them exactly. A pixel size is set just where the graph is
    // locked: 100, 103 and 106 for k = 0, 3 and 6.
    for (int k = 0; k < 8; ++k)
        all.graphs.push_back ({ (GraphKind) k, (RegionId) (k % 4), k % 2 == 0, k % 3 == 0, 0.25f * (float) (k + 1), k % 3 == 0 ? 100 + k : 0 });
    states.push_back (all);

    for (auto& s : states)
        EXPECT_EQ (parsed (serialize (s)), s);
}

TEST (GraphLayoutText, WeightsKeepFourSignificantDigits)
{
    auto s = GraphLayoutState {};
    // Both weights need more than four digits: 0.33333 is cut to 0.3333, and 12346 rounds to
    // 1.235e+04, which reads back as 12350.
    s.graphs = { { GraphKind::spectrum, bands, false, false, 0.33333f, 0 }, { GraphKind::waveform, bands, false, false, 12346.0f, 0 } };
    const auto text = serialize (s);
    EXPECT_NE (text.find ("weight=\"0.3333\""), std::string::npos);
    EXPECT_NE (text.find ("weight=\"1.235e+04\""), std::string::npos);
    const auto back = parsed (text);
    EXPECT_FLOAT_EQ (back.graphs[0].weight, 0.3333f);
    EXPECT_FLOAT_EQ (back.graphs[1].weight, 12350.0f);
}

TEST (GraphLayoutText, MobileIsNeverWrittenOrRead)
{
    auto s = GraphLayoutState {};
    s.graphs = { { GraphKind::mobile, hero, false, false, 1.0f, 0 } };
    // The space after the name matters: without it the search would also match the root tag.
    EXPECT_EQ (serialize (s).find ("<Graph "), std::string::npos);
    EXPECT_TRUE (parsed ("<GraphLayout><Graph kind=\"mobile\"/></GraphLayout>").graphs.empty());
}

TEST (GraphLayoutText, ReaderTable)
{
    struct Case { const char* text; bool pinned; size_t graphs; size_t dividers; };
    // Only a lowercase true or a 1 pins the layout. A repeated graph kind counts once, and a
    // divider with a negative or absent px is dropped. A tag cut off at the end of the text is
    // lost while the graphs before it stay. The last row expects one graph from a nested one and
    // another that follows the closing root tag.
    const Case cases[] = {
        { "<GraphLayout pinned=\"yes\"/>", false, 0, 0 },
        { "<GraphLayout pinned=\"TRUE\"/>", false, 0, 0 },
        { "<GraphLayout pinned=\"true\"/>", true, 0, 0 },
        { "<GraphLayout pinned='1'/>", true, 0, 0 },
        { "<GraphLayout/>", false, 0, 0 },
        { "<GraphLayout><Graph kind=\"spectrum\"/><Graph kind=\"spectrum\" region=\"bands\"/></GraphLayout>", false, 1, 0 },
        { "<GraphLayout><Divider macro=\"stack\" id=\"bandHeight\" px=\"-5\"/><Divider macro=\"stack\" id=\"bandHeight\"/></GraphLayout>", false, 0, 0 },
        { "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<GraphLayout\n    mode='split'\n    pinned='1'\n    macro='stack'>\n"
          "  <Graph kind='waveform' region='stack' userPlaced='1' locked='0' weight='2'/>\n</GraphLayout>", true, 1, 0 },
        { "<GraphLayout><Graph kind=\"spectrum\"/><Graph kind=\"wave", false, 1, 0 },
        { "<GraphLayout><Outer><Graph kind=\"loudness\"></Graph></Outer></GraphLayout><Graph kind=\"metering\"/>", false, 1, 0 },
    };
    for (auto& c : cases)
    {
        const auto s = parsed (c.text);
        EXPECT_EQ (s.pinned, c.pinned) << c.text;
        EXPECT_EQ (s.graphs.size(), c.graphs) << c.text;
        EXPECT_EQ (s.dividers.size(), c.dividers) << c.text;
    }

    // For a repeated divider the last value wins but the first position stays: columnWidth is read
    // as 10, then 20, and is still entry 0 ahead of bandHeight.
    const auto duplicate = parsed ("<GraphLayout><Divider macro=\"stack\" id=\"columnWidth\" px=\"10\"/>"
                                   "<Divider macro=\"stack\" id=\"bandHeight\" px=\"1\"/>"
                                   "<Divider macro=\"stack\" id=\"columnWidth\" px=\"20\"/></GraphLayout>");
    ASSERT_EQ (duplicate.dividers.size(), 2u);
    EXPECT_EQ (duplicate.dividers[0].px, 20);
    EXPECT_EQ (parsed ("<GraphLayout><Graph kind=\"spectrum\" region=\"nowhere\"/></GraphLayout>").graphs[0].region, hero);
    EXPECT_EQ (parsed ("<GraphLayout mode=\"split\" macro=\"stack\"/>").mode, GraphLayout::split);
}

TEST (GraphLayoutText, TextWithoutARootChangesNothing)
{
    // The root name is matched with its case, and neither a bare word, a closing tag nor a lone
    // graph element stands in for it.
    for (const char* text : { "", "GraphLayout", "<graphlayout/>", "</GraphLayout>", "<Graph kind=\"spectrum\"/>" })
    {
        auto s = exampleState();
        EXPECT_FALSE (parse (text, s)) << text;
        EXPECT_EQ (s, exampleState());
    }
}

// Layout text comes from shared preset folders: numbers saturate, nonsense takes the defaults, and
// nothing read can produce a value the solver or the panel cannot take.
TEST (GraphLayoutText, HostileValuesAreBoundedOrDefaulted)
{
    // The pinned value is a backslash followed by x00, not a null byte, because the backslash is
    // escaped.
    const auto s = parsed (
        "<GraphLayout mode=\"../../etc\" macro=\"99999999999999999999\" pinned=\"\\x00\">"
        "<Graph kind=\"spectrum\" locked=\"1\" lockedPx=\"99999999999999999999999\" weight=\"nan\"/>"
        "<Graph kind=\"waveform\" locked=\"1\" lockedPx=\"-7\" weight=\"1e999\"/>"
        "<Graph kind=\"metering\" weight=\"-3\"/>"
        "<Graph kind=\"loudness\" weight=\"1e30\"/>"
        "<Graph kind=\"vectorscope\" weight=\"inf\"/>"
        "<Divider macro=\"stack\" id=\"columnWidth\" px=\"2147483648000\"/>"
        "<Divider macro=\"stack\" id=\"bandHeight\" px=\"-2147483649\"/>"
        "<Graph kind=\"polar_level\" weight=\"0x10\"/>"
        "</GraphLayout>");

    EXPECT_EQ (s.mode, GraphLayout::full);
    EXPECT_EQ (s.macro, heroColumnBands);
    EXPECT_FALSE (s.pinned);
    // Bad numbers do not cost a graph its place: all six are kept in text order, so the indexes
    // below follow that order.
    ASSERT_EQ (s.graphs.size(), 6u);
    EXPECT_EQ (s.graphs[0].lockedPx, maxPixels);
    for (auto& g : s.graphs)
    {
        EXPECT_TRUE (std::isfinite (g.weight));
        EXPECT_GT (g.weight, 0.0f);
        EXPECT_LE (g.weight, maxWeight);
    }
    // Two ways out for a bad weight: nan and -3 become the default 1, while 1e30 is capped at
    // maxWeight.
    EXPECT_EQ (s.graphs[0].weight, 1.0f);
    EXPECT_EQ (s.graphs[1].lockedPx, 0);
    EXPECT_EQ (s.graphs[2].weight, 1.0f);
    EXPECT_EQ (s.graphs[3].weight, maxWeight);
    // The oversized px is capped and kept, whereas the negative one removes its divider, leaving
    // one.
    ASSERT_EQ (s.dividers.size(), 1u);
    EXPECT_EQ (s.dividers[0].px, maxPixels);

    // Garbage around and inside the text.
    std::string garbage;
    // 7919 is odd, so each run of 256 steps produces every byte value once, starting with a null
    // byte.
    for (int i = 0; i < 5000; ++i)
        garbage += (char) ((i * 7919) % 256);
    auto state = exampleState();
    // Whether garbage parses is left open; what counts is that reading ends and no more than eight
    // graphs result.
    parse (garbage, state);
    parse (garbage + "<GraphLayout>" + garbage, state);
    EXPECT_LE (state.graphs.size(), 8u);
}

namespace
{
// Layout texts the reader takes: the product's own, another editor's, hostile numbers, and each arbitrary
// text where a name or a number belongs.
std::vector<std::string> layoutTextsTheReaderTakes()
{
    std::vector<std::string> texts {
        exampleText,
        "<GraphLayout mode='split' pinned='1' macro='stack'><Graph kind='waveform' region='stack' userPlaced='1' weight='2'/></GraphLayout>",
        "<GraphLayout><Graph kind=\"spectrum\" weight=\"0.33333\"/><Graph kind=\"waveform\" weight=\"12346\"/>"
        "<Graph kind=\"metering\" weight=\"1e-30\"/><Graph kind=\"loudness\" weight=\"0.000123456\"/></GraphLayout>",
        "<GraphLayout><Graph kind=\"spectrum\" locked=\"1\" lockedPx=\"99999999999999999999999\" weight=\"nan\"/>"
        "<Graph kind=\"waveform\" locked=\"1\" lockedPx=\"-7\" weight=\"1e999\"/><Graph kind=\"vectorscope\" weight=\"inf\"/>"
        "<Divider macro=\"stack\" id=\"columnWidth\" px=\"2147483648000\"/><Divider macro=\"stack\" id=\"bandHeight\" px=\"-2147483649\"/>"
        "</GraphLayout>",
        "<GraphLayout><Graph kind=\"spectrum\"/><Graph kind=\"spectrum\" region=\"bands\"/><Graph kind=\"wave",
    };

    for (const auto& arbitrary : brisolan::test::arbitraryTexts())
    {
        const auto& t = arbitrary.utf8;
        // The text goes in unescaped, so a quote or angle bracket in it changes the markup itself,
        // and the reader must still accept the whole.
        texts.push_back ("<GraphLayout mode=\"" + t + "\" macro=\"" + t + "\" pinned=\"" + t + "\"><Graph kind=\"" + t + "\"/>"
                         "<Graph kind=\"spectrum\" region=\"" + t + "\" weight=\"" + t + "\" lockedPx=\"" + t + "\" locked=\"" + t + "\"/>"
                         "<Divider macro=\"stack\" id=\"" + t + "\" px=\"" + t + "\"/><Divider macro=\"stack\" id=\"bandHeight\" px=\"" + t + "\"/>"
                         "</GraphLayout>");
    }

    return texts;
}
} // namespace

// Whatever layout the reader takes, the writer writes it so that the reader reads it again equal, and the
// second writing is the first's text.
TEST (GraphLayoutText, WhatTheReaderTakesIsWrittenAndReadAgainEqual)
{
    for (const auto& text : layoutTextsTheReaderTakes())
    {
        SCOPED_TRACE (text);
        GraphLayoutState first;
        ASSERT_TRUE (parse (text, first));

        const auto written = serialize (first);
        GraphLayoutState second;
        ASSERT_TRUE (parse (written, second));
        // Rounding is what could break this: 0.33333 is written as 0.3333, so the first reading
        // must already match what the written text gives back.
        EXPECT_EQ (second, first);
        EXPECT_EQ (serialize (second), written);
    }
}

// A host's stored layout of any shape is read by the scanner in one pass, and one past its limit not at all.
TEST (GraphLayoutText, AHostsLayoutPropertyIsReadWithinItsLimit)
{
    GraphLayoutState state;
    // Differs from the default, so a reader that reset the state before refusing a text would be
    // noticed.
    state.pinned = true;
    const auto before = state;

    for (const auto& text : brisolan::test::hostileXmlTexts())
    {
        SCOPED_TRACE (text.name);
        // No closing root tag is added, so an opened root is enough for the text to be accepted
        // and its mode read.
        const auto wrapped = "<GraphLayout mode=\"split\">" + text.bytes;
        auto read = before;

        // The limit itself is still allowed; only a longer text is refused.
        if (wrapped.size() > maxTextBytes)
        {
            EXPECT_FALSE (parse (wrapped, read));
            EXPECT_EQ (read, before);
        }
        else
        {
            EXPECT_TRUE (parse (wrapped, read));
            EXPECT_EQ (read.mode, split);
        }
    }

    auto padded = serialize (GraphLayoutState {});
    // The padding alone fills the limit, so the valid layout behind it pushes the text over, and
    // it is refused for its size rather than its content.
    padded.insert (0, std::string (maxTextBytes, ' '));
    auto read = before;
    EXPECT_FALSE (parse (padded, read));
    EXPECT_EQ (read, before);
}
