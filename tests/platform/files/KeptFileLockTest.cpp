#include "platform/files/KeptFileLock.h"
#include "support/LockHeldByAnotherProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

// The lock is the guarded file's folder's own: one held by another process is found busy at once (never
// waited for), and one whose holder died is free again with nobody breaking it.
TEST (KeptFileLock, IsTheFoldersOwnNeverWaitedForAndFreedWhenItsHolderDies)
{
    const auto guarded = brisolan::test::makeTemporaryFolder ("lock").getChildFile ("state/color_theme.json");
    const auto lockFile = KeptFileLock::lockFileFor (guarded);
    EXPECT_EQ (lockFile.getParentDirectory(), guarded.getParentDirectory());

    {
        const KeptFileLock first (guarded);
        ASSERT_TRUE (first.isHeld()) << first.problem();
        EXPECT_TRUE (lockFile.existsAsFile());
        const KeptFileLock second (guarded);
        EXPECT_EQ (second.state(), KeptFileLock::State::busy) << "two holders in one process";
    }

    brisolan::test::LockHeldByAnotherProcess other (lockFile.getFullPathName().toStdString());
    ASSERT_TRUE (other.holding);
    {
        const KeptFileLock mine (guarded);
        EXPECT_EQ (mine.state(), KeptFileLock::State::busy);
        EXPECT_TRUE (mine.problem().contains ("color_theme.json")) << mine.problem();
    }

    other.release();
    const KeptFileLock afterTheHolderDied (guarded);
    EXPECT_TRUE (afterTheHolderDied.isHeld()) << afterTheHolderDied.problem();
}

// Something else in the lock's place (a folder, a pipe, a link) is never waited on nor followed.
TEST (KeptFileLock, AnythingButARegularFileInItsPlaceFailsWithTheReason)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("lock");
    const auto outside = folder.getChildFile ("outside");
    ASSERT_TRUE (outside.replaceWithText ("x"));

    const std::vector<std::pair<const char*, std::function<bool (const juce::File&)>>> places {
        { "folder", [] (const juce::File& at) { return at.createDirectory().wasOk(); } },
        { "pipe", [] (const juce::File& at) { return ::mkfifo (at.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "link", [&outside] (const juce::File& at) { return outside.createSymbolicLink (at, true); } },
    };

    for (const auto& [name, make] : places)
    {
        const auto guarded = folder.getChildFile (juce::String (name) + ".json");
        ASSERT_TRUE (make (KeptFileLock::lockFileFor (guarded))) << name;
        const KeptFileLock lock (guarded);
        EXPECT_EQ (lock.state(), KeptFileLock::State::failed) << name;
        EXPECT_TRUE (lock.problem().contains (KeptFileLock::lockFileFor (guarded).getFullPathName())) << name << ": " << lock.problem();
    }
}
