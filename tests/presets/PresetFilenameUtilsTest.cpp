/*
 * Pins how a preset's file name and identity are formed and read back. Case tables drive the name
 * cleaner, the token stripper and the UUID shape check. The fixture suites write small XML files
 * into a temporary folder, then ask for the next version, the UUID to save with and the file that
 * carries a given name. The file name tests share sampleUuid as the valid id, so an expected name
 * is the cleaned stem plus that same token.
 */
#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetUuid.h"
#include "presets/library/PresetFilenameUtils.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const juce::String sampleUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

struct NameCase
{
    // Becomes the last part of the gtest name, so within a suite it must be unique and use only
    // letters, digits and underscores.
    const char* label;
    juce::String name;
    juce::String expectedStem;
};

class PresetFilenameUtilsNames : public ::testing::TestWithParam<NameCase> {};

// Reserved characters, slash and colon included, become one underscore each. Tabs, line breaks and
// control characters count as blanks, whose runs shrink to one and vanish at the ends. A leading
// dot is replaced too: "../../etc" turns its first dot and both slashes into underscores and gives
// "_._.._etc". A name with nothing left becomes "Preset".
TEST_P (PresetFilenameUtilsNames, CleansTheNameBeforeTheIdToken)
{
    const auto& c = GetParam();
    EXPECT_EQ (PresetFilenameUtils::buildPresetXmlFilenameWithIdToken (c.name, sampleUuid), c.expectedStem + " [id=" + sampleUuid + "].xml");
}

INSTANTIATE_TEST_SUITE_P (
    Names, PresetFilenameUtilsNames,
    ::testing::Values (NameCase { "plain", "Warm", "Warm" },
                       NameCase { "separators", "Loud / Bright", "Loud _ Bright" },
                       NameCase { "colon", "A:B", "A_B" },
                       NameCase { "reserved", "a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h" },
                       NameCase { "blanks_and_tab", "  Two\tWords  ", "Two Words" },
                       NameCase { "four_spaces", "A    B", "A B" },
                       NameCase { "spaces_only", "    ", "Preset" },
                       NameCase { "empty", "", "Preset" },
                       NameCase { "line_breaks", "A\r\nB", "A B" },
                       NameCase { "control_characters", juce::String ("A") + juce::String::charToString (0x07) + "B"
                                                            + juce::String::charToString (0x1b) + "C",
                                  "A B C" },
                       NameCase { "hidden_file_dot", ".secret", "_secret" },
                       NameCase { "dot_dot", "../../etc", "_._.._etc" },
                       NameCase { "unicode", juce::String (juce::CharPointer_UTF8 ("Kl\xc3\xa4ng")), juce::String (juce::CharPointer_UTF8 ("Kl\xc3\xa4ng")) }),
    [] (const auto& instance) { return std::string (instance.param.label); });

