/*
 * Checks the bytes a save produces and what a load makes of good, old, damaged and foreign bytes.
 * The helpers frame or unframe XML text, or write a value tree as a binary stream, so tests can
 * edit a state between save and load. Loads of states without a revision property check that
 * defaults are applied once and then left alone. Further tests bring odd parameter values in
 * through three entries, and expect refused blobs to change nothing. The last test feeds in random
 * and damaged bytes and compares the state with a baseline after each one.
 */
#include "StateTestSupport.h"

#include "processor/state/ProductStateClipboard.h"
#include "processor/state/StateBlob.h"

#include <cmath>

using namespace brisolan::test;

namespace
{
// Skips the 8 header bytes (4 of magic, 4 of length) and drops the closing zero, hence size minus
// 9: a 20-byte blob yields 11 bytes of text. The blob must hold at least 9 bytes.
juce::String xmlTextOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

// Frames any text the way a save does, so a test can supply XML that the processor would not write
// itself.
juce::MemoryBlock wrap (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    // writeInt puts the low byte first, so this constant lands in the blob as the characters
    // "VC2!".
    out.writeInt (0x21324356);
    // The length counts UTF-8 bytes, not characters, and leaves out the closing zero written
    // below.
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The other accepted form: a bare binary tree with no magic, length or closing zero.
juce::MemoryBlock streamOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::String savedXml (IXENLimiterAudioProcessor& processor)
{
    return xmlTextOf (saveState (processor));
}
} // namespace

TEST (StateBlob, WrapsTheStateInTheFrameworksSingleLineForm)
{
    juce::ValueTree state ("Parameters");
    state.setProperty ("currentPresetName", "A & B", nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "drive", nullptr).setProperty ("value", 1.5, nullptr), nullptr);

    juce::MemoryBlock blob;
    // Old content must be replaced, not added to; if these 9 bytes stayed, the size check below
    // would fail.
    blob.append ("left over", 9);
    StateBlob::write (state, blob);

    const juce::String expectedText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <IXENLimiterState><Parameters currentPresetName=\"A &amp; B\">"
                                     "<PARAM id=\"drive\" value=\"1.5\"/></Parameters></IXENLimiterState>");
    const auto textSize = expectedText.getNumBytesAsUTF8();
    ASSERT_EQ (blob.getSize(), 8 + textSize + 1);

    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length is little-endian. The text is far shorter than 65536 bytes, so only the two low
    // bytes can be non-zero.
    EXPECT_EQ (bytes[4], (juce::uint8) (textSize & 0xff));
    EXPECT_EQ (bytes[5], (juce::uint8) ((textSize >> 8) & 0xff));
    EXPECT_EQ (bytes[6], 0);
    EXPECT_EQ (bytes[7], 0);
    EXPECT_EQ (xmlTextOf (blob), expectedText);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);
}

TEST_F (ProcessorFixture, SavedBlobHoldsTheWholeStateOnOneLine)
{
    const auto blob = saveState (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);
    // No zero byte inside the text, so a reader that stops at the first zero still gets all of it.
    EXPECT_EQ (std::count (bytes + 8, bytes + blob.getSize() - 1, 0), 0);

    const auto text = xmlTextOf (blob);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <IXENLimiterState>"));

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->hasTagName ("IXENLimiterState"));
    EXPECT_EQ (root->getNumAttributes(), 0);
    ASSERT_EQ (root->getNumChildElements(), 1);

    const auto* state = root->getChildElement (0);
    EXPECT_TRUE (state->hasTagName ("Parameters"));
    EXPECT_EQ (state->getStringAttribute ("graph_layout_defaults_revision"), "2026-09-30-split-column-width-600-v1");
    // One child per parameter and nothing else; other settings are attributes of the state
    // element.
    EXPECT_EQ (state->getNumChildElements(), (int) processor->getParameters().size());
    EXPECT_TRUE (state->getChildByAttribute ("id", "threshold") != nullptr);
}

