// Every place the product reads a JSON file or line that someone else may have written, each given every
// hostile text: the place ends normally, shows what it can, and what the user had is kept (the
// unreadable file itself included, in its place or as a copy beside it).
#include "fakes/FakeMediaBridge.h"
#include "fakes/HostileJson.h"
#include "platform/MediaBridgeClient.h"
#include "platform/files/PathConstants.h"
#include "platform/files/TextFile.h"
#include "platform/text/OutsideText.h"
#include "presets/library/PresetDeletionManifest.h"
#include "presets/library/SharedLockFile.h"
#include "presets/migration/MigrationRegistry.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/theme/ThemeFile.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

using brisolan::test::HostileJson;

namespace
{
// Resolves a path below the product's real shared directory, so the files written by the places
// are those the product code reads.
juce::File sharedFile (const juce::String& path)
{
    return PathConstants::getSharedDirectory().getChildFile (path);
}

// Compares raw bytes, not decoded text, so a changed encoding or line ending counts as a
// difference. A file that cannot be read gives false.
bool sameBytes (const juce::File& file, const HostileJson& hostile)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && bytes == hostile.asData();
}

// The file was read (a valid text within the place's own limit), or its bytes were kept beside it.
bool readOrKeptAside (const juce::File& file, const HostileJson& hostile, const juce::Identifier& memberOfTheText)
{
    // The kept copy has the full name plus a suffix, for instance migrations.json.unreadable. If
    // it exists, it must match byte for byte; if not, the file in place must still hold the given
    // member of the hostile text, which proves that its content was carried over.
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    if (aside.existsAsFile())
        return sameBytes (aside, hostile);
    return TextFile::parseJson (file, OutsideText::maxFileBytes).hasProperty (memberOfTheText);
}

// Every preset written here has the same uuid, so two files with different versions count as an
// older and a newer copy of one preset. A failed ASSERT leaves this helper but not the function
// that called it.
void writePreset (const juce::File& file, int version)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PRESET name=\"Kept\" preset_uuid=\"u-kept\" version=\""
                                       + juce::String (version) + "\"/>\r\n"));
}

// Returns a pointer into the registry's pending list, or null when the move is not pending. It is
// valid only as long as that list is unchanged and its processor is alive.
const Migration::PendingItem* pendingMove (const Migration::Registry& registry)
{
    for (const auto& item : registry.pending)
        if (item.definition->id == "2026-09-soft-column-presets-v1")
            return &item;
    return nullptr;
}

// One reading place: its name becomes the test name, and its run function returns nothing, which
// the ASSERT macros inside it require.
struct Place
{
    const char* name;
    std::function<void (const HostileJson&)> run;
};

