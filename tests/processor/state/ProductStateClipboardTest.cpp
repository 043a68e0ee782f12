/*
 * Checks the text form in which a product state travels over the system clipboard. A fixed row is
 * written and compared with a stored file, then read back; a live processor's copy is parsed and
 * its attributes and child elements checked in order. A copy is also carried into a second
 * processor, where it first fills the internal clipboard and is then pasted into a slot. Texts
 * that are not such a state must be refused with a message, leaving the internal clipboard and
 * live state as they were.
 */
#include "StateTestSupport.h"

#include "processor/state/ProductStateClipboard.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace brisolan::test;

namespace
{
// Built from the source directory, so the test finds the file whatever folder it is run from.
juce::File goldenFile (const char* name)
{
    return juce::File (brisolan::test::sourceDirectory()).getChildFile ("tests/processor/state/golden").getChildFile (name);
}

// Everything in the row is constant, so its text is the same on every run. Only the main state is
// filled in; the row's other trees stay invalid.
ProductState::Row goldenRow()
{
    juce::ValueTree state ("Parameters");
    // Quotes, ampersand and angle brackets must be escaped inside an XML attribute, so these two
    // properties make the golden text cover the escaping.
    state.setProperty ("currentPresetName", "Golden \"Master\" & Co", nullptr);
    state.setProperty ("graph_layout_full", "<GraphLayout a=\"1\"/>", nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "threshold", nullptr).setProperty ("value", -3.5, nullptr), nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "tone", nullptr).setProperty ("value", 1.0, nullptr), nullptr);

    ProductState::Row row;
    row.mainState = state;
    row.label = "Top bar copy";
    // A fixed time; the current one would make the text differ from the golden file on each run.
    row.timestampMillis = 1765900000123;
    return row;
}
} // namespace

TEST (ProductStateClipboard, TextMatchesTheGoldenFile)
{
    const auto golden = goldenFile ("ProductStateClipboard.xml");
    ASSERT_TRUE (golden.existsAsFile()) << golden.getFullPathName();

    // Compared as a whole text, so attribute order, spacing and line ends count: a
    // harmless-looking change to the writer fails here.
    juce::MemoryBlock expected;
    golden.loadFileAsData (expected);
    EXPECT_EQ (ProductState::rowToClipboardText (goldenRow(), "Brisolan Limiter"), expected.toString());
}

TEST (ProductStateClipboard, TextReadsBackIntoTheSameRow)
{
    const auto read = ProductState::rowFromClipboardText (ProductState::rowToClipboardText (goldenRow(), "Brisolan Limiter"));
    // The row is looked at only after the result is known to be good.
    ASSERT_TRUE (read.result.wasOk()) << read.result.getErrorMessage();

    EXPECT_TRUE (read.row->holdsSameStateAs (goldenRow()));
    EXPECT_EQ (read.row->label, "Top bar copy");
    EXPECT_EQ (read.row->timestampMillis, 1765900000123);
    // A part the row never had must read back as an invalid tree, not as an empty but valid one.
    EXPECT_FALSE (read.row->convolutionState.isValid());
}

TEST_F (ProcessorFixture, CopyPutsTheLiveStateOnTheClipboardAsText)
{
    setPlainValue (*processor, "drive", 2.0f);
    // The clock is read before and after the copy, so the stamp can be checked against a range
    // without assuming how fast the copy is.
    const auto copiedFrom = juce::Time::currentTimeMillis();
    processor->copyLiveProductStateToSystemClipboard ("Top bar copy");
    const auto copiedBy = juce::Time::currentTimeMillis();
    ASSERT_EQ (clipboard->copyCount, 1);

    const auto text = clipboard->text;
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->hasTagName ("IXENProductStateClipboard"));
    const juce::StringArray attributeOrder { "formatVersion", "productName", "label", "timestampMillis", "macroRouterBlob" };
    // The count is asserted first because the loop reads by index. Together they fix the exact set
    // and order of attributes, which also proves that the empty "macroRouterBlob" is present:
    // reading a missing attribute would give "" as well.
    ASSERT_EQ (root->getNumAttributes(), attributeOrder.size());
    for (int i = 0; i < attributeOrder.size(); ++i)
        EXPECT_EQ (root->getAttributeName (i), attributeOrder[i]);
    EXPECT_EQ (root->getIntAttribute ("formatVersion"), 1);
    EXPECT_EQ (root->getStringAttribute ("productName"), "Brisolan Limiter");
    EXPECT_EQ (root->getStringAttribute ("macroRouterBlob"), "");
    // Stamped at the copy, which lies between the two readings however long it took.
    EXPECT_GE (root->getStringAttribute ("timestampMillis").getLargeIntValue(), copiedFrom);
    // Read as text and converted to 64 bits, since a present-day time in milliseconds is above
    // 10^12 and does not fit the int that getIntAttribute returns.
    EXPECT_LE (root->getStringAttribute ("timestampMillis").getLargeIntValue(), copiedBy);

    const juce::StringArray children { "MainState", "ConvolutionState", "CrossfeedState", "PostDSPEQState" };
    ASSERT_EQ (root->getNumChildElements(), children.size());
    for (int i = 0; i < children.size(); ++i)
        EXPECT_TRUE (root->getChildElement (i)->hasTagName (children[i]));

    const auto* state = root->getChildByName ("MainState")->getChildByName ("Parameters");
    ASSERT_NE (state, nullptr);
    EXPECT_FLOAT_EQ ((float) state->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 2.0f);
    // Starts at 1 because child 0 is the main state. The other three elements are written even
    // when they have nothing to hold.
    for (int i = 1; i < children.size(); ++i)
        EXPECT_EQ (root->getChildElement (i)->getNumChildElements(), 0);
}

