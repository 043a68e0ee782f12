/*
 * Changes parameters in one hosted VST3 instance, saves its state, adds properties to the
 * processor's part of that state and restores the result into a second instance. The fixture finds
 * the bundle and makes the instances; ComponentState unwraps the host's state down to the
 * processor's tree and wraps it up again. Parameters are compared through the hosting interface,
 * properties by saving the second instance once more, since a host cannot see them.
 */
#include "deliverables/DeliverableFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>

// Saves and restores the processor's state through the framework's own VST3 hosting, the way a host
// project does.
namespace
{
using brisolan::test::vst3IdFor;

// Declaration order matters at the end of a test: `vst3` points into `formats`, which owns it.
class HostedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats.addDefaultFormats();
        for (int i = 0; i < formats.getNumFormats(); ++i)
            if (auto* f = dynamic_cast<juce::VST3PluginFormat*> (formats.getFormat (i)))
                vst3 = f;
        ASSERT_NE (vst3, nullptr);

        const auto bundle = juce::File (brisolan::test::vst3BinaryDirectory()).getParentDirectory().getParentDirectory();
        vst3->findAllTypesForFile (types, bundle.getFullPathName());
        ASSERT_EQ (types.size(), 1);
    }

    // May return null after recording a failure: a fatal assertion cannot be used in a function
    // that returns a value, so callers assert on the result.
    std::unique_ptr<juce::AudioPluginInstance> makeInstance()
    {
        juce::String error;
        auto instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Takes the processor's own ID and compares it in the form the VST3 gives it; null when the
    // instance has no such parameter.
    static juce::AudioProcessorParameter* find (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (hosted->getParameterID() == vst3IdFor (id))
                    return p;
        return nullptr;
    }

    // Values are normalised, 0 to 1, and keyed by the VST3's ID, not the processor's.
    static std::map<juce::String, float> valuesOf (juce::AudioPluginInstance& instance)
    {
        std::map<juce::String, float> values;
        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                values[hosted->getParameterID()] = p->getValue();
        return values;
    }

    juce::AudioPluginFormatManager formats;
    juce::VST3PluginFormat* vst3 = nullptr;
    juce::OwnedArray<juce::PluginDescription> types;
};

// The processor's own blob inside the host's state: the component state, followed by the wrapper's data.
struct ComponentState
{
    // Leaves `state` invalid whenever a layer is not as expected, so a caller must check
    // state.isValid() before using it or calling toHostState(), which dereferences `document`.
    explicit ComponentState (const juce::MemoryBlock& hostState)
    {
        document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (document == nullptr || document->getChildByName ("IComponent") == nullptr)
            return;

        juce::MemoryBlock component;
        component.fromBase64Encoding (document->getChildByName ("IComponent")->getAllSubText());
        const auto* bytes = static_cast<const char*> (component.getData());
        // JUCE's binary XML is the four characters "VC2!", a four-byte little-endian length, the
        // text and a closing zero byte, so even an empty text takes 9 bytes.
        if (component.getSize() < 9 || juce::String (bytes, 4) != "VC2!")
            return;

        const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
        // For a text of 100 bytes the component must hold at least 8 + 100 + 1 = 109; anything
        // from byte 109 on is the wrapper's data.
        if (8 + length + 1 > component.getSize())
            return;

        if (const auto root = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length)))
            if (root->hasTagName ("IXENLimiterState"))
                if (auto* parameters = root->getChildByName ("Parameters"))
                    state = juce::ValueTree::fromXml (*parameters);

        // Kept byte for byte and never interpreted, so that toHostState() can put it back
        // unchanged.
        tail.append (bytes + 8 + length + 1, component.getSize() - (8 + length + 1));
    }

    // The host state again, with the processor's blob rebuilt from `state`.
    juce::MemoryBlock toHostState() const
    {
        juce::XmlElement root ("IXENLimiterState");
        root.addChildElement (state.createXml().release());
        juce::MemoryBlock component;
        // This replaces the block's contents and writes a length matching the new text, so the
        // tail can only be appended afterwards.
        juce::AudioProcessor::copyXmlToBinary (root, component);
        component.append (tail.getData(), tail.getSize());

        // Works on a copy, which leaves the parsed document as it was saved.
        auto rebuilt = *document;
        auto* element = rebuilt.getChildByName ("IComponent");
        // Without this the new text would be added after the old, and the element would hold two
        // encoded blobs.
        element->deleteAllTextElements();
        element->addTextElement (component.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (rebuilt, hostState);
        return hostState;
    }

    std::unique_ptr<juce::XmlElement> document;
    juce::ValueTree state;
    juce::MemoryBlock tail;
};