struct DeviceCase
{
    // Used as the test's name suffix, so it is limited to letters, digits and underscores.
    const char* name;
    juce::var persist;   // void: property absent
    bool kept;
};

class StateBlobDeviceSelection : public ProcessorFixture, public ::testing::WithParamInterface<DeviceCase>
{
};

TEST_P (StateBlobDeviceSelection, IsSavedOnlyWhenTheUserAskedToKeepIt)
{
    // A ValueTree is a handle to shared data, so writing through this local changes the live
    // state, as the last two checks confirm.
    auto live = liveState();
    live.setProperty ("selected_device_uuid", "uuid-1", nullptr);
    live.setProperty ("selected_device_name", "Desk Interface", nullptr);
    // A void value means the property is never set, which is a different case from setting it to
    // false.
    if (! GetParam().persist.isVoid())
        live.setProperty ("persist_device_selection", GetParam().persist, nullptr);

    const auto root = juce::parseXML (savedXml (*processor));
    const auto* saved = root->getChildByName ("Parameters");
    EXPECT_EQ (saved->hasAttribute ("selected_device_uuid"), GetParam().kept);
    EXPECT_EQ (saved->hasAttribute ("selected_device_name"), GetParam().kept);

    // The selection is left out of the saved copy only; the running processor must keep it in each
    // case.
    EXPECT_EQ (liveState()["selected_device_uuid"].toString(), "uuid-1");
    EXPECT_EQ (liveState()["selected_device_name"].toString(), "Desk Interface");
}

// The text "1" matters because XML attributes come back from a load as strings, not as booleans.
INSTANTIATE_TEST_SUITE_P (Preference, StateBlobDeviceSelection,
                          ::testing::Values (DeviceCase { "missing", juce::var(), false },
                                             DeviceCase { "off", juce::var (false), false },
                                             DeviceCase { "on", juce::var (true), true },
                                             DeviceCase { "on_as_text", juce::var ("1"), true }),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (ProcessorFixture, LoadWithoutGraphRevisionWidensTheRightColumnOnce)
{
    liveState().setProperty ("ui_editor_right_column_width", 420, nullptr);

    // copyState is a deep copy, so removing the revision here leaves the live tree alone.
    auto old = processor->getParameterTree().copyState();
    old.removeProperty ("graph_layout_defaults_revision", nullptr);
    loadState (*processor, streamOf (old));

    EXPECT_EQ ((int) liveState()["ui_editor_right_column_width"], 600);
    EXPECT_EQ (liveState()["graph_layout_defaults_revision"].toString(), "2026-09-30-split-column-width-600-v1");

    // The revision is now present and goes into the save, so a width of 512 must stay and not
    // become 600 again.
    liveState().setProperty ("ui_editor_right_column_width", 512, nullptr);
    loadState (*processor, saveState (*processor));
    EXPECT_EQ ((int) liveState()["ui_editor_right_column_width"], 512);
}

TEST_F (ProcessorFixture, LoadWithoutForcedRevisionReturnsFactoryDriveModeToDefaultThroughTheHost)
{
    auto& mode = parameter (*processor, "factory_drive_mode");
    // Any value other than the default of 1 would do; the load has to change it for the host to
    // hear of it.
    setPlainValue (*processor, "factory_drive_mode", 2.0f);
    auto old = processor->getParameterTree().copyState();
    old.removeProperty ("forced_state_defaults_revision", nullptr);
    const auto blob = wrap (old.toXmlString (juce::XmlElement::TextFormat().singleLine()));

    // Listens as a host would. Values arrive normalised to 0..1, so the initial -1 shows that
    // nothing has been heard yet.
    struct HostView final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override { last = v; }
        void parameterGestureChanged (int, bool) override {}
        float last = -1.0f;
    } host;
    mode.addListener (&host);

    loadState (*processor, blob);
    // The listener is a local object, so it has to be unregistered before the test ends.
    mode.removeListener (&host);

    // The same reset is checked in four places: the parameter, what the host heard, the tree's raw
    // value and the live snapshot. Any of them could lag behind if the reset skipped the host
    // route.
    EXPECT_FLOAT_EQ (plainValue (*processor, "factory_drive_mode"), 1.0f);
    EXPECT_FLOAT_EQ (host.last, mode.getDefaultValue());
    EXPECT_FLOAT_EQ (processor->getParameterTree().getRawParameterValue ("factory_drive_mode")->load(), 1.0f);
    EXPECT_EQ (processor->getUpdateManager().getLiveSnapshot().factory_drive_mode.load(), 1);

    // The saved state carries the revision, so its own value now survives a load.
    setPlainValue (*processor, "factory_drive_mode", 2.0f);
    const auto resaved = saveState (*processor);
    EXPECT_TRUE (xmlTextOf (resaved).contains ("forced_state_defaults_revision=\"2026-07-03-factory-drive-mode-default-v1\""));
    // Moves the parameter off 2 first, so that finding 2 afterwards proves the load set it.
    setPlainValue (*processor, "factory_drive_mode", 0.0f);
    loadState (*processor, resaved);
    EXPECT_FLOAT_EQ (plainValue (*processor, "factory_drive_mode"), 2.0f);
}

