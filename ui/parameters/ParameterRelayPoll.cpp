#include "ui/parameters/ParameterRelayPoll.h"

#include <algorithm>

void ParameterRelayPoll::add (Client& client)
{
    clients.push_back (&client);

    if (! poll.isRunning())
        poll.start (intervalMs);
}

void ParameterRelayPoll::remove (Client& client)
{
    const auto found = std::find (clients.begin(), clients.end(), &client);

    if (found == clients.end())
        return;

    // During a delivery the list keeps its indices; the gap is closed once the delivery is over.
    if (delivering)
        *found = nullptr;
    else
        clients.erase (found);
}

void ParameterRelayPoll::deliverAll()
{
    if (delivering || ! anyPending.exchange (false))
        return;

    delivering = true;

    // A delivery may add or remove clients (a control that rebuilds a panel).
    for (size_t i = 0; i < clients.size(); ++i)
        if (auto* client = clients[i])
            client->deliverPending();

    delivering = false;
    clients.erase (std::remove (clients.begin(), clients.end(), nullptr), clients.end());
}
