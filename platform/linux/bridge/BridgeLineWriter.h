#pragma once

#include "MprisPlayerReader.h"

#include <cstdio>
#include <optional>
#include <string>

// Writes the bridge's output lines: the process-id line, then "{}" when nothing plays or one JSON object
// per change of the playing track. A record is written when the track or its state changes, or when the
// position jumps (a seek); the picture goes with the first record of each track only.
class BridgeLineWriter
{
public:
    static constexpr long maxArtworkBytes = 8 * 1024 * 1024;

    explicit BridgeLineWriter (std::FILE* outputToUse) : output (outputToUse) {}

    bool writeProcessId (long pid);

    // Writes what changed since the last call; false when the output is gone.
    bool update (const std::optional<MprisPlayerReader::PlayerState>& state, double now);

    static std::string escapeJson (const std::string& text);
    static std::string encodeBase64 (const std::string& bytes);

    // The bytes of a local picture named by a file:// address; empty for anything else.
    static std::string readLocalPicture (const std::string& url);

private:
    bool writeLine (const std::string& line);

    std::FILE* output;
    bool wroteNothing = false;
    std::string lastKey;
    std::string lastPicture;
    double lastPosition = 0.0;
    double lastTime = 0.0;
    bool lastPlaying = false;
};
