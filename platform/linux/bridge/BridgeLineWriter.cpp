#include "BridgeLineWriter.h"

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string number (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.3f", std::isfinite (value) ? value : 0.0);
    return text;
}

int hexValue (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode (const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && hexValue (text[i + 1]) >= 0 && hexValue (text[i + 2]) >= 0)
        {
            out += (char) (hexValue (text[i + 1]) * 16 + hexValue (text[i + 2]));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}
} // namespace

bool BridgeLineWriter::writeProcessId (long pid)
{
    return writeLine ("__IXEN_BRIDGE_PID__" + std::to_string (pid));
}

bool BridgeLineWriter::writeLine (const std::string& line)
{
    if (std::fwrite (line.data(), 1, line.size(), output) != line.size() || std::fputc ('\n', output) == EOF)
        return false;
    return std::fflush (output) == 0;
}

bool BridgeLineWriter::update (const std::optional<MprisPlayerReader::PlayerState>& state, double now)
{
    if (! state)
    {
        lastKey.clear();
        lastPicture.clear();
        if (wroteNothing)
            return true;
        wroteNothing = true;
        return writeLine ("{}");
    }

    const auto& s = *state;
    const auto key = s.busName + '\x1f' + s.title + '\x1f' + s.artist + '\x1f' + s.album + '\x1f' + s.artUrl + '\x1f'
                     + number (s.length) + (s.playing ? "1" : "0");
    const auto expected = lastPosition + (lastPlaying ? now - lastTime : 0.0);
    const bool jumped = s.hasPosition && std::abs (s.position - expected) > 1.5;

    if (key == lastKey && ! jumped)
        return true;

    const auto pictureKey = s.busName + '\x1f' + s.title + '\x1f' + s.artist + '\x1f' + s.artUrl;
    std::string artwork;
    if (pictureKey != lastPicture)
        artwork = encodeBase64 (readLocalPicture (s.artUrl));

    std::string line = "{\"title\":\"" + escapeJson (s.title) + "\",\"artist\":\"" + escapeJson (s.artist)
                       + "\",\"album\":\"" + escapeJson (s.album) + "\",\"duration\":" + number (s.length)
                       + ",\"elapsed\":" + number (s.position) + ",\"playing\":" + (s.playing ? "true" : "false")
                       + ",\"bundleId\":\"" + escapeJson (s.busName.substr (std::string ("org.mpris.MediaPlayer2.").size()))
                       + "\",\"timestamp\":" + number (s.hasPosition ? now : 0.0) + ",\"artwork\":\"" + artwork + "\"}";

    lastKey = key;
    lastPicture = pictureKey;
    lastPosition = s.position;
    lastTime = now;
    lastPlaying = s.playing;
    wroteNothing = false;
    return writeLine (line);
}

std::string BridgeLineWriter::escapeJson (const std::string& text)
{
    std::string out;
    out.reserve (text.size() + 8);
    for (const auto c : text)
    {
        const auto byte = (unsigned char) c;
        if (c == '"' || c == '\\')
            (out += '\\') += c;
        else if (byte < 0x20 || byte == 0x7f)
        {
            char escaped[8];
            std::snprintf (escaped, sizeof (escaped), "\\u%04x", byte);
            out += escaped;
        }
        else
            out += c;
    }
    return out;
}

std::string BridgeLineWriter::encodeBase64 (const std::string& bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve ((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const auto remaining = bytes.size() - i;
        const unsigned value = ((unsigned) (unsigned char) bytes[i] << 16)
                               | (remaining > 1 ? (unsigned) (unsigned char) bytes[i + 1] << 8 : 0u)
                               | (remaining > 2 ? (unsigned) (unsigned char) bytes[i + 2] : 0u);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += remaining > 1 ? alphabet[(value >> 6) & 63] : '=';
        out += remaining > 2 ? alphabet[value & 63] : '=';
    }
    return out;
}

std::string BridgeLineWriter::readLocalPicture (const std::string& url)
{
    std::string path;
    if (url.rfind ("file:///", 0) == 0)
        path = percentDecode (url.substr (7));
    else if (url.rfind ("file://localhost/", 0) == 0)
        path = percentDecode (url.substr (16));
    else
        return {};

    // Non-blocking, so a pipe or device named by a player cannot stall the helper.
    const int fd = open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};

    std::string bytes;
    struct stat info {};
    if (fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size > 0 && info.st_size <= maxArtworkBytes)
    {
        bytes.resize ((size_t) info.st_size);
        size_t done = 0;
        while (done < bytes.size())
        {
            const auto count = read (fd, bytes.data() + done, bytes.size() - done);
            if (count <= 0)
                break;
            done += (size_t) count;
        }
        bytes.resize (done);
    }
    close (fd);
    return bytes;
}
