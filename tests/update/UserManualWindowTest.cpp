#include "update/UserManualWindow.h"

#include "platform/ExternalOpener.h"
#include "platform/files/QueuedFileWriter.h"
#include "platform/WindowPlacement.h"
#include "support/MessagePump.h"
#include "support/PageProcessLingers.h"
#include "support/ScopedNoDisplays.h"
#include "support/Watchdog.h"
#include "support/ScopedStandaloneApp.h"
#include "support/TestEnvironment.h"
#include "update/ManualCopies.h"
#include "update/RetiringWebViews.h"
#include "ui/locale/LocaleManager.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <link.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

using brisolan::test::pumpUntil;
using brisolan::test::ScopedStandaloneApp;

namespace
{
void wait (int ms)
{
    pumpUntil ([] { return false; }, ms);
}

// The web view draws in a window of its own process, which a component snapshot cannot see: the
// screen itself is captured.
bool captureScreen (const juce::String& name)
{
    const auto target = juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots").getChildFile (name);
    target.getParentDirectory().createDirectory();
    juce::ChildProcess import;
    if (! import.start (juce::StringArray { "import", "-window", "root", target.getFullPathName() }))
        return false;
    import.waitForProcessToFinish (20000);
    return target.existsAsFile();
}

// For a screenshot: the view has reported something new and has then been quiet for a second.
bool pageSettles (const ManualWebView& view, juce::uint32 lastReportBefore)
{
    return pumpUntil ([&view, lastReportBefore]
    {
        const auto last = view.getLastReportTime();
        return last != lastReportBefore && juce::Time::getMillisecondCounter() - last >= 1000;
    });
}

bool closedWebViewsAreGone()
{
    return pumpUntil ([] { return RetiringWebViews::count() == 0; }, (int) RetiringWebViews::timeLimitMs + 5000);
}

// The processes whose parent is the given one, from /proc (a defunct one included).
std::set<int> childrenOf (int parent)
{
    std::set<int> found;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();
        if (pid <= 0)
            continue;
        std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
        std::string line;
        std::getline (stat, line);
        const auto close = line.rfind (')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf (line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            found.insert (pid);
    }
    return found;
}

// While it lives, orphans of this process's descendants come to this process (as they would to whoever
// adopts them on the user's machine), so that a process left behind by the web view shows up here. At the
// end it reaps what it was given, so that no later test sees it.
class AdoptedOrphans
{
public:
    AdoptedOrphans() : before (childrenOf (getpid())) { prctl (PR_SET_CHILD_SUBREAPER, 1); }

    ~AdoptedOrphans()
    {
        prctl (PR_SET_CHILD_SUBREAPER, 0);
        for (const auto pid : newChildren())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    std::set<int> newChildren() const
    {
        auto now = childrenOf (getpid());
        for (const auto pid : before)
            now.erase (pid);
        return now;
    }

    // Waits until every process started since, and every one adopted, has gone and been reaped.
    bool noneLeft() const
    {
        return pumpUntil ([this] { return newChildren().empty(); }, 15000);
    }

private:
    std::set<int> before;
};

std::set<std::string> loadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* found)
    {
        if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
            static_cast<std::set<std::string>*> (found)->insert (info->dlpi_name);
        return 0;
    }, &names);
    return names;
}
} // namespace

