/*
 * Exercises WholeFileWriter on real files in throwaway folders: replacing a file, writing into a
 * missing folder, and failing to replace something that cannot be replaced. Besides the returned
 * result, the tests check what is left on disk, so a stray temporary file fails them.
 */
#include "platform/WholeFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// Lists files directly inside the folder; subfolders are neither counted nor entered.
juce::Array<juce::File> filesIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
}
} // namespace

TEST (WholeFileWriter, ReplacesTheTargetAndLeavesNoTemporaryBehind)
{
    const juce::TemporaryFile folderHolder;
    // TemporaryFile supplies just an unused path, which the test turns into a folder. It holds
    // files by the end, so it is deleted recursively by hand.
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto target = folder.getChildFile ("state.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    // 14 characters but 16 bytes in UTF-8, as ü and ß take two each; a byte-order mark would make
    // it 19.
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
    // Two folder levels are missing here, so Folder::create has to make both.
    const auto target = folderHolder.getFile().getChildFile ("inner").getChildFile ("data.bin");
    const char bytes[] = { 0, 1, 2, 3 };

    const auto refused = WholeFileWriter::write (target, bytes, sizeof (bytes), WholeFileWriter::Folder::mustExist);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("missing folder"));
    EXPECT_FALSE (target.exists());

    EXPECT_TRUE (WholeFileWriter::write (target, bytes, sizeof (bytes), WholeFileWriter::Folder::create).wasOk());
    EXPECT_EQ (target.getSize(), (juce::int64) sizeof (bytes));
    // An empty File names no place to write, so even Folder::create cannot help.
    EXPECT_TRUE (WholeFileWriter::write ({}, bytes, sizeof (bytes), WholeFileWriter::Folder::create).failed());
    folderHolder.getFile().deleteRecursively();
}

TEST (WholeFileWriter, AFailedReplaceKeepsWhatWasThereAndLeavesNoTemporary)
{
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    const auto target = folder.getChildFile ("taken");
    // Creating the inner file also creates both folders above it.
    ASSERT_TRUE (target.getChildFile ("inner.txt").create().wasOk());   // a folder that is not empty cannot be replaced
    ASSERT_TRUE (target.getChildFile ("inner.txt").replaceWithText ("kept"));

    EXPECT_TRUE (WholeFileWriter::write (target, juce::String ("new"), WholeFileWriter::Folder::mustExist).failed());
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("inner.txt").loadFileAsString(), "kept");
    // The target is a folder and so is not counted; any file found here would be a leftover of the
    // failed write.
    EXPECT_EQ (filesIn (folder).size(), 0);
    folder.deleteRecursively();
}
