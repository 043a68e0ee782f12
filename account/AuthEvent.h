#pragma once

// Account events; the payload of each travels as a juce::var beside it.
enum class AuthEvent
{
    TokenRefreshed = 1,       // { "token" }
    TokenRefreshFailed = 2,   // void
    TokenInvalid = 3,         // void
    LoggedInStateChanged = 4, // { "isLoggedIn" }
    LoginSucceeded = 5,       // { "token", "refresh_token", "needs2FA": false }
    LoginFailed = 6           // { "errorMessage" }
};
