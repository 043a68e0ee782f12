/*
 * Plays the part of a media player on D-Bus, so that a reader of such players can be tested
 * without a real one. The constructor connects and claims the bus name; only if it gets the name
 * does it start a thread, which from then on does the bus traffic. The test's calls merely store a
 * track or raise a flag, and the thread acts on them in its next pass. The destructor stops the
 * thread before it closes the connection.
 */
#pragma once

#include <dbus/dbus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace brisolan::test
{
// A media player on the session bus named by DBUS_SESSION_BUS_ADDRESS, speaking as much MPRIS as the
// bridge reads: the player's properties through GetAll and a PropertiesChanged signal on each change.
class FakeMprisPlayer
{
public:
    // Times are in seconds here and turned into whole microseconds when they are sent.
    struct Track
    {
        std::string title, artist, album, artUrl;
        double lengthSeconds = 0.0;
        double positionSeconds = 0.0;
        std::string status = "Playing";
    };

    explicit FakeMprisPlayer (const std::string& playerName = "brisolantest")
        : busName ("org.mpris.MediaPlayer2." + playerName)
    {
        DBusError error;
        dbus_error_init (&error);
        // A private connection belongs to this object alone, so several players can live in one
        // process and the destructor may close it; a shared one must not be closed by its users.
        connection = dbus_bus_get_private (DBUS_BUS_SESSION, &error);
        if (connection != nullptr)
        {
            // libdbus otherwise ends the whole process when a bus connection is lost.
            dbus_connection_set_exit_on_disconnect (connection, FALSE);
            // Without queueing, a name that is already taken is refused at once instead of being
            // granted later. The refusal is a reply code, not an error, so the text for it is made
            // below.
            const auto reply = dbus_bus_request_name (connection, busName.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
            owned = reply == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
            if (! owned && ! dbus_error_is_set (&error))
                problem = "the bus answered " + std::to_string (reply) + " to the name request";
        }
        // The error owns its strings, so they are copied before it is freed.
        if (dbus_error_is_set (&error))
            problem = std::string (error.name) + ": " + (error.message != nullptr ? error.message : "");
        dbus_error_free (&error);

        // Started last, when the connection and the result are settled; the thread then reads them
        // without a lock.
        if (owned)
            server = std::thread ([this] { serve(); });
    }

    ~FakeMprisPlayer()
    {
        // The order matters: the thread uses the connection until it has been joined. A private
        // connection has to be closed before its last reference is dropped.
        stopping.store (true);
        if (server.joinable())
            server.join();
        if (connection != nullptr)
        {
            dbus_connection_close (connection);
            dbus_connection_unref (connection);
        }
    }

    // Tells how the constructor fared; quit() does not change it.
    bool isOnBus() const { return owned; }
    // Why it is not, as libdbus said it.
    const std::string& whyNotOnBus() const { return problem; }

    void play (const Track& next)
    {
        {
            // The track is stored before the flag is raised, so a thread that sees the flag also
            // finds the new track. Two quick calls may give one announcement, and a query then
            // returns the later track.
            const std::lock_guard<std::mutex> guard (mutex);
            track = next;
        }
        changed.store (true);
    }

    // Leaves the bus, as a player does when it quits.
    void quit() { quitRequested.store (true); }

private:
    void serve()
    {
        while (! stopping.load())
        {
            // Waits up to 20 ms for traffic, which is also about how long a raised flag can go
            // unnoticed on a quiet bus. It only moves bytes; the messages are taken from the queue
            // by hand below.
            dbus_connection_read_write (connection, 20);
            while (auto* message = dbus_connection_pop_message (connection))
            {
                answer (message);
                dbus_message_unref (message);
            }

            // The flag is cleared before the signal is built, so a play() that comes in meanwhile
            // raises it again and is announced in the next pass.
            if (changed.exchange (false))
                announceChange();

            // Checked after the change, so a track and a quit seen in the same pass go out in that
            // order. Only the name is given up: the connection stays open and the loop runs on.
            if (quitRequested.exchange (false))
            {
                DBusError error;
                dbus_error_init (&error);
                dbus_bus_release_name (connection, busName.c_str(), &error);
                dbus_error_free (&error);
            }
        }
    }

    void answer (DBusMessage* message)
    {
        // Signals and replies also arrive here, and they must not be answered.
        if (dbus_message_get_type (message) != DBUS_MESSAGE_TYPE_METHOD_CALL)
            return;

        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call (message, "org.freedesktop.DBus.Properties", "GetAll")
            && dbus_message_has_path (message, "/org/mpris/MediaPlayer2"))
        {
            // The text stays the property of the message, which serve() releases only after this
            // method returns. A query for another interface gets an empty dictionary, not an
            // error.
            const char* interface = "";
            dbus_message_get_args (message, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
            reply = dbus_message_new_method_return (message);
            appendProperties (reply, std::string (interface) == "org.mpris.MediaPlayer2.Player");
        }
        else
        {
            reply = dbus_message_new_error (message, DBUS_ERROR_UNKNOWN_METHOD, "not offered by the fake player");
        }

        // Sending takes a reference of its own, so ours is dropped below; the flush puts the reply
        // on the wire now.
        dbus_connection_send (connection, reply, nullptr);
        dbus_connection_flush (connection);
        dbus_message_unref (reply);
    }

    static void appendText (DBusMessageIter& dictionary, const char* key, const std::string& value)
    {
        DBusMessageIter entry, variant;
        // libdbus wants the address of the value, for a string the address of a char pointer, so
        // the pointer needs a variable. Containers are closed in reverse order of opening.
        const char* text = value.c_str();
        dbus_message_iter_open_container (&dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic (&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container (&entry, DBUS_TYPE_VARIANT, "s", &variant);
        dbus_message_iter_append_basic (&variant, DBUS_TYPE_STRING, &text);
        dbus_message_iter_close_container (&entry, &variant);
        dbus_message_iter_close_container (&dictionary, &entry);
    }

    static void appendMicroseconds (DBusMessageIter& dictionary, const char* key, double seconds)
    {
        DBusMessageIter entry, variant;
        // 2.5 seconds become 2500000; any fraction of a microsecond is cut off.
        const auto value = (dbus_int64_t) (seconds * 1.0e6);
        dbus_message_iter_open_container (&dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic (&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container (&entry, DBUS_TYPE_VARIANT, "x", &variant);
        dbus_message_iter_append_basic (&variant, DBUS_TYPE_INT64, &value);
        dbus_message_iter_close_container (&entry, &variant);
        dbus_message_iter_close_container (&dictionary, &entry);
    }

    static void appendNames (DBusMessageIter& dictionary, const char* key, const std::string& name)
    {
        DBusMessageIter entry, variant, list;
        // MPRIS defines the artist as a list, so the one string is sent as its single entry, even
        // when it is empty or names several artists.
        const char* text = name.c_str();
        dbus_message_iter_open_container (&dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic (&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container (&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container (&variant, DBUS_TYPE_ARRAY, "s", &list);
        dbus_message_iter_append_basic (&list, DBUS_TYPE_STRING, &text);
        dbus_message_iter_close_container (&variant, &list);
        dbus_message_iter_close_container (&entry, &variant);
        dbus_message_iter_close_container (&dictionary, &entry);
    }

    void appendProperties (DBusMessage* reply, bool playerInterface)
    {
        Track now;
        {
            // The copy keeps the lock short and makes all the values of one reply come from the
            // same track.
            const std::lock_guard<std::mutex> guard (mutex);
            now = track;
        }

        DBusMessageIter arguments, properties;
        dbus_message_iter_init_append (reply, &arguments);
        // Opened and closed for any interface, so the reply has the same signature even with no
        // entries.
        dbus_message_iter_open_container (&arguments, DBUS_TYPE_ARRAY, "{sv}", &properties);
        if (playerInterface)
        {
            appendText (properties, "PlaybackStatus", now.status);
            appendMicroseconds (properties, "Position", now.positionSeconds);

            DBusMessageIter entry, variant, metadata;
            const char* key = "Metadata";
            dbus_message_iter_open_container (&properties, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic (&entry, DBUS_TYPE_STRING, &key);
            dbus_message_iter_open_container (&entry, DBUS_TYPE_VARIANT, "a{sv}", &variant);
            // The metadata is a dictionary inside a variant of the outer one, with the same entry
            // type, so the append helpers serve both levels.
            dbus_message_iter_open_container (&variant, DBUS_TYPE_ARRAY, "{sv}", &metadata);
            appendText (metadata, "xesam:title", now.title);
            appendNames (metadata, "xesam:artist", now.artist);
            appendText (metadata, "xesam:album", now.album);
            appendMicroseconds (metadata, "mpris:length", now.lengthSeconds);
            // A track without art leaves the key out instead of sending an empty address.
            if (! now.artUrl.empty())
                appendText (metadata, "mpris:artUrl", now.artUrl);
            dbus_message_iter_close_container (&variant, &metadata);
            dbus_message_iter_close_container (&entry, &variant);
            dbus_message_iter_close_container (&properties, &entry);
        }
        dbus_message_iter_close_container (&arguments, &properties);
    }

    void announceChange()
    {
        auto* signal = dbus_message_new_signal ("/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "PropertiesChanged");
        const char* interface = "org.mpris.MediaPlayer2.Player";
        DBusMessageIter arguments, changedProperties, invalidated;
        dbus_message_iter_init_append (signal, &arguments);
        dbus_message_iter_append_basic (&arguments, DBUS_TYPE_STRING, &interface);
        // The signal carries no new values: this dictionary stays empty but must be present, and
        // the names go into the list of invalidated properties. A listener has to fetch the values
        // itself, which brings it to answer().
        dbus_message_iter_open_container (&arguments, DBUS_TYPE_ARRAY, "{sv}", &changedProperties);
        dbus_message_iter_close_container (&arguments, &changedProperties);
        dbus_message_iter_open_container (&arguments, DBUS_TYPE_ARRAY, "s", &invalidated);
        for (const char* name : { "Metadata", "PlaybackStatus" })
            dbus_message_iter_append_basic (&invalidated, DBUS_TYPE_STRING, &name);
        dbus_message_iter_close_container (&arguments, &invalidated);
        dbus_connection_send (connection, signal, nullptr);
        dbus_connection_flush (connection);
        dbus_message_unref (signal);
    }

    std::string busName;
    DBusConnection* connection = nullptr;
    bool owned = false;
    std::string problem;
    std::mutex mutex;
    Track track;
    // Raised on the test's thread and read on the serving thread; the mutex guards the track
    // alone.
    std::atomic<bool> changed { false }, quitRequested { false }, stopping { false };
    std::thread server;
};
} // namespace brisolan::test
