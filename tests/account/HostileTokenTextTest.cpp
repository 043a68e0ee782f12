#include "account/LoginUtilities.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "fakes/HostileJson.h"
#include "platform/files/PathConstants.h"
#include "platform/text/BoundedJson.h"

#include <gtest/gtest.h>

namespace
{
juce::String bracketsNested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

juce::String jwtPartOfBytes (const std::string& bytes)
{
    return juce::Base64::toBase64 (bytes.data(), bytes.size()).replace ("+", "-").replace ("/", "_").replace ("=", "");
}

juce::String jwtPart (const juce::String& text)
{
    return jwtPartOfBytes (text.toStdString());
}
} // namespace

TEST (HostileTokenText, ATokenWhosePayloadNestsDeeplyHasNoExpiry)
{
    juce::Time expiry;
    for (const auto depth : { 2000, 50000 })
    {
        const auto token = jwtPart (R"({"alg":"HS256"})") + "." + jwtPart ("{\"exp\":" + bracketsNested (depth) + "}") + ".sig";
        EXPECT_FALSE (LoginUtilities::readJwtExpiry (token, expiry)) << depth;
    }
    EXPECT_TRUE (LoginUtilities::readJwtExpiry (jwtPart (R"({"alg":"HS256"})") + "." + jwtPart (R"({"exp":1700000000})") + ".sig", expiry));

    // As deep as a token's length allows, behind a quote that hides the brackets from a scan for strings.
    const auto hidden = jwtPart (R"({"alg":"HS256"})") + "." + jwtPart ("{\"exp\":1700000000,\"x\":['\"'," + bracketsNested (2000) + "]}") + ".sig";
    EXPECT_FALSE (LoginUtilities::readJwtExpiry (hidden, expiry));

    // A payload whose bytes are no valid text, cut inside its last character or not.
    for (const auto* payload : { "{\"exp\":1700000000,\"x\":\"\xc3(\"}", "{\"exp\":1700000000}\xe2\x82" })
        EXPECT_FALSE (LoginUtilities::readJwtExpiry (jwtPart (R"({"alg":"HS256"})") + "." + jwtPartOfBytes (payload) + ".sig", expiry)) << payload;
}

TEST (HostileTokenText, EveryHostileTextInTheTokenFileLeavesNoSession)
{
    const auto file = PathConstants::getPaidTokenDataFile();
    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        ASSERT_TRUE (hostile.writeTo (file));
        EXPECT_TRUE (TokenFile::read (file).isVoid());
        LoginUtilities session;
        EXPECT_FALSE (session.loadTokenData());
        EXPECT_TRUE (TempSession::getToken().isEmpty());
        EXPECT_EQ (file.getSize(), (juce::int64) hostile.bytes().size()) << "an unreadable file is not rewritten by a load";
    }
}

TEST (HostileTokenText, ASignInWhoseTokenPairTextIsHostileStoresNothing)
{
    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        LoginUtilities session;
        if (const auto text = hostile.asText())
        {
            EXPECT_FALSE (session.storeSignIn (*text));
        }
        EXPECT_FALSE (PathConstants::getPaidTokenDataFile().exists());
    }
}

// The file is written only as text its own reader takes back: an object holding a name that reader refuses
// would be a file that loses the session at the next start.
TEST (HostileTokenText, TheTokenFileIsNeverWrittenAsTextItsReaderRefuses)
{
    const auto file = PathConstants::getPaidTokenDataFile();
    auto* good = new juce::DynamicObject();
    good->setProperty ("token", "acc");
    ASSERT_TRUE (TokenFile::write (file, juce::var (good)));
    const auto before = file.loadFileAsString();

    auto* emptyName = new juce::DynamicObject();
    emptyName->setProperty ("token", "other");
    emptyName->setProperty (juce::Identifier(), 1);
    auto* tooLarge = new juce::DynamicObject();
    tooLarge->setProperty ("token", juce::String::repeatedString ("x", (int) BoundedJson::maxBytes));

    for (auto* refused : { emptyName, tooLarge })
    {
        EXPECT_FALSE (TokenFile::write (file, juce::var (refused)));
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_EQ (TokenFile::read (file)["token"].toString(), "acc");
    }
}
