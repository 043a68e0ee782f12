/*
 * Fetches the version answer from the server and turns its JSON into a VersionInfo record.
 * checkForUpdates() sends the request and sorts out connection, status and exception failures;
 * readAnswer() then checks the parsed answer and fills the record, preferring the caller's
 * language and falling back to English. Failures return false with an error text.
 */
#include "update/VersionCheckService.h"

#include "account/HttpRequest.h"
#include "account/ServerAddress.h"
#include "platform/text/BoundedJson.h"
#include "ui/locale/LocaleManager.h"

namespace
{
bool answerHas (const juce::var& v, const char* key)
{
    auto* object = v.getDynamicObject();
    return object != nullptr && object->hasProperty (key);
}

juce::String textOf (const juce::var& v, const char* key)
{
    return answerHas (v, key) ? v[key].toString() : juce::String();
}

juce::String locale (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}
} // namespace

bool VersionCheckService::checkForUpdates (VersionInfo& info, juce::String& error, const juce::String& languageCode, ActiveRequests* requests)
{
    // Both outputs are cleared first, so a record reused from an earlier check keeps nothing old.
    info = {};
    error = {};

    try
    {
        const auto base = ServerAddress::getBaseUrl();
        const auto response = HttpRequest (juce::URL (base.isEmpty() ? juce::String() : base + "frellix/version/"))
                                  .withHeaders ("Accept: application/json\r\n")
                                  .withTimeout (30000)
                                  .withRedirects (5)
                                  .send (requests);

        // Without a connection there is no status to judge, so this test comes first. A server
        // that answers 503 gives the service error text with 503 appended.
        if (! response.connected)
        {
            error = locale ("version_check_connection_failed");
            return false;
        }
        if (response.status < 200 || response.status > 299)
        {
            error = locale ("version_check_service_error") + juce::String (response.status);
            return false;
        }
        return readAnswer (BoundedJson::parse (response.body), languageCode, info, error);
    }
    catch (const std::exception& e)
    {
        info = {};
        error = locale ("version_check_exception") + e.what();
        return false;
    }
}

bool VersionCheckService::readAnswer (const juce::var& answer, const juce::String& languageCode, VersionInfo& info, juce::String& error)
{
    info = {};
    if (answer.getDynamicObject() == nullptr)
    {
        error = locale ("version_check_invalid_response");
        return false;
    }
    // The mere presence of an "error" key decides the outcome, whatever its value, and no version
    // field is read after it.
    if (answerHas (answer, "error"))
    {
        error = answer["error"].toString();
        return false;
    }

    info.currentVersion = textOf (answer, "current_version");
    info.releaseDate = textOf (answer, "release_date");

    const auto notes = answer["release_notes"];
    if (notes.getDynamicObject() != nullptr)
    {
        // getArray() gives null for anything but an array, so a language entry of the wrong type
        // falls back to English just as a missing one does. An empty code is excluded first
        // because a juce::Identifier must not be empty.
        const auto* lines = languageCode.isNotEmpty() && answerHas (notes, languageCode.toRawUTF8()) ? notes[juce::Identifier (languageCode)].getArray() : nullptr;
        if (lines == nullptr && answerHas (notes, "en"))
            lines = notes["en"].getArray();
        if (lines != nullptr)
        {
            juce::StringArray texts;
            for (const auto& line : *lines)
                texts.add (line.toString());
            info.releaseNotes = texts.joinIntoString ("\n");
        }
    }

    // This default stays when the answer holds a plain string here, or an object with neither the
    // language nor English.
    info.updateMessage = "A new version is available!";
    const auto message = answer["update_message"];
    if (message.getDynamicObject() != nullptr)
    {
        if (languageCode.isNotEmpty() && answerHas (message, languageCode.toRawUTF8()))
            info.updateMessage = message[juce::Identifier (languageCode)].toString();
        else if (answerHas (message, "en"))
            info.updateMessage = message["en"].toString();
    }

    info.forceUpdate = answerHas (answer, "force_update") && (bool) answer["force_update"];

    const auto urls = answer["download_urls"];
    if (urls.getDynamicObject() != nullptr)
    {
        info.downloadUrlMac = textOf (urls, "mac");
        info.downloadUrlMacX86 = textOf (urls, "macx86");
        info.downloadUrlMacAuv2 = textOf (urls, "mac_auv2");
        info.downloadUrlMacX86Auv2 = textOf (urls, "macx86_auv2");
        info.downloadUrlWindows = textOf (urls, "windows");
        info.downloadUrlLinux = textOf (urls, "linux");
        info.downloadUrlLinuxArm64 = textOf (urls, "linuxarm64");

        const auto hashes = answer["download_sha256"];
        for (const auto* key : { "mac", "macx86", "mac_auv2", "macx86_auv2", "windows", "linux", "linuxarm64" })
        {
            // Digests are filed under the address rather than the platform key, because
            // sha256For() looks them up that way; " AB12 " is stored as "ab12". If two keys share
            // an address, the later non-empty digest replaces the earlier one.
            const auto address = textOf (urls, key);
            const auto hash = textOf (hashes, key).trim().toLowerCase();
            // A malformed digest is kept as it stands: the download refuses it rather than skip the check.
            if (address.isNotEmpty() && hash.isNotEmpty())
                info.downloadSha256.set (address, hash);
        }
    }

    // Missing fields do not make the answer invalid; they are simply left empty.
    info.isValid = true;
    return true;
}

// Splits at the dots and reads each piece with atoi: "1.10.2" gives 1, 10, 2, and a piece that
// does not start with a number gives 0. An empty string gives an empty list, which
// VersionManager::isNewer() fills up with zeros.
std::vector<int> VersionCheckService::parseVersion (const juce::String& version)
{
    std::vector<int> numbers;
    if (version.isEmpty())
        return numbers;

    juce::StringArray pieces;
    pieces.addTokens (version, ".", {});
    for (const auto& piece : pieces)
        numbers.push_back (std::atoi (piece.toRawUTF8()));
    return numbers;
}
