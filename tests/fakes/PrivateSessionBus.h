#pragma once

#include "platform/linux/BridgeProcess.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace brisolan::test
{
// A D-Bus session bus of the test's own (what dbus-run-session starts), named in this process's
// DBUS_SESSION_BUS_ADDRESS for as long as it lives, so programs the test starts use it and never the
// user's bus.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        if (const char* previous = std::getenv ("DBUS_SESSION_BUS_ADDRESS"))
            previousAddress = previous;

        daemon = BridgeProcess::start (juce::File ("/usr/bin/dbus-daemon"),
                                       { "--session", "--nofork", "--nopidfile", "--print-address=1" });
        if (daemon.pid > 0)
            address = readAddress();

        if (! address.empty())
            setenv ("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }

    ~PrivateSessionBus()
    {
        BridgeProcess::terminate (daemon.pid);
        if (daemon.outputFd >= 0)
            ::close (daemon.outputFd);

        if (previousAddress.empty())
            unsetenv ("DBUS_SESSION_BUS_ADDRESS");
        else
            setenv ("DBUS_SESSION_BUS_ADDRESS", previousAddress.c_str(), 1);
    }

    bool isReady() const { return ! address.empty(); }
    const std::string& getAddress() const { return address; }

private:
    std::string readAddress()
    {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd request { daemon.outputFd, POLLIN, 0 };
            if (::poll (&request, 1, 50) <= 0)
                continue;

            char chunk[512];
            const auto count = ::read (daemon.outputFd, chunk, sizeof (chunk));
            if (count <= 0)
                return {};
            text.append (chunk, (size_t) count);

            // Other lines are the daemon's own messages.
            for (size_t start = 0, newline; (newline = text.find ('\n', start)) != std::string::npos; start = newline + 1)
                if (const auto line = text.substr (start, newline - start); line.rfind ("unix:", 0) == 0)
                    return line;
        }
        return {};
    }

    BridgeProcess::Started daemon;
    std::string address;
    std::string previousAddress;
};
} // namespace brisolan::test
