#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Plain-text access to the desktop clipboard. The processor writes the product-state text through it;
// tests and headless runs use ClipboardInMemory instead.
struct ClipboardAccess
{
    virtual ~ClipboardAccess() = default;

    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String readText() = 0;   // empty when the clipboard holds no text, or no valid UTF-8
};

// The desktop's clipboard. Without a display both calls do nothing (reading gives empty text).
// Message thread only.
std::unique_ptr<ClipboardAccess> makeSystemClipboardAccess();
