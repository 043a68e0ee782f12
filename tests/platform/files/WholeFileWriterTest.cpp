#include "platform/files/WholeFileWriter.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace
{
juce::Array<juce::File> filesIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
}
} // namespace

TEST (WholeFileWriter, ReplacesTheTargetAndLeavesNoTemporaryBehind)
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto target = folder.getChildFile ("state.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto text = juce::String::fromUTF8 ("<a>Grüße\r\n</a>");
    EXPECT_TRUE (WholeFileWriter::write (target, text, WholeFileWriter::Folder::mustExist).wasOk());

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written.toString(), text);                                   // UTF-8, line ends kept
    EXPECT_EQ (written.getSize(), text.getNumBytesAsUTF8());                 // no byte-order mark
    EXPECT_EQ (filesIn (folder).size(), 1);
    folder.deleteRecursively();
}

TEST (WholeFileWriter, AMissingFolderIsAnErrorOrMadeAsAsked)
{
    const juce::TemporaryFile folderHolder;
    const auto target = folderHolder.getFile().getChildFile ("inner").getChildFile ("data.bin");
    const char bytes[] = { 0, 1, 2, 3 };

    const auto refused = WholeFileWriter::write (target, bytes, sizeof (bytes), WholeFileWriter::Folder::mustExist);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("missing folder"));
    EXPECT_FALSE (target.exists());

    EXPECT_TRUE (WholeFileWriter::write (target, bytes, sizeof (bytes), WholeFileWriter::Folder::create).wasOk());
    EXPECT_EQ (target.getSize(), (juce::int64) sizeof (bytes));
    EXPECT_TRUE (WholeFileWriter::write ({}, bytes, sizeof (bytes), WholeFileWriter::Folder::create).failed());
    folderHolder.getFile().deleteRecursively();
}

TEST (WholeFileWriter, AFailedReplaceKeepsWhatWasThereAndLeavesNoTemporary)
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    const auto target = folder.getChildFile ("taken");
    ASSERT_TRUE (target.getChildFile ("inner.txt").create().wasOk());   // a folder that is not empty cannot be replaced
    ASSERT_TRUE (target.getChildFile ("inner.txt").replaceWithText ("kept"));

    EXPECT_TRUE (WholeFileWriter::write (target, juce::String ("new"), WholeFileWriter::Folder::mustExist).failed());
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("inner.txt").loadFileAsString(), "kept");
    EXPECT_EQ (filesIn (folder).size(), 0);
    folder.deleteRecursively();
}

namespace
{
juce::File madeFolder()
{
    const auto folder = juce::File::createTempFile ("writer");
    folder.createDirectory();
    return folder;
}

mode_t modeOf (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}
} // namespace

// A file the user made read-only is replaced as any editor does (the folder allows the rename) and stays
// read-only; the session's secret is the owner's alone whatever the old file allowed.
TEST (WholeFileWriter, AReplacedFileKeepsItsPermissionsAndASecretIsTheOwnersAlone)
{
    const auto folder = madeFolder();
    const auto readOnly = folder.getChildFile ("plugin_state.bin");
    ASSERT_TRUE (readOnly.replaceWithText ("old"));
    ::chmod (readOnly.getFullPathName().toRawUTF8(), 0400);

    EXPECT_TRUE (WholeFileWriter::write (readOnly, juce::String ("new"), WholeFileWriter::Folder::mustExist).wasOk());
    EXPECT_EQ (readOnly.loadFileAsString(), "new");
    EXPECT_EQ (modeOf (readOnly), (mode_t) 0400);

    const auto secret = folder.getChildFile ("token_data.json");
    ASSERT_TRUE (secret.replaceWithText ("{}"));
    ::chmod (secret.getFullPathName().toRawUTF8(), 0644);
    EXPECT_TRUE (WholeFileWriter::write (secret, juce::String ("{ }"), WholeFileWriter::Folder::mustExist, WholeFileWriter::Access::ownerOnly).wasOk());
    EXPECT_EQ (modeOf (secret), (mode_t) 0600);
    folder.deleteRecursively();
}

// An append that cannot be whole is cut back off: the log ends where it did, and the caller hears of it.
TEST (WholeFileWriter, AnAppendThatStopsShortLeavesTheFileAsItEnded)
{
    const auto folder = madeFolder();
    const auto log = folder.getChildFile ("migrations.log");
    ASSERT_TRUE (WholeFileWriter::append (log, "first\r\n").wasOk());
    ASSERT_TRUE (WholeFileWriter::append (log, "second\r\n").wasOk());
    EXPECT_EQ (log.loadFileAsString(), "first\r\nsecond\r\n");

    const auto answer = brisolan::test::inChildWithFileSizeLimit ((rlim_t) log.getSize() + 4, [&]
    {
        return WholeFileWriter::append (log, "a line longer than the room left\r\n").failed() ? 0 : 1;
    });

    EXPECT_EQ (answer, 0);
    EXPECT_EQ (log.loadFileAsString(), "first\r\nsecond\r\n");
    folder.deleteRecursively();
}

// What a kill during a write leaves is swept at the next start; a temporary a living writer holds, another
// program's hidden file and the kept file itself stay.
TEST (WholeFileWriter, TheSweepRemovesOnlyAbandonedTemporariesOfItsOwnPattern)
{
    const auto folder = madeFolder();
    const auto kept = folder.getChildFile ("window_state.xml");
    const auto abandoned = folder.getChildFile (".window_state_temp1a2b3c4d.xml");
    const auto inPresetGroup = folder.getChildFile ("SAFETY_COLUMN/.Warm_temp99ff.xml");
    const auto foreign = folder.getChildFile (".hidden_by_someone_else.xml");
    const auto held = folder.getChildFile (".plugin_state_tempabcdef.bin");

    for (const auto& file : { kept, abandoned, inPresetGroup, foreign, held })
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText ("x"));

    const auto holder = ::open (held.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_EQ (::flock (holder, LOCK_EX), 0);

    // flock is held per open file: a sweep in another process is what meets a living writer's temporary.
    const auto answer = brisolan::test::inChildWithFileSizeLimit (RLIM_INFINITY, [&]
    {
        WholeFileWriter::removeLeftovers (folder, true);
        return 0;
    });
    ::close (holder);

    EXPECT_EQ (answer, 0);
    EXPECT_FALSE (abandoned.exists());
    EXPECT_FALSE (inPresetGroup.exists());
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_TRUE (foreign.existsAsFile());
    EXPECT_TRUE (held.existsAsFile());
    folder.deleteRecursively();
}
