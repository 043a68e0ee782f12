#include "support/PageProcessLingers.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#ifndef JUCE_WEB_BROWSER
 #error "the test main must know whether the framework's web view is built"
#endif
#ifndef BRISOLAN_TESTS_LINK_SHARED_CODE
 #error "the test main must know whether the suite links the shared code"
#endif
#if BRISOLAN_TESTS_LINK_SHARED_CODE
 #include "support/ProcessWideState.h"
#endif

#if JUCE_WEB_BROWSER
namespace juce
{
int juce_gtkWebkitMain (int argc, const char* argv[]);
} // namespace juce
#endif

namespace
{
// The process and each test get an empty HOME of their own, so the program's folders (Music/brisolan/...)
// are created in a throw-away place, the real home is never touched, and no test sees another's files.
std::filesystem::path makeFreshHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brisolan-test-home-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
        std::abort();
    setenv ("HOME", pattern.c_str(), 1);
    return pattern;
}

using Environment = std::map<std::string, std::string>;

Environment currentEnvironment()
{
    Environment variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        if (const auto equals = text.find ('='); equals != std::string::npos)
            variables.emplace (text.substr (0, equals), text.substr (equals + 1));
    }
    return variables;
}

void restoreEnvironment (const Environment& wanted)
{
    for (const auto& [name, value] : currentEnvironment())
        if (wanted.count (name) == 0)
            unsetenv (name.c_str());

    for (const auto& [name, value] : wanted)
        if (const char* now = std::getenv (name.c_str()); now == nullptr || value != now)
            setenv (name.c_str(), value.c_str(), 1);
}

// Each test also finds the program's process-wide objects as the first test of the process found them
// (support/ProcessWideState.h), and the environment as it was before the test, whatever the test set.
class FreshStartForEachTest : public ::testing::EmptyTestEventListener
{
public:
#if BRISOLAN_TESTS_LINK_SHARED_CODE
    void OnEnvironmentsSetUpEnd (const ::testing::UnitTest&) override { brisolan::test::ProcessWideState::takeStartState(); }
#endif

    void OnTestStart (const ::testing::TestInfo&) override
    {
        environmentBefore = currentEnvironment();
        testHome = makeFreshHome();
#if BRISOLAN_TESTS_LINK_SHARED_CODE
        brisolan::test::ProcessWideState::beforeTest();
#endif
    }

    void OnTestEnd (const ::testing::TestInfo&) override
    {
#if BRISOLAN_TESTS_LINK_SHARED_CODE
        brisolan::test::ProcessWideState::afterTest();
#endif
        restoreEnvironment (environmentBefore);
        std::error_code ignored;
        std::filesystem::remove_all (testHome, ignored);
    }

private:
    std::filesystem::path testHome;
    Environment environmentBefore;
};
} // namespace

int main (int argc, char** argv)
{
#if JUCE_WEB_BROWSER
    // A web view started while a test poses as the application runs this executable as its page process.
    if (argc >= 2 && std::string (argv[1]) == "--juce-gtkwebkitfork-child")
    {
        const auto result = juce::juce_gtkWebkitMain (argc, const_cast<const char**> (argv));

        // A test can have the page process outlast the framework's request to quit, as a slow exit does.
        if (std::getenv (brisolan::test::pageProcessLingersVariable) != nullptr)
            for (;;)
                pause();

        return result;
    }
#endif

    const auto home = makeFreshHome();
    // The interface links its fonts into the cache folder once per process, and the framework's font list
    // keeps their paths: the cache folder lasts as long as the process, not one test.
    setenv ("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::testing::InitGoogleTest (&argc, argv);
    // ctest knows an entry whose tests all skipped by this status (cmake/BrisolanSuiteTests.cmake).
    std::optional<int> skipExitCode;
    for (int i = 1; i < argc; ++i)
        if (const std::string flag ("--skip_exit_code="), argument (argv[i]); argument.rfind (flag, 0) == 0)
            skipExitCode = std::atoi (argument.c_str() + flag.size());
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshStartForEachTest);

    // The test display is a bare X server: create the window-manager atoms before the framework connects.
    if (const char* display = std::getenv ("DISPLAY"); display != nullptr && *display != '\0')
        brisolan::test::prepareX11ForWindows();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);

    // Skipped only when every test that ran skipped; an entry that passed a test passed.
    const auto& run = *::testing::UnitTest::GetInstance();
    if (skipExitCode && result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
        return *skipExitCode;
    return result;
}
