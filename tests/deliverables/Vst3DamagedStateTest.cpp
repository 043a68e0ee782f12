// Damaged component states handed to the built VST3 as a host restores a project, in tools/vst3host on the
// framework's VST3 hosting. The plug-in's wrapper ends the processor's own blob with a trailer of its own
// (eight zero bytes, its private data, that data's size in eight bytes and "JUCEPrivateData") and takes the
// size from the end of the state. A size that does not fit within the state is no trailer: the processor's
// own reader is handed the state whole and decides, as it does for a state without the trailer (the
// framework's 7.0.5 wrapper read as far outside the state as the size said, and the host crashed).
#include "deliverables/DeliverableFixture.h"
#include "deliverables/RunningVst3Host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
using Values = std::map<juce::String, double>;

const juce::String trailerIdentifier ("JUCEPrivateData");

// The instance's values as the host holds them, by VST3 id.
std::optional<Values> valuesOf (brisolan::test::Vst3Host& host)
{
    host.child.send ("values");
    const auto lines = host.linesUpTo ("value", "values");
    if (! lines.has_value())
        return std::nullopt;
    Values values;
    for (const auto& line : *lines)
        values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).getDoubleValue();
    return values;
}

// Empty when the host took the state and answered, else how it ended.
juce::String hand (brisolan::test::Vst3Host& host, const juce::File& file, const juce::MemoryBlock& state)
{
    // An empty block would delete the file.
    if (! file.deleteFile() || ! file.create() || ! file.appendData (state.getData(), state.getSize()))
        return "could not write " + file.getFullPathName();
    host.child.send ("setstate " + file.getFullPathName());
    if (host.waitFor ("setstate", 60000) == std::optional<juce::String> ("setstate done"))
        return {};
    const auto status = host.child.waitForExit (10000);
    return host.stop (status.has_value() ? "the host ended with status " + juce::String (*status) + (*status > 128 ? " (signal " + juce::String (*status - 128) + ")" : juce::String())
                                         : juce::String ("the host did not take the state"));
}

// The state with the processor's threshold set to another value: the processor's blob ("VC2!", the XML's
// length, the XML and a zero byte) made again, the wrapper's trailer after it kept as it was.
std::optional<juce::MemoryBlock> withThresholdChanged (const juce::MemoryBlock& state)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    if (state.getSize() < 9 || juce::String (bytes, 4) != "VC2!")
        return std::nullopt;
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (8 + length + 1 > state.getSize())
        return std::nullopt;
    const auto root = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));
    auto* parameters = root != nullptr ? root->getChildByName ("Parameters") : nullptr;
    auto* threshold = parameters != nullptr ? parameters->getChildByAttribute ("id", "threshold") : nullptr;
    if (threshold == nullptr)
        return std::nullopt;
    for (const auto& parameter : brisolan::test::readExpectedParameters())
        if (parameter.id == "threshold")
        {
            const auto quarter = parameter.minimum + 0.25 * (parameter.maximum - parameter.minimum);
            const auto now = threshold->getDoubleAttribute ("value");
            threshold->setAttribute ("value", std::abs (now - quarter) > 0.1 ? quarter : parameter.minimum + 0.75 * (parameter.maximum - parameter.minimum));
        }
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*root, changed);
    changed.append (bytes + 8 + length + 1, state.getSize() - (8 + length + 1));
    return changed;
}

// The state with the trailer's size field (little-endian, before the identifier at the end) set to `size`.
juce::MemoryBlock withTrailerSize (juce::MemoryBlock state, juce::uint64 size)
{
    const auto at = state.getSize() - (size_t) trailerIdentifier.length() - sizeof (juce::uint64);
    const auto field = juce::ByteOrder::swapIfBigEndian (size);
    state.copyFrom (&field, (int) at, sizeof (field));
    return state;
}

void expectValues (const Values& actual, const Values& expected, const juce::String& what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (actual.at (id), value, 1e-6) << what << ": parameter " << id;
}
} // namespace

TEST (HostedEditor, AVst3StateWhoseTrailerDoesNotFitIsReadWholeByTheProcessorWithoutACrash)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-damaged-state");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;
    const auto& folder = running.folder;

    const auto savedFile = folder.getChildFile ("saved.state");
    host.child.send ("getstate " + savedFile.getFullPathName());
    ASSERT_TRUE (host.waitFor ("gotstate", 60000).has_value()) << host.stop ("the host gave no state");
    juce::MemoryBlock saved;
    ASSERT_TRUE (savedFile.loadFileAsData (saved));
    ASSERT_GT (saved.getSize(), (size_t) trailerIdentifier.length());
    ASSERT_EQ (std::memcmp (static_cast<const char*> (saved.getData()) + saved.getSize() - (size_t) trailerIdentifier.length(),
                            trailerIdentifier.toRawUTF8(), (size_t) trailerIdentifier.length()), 0)
        << "the state ends without the wrapper's trailer";
    const auto original = valuesOf (host);
    ASSERT_TRUE (original.has_value()) << host.stop ("no values");

    // The control: the processor's blob with another threshold, its trailer whole, changes the threshold.
    const auto good = withThresholdChanged (saved);
    ASSERT_TRUE (good.has_value()) << "the processor's blob holds no threshold";
    const auto handed = folder.getChildFile ("handed.state");
    ASSERT_EQ (hand (host, handed, *good), "");
    const auto changed = valuesOf (host);
    ASSERT_TRUE (changed.has_value()) << host.stop ("no values");
    const auto threshold = brisolan::test::vst3IdFor ("threshold");
    ASSERT_GT (std::abs (changed->at (threshold) - original->at (threshold)), 1e-3) << "the good state did not change the threshold";

    const auto size = (juce::uint64) good->getSize();
    auto unmarked = withTrailerSize (*good, 1ull << 31);
    std::memset (unmarked.getData(), 0, 4);
    // Where the processor's reader reads the blob the threshold changes as with the good state; where it
    // refuses it, the values stay as they were.
    const struct
    {
        const char* what;
        juce::MemoryBlock state;
        bool readByTheProcessor;
    } cases[] {
        { "a trailer size reaching past the state's start", withTrailerSize (*good, size + 1000), true },
        { "a trailer size of 2^31", withTrailerSize (*good, 1ull << 31), true },
        { "a trailer size of 2^63", withTrailerSize (*good, 1ull << 63), true },
        { "a trailer size of the whole state", withTrailerSize (*good, size), true },
        { "a trailer size leaving no room for the zero bytes before the private data",
          withTrailerSize (*good, size - (juce::uint64) trailerIdentifier.length() - sizeof (juce::uint64)), true },
        { "a trailer size of 2^31 behind a processor's blob without its mark", unmarked, false },
        { "an empty state", {}, false },
    };
    for (const auto& damaged : cases)
    {
        ASSERT_EQ (hand (host, handed, saved), "") << "putting the saved state back before " << damaged.what;
        const auto before = valuesOf (host);
        ASSERT_TRUE (before.has_value()) << host.stop ("no values");
        ASSERT_EQ (hand (host, handed, damaged.state), "") << damaged.what;
        const auto values = valuesOf (host);
        ASSERT_TRUE (values.has_value()) << host.stop ("no values after " + juce::String (damaged.what));
        expectValues (*values, damaged.readByTheProcessor ? *changed : *before, damaged.what);
    }

    EXPECT_TRUE (running.quits());
}
