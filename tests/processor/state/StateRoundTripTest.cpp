#include "StateTestSupport.h"
#include "platform/text/BoundedXml.h"
#include "processor/state/StateBlob.h"
#include "support/ArbitraryTexts.h"

using namespace brisolan::test;

namespace
{
// A value away from the default for every kind of parameter (float, int, bool, choice).
float otherThanDefault (const juce::RangedAudioParameter& p)
{
    const auto target = p.getDefaultValue() < 0.5f ? 0.83f : 0.17f;
    return p.convertTo0to1 (p.convertFrom0to1 (target));
}

void expectSameProperties (const juce::ValueTree& expected, const juce::ValueTree& actual)
{
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto name = expected.getPropertyName (i);
        EXPECT_EQ (actual[name].toString(), expected[name].toString()) << name.toString();
    }
    EXPECT_EQ (actual.getNumProperties(), expected.getNumProperties());
}
} // namespace

TEST_F (ProcessorFixture, EveryParameterAndPropertySurvivesSaveAndLoad)
{
    int changed = 0;
    for (auto* p : processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        if (ranged->paramID == "force_reset")
            continue;   // a button: it always springs back to 0
        const auto value = otherThanDefault (*ranged);
        ranged->setValueNotifyingHost (value);
        changed += value != ranged->getDefaultValue() ? 1 : 0;
    }
    EXPECT_EQ (changed, (int) processor->getParameters().size() - 1);

    auto live = liveState();
    live.setProperty ("persist_device_selection", true, nullptr);
    live.setProperty ("selected_device_uuid", "uuid-42", nullptr);
    live.setProperty ("selected_device_name", "Mastering Desk", nullptr);
    live.setProperty ("currentPresetName", "Loud & Clear <v2>", nullptr);
    live.setProperty ("profile_sync_last_attempt_ms", (juce::int64) 1765900000123, nullptr);
    live.setProperty ("player_position_seconds", 12.75, nullptr);
    live.setProperty ("cloud_sync_mode", false, nullptr);
    live.setProperty ("graph_layout_full", "<GraphLayout>\n<Graph id=\"1\"/>\n</GraphLayout>", nullptr);
    live.setProperty ("ui_editor_right_column_width", 733, nullptr);
    live.setProperty ("macro_display_name_1", juce::String (juce::CharPointer_UTF8 ("Wärme \xe2\x80\x93 Luft")), nullptr);
    runDeferredWork (*processor);

    const auto blob = saveState (*processor);
    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, blob);
    runDeferredWork (*fresh);
    ASSERT_TRUE (fresh->getLastStateLoadResult().wasOk());

    for (auto* p : processor->getParameters())
    {
        auto* source = dynamic_cast<juce::RangedAudioParameter*> (p);
        auto* loaded = fresh->getParameterTree().getParameter (source->paramID);
        ASSERT_NE (loaded, nullptr) << source->paramID;
        EXPECT_NEAR (loaded->getValue(), source->getValue(), 1.0e-6f) << source->paramID;
    }

    auto expected = processor->getParameterTree().copyState();
    expected.setProperty ("forced_state_defaults_revision", "2026-07-03-factory-drive-mode-default-v1", nullptr);
    expectSameProperties (expected, fresh->getParameterTree().copyState());
    EXPECT_EQ (saveState (*fresh), blob);
}

namespace
{
juce::MemoryBlock streamOfTree (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A host's state in either form the processor reads, the arbitrary text as names and values at the top, in
// a parameter entry and in a child of its own, beside a parameter the user set.
juce::ValueTree hostTreeHolding (const juce::String& text)
{
    juce::ValueTree state ("Parameters");
    state.setProperty ("currentPresetName", text, nullptr);
    state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "threshold", nullptr).setProperty ("value", -6.0f, nullptr), nullptr);

    if (text.isNotEmpty())
    {
        state.setProperty (text, text, nullptr);
        state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "output", nullptr).setProperty ("value", -1.5f, nullptr)
                               .setProperty (text, "in an entry", nullptr), nullptr);
        state.appendChild (juce::ValueTree (text).setProperty ("note", text, nullptr), nullptr);
    }

    return state;
}

