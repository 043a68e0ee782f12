#include "ui/account/IdentityClaim.h"

#include "platform/text/BoundedJson.h"
#include "ui/account/AccountDialogText.h"

using Kind = IdentityClaim::Request::Kind;

IdentityClaim::IdentityClaim (std::function<juce::String (const char*)> translateKey)
    : translate (translateKey != nullptr ? std::move (translateKey) : [] (const char* key) { return AccountDialogText::tr (key); })
{
}

IdentityClaim::State IdentityClaim::getState() const noexcept
{
    if (claim == nullptr)
        return codeDialogOpen ? State::codeOnly : State::idle;

    return codeDialogOpen ? State::secondFactor : claimPhase;
}

juce::String IdentityClaim::named (const char* key) const
{
    const auto provider = claim != nullptr ? claim->provider : social::Provider::Google;
    return translate (key).replace ("{provider}", AccountDialogText::providerDisplayName (provider));
}

void IdentityClaim::showClaimError (Requests& out, const juce::String& text)
{
    Request request { Kind::showClaimError };
    request.text = text;
    out.push_back (request);
    claimPhase = State::password;
}

void IdentityClaim::showError (Requests& out, const juce::String& text)
{
    Request request { Kind::showError };
    request.text = text;
    out.push_back (request);
}

// Ends a claim whatever its outcome; the typed password goes with it.
void IdentityClaim::endClaim (Requests& out)
{
    if (claim == nullptr)
        return;

    claim->password = juce::String();
    claim.reset();
    claimPhase = State::idle;
    out.push_back ({ Kind::closeClaimDialog });
}

//==============================================================================
IdentityClaim::Requests IdentityClaim::begin (const social::SignInResult& result)
{
    Requests out;
    endClaim (out);
    claim = std::make_unique<Claim>();
    claim->provider = result.provider;
    claim->credential = result.credential;
    claim->email = social::emailFromIdentityToken (result.credential.identityToken);
    claimPhase = State::password;

    Request show { Kind::showClaimDialog };
    show.provider = claim->provider;
    show.email = claim->email;
    out.push_back (show);
    return out;
}

IdentityClaim::Requests IdentityClaim::passwordEntered (const juce::String& password)
{
    Requests out;
    if (claim == nullptr)
        return out;

    claim->password = password;
    if (claim->email.isEmpty())
    {
        showClaimError (out, named ("social_error_no_email"));
        return out;
    }

    Request logIn { Kind::logIn };
    logIn.email = claim->email;
    logIn.password = password;
    out.push_back (logIn);
    claimPhase = State::loggingIn;
    return out;
}

IdentityClaim::Requests IdentityClaim::claimCancelled()
{
    Requests out;
    endClaim (out);
    out.push_back ({ Kind::endBusy });
    return out;
}

IdentityClaim::Requests IdentityClaim::loginAnswered (bool ok, const juce::String& answer)
{
    Requests out;
    if (claim == nullptr)
        return out;

    if (ok)
    {
        const auto parsed = BoundedJson::parse (answer);
        if (auto* object = parsed.getDynamicObject(); object != nullptr && object->hasProperty ("token"))
        {
            Request store { Kind::storeLogin };
            store.accessToken = object->getProperty ("token").toString();
            store.refreshToken = object->getProperty ("refresh_token").toString();
            out.push_back (store);
            continueAfterLogin (out);
        }
        else
        {
            showClaimError (out, translate ("landingoverlay_login_failed"));
        }
        return out;
    }

    if (answer == "TWO_FACTOR_REQUIRED")
    {
        codeEmail = claim->email;
        codeDialogOpen = true;
        for (auto kind : { Kind::openCodeDialog, Kind::sendCode })
        {
            Request request { kind };
            request.email = codeEmail;
            out.push_back (request);
        }
        return out;
    }

    showClaimError (out, answer.isNotEmpty() ? answer : translate ("landingoverlay_login_failed"));
    return out;
}

// Google links with the proving password; Apple links only with a fresh credential from the provider.
void IdentityClaim::continueAfterLogin (Requests& out)
{
    if (claim == nullptr)
        return;

    out.push_back ({ Kind::setClaimBusy });

    if (claim->provider == social::Provider::Google || claim->freshCredential)
    {
        Request link { Kind::link };
        link.provider = claim->provider;
        link.credential = claim->credential;
        link.password = claim->password;
        link.fresh = claim->freshCredential;
        out.push_back (link);
        claimPhase = State::linking;
        return;
    }

    credentialAfterRejectedProof = false;
    Request obtain { Kind::obtainCredential };
    obtain.provider = claim->provider;
    out.push_back (obtain);
    claimPhase = State::credential;
}

