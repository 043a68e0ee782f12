#include "ui/dialogs/NoticeWindow.h"

#include "support/MessagePump.h"
#include "support/TestEnvironment.h"
#include "ui/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
int noticesOnTheDesktop()
{
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (dynamic_cast<NoticeWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
            ++count;
    return count;
}
} // namespace

// The framework cleans up as the application quits and as a host unloads the plug-in; a notice still open
// then must go with it, while the windowing it lives on is still there, never in the process's exit after it.
TEST (NoticeWindowShutdown, NoticesStillOpenGoWithTheFrameworkCleanUp)
{
    // The clean-up ends this process's use of the framework, so it runs in a child.
    ::testing::GTEST_FLAG (death_test_style) = "threadsafe";

    EXPECT_EXIT (
        {
            LocaleManager::getInstance().initialize ("en");
            NoticeWindow::show ("First", "A notice left open.");
            NoticeWindow::show ("Second", "Another one.");
            brisolan::test::pumpMessages();
            const bool shown = NoticeWindow::openNotices().size() == 2 && noticesOnTheDesktop() == 2;

            juce::DeletedAtShutdown::deleteAll();

            // The desktop itself is among what the clean-up destroys: the notices must be gone before it.
            const auto outlived = NoticeWindow::openNotices().size();
            if (outlived != 0)
                std::fprintf (stderr, "%d notices outlived the clean-up\n", outlived);

            brisolan::test::temporaryHome().deleteRecursively();
            std::_Exit (shown && outlived == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