TEST_F (ProcessorFixture, AFreshProcessorsChoiceOfFactoryDriveModeSurvivesSaveAndLoad)
{
    setPlainValue (*processor, "factory_drive_mode", 2.0f);
    const auto blob = saveState (*processor);
    // Saving does not write the revision into the live tree, yet the choice must still survive the
    // load below.
    EXPECT_FALSE (liveState().hasProperty ("forced_state_defaults_revision"));

    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, blob);
    EXPECT_FLOAT_EQ (plainValue (*fresh, "factory_drive_mode"), 2.0f);
}

TEST_F (ProcessorFixture, LoadsABareParametersDocument)
{
    setPlainValue (*processor, "threshold", -4.0f);
    liveState().setProperty ("currentPresetName", "Bare", nullptr);
    // The XML has "Parameters" as its root, without the outer element that a save puts around it.
    const auto bare = processor->getParameterTree().copyState().toXmlString (juce::XmlElement::TextFormat().singleLine());

    // A new processor shares no state with the first, so the values checked below must come from
    // the blob.
    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, wrap (bare));

    EXPECT_TRUE (fresh->getLastStateLoadResult().wasOk());
    EXPECT_FLOAT_EQ (plainValue (*fresh, "threshold"), -4.0f);
    EXPECT_EQ (fresh->getParameterTree().state["currentPresetName"].toString(), "Bare");
}

TEST_F (ProcessorFixture, LoadsAValueTreeStream)
{
    setPlainValue (*processor, "output", -2.5f);
    liveState().setProperty ("aiAgentMode", 2, nullptr);
    const auto stream = streamOf (processor->getParameterTree().copyState());

    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, stream);

    EXPECT_TRUE (fresh->getLastStateLoadResult().wasOk());
    EXPECT_FLOAT_EQ (plainValue (*fresh, "output"), -2.5f);
    EXPECT_EQ ((int) fresh->getParameterTree().state["aiAgentMode"], 2);
    EXPECT_EQ (fresh->getParameterTree().state.getType().toString(), "Parameters");
}

TEST_F (ProcessorFixture, LoadsAWrappedStateWhoseChildTagDiffersInCase)
{
    setPlainValue (*processor, "drive", 3.0f);
    // The trailing space limits the first replacement to the opening tag with its attributes; the
    // closing tag needs its own replacement or the XML would not parse.
    auto text = savedXml (*processor).replace ("<Parameters ", "<parameters ").replace ("</Parameters>", "</parameters>");

    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, wrap (text));

    EXPECT_FLOAT_EQ (plainValue (*fresh, "drive"), 3.0f);
    // The tree takes the expected type name, not the spelling found in the blob.
    EXPECT_EQ (fresh->getParameterTree().state.getType().toString(), "Parameters");
}

