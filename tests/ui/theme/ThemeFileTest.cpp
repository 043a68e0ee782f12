/*
 * Checks how ThemeFile stores theme seeds and user slots as JSON and reads them back, using real
 * files under temporary folders. Most tests plant a file or let ThemeFile::write make one, then
 * look at it through the seed readers, the raw JSON root or the plain text. They cover round
 * trips, keys that belong to others, broken files and their backups, and failed writes. Two
 * parameterised suites feed varToSeeds with single JSON objects and the whole read and write cycle
 * with arbitrary texts.
 */
#include "support/ArbitraryTexts.h"
#include "support/TestEnvironment.h"
#include "ui/theme/ThemeFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using Theme::ThemeFile;
using Theme::ThemeSeeds;

// The fixture names the paths but does not create the state folder or the file. A test that goes
// straight to ThemeFile::write therefore also checks that the parent folder gets made.
class ThemeFileTest : public ::testing::Test
{
protected:
    juce::File folder = brisolan::test::makeTemporaryFolder ("theme");
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    juce::File file = folder.getChildFile ("state").getChildFile ("color_theme.json");

    // The background carries alpha 0x80 so that a round trip can show the alpha being dropped. The
    // three amounts differ from one another, so two swapped keys would show up.
    static ThemeSeeds sampleSeeds()
    {
        ThemeSeeds seeds;
        seeds.backgroundBase = juce::Colour (0x80102030u);
        seeds.accentPrimary = juce::Colour (0xFF00C0FFu);
        seeds.pastelAmount = 0.25f;
        seeds.sunlightBasePastel = -0.5f;
        seeds.sunlightStackedPastel = 0.75f;
        seeds.sunlightPanelBacking = true;
        return seeds;
    }

    // The name counts slots from one, so the empty ones are at index 1 and 3. Slot one holds plain
    // default seeds, which must stay distinct from an empty slot.
    static ThemeFile::UserSlots slotsTwoAndFourEmpty()
    {
        ThemeSeeds other;
        other.panelTint = juce::Colour (0xFF334455u);
        return { ThemeSeeds {}, std::nullopt, other, std::nullopt };
    }

    // Goes around ThemeFile::write so that a test can plant any content, broken JSON included.
    // ASSERT_TRUE needs a function returning void, and when it fails it leaves this helper but not
    // the calling test.
    void writeRaw (const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }
};

TEST_F (ThemeFileTest, RoundTripKeepsSeedsAndSlots)
{
    ASSERT_TRUE (ThemeFile::write (file, sampleSeeds(), slotsTwoAndFourEmpty()).result.wasOk());

    const auto current = ThemeFile::readCurrentSeeds (file);
    ASSERT_TRUE (current.has_value());
    EXPECT_EQ (current->backgroundBase.getARGB(), 0xFF102030u); // alpha is not stored
    EXPECT_EQ (current->accentPrimary.getARGB(), 0xFF00C0FFu);
    EXPECT_FLOAT_EQ (current->pastelAmount, 0.25f);
    EXPECT_FLOAT_EQ (current->sunlightBasePastel, -0.5f);
    EXPECT_FLOAT_EQ (current->sunlightStackedPastel, 0.75f);
    EXPECT_TRUE (current->sunlightPanelBacking);

    // Looks at the stored form too, not just at what the reader makes of it: a colour is a hash
    // sign and six hex digits, so 0x80102030 ends up as "#102030".
    const auto root = ThemeFile::read (file).root;
    EXPECT_EQ ((int) root["version"], 2);
    EXPECT_EQ (root["current"]["backgroundBase"].toString(), "#102030");
    const auto* slots = root["userSlots"].getArray();
    // getArray returns null when the value is not an array, so this has to stop the test before
    // the pointer is used.
    ASSERT_NE (slots, nullptr);
    ASSERT_EQ (slots->size(), 4);
    // An empty slot is stored as a JSON null that holds its place. If it were left out, the theme
    // in slot three would move up to slot two.
    EXPECT_TRUE ((*slots)[1].isVoid());
    EXPECT_TRUE ((*slots)[3].isVoid());
    ThemeSeeds third;
    ASSERT_TRUE (ThemeFile::varToSeeds ((*slots)[2], third));
    EXPECT_EQ (third.panelTint.getARGB(), 0xFF334455u);
}

