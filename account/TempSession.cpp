/*
 * Keeps one token in memory for the whole process.
 */
#include "account/TempSession.h"

namespace TempSession
{
namespace
{
juce::SpinLock tokenLock;
juce::String gToken;
} // namespace

void setToken (const juce::String& token)
{
    // After the swap this holds the old text, which is released outside the spin lock.
    juce::String previous (token);
    {
        const juce::SpinLock::ScopedLockType sl (tokenLock);
        std::swap (gToken, previous);
    }
}

juce::String getToken()
{
    const juce::SpinLock::ScopedLockType sl (tokenLock);
    return gToken;
}
} // namespace TempSession
