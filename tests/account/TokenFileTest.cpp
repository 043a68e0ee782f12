#include "account/LoginUtilities.h"
#include "account/TokenFile.h"
#include "platform/files/PathConstants.h"
#include "support/ArbitraryTexts.h"
#include "support/FileSizeLimit.h"
#include "support/LogRecorder.h"
#include "support/TestEnvironment.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
class TokenFileArbitraryText : public ::testing::TestWithParam<brisolan::test::ArbitraryText>
{
protected:
    juce::File file = brisolan::test::makeTemporaryFolder ("token-file").getChildFile ("session").getChildFile ("token.json");

    juce::String bytesOfFile() const { return file.loadFileAsString(); }
};

juce::var objectHolding (const juce::String& text)
{
    auto* inner = new juce::DynamicObject();
    inner->setProperty (text.isEmpty() ? juce::String ("inner") : text, text);

    auto* object = new juce::DynamicObject();
    object->setProperty ("token", text);
    object->setProperty ("list", juce::Array<juce::var> { text, juce::var (inner) });

    if (text.isNotEmpty())
        object->setProperty (text, text);

    return juce::var (object);
}
} // namespace

// A session holding the text (a server's answer may hold anything JSON can) is saved, read back equal and
// saved again to the same bytes: the signed-in user stays signed in.
TEST_P (TokenFileArbitraryText, WhatIsWrittenReadsBackAndWritesTheSameBytes)
{
    const auto text = GetParam().text();
    ASSERT_TRUE (TokenFile::write (file, objectHolding (text)));

    const auto first = TokenFile::read (file);
    ASSERT_TRUE (first.isObject());
    EXPECT_EQ (first["token"].toString(), text);
    EXPECT_EQ (first["list"][0].toString(), text);
    if (text.isNotEmpty())
    {
        EXPECT_EQ (first[juce::Identifier (text)].toString(), text);
    }

    ASSERT_TRUE (TokenFile::write (file, first));
    const auto bytes = bytesOfFile();
    const auto second = TokenFile::read (file);
    ASSERT_TRUE (second.isObject());
    EXPECT_EQ (TokenFile::format (second), TokenFile::format (first));

    ASSERT_TRUE (TokenFile::write (file, second));
    EXPECT_EQ (bytesOfFile(), bytes);
}

// The session the product saves after a sign-in, with the user's name and address as the server gave them.
TEST_P (TokenFileArbitraryText, ASessionWithTheTextAsTheUsersNameIsSaved)
{
    const auto text = GetParam().text();
    LoginUtilities session;
    session.accessToken = "opaque";
    session.saveTokenData (text, text);

    const auto saved = TokenFile::read (PathConstants::getPaidTokenDataFile());
    ASSERT_TRUE (saved.isObject()) << "the session was not saved";
    EXPECT_EQ (saved["userFullName"].toString(), text);
    EXPECT_EQ (saved["userEmailAddress"].toString(), text);
}

INSTANTIATE_TEST_SUITE_P (Texts, TokenFileArbitraryText, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });

// A session that cannot be written whole (no room on the disk) leaves the old one as it was, says so in the
// log with the system's reason, and answers false; the file stays the owner's alone.
TEST (TokenFile, ASessionThatCannotBeWrittenWholeKeepsTheOldOneAndIsLogged)
{
    const auto file = PathConstants::getPaidTokenDataFile();
    auto* old = new juce::DynamicObject();
    old->setProperty ("token", "still signed in");
    ASSERT_TRUE (TokenFile::write (file, juce::var (old)));
    const auto before = file.loadFileAsString();

    const juce::var fresh (new juce::DynamicObject());
    fresh.getDynamicObject()->setProperty ("token", juce::String::repeatedString ("x", 8192));

    const auto answer = brisolan::test::inChildWithFileSizeLimit (4096, [&]
    {
        const brisolan::test::LogRecorder log;
        const auto written = TokenFile::write (file, fresh);
        return (written ? 1 : 0) | (log.lineWith (file.getFullPathName()).contains (std::strerror (EFBIG)) ? 0 : 2);
    });

    EXPECT_EQ (answer, 0);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}
