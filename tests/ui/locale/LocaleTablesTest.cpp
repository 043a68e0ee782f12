/*
 * Compares the translated text tables with English as the yardstick. The embedded JSON of seven
 * languages is parsed once into maps from key to text, and most tests read those maps for keys,
 * placeholders, edge spaces and line breaks. Others hold the embedded JSON against its copy in the
 * build folder, walk the per-language pointer tables by index, and scan the program's sources for
 * the keys they look up. The pointer tables carry no language codes, so they must list their texts
 * in the order of the languages array.
 */
#include "ui/locale/LocaleJsonData.h"
#include "ui/locale/LocaleStrings.h"

#include "localetables/LocaleTableIndex.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
struct Language
{
    const char* code;
    const char* name;
    const char* json;
    // A reference, so building the array only binds to the size; the number itself is read when a
    // table is parsed or compared.
    const int& size;
};

const std::array<Language, 7> languages { {
    { "en", "English", LocaleJsonData::en_json, LocaleJsonData::en_jsonSize },
    { "ru", "Russian", LocaleJsonData::ru_json, LocaleJsonData::ru_jsonSize },
    { "jp", "Japanese", LocaleJsonData::jp_json, LocaleJsonData::jp_jsonSize },
    { "pt", "Portuguese", LocaleJsonData::pt_json, LocaleJsonData::pt_jsonSize },
    { "de", "German", LocaleJsonData::de_json, LocaleJsonData::de_jsonSize },
    { "es", "Spanish", LocaleJsonData::es_json, LocaleJsonData::es_jsonSize },
    { "fr", "French", LocaleJsonData::fr_json, LocaleJsonData::fr_jsonSize },
} };

using Texts = std::map<std::string, std::string>;

// JSON that fails to parse, or whose top level is no object, gives an empty map. The tests then
// fail on the missing keys, since at() throws for them.
Texts parseTable (const Language& language)
{
    const auto parsed = juce::JSON::parse (juce::String::createStringFromData (language.json, language.size));
    Texts texts;

    if (auto* object = parsed.getDynamicObject())
        for (const auto& member : object->getProperties())
            texts[member.name.toString().toStdString()] = member.value.toString().toStdString();

    return texts;
}

const std::map<std::string, Texts>& tables()
{
    // Built on the first call and kept until the program ends, so references and iterators into
    // the maps stay valid across calls and tests.
    static const auto all = []
    {
        std::map<std::string, Texts> result;
        for (const auto& language : languages)
            result[language.code] = parseTable (language);
        return result;
    }();
    return all;
}

