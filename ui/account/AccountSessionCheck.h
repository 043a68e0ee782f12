#pragma once

#include <functional>

class AuthLandingOverlay;

// Checks the signed-in session against the account server for the account drawer and tells apart a
// rejected session from a server that could not be reached.
class AccountSessionCheck
{
public:
    enum class Outcome
    {
        confirmed, // the server accepted the token (possibly after one refresh)
        offline,   // no answer, or an answer that says nothing about the token: keep the session
        rejected   // the server refused the session and a refresh did not rescue it
    };

    // Message thread; the answer comes on the message thread and is dropped when the overlay is gone.
    static void run (AuthLandingOverlay& overlay, std::function<void (Outcome)> done);
};
