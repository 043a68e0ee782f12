#include "platform/files/QueuedFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>


namespace
{
// A folder of its own, and a save that holds the worker until the test lets it go, so what is queued behind
// it is still waiting when the test looks.
struct QueuedFileWriterTest : ::testing::Test
{
    juce::TemporaryFile holder;
    juce::File folder = holder.getFile();
    juce::WaitableEvent started, release;
    std::mutex lock;
    std::vector<juce::String> made;

    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override
    {
        release.signal();
        QueuedFileWriter::flush();
        folder.deleteRecursively();
    }

    void holdTheWorker (const juce::File& target)
    {
        QueuedFileWriter::queue (target, [this]
        {
            started.signal();
            release.wait (-1);
            return juce::Result::ok();
        });
        ASSERT_TRUE (started.wait (20000));
    }

    QueuedFileWriter::Save writing (const juce::File& target, const juce::String& text)
    {
        return [this, target, text]
        {
            {
                const std::lock_guard held (lock);
                made.push_back (target.getFileName() + "=" + text);
            }
            return WholeFileWriter::write (target, text, WholeFileWriter::Folder::mustExist);
        };
    }
};

struct Owner
{
    juce::StringArray told;
    JUCE_DECLARE_WEAK_REFERENCEABLE (Owner)
};
} // namespace

// A burst for one file is one write of its newest content, made after the saves queued before it; a save
// queued while the file's last one is being made waits for it, so the older content never ends up last.
TEST_F (QueuedFileWriterTest, NewerContentTakesTheQueuedPlaceAndEachFileKeepsItsOrder)
{
    const auto a = folder.getChildFile ("a.xml"), b = folder.getChildFile ("b.xml"), c = folder.getChildFile ("c.xml");
    holdTheWorker (a);

    QueuedFileWriter::queue (a, writing (a, "a2"));   // the held save is running: not replaced
    QueuedFileWriter::queue (b, writing (b, "b1"));
    QueuedFileWriter::queue (c, writing (c, "c1"));
    QueuedFileWriter::queue (b, writing (b, "b2"));
    QueuedFileWriter::queue (a, writing (a, "a3"));
    QueuedFileWriter::queue (c, writing (c, "c2"));
    EXPECT_TRUE (QueuedFileWriter::isPending (a));
    EXPECT_TRUE (QueuedFileWriter::isPending (b));
    EXPECT_FALSE (b.exists());

    release.signal();
    QueuedFileWriter::flush();

    EXPECT_EQ (made, (std::vector<juce::String> { "a.xml=a3", "b.xml=b2", "c.xml=c2" }));
    EXPECT_EQ (a.loadFileAsString(), "a3");
    EXPECT_EQ (b.loadFileAsString(), "b2");
    EXPECT_EQ (c.loadFileAsString(), "c2");
    EXPECT_FALSE (QueuedFileWriter::isPending (a));
}

// Every caller whose content a newer one replaced is told the answer of the write that was made, on the message
// thread, and only while it is still there.
TEST_F (QueuedFileWriterTest, TheAnswerReachesEveryOwnerStillThere)
{
    const auto target = folder.getChildFile ("missing").getChildFile ("state.xml");
    holdTheWorker (folder.getChildFile ("other.xml"));

    Owner kept;
    auto gone = std::make_unique<Owner>();
    const auto note = [] (Owner& owner, const juce::Result& result) { owner.told.add (result.failed() ? result.getErrorMessage() : "ok"); };
    QueuedFileWriter::queue (target, "first", WholeFileWriter::Folder::mustExist, QueuedFileWriter::toldTo (kept, note));
    QueuedFileWriter::queue (target, "second", WholeFileWriter::Folder::mustExist, QueuedFileWriter::toldTo (*gone, note));
    QueuedFileWriter::queue (target, "third", WholeFileWriter::Folder::mustExist, QueuedFileWriter::toldTo (kept, note));
    gone.reset();

    release.signal();
    QueuedFileWriter::flush();
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return kept.told.size() == 2; }));
    brisolan::test::pumpQueue();

    EXPECT_EQ (kept.told.size(), 2);
    for (const auto& told : kept.told)
        EXPECT_TRUE (told.contains ("missing folder")) << told;
}

// With no room on the disk the old file stays byte for byte, nothing is left beside it, and the failure with
// the file's path reaches the owner.
TEST_F (QueuedFileWriterTest, AFullDiskLeavesTheOldFileAndTellsTheOwner)
{
    const auto target = folder.getChildFile ("theme.json");
    ASSERT_TRUE (target.replaceWithText ("old content"));
    Owner owner;

    {
        const brisolan::test::ScopedFileSizeLimit noRoom (4);
        QueuedFileWriter::queue (target, juce::String::repeatedString ("new ", 4096), WholeFileWriter::Folder::mustExist,
                                 QueuedFileWriter::toldTo (owner, [] (Owner& o, const juce::Result& r) { o.told.add (r.getErrorMessage()); }));
        QueuedFileWriter::flush();
    }

    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return owner.told.size() == 1; }));
    EXPECT_TRUE (owner.told[0].contains (target.getFullPathName())) << owner.told[0];
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

namespace
{
constexpr const char* endFolderVariable = "BRISOLAN_QUEUED_WRITER_END_FOLDER";

// The process the next test starts (this test executable, this test alone): it queues two saves, the first
// holding the worker until the process's end has begun, and ends. The verdict is its parent's.
[[noreturn]] void endWithSavesQueued (const juce::File& folder)
{
    static juce::WaitableEvent letGo;
    QueuedFileWriter::queue (folder.getChildFile ("held.xml"), [] { letGo.wait (-1); return juce::Result::ok(); });
    QueuedFileWriter::queue (folder.getChildFile ("last.xml"), "queued at the end", WholeFileWriter::Folder::mustExist);
    std::atexit ([] { letGo.signal(); });   // runs before the writer's own end, made with the first save
    std::exit (folder.getChildFile ("last.xml").exists() ? 2 : 0);
}
} // namespace

// A process that ends with saves still queued (the worker held by an earlier one until the end has begun) writes
// them before it goes; one queued once the worker has stopped is made at once.
TEST_F (QueuedFileWriterTest, WhatIsQueuedAtTheEndIsWrittenBeforeTheProcessGoes)
{
    if (const auto* parentsFolder = std::getenv (endFolderVariable))
        endWithSavesQueued (juce::File (juce::String::fromUTF8 (parentsFolder)));

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    juce::ChildProcess child;
    ::setenv (endFolderVariable, folder.getFullPathName().toRawUTF8(), 1);
    const auto running = child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() },
                                      0);
    ::unsetenv (endFolderVariable);
    ASSERT_TRUE (running);
    ASSERT_TRUE (child.waitForProcessToFinish (120000)) << "the process never ended";
    EXPECT_EQ (child.getExitCode(), 0u);
    EXPECT_EQ (folder.getChildFile ("last.xml").loadFileAsString(), "queued at the end");

    const auto after = folder.getChildFile ("after.xml");
    const auto code = brisolan::test::inChildWithFileSizeLimit (RLIM_INFINITY, [&]
    {
        QueuedFileWriter::finish();
        QueuedFileWriter::queue (after, "made at once", WholeFileWriter::Folder::mustExist);
        return after.loadFileAsString() == "made at once" ? 0 : 1;
    });
    EXPECT_EQ (code, 0);
}