TEST_F (ProcessorFixture, LengthBeyondTheDataIsCutToTheBytesPresent)
{
    setPlainValue (*processor, "drive", 5.0f);
    auto blob = saveState (*processor);
    auto* bytes = static_cast<juce::uint8*> (blob.getData());
    // Sets the length to 0x0fffffff, or 268435455, which is positive as an int but far more than
    // the bytes that follow.
    bytes[4] = bytes[5] = bytes[6] = 0xff;
    bytes[7] = 0x0f;

    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, blob);
    EXPECT_FLOAT_EQ (plainValue (*fresh, "drive"), 5.0f);
}

TEST_F (ProcessorFixture, DamagedParameterValuesKeepTheCurrentValue)
{
    setPlainValue (*processor, "drive", 4.0f);
    setPlainValue (*processor, "output", -1.0f);
    auto state = processor->getParameterTree().copyState();
    // One damaged and one good value in the same state: drive keeps its 4 while output still takes
    // -7.5, so one bad entry does not discard the others.
    state.getChildWithProperty ("id", "drive").setProperty ("value", "nan", nullptr);
    state.getChildWithProperty ("id", "output").setProperty ("value", "-7.5", nullptr);

    loadState (*processor, wrap (state.toXmlString (juce::XmlElement::TextFormat().singleLine())));

    EXPECT_FLOAT_EQ (plainValue (*processor, "drive"), 4.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, "output"), -7.5f);
}

//==============================================================================
// Whatever element carries a parameter's value, and through whichever door it comes, the value the
// parameter gets is finite and within its range: a damaged one keeps what the parameter holds, one out of
// range comes in at its nearest end.
enum class Entry
{
    xmlState,
    binaryStream,
    clipboardPaste
};

struct RepairCase
{
    // The tag name of the child that carries the value; the cases use other names besides "PARAM".
    const char* element;
    const char* value;
    float expected;
};

// The value held before the load. It lies within the range and equals none of the other expected
// results, so "kept" cannot be mistaken for "clamped" or "accepted".
constexpr float inputNow = 4.5f;

class StateEntryRepair : public ProcessorFixture, public ::testing::WithParamInterface<std::tuple<Entry, RepairCase>>
{
protected:
    // The live state with "input" carried by the given element alone, holding the given text.
    juce::ValueTree stateWithInput (const char* element, const char* value)
    {
        auto state = processor->getParameterTree().copyState();
        // The parameter's regular child has to go, or the state would hold two entries for "input"
        // and the test could not tell which one counted.
        state.removeChild (state.getChildWithProperty ("id", "input"), nullptr);
        juce::ValueTree entry (element);
        entry.setProperty ("id", "input", nullptr);
        entry.setProperty ("value", value, nullptr);
        state.appendChild (entry, nullptr);
        return state;
    }

    // Returns void because the fatal assertions inside need that. The XML and stream entries share
    // loadState, while the paste takes the longer way through the clipboards.
    void bringIn (Entry entry, const juce::ValueTree& state)
    {
        switch (entry)
        {
            case Entry::xmlState:
                loadState (*processor, wrap (state.toXmlString (juce::XmlElement::TextFormat().singleLine())));
                break;

            case Entry::binaryStream:
                loadState (*processor, streamOf (state));
                break;

            case Entry::clipboardPaste:
            {
                // The state passes through clipboard text, then the internal clipboard, then slot
                // 1, so the value is parsed from text on this route too.
                ProductState::Row row;
                row.mainState = state;
                row.label = "Pasted";
                clipboard->text = ProductState::rowToClipboardText (row, processor->getName());
                ASSERT_TRUE (processor->copySystemClipboardToInternalClipboard().wasOk());
                ASSERT_TRUE (processor->pasteInternalClipboardIntoProductStateSlot (1));
                break;
            }
        }
        runDeferredWork (*processor);
    }
};

