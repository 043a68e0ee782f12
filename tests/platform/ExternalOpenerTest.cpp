/*
 * Checks which addresses and files ExternalOpener agrees to open and how it starts xdg-open. The
 * address and local file tests install a launcher that records the argument list, so no program
 * runs. The two tests between them put a script named xdg-open first on PATH and let the real
 * launch happen, reading from a file what the script saw. Launcher and PATH belong to the whole
 * process, so each test puts them back before its first ASSERT can end it early.
 */
#include "platform/ExternalOpener.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
struct AddressCase
{
    const char* name;
    const char* address;
    bool accepted;
};

const std::vector<AddressCase>& addressCases()
{
    // Built on the first call, so the suite's range, its test names and the tests index one list,
    // whichever asks first.
    static const std::vector<AddressCase> cases {
        { "https", "https://brisolan.audio/manual?page=2#top", true },
        { "https_with_shell_characters", "https://example.test/a;b&c|d$(e)", true },
        { "support_mail", "mailto:support@brisolan.audio", true },
        { "support_mail_with_subject", "mailto:support@brisolan.audio?subject=Help", true },
        { "other_mail", "mailto:someone@example.test", false },
        { "http", "http://brisolan.audio/", false },
        { "file", "file:///etc/passwd", false },
        { "javascript", "javascript:alert(1)", false },
        { "option_like", "--help", false },
        { "newline", "https://example.test/\nrm", false },
        { "tab", "https://example.test/\ta", false },
        { "space", "https://example.test/a b", false },
        { "double_quote", "https://example.test/\"a", false },
        { "single_quote", "https://example.test/'a", false },
        { "backtick", "https://example.test/`id`", false },
        { "backslash", "https://example.test\\@evil.test/", false },
        { "credentials", "https://user@evil.test/", false },
        { "empty", "", false },
        { "no_host", "https:///path", false },
    };
    return cases;
}

// The parameter is an index into addressCases(), which also supplies the readable test name.
class ExternalOpenerAddresses : public ::testing::TestWithParam<size_t> {};
} // namespace

