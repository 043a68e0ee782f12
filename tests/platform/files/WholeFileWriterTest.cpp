#include "platform/files/WholeFileWriter.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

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

// What a kill during a write leaves is swept at the next start; a temporary a living writer holds, the
// kept file itself and every name the writer never makes for a kept target stay: a user's or another
// program's hidden file of the old form, and the framework's own temporaries.
TEST (WholeFileWriter, TheSweepRemovesOnlyAbandonedTemporariesOfItsOwnForAKeptTarget)
{
    const auto folder = madeFolder();
    const auto kept = folder.getChildFile ("window_state.xml");
    const auto abandoned = folder.getChildFile (".window_state.xml.brisolan-save-1a2b3c4d5e6f7081");
    const auto inPresetGroup = folder.getChildFile ("SAFETY_COLUMN/.Warm.xml.brisolan-save-00000000000099ff");
    const auto held = folder.getChildFile (".plugin_state.bin.brisolan-save-abcdef0123456789");
    const std::vector<juce::File> others {
        folder.getChildFile (".hidden_by_someone_else.xml"),
        folder.getChildFile (".notes_temp2.txt"),
        folder.getChildFile (".settings_temp1f.json"),
        folder.getChildFile (".window_state_temp5f3a9c1e.xml"),
        folder.getChildFile (".notes.txt.brisolan-save-1a2b3c4d5e6f7081"),      // a target nobody keeps
        folder.getChildFile (".window_state.xml.brisolan-save-1a2b"),           // not of the writer's length
    };

    for (const auto& file : others)
        ASSERT_TRUE (file.replaceWithText ("x"));
    for (const auto& file : { kept, abandoned, inPresetGroup, held })
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText ("x"));

    const auto holder = ::open (held.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_EQ (::flock (holder, LOCK_EX), 0);

    // flock is held per open file: the sweep's own open of it meets the living writer's lock.
    WholeFileWriter::removeLeftovers (folder, true, [] (const juce::String& target)
    {
        return target == "window_state.xml" || target == "plugin_state.bin" || target.endsWith (".xml");
    });
    ::close (holder);

    EXPECT_FALSE (abandoned.exists());
    EXPECT_FALSE (inPresetGroup.exists());
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_TRUE (held.existsAsFile());
    for (const auto& file : others)
        EXPECT_TRUE (file.existsAsFile()) << file.getFileName();
    folder.deleteRecursively();
}

namespace
{
struct ScopedSeam
{
    explicit ScopedSeam (WholeFileWriter::Seam seam) { WholeFileWriter::setSeam (std::move (seam)); }
    ~ScopedSeam() { WholeFileWriter::setSeam ({}); }
};

const char* stepName (WholeFileWriter::Step step)
{
    switch (step)
    {
        case WholeFileWriter::Step::opened:   return "opened";
        case WholeFileWriter::Step::named:    return "named";
        case WholeFileWriter::Step::flushed:  return "flushed";
        case WholeFileWriter::Step::closed:   return "closed";
        case WholeFileWriter::Step::renaming: return "renaming";
    }
    return "";
}
} // namespace

// Another process's start-up sweep, run at every step of a write, unnamed temporary or named: the write is
// never made to fail by it, the target holds the new bytes and nothing is left beside it.
TEST (WholeFileWriter, ASweepAtAnyStepOfAWriteLeavesItWhole)
{
    using WholeFileWriter::Step;

    for (const auto unnamed : { true, false })
        for (const auto step : { Step::opened, Step::named, Step::flushed, Step::closed, Step::renaming })
        {
            SCOPED_TRACE (std::string (stepName (step)) + (unnamed ? ", unnamed first" : ", named"));
            const auto folder = madeFolder();
            const auto target = folder.getChildFile ("window_state.xml");
            ASSERT_TRUE (target.replaceWithText ("old"));

            int sweeps = 0;
            const ScopedSeam seam ({ [&] (Step reached)
                                     {
                                         if (reached != step || sweeps++ > 0)
                                             return;
                                         const auto answer = brisolan::test::inChildWithFileSizeLimit (RLIM_INFINITY, [&]
                                         {
                                             WholeFileWriter::removeLeftovers (folder, false, [] (const juce::String&) { return true; });
                                             return 0;
                                         });
                                         EXPECT_EQ (answer, 0);
                                     },
                                     unnamed });

            const auto written = WholeFileWriter::write (target, juce::String ("new"), WholeFileWriter::Folder::mustExist);
            EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
            EXPECT_EQ (target.loadFileAsString(), "new");
            EXPECT_EQ (filesIn (folder).size(), 1);
            if (step != Step::opened || ! unnamed)
            {
                EXPECT_GT (sweeps, 0) << "the step was never reached";
            }
            folder.deleteRecursively();
        }
}