TEST_P (StateEntryRepair, TheParameterGetsAFiniteValueWithinItsRangeAndSavesIt)
{
    const auto& [entry, repair] = GetParam();
    setPlainValue (*processor, "input", inputNow);

    bringIn (entry, stateWithInput (repair.element, repair.value));

    EXPECT_FLOAT_EQ (plainValue (*processor, "input"), repair.expected);
    auto& input = parameter (*processor, "input");
    EXPECT_TRUE (std::isfinite (input.getValue()));

    // Passing the saved state to a new processor shows that the repair reached the saved tree and
    // not just the parameter.
    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, saveState (*processor));
    EXPECT_FLOAT_EQ (plainValue (*fresh, "input"), repair.expected) << "the next save holds the repaired value";
}

// "1e400" is too large even for a double, so it counts as infinite and the current value stays.
// "3.5e38" is too large for a float but finite as a double, so it is clamped to 20. The range ends
// are -20 and 20, and "-7.25" passes unchanged.
constexpr RepairCase repairCases[] = {
    { "PARAM", "nan", inputNow },      { "n", "nan", inputNow },       { "Parameter", "nan", inputNow },
    { "PARAM", "inf", inputNow },      { "n", "-inf", inputNow },      { "n", "1e400", inputNow },
    { "PARAM", "25", 20.0f },          { "n", "25", 20.0f },           { "n", "-1e9", -20.0f },
    { "PARAM", "3.5e38", 20.0f },      { "n", "3.5e38", 20.0f },       { "n", "-7.25", -7.25f },
    // Texts of number characters that are no number: damage, never read as 0 or as their first part.
    { "PARAM", "-", inputNow },        { "n", ".", inputNow },         { "n", "e", inputNow },
    { "PARAM", "--5", inputNow },      { "n", "1-2", inputNow },       { "n", "1e", inputNow },
    { "n", "+-3", inputNow },          { "n", "+", inputNow },         { "n", "+3", 3.0f },
};

// Test names may hold only letters, digits and underscores, so signs and dots are spelled out: the
// XML entry with element "n" and "-7.25" becomes "xml_state_n_minus7_25".
std::string repairCaseName (const ::testing::TestParamInfo<std::tuple<Entry, RepairCase>>& info)
{
    // Indexed by the enum's numeric value, so the order must match Entry; a new entry needs a name
    // here as well.
    static const char* const entryNames[] = { "xml_state", "binary_stream", "clipboard_paste" };
    const auto& repair = std::get<1> (info.param);
    auto value = juce::String (repair.value).replace ("-", "minus").replace ("+", "plus").replace (".", "_");
    return std::string (entryNames[(int) std::get<0> (info.param)]) + "_" + repair.element + "_" + value.toStdString();
}

// Each of the 21 repair cases runs through each of the 3 entries, which makes 63 tests.
INSTANTIATE_TEST_SUITE_P (
    Entries, StateEntryRepair,
    ::testing::Combine (::testing::Values (Entry::xmlState, Entry::binaryStream, Entry::clipboardPaste),
                        ::testing::ValuesIn (repairCases)),
    repairCaseName);

//==============================================================================
struct RefusedCase
{
    const char* name;
    // A function, so the blob is built when its test runs and not while the tests are being
    // registered.
    std::function<juce::MemoryBlock()> blob;
};

class StateBlobRefused : public ProcessorFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P (StateBlobRefused, LeavesEveryParameterPropertyAndHistoryRowAsItWas)
{
    setPlainValue (*processor, "threshold", -9.0f);
    liveState().setProperty ("currentPresetName", "Kept", nullptr);
    processor->commitProductStateHistoryRow ("Before");
    liveState().removeProperty ("graph_layout_defaults_revision", nullptr);   // a load would restore it
    // Taken after the revision was removed, so even a refused load that only filled in defaults
    // would show up as a difference.
    const auto before = stateText (*processor);
    const auto historySize = processor->getProductState().getHistory().size();