// Without a fresh credential an Apple claim signs in to the existing account and leaves the identity
// unlinked; after a rejected proof the claim dialog shows why.
IdentityClaim::Requests IdentityClaim::credentialAnswered (bool ok, bool cancelled, const social::NativeCredential& credential,
                                                          const juce::String& message)
{
    Requests out;
    if (claim == nullptr)
        return out;

    if (ok)
    {
        claim->credential = credential;
        claim->freshCredential = true;
        continueAfterLogin (out);
        return out;
    }

    if (credentialAfterRejectedProof)
    {
        showClaimError (out, cancelled ? juce::String() : message);
        return out;
    }

    Request finish { Kind::finishWithLogin };
    finish.email = claim->email;
    endClaim (out);
    out.push_back (finish);
    return out;
}

IdentityClaim::Requests IdentityClaim::linkAnswered (const AuthTaskDispatcher::SocialAuthResult& answer)
{
    Requests out;
    if (claim == nullptr)
        return out;

    const auto& code = answer.errorCode;

    if (answer.success)
    {
        Request finish { Kind::finishWithLogin };
        finish.email = answer.email.isNotEmpty() ? answer.email : claim->email;
        finish.fullName = claim->credential.fullName;
        endClaim (out);
        out.push_back (finish);
        return out;
    }

    if (code == "password_incorrect" || code == "password_required")
    {
        showClaimError (out, translate ("social_claim_password_incorrect"));
        return out;
    }

    if (code == "already_linked_to_other_identity" || code == "identity_claimed_by_other_account")
    {
        const auto text = code == "identity_claimed_by_other_account" && answer.errorMessage.isNotEmpty()
                              ? answer.errorMessage
                              : named ("social_error_already_linked");
        endClaim (out);
        out.push_back ({ Kind::endBusy });
        showError (out, text);
        return out;
    }

    const auto proofRejected = answer.statusCode == 400 || answer.statusCode == 401 || code == "proof_invalid" || code == "invalid_identity_token";
    if (proofRejected && ! claim->reauthAttempted)
    {
        claim->reauthAttempted = true;
        credentialAfterRejectedProof = true;
        Request obtain { Kind::obtainCredential };
        obtain.provider = claim->provider;
        out.push_back (obtain);
        claimPhase = State::credential;
        return out;
    }

    // A bare status ("http_401") carries no words for the user.
    showClaimError (out, answer.errorMessage.isNotEmpty() && ! code.startsWith ("http_") ? answer.errorMessage
                                                                                         : named ("social_error_generic"));
    return out;
}

//==============================================================================
// The second factor of the claim's log-in.
IdentityClaim::Requests IdentityClaim::codeEntered (const juce::String& code)
{
    Request verify { Kind::verifyCode };
    verify.email = codeEmail;
    verify.code = code;
    return { verify };
}

IdentityClaim::Requests IdentityClaim::codeSendFailed (const juce::String& message)
{
    Requests out;
    showError (out, translate ("landingoverlay_verification_code_failed") + " " + message);
    out.push_back ({ Kind::closeCodeDialog });
    codeDialogOpen = false;
    return out;
}

IdentityClaim::Requests IdentityClaim::codeAnswered (bool ok, const juce::String& answer)
{
    Requests out;
    if (! ok)
    {
        showError (out, translate ("landingoverlay_verification_failed") + " " + answer);
        return out;
    }

    Request tokens { claim != nullptr ? Kind::storeLogin : Kind::signInWith };
    tokens.accessToken = answer;
    const auto parsed = BoundedJson::parse (answer);
    if (auto* object = parsed.getDynamicObject())
    {
        if (object->hasProperty ("token"))
            tokens.accessToken = object->getProperty ("token").toString();
        tokens.refreshToken = object->getProperty ("refresh_token").toString();
    }

    out.push_back ({ Kind::closeCodeDialog });
    codeDialogOpen = false;

    if (claim != nullptr)
    {
        out.push_back (tokens);
        continueAfterLogin (out);
        return out;
    }

    // The claim was dropped meanwhile: the verified code still signs the user in.
    tokens.email = codeEmail;
    out.push_back ({ Kind::endBusy });
    out.push_back (tokens);
    return out;
}

IdentityClaim::Requests IdentityClaim::codeCancelled()
{
    Requests out { { Kind::closeCodeDialog } };
    codeDialogOpen = false;
    codeEmail = {};

    if (claim != nullptr)
    {
        endClaim (out);
        out.push_back ({ Kind::endBusy });
    }
    return out;
}

IdentityClaim::Requests IdentityClaim::abandon()
{
    Requests out { { Kind::closeCodeDialog } };
    codeDialogOpen = false;
    codeEmail = {};
    endClaim (out);
    return out;
}
