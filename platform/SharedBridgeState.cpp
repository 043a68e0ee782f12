/*
 * Keeps the bridge client's most recent report as one record that pollers can copy out at a time
 * of their choosing. startIfNeeded() connects the client's callbacks to store() and clear() and
 * then starts it; from there reports come in through those two and go out through latestAt(). The
 * record, its timestamp and the flag saying that it is filled change together under one lock.
 */
#include "platform/SharedBridgeState.h"

#include "platform/PictureDecoder.h"

namespace
{
int base64Value (juce::juce_wchar c)
{
    if (c >= 'A' && c <= 'Z') return (int) (c - 'A');
    if (c >= 'a' && c <= 'z') return (int) (c - 'a') + 26;
    if (c >= '0' && c <= '9') return (int) (c - '0') + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// One above the six-bit values 0 to 63, so padding can sit in a group beside them and still pass
// the test that drops negative values.
constexpr int pad = 64;
} // namespace

SharedBridgeState::~SharedBridgeState()
{
    // The reader thread is gone before the record and its lock are released.
    client.stop();
}

SharedBridgeState& SharedBridgeState::instance()
{
    static SharedBridgeState state;
    return state;
}

void SharedBridgeState::startIfNeeded()
{
    {
        const juce::ScopedLock sl (lock);
        if (started)
            return;

        started = true;
        client.onMetadata = [this] (const MediaBridgeClient::Metadata& record) { store (record); };
        client.onNothingPlaying = [this] { clear(); };
    }

    // Called after the lock is released, so a callback arriving on another thread meanwhile can
    // enter store() or clear(). The handlers are already set by then, so the first report finds
    // them.
    client.start();
}

bool SharedBridgeState::hasStarted() const
{
    const juce::ScopedLock sl (lock);
    return started;
}

double SharedBridgeState::advancedElapsed (double elapsed, double duration, double timestamp, double now)
{
    // With elapsed 10, timestamp 100 and now 105 the position is 15, or 12 if the duration is 12.
    // A clock that reads 95 adds nothing and gives 10. A duration of 0 counts as unknown and sets
    // no cap.
    auto position = std::max (now - timestamp, 0.0) + elapsed;
    if (duration > 0.0 && position > duration)
        position = duration;
    return std::max (position, 0.0);
}

NowPlayingMetadata SharedBridgeState::latestAt (double now) const
{
    const juce::ScopedLock sl (lock);
    // Advancing a copy leaves the stored position as reported, so repeated polls don't add up the
    // same seconds.
    auto record = latest;
    if (hasMetadata && record.playing && timestamp > 0.0)
        record.elapsed = advancedElapsed (record.elapsed, record.duration, timestamp, now);
    return record;
}

void SharedBridgeState::store (const MediaBridgeClient::Metadata& record)
{
    NowPlayingMetadata next;
    next.title = record.title;
    next.artist = record.artist;
    next.album = record.album;
    next.bundleId = record.bundleId;
    next.duration = record.duration;
    next.elapsed = record.elapsed;
    next.playing = record.playing;

    if (record.artwork.isNotEmpty())
    {
        // Decoding runs before the lock is taken, so pollers don't wait for a picture.
        const auto bytes = decodeArtwork (record.artwork);
        if (bytes.getSize() > 0)
            next.artwork = PictureDecoder::decode (bytes.getData(), bytes.getSize());
    }

    const juce::ScopedLock sl (lock);
    // The album is not compared. Two records with neither title nor artist don't count as the same
    // track, so an unnamed one can't inherit a picture.
    const bool sameTrack = next.title == latest.title && next.artist == latest.artist
                           && (next.title.isNotEmpty() || next.artist.isNotEmpty());
    if (! next.artwork.isValid() && sameTrack)
        next.artwork = latest.artwork;

    latest = std::move (next);
    timestamp = record.timestamp;
    hasMetadata = true;
}

void SharedBridgeState::clear()
{
    const juce::ScopedLock sl (lock);
    latest = {};
    timestamp = 0.0;
    hasMetadata = false;
}

juce::MemoryBlock SharedBridgeState::decodeArtwork (const juce::String& text)
{
    juce::MemoryOutputStream out;
    int group[4];
    int filled = 0;
    bool padSeen = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Once padding was seen, only further '=' characters enter the group; the rest become -1
        // and are skipped.
        int value = c == '=' ? pad : (padSeen ? -1 : base64Value (c));
        if (value < 0)
            continue;

        padSeen = padSeen || value == pad;
        group[filled++] = value;
        if (filled < 4)
            continue;

        filled = 0;
        // This gives up the bytes of earlier groups too, not just this one.
        if (group[0] == pad || group[1] == pad)
            return {};

        // "TWFu" fills the group with 19, 22, 5 and 46, which become the bytes 77, 97 and 110.
        // "TQ==" gives 19, 16 and two pads, so only 77 is written.
        out.writeByte ((char) ((group[0] << 2) | (group[1] >> 4)));
        if (group[2] != pad)
            out.writeByte ((char) (((group[1] & 0x0f) << 4) | (group[2] >> 2)));
        if (group[2] != pad && group[3] != pad)
            out.writeByte ((char) (((group[2] & 0x03) << 6) | group[3]));
    }

    return out.getMemoryBlock();
}