// A parameter by the processor's ID, and the normalised value to give it.
struct HostedChange
{
    const char* id;
    float normalised;
};
} // namespace

TEST_F (HostedState, ParametersAndStatePropertiesSurviveAHostProjectRoundTrip)
{
    auto original = makeInstance();
    ASSERT_NE (original, nullptr);

    // One or more parameters of every kind: float, int, bool, choice, meta, not automatable.
    const HostedChange changes[] { { "threshold", 0.3f },
                                   { "output", 0.9f },
                                   { "inputBlockSize", 0.25f },
                                   { "tone", 1.0f },
                                   { "bypass", 1.0f },
                                   { "typeLimiter1Slot1", 2.0f / 3.0f },
                                   { "inputLevelingEnabled", 1.0f },
                                   { "htProfile0DriveDb", 0.6f },
                                   { "reset_level", 1.0f },
                                   { "factory_drive_mode", 1.0f },
                                   { "backgroundStyle", 0.5f },
                                   { "bgAnimationPaused", 0.0f } };

    for (const auto& change : changes)
    {
        auto* p = find (*original, change.id);
        ASSERT_NE (p, nullptr) << change.id;
        // A discrete parameter may settle on a nearby step, so the checks below compare the two
        // instances and not the values asked for here.
        p->setValueNotifyingHost (change.normalised);
    }

    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    ComponentState component (saved);
    ASSERT_TRUE (component.state.isValid());

    // Text, bool, int and floating point, with an ampersand, quotes, angle brackets and line
    // breaks among them: characters that XML must escape to carry them unharmed.
    const std::map<juce::String, juce::var> properties { { "currentPresetName", "Hosted & Saved" },
                                                         { "currentPresetDirty", true },
                                                         { "aiAgentMode", 2 },
                                                         { "player_position_seconds", 93.25 },
                                                         { "graph_layout_full", "<GraphLayout>\n<Graph id=\"3\"/>\n</GraphLayout>" },
                                                         { "ui_editor_right_column_width", 640 } };
    for (const auto& [name, value] : properties)
        component.state.setProperty (name, value, nullptr);

    // A fresh instance has seen none of the changes, so whatever matches later came from the
    // restored state.
    auto restored = makeInstance();
    ASSERT_NE (restored, nullptr);
    const auto withProperties = component.toHostState();
    restored->setStateInformation (withProperties.getData(), (int) withProperties.getSize());

    const auto expected = valuesOf (*original);
    const auto actual = valuesOf (*restored);
    // Equal sizes, together with at(), which throws on an unknown ID, mean that both instances
    // list the same parameters.
    ASSERT_EQ (actual.size(), expected.size());
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (actual.at (id), value, 1.0e-5f) << id;

    // Looks the changed ones up again by the processor's IDs, so a failure names the parameter as
    // the table above does.
    for (const auto& change : changes)
        EXPECT_NEAR (find (*restored, change.id)->getValue(), find (*original, change.id)->getValue(), 1.0e-5f) << change.id;

    juce::MemoryBlock resaved;
    restored->getStateInformation (resaved);
    const ComponentState again (resaved);
    ASSERT_TRUE (again.state.isValid());

    // Compared as text because values read back from XML are strings: 93.25 returns as "93.25",
    // and true as "1".
    for (const auto& [name, value] : properties)
        EXPECT_EQ (again.state[name].toString(), value.toString()) << name;

    // Covers the properties the processor had saved by itself as well as those added above.
    for (int i = 0; i < component.state.getNumProperties(); ++i)
    {
        const auto name = component.state.getPropertyName (i);
        EXPECT_EQ (again.state[name].toString(), component.state[name].toString()) << name.toString();
    }
}
