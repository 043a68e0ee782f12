#include "StateTestSupport.h"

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
