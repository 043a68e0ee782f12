/*
 * Checks the user manual apart from its window: which page is chosen for a language, how the
 * script and the search term are put in, how private copies are written and how a copy reaches the
 * system browser. The browser tests replace the launcher, or put a fake xdg-open first on the
 * search path, and then let the file writer and the message loop run, because the copy is made on
 * another thread and the opening and any notice come later. Launcher, locale, search path and
 * folders are shared by the whole process, so what one test leaves behind reaches the next.
 */
#include "update/ManualCopies.h"
#include "update/ManualDialogLookAndFeel.h"
#include "ui/dialogs/NoticeWindow.h"
#include "update/UserManualDialog.h"
#include "update/UserManualWindow.h"

#include "platform/ExternalOpener.h"
#include "platform/files/KeptFiles.h"
#include "platform/files/QueuedFileWriter.h"
#include "platform/WindowPlacement.h"
#include "platform/WebViewLibraries.h"
#include "support/GlyphRecorder.h"
#include "support/ScopedRestore.h"
#include "support/ScopedStandaloneApp.h"
#include "support/MessagePump.h"
#include "support/ScopedNoDisplays.h"
#include "support/TestEnvironment.h"
#include "support/Screenshots.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/CustomNoticeDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace
{
juce::File manualFolder()
{
    return KeptFiles::file (KeptFiles::Id::manualPage).getParentDirectory();
}

void install (const juce::String& code, const juce::String& text)
{
    const auto file = KeptFiles::manualPage (code);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

int modeOf (const juce::File& f)
{
    struct stat info {};
    // lstat looks at a link itself instead of its target. The mask drops the file type and the
    // set-id bits, and the -1 for a missing file cannot equal any real mode.
    return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
}

struct CleanManualFolder
{
    // Both folders are emptied first. At the end the installed pages go again, since one left
    // behind would be chosen over the built-in manual in a later test.
    CleanManualFolder() { manualFolder().deleteRecursively(); ManualCopies::folder().deleteRecursively(); }
    ~CleanManualFolder() { manualFolder().deleteRecursively(); }
};
} // namespace

TEST (UserManual, CssHexColours)
{
    EXPECT_EQ (TemplateConstantsV2::toCssHex (juce::Colours::white), "#FFFFFF");
    // The alpha goes after the colour, where juce puts it first, and is left out when it is 255;
    // 128 is written as 80. Zero is written too, so a fully transparent colour does not turn into
    // an opaque one.
    EXPECT_EQ (TemplateConstantsV2::toCssHex (juce::Colours::white.withAlpha ((juce::uint8) 128)), "#FFFFFF80");
    EXPECT_EQ (TemplateConstantsV2::toCssHex (juce::Colour (0x00123456u)), "#12345600");
    EXPECT_EQ (TemplateConstantsV2::toCssHex (juce::Colour (0xFF4A90E2u)), "#4A90E2");
}

TEST (UserManual, ContentFallsBackFromTheLanguageToEnglishToTheBuiltInManual)
{
    CleanManualFolder clean;
    EXPECT_EQ (KeptFiles::manualPage ("de").getFileName(), "BrisolanLimiter_UserManual_de_Embed.html");

    // Nothing installed: the manual the program carries.
    EXPECT_TRUE (UserManualDialog::getManualContentForLanguage ("de").contains ("Benutzerhandbuch"));
    for (const auto& code : UserManualDialog::languageCodes())
        EXPECT_TRUE (UserManualDialog::builtInManual (code).contains ("<html lang=\"" + code + "\">")) << code;
    const auto builtIn = UserManualDialog::getManualContentForLanguage ("en");
    EXPECT_TRUE (builtIn.contains ("Brisolan Limiter")) << builtIn.substring (0, 200);
    // The search script is put in before this tag; a page without it comes back unchanged and
    // could not be searched.
    EXPECT_TRUE (builtIn.contains ("</head>"));
    EXPECT_TRUE (builtIn.contains ("class=\"docs-content\""));
    for (const auto& section : { "Limiter columns", "Meters and gain sliders", "Loudness panel", "Presets browser",
                                 "Graphs", "State slots", "Settings" })
        EXPECT_TRUE (builtIn.contains (section)) << section;

    // With only English installed, German gets the installed English page and no longer the
    // built-in German one seen above. So the order is: installed in the language, installed in
    // English, built in.
    install ("en", "<html><head></head><body>installed english</body></html>");
    EXPECT_TRUE (UserManualDialog::getManualContentForLanguage ("de").contains ("installed english"));
    install ("de", "<html><head></head><body>installiert</body></html>");
    EXPECT_TRUE (UserManualDialog::getManualContentForLanguage ("de").contains ("installiert"));

    // A folder under the file's name counts as missing.
    KeptFiles::manualPage ("fr").createDirectory();
    EXPECT_TRUE (UserManualDialog::getManualContentForLanguage ("fr").contains ("installed english"));
}

TEST (UserManual, TheNotInstalledPageNamesTheExpectedFileAndTakesTheColours)
{
    const auto page = UserManualDialog::notInstalledPage ("en");
    EXPECT_TRUE (page.contains ("Manual Not Installed"));
    EXPECT_TRUE (page.contains ("Expected path: <code>" + manualFolder().getChildFile ("BrisolanLimiter_UserManual_en_Embed.html").getFullPathName()));
    // This is #4A90E2 with each channel divided by 1.15 and the fraction dropped: 74 becomes 64,
    // 144 becomes 125 and 226 becomes 196, in hex 40, 7D and C4.
    EXPECT_TRUE (page.contains ("a.btn:hover { background: #407DC4; }")) << "LINK_BLUE darkened by 0.15";
    EXPECT_TRUE (page.contains ("</head>"));
    EXPECT_TRUE (page.contains ("target=\"_blank\">Open Manual Online</a>"));
}

TEST (UserManual, TheSearchScriptGoesBeforeEveryHeadEnd)
{
    const auto script = UserManualDialog::pageScript();
    EXPECT_TRUE (script.contains ("window.juceSearchManual = searchManual"));
    EXPECT_EQ (UserManualDialog::withSearchScript ("<p>no head</p>"), "<p>no head</p>");
    const auto twice = UserManualDialog::withSearchScript ("<head></head><head></head>");
    EXPECT_EQ (twice, "<head>\n" + script + "\n</head><head>\n" + script + "\n</head>");
}

TEST (UserManual, AnySearchTermSurvivesTheAddressFragment)
{
    // These hold what could end a script string, an address or its fragment too early: quotes, a
    // backslash, a line break, # and &. A bare % would be taken for the start of an escape, so
    // a#b%c&d has to travel as a%23b%25c%26d.
    const juce::String terms[] = { "level", "say \"hi\"", "back\\slash", "two\nlines", "a#b%c&d", "Lautstärke", "a.c", "' OR 1=1" };
    for (const auto& term : terms)
    {
        const auto fragment = UserManualDialog::searchFragment (term, 7);
        ASSERT_TRUE (fragment.startsWith ("#search-7="));
        const auto encoded = fragment.fromFirstOccurrenceOf ("=", false, false);
        EXPECT_TRUE (encoded.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~%")) << encoded;
        EXPECT_EQ (juce::URL::removeEscapeChars (encoded), term);
    }
}

TEST (UserManual, CopiesArePrivateUniqueAndWrittenWhole)
{
    ManualCopies::folder().deleteRecursively();
    const auto first = ManualCopies::write ("de", "temp", "<html>\nline\r\nend</html>");
    // The language and the kind are the same as for the first copy, so only the part after the
    // dash can tell the two files apart.
    const auto second = ManualCopies::write ("de", "temp", "x");
    ASSERT_TRUE (first.existsAsFile());
    ASSERT_TRUE (second.existsAsFile());
    EXPECT_NE (first, second);
    EXPECT_TRUE (first.getFileName().startsWith ("BrisolanLimiter_UserManual_de_temp-"));
    EXPECT_EQ (first.getParentDirectory(), ManualCopies::folder());
    EXPECT_TRUE (first.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));
    EXPECT_NE (first.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_EQ (modeOf (ManualCopies::folder()), 0700);
    EXPECT_EQ (modeOf (first), 0600);

    juce::MemoryBlock bytes;
    first.loadFileAsData (bytes);
    // A lone line feed is written as CR LF, while a pair that is already there is not doubled, so
    // the copy need not match the text passed in byte for byte.
    EXPECT_EQ (bytes.toString(), "<html>\r\nline\r\nend</html>");

    // A folder that became a link (to somewhere another user could read) is refused.
    ManualCopies::folder().deleteRecursively();
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("elsewhere");
    elsewhere.createDirectory();
    // The link stands where the folder should be and points to a real, writable folder, so a write
    // through it would succeed if it were not refused. The refusal is told by an empty File, which
    // callers have to check for.
    ASSERT_TRUE (elsewhere.createSymbolicLink (ManualCopies::folder(), true));
    EXPECT_EQ (ManualCopies::write ("en", "temp", "secret"), juce::File());
    EXPECT_TRUE (elsewhere.findChildFiles (juce::File::findFiles, false).isEmpty());
    // Removes the link and not its target. Left in place, it would make the copies of later tests
    // fail.
    ManualCopies::folder().deleteFile();
}

TEST (UserManual, LookAndFeelPillAndArrow)
{
    // The outline is inset by 0.7 on each side: 150 - 1.4 = 148.6. At a width of 1 nothing is left
    // after the inset, and the path is empty instead of turned inside out.
    const auto pill = ManualDialogLookAndFeel::pillPath (150, 30).getBounds();
    EXPECT_NEAR (pill.getX(), 0.7f, 1.0e-4f);
    EXPECT_NEAR (pill.getWidth(), 148.6f, 1.0e-3f);
    EXPECT_TRUE (ManualDialogLookAndFeel::pillPath (1, 30).isEmpty());
    const auto arrow = ManualDialogLookAndFeel::arrowPath (150, 30).getBounds();
    // The arrow ends 8 from the right edge (150 - 8 - 14 = 128) and is centred in the height: (30
    // - 6) / 2 = 12.
    EXPECT_EQ (arrow, juce::Rectangle<float> (128.0f, 12.0f, 14.0f, 6.0f));
}

TEST (UserManual, PluginsOpenTheManualInTheSystemBrowser)
{
    juce::StringArray opened;
    // Captures a local by reference, so the launcher has to be put back before the test returns.
    ExternalOpener::setLauncher ([&] (const juce::StringArray& arguments) { opened.add (arguments[1]); return true; });
    // A test process is no standalone application: the window is not built, the page goes to the browser.
    EXPECT_FALSE (UserManualWindow::canEmbedWebView());
    EXPECT_EQ (UserManualWindow::open ("de", {}), nullptr);
    QueuedFileWriter::flush();   // the copy, made off the message thread
    // Comes after the flush on purpose: the copy has to be finished before the message that opens
    // it can be delivered.
    brisolan::test::pumpMessages();
    ExternalOpener::setLauncher ({});
    ASSERT_EQ (opened.size(), 1);
    EXPECT_TRUE (opened[0].startsWith (juce::URL (ManualCopies::folder()).toString (false) + "/BrisolanLimiter_UserManual_de_browser-"));
}

namespace
{
std::vector<NoticeWindow*> openAlerts()
{
    // The pointers are not owned and go stale once an alert closes, so take a fresh list after
    // pumping.
    std::vector<NoticeWindow*> alerts;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<NoticeWindow*> (juce::Desktop::getInstance().getComponent (i)))
            alerts.push_back (alert);
    return alerts;
}

void closeAlerts()
{
    NoticeWindow::closeAll();
    brisolan::test::pumpMessages();
}

// A stand-in xdg-open first on the search path that exits with the given status, as the real one does
// when it finds no browser; the launcher stand-in is let go, so the real launch runs.
struct ScopedOpenerExiting
{
    explicit ScopedOpenerExiting (int status)
    {
        const auto fake = bin.getChildFile ("xdg-open");
        // The last argument keeps plain line feeds. juce writes CR LF by default, and the system
        // would then look for an interpreter whose name ends in a CR, so the fake would not start.
        fake.replaceWithText ("#!/bin/sh\nexit " + juce::String (status) + "\n", false, false, "\n");
        fake.setExecutePermission (true);
        ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        ExternalOpener::setLauncher ({});
    }
    ~ScopedOpenerExiting() { ::setenv ("PATH", oldPath.toRawUTF8(), 1); }

    const juce::File bin = brisolan::test::makeTemporaryFolder ("bin");
    const juce::String oldPath { std::getenv ("PATH") };
};
} // namespace

// Without a web view (a plug-in, or the application on a machine without the web engine) the manual goes to
// the system browser; when none starts, the user is told, with the path of the page that was written.
TEST (UserManual, WithNoBrowserToShowTheManualTheUserIsToldWherePageIs)
{
    // The harness puts the launcher and the web engine's answer back; the alerts are this test's own.
    const brisolan::test::ScopedRestore back ([] { closeAlerts(); });
    LocaleManager::getInstance().loadLocale ("fr");
    struct Case { const char* name; bool standalone; bool browserStarts; };
    const Case cases[] = {
        { "plug-in, no browser", false, false },
        { "plug-in, browser", false, true },
        { "application without web engine, no browser", true, false },
        { "application without web engine, browser", true, true },
    };
    for (const auto& c : cases)
    {
        std::optional<brisolan::test::ScopedStandaloneApp> standalone;
        if (c.standalone)
            standalone.emplace();
        // Without the web engine the standalone cases cannot build a window either, which sends
        // them the same way as the plug-in cases.
        WebViewLibraries::setAvailableForTests (false);
        juce::StringArray opened;
        ExternalOpener::setLauncher ([&] (const juce::StringArray& arguments) { opened.add (arguments[1]); return c.browserStarts; });

        EXPECT_EQ (UserManualWindow::open ("fr", {}), nullptr) << c.name;
        QueuedFileWriter::flush();
        brisolan::test::pumpMessages();

        const auto copies = ManualCopies::folder().findChildFiles (juce::File::findFiles, false, "BrisolanLimiter_UserManual_fr_browser-*");
        ASSERT_EQ (opened.size(), 1) << c.name;
        ASSERT_FALSE (copies.isEmpty()) << c.name;
        const auto alerts = openAlerts();
        if (c.browserStarts)
        {
            EXPECT_TRUE (alerts.empty()) << c.name;
        }
        else
        {
            ASSERT_EQ (alerts.size(), 1u) << c.name;
            EXPECT_TRUE (alerts[0]->isShowing()) << c.name;
            brisolan::test::saveScreenshot (*alerts[0], juce::String ("manual_no_browser_alert_") + (c.standalone ? "application" : "plugin"));
            // The alert as drawn, in the user's language, naming the page's path.
            const auto painted = brisolan::test::paintedTexts (*alerts[0]).joinIntoString ("");
            // The opener got a percent-escaped address, while the alert and the file system use
            // the plain path, so the scheme is cut off and the escapes are undone.
            const auto path = juce::URL::removeEscapeChars (opened[0].fromFirstOccurrenceOf ("file://", false, false));
            EXPECT_TRUE (painted.contains (juce::String ("Aucun navigateur").removeCharacters (" "))) << c.name << ": " << painted;
            EXPECT_TRUE (painted.contains (path.removeCharacters (" "))) << c.name << ": " << painted << " lacks " << path;
            EXPECT_TRUE (juce::File (path).existsAsFile()) << c.name;
        }
        closeAlerts();
        // The next case lists this folder by the same pattern, so an old copy would hide that it
        // wrote none.
        ManualCopies::folder().deleteRecursively();
    }
}

// The launcher is found and started, but exits with an error (it found no browser): that is a failure too,
// told once its exit is known, without the message thread waiting for it; with no display the notice opens
// at the fixed place windows take then, drawn as the product's notices are.
TEST (UserManual, ALauncherThatFindsNoBrowserIsAFailureToldInAPlacedNotice)
{
    // Runs on every return from the test, a failed ASSERT included, so no alert stays open for the
    // next one.
    const brisolan::test::ScopedRestore back ([] { closeAlerts(); });
    LocaleManager::getInstance().loadLocale ("en");
    struct Case { const char* name; int exitStatus; bool displays; };
    const Case cases[] = {
        { "exits with an error", 3, true },
        { "exits with an error, no display", 4, false },
        { "exits well", 0, true },
    };
    for (const auto& c : cases)
    {
        const ScopedOpenerExiting opener (c.exitStatus);
        std::optional<brisolan::test::ScopedNoDisplays> noDisplays;
        if (! c.displays)
            noDisplays.emplace();

        // True says only that the page was handed over. The opener's exit status comes later and
        // is told by the notice, so a caller cannot take this for success.
        EXPECT_TRUE (UserManualWindow::openInSystemBrowser ("en")) << c.name << ": the page was handed to the opener";
        if (c.exitStatus == 0)
        {
            // Long enough for the stand-in to have exited and its verdict to be read.
            brisolan::test::pumpFor (1500);
            EXPECT_TRUE (openAlerts().empty()) << c.name;
            continue;
        }

        ASSERT_TRUE (brisolan::test::pumpUntil ([] { return ! openAlerts().empty(); })) << c.name;
        auto* alert = openAlerts().front();
        EXPECT_EQ (alert->getCard().getTitle(), "Manual Open Error") << c.name;
        EXPECT_TRUE (alert->getCard().getMessage().contains (ManualCopies::folder().getFullPathName())) << c.name;
        EXPECT_TRUE (alert->isOnDesktop()) << c.name;
        if (! c.displays)
        {
            EXPECT_EQ (alert->getScreenBounds().getTopLeft(), WindowPlacement::defaultTopLeft) << c.name;
        }
        else
        {
            brisolan::test::saveScreenshot (*alert, "manual_open_error_notice");
        }

        // OK closes it.
        alert->getCard().getOkButton().triggerClick();
        EXPECT_TRUE (brisolan::test::pumpUntil ([] { return openAlerts().empty(); })) << c.name;
        ManualCopies::folder().deleteRecursively();
    }
}
