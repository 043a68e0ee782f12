/*
 * Runs installer downloads against a local fake server and checks both the returned result and
 * what is left on disk. A test scripts the server's answer, downloads into a temporary folder,
 * then compares the folder's complete listing, so a stray partial file fails it as surely as a
 * missing installer. Other tests call the naming, copying, digest and host rules directly. Scripts
 * must be set before the download they are meant for.
 */
#include "update/InstallerDownload.h"

#include "account/ServerAddress.h"

#include "fakes/FakeAccountServer.h"
#include "support/TestEnvironment.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

using brisolan::test::FakeAccountServer;

namespace
{
class InstallerDownloadTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE (server.isRunning()); }

    InstallerDownload::Result download (const juce::String& path)
    {
        // Cleared on each call, so progress holds the values of the latest download only.
        progress.clear();
        return InstallerDownload::run (server.baseUrl() + path, folder, [this] (double f) { progress.add (f); });
    }

    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        // The search flags do not exclude hidden files, which matters because partial downloads
        // have names starting with a dot. Subfolders are listed but not entered.
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());
        // Directory order is unspecified, so the names are sorted, case-sensitively, to make them
        // comparable with a fixed list.
        names.sort (false);
        return names;
    }

    FakeAccountServer server;
    juce::File folder = brisolan::test::makeTemporaryFolder ("Downloads");
    juce::Array<double> progress;
};
} // namespace

TEST_F (InstallerDownloadTest, ACompleteDownloadIsRenamedFromItsPartFileAndCollisionsAreNumbered)
{
    const auto first = download ("downloads/setup.dmg");
    ASSERT_TRUE (first.success);
    EXPECT_EQ (first.file, folder.getChildFile ("setup.dmg"));
    EXPECT_EQ (first.file.getSize(), 200000);
    EXPECT_EQ (progress.getLast(), 1.0);

    // The number goes before the extension and rises with each name already taken, so a third
    // download finds setup.dmg and setup_(1).dmg and becomes setup_(2).dmg.
    EXPECT_EQ (download ("downloads/setup.dmg").file.getFileName(), "setup_(1).dmg");
    EXPECT_EQ (download ("downloads/setup.dmg").file.getFileName(), "setup_(2).dmg");
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "setup.dmg", "setup_(1).dmg", "setup_(2).dmg" }));
}