// A kept file that is a link is written through to its target, as an editor does: the link stays a link.
// A secret is the owner's alone whatever the file-creation mask says.
TEST (WholeFileWriter, ALinkIsWrittenThroughAndASecretIsAlwaysTheOwnersAlone)
{
    const auto folder = madeFolder();
    const auto real = folder.getChildFile ("elsewhere/window_state.xml");
    ASSERT_TRUE (real.getParentDirectory().createDirectory().wasOk() && real.replaceWithText ("old"));
    const auto link = folder.getChildFile ("window_state.xml");
    ASSERT_TRUE (real.createSymbolicLink (link, true));

    EXPECT_TRUE (WholeFileWriter::write (link, juce::String ("new"), WholeFileWriter::Folder::mustExist).wasOk());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");

    // A link to nothing or to no regular file is replaced: nothing is made where it points.
    for (const auto* pointsAt : { "missing/audio_device_state.xml", "elsewhere" })
    {
        SCOPED_TRACE (pointsAt);
        const auto other = folder.getChildFile ("audio_device_state.xml");
        other.deleteFile();
        ASSERT_TRUE (folder.getChildFile (pointsAt).createSymbolicLink (other, true));
        EXPECT_TRUE (WholeFileWriter::write (other, juce::String ("x"), WholeFileWriter::Folder::create).wasOk());
        EXPECT_FALSE (other.isSymbolicLink());
        EXPECT_EQ (other.loadFileAsString(), "x");
        EXPECT_FALSE (folder.getChildFile ("missing").exists());
        EXPECT_TRUE (folder.getChildFile ("elsewhere").isDirectory());
    }

    for (const mode_t mask : { 0277u, 0077u, 0022u, 0u })
    {
        SCOPED_TRACE (mask);
        const auto secret = folder.getChildFile ("token_data_" + juce::String (mask) + ".json");
        const auto before = ::umask (mask);
        const auto made = WholeFileWriter::write (secret, juce::String ("{}"), WholeFileWriter::Folder::mustExist, WholeFileWriter::Access::ownerOnly);
        const auto replaced = WholeFileWriter::write (secret, juce::String ("{ }"), WholeFileWriter::Folder::mustExist, WholeFileWriter::Access::ownerOnly);
        ::umask (before);
        EXPECT_TRUE (made.wasOk() && replaced.wasOk());
        EXPECT_EQ (modeOf (secret), (mode_t) 0600);
    }
    folder.deleteRecursively();
}

// With a file-size limit and SIGXFSZ as the system leaves it, the writer is not killed: the write fails
// (EFBIG) and the old file stays.
TEST (WholeFileWriter, AFileSizeLimitIsAFailureNotTheProcesssEnd)
{
    const auto folder = madeFolder();
    const auto target = folder.getChildFile ("plugin_state.bin");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto answer = brisolan::test::inChildWithFileSizeLimit (2, [&]
    {
        std::signal (SIGXFSZ, SIG_DFL);
        return WholeFileWriter::write (target, juce::String ("longer than two bytes"), WholeFileWriter::Folder::mustExist).failed() ? 0 : 1;
    });

    EXPECT_EQ (answer, 0) << "-1: the child was killed by the signal";
    EXPECT_EQ (target.loadFileAsString(), "old");
    folder.deleteRecursively();
}
