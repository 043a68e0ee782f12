/*
 * Guards one text with a mutex, compares before storing, and broadcasts only after the lock is
 * released.
 */
#include "processor/state/EssentialsReceipt.h"

void EssentialsReceipt::set (const juce::String& text)
{
    {
        const std::scoped_lock guard (lock);

        if (receipt == text)
            return;

        receipt = text;
    }

    sendChangeMessage();
}

juce::String EssentialsReceipt::get() const
{
    const std::scoped_lock guard (lock);
    return receipt;
}
