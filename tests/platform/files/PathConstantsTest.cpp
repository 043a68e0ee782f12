/*
 * Checks the folders PathConstants works out from the environment, the desktop's user-dirs.dirs
 * file and the password database. The parsing of that file is tested on plain strings with a
 * made-up home, the lookup around it on a real file in the temporary home. HOME and
 * XDG_CONFIG_HOME belong to the whole process, so a change to them outlasts the test that makes it
 * unless it is put back.
 */
#include "platform/files/PathConstants.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

TEST (PathConstants, FoldersLiveUnderTheTemporaryHome)
{
    const auto home = brisolan::test::temporaryHome();
    EXPECT_EQ (PathConstants::getProductDirectory(), home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER"));
    EXPECT_EQ (PathConstants::getSharedDirectory(), home.getChildFile ("Music/brisolan/shared"));
    // Asking for the path creates nothing. This has to stay ahead of ensureStateDirectoryExists(),
    // which makes the product folder on the way to its state folder.
    EXPECT_FALSE (PathConstants::getProductDirectory().exists());

    PathConstants::ensureStateDirectoryExists();
    EXPECT_TRUE (home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER/state").isDirectory());
}

TEST (PathConstants, TheDownloadFolderIsTheOneTheDesktopNames)
{
    const juce::File home ("/home/someone");
    struct Case { const char* name; const char* text; const char* expected; };
    // An empty expected text stands for juce::File(), the answer when no usable folder is named.
    // "$HOME/Téléchargements" becomes /home/someone/Téléchargements, and leading spaces or a
    // missing final newline do no harm.
    const Case cases[] {
        { "relative_to_home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n", "/home/someone/Téléchargements" },
        { "absolute", "  XDG_DOWNLOAD_DIR=\"/data/incoming\"", "/data/incoming" },
        { "commented_out", "# XDG_DOWNLOAD_DIR=\"$HOME/Elsewhere\"", "" },
        { "home_itself_means_none", "XDG_DOWNLOAD_DIR=\"$HOME/\"", "" },
        { "relative_without_home", "XDG_DOWNLOAD_DIR=\"Downloads\"", "" },
        { "unquoted", "XDG_DOWNLOAD_DIR=$HOME/Downloads", "" },
        { "empty_file", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PathConstants::downloadsDirectoryFrom (juce::CharPointer_UTF8 (c.text), home),
                   juce::String (c.expected).isEmpty() ? juce::File() : juce::File (juce::CharPointer_UTF8 (c.expected))) << c.name;
}

TEST (PathConstants, TheDownloadFolderFallsBackToDownloadsInTheHome)
{
    ::unsetenv ("XDG_CONFIG_HOME");
    const auto home = brisolan::test::temporaryHome();
    EXPECT_EQ (PathConstants::getDownloadsDirectory(), home.getChildFile ("Downloads"));

    // create() also makes the .config folder, without which the text could not be written.
    home.getChildFile (".config/user-dirs.dirs").create();
    home.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    // The same call now gives another folder, so the first answer must not be cached.
    EXPECT_EQ (PathConstants::getDownloadsDirectory(), home.getChildFile ("Fetched"));
}

// An empty or relative HOME never puts the product's folders at the root or below the working folder: the
// user's home from the password database stands in.
TEST (PathConstants, AnEmptyOrRelativeHomeFallsBackToThePasswordDatabase)
{
    const auto testHome = brisolan::test::temporaryHome();
    const auto* entry = ::getpwuid (::getuid());
    ASSERT_NE (entry, nullptr);
    // getpwuid returns storage that a later call may overwrite, so the path is copied out at once.
    const juce::File fromDatabase (juce::CharPointer_UTF8 (entry->pw_dir));

    // "~" is expanded by a shell, not by the system, so here it is just another relative path.
    for (const auto* home : { "", "relative/home", "~", "." })
    {
        ::setenv ("HOME", home, 1);
        EXPECT_EQ (PathConstants::getHomeDirectory(), fromDatabase) << "HOME=\"" << home << "\"";
        EXPECT_TRUE (PathConstants::getProductDirectory().isAChildOf (fromDatabase)) << "HOME=\"" << home << "\"";
    }

    ::setenv ("HOME", testHome.getFullPathName().toRawUTF8(), 1);
    // HOME is looked up afresh on each call; putting it back is enough for the tests that follow.
    EXPECT_EQ (PathConstants::getHomeDirectory(), testHome);
}