TEST_P (ExternalOpenerAddresses, OnlySafeHttpsAndTheSupportMailAreHandedOver)
{
    const auto& c = addressCases()[GetParam()];
    juce::Array<juce::StringArray> launched;
    ExternalOpener::setLauncher ([&launched] (const juce::StringArray& args) { launched.add (args); return true; });

    EXPECT_EQ (ExternalOpener::open (juce::String::fromUTF8 (c.address)), c.accepted);
    // The launcher refers to the local launched, so it must be cleared before this function
    // returns. The tests that use the script also depend on no launcher being left installed.
    ExternalOpener::setLauncher ({});

    if (c.accepted)
    {
        ASSERT_EQ (launched.size(), 1);
        EXPECT_EQ (launched[0], (juce::StringArray { "xdg-open", juce::String::fromUTF8 (c.address) }));
    }
    else
    {
        // A refusal has to come before the launch; returning false after calling the launcher
        // would fail here.
        EXPECT_TRUE (launched.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P (Addresses, ExternalOpenerAddresses, ::testing::Range<size_t> (0, addressCases().size()),
                          [] (const auto& testInfo) { return std::string (addressCases()[testInfo.param].name); });

TEST (ExternalOpener, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell)
{
    // A stand-in xdg-open first on the search path records its arguments, one per line.
    const auto bin = brisolan::test::makeTemporaryFolder ("bin");
    const auto record = bin.getChildFile ("args.txt");
    const auto fake = bin.getChildFile ("xdg-open");
    // The quoted "$@" keeps each argument whole and writes it on its own line, so an address split
    // in two would show up as two lines.
    fake.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.getFullPathName() + "'; done\n", false, false, "\n");
    fake.setExecutePermission (true);

    // Copied into a String at once, because the setenv below may invalidate the pointer getenv
    // returned.
    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    // A shell would split this at ; and &, expand ${IFS} to white space and run touch pwned,
    // leaving the file looked for at the end.
    const juce::String address ("https://example.test/a;touch${IFS}pwned&b=$(id)");
    const auto opened = ExternalOpener::open (address);
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);

    ASSERT_TRUE (opened);
    // The opener runs on in the background: waited for until it has written the whole line.
    const auto expected = address + "\n";
    // Polls every 10 ms for at most 20 seconds. Comparing the whole content avoids stopping on a
    // file that is only partly written.
    for (const auto giveUpAt = juce::Time::getMillisecondCounter() + 20000;
         record.loadFileAsString() != expected && juce::Time::getMillisecondCounter() < giveUpAt;)
        juce::Thread::sleep (10);
    EXPECT_EQ (record.loadFileAsString(), expected);
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

// The opener may live as long as the browser it starts: it is handed to the system at once, so that no
// thread of this process waits for it (one that would outlive a plug-in whose library is unloaded).
TEST (ExternalOpener, TheOpenerIsNoChildOfThisProcess)
{
    const auto bin = brisolan::test::makeTemporaryFolder ("bin");
    const auto record = bin.getChildFile ("parent.txt");
    const auto fake = bin.getChildFile ("xdg-open");
    // Writes under another name and then renames, so once parent.txt exists it already holds the
    // full process id.
    fake.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$PPID\" > '" + record.getFullPathName() + ".tmp'\n"
                          "mv '" + record.getFullPathName() + ".tmp' '" + record.getFullPathName() + "'\n", false, false, "\n");
    fake.setExecutePermission (true);

    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    const auto opened = ExternalOpener::open ("https://example.test/");
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);

    ASSERT_TRUE (opened);
    // At most 2000 waits of 10 ms, about 20 seconds.
    for (int i = 0; i < 2000 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (record.existsAsFile());
    // $PPID is the process id of the script's parent, which would equal getpid() had this process
    // stayed its parent.
    EXPECT_NE (record.loadFileAsString().trim().getIntValue(), (int) getpid());
}

TEST (ExternalOpener, LocalFilesGoOutAsEscapedFileAddressesOnlyWhileTheyExist)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("local");
    const auto spaced = folder.getChildFile ("user manual $(id);x.pdf");
    // Holds the characters that could end a quoted string or start markup or a command, all legal
    // in a Linux file name.
    const auto quoted = folder.getChildFile ("o'neil \"`<notes>`\".pdf");
    ASSERT_TRUE (spaced.replaceWithText ("manual"));
    ASSERT_TRUE (quoted.replaceWithText ("manual"));

    juce::StringArray launched;
    // addArray flattens the calls into one list: two launches give xdg-open, address, xdg-open,
    // address. That explains the size of 4 and the indices 0 and 2 below; a launch for the missing
    // file would make it longer.
    ExternalOpener::setLauncher ([&launched] (const juce::StringArray& args) { launched.addArray (args); return true; });
    const auto openedSpaced = ExternalOpener::openLocal (spaced);
    const auto openedQuoted = ExternalOpener::openLocal (quoted);
    const auto openedMissing = ExternalOpener::openLocal (folder.getChildFile ("missing.pdf"));
    ExternalOpener::setLauncher ({});

    EXPECT_TRUE (openedSpaced);
    EXPECT_TRUE (openedQuoted);
    EXPECT_FALSE (openedMissing);
    ASSERT_EQ (launched.size(), 4);
    for (int i : { 0, 2 })
    {
        EXPECT_EQ (launched[i], "xdg-open");
        EXPECT_TRUE (launched[i + 1].startsWith ("file://"));
        EXPECT_FALSE (launched[i + 1].containsAnyOf (" '\"`\\<>"));
    }
    // Decoding the address must lead back to the same file, which shows that escaping lost or
    // changed no character of the name.
    EXPECT_EQ (juce::URL (launched[1]).getLocalFile(), spaced);
    EXPECT_EQ (juce::URL (launched[3]).getLocalFile(), quoted);
}
