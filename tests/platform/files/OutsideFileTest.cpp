/*
 * Exercises both halves of OutsideFile: reading a path that may hold anything, and renaming such a
 * path out of the way. A read is judged by its status, its bytes and its problem text, tried on
 * regular files, links, a folder, a missing path and the kinds that notFiles() supplies. Setting
 * aside is judged by the name the file ends up under and by its inode, which shows a rename rather
 * than a copy. Each test works in a folder it gets from testFolder().
 */
#include "platform/files/OutsideFile.h"

#include "support/NotFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using brisolan::test::NotFile;

namespace
{
juce::File testFolder()
{
    return brisolan::test::makeTemporaryFolder ("outside-file");
}

// lstat describes a link itself and not what it points to, so a renamed link is told apart from a
// new link to the same target. 0 stands for a failed lstat.
ino_t inodeOf (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

TEST (OutsideFile, ReadsARegularFileWithinItsLimitThroughALink)
{
    const auto folder = testFolder();
    const auto file = folder.getChildFile ("a.xml");
    ASSERT_TRUE (file.replaceWithText ("<a/>"));
    const auto link = folder.getChildFile ("link.xml");
    ASSERT_TRUE (file.createSymbolicLink (link, true));

    for (const auto& path : { file, link })
    {
        // "<a/>" is exactly 4 bytes, so the limit is inclusive: 4 takes the file, while 3, tried
        // below, refuses it and hands back no bytes.
        const auto read = OutsideFile::read (path, 4);
        EXPECT_EQ (read.status, OutsideFile::Status::read);
        EXPECT_EQ (read.bytes.toString(), "<a/>");
        EXPECT_TRUE (read.problem.isEmpty());
    }

    EXPECT_EQ (OutsideFile::read (file, 3).status, OutsideFile::Status::tooLarge);
    EXPECT_TRUE (OutsideFile::read (file, 3).bytes.isEmpty());
    EXPECT_EQ (OutsideFile::read (folder.getChildFile ("none"), 4).status, OutsideFile::Status::missing);
    EXPECT_EQ (OutsideFile::read (folder, 4).status, OutsideFile::Status::notRegular);

    const auto dangling = folder.getChildFile ("dangling");
    ASSERT_EQ (::symlink (folder.getChildFile ("none").getFullPathName().toRawUTF8(), dangling.getFullPathName().toRawUTF8()), 0);
    // The link itself exists, but the status follows it to its target, which does not.
    EXPECT_EQ (OutsideFile::read (dangling, 4).status, OutsideFile::Status::missing);

    // An empty file is a successful read, so empty bytes alone do not tell a caller that a read
    // failed; the status does.
    ASSERT_TRUE (file.replaceWithText (""));
    EXPECT_EQ (OutsideFile::read (file, 4).status, OutsideFile::Status::read);
}

class OutsideFileNotAFile : public ::testing::TestWithParam<NotFile>
{
};

// A pipe is refused without being opened (opening it would wait for a writer), a device without being
// read, and a file whose read fails is reported with its reason.
TEST_P (OutsideFileNotAFile, IsRefusedWithItsReasonAndSetAsideByRename)
{
    const auto& notFile = GetParam();
    const auto file = testFolder().getChildFile ("state.bin");
    ASSERT_TRUE (notFile.make (file));

    const auto read = OutsideFile::read (file, 1024);
    // A kind that is regular once links are followed passes the check of its type and fails only
    // when read, hence a different status and the system's own reason.
    EXPECT_EQ (read.status, notFile.isRegularAfterLinks ? OutsideFile::Status::unreadable : OutsideFile::Status::notRegular);
    EXPECT_TRUE (read.bytes.isEmpty());
    EXPECT_EQ (read.problem, notFile.isRegularAfterLinks ? "cannot be read (Input/output error)" : "is not a regular file");

    // Taken before the rename, after which nothing stands at this path.
    const auto inode = inodeOf (file);
    const auto kept = OutsideFile::setAside (file);
    EXPECT_EQ (kept, file.getSiblingFile ("state.bin.unreadable"));
    EXPECT_EQ (inodeOf (kept), inode) << "renamed, not copied";
    EXPECT_TRUE (brisolan::test::isSameKindAs (notFile, kept));
    // exists() follows links and would miss a dangling link left behind, so the link is asked for
    // separately.
    EXPECT_FALSE (file.exists() || file.isSymbolicLink());
}

INSTANTIATE_TEST_SUITE_P (Kinds, OutsideFileNotAFile, ::testing::ValuesIn (brisolan::test::notFiles()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (OutsideFile, AFileWithoutReadPermissionIsReportedUnreadable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom a missing read permission does not stop (the failing read is covered by link_to_a_failing_read)";

    const auto file = testFolder().getChildFile ("state.bin");
    ASSERT_TRUE (file.replaceWithText ("saved"));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);

    const auto read = OutsideFile::read (file, 1024);
    EXPECT_EQ (read.status, OutsideFile::Status::unreadable);
    EXPECT_EQ (read.problem, "cannot be read (Permission denied)");
}

TEST (OutsideFile, SettingAsideKeepsEveryEarlierFileAside)
{
    const auto folder = testFolder();
    const auto file = folder.getChildFile ("plugin_state.bin");

    // Each rename frees the name for the next round. The first file aside gets the plain suffix
    // and later ones count from 2, so no earlier content is overwritten.
    for (const auto* content : { "first", "second", "third" })
    {
        ASSERT_TRUE (file.replaceWithText (content));
        EXPECT_NE (OutsideFile::setAside (file), juce::File());
    }

    EXPECT_EQ (folder.getChildFile ("plugin_state.bin.unreadable").loadFileAsString(), "first");
    EXPECT_EQ (folder.getChildFile ("plugin_state.bin.unreadable-2").loadFileAsString(), "second");
    EXPECT_EQ (folder.getChildFile ("plugin_state.bin.unreadable-3").loadFileAsString(), "third");
    EXPECT_EQ (OutsideFile::setAside (file), juce::File()) << "nothing there to rename";
}
