#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisolan::test
{
// While it lives, the desktop reports no display, as the framework does when it found none when it
// last looked (no connection to the display server then). Message thread only.
class ScopedNoDisplays
{
public:
    ScopedNoDisplays() { list().swapWith (kept); }
    ~ScopedNoDisplays() { list().swapWith (kept); }

    ScopedNoDisplays (const ScopedNoDisplays&) = delete;
    ScopedNoDisplays& operator= (const ScopedNoDisplays&) = delete;

private:
    static juce::Array<juce::Displays::Display>& list()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays;
    }

    juce::Array<juce::Displays::Display> kept;
};
} // namespace brisolan::test
