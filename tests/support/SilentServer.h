#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace brisolan::test
{
// A server on 127.0.0.1 that takes connections, reads what arrives and never answers: a request to it
// waits for its own time-out unless its client aborts it. It counts the connections it took and those
// their clients have closed since.
class SilentServer
{
public:
    SilentServer()
    {
        if (listener.createListener (0, "127.0.0.1"))
            port = listener.getBoundPort();
        thread = std::thread ([this] { run(); });
    }

    ~SilentServer()
    {
        stopping.store (true);
        thread.join();
        listener.close();
    }

    SilentServer (const SilentServer&) = delete;
    SilentServer& operator= (const SilentServer&) = delete;

    bool isRunning() const { return port > 0; }
    int getPort() const { return port; }
    int connectionsTaken() const { return taken.load(); }
    int connectionsClosedByClients() const { return closed.load(); }

private:
    void run()
    {
        std::vector<std::unique_ptr<juce::StreamingSocket>> open;

        while (! stopping.load() && isRunning())
        {
            if (listener.waitUntilReady (true, 10) == 1)
                if (auto* connection = listener.waitForNextConnection())
                {
                    open.emplace_back (connection);
                    taken.fetch_add (1);
                }

            for (auto& connection : open)
            {
                if (connection == nullptr || connection->waitUntilReady (true, 0) != 1)
                    continue;

                char ignored[512];
                if (connection->read (ignored, (int) sizeof (ignored), false) <= 0)
                {
                    connection.reset();
                    closed.fetch_add (1);
                }
            }
        }
    }

    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> taken { 0 }, closed { 0 };
    std::thread thread;
};
} // namespace brisolan::test
