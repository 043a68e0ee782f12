// Preset files are shared and edited by hand. Whatever text stands where a value belongs, every kind of
// preset, loaded through the one road the browser and the top bar share, leaves each unreadable entry's
// parameter as it was, names the entries it skipped, and lets nothing that is not a finite number reach a
// parameter, the audio thread's value record, a graph layout or the colour theme.

#include "presets/library/PresetLoader.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/TestEnvironment.h"
#include "ui/presets/PresetLoadHooks.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The kind picks the XML shape writePreset emits: fullState holds one PARAM child per parameter,
// the next three hold parameters as attributes of the root, and the last two have layouts of their
// own.
enum class PresetKind
{
    fullState,
    group,
    meterGroup,
    twin,
    graphLayout,
    colour
};

struct KindCase
{
    // Serves as the file stem and as the first half of the test name, so it must be unique and
    // hold only letters, digits and underscores, which GoogleTest requires.
    const char* name;
    PresetKind kind;
    // Passed to the loader as the preset's group. Only the group, meter and twin shapes also write
    // it into the file; the other three spell their group out in writePreset, so a change here
    // must be made there too.
    juce::String group;
    juce::StringArray hostileIds;   // parameters whose entry holds the hostile text
    juce::StringArray readableIds;  // parameters whose entry holds a good value, which must still load
};

// Each id must exist in the parameter tree, because the fixture dereferences what getParameter
// returns without a null check. Empty lists make the per-parameter loops do nothing, which leaves
// those kinds to everythingFinite and, for colour, the check that the theme is refused.
const KindCase kindCases[] = {
    { "full_state", PresetKind::fullState, "FULL_STATE", { "threshold", "isIxenMaxFilter", "typeLimiter1Slot1", "drive" }, { "ch_link" } },
    { "group", PresetKind::group, "GLOBAL_COLUMN", { "threshold", "isIxenMaxFilter", "ixenMaxFilterHoldSamples" }, { "ch_link" } },
    { "meter_group", PresetKind::meterGroup, "METER_CONTAINER", { "drive", "input" }, { "output" } },
    { "twin", PresetKind::twin, "SIMPLE_L2", { "typeLimiter2Slot1", "enabledSimpleLimiter2Slot1", "attackSimpleLimiter2Slot1" },
      { "releaseSimpleLimiter2Slot1" } },
    { "graph_layout", PresetKind::graphLayout, "GRAPHS_FULL", {}, {} },
    { "colour", PresetKind::colour, "COLOR", {}, {} },
};

struct HostileValue
{
    const char* name;
    juce::String text;
    bool decimalDigits = false;   // only digits: the colour theme, which reads its own seeds, may take it as a large number
};

// These texts are pasted into XML attributes unescaped, so a new one must not hold a double quote,
// an ampersand or a less-than sign, or the file would stop being XML and test something else. The
// long number is 10241 characters: a 1 and 10240 zeros.
const HostileValue hostileValues[] = {
    { "nan", "nan" },
    { "minus_nan", "-nan" },
    { "inf", "inf" },
    { "beyond_double", "1e999" },
    { "empty", "" },
    { "hexadecimal", "0x10" },
    { "ten_kilobytes", "1" + juce::String::repeatedString ("0", 10240), true },
    { "word", "loud" },
    { "list", "[0.5, 1]" },
};

class PresetHostileValues : public ::testing::TestWithParam<std::tuple<KindCase, HostileValue>>
{
protected:
    // The theme manager is one shared instance that outlives the fixture, so seeds loaded by a
    // colour case would otherwise carry over into the next test.
    void TearDown() override { Theme::ThemeManager::getInstance().setSeeds ({}); }

    juce::AudioProcessorValueTreeState& tree() { return processor.getParameterTree(); }

