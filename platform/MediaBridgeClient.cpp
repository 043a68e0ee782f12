/*
 * Starts the helper, reads its output through a pipe on the reader thread and turns its lines into
 * callbacks. start() picks a folder, spawns the process and starts the thread; readLoop() cuts the
 * bytes into lines, and handleLine() sends the first to checkFirstLine() and later ones to
 * onNothingPlaying or handleRecordLine(). The pipe and the first-line flags are plain members that
 * start() sets before the thread runs, while running, stopRequested and bridgePid are atomic
 * because both threads use them. A run ends through stop(), or by itself when the pipe closes or
 * the first line is refused.
 */
#include "platform/MediaBridgeClient.h"

#include "platform/linux/BridgeProcess.h"
#include "platform/text/BoundedJson.h"
#include "platform/text/OutsideText.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace
{
// Infinity and NaN become 0, so the times in a record stay finite. An absent property is a void
// var and converts to 0 as well.
double finiteOrZero (const juce::var& value)
{
    const auto number = static_cast<double> (value);
    return std::isfinite (number) ? number : 0.0;
}

void addCandidate (juce::Array<juce::File>& list, const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return;

    // An executable in /opt/app/Resources yields the same folder for both candidates; the second
    // is skipped here.
    for (const auto& existing : list)
        if (existing.getFullPathName().equalsIgnoreCase (folder.getFullPathName()))
            return;

    list.add (folder);
}
} // namespace

MediaBridgeClient::MediaBridgeClient()
    : searchFolders (defaultSearchFolders (juce::File::getSpecialLocation (juce::File::currentExecutableFile))),
      readerThread (std::make_unique<ReaderThread> (*this))
{
}

MediaBridgeClient::~MediaBridgeClient()
{
    stop();
}

juce::Array<juce::File> MediaBridgeClient::defaultSearchFolders (const juce::File& executable)
{
    // The module's own folders only: "Contents/Resources/MediaBridge" of a bundle, or "MediaBridge" beside
    // the executable. The user's shared data folder is never searched: a helper anybody can drop there
    // would run inside every host that loads the plug-in.
    juce::Array<juce::File> list;
    const auto folder = executable.getParentDirectory();
    // For /opt/x/bin/app the list is /opt/x/Resources/MediaBridge, then /opt/x/bin/MediaBridge.
    addCandidate (list, folder.getParentDirectory().getChildFile ("Resources").getChildFile (folderName));
    addCandidate (list, folder.getChildFile (folderName));
    return list;
}

// A helper that exists but fails isTrustedExecutable() does not end the search; the next folder is
// tried. A default File means that none qualified.
juce::File MediaBridgeClient::findBridgeFolder (const juce::Array<juce::File>& candidates)
{
    for (const auto& folder : candidates)
    {
        const auto helper = folder.getChildFile (helperName);
        if (helper.existsAsFile() && BridgeProcess::isTrustedExecutable (helper))
            return folder;
    }
    return {};
}

void MediaBridgeClient::start()
{
    if (running.load())
        return;

    const auto folder = findBridgeFolder (searchFolders);
    if (folder == juce::File())
    {
        setStatus ("helper not found in any search path");
        return;
    }

    // A reader left from an earlier, ended run is finished before its pipe is replaced.
    readerThread->stopThread (2000);
    closePipe();

    const auto started = BridgeProcess::start (folder.getChildFile (helperName), { "stream" });
    if (started.pid <= 0)
    {
        setStatus ("posix_spawn() failed, errno=" + juce::String (started.error) + " ("
                   + juce::String::fromUTF8 (std::strerror (started.error)) + ")");
        return;
    }

    bridgeFolder = folder;
    pipe = started.outputFd;
    // Kept apart from bridgePid, which is reset to -1 by whoever ends the process; this copy
    // remains for comparing with the first line.
    spawnedPid = started.pid;
    bridgePid.store (started.pid);
    awaitingFirstLine = true;
    firstLineRejected = false;
    stopRequested.store (false);
    running.store (true);
    setStatus ("starting, helper pid=" + juce::String (started.pid) + " from \"" + folder.getFullPathName() + "\"");

    // Comes last: the reader uses the members set above without a lock.
    readerThread->startThread();
}

void MediaBridgeClient::stop()
{
    // After a run that ended by itself, running is false but the pipe is still open, so both are
    // tested before there is nothing to do.
    if (! running.load() && pipe < 0)
        return;

    // The flag goes up before the helper is ended, so the reader takes the closing pipe for a
    // requested stop and leaves the status alone. The pipe is closed only after the thread has
    // stopped; otherwise the reader could poll a descriptor number already reused for something
    // else.
    stopRequested.store (true);
    endBridgeProcess();
    readerThread->stopThread (2000);
    closePipe();
    running.store (false);
}

juce::String MediaBridgeClient::getStatus() const
{
    // The copy is made under the lock because the reader thread may be assigning a new status.
    const juce::ScopedLock sl (statusLock);
    return status;
}

void MediaBridgeClient::setStatus (const juce::String& text)
{
    const juce::ScopedLock sl (statusLock);
    status = text;
}

