// Every form a host or the clipboard hands the processor, holding each hostile text: the processor refuses
// it, keeps the state it had and goes on working.
#include "StateTestSupport.h"

#include "processor/state/ValueTreeStreamCheck.h"
#include "support/HostileTexts.h"

using namespace brisolan::test;

namespace
{
// The order matters: caseName() uses each enumerator's number as an index into its table of names.
enum class Place
{
    wrappedHostState,
    plainHostState,
    clipboardPaste
};

// Lays out a leading constant, the text's length as a four-byte integer, the text and a closing
// zero byte. The length leaves the zero out, so a text of 10 bytes gives a block of 4 + 4 + 10 + 1
// = 19 bytes.
juce::MemoryBlock wrapped (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A value tree stream of the given depth, every level a "Parameters" node with one child.
juce::MemoryBlock deepValueTree (int depth)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < depth; ++i)
    {
        out.writeString ("Parameters");
        out.writeCompressedInt (0);
        // The child count is 1 on every level but the last, which writes 0 and so ends the stream:
        // depth 3 writes 1, 1, 0. The loop writes the bytes directly, so building even a very deep
        // stream needs no recursion here.
        out.writeCompressedInt (i + 1 < depth ? 1 : 0);
    }

    return out.getMemoryBlock();
}

// A "Parameters" stream with one property whose name or string value holds the given bytes.
juce::MemoryBlock streamWithProperty (const std::string& name, const std::string& stringValue)
{
    juce::MemoryOutputStream out;
    out.writeString ("Parameters");
    out.writeCompressedInt (1);
    // Written as raw bytes with its own closing zero, so that malformed UTF-8 reaches the stream
    // unaltered.
    out.write (name.data(), name.size());
    out.writeByte (0);
    // The size counts the marker byte and the closing zero as well as the text: "value" gives 5 +
    // 2 = 7.
    out.writeCompressedInt ((int) stringValue.size() + 2);
    out.writeByte (5);
    out.write (stringValue.data(), stringValue.size());
    out.writeByte (0);
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique,
// hence place and shape joined by an underscore.
std::string caseName (const ::testing::TestParamInfo<std::tuple<Place, HostileXmlShape>>& info)
{
    static const char* const placeNames[] = { "wrapped_host_state", "plain_host_state", "clipboard_paste" };
    return std::string (placeNames[(int) std::get<0> (info.param)]) + "_" + std::get<1> (info.param).name;
}

class HostileState : public ProcessorFixture,
                     public ::testing::WithParamInterface<std::tuple<Place, HostileXmlShape>>
{
protected:
    // Refused, nothing changed, and the processor still saves and takes back its own state.
    void expectRefusedAndStillWorking (const juce::MemoryBlock& blob)
    {
        // The state is captured as text before the load. The deferred work runs before the
        // comparison, so a change that a refused load left for later would show too.
        const auto before = stateText (*processor);
        loadState (*processor, blob);
        runDeferredWork (*processor);

        EXPECT_TRUE (processor->getLastStateLoadResult().failed());
        EXPECT_EQ (stateText (*processor), before);
        expectStillWorking();
    }

    // The value moves to -8 after the save, so reading -4 at the end proves that the blob was
    // applied. This changes the threshold, so callers compare the state with their earlier capture
    // first.
    void expectStillWorking()
    {
        setPlainValue (*processor, "threshold", -4.0f);
        const auto saved = saveState (*processor);
        setPlainValue (*processor, "threshold", -8.0f);
        loadState (*processor, saved);
        EXPECT_TRUE (processor->getLastStateLoadResult().wasOk());
        EXPECT_FLOAT_EQ (plainValue (*processor, "threshold"), -4.0f);
    }
};
} // namespace

TEST_P (HostileState, IsRefusedAndTheProcessorKeepsItsState)
{
    const auto& [place, shape] = GetParam();
    const auto text = shape.text();
    // Moves the threshold off its initial value, so a refusal that fell back to a fresh state
    // would fail the comparison.
    setPlainValue (*processor, "threshold", -9.0f);

    switch (place)
    {
        case Place::wrappedHostState:
            expectRefusedAndStillWorking (wrapped (text.bytes));
            break;

        case Place::plainHostState:
            expectRefusedAndStillWorking (juce::MemoryBlock (text.bytes.data(), text.bytes.size()));
            break;

        case Place::clipboardPaste:
        {
            // The label "Kept" marks the internal clipboard's content; finding it afterwards shows
            // that the refused text did not replace it.
            ASSERT_TRUE (processor->copyLiveProductStateToInternalClipboard ("Kept"));
            const auto before = stateText (*processor);
            clipboard->text = juce::String::fromUTF8 (text.bytes.data(), (int) text.bytes.size());

            const auto result = processor->copySystemClipboardToInternalClipboard();

            EXPECT_TRUE (result.failed());
            EXPECT_EQ (processor->getProductState().getInternalClipboard().label, "Kept");
            EXPECT_EQ (stateText (*processor), before);
            expectStillWorking();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Places, HostileState,
    ::testing::Combine (::testing::Values (Place::wrappedHostState, Place::plainHostState, Place::clipboardPaste),
                        ::testing::ValuesIn (hostileXmlShapes())),
    caseName);

TEST_F (ProcessorFixture, AHostStateThatIsADeepOrDamagedValueTreeIsRefused)
{
    const auto before = stateText (*processor);

    // Shows that the helper's layout is accepted with harmless bytes, so the refusals of its
    // streams below come from the bytes put in.
    ASSERT_TRUE (ValueTreeStreamCheck::isWellFormed (streamWithProperty ("name", "value").getData(), streamWithProperty ("name", "value").getSize()));

    // One stream is far too deep and one only just past the limit; then come 65536 bytes of
    // garbage and three malformed UTF-8 sequences: an overlong zero, the surrogate U+D800 and
    // 0x110000, one above the highest code point.
    for (const auto& blob : { deepValueTree (300000), deepValueTree (ValueTreeStreamCheck::maxDepth + 2), juce::MemoryBlock (binaryGarbage (1 << 16).data(), 1 << 16),
                              streamWithProperty ("a\xc0\x80", "v"), streamWithProperty ("n", "\xed\xa0\x80"), streamWithProperty ("n", "\xf4\x90\x80\x80") })
    {
        loadState (*processor, blob);
        EXPECT_TRUE (processor->getLastStateLoadResult().failed());
        EXPECT_EQ (stateText (*processor), before);
    }
}
