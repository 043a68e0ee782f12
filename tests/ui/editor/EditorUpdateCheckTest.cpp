/*
 * Opens editors against a fake account server and judges the update check by two things: the
 * dialogs that turn up as children of the editor, and the requests the server has recorded. The
 * check starts from a call posted during construction, so a test has to pump messages before there
 * is anything to see. The parent is a plain component, since an editor without a parent starts no
 * check.
 */
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "update/NoUpdateDialog.h"
#include "update/UpdateDialog.h"
#include "update/VersionManager.h"

#include "fakes/FakeAccountServer.h"

#include <gtest/gtest.h>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;

// Looks at direct children only, and the cast also counts classes derived from T.
template <typename T>
int childrenOfType (juce::Component& parent)
{
    int count = 0;
    for (auto* c : parent.getChildren())
        count += dynamic_cast<T*> (c) != nullptr ? 1 : 0;
    return count;
}

class EditorUpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.isRunning()); }

    std::unique_ptr<Editor> makeEditorInWindow()
    {
        auto editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
        editor->setBounds (0, 0, 1100, 780);
        window.setSize (1100, 780);
        window.addAndMakeVisible (*editor);
        return editor;
    }

    // Declared first, so the server is up before the processor is made and is destroyed after the
    // window and the processor.
    brisolan::test::FakeAccountServer server;
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::Component window;
};
} // namespace

TEST_F (EditorUpdateCheckTest, TheEditorChecksOnceAfterItIsBuiltThenDaily)
{
    auto editor = makeEditorInWindow();
    ASSERT_NE (editor->getVersionManager(), nullptr);
    EXPECT_FALSE (editor->getVersionManager()->isDailyCheckRunning());

    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return childrenOfType<UpdateDialog> (*editor) == 1; }))
        << "the fake server's 1.2.0 is newer than " << VersionManager::installedVersion();
    EXPECT_EQ (server.requestsTo ("/frellix/version/").size(), 1);
    EXPECT_TRUE (editor->getVersionManager()->isDailyCheckRunning());
    EXPECT_FALSE (editor->getVersionManager()->manualCheck);
    window.removeChildComponent (editor.get());
}

TEST_F (EditorUpdateCheckTest, AnEditorClosedOrWithoutParentBeforeThePostedCallStartsNoCheck)
{
    {
        // No message is pumped inside this block, so the editor is destroyed with its posted call
        // still waiting.
        auto closed = makeEditorInWindow();
        window.removeChildComponent (closed.get());
    }
    auto lonely = std::make_unique<Editor> (*processor, processor->getParameterTree());

    // An editor built later posts its call after theirs: once its check has been answered, theirs have run.
    auto later = makeEditorInWindow();
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return childrenOfType<UpdateDialog> (*later) == 1; }))
        << "the later editor's check was never answered";
    // Three editors were built, but only the last has a parent when its call runs, hence one
    // request.
    EXPECT_EQ (server.requestsTo ("/frellix/version/").size(), 1);
    EXPECT_FALSE (lonely->getVersionManager()->isDailyCheckRunning());
    window.removeChildComponent (later.get());
}

TEST_F (EditorUpdateCheckTest, TheAccountCardsCheckShowsTheUpToDateNotice)
{
    // The server names the installed version as current, so the check finds nothing newer.
    server.script (R"({"GET /frellix/version/": {"status": 200, "json": {"current_version": ")" + VersionManager::installedVersion() + R"("}}})");
    auto editor = makeEditorInWindow();
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return server.requestsTo ("/frellix/version/").size() == 1; }));
    // The request has reached the server, but its answer may still be on its way; this gives a
    // notice the chance to appear before none is expected.
    editor_test::pumpMessages();
    EXPECT_EQ (childrenOfType<NoUpdateDialog> (*editor), 0) << "the automatic check stays quiet";

    editor->checkForUpdatesNow();
    ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return childrenOfType<NoUpdateDialog> (*editor) == 1; }));
    window.removeChildComponent (editor.get());
}