TEST (PresetFilenameUtils, LongNamesAreCutBelowTheFileNameLimit)
{
    // One byte per letter against three in UTF-8: 400 of them make 400 and 1200 bytes, so a limit
    // counted in characters could let the second overrun.
    for (const auto& letter : { juce::String ("a"), juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")) })
    {
        const auto name = juce::String::repeatedString (letter, 400);
        const auto fileName = PresetFilenameUtils::buildPresetXmlFilenameWithIdToken (name, sampleUuid);
        EXPECT_LE ((int) fileName.getNumBytesAsUTF8(), PresetFilenameUtils::maxFileNameBytes);
        EXPECT_TRUE (fileName.endsWith (" [id=" + sampleUuid + "].xml"));
        EXPECT_TRUE (fileName.startsWith (letter + letter));

        // The hidden temporary sibling a save writes first must be creatable too.
        const auto folder = brisolan::test::makeTemporaryFolder ("long");
        // TemporaryFile adds a leading dot and a "_temp" suffix with a random number, so this
        // sibling is longer than the final name and the limit has to leave room for it. Its
        // destructor deletes the file.
        juce::TemporaryFile temp (folder.getChildFile (fileName), juce::TemporaryFile::useHiddenFile);
        EXPECT_TRUE (temp.getFile().create().wasOk());
    }
}

struct StripCase
{
    const char* label;
    juce::String text;
    juce::String expected;
};

class PresetFilenameUtilsStrip : public ::testing::TestWithParam<StripCase> {};

// The token goes only when nothing but blanks follows it, and the blank before it goes too. With
// two tokens the earlier one stays as part of the name. A text that is only a token leaves an
// empty string.
TEST_P (PresetFilenameUtilsStrip, RemovesOnlyATrailingToken)
{
    EXPECT_EQ (PresetFilenameUtils::stripIdToken (GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Tokens, PresetFilenameUtilsStrip,
                          ::testing::Values (StripCase { "final_token", "Warm [id=1234]", "Warm" },
                                             StripCase { "blank_after_token", "Warm [id=1234]  ", "Warm" },
                                             StripCase { "text_after_token", "Warm [id=1234] more", "Warm [id=1234] more" },
                                             StripCase { "only_token", " [id=1234]", "" },
                                             StripCase { "last_of_two", "A [id=1] B [id=2]", "A [id=1] B" },
                                             StripCase { "no_token", "Warm", "Warm" }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

struct UuidCase
{
    const char* label;
    juce::String text;
    bool valid;
};

class PresetUuidShapes : public ::testing::TestWithParam<UuidCase> {};

// Either letter case passes. "dash_moved" still has 36 characters, but its first dash stands at
// index 9 instead of 8, so a check of length and character set alone would accept it.
TEST_P (PresetUuidShapes, ChecksTheShape)
{
    EXPECT_EQ (PresetUuid::isValid (GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P (Shapes, PresetUuidShapes,
                          ::testing::Values (UuidCase { "lower", "0f8fad5b-d9cb-469f-a165-70867728950e", true },
                                             UuidCase { "upper", "0F8FAD5B-D9CB-469F-A165-70867728950E", true },
                                             UuidCase { "short", "0f8fad5b-d9cb-469f-a165-70867728950", false },
                                             UuidCase { "long", "0f8fad5b-d9cb-469f-a165-70867728950ee", false },
                                             UuidCase { "dash_moved", "0f8fad5bd-9cb-469f-a165-70867728950e", false },
                                             UuidCase { "letter_beyond_f", "0f8fad5b-d9cb-469f-a165-70867728950g", false },
                                             UuidCase { "empty", "", false }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST (PresetUuid, NewUuidsAreLowerCaseVersionFour)
{
    std::set<juce::String> seen;
    for (int i = 0; i < 200; ++i)
    {
        const auto made = PresetUuid::make();
        ASSERT_TRUE (PresetUuid::isValid (made)) << made;
        EXPECT_EQ (made, made.toLowerCase());
        // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version digit; index 19
        // opens the fourth, where the two top variant bits 10 leave only 8, 9, a or b.
        EXPECT_EQ (made[14], '4');
        EXPECT_TRUE (juce::String ("89ab").containsChar (made[19])) << made;
        seen.insert (made);
    }
    EXPECT_EQ (seen.size(), 200u);
}

class PresetFileIdentityFiles : public ::testing::Test
{
protected:
    // The attributes go into the element as raw text, so the caller supplies the quotes and any
    // escaping.
    juce::File write (const juce::String& fileName, const juce::String& attributes)
    {
        auto file = folder.getChildFile (fileName);
        file.replaceWithText ("<?xml version=\"1.0\"?>\n<PARAMETERS " + attributes + "/>\n");
        return file;
    }

    juce::File folder = brisolan::test::makeTemporaryFolder ("identity");
};

struct VersionCase
{
    const char* label;
    juce::String attributes;
    int expected;
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class PresetFileIdentityVersions : public PresetFileIdentityFiles, public ::testing::WithParamInterface<VersionCase> {};

// The result is the leading integer of the attribute plus one: " 3x" reads as 3 and gives 4. Text
// without a number and a missing attribute both give 1, and a negative version is not clamped, so
// -2 gives -1.
TEST_P (PresetFileIdentityVersions, NextVersionFollowsTheStoredOne)
{
    EXPECT_EQ (PresetFileIdentity::getNextPresetVersion (write ("v.xml", GetParam().attributes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Versions, PresetFileIdentityVersions,
                          ::testing::Values (VersionCase { "seven", "version=\"7\"", 8 },
                                             VersionCase { "leading_blank", "version=\" 3x\"", 4 },
                                             VersionCase { "negative", "version=\"-2\"", -1 },
                                             VersionCase { "not_a_number", "version=\"abc\"", 1 },
                                             VersionCase { "missing", "name=\"a\"", 1 }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (PresetFileIdentityFiles, MissingOrBrokenFilesGiveVersionOneAndNoUuid)
{
    const auto broken = folder.getChildFile ("broken.xml");
    broken.replaceWithText ("version=4 but no element here");
    for (const auto& file : { folder.getChildFile ("missing.xml"), broken, folder })
    {
        EXPECT_EQ (PresetFileIdentity::getNextPresetVersion (file), 1);
        EXPECT_TRUE (PresetFileIdentity::getPresetUuidFromXmlIfValid (file).isEmpty());
    }
}

// The order is the caller's UUID if valid, then the one stored in the file, then a new one. The
// stored one comes back as written, upper case included; the one in withBad is a digit short and
// does not count.
TEST_F (PresetFileIdentityFiles, UuidForWritePrefersAValidOneThenTheFilesOwn)
{
    const auto upper = juce::String ("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const auto withUpper = write ("a.xml", "preset_uuid=\"" + upper + "\"");
    const auto withBad = write ("b.xml", "preset_uuid=\"0f8fad5b-d9cb-469f-a165-70867728950\"");

    EXPECT_EQ (PresetFileIdentity::getPresetUuidForWrite (withBad, sampleUuid), sampleUuid);
    EXPECT_EQ (PresetFileIdentity::getPresetUuidForWrite (withUpper, "not-a-sampleUuid"), upper);

    const auto fresh = PresetFileIdentity::getPresetUuidForWrite (withBad, {});
    EXPECT_TRUE (PresetUuid::isValid (fresh));
    EXPECT_EQ (fresh, fresh.toLowerCase());
}

// The name attribute is compared by case, so "warm" does not answer for "Warm", while the ".XML"
// extension is accepted. The file starting with a dot is passed over even though its name matches.
// An unmatched name and a missing folder both give an empty File.
TEST_F (PresetFileIdentityFiles, FindsByNameAttributeExactlyAndIgnoresTheExtensionCase)
{
    write ("other.xml", "name=\"warm\"");
    const auto upperCaseExtension = write ("Warm.XML", "name=\"Warm\"");
    write (".hidden_temp.xml", "name=\"Hidden\"");
    folder.getChildFile ("broken.xml").replaceWithText ("name=Warm");

    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Warm"), upperCaseExtension);
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Hidden"), juce::File());
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Cold"), juce::File());
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder.getChildFile ("none"), "Warm"), juce::File());
}
} // namespace
