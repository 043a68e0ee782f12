#include "MprisPlayerReader.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace
{
constexpr int callTimeoutMs = 500;
constexpr const char* playerPrefix = "org.mpris.MediaPlayer2.";
constexpr const char* playerPath = "/org/mpris/MediaPlayer2";

std::string sessionBusAddress()
{
    if (const char* address = std::getenv ("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return address;

    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
    {
        const std::string socket = std::string (runtime) + "/bus";
        struct stat info {};
        if (stat (socket.c_str(), &info) == 0 && S_ISSOCK (info.st_mode))
        {
            char* escaped = dbus_address_escape_value (socket.c_str());
            std::string address = escaped != nullptr ? std::string ("unix:path=") + escaped : std::string();
            dbus_free (escaped);
            return address;
        }
    }
    return {};
}

struct MessageRef
{
    DBusMessage* message = nullptr;
    ~MessageRef() { if (message != nullptr) dbus_message_unref (message); }
};

DBusMessage* call (DBusConnection* connection, DBusMessage* request)
{
    DBusError error;
    dbus_error_init (&error);
    auto* reply = dbus_connection_send_with_reply_and_block (connection, request, callTimeoutMs, &error);
    dbus_error_free (&error);
    dbus_message_unref (request);
    return reply;
}

std::string readString (DBusMessageIter& value)
{
    const auto type = dbus_message_iter_get_arg_type (&value);
    if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH)
        return {};
    const char* text = nullptr;
    dbus_message_iter_get_basic (&value, &text);
    return text != nullptr ? text : "";
}

// Artists are a list of names; some players send a single text instead.
std::string readNames (DBusMessageIter& value)
{
    if (dbus_message_iter_get_arg_type (&value) != DBUS_TYPE_ARRAY)
        return readString (value);

    std::string joined;
    DBusMessageIter item;
    dbus_message_iter_recurse (&value, &item);
    while (dbus_message_iter_get_arg_type (&item) == DBUS_TYPE_STRING)
    {
        const auto name = readString (item);
        if (! name.empty())
            joined += (joined.empty() ? "" : ", ") + name;
        dbus_message_iter_next (&item);
    }
    return joined;
}

std::optional<double> readNumber (DBusMessageIter& value)
{
    DBusBasicValue number {};
    switch (dbus_message_iter_get_arg_type (&value))
    {
        case DBUS_TYPE_INT64: dbus_message_iter_get_basic (&value, &number); return (double) number.i64;
        case DBUS_TYPE_UINT64: dbus_message_iter_get_basic (&value, &number); return (double) number.u64;
        case DBUS_TYPE_INT32: dbus_message_iter_get_basic (&value, &number); return (double) number.i32;
        case DBUS_TYPE_UINT32: dbus_message_iter_get_basic (&value, &number); return (double) number.u32;
        case DBUS_TYPE_DOUBLE: dbus_message_iter_get_basic (&value, &number); return number.dbl;
        default: return std::nullopt;
    }
}

// Calls `visit (key, value)` for every entry of an a{sv} dictionary, with the value unwrapped from its variant.
template <typename Visitor>
void forEachEntry (DBusMessageIter& dictionary, Visitor&& visit)
{
    if (dbus_message_iter_get_arg_type (&dictionary) != DBUS_TYPE_ARRAY)
        return;

    DBusMessageIter entry;
    dbus_message_iter_recurse (&dictionary, &entry);
    while (dbus_message_iter_get_arg_type (&entry) == DBUS_TYPE_DICT_ENTRY)
    {
        DBusMessageIter pair;
        dbus_message_iter_recurse (&entry, &pair);
        const auto key = readString (pair);
        if (dbus_message_iter_next (&pair) && dbus_message_iter_get_arg_type (&pair) == DBUS_TYPE_VARIANT)
        {
            DBusMessageIter value;
            dbus_message_iter_recurse (&pair, &value);
            visit (key, value);
        }
        dbus_message_iter_next (&entry);
    }
}
} // namespace

MprisPlayerReader::~MprisPlayerReader()
{
    disconnect();
}

bool MprisPlayerReader::connect()
{
    disconnect();

    const auto address = sessionBusAddress();
    if (address.empty())
        return false;

    DBusError error;
    dbus_error_init (&error);
    connection = dbus_connection_open_private (address.c_str(), &error);
    if (connection == nullptr || ! dbus_bus_register (connection, &error))
    {
        dbus_error_free (&error);
        disconnect();
        return false;
    }

    // The helper decides itself what a lost bus means; the library must not end the process.
    dbus_connection_set_exit_on_disconnect (connection, FALSE);

    dbus_bus_add_match (connection,
                        "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                        "path='/org/mpris/MediaPlayer2'",
                        nullptr);
    dbus_bus_add_match (connection, "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'", nullptr);
    dbus_bus_add_match (connection,
                        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                        "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'",
                        nullptr);
    dbus_connection_flush (connection);
    return true;
}

bool MprisPlayerReader::isConnected() const
{
    return connection != nullptr && dbus_connection_get_is_connected (connection);
}

void MprisPlayerReader::disconnect()
{
    if (connection != nullptr)
    {
        dbus_connection_close (connection);
        dbus_connection_unref (connection);
        connection = nullptr;
    }
}

std::optional<MprisPlayerReader::PlayerState> MprisPlayerReader::readNowPlaying()
{
    if (! isConnected())
        return std::nullopt;

    MessageRef reply { call (connection, dbus_message_new_method_call ("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                       "org.freedesktop.DBus", "ListNames")) };
    if (reply.message == nullptr)
        return std::nullopt;

    std::vector<std::string> players;
    DBusMessageIter names;
    if (dbus_message_iter_init (reply.message, &names) && dbus_message_iter_get_arg_type (&names) == DBUS_TYPE_ARRAY)
    {
        DBusMessageIter name;
        dbus_message_iter_recurse (&names, &name);
        while (dbus_message_iter_get_arg_type (&name) == DBUS_TYPE_STRING)
        {
            const auto text = readString (name);
            if (text.rfind (playerPrefix, 0) == 0)
                players.push_back (text);
            dbus_message_iter_next (&name);
        }
    }
    std::sort (players.begin(), players.end());

    std::optional<PlayerState> paused;
    for (const auto& busName : players)
    {
        auto state = readPlayer (busName);
        if (! state || state->title.empty())
            continue;
        if (state->playing)
            return state;
        if (! paused)
            paused = state;
    }
    return paused;
}

std::optional<MprisPlayerReader::PlayerState> MprisPlayerReader::readPlayer (const std::string& busName)
{
    auto* request = dbus_message_new_method_call (busName.c_str(), playerPath, "org.freedesktop.DBus.Properties", "GetAll");
    if (request == nullptr)
        return std::nullopt;

    const char* interface = "org.mpris.MediaPlayer2.Player";
    dbus_message_append_args (request, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);

    MessageRef reply { call (connection, request) };
    DBusMessageIter properties;
    if (reply.message == nullptr || ! dbus_message_iter_init (reply.message, &properties))
        return std::nullopt;

    PlayerState state;
    state.busName = busName;
    std::string status;

    forEachEntry (properties, [&] (const std::string& key, DBusMessageIter& value) {
        if (key == "PlaybackStatus")
            status = readString (value);
        else if (key == "Position")
        {
            if (const auto microseconds = readNumber (value))
            {
                state.position = std::max (*microseconds / 1.0e6, 0.0);
                state.hasPosition = true;
            }
        }
        else if (key == "Metadata")
        {
            forEachEntry (value, [&] (const std::string& field, DBusMessageIter& item) {
                if (field == "xesam:title")
                    state.title = readString (item);
                else if (field == "xesam:artist")
                    state.artist = readNames (item);
                else if (field == "xesam:album")
                    state.album = readString (item);
                else if (field == "mpris:artUrl")
                    state.artUrl = readString (item);
                else if (field == "mpris:length")
                    state.length = std::max (readNumber (item).value_or (0.0) / 1.0e6, 0.0);
            });
        }
    });

    if (status != "Playing" && status != "Paused")
        return std::nullopt;

    state.playing = status == "Playing";
    return state;
}

bool MprisPlayerReader::waitForActivity (int timeoutMs)
{
    if (! isConnected())
        return false;

    // Signals that came in during the last reading count at once.
    bool queued = false;
    while (auto* message = dbus_connection_pop_message (connection))
    {
        dbus_message_unref (message);
        queued = true;
    }

    if (! queued && ! dbus_connection_read_write (connection, timeoutMs))
        return false;

    while (auto* message = dbus_connection_pop_message (connection))
        dbus_message_unref (message);

    return isConnected();
}
