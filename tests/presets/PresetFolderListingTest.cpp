/*
 * Checks how preset files in factory and user folders become display names, a sorted list and a
 * cached listing. The listing keeps two layers: folder contents, read again after a change or
 * invalidate(), and per-file results, which survive invalidate(). getFolderReads() and the
 * recorded log lines make those caches visible, so the order of the calls within a test matters.
 */
#include "presets/library/PresetFolderListing.h"
#include "support/LogRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
struct DisplayNameCase
{
    const char* fileName;
    const char* displayName;
};

class PresetFolderListingDisplayName : public ::testing::TestWithParam<DisplayNameCase> {};

// The extension goes first, then a token at the very end: "A [id=1] B [id=2].xml" becomes "A
// [id=1] B". A token followed by more text stays, and a file name that is only a token gives an
// empty display name.
TEST_P (PresetFolderListingDisplayName, DropsOnlyATrailingIdToken)
{
    EXPECT_EQ (PresetFolderListing::displayNameFor (juce::File ("/presets").getChildFile (GetParam().fileName)), GetParam().displayName);
}

INSTANTIATE_TEST_SUITE_P (Files, PresetFolderListingDisplayName, ::testing::Values (
    DisplayNameCase { "Warm Glue [id=0b1c].xml", "Warm Glue" },
    DisplayNameCase { "Warm Glue [id=0b1c] copy.xml", "Warm Glue [id=0b1c] copy" },
    DisplayNameCase { "Plain.xml", "Plain" },
    DisplayNameCase { "A [id=1] B [id=2].xml", "A [id=1] B" },
    DisplayNameCase { " [id=9].xml", "" }));

// The name outranks the path: Air leads although its path sorts last. The three spellings of warm
// follow as the factory file, then /u/a.xml and /u/b.xml.
TEST (PresetFolderListing, EqualNamesListFactoryFirstThenByPath)
{
    using Entry = PresetFolderListing::Entry;
    std::vector<Entry> entries {
        { "warm", juce::File ("/u/b.xml"), false },
        { "Air", juce::File ("/u/z.xml"), false },
        { "Warm", juce::File ("/u/a.xml"), false },
        { "WARM", juce::File ("/f/c.xml"), true },
    };

    PresetFolderListing::sortEntries (entries);

    EXPECT_EQ (entries[0].file.getFullPathName(), "/u/z.xml");
    EXPECT_EQ (entries[1].file.getFullPathName(), "/f/c.xml");
    EXPECT_EQ (entries[2].file.getFullPathName(), "/u/a.xml");
    EXPECT_EQ (entries[3].file.getFullPathName(), "/u/b.xml");
}

TEST (PresetFolderListing, ReadsAFolderAgainOnlyAfterItChanged)
{
    const auto factory = brisolan::test::makeTemporaryFolder ("factory");
    const auto user = brisolan::test::makeTemporaryFolder ("user");
    factory.getChildFile ("One [id=1].xml").replaceWithText ("<P/>");
    user.getChildFile ("Two.xml").replaceWithText ("<P/>");
    user.getChildFile ("Broken.xml").replaceWithText ("<P");
    user.getChildFile ("notes.txt").replaceWithText ("not a preset");

    PresetFolderListing listing;
    const std::vector<PresetFolderListing::Folder> folders { { factory, true }, { user, false } };

    auto listed = listing.list (folders, true);
    ASSERT_EQ (listed.size(), 2u) << "a full-state listing keeps only files that parse";
    EXPECT_TRUE (listed[0].isFactory);
    EXPECT_EQ (listed[1].displayName, "Two");
    EXPECT_EQ (listing.getFolderReads(), 2);

    // Nothing changed on disk, so both folders come from the cache and the count stays at 2.
    listing.list (folders, true);
    EXPECT_EQ (listing.getFolderReads(), 2);

    user.getChildFile ("Two.xml").moveFileTo (user.getChildFile ("Three.xml"));
    listed = listing.list (folders, true);
    EXPECT_EQ (listing.getFolderReads(), 3) << "only the changed folder is read";
    EXPECT_EQ (listed[1].displayName, "Three");

    // One, Three and Broken: without the full-state check a file that does not parse is listed
    // too, but notes.txt still is not.
    EXPECT_EQ (listing.list (folders, false).size(), 3u) << "other groups list files without reading them";

    listing.invalidate();
    // Taken just before the next call, so the check below counts that call alone, which must read
    // both folders.
    const auto reads = listing.getFolderReads();
    listing.list (folders, false);
    EXPECT_EQ (listing.getFolderReads(), reads + 2);
}

// A full-state listing reads each file in the encoding it declares and names each file it leaves out in the
// log with the reason.
// The file cache reads (and logs) a file once: a folder listed again reads and logs nothing more.
TEST (PresetFolderListing, ReadsTheDeclaredEncodingAndLogsWhatItLeavesOut)
{
    const auto user = brisolan::test::makeTemporaryFolder ("user");
    // The byte e9 is a whole letter in ISO-8859-1, so the text is written as raw bytes;
    // replaceWithText would save it as UTF-8 and contradict the declaration.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><P name=\"Caf\xe9\"/>";
    ASSERT_TRUE (user.getChildFile ("Latin.xml").replaceWithData (latin1.data(), latin1.size()));
    const auto broken = user.getChildFile ("Broken.xml");
    broken.replaceWithText ("<P");

    brisolan::test::LogRecorder log;
    PresetFolderListing listing;
    const auto listed = listing.list ({ { user, false } }, true);

    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0].displayName, "Latin");
    EXPECT_EQ (log.lineWith ("Broken.xml"), "Preset not listed: " + broken.getFullPathName() + " is not well-formed XML");

    const auto lines = log.all().size();
    listing.invalidate();
    EXPECT_EQ (listing.list ({ { user, false } }, true).size(), 1u);
    EXPECT_EQ (log.all().size(), lines);
}

TEST (PresetFolderListing, AMissingFolderListsNothing)
{
    PresetFolderListing listing;
    // A path that does not exist and an empty File both add no entries, whichever side they are
    // given for.
    EXPECT_TRUE (listing.list ({ { juce::File ("/no/such/folder"), true }, { juce::File(), false } }, false).empty());
}
} // namespace
