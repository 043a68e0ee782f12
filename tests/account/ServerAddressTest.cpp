/*
 * Checks how ServerAddress splits a URL into scheme, host and port, and which URLs, redirects and
 * origins it then accepts. The first test runs a table of addresses through originOf; the second
 * sets a base address and compares others with it. In both, an address with user info before an @
 * is refused whole, whatever host follows.
 */
#include "account/ServerAddress.h"

#include <gtest/gtest.h>

TEST (ServerAddress, AnAddressIsReadAsSchemeHostAndPortAndUserInfoMakesItUnusable)
{
    struct Case
    {
        const char* address;
        bool valid;
        // The scheme, host and port are compared for valid rows alone.
        const char* scheme;
        const char* host;
        int port;
    };
    // A missing port becomes the scheme's own, 443 or 80; the host is lower-cased, and an IPv6
    // host loses its brackets. Among the refused rows, 99999 is above the highest port, 65535, and
    // "12ab" is not a number.
    const Case cases[] = {
        { "https://accounts.example.test/api/", true, "https", "accounts.example.test", 443 },
        { "https://Accounts.Example.TEST:8443/x", true, "https", "accounts.example.test", 8443 },
        { "http://127.0.0.1:8123/", true, "http", "127.0.0.1", 8123 },
        { "http://localhost", true, "http", "localhost", 80 },
        { "https://[::1]:9000/x", true, "https", "::1", 9000 },
        { "https://localhost:1@127.0.0.2:4443/x", false, "", "", 0 },
        { "https://user@accounts.example.test/", false, "", "", 0 },
        { "https://accounts.example.test\\@evil.test/", false, "", "", 0 },
        { "https://accounts.example.test:99999/", false, "", "", 0 },
        { "https://accounts.example.test:12ab/", false, "", "", 0 },
        { "https://accounts%2eexample.test/", false, "", "", 0 },
        { "https:///path", false, "", "", 0 },
        { "ftp://accounts.example.test/", false, "", "", 0 },
        { "accounts.example.test/x", false, "", "", 0 },
    };
    for (const auto& c : cases)
    {
        const auto origin = ServerAddress::originOf (juce::URL (c.address));
        EXPECT_EQ (origin.valid, c.valid) << c.address;
        if (! c.valid)
            continue;
        EXPECT_EQ (origin.scheme, c.scheme) << c.address;
        EXPECT_EQ (origin.host, c.host) << c.address;
        EXPECT_EQ (origin.port, c.port) << c.address;
    }
}

TEST (ServerAddress, RedirectsWithUserInfoAreRefusedAndAnotherPortIsAnotherOrigin)
{
    ASSERT_TRUE (ServerAddress::setBaseUrlOverride ("https://accounts.example.test/"));
    const juce::URL start ("https://accounts.example.test/api/v1/profile/");

    // The text before the @ is user info, so the host here is evil.test, although the address
    // begins like the account server's.
    EXPECT_FALSE (ServerAddress::isPermittedRedirect (start, juce::URL ("https://accounts.example.test:1@evil.test/x")));
    EXPECT_FALSE (ServerAddress::isPermittedRedirect (start, juce::URL ("https://accounts.example.test@evil.test/x")));
    // The host is the right one here, so the user info alone causes the refusal.
    EXPECT_FALSE (ServerAddress::isPermittedUrl (juce::URL ("https://user:pw@accounts.example.test/x")));
    // An unusable address gives an empty host, not the part after the @.
    EXPECT_EQ (ServerAddress::hostOf (juce::URL ("https://accounts.example.test:1@evil.test/x")), "");

    // Letter case does not count, and a written 443 equals the port left out of an https address.
    EXPECT_TRUE (ServerAddress::isSameOrigin (start, juce::URL ("https://ACCOUNTS.example.test:443/other")));
    EXPECT_FALSE (ServerAddress::isSameOrigin (start, juce::URL ("https://accounts.example.test:8443/api/v1/profile/")));
    EXPECT_FALSE (ServerAddress::isSameOrigin (start, juce::URL ("https://cdn.accounts.example.test/x")));
    // Host and port both match; the scheme alone makes it another origin.
    EXPECT_FALSE (ServerAddress::isSameOrigin (start, juce::URL ("http://accounts.example.test:443/x")));
}