// A multiset ignores order but keeps repeats, as a translation may move a placeholder but not drop
// one. "{a} of {b}, {a}" gives {a}, {a}, {b}: equal to "{b}: {a}, {a}", but not to "{a} of {b}".
std::multiset<std::string> placeholders (const std::string& text)
{
    static const std::regex placeholder (R"(\{[A-Za-z0-9_]+\})");
    std::multiset<std::string> found;
    for (std::sregex_iterator it (text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert (it->str());
    return found;
}

// These two members describe the table itself, and the comment names its language, so they are
// exempt from the comparison with English.
bool isMeta (const std::string& key) { return key == "_comment" || key == "_version"; }

TEST (LocaleTables, EveryTableIsAJsonObjectWithItsMetaMembers)
{
    for (const auto& language : languages)
    {
        const auto& texts = tables().at (language.code);
        // Two members are the meta ones, so a table needs at least one more to pass.
        EXPECT_GT (texts.size(), 2u) << language.code;
        EXPECT_EQ (texts.at ("_comment"), "IXEN Studio Limiter - " + std::string (language.name) + " Locale");
        EXPECT_EQ (texts.at ("_version"), "1.0.0");
    }
}

TEST (LocaleTables, EveryKeyIsInAllSevenTablesWithText)
{
    const auto& english = tables().at ("en");

    for (const auto& language : languages)
    {
        const auto& texts = tables().at (language.code);

        // This loop finds keys a language lacks, and the one after it finds keys that English
        // lacks. Together they make the key sets equal.
        for (const auto& [key, text] : english)
        {
            const auto found = texts.find (key);
            // Must stop the test on failure, because the next line dereferences the iterator.
            ASSERT_NE (found, texts.end()) << key << " missing in " << language.code;
            EXPECT_FALSE (found->second.empty()) << key << " is empty in " << language.code;
        }

        for (const auto& [key, text] : texts)
            EXPECT_TRUE (english.count (key) == 1) << key << " is only in " << language.code;
    }
}

TEST (LocaleTables, TranslationsKeepThePlaceholdersAndEdgeSpacesOfEnglish)
{
    for (const auto& [key, englishText] : tables().at ("en"))
    {
        if (isMeta (key))
            continue;

        for (const auto& language : languages)
        {
            const auto& text = tables().at (language.code).at (key);
            EXPECT_EQ (placeholders (text), placeholders (englishText)) << key << " in " << language.code;
            // Compares whether there is a space at the edge, not how many: one leading space
            // against two still passes.
            EXPECT_EQ (text.front() == ' ', englishText.front() == ' ') << key << " in " << language.code;
            EXPECT_EQ (text.back() == ' ', englishText.back() == ' ') << key << " in " << language.code;
        }
    }
}

TEST (LocaleTables, FillingTheMigrationSummaryWorksInEveryLanguage)
{
    for (const auto& language : languages)
    {
        auto text = juce::String::fromUTF8 (tables().at (language.code).at ("migration_result_summary").c_str());
        // Three different numbers, so that each can be looked for by itself in the filled text.
        text = text.replace ("{migrated}", "31").replace ("{skipped}", "42").replace ("{failed}", "53");

        // A misspelt placeholder is not replaced and leaves its braces behind; one that is absent
        // altogether shows up as a missing number below.
        EXPECT_FALSE (text.containsAnyOf ("{}")) << language.code;
        for (const auto* number : { "31", "42", "53" })
            EXPECT_TRUE (text.contains (number)) << language.code;
    }
}

TEST (LocaleTables, EscapedLineBreaksBecomeLineBreaks)
{
    for (const auto& language : languages)
    {
        const auto& text = tables().at (language.code).at ("presetdialog_error_factory_message");
        // The first check wants two real line breaks in a row. The second looks for a backslash
        // followed by the letter n, which is what a doubly escaped break in the JSON would turn
        // into.
        EXPECT_NE (text.find ("\n\n"), std::string::npos) << language.code;
        EXPECT_EQ (text.find ("\\n"), std::string::npos) << language.code;
    }
}

TEST (LocaleTables, BuildFolderHoldsTheSameJsonAsTheBinary)
{
    const auto folder = juce::File (brisolan::test::buildDirectory()).getChildFile ("generated/localetables/locales");

    for (const auto& language : languages)
    {
        const auto file = folder.getChildFile (juce::String (language.code) + ".json");
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        // Both sides are compared as decoded text, not byte by byte.
        EXPECT_EQ (file.loadFileAsString(), juce::String::createStringFromData (language.json, language.size));
    }
}

// Takes a pointer range so that one check serves both sets of tables. A failed ASSERT returns from
// this helper alone: the rest of that range is skipped, but the calling test goes on to its next
// set.
void expectCompleteTables (const LocaleTableIndex::NamedTable* begin, const LocaleTableIndex::NamedTable* end)
{
    for (auto* table = begin; table != end; ++table)
    {
        // Seven texts sit at 0 to 6 and the null end at 7, so each table needs at least eight
        // entries.
        ASSERT_EQ (table->texts[7], nullptr) << table->name;
        const std::string english = table->texts[0] != nullptr ? table->texts[0] : "";

        for (int index = 0; index < 7; ++index)
        {
            ASSERT_NE (table->texts[index], nullptr) << table->name << " entry " << index;
            const std::string text = table->texts[index];
            // Index 0 is English itself, so this also proves english non-empty before front() is
            // called on it.
            ASSERT_FALSE (text.empty()) << table->name << " entry " << index;
            EXPECT_EQ (placeholders (text), placeholders (english)) << table->name << " entry " << index;
            EXPECT_EQ (text.front() == ' ', english.front() == ' ') << table->name << " entry " << index;
        }
    }
}

TEST (LocaleTables, PerLanguageTablesHoldSevenTextsAndANullEnd)
{
    expectCompleteTables (LocaleTableIndex::textTables.data(),
                          LocaleTableIndex::textTables.data() + LocaleTableIndex::textTables.size());
    expectCompleteTables (LocaleTableIndex::tooltipTables.data(),
                          LocaleTableIndex::tooltipTables.data() + LocaleTableIndex::tooltipTables.size());
}

TEST (LocaleTables, TextTablesNamedLikeAKeyHoldThatKeysTexts)
{
    int shared = 0;

    for (const auto& table : LocaleTableIndex::textTables)
    {
        // The one table that deliberately words some languages differently from its key.
        if (std::string (table.name) == "smooth" || tables().at ("en").count (table.name) == 0)
            continue;

        ++shared;
        // The index picks both the language code and the table entry: 2 reads the "jp" map and
        // texts[2].
        for (int index = 0; index < 7; ++index)
            EXPECT_EQ (tables().at (languages[(size_t) index].code).at (table.name), table.texts[index])
                << table.name << " in " << languages[(size_t) index].code;
    }

    // Without a single shared name the loop would compare nothing and the test would pass emptily.
    EXPECT_GT (shared, 0);
}

// Every key the program's code looks up must be in all seven tables with the placeholders of its
// English text. Keys are found as literal arguments of getString and as literals given to the
// locale-key members of records (a migration's titleKey, a lane's subtitleKey, ...).
TEST (LocaleTables, EveryKeyTheSourceLooksUpExists)
{
    // The re delimiter is needed because the pattern contains a parenthesis followed by a quote,
    // which would end a plain raw string. Group 1 is the key: getString ("some_key") yields
    // some_key. Literals containing a backslash do not match.
    static const std::regex lookup (R"re(getString\s*\(\s*"([^"\\]+)")re");
    static const std::regex keyed (
        R"re(\b(?:titleKey|descriptionKey|subtitleKey|actionLabelKey|actionKey|needsKey|unavailableKey|localeKey)\s*[=({,]\s*"([^"\\]+)")re");
    const auto root = juce::File (brisolan::test::sourceDirectory());
    std::set<std::string> keys;

    for (const auto* folder : { "processor", "platform", "ui", "presets", "standalone", "account", "update" })
        for (const auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.cpp;*.h"))
        {
            // Kept in a named variable because the regex iterators point into it while they run.
            const auto source = file.loadFileAsString().toStdString();
            for (const auto* pattern : { &lookup, &keyed })
                for (std::sregex_iterator it (source.begin(), source.end(), *pattern), end; it != end; ++it)
                    keys.insert ((*it)[1].str());
        }

    // A key known to be in the sources proves that the folders were found and the pattern matches;
    // an empty set would pass the loop below unchecked.
    EXPECT_TRUE (keys.count ("copyright_notice") == 1) << "the scan finds nothing";

    for (const auto& key : keys)
    {
        const auto english = tables().at ("en").find (key);
        ASSERT_NE (english, tables().at ("en").end()) << "the code looks up \"" << key << "\", which no table holds";

        for (const auto& language : languages)
        {
            const auto& texts = tables().at (language.code);
            const auto found = texts.find (key);
            ASSERT_NE (found, texts.end()) << key << " missing in " << language.code;
            EXPECT_EQ (placeholders (found->second), placeholders (english->second)) << key << " in " << language.code;
        }
    }
}
} // namespace
