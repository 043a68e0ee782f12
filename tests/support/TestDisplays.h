#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisolan::test
{
// A display as the desktop reports one, for placement tests that hand a list of their own.
inline juce::Displays::Display makeDisplay (juce::Rectangle<int> total, juce::Rectangle<int> user, bool isMain)
{
    juce::Displays::Display display;
    display.totalArea = total;
    display.userArea = user;
    display.isMain = isMain;
    return display;
}
} // namespace brisolan::test
