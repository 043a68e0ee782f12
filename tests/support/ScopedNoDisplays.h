#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisolan::test
{
// While it lives, the desktop reports the displays given, in place of those it found. Message thread only.
class ScopedDisplays
{
public:
    explicit ScopedDisplays (juce::Array<juce::Displays::Display> displays) : kept (std::move (displays)) { list().swapWith (kept); }
    ~ScopedDisplays() { list().swapWith (kept); }

    ScopedDisplays (const ScopedDisplays&) = delete;
    ScopedDisplays& operator= (const ScopedDisplays&) = delete;

private:
    static juce::Array<juce::Displays::Display>& list()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays;
    }

    juce::Array<juce::Displays::Display> kept;
};

// While it lives, the desktop reports no display, as the framework does when it found none when it
// last looked (no connection to the display server then). Message thread only.
class ScopedNoDisplays : public ScopedDisplays
{
public:
    ScopedNoDisplays() : ScopedDisplays ({}) {}
};
} // namespace brisolan::test