void MediaBridgeClient::endBridgeProcess()
{
    // Whoever takes the process id ends and reaps the process; until it is reaped its id cannot be reused.
    const auto pid = bridgePid.exchange (-1);
    if (pid > 0)
        BridgeProcess::terminate (pid);
}

void MediaBridgeClient::closePipe()
{
    if (pipe >= 0)
    {
        ::close (pipe);
        pipe = -1;
    }
}

// A line counts only once its newline has arrived; bytes left over when the pipe closes are
// dropped.
void MediaBridgeClient::readLoop()
{
    std::string line;
    line.reserve (524288);
    bool discarding = false;
    bool keepReading = true;
    char chunk[8192];

    while (keepReading && ! stopRequested.load() && ! readerThread->threadShouldExit())
    {
        pollfd request { pipe, POLLIN, 0 };
        // The 10 ms limit lets the loop look at the stop flags while the helper is silent.
        const auto ready = ::poll (&request, 1, 10);
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;

        // A failed poll is treated like a failed read: a short sleep, so that a lasting error does
        // not spin, then another try.
        const auto count = ready < 0 ? -1 : ::read (pipe, chunk, sizeof (chunk));
        if (count == 0)
            break;

        if (count < 0)
        {
            if (errno != EINTR && errno != EAGAIN)
                juce::Thread::sleep (10);
            continue;
        }

        const char* begin = chunk;
        const char* end = chunk + count;
        // A chunk may hold several lines or a piece of one. From "{}", a newline and "{"ti", the
        // first pass handles "{}" and the second leaves the rest in the buffer for the next read.
        while (keepReading && begin < end)
        {
            const auto* newline = static_cast<const char*> (std::memchr (begin, '\n', (size_t) (end - begin)));
            const auto* stop = newline != nullptr ? newline : end;

            if (! discarding)
                line.append (begin, stop);

            // Tested after the append, so the buffer passes the limit by at most one chunk. The
            // rest of that line is then skipped up to its newline, where normal reading resumes.
            if (line.size() > maxLineBytes)
            {
                line.clear();
                discarding = true;
            }

            if (newline == nullptr)
                break;

            if (! discarding)
                keepReading = handleLine (line);

            line.clear();
            discarding = false;
            begin = newline + 1;
        }
    }

    // stop() does the cleanup in this case; the steps below are for a run that ended without it.
    if (stopRequested.load())
        return;

    // A refused first line has already set its own status, which is kept.
    if (awaitingFirstLine)
        setStatus ("spawn failed, pipe closed with no output (errno=" + juce::String (errno) + ")");
    else if (! firstLineRejected)
        setStatus ("helper exited unexpectedly");

    // The pipe stays open here; the next start() or stop() closes it after this thread has
    // finished.
    running.store (false);
    endBridgeProcess();
}

// False, which ends readLoop(), comes only from a refused first line. Later lines that are not
// usable are skipped and reading goes on.
bool MediaBridgeClient::handleLine (const std::string& bytes)
{
    // A line that is not whole, valid text counts as an empty one.
    const auto line = OutsideText::fromBytes (bytes.data(), bytes.size()).value_or (juce::String()).trim();

    if (awaitingFirstLine)
        return checkFirstLine (line);

    if (line.isEmpty() || ! line.startsWithChar ('{'))
        return true;

    if (line == "{}")
    {
        if (onNothingPlaying)
            onNothingPlaying();
        return true;
    }

    handleRecordLine (line);
    return true;
}

bool MediaBridgeClient::checkFirstLine (const juce::String& line)
{
    awaitingFirstLine = false;

    int pid = 0;
    if (line.startsWith (pidMarker))
    {
        // At most nine digits are accepted, so the value fits an int: a marker followed by 4321
        // gives 4321, while ten digits give 0 and are refused below.
        const auto digits = line.substring ((int) std::strlen (pidMarker)).trimStart().initialSectionContainingOnly ("0123456789");
        pid = digits.isNotEmpty() && digits.length() <= 9 ? digits.getIntValue() : 0;
    }

    // The line must name the process that was started; the id used to end it is the one spawned.
    if (pid <= 0 || pid != spawnedPid)
    {
        firstLineRejected = true;
        setStatus ("spawn failed, first line was \"" + line.substring (0, 127) + "\"");
        return false;
    }

    setStatus ("running, helper pid=" + juce::String (pid) + " from \"" + bridgeFolder.getFullPathName() + "\"");
    return true;
}

void MediaBridgeClient::handleRecordLine (const juce::String& line)
{
    const auto parsed = BoundedJson::parse (line, maxLineBytes);
    if (! parsed.isObject())
        return;

    Metadata record;
    record.title = parsed["title"].toString();
    // A track without a title runs neither callback.
    if (record.title.isEmpty())
        return;

    record.artist = parsed["artist"].toString();
    record.album = parsed["album"].toString();
    record.duration = finiteOrZero (parsed["duration"]);
    record.elapsed = finiteOrZero (parsed["elapsed"]);
    record.playing = static_cast<bool> (parsed["playing"]);
    record.bundleId = parsed["bundleId"].toString();
    record.timestamp = finiteOrZero (parsed["timestamp"]);
    record.artwork = parsed["artwork"].toString();

    if (onMetadata)
        onMetadata (record);
}