class StateBlobArbitraryText : public ::testing::TestWithParam<brisolan::test::ArbitraryText>
{
};
} // namespace

// Whatever a host state loads, the next save writes a state that loads again equal and saves the same
// bytes: a name the saved XML cannot carry is dropped on loading, never left to make the next save
// unreadable; the parameters the user set survive either way.
TEST_P (StateBlobArbitraryText, WhatLoadsIsSavedAndLoadedAgainEqual)
{
    const auto text = GetParam().text();
    const auto tree = hostTreeHolding (text);
    juce::MemoryBlock wrapped;
    StateBlob::write (tree, wrapped);

    for (const auto& [form, blob] : { std::pair { "value-tree stream", streamOfTree (tree) }, std::pair { "wrapped XML", wrapped } })
    {
        SCOPED_TRACE (form);
        const auto first = std::make_unique<IXENLimiterAudioProcessor>();
        loadState (*first, blob);

        if (juce::String (form) == "wrapped XML" && text.isNotEmpty() && ! BoundedXml::isName (text))
        {
            // The framework wrote a name XML has not: such a blob was never the processor's own.
            EXPECT_TRUE (first->getLastStateLoadResult().failed());
            continue;
        }

        ASSERT_TRUE (first->getLastStateLoadResult().wasOk()) << first->getLastStateLoadResult().getErrorMessage();
        EXPECT_FLOAT_EQ (plainValue (*first, "threshold"), -6.0f);
        EXPECT_FLOAT_EQ (plainValue (*first, "output"), text.isNotEmpty() ? -1.5f : 0.0f);

        const auto saved = saveState (*first);
        const auto second = std::make_unique<IXENLimiterAudioProcessor>();
        loadState (*second, saved);
        ASSERT_TRUE (second->getLastStateLoadResult().wasOk()) << second->getLastStateLoadResult().getErrorMessage();
        EXPECT_EQ (stateText (*second), stateText (*first));
        EXPECT_EQ (saveState (*second), saved);

        const auto loaded = second->getParameterTree().copyState();
        EXPECT_EQ (loaded.hasProperty (text), text.isNotEmpty() && BoundedXml::isName (text));
        EXPECT_EQ (loaded.getChildWithName (text).isValid(), text.isNotEmpty() && BoundedXml::isName (text));
        EXPECT_EQ (loaded["currentPresetName"].toString().length() > 0, text.isNotEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P (Texts, StateBlobArbitraryText, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });

//==============================================================================
// A host sets every parameter to values of its own through the notifying path (a switch to anything between
// 0 and 1), takes the state, moves everything again and gives the state back, to this instance or a new one:
// it reads every parameter as it read it when it took the state.
class FuzzedStateRoundTrip : public ProcessorFixture, public ::testing::WithParamInterface<int>
{
protected:
    void setEveryParameter (juce::Random& random)
    {
        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (random.nextFloat());
        runDeferredWork (*processor);
    }

    static void expectValues (IXENLimiterAudioProcessor& instance, const std::vector<float>& seen)
    {
        const auto& all = instance.getParameters();
        ASSERT_EQ ((size_t) all.size(), seen.size());
        for (int i = 0; i < all.size(); ++i)
            EXPECT_NEAR (all[i]->getValue(), seen[(size_t) i], 1.0e-6f) << static_cast<juce::RangedAudioParameter*> (all[i])->paramID;
    }
};

TEST_P (FuzzedStateRoundTrip, TheHostReadsBackEveryValueItSawWhenItTookTheState)
{
    juce::Random random (GetParam());
    setEveryParameter (random);

    std::vector<float> seen;
    for (auto* p : processor->getParameters())
        seen.push_back (p->getValue());
    const auto state = saveState (*processor);

    setEveryParameter (random);
    loadState (*processor, state);
    runDeferredWork (*processor);
    expectValues (*processor, seen);

    auto fresh = std::make_unique<IXENLimiterAudioProcessor>();
    loadState (*fresh, state);
    runDeferredWork (*fresh);
    expectValues (*fresh, seen);
}

INSTANTIATE_TEST_SUITE_P (Seeds, FuzzedStateRoundTrip, ::testing::Values (0x3b052f5, 0x45acd32, 0xff93d5, 7));