// The list is built on first use and kept, so the index given to a test refers to the same place
// when the suite is set up, when it is named and when it runs.
const std::vector<Place>& places()
{
    static const std::vector<Place> list {
        // Read from the processor's constructor: the move of the soft-column presets waits for a sign-in.
        { "processor_with_the_token_file_while_a_migration_is_pending", [] (const HostileJson& hostile) {
              // This preset has no copy in a target folder, so it is work for the move and not for
              // the automatic removal. The files must be in place before the processor is
              // constructed, because the constructor reads them.
              writePreset (sharedFile ("preset/Limiter/USER/SOFT_COLUMN/a.xml"), 1);
              const auto token = PathConstants::getPaidTokenDataFile();
              ASSERT_TRUE (hostile.writeTo (token));

              IXENLimiterAudioProcessor processor;
              const auto* move = pendingMove (processor.getMigrationRegistry());
              ASSERT_NE (move, nullptr);
              EXPECT_EQ (move->unmet.size(), 1u) << "not signed in";
              EXPECT_TRUE (sameBytes (token, hostile));
          } },
        // The automatic removal of a stale copy records its run in the store.
        { "processor_with_the_migration_store", [] (const HostileJson& hostile) {
              // Version 1 in the source against version 2 in the target makes the source stale. It
              // is the only file in its folder, so the folder disappears with it.
              writePreset (sharedFile ("preset/Limiter/USER/SOFT_COLUMN/a.xml"), 1);
              writePreset (sharedFile ("preset/Limiter/USER/SOFT_LEGACY/a.xml"), 2);
              const auto store = sharedFile ("state/migrations.json");
              ASSERT_TRUE (hostile.writeTo (store));

              IXENLimiterAudioProcessor processor;
              EXPECT_FALSE (sharedFile ("preset/Limiter/USER/SOFT_COLUMN").exists()) << "the stale copy was removed";
              // The store must be readable JSON after the run and hold the new record, whatever
              // text it held before.
              EXPECT_TRUE (TextFile::parseJson (store, OutsideText::maxFileBytes).hasProperty ("2026-09-soft-column-stale-copies-v1"));
              EXPECT_TRUE (readOrKeptAside (store, hostile, "detail"));
              EXPECT_FALSE (sharedFile ("state/migrations.lock").exists()) << "the lock was released";
          } },
        { "editor_with_the_colour_theme_file", [] (const HostileJson& hostile) {
              // The theme file is written before the processor and editor exist, so the hostile
              // text is there when they start up.
              const auto theme = Theme::ThemeFile::getThemeFile();
              ASSERT_TRUE (hostile.writeTo (theme));

              IXENLimiterAudioProcessor processor;
              std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
              ASSERT_NE (editor, nullptr);
              brisolan::test::pumpMessages();
              const auto& seeds = Theme::ThemeManager::getInstance().getSeeds();
              EXPECT_EQ (seeds.backgroundBase, Theme::ThemeSeeds {}.backgroundBase) << "the defaults";
              EXPECT_EQ (seeds.accentPrimary, Theme::ThemeSeeds {}.accentPrimary);
              // The editor is destroyed before the processor that created it, and before the file
              // is compared, so a write on closing would be noticed as well.
              editor.reset();
              EXPECT_TRUE (sameBytes (theme, hostile));
          } },
        // Someone replaced the lock while this instance held it: it is not ours to delete any more.
        { "migration_lock_file_at_release", [] (const HostileJson& hostile) {
              const auto file = sharedFile ("state/migrations.lock");
              SharedLockFile lock (file, "Brisolan Limiter");
              // The lock is taken first and overwritten afterwards, so release finds content that
              // is not what this instance wrote and must leave it alone.
              ASSERT_TRUE (lock.tryAcquire());
              ASSERT_TRUE (hostile.writeTo (file));
              lock.release();
              EXPECT_TRUE (sameBytes (file, hostile));
          } },
        { "preset_deletion_list", [] (const HostileJson& hostile) {
              const auto log = sharedFile ("preset_deletions.json");
              ASSERT_TRUE (hostile.writeTo (log));
              // Logging must succeed despite the unreadable list, and the new uuid is the first
              // entry, so nothing from the hostile text was taken over as a deleted preset.
              EXPECT_TRUE (PresetDeletionManifest::logDeletion ("u-deleted").wasOk());
              EXPECT_EQ (TextFile::parseJson (log, OutsideText::maxFileBytes)["deleted_uuids"][0].toString(), "u-deleted");
              EXPECT_TRUE (readOrKeptAside (log, hostile, "detail"));
          } },
        // The now-playing bridge's line, then a good one.
        { "media_bridge_line", [] (const HostileJson& hostile) {
              brisolan::test::FakeMediaBridge bridge;
              // The hostile text goes into a file that the script prints, so its quotes and
              // control characters need no shell escaping. The bare echo ends its last line;
              // without it the good line could be joined to the hostile text.
              const auto line = bridge.getFolder().getSiblingFile ("line");
              ASSERT_TRUE (hostile.writeTo (line));
              bridge.write ("cat '" + line.getFullPathName() + "'\necho\necho '{\"title\":\"After\"}'");

              MediaBridgeClient client;
              brisolan::test::BridgeEvents events;
              events.attach (client);
              // The search folder is set before the start, so the client finds the fake helper
              // there.
              client.setSearchFolders ({ bridge.getFolder() });
              client.start();
              // The script ends by itself, and its exit status is awaited before the events are
              // read, so the good line has had its chance to arrive.
              ASSERT_TRUE (brisolan::test::BridgeEvents::waitFor ([&] { return client.getStatus() == "helper exited unexpectedly"; }, 60000))
                  << client.getStatus();
              std::vector<juce::String> titles;
              // Events without a value carry no title and are passed over. Just "After" may
              // remain: the hostile line gives no title, and it does not stop the reader from
              // taking the next line.
              for (const auto& seen : events.snapshot())
                  if (seen.has_value())
                      titles.push_back (seen->title);
              EXPECT_EQ (titles, std::vector<juce::String> { "After" });
          } },
    };
    return list;
}

// The parameter is an index into the list of places, since a test can look up the place by number.
class HostileJsonPlaces : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P (HostileJsonPlaces, EndNormallyAndKeepWhatTheUserHad)
{
    const auto& place = places()[GetParam()];
    // All texts run inside one test per place, and the trace adds the text's name to any failure
    // message.
    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        // Each text starts from an empty maker directory. An .unreadable copy left there by the
        // previous text would otherwise be compared with the wrong bytes.
        PathConstants::getMakerDirectory().deleteRecursively();
        place.run (hostile);
    }
}

// The range excludes its upper end, so the indexes run from 0 to one less than the number of
// places, and a place added to the list is tested without a change here.
INSTANTIATE_TEST_SUITE_P (Places, HostileJsonPlaces, ::testing::Range<size_t> (0, places().size()),
                          [] (const auto& testInfo) { return std::string (places()[testInfo.param].name); });