    const auto blob = GetParam().blob();
    // A refusal is not thrown or returned; it has to be read from getLastStateLoadResult
    // afterwards.
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    runDeferredWork (*processor);

    EXPECT_TRUE (processor->getLastStateLoadResult().failed());
    EXPECT_EQ (stateText (*processor), before);
    EXPECT_EQ (processor->getProductState().getHistory().size(), historySize);
    EXPECT_EQ (processor->getProductState().getHistory().getRow (historySize - 1).label, "Before");
    // A refused load must not ask the audio chain for a reset either.
    EXPECT_FALSE (processor->getChainRequests().takeRingPositionReset());
}

// "eight_bytes" announces 16 bytes of text and has none, and "zero_length" announces 0 although
// "<a/>" follows. "foreign_root" is well-formed and names a real parameter, so only its root tag
// gives it away.
INSTANTIATE_TEST_SUITE_P (
    Blobs, StateBlobRefused,
    ::testing::Values (
        RefusedCase { "empty", [] { return juce::MemoryBlock(); } },
        RefusedCase { "eight_bytes", [] { return juce::MemoryBlock ("VC2!\x10\0\0\0", 8); } },
        RefusedCase { "zero_length", [] { return juce::MemoryBlock ("VC2!\0\0\0\0<a/>\0", 13); } },
        RefusedCase { "foreign_root", [] { return wrap ("<SomeOtherPlugin gain=\"1\"><PARAM id=\"drive\" value=\"9\"/></SomeOtherPlugin>"); } },
        RefusedCase { "wrapper_without_parameters", [] { return wrap ("<IXENLimiterState><Other/></IXENLimiterState>"); } },
        RefusedCase { "value_tree_of_another_type", [] {
            // A valid stream with a usable parameter entry; the tree's type is the only reason to
            // refuse it.
            juce::ValueTree other ("EditorLayout");
            other.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "drive", nullptr).setProperty ("value", 9, nullptr), nullptr);
            return streamOf (other);
        } },
        RefusedCase { "text_that_is_not_xml", [] { return wrap ("this is not a state"); } },
        RefusedCase { "nested_too_deep", [] { return wrap (juce::String::repeatedString ("<Parameters>", 200000)); } },
        RefusedCase { "stream_with_huge_counts", [] {
            // A type name, no properties, then a claim of 2147483647 children with no data behind
            // it. The count must not be taken at its word for memory or looping.
            juce::MemoryOutputStream out;
            out.writeString ("Parameters");
            out.writeCompressedInt (0);
            out.writeCompressedInt (0x7fffffff);
            return out.getMemoryBlock();
        } },
        RefusedCase { "stream_with_huge_binary_property", [] {
            // One property that claims nearly 2 GB of content, followed by a single byte.
            juce::MemoryOutputStream out;
            out.writeString ("Parameters");
            out.writeCompressedInt (1);
            out.writeString ("blob");
            out.writeCompressedInt (0x7ffffff0);
            out.writeByte (8);
            return out.getMemoryBlock();
        } },
        RefusedCase { "stream_nested_too_deep", [] {
            // Each level has no properties and exactly one child, 5000 deep, and the data ends
            // where the last child should begin. Reading it by unlimited recursion would use up
            // stack.
            juce::MemoryOutputStream out;
            for (int i = 0; i < 5000; ++i)
            {
                out.writeString ("Parameters");
                out.writeCompressedInt (0);
                out.writeCompressedInt (1);
            }
            return out.getMemoryBlock();
        } }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