TEST_F (InstallerDownloadTest, ATruncatedDownloadIsDetectedAndLeavesNothingBehind)
{
    // The older file takes the installer's own name, so the test also shows that a failed download
    // leaves an existing file's content alone.
    folder.getChildFile ("setup.dmg").replaceWithText ("an older installer");
    // The server announces 200000 bytes but stops after 70000. The answer did arrive, so connected
    // is true while success is false.
    server.script (R"({"GET /downloads/*": {"status": 200, "bytes": 200000, "truncate_after": 70000}})");
    const auto result = download ("downloads/setup.dmg");
    EXPECT_TRUE (result.connected);
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.file, juce::File());
    EXPECT_EQ (filesInFolder(), juce::StringArray { "setup.dmg" }) << "no part file, no partial installer";
    EXPECT_EQ (folder.getChildFile ("setup.dmg").loadFileAsString(), "an older installer");
}

TEST_F (InstallerDownloadTest, FilesOfTheUserAreNeverReplacedOrDeleted)
{
    // An empty installer marks a row whose download must fail; otherwise it is the name the
    // finished file must get beside the user's files.
    struct Case { const char* name; const char* answer; juce::StringArray usersFiles; const char* installer; };
    const Case cases[] {
        { "old_partial_name", R"({"status": 200, "bytes": 2000})", { "setup.dmg.part" }, "setup.dmg" },
        { "installer_name_taken", R"({"status": 200, "bytes": 2000})", { "setup.dmg", "setup.dmg.part" }, "setup_(1).dmg" },
        { "failed_download", R"({"status": 200, "bytes": 2000, "truncate_after": 700})", { "setup.dmg", "setup.dmg.part" }, "" },
        { "refused_page", R"({"status": 404, "text": "gone"})", { "setup.dmg.part" }, "" },
    };

    for (const auto& c : cases)
    {
        // The rows share one fixture, so each starts from an emptied folder; otherwise an
        // installer from an earlier row would change the numbering.
        folder.deleteRecursively();
        folder.createDirectory();
        for (const auto& name : c.usersFiles)
            folder.getChildFile (name).replaceWithText ("the user's own " + name);

        // Holds the folder's listing at the first progress call that finds any file. It can stay
        // empty if no progress is reported, which is why the check at the end of the loop is
        // conditional.
        juce::StringArray seenWhileWriting;
        server.script (juce::String (R"({"GET /downloads/*": )") + c.answer + "}");
        const auto result = InstallerDownload::run (server.baseUrl() + "downloads/setup.dmg", folder,
                                                    [&] (double) { if (seenWhileWriting.isEmpty()) seenWhileWriting = filesInFolder(); });

        for (const auto& name : c.usersFiles)
            EXPECT_EQ (folder.getChildFile (name).loadFileAsString(), "the user's own " + name) << c.name;

        auto expected = c.usersFiles;
        if (juce::String (c.installer).isNotEmpty())
        {
            ASSERT_TRUE (result.success) << c.name;
            EXPECT_EQ (result.file, folder.getChildFile (c.installer)) << c.name;
            EXPECT_EQ (result.file.getSize(), 2000) << c.name;
            expected.add (c.installer);
        }
        else
        {
            EXPECT_FALSE (result.success) << c.name;
        }
        // The listing is sorted, so the expectation must be too: in the first row "setup.dmg" is
        // appended after "setup.dmg.part" but sorts before it.
        expected.sort (false);
        EXPECT_EQ (filesInFolder(), expected) << c.name << ": only the user's files and the installer stay";

        // While it is written the download is a hidden file of its own beside the user's files.
        if (! seenWhileWriting.isEmpty())
        {
            // Taking out the user's names must leave exactly one entry, the download in progress.
            for (const auto& name : c.usersFiles)
                seenWhileWriting.removeString (name);
            ASSERT_EQ (seenWhileWriting.size(), 1) << c.name;
            EXPECT_TRUE (seenWhileWriting[0].startsWith (".setup.dmg.")) << seenWhileWriting[0];
            EXPECT_TRUE (seenWhileWriting[0].endsWith (InstallerDownload::partSuffix)) << seenWhileWriting[0];
        }
    }
}

TEST_F (InstallerDownloadTest, APartialFileIsNeverOneThatAlreadyExists)
{
    // The call creates the empty file rather than just proposing a name. That reserves it, so a
    // second call for the same installer has to return a different one. A missing folder is not
    // created and gives the empty File.
    const auto part = InstallerDownload::createPartFile (folder, "setup.dmg");
    ASSERT_TRUE (part.existsAsFile());
    EXPECT_EQ (part.getSize(), 0);
    EXPECT_NE (InstallerDownload::createPartFile (folder, "setup.dmg"), part);
    EXPECT_EQ (InstallerDownload::createPartFile (folder.getChildFile ("missing"), "setup.dmg"), juce::File());
}

TEST_F (InstallerDownloadTest, AnErrorPageIsNoInstaller)
{
    // The error page has a body that could be saved, so the empty folder shows that the status
    // decides, not the presence of data.
    server.script (R"({"GET /downloads/*": {"status": 404, "text": "<html>not here</html>"}})");
    EXPECT_FALSE (download ("downloads/setup.dmg").success);
    EXPECT_TRUE (filesInFolder().isEmpty());
}

TEST_F (InstallerDownloadTest, WithoutAnAnnouncedLengthTheProgressIsIndeterminate)
{
    server.script (R"({"GET /downloads/*": {"status": 200, "bytes": 3000, "no_length": true}})");
    const auto result = download ("downloads/setup.dmg");
    ASSERT_TRUE (result.success);
    EXPECT_EQ (result.file.getSize(), 3000);
    // getFirst on an empty array returns a default value, so the array is checked first to keep a
    // missing callback apart from a wrong value.
    ASSERT_FALSE (progress.isEmpty());
    // A progress of -1.0 stands for an unknown total, as no fraction can be computed without a
    // length.
    EXPECT_EQ (progress.getFirst(), -1.0);
}

namespace
{
// One naming case. The answer is either a single JSON object or an array of answers given in turn,
// as the redirect row needs. The name becomes part of the GoogleTest test name.
struct NameCase
{
    const char* name;
    juce::String answer;
    const char* path;
    juce::String fileName;
};

// 300 bytes of name: its partial file's name would exceed what a file system allows for one name.
const juce::String longName = juce::String::repeatedString ("%C3%A9", 148) + ".dmg";
// The expected name keeps ".dmg" and as many whole two-byte characters as fit before it. The
// integer division drops an odd byte: a limit of 101 would give (101 - 4) / 2 = 48 characters, or
// 100 bytes with the extension, because half a character would be invalid UTF-8.
const juce::String longNameKept = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), (InstallerDownload::maxNameBytes - 4) / 2) + ".dmg";

// The table is built on the first call and kept, so references into it stay valid and an index
// means the same row in the test body and in the suite's instantiation.
const std::vector<NameCase>& nameCases()
{
    static const std::vector<NameCase> cases {
        { "encoded_filename_star", R"({"status": 200, "bytes": 10, "headers": [["Content-Disposition", "attachment; filename*=UTF-8''My%20Setup.dmg"]]})",
          "downloads/get", "My Setup.dmg" },
        { "quoted_filename", R"({"status": 200, "bytes": 10, "headers": [["Content-Disposition", "attachment; filename=\"setup.pkg\"; size=10"]]})",
          "downloads/get", "setup.pkg" },
        { "parent_folder_reference", R"({"status": 200, "bytes": 10, "headers": [["Content-Disposition", "attachment; filename=\"../../evil.sh\""]]})",
          "downloads/get", "evil.sh" },
        { "escaped_address", R"({"status": 200, "bytes": 10})", "downloads/Brisolan%20Limiter.dmg", "Brisolan Limiter.dmg" },
        { "no_name_anywhere", R"({"status": 200, "bytes": 10})", "downloads/latest", "download.bin" },
        { "redirect_target_names_it", R"([{"status": 302, "headers": [["Location", "/downloads/v1.2/Installer-1.2.dmg"]]}, {"status": 200, "bytes": 10}])",
          "downloads/latest", "Installer-1.2.dmg" },
        { "name_too_long_for_a_file_system", R"({"status": 200, "bytes": 10, "headers": [["Content-Disposition", "attachment; filename*=UTF-8'')" + longName + R"("]]})",
          "downloads/get", longNameKept },
    };
    return cases;
}

// The parameter is an index into nameCases().
class InstallerDownloadNames : public InstallerDownloadTest, public ::testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (InstallerDownloadNames, TheFileNameComesFromTheAnswerOrTheAddressAndStaysInTheFolder)
{
    const auto& c = nameCases()[GetParam()];
    server.script (juce::String (R"({"GET /downloads/*": )") + c.answer + "}");
    const auto result = download (c.path);
    ASSERT_TRUE (result.success);
    EXPECT_EQ (result.file.getFileName(), c.fileName);
    EXPECT_EQ (result.file.getParentDirectory(), folder);
    // Comparing the joined listing proves that the file is the only entry, with no partial file
    // and no folder created from a path in the name.
    EXPECT_EQ (filesInFolder().joinIntoString ("/"), c.fileName);
    // Leaves 28 bytes of room below the common 255-byte limit for one file name, so a name of 227
    // bytes is the longest that passes.
    EXPECT_LE (result.file.getFileName().getNumBytesAsUTF8() + 28, 255u);
}

// Range excludes its end, so the indices cover every row. GoogleTest accepts only letters, digits
// and underscores in these names and needs them unique, which binds the name of any new row.
INSTANTIATE_TEST_SUITE_P (Names, InstallerDownloadNames, ::testing::Range<size_t> (0, nameCases().size()),
                          [] (const auto& testInfo) { return std::string (nameCases()[testInfo.param].name); });

TEST_F (InstallerDownloadTest, RedirectsOffTheAllowedHostsOrOffHttpsAreRefused)
{
    for (const auto* location : { "https://elsewhere.example.test/setup.dmg", "http://localhost:1/setup.dmg", "ftp://127.0.0.1/setup.dmg" })
    {
        // The request count below is meant per location, so requests from earlier rounds must not
        // carry over.
        server.reset();
        server.script (juce::String (R"({"GET /downloads/*": {"status": 302, "headers": [["Location", ")") + location + R"("]]}})");
        const auto result = download ("downloads/setup.dmg");
        EXPECT_FALSE (result.success) << location;
        // The single request is the original one; the redirect target is turned down before
        // anything is sent to it.
        EXPECT_EQ (server.requests().size(), 1) << "nothing follows " << location;
    }
    EXPECT_TRUE (filesInFolder().isEmpty());
}

TEST_F (InstallerDownloadTest, AnAddressOffHttpsIsNeverRequested)
{
    // The scheme is checked before any connection, so connected stays false, unlike a download
    // that fails after the server has answered.
    const auto result = InstallerDownload::run ("ftp://127.0.0.1/setup.dmg", folder, {});
    EXPECT_FALSE (result.connected);
    EXPECT_FALSE (result.success);
}

// Where the file system has neither a rename that never replaces nor hard links (FAT, exFAT).
TEST_F (InstallerDownloadTest, TheCopyThatKeepsADownloadNeverReplacesAFile)
{
    // Ten characters repeated 20000 times make a source of 200000 bytes, so the comparison of the
    // copy covers more than a few bytes.
    const auto part = folder.getChildFile (".setup.dmg.part");
    ASSERT_TRUE (part.replaceWithText (juce::String::repeatedString ("installer ", 20000)));
    const auto taken = folder.getChildFile ("setup.dmg");
    ASSERT_TRUE (taken.replaceWithText ("the user's own"));

    // A taken target makes the copy return false and keeps its content; the caller has to try
    // another name, as the next step does with setup_(1).dmg.
    EXPECT_FALSE (InstallerDownload::copyWithoutReplacing (part, taken));
    EXPECT_EQ (taken.loadFileAsString(), "the user's own");

    const auto kept = folder.getChildFile ("setup_(1).dmg");
    ASSERT_TRUE (InstallerDownload::copyWithoutReplacing (part, kept));
    EXPECT_EQ (kept.loadFileAsString(), part.loadFileAsString());
    EXPECT_FALSE (InstallerDownload::copyWithoutReplacing (folder.getChildFile ("missing"), folder.getChildFile ("other.dmg")));
    EXPECT_FALSE (folder.getChildFile ("other.dmg").exists()) << "a failed copy leaves no file";
}

TEST (InstallerDownload, FileNameHelpers)
{
    // A disposition without a file name gives an empty string, and the parameter's name is matched
    // regardless of case.
    EXPECT_EQ (InstallerDownload::fileNameFromDisposition ("inline"), "");
    EXPECT_EQ (InstallerDownload::fileNameFromDisposition ("attachment; FILENAME=plain.zip"), "plain.zip");
    // Both kinds of slash separate folders, and only the last part is kept. A name that is nothing
    // but ".." becomes empty, control characters such as a newline are dropped, and 300 letters
    // are cut to maxNameBytes.
    EXPECT_EQ (InstallerDownload::plainFileName ("..\\..\\win.exe"), "win.exe");
    EXPECT_EQ (InstallerDownload::plainFileName ("/etc/passwd"), "passwd");
    EXPECT_EQ (InstallerDownload::plainFileName (".."), "");
    EXPECT_EQ (InstallerDownload::plainFileName ("a\nb.dmg"), "ab.dmg");
    EXPECT_EQ (InstallerDownload::plainFileName (juce::String::repeatedString ("a", 300)), juce::String::repeatedString ("a", InstallerDownload::maxNameBytes));
}

TEST_F (InstallerDownloadTest, APublishedDigestMustMatchTheBytes)
{
    // Rebuilds the bytes the fake server sends by default, so the digest can be computed
    // independently of the download. The pattern starts 3, 10, 17 and wraps at 251: index 36 gives
    // 255 % 251 = 4. It must stay in step with the server's body.
    juce::MemoryBlock body (200000);
    for (int i = 0; i < 200000; ++i)
        body[(size_t) i] = (char) ((i * 7 + 3) % 251);
    const auto digest = juce::SHA256 (body).toHexString();

    const auto address = server.baseUrl() + "downloads/setup.dmg";
    // The published digest is passed in upper case while sha256Of returns lower case, so the
    // comparison has to ignore case.
    const auto good = InstallerDownload::run (address, folder, {}, nullptr, digest.toUpperCase());
    ASSERT_TRUE (good.success);
    EXPECT_EQ (InstallerDownload::sha256Of (good.file), digest);
    // Removed so that the empty-folder checks below see only what the failing downloads leave.
    good.file.deleteFile();

    // Covers a digest of the right length with wrong digits, one that is too short, and the
    // correct one with two extra digits. The last would pass if only the first 64 characters were
    // compared.
    for (const auto& wrong : { juce::String::repeatedString ("0", 64), juce::String ("abc"), digest + "00" })
    {
        const auto result = InstallerDownload::run (address, folder, {}, nullptr, wrong);
        EXPECT_FALSE (result.success) << wrong;
        EXPECT_TRUE (filesInFolder().isEmpty()) << wrong;
    }
}

TEST (InstallerDownload, InstallersComeOnlyFromTheConfiguredHosts)
{
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride ("https://api.brisolan.example/"));
    struct Case { const char* address; bool permitted; };
    // A host is permitted if it equals the configured one, ignoring case, or is a subdomain of it,
    // and the scheme must be https. The match has to fall on a dot: dl.api.brisolan.example
    // passes, but evilapi.brisolan.example does not, although it ends with the same letters.
    const Case cases[] = {
        { "https://api.brisolan.example/downloads/a.dmg", true },
        { "https://dl.api.brisolan.example/a.dmg", true },
        { "https://API.BRISOLAN.EXAMPLE/a.dmg", true },
        { "http://api.brisolan.example/a.dmg", false },
        { "https://brisolan.example.evil.test/a.dmg", false },
        { "https://evilapi.brisolan.example/a.dmg", false },
        { "https://elsewhere.test/a.dmg", false },
        { "file:///etc/passwd", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ServerAddress::isPermittedDownload (juce::URL (c.address)), c.permitted) << c.address;

    // The variable adds hosts as a comma-separated list with surrounding spaces ignored. Each
    // entry admits its subdomains but not its parent: cdn.example.test lets eu.cdn.example.test in
    // and keeps example.test out. It takes effect after earlier checks have already run, so the
    // list is not fixed at first use.
    setenv ("BRISOLAN_DOWNLOAD_HOSTS", " cdn.example.test , other.test", 1);
    EXPECT_TRUE (ServerAddress::isPermittedDownload (juce::URL ("https://eu.cdn.example.test/a.dmg")));
    EXPECT_TRUE (ServerAddress::isPermittedDownload (juce::URL ("https://other.test/a.dmg")));
    EXPECT_FALSE (ServerAddress::isPermittedDownload (juce::URL ("https://example.test/a.dmg")));

    // The refused flag tells a forbidden host apart from a failed connection. The address is
    // judged before the folder matters, so an empty File is enough here.
    const auto refused = InstallerDownload::run ("https://elsewhere.test/a.dmg", juce::File(), {});
    EXPECT_TRUE (refused.refused);
    EXPECT_FALSE (refused.connected);
}
