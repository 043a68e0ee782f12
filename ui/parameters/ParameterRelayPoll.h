#pragma once

#include "platform/pacing/Tick.h"

#include <atomic>
#include <vector>

// The one short poll of every relay of parameter changes in the process (held through a
// juce::SharedResourcePointer): a relay marks it pending from whichever thread changed a parameter, and its
// tick on the message thread hands each relay the chance to deliver. One timer for all of them keeps the
// message thread from waking once per relay. An open editor's frame source carries the poll's tick, so that
// it wakes the thread no more than the frames do.
class ParameterRelayPoll
{
public:
    static constexpr int intervalMs = 20;

    struct Client
    {
        virtual ~Client() = default;
        // Delivers what the client holds; message thread.
        virtual void deliverPending() = 0;
    };

    // Message thread; a client removed while the poll delivers is not called again.
    void add (Client& client);
    void remove (Client& client);

    // Any thread: wait-free.
    void markPending() noexcept { anyPending.store (true); }

    // Delivers now what is pending, as the tick does; message thread.
    void deliverAll();

    // The tick that delivers: an editor's frame source carries it while the editor is open.
    Tick& getTick() noexcept { return poll; }

private:
    std::vector<Client*> clients;
    std::atomic<bool> anyPending { false };
    bool delivering = false;
    Tick poll { [this] { deliverAll(); } };
};