TEST (UserManualWindow, TheWindowLaysOutItsControlsAndClosesThroughItsOwner)
{
    LocaleManager::getInstance().initialize ("en");
    int closeRequests = 0;
    ScopedStandaloneApp standalone;
    auto window = std::make_unique<UserManualWindow> ("de", [&] { ++closeRequests; });
    auto& dialog = window->getDialog();

    EXPECT_EQ (window->getName(), "Brisolan Limiter - User Manual");
    EXPECT_EQ (dialog.getCurrentLanguage(), "de");
    EXPECT_EQ (dialog.getLanguageBox().getText(), "DEUTSCH (DE)");
    EXPECT_TRUE (dialog.getDisplayCopy().getFileName().startsWith ("BrisolanLimiter_UserManual_de_temp-"));
    EXPECT_TRUE (dialog.getDisplayCopy().loadFileAsString().contains ("juceSearchManual"));

    dialog.setSize (1000, 700);
    EXPECT_EQ (dialog.getCloseButton().getBounds(), juce::Rectangle<int> (910, 5, 80, 30));
    EXPECT_EQ (dialog.getSearchButton().getBounds(), juce::Rectangle<int> (690, 5, 80, 30));
    EXPECT_EQ (dialog.getSearchField().getBounds(), juce::Rectangle<int> (10, 5, 200, 30));
    EXPECT_EQ (dialog.getLanguageBox().getBounds(), juce::Rectangle<int> (295, 5, 150, 30));
    EXPECT_EQ (dialog.getWebView()->getBounds(), juce::Rectangle<int> (10, 40, 980, 650));

    dialog.setSize (250, 100);
    EXPECT_EQ (dialog.getCloseButton().getWidth(), 80);
    EXPECT_EQ (dialog.getSearchField().getWidth(), 0) << "the left-hand controls shrink first";
    EXPECT_EQ (dialog.getLanguageBox().getWidth(), 0);

    // Search: an empty term changes nothing; a term becomes the page address's fragment.
    const auto before = dialog.getShownAddress();
    dialog.performSearch ({});
    EXPECT_EQ (dialog.getShownAddress(), before);
    dialog.getSearchField().setText ("say \"hi\"");
    dialog.getSearchButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialog.getShownAddress() != before; })) << "the click never searched";
    EXPECT_EQ (dialog.getShownAddress(), before + "#search-1=say%20%22hi%22");

    // Choosing the same language does nothing; another loads a fresh copy without the search, and the
    // copy shown before is removed.
    const auto copy = dialog.getDisplayCopy();
    dialog.selectLanguage ("de");
    EXPECT_EQ (dialog.getDisplayCopy(), copy);
    dialog.getLanguageBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getCurrentLanguage(), "en");
    EXPECT_NE (dialog.getDisplayCopy(), copy);
    EXPECT_FALSE (copy.exists());
    EXPECT_FALSE (dialog.getShownAddress().contains ("#"));

    dialog.getCloseButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return closeRequests > 0; })) << "the click never asked to close";
    EXPECT_EQ (closeRequests, 1);

    window.reset();
    EXPECT_TRUE (closedWebViewsAreGone());
    EXPECT_EQ (ManualCopies::folder().getNumberOfChildFiles (juce::File::findFiles), 0) << "a copy of the page stayed in the cache";
}

// The manual's window opens centred on the primary display, at its own size, when no window of the
// program is active. While the desktop reports no display the application shows the manual in the system
// browser, as a plug-in does, and builds no window.
TEST (UserManualWindow, OpensOnThePrimaryDisplayOrInTheBrowserWithoutOne)
{
    LocaleManager::getInstance().initialize ("en");
    ScopedStandaloneApp standalone;
    {
        auto window = UserManualWindow::open ("en", [] {});
        ASSERT_NE (window, nullptr);
        const auto* primary = WindowPlacement::primary (WindowPlacement::desktopDisplays());
        ASSERT_NE (primary, nullptr);
        EXPECT_EQ (window->getBounds().getCentre(), primary->userArea.getCentre());
        EXPECT_EQ (window->getWidth(), 1000);
        EXPECT_EQ (window->getHeight(), 700);
    }
    EXPECT_TRUE (closedWebViewsAreGone());

    juce::StringArray opened;
    ExternalOpener::setLauncher ([&] (const juce::StringArray& arguments) { opened.add (arguments[1]); return true; });
    {
        brisolan::test::ScopedNoDisplays noDisplays;
        EXPECT_FALSE (UserManualWindow::canEmbedWebView());
        EXPECT_EQ (UserManualWindow::open ("de", [] {}), nullptr);
        QueuedFileWriter::flush();   // the copy, made off the message thread
        brisolan::test::pumpMessages();
    }
    ExternalOpener::setLauncher ({});
    ASSERT_EQ (opened.size(), 1);
    EXPECT_TRUE (opened[0].contains ("BrisolanLimiter_UserManual_de_browser-"));
}

