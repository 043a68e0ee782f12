#include "ui/account/AccountSessionCheck.h"

#include "account/AuthTaskDispatcher.h"
#include "account/TaskManager.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/account/AuthLandingOverlay.h"

void AccountSessionCheck::run (AuthLandingOverlay& overlay, std::function<void (Outcome)> done)
{
    const auto token = overlay.getLoginUtilities().accessToken;
    auto* auth = TaskManager::getInstance().auth();
    if (token.isEmpty() || auth == nullptr)
    {
        if (done)
            done (token.isEmpty() ? Outcome::rejected : Outcome::offline);
        return;
    }

    juce::Component::SafePointer<AuthLandingOverlay> safe (&overlay);
    auth->validateToken (token, [safe, done] (AuthTaskDispatcher::TokenCheck verdict)
    {
        MessageThreadCall::post (safe, [done, verdict] (AuthLandingOverlay& shown)
        {
            if (! done)
                return;

            using Check = AuthTaskDispatcher::TokenCheck;
            if (verdict == Check::valid)
                return done (Outcome::confirmed);
            if (verdict == Check::unknown)
                return done (Outcome::offline);

            // A rejection: the session's own check makes the one refresh attempt before giving up.
            shown.validateTokenAsync ([done] (bool accepted) { done (accepted ? Outcome::confirmed : Outcome::rejected); });
        });
    });
}
