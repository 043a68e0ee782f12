#include "AccountServerFixture.h"

#include "account/HttpRequest.h"

#include <string>

using namespace brisolan::test;

namespace
{
struct BodyCase
{
    const char* name;
    std::string bytes;
    std::optional<std::string> expectedUtf8; // nothing: a failed answer
};

class HttpRequestBodyText : public AccountServerFixture
{
};
} // namespace

// A body read whole arrives as checked text; one that is no valid text is a failed answer that says so,
// not an answer whose last characters went missing.
TEST_F (HttpRequestBodyText, ABodyThatIsNotWholeValidTextIsAFailedAnswer)
{
    const BodyCase cases[] = {
        { "utf8", "{\"a\":\"caf\xc3\xa9\"}", "{\"a\":\"caf\xc3\xa9\"}" },
        { "utf16_with_its_mark", std::string ("\xff\xfe{\0}\0", 6), "{}" },
        { "empty", "", "" },
        { "cut_inside_the_last_character", "{\"token\":\"abc\"}\xe2\x82", std::nullopt },
        { "invalid_utf8", "{\"token\":\"abc\xc3(\"}", std::nullopt },
        { "zero_byte", std::string ("{\"token\":\"a\0b\"}", 15), std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        server.script (R"({"GET /probe": {"status": 200, "base64": ")" + juce::Base64::toBase64 (c.bytes.data(), c.bytes.size()) + "\"}}");

        const auto response = HttpRequest (juce::URL (server.baseUrl() + "probe")).withTimeout (20000).send (nullptr);
        EXPECT_EQ (response.status, 200);
        EXPECT_TRUE (response.bodyComplete);
        EXPECT_EQ (response.connected, c.expectedUtf8.has_value());
        EXPECT_EQ (response.notText, ! c.expectedUtf8.has_value());
        EXPECT_FALSE (response.isSuccess() && ! c.expectedUtf8.has_value());
        EXPECT_EQ (response.body.toStdString(), c.expectedUtf8.value_or (""));
    }
}

TEST_F (HttpRequestBodyText, AHeaderLineThatIsNotValidTextIsLeftOut)
{
    const std::string raw = "HTTP/1.1 200 OK\r\nX-Bad: caf\xc3(\r\nX-Good: yes\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    server.script (R"({"GET /probe": {"raw_base64": ")" + juce::Base64::toBase64 (raw.data(), raw.size()) + "\"}}");

    const auto response = HttpRequest (juce::URL (server.baseUrl() + "probe")).withTimeout (20000).send (nullptr);
    EXPECT_TRUE (response.isSuccess());
    EXPECT_EQ (response.header ("X-Good"), "yes");
    EXPECT_FALSE (response.headers.getAllKeys().contains ("X-Bad", true));
    EXPECT_EQ (response.body, "{}");
}
