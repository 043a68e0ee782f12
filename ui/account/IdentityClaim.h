#pragma once

#include "account/AuthTaskDispatcher.h"
#include "account/SocialSignIn.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// Connecting a provider identity to the existing account of its e-mail: the password log-in that proves
// the account (with its second factor when the server asks for one), the link, and a fresh credential
// from the provider where the link needs one. The form feeds it events and carries out the requests each
// returns, in order; it holds no window and sends nothing itself.
class IdentityClaim
{
public:
    enum class State
    {
        idle,           // no claim and no code asked for
        password,       // the claim dialog waits for the password
        loggingIn,
        secondFactor,   // the code dialog is open for the claim's log-in
        codeOnly,       // the code dialog stays open after the claim was dropped
        linking,
        credential      // the provider is asked for a fresh credential
    };

    struct Claim
    {
        social::Provider provider = social::Provider::Google;
        social::NativeCredential credential;
        juce::String email;
        juce::String password;
        bool reauthAttempted = false;
        bool freshCredential = false;
    };

    struct Request
    {
        enum class Kind
        {
            showClaimDialog,    // provider, email
            closeClaimDialog,   // the typed password goes with it
            showClaimError,     // text (empty: no error)
            setClaimBusy,
            logIn,              // email, password
            storeLogin,         // accessToken, refreshToken: the proving log-in is a sign-in of its own
            link,               // provider, credential, password, fresh
            obtainCredential,   // provider
            openCodeDialog,     // email
            sendCode,           // email
            verifyCode,         // email, code
            closeCodeDialog,
            showError,          // text, on the form
            endBusy,            // the social area is free again
            finishWithLogin,    // email, fullName: signs in with the stored log-in's tokens
            signInWith          // accessToken, refreshToken, email: the verified code's tokens
        };

        Request (Kind k) : kind (k) {}

        Kind kind;
        social::Provider provider = social::Provider::Google;
        social::NativeCredential credential;
        juce::String email, password, text, accessToken, refreshToken, fullName, code;
        bool fresh = false;
    };

    using Requests = std::vector<Request>;

    // Texts come through `translate` (the interface's language by default).
    explicit IdentityClaim (std::function<juce::String (const char* key)> translate = {});

    Requests begin (const social::SignInResult& accountExists);
    Requests passwordEntered (const juce::String& password);
    Requests claimCancelled();
    Requests loginAnswered (bool ok, const juce::String& answer);
    Requests credentialAnswered (bool ok, bool cancelled, const social::NativeCredential&, const juce::String& message);
    Requests linkAnswered (const AuthTaskDispatcher::SocialAuthResult& answer);
    Requests codeEntered (const juce::String& code);
    Requests codeSendFailed (const juce::String& message);
    Requests codeAnswered (bool ok, const juce::String& answer);
    Requests codeCancelled();
    // Drops the claim and the code dialog, as when the user leaves the sign-in page.
    Requests abandon();

    State getState() const noexcept;
    const Claim* getClaim() const noexcept { return claim.get(); }
    const juce::String& getCodeEmail() const noexcept { return codeEmail; }

private:
    void endClaim (Requests&);
    void continueAfterLogin (Requests&);
    void showClaimError (Requests&, const juce::String& text);
    void showError (Requests&, const juce::String& text);
    juce::String named (const char* key) const;

    std::function<juce::String (const char*)> translate;
    std::unique_ptr<Claim> claim;
    juce::String codeEmail;
    State claimPhase = State::idle;
    bool codeDialogOpen = false;
    bool credentialAfterRejectedProof = false;

    JUCE_DECLARE_NON_COPYABLE (IdentityClaim)
};