    // getValue is normalised to 0..1, while preset files hold plain units. Converting here lets a
    // parameter be compared with the number written in a file.
    float plain (const juce::String& id)
    {
        auto* parameter = tree().getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // Every parameter a case names starts away from zero and from its default, so a value that turned
    // into 0 or the default shows.
    void moveAwayFromDefaults (const KindCase& kindCase)
    {
        // 0.7 and 0.3 are normalised positions, not plain values. The readable entries are later
        // written from position 0.6, so a parameter that stays at 0.3 does not pass for loaded.
        for (const auto& id : kindCase.hostileIds)
            tree().getParameter (id)->setValueNotifyingHost (0.7f);
        for (const auto& id : kindCase.readableIds)
            tree().getParameter (id)->setValueNotifyingHost (0.3f);
    }

    // Writes one file into the fixture's temporary folder, with the hostile text in the places the
    // kind reads values from and good values beside it, so a loader that gives up at the first bad
    // entry is caught too.
    juce::File writePreset (const KindCase& kindCase, const juce::String& hostile)
    {
        const auto file = folder.getChildFile (juce::String (kindCase.name) + ".xml");
        juce::String text;

        switch (kindCase.kind)
        {
            case PresetKind::fullState:
            {
                text << "<Parameters name=\"Hostile\" category=\"FULL_STATE\" parameterGroupId=\"FULL_STATE\" isFactory=\"0\">";
                for (const auto& id : kindCase.hostileIds)
                    text << "<PARAM id=\"" << id << "\" value=\"" << hostile << "\"/>";
                // The id is spelled out here and not taken from readableIds, so a readable id
                // added to the full_state case needs its own PARAM entry here.
                text << "<PARAM id=\"ch_link\" value=\"" << readableValue ("ch_link") << "\"/></Parameters>";
                break;
            }
            case PresetKind::group:
            case PresetKind::meterGroup:
            case PresetKind::twin:
            {
                // Parameters sit on the root element beside the preset's own attributes. Only the
                // twin kind adds syncedFrom, which names SIMPLE_L1 while the file itself is for
                // SIMPLE_L2.
                text << "<PARAMETERS name=\"Hostile\" category=\"" << kindCase.group << "\" parameterGroupId=\"" << kindCase.group
                     << "\" isFactory=\"0\"" << (kindCase.kind == PresetKind::twin ? " syncedFrom=\"SIMPLE_L1\"" : "");
                for (const auto& id : kindCase.hostileIds)
                    text << " " << id << "=\"" << hostile << "\"";
                for (const auto& id : kindCase.readableIds)
                    text << " " << id << "=\"" << readableValue (id) << "\"";
                text << "/>";
                break;
            }
            case PresetKind::graphLayout:
                // The hostile text stands in a locked size, a weight and a divider position at
                // once, while the second graph keeps a readable weight of 2.
                text << "<GRAPHS_PRESET name=\"Hostile\" category=\"GRAPHS_FULL\" parameterGroupId=\"GRAPHS_FULL\" panel=\"full\">"
                     << "<GraphLayout version=\"1\" mode=\"full\" pinned=\"0\" macro=\"hero-column-bands\">"
                     << "<Graph kind=\"spectrum\" region=\"hero\" locked=\"1\" lockedPx=\"" << hostile << "\" weight=\"" << hostile << "\"/>"
                     << "<Graph kind=\"waveform\" region=\"bands\" weight=\"2\"/>"
                     << "<Divider macro=\"hero-column-bands\" id=\"columnWidth\" px=\"" << hostile << "\"/>"
                     << "</GraphLayout></GRAPHS_PRESET>";
                break;
            case PresetKind::colour:
                // The accent is readable on purpose: when the two pastel numbers make the theme
                // fail, an unchanged accent shows that the good seed was not applied on its own.
                text << "<COLOR_PRESET name=\"Hostile\" category=\"COLOR\" parameterGroupId=\"COLOR\">"
                     << "<ThemeSeeds theme_seed_accent_primary=\"#00A0FF\" theme_seed_pastel_amount=\"" << hostile
                     << "\" theme_seed_sunlight_base_pastel=\"" << hostile << "\"/></COLOR_PRESET>";
                break;
        }

        // A non-fatal check, since GoogleTest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // A value inside the parameter's range that differs from where the fixture put it.
    juce::String readableValue (const juce::String& id)
    {
        auto* parameter = tree().getParameter (id);
        return juce::String (parameter->convertFrom0to1 (0.6f), 6);
    }

    ::testing::AssertionResult everythingFinite()
    {
        // Stops at the first bad value and names it, going from parameters to the value record,
        // the stored layout and the theme. The normalised and the plain value are both checked, as
        // the conversion could itself yield a non-finite number.
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (! std::isfinite (ranged->getValue()) || ! std::isfinite (plain (ranged->paramID)))
                    return ::testing::AssertionFailure() << "parameter " << ranged->paramID << " holds " << ranged->getValue();

        const auto& record = processor.getUpdateManager().getLiveSnapshot();
        for (const auto& field : MultibandParameterSnapshot::getFields())
            if (field.floatMember != nullptr && ! std::isfinite ((record.*field.floatMember).load()))
                return ::testing::AssertionFailure() << "record field " << std::string (field.id) << " is not finite";

        // A stored layout that does not parse is skipped, as it yields no weights to check. The
        // finite test is needed beside the comparison because NaN <= 0 is false.
        GraphLayout::GraphLayoutState layout;
        if (GraphLayout::parse (GraphLayout::Store::loadInstance (tree(), GraphLayout::full).toStdString(), layout))
            for (const auto& graph : layout.graphs)
                if (! std::isfinite (graph.weight) || graph.weight <= 0.0f)
                    return ::testing::AssertionFailure() << "graph weight " << graph.weight;

        const auto seeds = Theme::ThemeManager::getInstance().getSeeds();
        for (const auto value : { seeds.pastelAmount, seeds.sunlightBasePastel, seeds.sunlightStackedPastel })
            if (! std::isfinite (value))
                return ::testing::AssertionFailure() << "colour seed " << value;

        return ::testing::AssertionSuccess();
    }

    IXENLimiterAudioProcessor processor;
    const juce::File folder = brisolan::test::makeTemporaryFolder ("hostile");
};

TEST_P (PresetHostileValues, UnreadableEntriesKeepTheirValuesAndNothingNonFiniteGetsThrough)
{
    const auto& [kindCase, hostile] = GetParam();
    moveAwayFromDefaults (kindCase);
    const auto themeBefore = Theme::ThemeManager::getInstance().getSeeds();

    // Read back after the move and not assumed to be 0.7, since a parameter may snap to its own
    // steps.
    std::map<juce::String, float> before;
    for (const auto& id : kindCase.hostileIds)
        before[id] = plain (id);

    const auto file = writePreset (kindCase, hostile.text);
    const auto result = PresetLoader::load ({ file, kindCase.group, "Hostile", false }, tree(), PresetLoadHooks::forProcessor (processor));

    EXPECT_TRUE (everythingFinite());

    for (const auto& [id, value] : before)
    {
        // Exact equality is right here: an untouched parameter goes through the same conversion
        // twice and gives the same float.
        EXPECT_EQ (plain (id), value) << id << " took the unreadable entry";
        EXPECT_TRUE (result.skippedIds.contains (id)) << id << " is not reported as skipped";
    }

    for (const auto& id : kindCase.readableIds)
    {
        // Success is demanded only where a readable id exists. A full state with four unreadable
        // entries and one good one must therefore still count as loaded.
        EXPECT_TRUE (result.success) << result.errorMessage;
        EXPECT_NEAR (plain (id), readableValue (id).getFloatValue(), 1.0e-3f) << id << " was not loaded";
    }

    // The digits-only text is left out because the theme may accept it as a large number;
    // everythingFinite has already checked what came of it.
    if (kindCase.kind == PresetKind::colour && ! hostile.decimalDigits)
    {
        // A theme with an unreadable seed is refused whole: the editor keeps its colours.
        EXPECT_FALSE (result.success);
        EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, themeBefore.accentPrimary);
    }
}

// Combines 6 kinds with 9 texts into 54 tests with names such as twin_minus_nan, so a failure
// tells both halves of its case.
INSTANTIATE_TEST_SUITE_P (EveryKind, PresetHostileValues, ::testing::Combine (::testing::ValuesIn (kindCases), ::testing::ValuesIn (hostileValues)),
                          [] (const auto& instance)
                          { return std::string (std::get<0> (instance.param).name) + "_" + std::get<1> (instance.param).name; });
} // namespace
