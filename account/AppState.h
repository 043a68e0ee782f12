#pragma once

#include <atomic>

// The process-wide logged-in flag; only LoginUtilities::setLoggedInState writes it.
class AppState
{
public:
    static AppState& getInstance();

    bool isLoggedIn() const noexcept { return loggedIn.load(); }
    bool exchangeLoggedIn (bool state) noexcept { return loggedIn.exchange (state); }

private:
    AppState() = default;
    std::atomic<bool> loggedIn { false };
};