TEST_F (ProcessorFixture, StateCopiedAsTextCanBePastedIntoASlot)
{
    setPlainValue (*processor, "output", -3.0f);
    processor->copyLiveProductStateToSystemClipboard ("Top bar copy");
    // The source moves away after the copy, so the -3 found in the other processor can only have
    // come from the text.
    setPlainValue (*processor, "output", 0.0f);

    auto other = std::make_unique<IXENLimiterAudioProcessor>();
    auto otherClipboard = std::make_unique<ClipboardInMemory>();
    // The text goes in before the clipboard is handed over: the move gives its ownership to the
    // other processor and leaves this pointer null.
    otherClipboard->text = clipboard->text;
    other->setClipboardAccess (std::move (otherClipboard));

    ASSERT_TRUE (other->copySystemClipboardToInternalClipboard().wasOk());
    // Pasting into slot 1 also makes its state the live one, which is why the parameter can be
    // read straight afterwards.
    ASSERT_TRUE (other->pasteInternalClipboardIntoProductStateSlot (1));
    EXPECT_FLOAT_EQ (plainValue (*other, "output"), -3.0f);
}

struct GarbageClipboardCase
{
    const char* name;
    juce::String text;
};

class ProductStateClipboardGarbage : public ProcessorFixture, public ::testing::WithParamInterface<GarbageClipboardCase>
{
};

TEST_P (ProductStateClipboardGarbage, IsRefusedAndChangesNothing)
{
    ASSERT_TRUE (processor->copyLiveProductStateToInternalClipboard ("Kept"));
    const auto before = stateText (*processor);
    clipboard->text = GetParam().text;

    const auto result = processor->copySystemClipboardToInternalClipboard();

    EXPECT_TRUE (result.failed());
    // A refusal must also carry a message, not just a failed result.
    EXPECT_FALSE (result.getErrorMessage().isEmpty());
    EXPECT_EQ (processor->getProductState().getInternalClipboard().label, "Kept");
    EXPECT_EQ (stateText (*processor), before);
}

namespace
{
// A full envelope in which only the version and the main state's child vary, so a case can be
// wrong in one chosen place.
juce::String clipboardWith (const juce::String& mainStateChild, int version = 1)
{
    return "<IXENProductStateClipboard formatVersion=\"" + juce::String (version) + "\" label=\"x\"><MainState>" + mainStateChild
         + "</MainState><ConvolutionState/><CrossfeedState/><PostDSPEQState/></IXENProductStateClipboard>";
}

juce::String deeplyNested()
{
    // Opens 200000 elements and closes none. A reader that calls itself once per level would go
    // that deep before it met the missing end tags, so the nesting has to be caught early.
    return "<IXENProductStateClipboard formatVersion=\"1\"><MainState>" + juce::String::repeatedString ("<Parameters>", 200000);
}
} // namespace

// The cases that carry a parameter give "drive" the value 9, so if one were applied in spite of
// its version or kind, the state comparison would show it. The "no_main_state" case has the
// MainState element, but with nothing in it.
INSTANTIATE_TEST_SUITE_P (
    Texts, ProductStateClipboardGarbage,
    ::testing::Values (
        GarbageClipboardCase { "empty", "" },
        GarbageClipboardCase { "plain_text", "Copied from a mail: threshold -3 dB" },
        GarbageClipboardCase { "other_xml", "<svg><rect/></svg>" },
        GarbageClipboardCase { "unknown_version", clipboardWith ("<Parameters><PARAM id=\"drive\" value=\"9\"/></Parameters>", 2) },
        GarbageClipboardCase { "no_main_state", clipboardWith ("") },
        GarbageClipboardCase { "main_state_of_another_kind", clipboardWith ("<Preset><PARAM id=\"drive\" value=\"9\"/></Preset>") },
        GarbageClipboardCase { "nested_too_deep", deeplyNested() }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST (ClipboardAccess, SystemClipboardWithoutADisplayDoesNothing)
{
    // The test's entry gives it a DISPLAY that no server answers (tests/CMakeLists.txt).
    ASSERT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "a display is connected at DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", "(unset)");

    // Reached only when no display is connected, since the assertion above ends the test
    // otherwise; a developer's real clipboard is therefore not overwritten. Without a display the
    // copy is dropped, so the read gives an empty text and not "state".
    auto clipboard = makeSystemClipboardAccess();
    clipboard->copyText ("state");
    EXPECT_EQ (clipboard->readText(), "");
}
