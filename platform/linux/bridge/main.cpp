// The now-playing bridge: reports the session's MPRIS media player as lines on standard output, the
// first naming this process, then "{}" or one JSON record per change. Runs until it is told to stop or
// its parent goes away.
#include "BridgeLineWriter.h"
#include "MprisPlayerReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace
{
double secondsSince1970()
{
    return std::chrono::duration<double> (std::chrono::system_clock::now().time_since_epoch()).count();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || std::strcmp (argv[1], "stream") != 0)
    {
        std::fprintf (stderr, "usage: %s stream\n", argv[0]);
        return 2;
    }

    const auto parent = getppid();
    BridgeLineWriter writer (stdout);
    if (! writer.writeProcessId ((long) getpid()))
        return 1;

    MprisPlayerReader reader;
    while (getppid() == parent)
    {
        if (! reader.isConnected() && ! reader.connect())
        {
            if (! writer.update (std::nullopt, secondsSince1970()))
                return 0;
            std::this_thread::sleep_for (std::chrono::seconds (2));
            continue;
        }

        if (! writer.update (reader.readNowPlaying(), secondsSince1970()))
            return 0;

        reader.waitForActivity (500);
        // A player that signals without pause is read at most ten times a second.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return 0;
}