// Closing the window ends the page process and every process of the web engine under it: none is left
// running, and none is left defunct for its adopter to reap.
TEST (UserManualWindow, ClosingTheWindowLeavesNoProcessBehind)
{
    LocaleManager::getInstance().initialize ("en");
    ScopedStandaloneApp standalone;
    const AdoptedOrphans orphans;
    auto window = std::make_unique<UserManualWindow> ("en", [] {});
    const auto* view = dynamic_cast<ManualWebView*> (window->getDialog().getWebView());
    ASSERT_NE (view, nullptr);

    // The page process has started the engine's own processes once the page has been shown.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (const auto page : orphans.newChildren())
            if (! childrenOf (page).empty())
                return true;
        return false;
    }, 30000)) << "the page process started no engine process";

    window.reset();
    EXPECT_TRUE (closedWebViewsAreGone());
    EXPECT_TRUE (orphans.noneLeft()) << orphans.newChildren().size() << " processes left behind";
}

// The framework's web view hangs if destroyed while its page process has a report on the way, which a
// load under way sends at any moment: closing keeps the view until it has gone quiet.
TEST (UserManualWindow, AWindowClosedWhileItsPageLoadsLetsItsWebViewGoQuietFirst)
{
    LocaleManager::getInstance().initialize ("en");
    ScopedStandaloneApp standalone;
    auto window = std::make_unique<UserManualWindow> ("en", [] {});
    auto* view = dynamic_cast<ManualWebView*> (window->getDialog().getWebView());
    ASSERT_NE (view, nullptr);
    window->getDialog().selectLanguage ("fr");
    window.reset();

    ASSERT_EQ (RetiringWebViews::count(), 1) << "destroyed at once";
    EXPECT_EQ (view->getParentComponent(), nullptr);
    EXPECT_FALSE (view->isVisible());

    // As last seen before it went: a view forced out by the time limit before its blank page loaded never
    // went quiet.
    bool loadedTheBlankPage = false;
    ASSERT_TRUE (pumpUntil ([&]
    {
        if (RetiringWebViews::count() == 0)
            return true;
        loadedTheBlankPage = view->hasLoadedBlankPage();
        return false;
    }, (int) RetiringWebViews::timeLimitMs + 5000));
    EXPECT_TRUE (loadedTheBlankPage) << "it left before it went quiet";
}

