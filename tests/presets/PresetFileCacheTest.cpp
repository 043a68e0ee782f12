#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFileCache.h"
#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetUuid.h"
#include "presets/library/PresetListing.h"

#include <gtest/gtest.h>

using namespace presets_test;

// A library is read once and kept current by each file's own stamp: every change of a file shows in the next
// listing and the next save's search by name, however soon after the last read it comes.

namespace
{
class PresetFileCacheTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    juce::File preset (const juce::String& fileName, const juce::String& name)
    {
        return writePresetFile (userFolder ("FULL_STATE").getChildFile (fileName), "PARAMETERS",
                                { { "preset_uuid", PresetUuid::make() }, { "name", name } });
    }

    juce::StringArray listedNames (size_t readLimit = std::numeric_limits<size_t>::max())
    {
        juce::StringArray names;
        if (const auto list = PresetListing::loadPresetListReadingAtMost (locations, {}, readLimit))
            for (const auto& info : *list)
                if (! info.isPlaceholder())
                    names.add (info.name);
        return names;
    }

    // Writes new bytes into the same file (same inode) without a rename, as an editor saving in place does.
    static void rewriteInPlace (const juce::File& file, const juce::String& from, const juce::String& to)
    {
        const auto text = file.loadFileAsString().replace (from, to);
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        out.writeText (text, false, false, nullptr);
    }
};
} // namespace

TEST_F (PresetFileCacheTest, EveryChangeOfAFileShowsInTheNextListing)
{
    const auto warm = preset ("a.xml", "Warm");
    const auto club = preset ("b.xml", "Club");
    EXPECT_EQ (listedNames().joinIntoString (","), "Club,Warm");

    struct Step { const char* name; std::function<void()> change; const char* listed; };
    const Step steps[] = {
        { "same size, in place, at once", [&] { rewriteInPlace (warm, "\"Warm\"", "\"Cold\""); }, "Club,Cold" },
        { "replaced through a rename", [&] { preset ("b.xml", "Loud"); }, "Cold,Loud" },
        { "a new file", [&] { preset ("c.xml", "Open"); }, "Cold,Loud,Open" },
        { "deleted", [&] { club.deleteFile(); }, "Cold,Open" },
        { "made unreadable", [&] { warm.replaceWithText ("<PARAMETERS name=\"Cold\""); }, "Open" },
    };
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (listedNames().joinIntoString (","), step.listed) << step.name;
    }
}

TEST_F (PresetFileCacheTest, AListingReadsOnlyTheFilesThatChangedSinceTheLastRead)
{
    for (int i = 0; i < 3; ++i)
        preset ("p" + juce::String (i) + ".xml", "Preset " + juce::String (i));

    // More new files than the listing may read: it reads none of them.
    EXPECT_TRUE (listedNames (2).isEmpty());
    EXPECT_FALSE (PresetListing::loadPresetListReadingAtMost (locations, {}, 2).has_value());
    for (const auto& file : userFolder ("FULL_STATE").findChildFiles (juce::File::findFiles, false, "*.xml"))
        EXPECT_FALSE (PresetFileCache::shared().kept (file, false).has_value()) << file.getFileName();

    // Read apart (as the browser's reader does), the next listing needs to read nothing.
    std::vector<std::pair<size_t, size_t>> progress;
    PresetListing::readChangedFiles (locations, {}, [&] (size_t done, size_t total) { progress.emplace_back (done, total); });
    ASSERT_FALSE (progress.empty());
    EXPECT_EQ (progress.back(), std::make_pair (size_t (3), size_t (3)));
    EXPECT_EQ (listedNames (0).joinIntoString (","), "Preset 0,Preset 1,Preset 2");

    // One changed file is the one file to read.
    rewriteInPlace (userFolder ("FULL_STATE").getChildFile ("p1.xml"), "Preset 1", "Preset 9");
    EXPECT_FALSE (PresetListing::loadPresetListReadingAtMost (locations, {}, 0).has_value());
    EXPECT_EQ (listedNames (1).joinIntoString (","), "Preset 0,Preset 2,Preset 9");

    // A stopped read keeps what it read and leaves the rest for the next.
    for (int i = 3; i < 6; ++i)
        preset ("p" + juce::String (i) + ".xml", "Preset " + juce::String (i));
    int asked = 0;
    PresetListing::readChangedFiles (locations, [&asked] { return ++asked > 1; }, {});
    EXPECT_FALSE (PresetListing::loadPresetListReadingAtMost (locations, {}, 1).has_value());
    EXPECT_EQ (listedNames (2).size(), 6);
}

TEST_F (PresetFileCacheTest, ASaveFindsAPresetByTheNameItHasNow)
{
    const auto folder = userFolder ("FULL_STATE");
    const auto warm = preset ("a.xml", "Warm");
    ASSERT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Warm"), warm);

    rewriteInPlace (warm, "\"Warm\"", "\"Cold\"");
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Warm"), juce::File());
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, "Cold"), warm);

    // A file that does not parse is found under no name, not even the empty one.
    folder.getChildFile ("broken.xml").replaceWithText ("<PARAMETERS");
    EXPECT_EQ (PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, ""), juce::File());
}