// Seeds read from any colour text the reader takes, an alpha among them, are written back and read again
// equal, in the current seeds and in a user slot alike.
TEST_F (ThemeFileTest, SeedsReadFromAnyColourTextAreWrittenBackAndReadAgainEqual)
{
    struct Case
    {
        const char* text;
        juce::uint32 read;
    };
    // With eight digits the alpha comes last and is dropped: "#10203080" splits into 102030 and 80
    // and reads as 0xFF102030. For the same reason "0x00000001" is black with alpha 01, not a
    // faint blue. A 0x prefix, lower case and spaces within the text are accepted as well.
    const Case cases[] = {
        { "#10203080", 0xFF102030u }, { "#102030FF", 0xFF102030u }, { "#FFFFFF00", 0xFFFFFFFFu },
        { "0x00000001", 0xFF000000u }, { " #ab cd ef 7f ", 0xFFABCDEFu }, { "#102030", 0xFF102030u },
        { "#000000", 0xFF000000u },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The same text fills two colour keys, and the same object serves as the current seeds and
        // as the first user slot, so both read paths meet identical input.
        const auto seedsText = "{\"backgroundBase\": \"" + juce::String (c.text) + "\", \"accentSecondary\": \"" + c.text + "\"}";
        writeRaw ("{\"current\": " + seedsText + ", \"userSlots\": [" + seedsText + "]}");

        const auto current = ThemeFile::readCurrentSeeds (file);
        ASSERT_TRUE (current.has_value());
        EXPECT_EQ (current->backgroundBase.getARGB(), c.read);
        EXPECT_EQ (current->accentSecondary.getARGB(), c.read);
        const auto slots = ThemeFile::readUserSlots (file);
        // Asserted before the arrow is used, since reaching into an empty optional is undefined
        // behaviour.
        ASSERT_TRUE (slots[0].has_value());
        EXPECT_EQ (slots[0]->backgroundBase.getARGB(), c.read);

        // Writes back exactly what was read. The comparisons below are against the first reading
        // and not against the text, because the text may hold an alpha that the file no longer has
        // after this save.
        ASSERT_TRUE (ThemeFile::write (file, *current, slots).result.wasOk());
        const auto again = ThemeFile::readCurrentSeeds (file);
        ASSERT_TRUE (again.has_value());
        EXPECT_EQ (again->backgroundBase, current->backgroundBase);
        EXPECT_EQ (again->accentSecondary, current->accentSecondary);
        const auto slotsAgain = ThemeFile::readUserSlots (file);
        ASSERT_TRUE (slotsAgain[0].has_value());
        EXPECT_EQ (slotsAgain[0]->backgroundBase, slots[0]->backgroundBase);
    }
}