// The web engine starts threads of its own when it is loaded, and nothing stops them: were its code
// unmapped when the framework cleans up at shutdown, the process would crash as one of them woke.
TEST (UserManualWindowShutdown, WhatTheWebViewLoadedStaysLoadedThroughTheFrameworkCleanUp)
{
    // The clean-up ends this process's use of the framework, so it runs in a child.
    ::testing::GTEST_FLAG (death_test_style) = "threadsafe";

    EXPECT_EXIT (
        {
            LocaleManager::getInstance().initialize ("en");
            const auto before = loadedObjects();
            std::unique_ptr<UserManualWindow> window;
            {
                ScopedStandaloneApp standalone;
                window = std::make_unique<UserManualWindow> ("en", [] {});
            }
            wait (50);
            window.reset();
            closedWebViewsAreGone();

            std::set<std::string> loadedByWebView;
            for (const auto& name : loadedObjects())
                if (before.count (name) == 0)
                    loadedByWebView.insert (name);

            juce::DeletedAtShutdown::deleteAll();

            const auto after = loadedObjects();
            int unloaded = 0;
            for (const auto& name : loadedByWebView)
                if (after.count (name) == 0)
                {
                    std::fprintf (stderr, "unloaded: %s\n", name.c_str());
                    ++unloaded;
                }

            // Where the executable links the web engine itself (the sanitizer build does), the view loads
            // nothing new; the engine must still be there after the clean-up either way.
            const auto engineLoaded = std::any_of (after.begin(), after.end(), [] (const std::string& name)
            {
                return name.find ("libwebkit2gtk-4.0.so") != std::string::npos;
            });
            if (! engineLoaded)
                std::fprintf (stderr, "the web engine is not loaded after the clean-up\n");

            brisolan::test::temporaryHome().deleteRecursively();
            std::_Exit (engineLoaded && unloaded == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

namespace
{
// What this process does with SIGTERM while it starts the page process, which inherits an ignored signal.
struct PageProcessCase
{
    const char* name;
    void (*inheritedDisposition) (int);
};

class UserManualWindowPageProcess : public ::testing::TestWithParam<PageProcessCase>
{
};
} // namespace

// The framework ends its page process with SIGTERM when it has not quit in time, then waits until it has
// exited: a process killed by the signal or deaf to it left the closing thread spinning for ever.
TEST_P (UserManualWindowPageProcess, ClosingReturnsWhenThePageProcessOutlastsItsQuit)
{
    LocaleManager::getInstance().initialize ("en");
    ScopedStandaloneApp standalone;
    const AdoptedOrphans orphans;
    setenv (brisolan::test::pageProcessLingersVariable, "1", 1);
    const auto previousDisposition = std::signal (SIGTERM, GetParam().inheritedDisposition);

    auto window = std::make_unique<UserManualWindow> ("en", [] {});
    std::signal (SIGTERM, previousDisposition);
    unsetenv (brisolan::test::pageProcessLingersVariable);

    const auto start = juce::Time::getMillisecondCounter();
    {
        const brisolan::test::Watchdog watchdog ("closing the manual window", std::chrono::seconds (60));
        window.reset();
        EXPECT_TRUE (closedWebViewsAreGone());
    }
    EXPECT_TRUE (orphans.noneLeft()) << orphans.newChildren().size() << " processes left behind";
    std::printf ("closed in %u ms\n", juce::Time::getMillisecondCounter() - start);
}

INSTANTIATE_TEST_SUITE_P (Signals, UserManualWindowPageProcess, ::testing::Values (
    PageProcessCase { "dies_of_sigterm", SIG_DFL },
    PageProcessCase { "ignores_sigterm", SIG_IGN }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Shows the manual in the web view on the test display, searches it and saves a screenshot
// (screenshots/manual-window-search.png in the build folder).
TEST (UserManualWindow, TheManualShowsInTheWebViewAndASearchMarksText)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs the test display";

    LocaleManager::getInstance().initialize ("en");
    ScopedStandaloneApp standalone;
    auto window = std::make_unique<UserManualWindow> ("en", [] {});
    const auto* shown = dynamic_cast<ManualWebView*> (window->getDialog().getWebView());
    ASSERT_NE (shown, nullptr);
    const auto& view = *shown;
    const auto created = view.getLastReportTime();
    window->setTopLeftPosition (0, 0);
    window->showAndBringToFront();
    ASSERT_TRUE (pageSettles (view, created)) << "the manual never finished loading";
    ASSERT_TRUE (captureScreen ("manual-window.png"));

    window->getDialog().getSearchField().setText ("loudness");
    const auto searched = view.getLastReportTime();
    window->getDialog().performSearch ("loudness");
    ASSERT_TRUE (pageSettles (view, searched)) << "the search never reached the page";
    ASSERT_TRUE (captureScreen ("manual-window-search.png"));
    window.reset();
    EXPECT_TRUE (closedWebViewsAreGone());
}
