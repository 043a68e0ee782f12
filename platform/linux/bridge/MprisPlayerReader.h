#pragma once

#include <optional>
#include <string>

struct DBusConnection;

// Reads the media players of the user's session bus through their MPRIS interface. The bus is the one
// named by DBUS_SESSION_BUS_ADDRESS, or the per-user socket under XDG_RUNTIME_DIR; a bus is never
// launched.
class MprisPlayerReader
{
public:
    struct PlayerState
    {
        std::string busName;
        std::string title;
        std::string artist;
        std::string album;
        std::string artUrl;
        double length = 0.0;     // seconds; 0 when not reported
        double position = 0.0;   // seconds
        bool hasPosition = false;
        bool playing = false;
    };

    MprisPlayerReader() = default;
    ~MprisPlayerReader();

    bool connect();
    bool isConnected() const;

    // The player to report: the first one playing, else the first one paused with a title.
    std::optional<PlayerState> readNowPlaying();

    // Waits until a player signals a change or the time is up. False when the bus has gone.
    bool waitForActivity (int timeoutMs);

private:
    std::optional<PlayerState> readPlayer (const std::string& busName);
    void disconnect();

    DBusConnection* connection = nullptr;

    MprisPlayerReader (const MprisPlayerReader&) = delete;
    MprisPlayerReader& operator= (const MprisPlayerReader&) = delete;
};