// Random and damaged blobs: a load either refuses the blob and changes nothing, or takes a whole
// "Parameters" state; it never crashes and never leaves half a state.
TEST_F (ProcessorFixture, GarbageAndDamagedBlobsNeverLeaveAPartialState)
{
    setPlainValue (*processor, "threshold", -7.0f);
    liveState().setProperty ("currentPresetName", "Baseline", nullptr);
    const auto good = saveState (*processor);
    // Loaded once before the baseline is taken, so the baseline is the state as a load leaves it
    // and later reloads of the same blob can match it exactly.
    loadState (*processor, good);
    const auto goodStream = streamOf (processor->getParameterTree().copyState());
    const auto baseline = stateText (*processor);

    // The fixed seed gives the same blobs on each run, so a failing index can be reproduced.
    juce::Random random (20261216);
    int refusedCount = 0;

    // Checks one blob and leaves the processor at the baseline, so each blob starts from the same
    // state. A refusal must have changed nothing; an accepted blob may have changed values, so the
    // good state is loaded again.
    const auto tryBlob = [&] (const juce::MemoryBlock& blob, const juce::String& what)
    {
        processor->setStateInformation (blob.getData(), (int) blob.getSize());

        if (processor->getLastStateLoadResult().failed())
        {
            ++refusedCount;
            EXPECT_EQ (stateText (*processor), baseline) << what;
        }
        else
        {
            EXPECT_EQ (liveState().getType().toString(), "Parameters") << what;
            loadState (*processor, good);
            ASSERT_EQ (stateText (*processor), baseline) << what;
        }
    };

    for (int i = 0; i < 150; ++i)
    {
        // The size runs from 0 to 599, so an empty blob is possible.
        juce::MemoryBlock blob ((size_t) random.nextInt (600));
        random.fillBitsRandomly (blob.getData(), blob.getSize());
        // A third of the blobs get the right magic, which takes them past that check to the length
        // and text handling. Blobs under 4 bytes have no room for it.
        if (i % 3 == 0 && blob.getSize() >= 4)
            blob.copyFrom ("VC2!", 0, 4);
        tryBlob (blob, "random " + juce::String (i));
    }

    for (int i = 0; i < 200; ++i)
    {
        // Even rounds damage the XML blob and odd ones the stream. With the switch on i % 4,
        // flipped bytes and header damage hit the XML, while cuts and overwritten stretches hit
        // the stream.
        auto blob = i % 2 == 0 ? good : goodStream;
        auto* bytes = static_cast<juce::uint8*> (blob.getData());
        const auto size = (int) blob.getSize();

        switch (i % 4)
        {
            case 0:   // a few flipped bytes
                // At least one byte is hit. XOR with 1 to 255 never leaves a byte as it was,
                // unlike writing a random value.
                for (int k = 0; k < 1 + random.nextInt (8); ++k)
                    bytes[random.nextInt (size)] ^= (juce::uint8) (1 + random.nextInt (255));
                break;
            case 1:   // cut short
                // The new size is below the old one, so at least one byte is lost and possibly all
                // of them.
                blob.setSize ((size_t) random.nextInt (size));
                break;
            case 2:   // damaged header or length
                // The first 12 bytes are the 8-byte header and the start of the XML text.
                bytes[random.nextInt (juce::jmin (size, 12))] = (juce::uint8) random.nextInt (256);
                break;
            default:  // a random stretch overwritten
            {
                const auto start = random.nextInt (size);
                // Stops at the end of the blob, so a start near the end overwrites only the bytes
                // that remain.
                for (int k = start; k < juce::jmin (size, start + 1 + random.nextInt (64)); ++k)
                    bytes[k] = (juce::uint8) random.nextInt (256);
                break;
            }
        }

        tryBlob (blob, "damaged " + juce::String (i));
    }

    // Of the 350 blobs, more than 100 must be refused; otherwise the "changes nothing" check would
    // hardly have been exercised.
    EXPECT_GT (refusedCount, 100);
}
