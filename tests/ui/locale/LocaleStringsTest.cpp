/*
 * Checks how the compiled text and tooltip arrays are read through the "current_language"
 * parameter of a parameter tree. Each test builds a Tree with an integer, a float or no such
 * parameter, sets an index and compares what LocaleStrings and TooltipStrings return. The index
 * selects an array entry, and the tests pin down what happens when the parameter, the index or the
 * entry is unusable.
 */
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"

#include "support/TreeProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using brisolan::test::TreeProcessor;

// Keeps the processor ahead of the state because members are built in declaration order and the
// state refers to the processor; destruction then runs the other way round.
struct Tree
{
    explicit Tree (std::unique_ptr<juce::RangedAudioParameter> parameter)
        : state (processor, nullptr, "Parameters", makeLayout (std::move (parameter)))
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (std::unique_ptr<juce::RangedAudioParameter> parameter)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // This unrelated parameter keeps the layout from being empty when no language parameter is
        // passed.
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "other", 1 }, "Other", false));
        if (parameter != nullptr)
            layout.add (std::move (parameter));
        return layout;
    }

    void setLanguage (int index)
    {
        // Hosts work with values from 0 to 1, so the index is converted first. The tree must
        // contain the language parameter, since getParameter returns null otherwise.
        auto* parameter = state.getParameter ("current_language");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// The default maximum of 6 matches seven languages counted from 0; a larger one lets a test store
// an index with no language behind it.
std::unique_ptr<juce::RangedAudioParameter> languageParameter (int maximum = 6)
{
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "current_language", 1 }, "Language", 0, maximum, 0);
}

// Each entry names its own language, so a result shows directly which index was read. The eighth
// entry is null and belongs to no language.
const char* const sample[8] = { "en", "ru", "jp", "pt", "de", "es", "fr", nullptr };

TEST (LocaleStringsLookup, EachLanguageIndexPicksItsEntry)
{
    Tree tree (languageParameter());

    for (int index = 0; index < 7; ++index)
    {
        tree.setLanguage (index);
        EXPECT_EQ (LocaleStrings::getLocalizedText (sample, tree.state), sample[index]);
        EXPECT_EQ (TooltipStrings::getTooltipText (sample, tree.state), sample[index]);
        EXPECT_EQ (LocaleStrings::getCurrentLanguageIndex (tree.state), index);
    }
}

TEST (LocaleStringsLookup, CompiledTablesFollowTheParameter)
{
    Tree tree (languageParameter());

    tree.setLanguage (4);
    EXPECT_EQ (LocaleStrings::getLocalizedText (LocaleStrings::presetsettings_title, tree.state), "PRESET-EINSTELLUNGEN");
    EXPECT_EQ (TooltipStrings::getTooltipText (TooltipStrings::language_dropdown, tree.state).isEmpty(), false);

    tree.setLanguage (0);
    EXPECT_EQ (LocaleStrings::getLocalizedText (LocaleStrings::presetsettings_title, tree.state), "PRESET SETTINGS");
    EXPECT_EQ (TooltipStrings::getTooltipText (TooltipStrings::language_dropdown, tree.state),
               "Select interface language. Changes text and tooltips throughout the plugin in real time.");
}

TEST (LocaleStringsLookup, MissingOrForeignParameterMeansEnglish)
{
    Tree withoutParameter (nullptr);
    // The value 5 would select "es" if it were read as an index. Getting "en" and index 0 shows
    // that a float parameter is treated like a missing one.
    Tree withFloatParameter (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "current_language", 1 },
                                                                          "Language", 0.0f, 6.0f, 5.0f));

    for (auto* tree : { &withoutParameter, &withFloatParameter })
    {
        EXPECT_EQ (LocaleStrings::getLocalizedText (sample, tree->state), "en");
        EXPECT_EQ (TooltipStrings::getTooltipText (sample, tree->state), "en");
        EXPECT_EQ (LocaleStrings::getCurrentLanguageIndex (tree->state), 0);
    }
}

// The lookups must check the range themselves, because the index comes back unclamped: 9 lies
// beyond the eight entries of the array.
TEST (LocaleStringsLookup, IndexBeyondTheLanguagesReadsEnglishButIsReportedAsItIs)
{
    Tree tree (languageParameter (10));
    tree.setLanguage (9);

    EXPECT_EQ (LocaleStrings::getCurrentLanguageIndex (tree.state), 9);
    EXPECT_EQ (LocaleStrings::getLocalizedText (sample, tree.state), "en");
    EXPECT_EQ (TooltipStrings::getTooltipText (sample, tree.state), "en");
}

TEST (LocaleStringsLookup, MissingEntriesFallBackToEnglishThenToAFixedText)
{
    Tree tree (languageParameter());
    // Index 2 is Japanese. A null entry there leads to entry 0, and if that is null too, each
    // class returns its own fixed text.
    tree.setLanguage (2);
    const char* const withoutJapanese[8] = { "english", "ru", nullptr, "pt", "de", "es", "fr", nullptr };
    const char* const empty[8] = {};

    EXPECT_EQ (LocaleStrings::getLocalizedText (withoutJapanese, tree.state), "english");
    EXPECT_EQ (TooltipStrings::getTooltipText (withoutJapanese, tree.state), "english");
    EXPECT_EQ (LocaleStrings::getLocalizedText (empty, tree.state), "FALLBACK");
    EXPECT_EQ (TooltipStrings::getTooltipText (empty, tree.state), "No tooltip available");
}

TEST (LocaleStringsLanguageSetting, SetsTheNormalisedValueAndIgnoresIndicesOutOfRange)
{
    Tree tree (languageParameter());
    auto* parameter = tree.state.getParameter ("current_language");

    LocaleStrings::setLanguageForAllParams (tree.state, 3);
    // Index 3 of a range from 0 to 6 is 3 / 6 = 0.5.
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.5f);
    EXPECT_EQ (LocaleStrings::getLocalizedText (sample, tree.state), "pt");

    // Neither index is clamped: 7 would have given 1.0 and -1 would have given 0, but the value
    // stays at 0.5. Index 6 below is the last one accepted.
    LocaleStrings::setLanguageForAllParams (tree.state, 7);
    LocaleStrings::setLanguageForAllParams (tree.state, -1);
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.5f);

    LocaleStrings::setLanguageForAllParams (tree.state, 6);
    EXPECT_EQ (LocaleStrings::getLocalizedText (sample, tree.state), "fr");
}

// With no parameter to write to, setting a language does nothing, and the index still reads as 0.
TEST (LocaleStringsLanguageSetting, TreeWithoutTheParameterIsLeftAlone)
{
    Tree tree (nullptr);
    LocaleStrings::setLanguageForAllParams (tree.state, 2);
    EXPECT_EQ (LocaleStrings::getCurrentLanguageIndex (tree.state), 0);
}
} // namespace