TEST_F (ThemeFileTest, WrittenWholeOnOneCrlfSafeLine)
{
    ASSERT_TRUE (ThemeFile::write (file, sampleSeeds(), {}).result.wasOk());
    const auto text = file.loadFileAsString();

    EXPECT_TRUE (text.startsWith ("{"));
    // A line feed without a carriage return before it fails. The search resumes at i + 1, since
    // starting at i would find the same character again and never end. As the text starts with a
    // brace, a line feed sits at index 1 or later and i - 1 is a valid index.
    for (int i = text.indexOfChar ('\n'); i >= 0; i = text.indexOfChar (i + 1, '\n'))
        EXPECT_EQ (text[i - 1], '\r');
    // Folders are counted along with files, so anything left beside the theme file raises the
    // count above 1.
    EXPECT_EQ (folder.getChildFile ("state").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // no temporary left
}

TEST_F (ThemeFileTest, OtherKeysSurviveInPlaceAndVersionIsRewritten)
{
    // A foreign key stands before and another after the known ones, the version differs from the
    // one that is written, and userSlots is absent.
    writeRaw (R"({"note": "mine", "version": 7, "current": {"accentPrimary": "#00FF00"}, "tail": [1, 2]})");
    ASSERT_TRUE (ThemeFile::write (file, sampleSeeds(), {}).result.wasOk());

    // root holds the reference that keeps the object alive, so object and properties are valid
    // only while it is in scope.
    const auto root = ThemeFile::read (file).root;
    auto* object = root.getDynamicObject();
    ASSERT_NE (object, nullptr);
    const auto& properties = object->getProperties();
    // Four keys were planted and write adds userSlots, which makes five. Known keys are replaced
    // where they stand, and the new one goes to the end.
    ASSERT_EQ (properties.size(), 5);
    EXPECT_EQ (properties.getName (0).toString(), "note");
    EXPECT_EQ (properties.getName (1).toString(), "version");
    EXPECT_EQ (properties.getName (2).toString(), "current");
    EXPECT_EQ (properties.getName (3).toString(), "tail");
    EXPECT_EQ (properties.getName (4).toString(), "userSlots");
    EXPECT_EQ (properties["note"].toString(), "mine");
    EXPECT_EQ ((int) properties["version"], 2);
    EXPECT_EQ (properties["current"]["accentPrimary"].toString(), "#00C0FF");
}

TEST_F (ThemeFileTest, UnreadableFileIsKeptAsBackupBeforeItIsReplaced)
{
    // Both closing braces are absent, so parsing fails as a whole even though the colour itself
    // could be read.
    const juce::String corrupt ("{\"current\": {\"backgroundBase\": \"#FFFFFF\"");
    writeRaw (corrupt);
    EXPECT_FALSE (ThemeFile::readCurrentSeeds (file).has_value());

    const auto written = ThemeFile::write (file, sampleSeeds(), {});
    ASSERT_TRUE (written.result.wasOk()) << written.result.getErrorMessage();
    ASSERT_TRUE (written.backup.existsAsFile());
    // The backup lies next to the theme file and holds the broken text unchanged, so its owner can
    // still repair it by hand.
    EXPECT_EQ (written.backup.getParentDirectory(), file.getParentDirectory());
    EXPECT_EQ (written.backup.loadFileAsString(), corrupt);
    EXPECT_TRUE (ThemeFile::readCurrentSeeds (file).has_value());

    // a second broken file gets its own backup; the first one is not overwritten
    writeRaw ("[1, 2, 3]");
    // The array is valid JSON, yet it is backed up too, because a root that is not an object
    // counts as unreadable here.
    const auto second = ThemeFile::write (file, sampleSeeds(), {});
    ASSERT_TRUE (second.backup.existsAsFile());
    EXPECT_NE (second.backup, written.backup);
    EXPECT_EQ (written.backup.loadFileAsString(), corrupt);
    EXPECT_EQ (second.backup.loadFileAsString(), "[1, 2, 3]");
}

TEST_F (ThemeFileTest, ReadableOrEmptyFilesNeedNoBackup)
{
    writeRaw ("");
    // The first write meets an empty file and the second meets the good file that the first one
    // left. A default juce::File in the result means that no backup was made.
    EXPECT_EQ (ThemeFile::write (file, sampleSeeds(), {}).backup, juce::File());
    EXPECT_EQ (ThemeFile::write (file, sampleSeeds(), {}).backup, juce::File());
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (ThemeFileTest, FolderInTheWayIsAFailedWrite)
{
    // Creates a folder at the very path where the file belongs, so the write cannot put a file
    // there. It must report failure and leave the folder standing.
    ASSERT_TRUE (file.createDirectory());
    const auto written = ThemeFile::write (file, sampleSeeds(), {});
    EXPECT_TRUE (written.result.failed());
    EXPECT_TRUE (file.isDirectory());

    // exists is true although reading fails, which lets a caller tell a blocked path from a
    // missing file, where exists is false.
    const auto read = ThemeFile::read (file);
    EXPECT_TRUE (read.exists);
    EXPECT_TRUE (read.result.failed());
}

TEST_F (ThemeFileTest, FilesWithoutUsableCurrentSeedsGiveNothing)
{
    EXPECT_FALSE (ThemeFile::readCurrentSeeds (file).has_value()); // missing
    EXPECT_FALSE (ThemeFile::read (file).exists);

    // Covers text that is not JSON, roots that are not objects, a current value that is a number
    // or an array, and a root without current. The result is an empty optional rather than default
    // seeds, so a caller can tell the two apart.
    for (const auto* text : { "not json", "[]", "42", R"({"current": 5})", R"({"current": [1]})", R"({"version": 2})" })
    {
        writeRaw (text);
        EXPECT_FALSE (ThemeFile::readCurrentSeeds (file).has_value()) << text;
    }
}

// The expected path lies under temporaryHome. The next test relies on that, since it deletes the
// parent folder of this file with everything in it.
TEST (ThemeFile, LivesInTheProductStateFolder)
{
    EXPECT_EQ (ThemeFile::getThemeFile(),
               brisolan::test::temporaryHome().getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER/state/color_theme.json"));
}

TEST (ThemeFile, WritingTheRealFileCreatesItsFolders)
{
    const auto file = ThemeFile::getThemeFile();
    file.getParentDirectory().deleteRecursively();
    ASSERT_TRUE (ThemeFile::write (file, {}, {}).result.wasOk());
    EXPECT_TRUE (file.existsAsFile());
    // getThemeFile gives a fixed path and not a fresh one per test, so the file is removed to keep
    // another test from finding it.
    file.deleteFile();
}

// json is parsed and converted by varToSeeds, and the result must match expected in the compared
// fields, including those that the text does not mention.
struct ObjectCase
{
    const char* name;
    const char* json;
    ThemeSeeds expected;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything. What a row's
// lambda does not touch stays at its default.
ThemeSeeds defaultsWith (void (*change) (ThemeSeeds&))
{
    ThemeSeeds seeds;
    change (seeds);
    return seeds;
}

class ThemeFileSeedsObject : public ::testing::TestWithParam<ObjectCase> {};

// Eight fields are compared for each row, so a key that ends up in a neighbouring field fails even
// if its own field looks right.
TEST_P (ThemeFileSeedsObject, ConvertsWithDefaultsAndClamps)
{
    const auto& c = GetParam();
    ThemeSeeds seeds;
    seeds.panelTint = juce::Colour (0xFF010203u); // must be overwritten by the defaults
    ASSERT_TRUE (ThemeFile::varToSeeds (juce::JSON::parse (c.json), seeds));

    EXPECT_EQ (seeds.backgroundBase, c.expected.backgroundBase);
    EXPECT_EQ (seeds.panelTint, c.expected.panelTint);
    EXPECT_EQ (seeds.accentPrimary, c.expected.accentPrimary);
    EXPECT_EQ (seeds.accentSecondary, c.expected.accentSecondary);
    EXPECT_FLOAT_EQ (seeds.pastelAmount, c.expected.pastelAmount);
    EXPECT_FLOAT_EQ (seeds.sunlightBasePastel, c.expected.sunlightBasePastel);
    EXPECT_FLOAT_EQ (seeds.sunlightStackedPastel, c.expected.sunlightStackedPastel);
    EXPECT_EQ (seeds.sunlightPanelBacking, c.expected.sunlightPanelBacking);
}

// Amounts out of range are clamped and not refused: a pastelAmount of 2 becomes 1 and a
// sunlightBasePastel of -3 becomes -1. A number in quotes is accepted, while "lots" falls back to
// the default. A bad colour also falls back, and the conversion still reports success.
INSTANTIATE_TEST_SUITE_P (Objects, ThemeFileSeedsObject, ::testing::Values (
    ObjectCase { "empty_object_is_defaults", "{}", {} },
    ObjectCase { "only_accent", R"({"accentPrimary": "#00FF00"})",
                 defaultsWith ([] (ThemeSeeds& s) { s.accentPrimary = juce::Colour (0xFF00FF00u); }) },
    ObjectCase { "bad_colour_is_default", R"({"panelTint": "purple", "backgroundBase": "#123"})", {} },
    ObjectCase { "pastel_clamped_high", R"({"pastelAmount": 2})",
                 defaultsWith ([] (ThemeSeeds& s) { s.pastelAmount = 1.0f; }) },
    ObjectCase { "base_pastel_clamped_low", R"({"sunlightBasePastel": -3})",
                 defaultsWith ([] (ThemeSeeds& s) { s.sunlightBasePastel = -1.0f; }) },
    ObjectCase { "amount_as_text", R"({"pastelAmount": "0.5"})",
                 defaultsWith ([] (ThemeSeeds& s) { s.pastelAmount = 0.5f; }) },
    ObjectCase { "amount_not_a_number", R"({"sunlightStackedPastel": "lots"})", {} },
    ObjectCase { "backing_flag", R"({"sunlightPanelBacking": true})",
                 defaultsWith ([] (ThemeSeeds& s) { s.sunlightPanelBacking = true; }) }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ThemeFile, NonObjectsLeaveTheSeedsAlone)
{
    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF123456u);

    // The last value is a string that merely looks like an object, and it is refused like the
    // others. Unlike "{}" parsed as JSON, which resets the seeds to defaults, these values must
    // leave the caller's seeds as they were.
    for (const auto& value : { juce::var(), juce::var (3), juce::JSON::parse ("[1, 2]"), juce::var ("{}") })
    {
        EXPECT_FALSE (ThemeFile::varToSeeds (value, seeds));
        EXPECT_EQ (seeds.accentPrimary.getARGB(), 0xFF123456u);
    }
}
} // namespace

namespace
{
class ThemeFileArbitraryText : public ::testing::TestWithParam<brisolan::test::ArbitraryText>
{
protected:
    // Sits directly in the temporary folder, without the state folder in between, because the test
    // plants its file before ThemeFile::write has run.
    juce::File file = brisolan::test::makeTemporaryFolder ("theme").getChildFile ("color_theme.json");

    // Quotes and escapes through nlohmann::json, so the planted file comes from a writer other
    // than JUCE's own. dump throws on invalid UTF-8, so the texts have to be valid.
    static juce::String jsonString (const std::string& utf8) { return juce::String (nlohmann::json (utf8).dump()); }
};
} // namespace

// A theme file another writer left with the text as a member's name and value is read, rewritten with the
// seeds, read again equal and rewritten to the same bytes: the member and the colours survive every save.
TEST_P (ThemeFileArbitraryText, WhatIsWrittenReadsBackAndWritesTheSameBytes)
{
    const auto& text = GetParam();
    // An empty text cannot serve as a juce::Identifier, so the member is then named "x" while its
    // value stays empty.
    const auto name = text.utf8.empty() ? std::string ("x") : text.utf8;
    ASSERT_TRUE (file.replaceWithText ("{" + jsonString (name) + ": " + jsonString (text.utf8) + ", \"list\": [" + jsonString (text.utf8) + "]}"));
    ASSERT_TRUE (ThemeFile::read (file).result.wasOk()) << "the reader takes the file another writer left";

    ThemeSeeds seeds;
    seeds.accentPrimary = juce::Colour (0xFF00C0FFu);
    ASSERT_TRUE (ThemeFile::write (file, seeds, {}).result.wasOk());
    const auto first = ThemeFile::read (file);
    ASSERT_TRUE (first.result.wasOk()) << first.result.getErrorMessage();
    // The name goes through CharPointer_UTF8 because the juce::String constructor for plain char
    // pointers expects ASCII.
    EXPECT_EQ (first.root[juce::Identifier (juce::String (juce::CharPointer_UTF8 (name.c_str())))].toString(), text.text());
    EXPECT_EQ (first.root["list"][0].toString(), text.text());

    // The bytes are taken after this second write, and the third must repeat them. The planted
    // file is no basis for that comparison, since its layout and its keys differ from what write
    // produces.
    ASSERT_TRUE (ThemeFile::write (file, seeds, {}).result.wasOk());
    const auto bytes = file.loadFileAsString();
    const auto second = ThemeFile::read (file);
    ASSERT_TRUE (second.result.wasOk());
    EXPECT_EQ (juce::JSON::toString (second.root), juce::JSON::toString (first.root));

    ASSERT_TRUE (ThemeFile::write (file, seeds, {}).result.wasOk());
    EXPECT_EQ (file.loadFileAsString(), bytes);
    ASSERT_TRUE (ThemeFile::readCurrentSeeds (file).has_value());
    EXPECT_EQ (ThemeFile::readCurrentSeeds (file)->accentPrimary.getARGB(), 0xFF00C0FFu);
}

INSTANTIATE_TEST_SUITE_P (Texts, ThemeFileArbitraryText, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });
