#pragma once

#include "platform/pacing/FrameDrivenPoll.h"

#include <atomic>
#include <vector>

// The one short poll of every relay of parameter changes in the process (held through a
// juce::SharedResourcePointer): a relay marks it pending from whichever thread changed a parameter, and its
// tick on the message thread hands each relay the chance to deliver. One timer for all of them keeps the
// message thread from waking once per relay. An open editor runs the poll from its display frames, so that
// it wakes the thread no more than the frames do (see FrameDrivenPoll).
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

    // A display frame of an editor delivers, and the poll's own timer rests; message thread.
    void frame() { poll.frame(); }
    // The editor whose frames delivered has gone: the poll's timer delivers again.
    void framesStopped() { poll.framesStopped(); }
    const FrameDrivenPoll& getPoll() const noexcept { return poll; }

private:
    std::vector<Client*> clients;
    std::atomic<bool> anyPending { false };
    bool delivering = false;
    FrameDrivenPoll poll { [this] { deliverAll(); } };
};
