/*
 * Turns signals into a call from the event loop through a pipe: the handler writes a byte, and the
 * loop drains the pipe and calls quit. The pipe is ready before the handlers are installed, and
 * the earlier handlers are back before it is closed.
 */
#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int handledSignals[] = { SIGTERM, SIGINT, SIGHUP };
std::atomic<int> signalPipe { -1 };
struct sigaction earlierActions[std::size (handledSignals)];

static_assert (std::atomic<int>::is_always_lock_free, "the handler reads the pipe without a lock");

extern "C" void writeQuitByte (int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const auto savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (signalPipe.load(), &byte, 1);
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals (std::function<void()> onQuit) : quit (std::move (onQuit))
{
    int ends[2];
    // Without a pipe no handler is installed, and the signals keep their earlier handling.
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipe = writeEnd;

#if JUCE_LINUX
    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        char bytes[64];
        // Draining merges signals that arrived together into one call; the non-blocking end makes
        // the last read() return instead of waiting.
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}
        if (quit)
            quit();
    });
#endif

    struct sigaction action {};
    action.sa_handler = writeQuitByte;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size (handledSignals); ++i)
        sigaction (handledSignals[i], &action, &earlierActions[i]);
    installed = true;
}

QuitSignals::~QuitSignals()
{
    if (installed)
        for (size_t i = 0; i < std::size (handledSignals); ++i)
            sigaction (handledSignals[i], &earlierActions[i], nullptr);

    if (readEnd < 0)
        return;
#if JUCE_LINUX
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
#endif
    signalPipe = -1;
    ::close (readEnd);
    ::close (writeEnd);
}
