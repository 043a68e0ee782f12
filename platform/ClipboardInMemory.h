#pragma once

#include "platform/ClipboardAccess.h"

// A clipboard that lives in this object only: what was copied last is what is read.
class ClipboardInMemory final : public ClipboardAccess
{
public:
    void copyText (const juce::String& newText) override
    {
        text = newText;
        ++copyCount;
    }

    juce::String readText() override { return text; }

    juce::String text;
    int copyCount = 0;
};
