#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// How a card closes with its answer: it leaves its parent at once (the owner destroys it later) and the answer
// reaches the callback after the current message, never from inside the card's own click; dropped once the
// application is quitting.
namespace CardClose
{
void withAnswer (juce::Component& card, std::function<void()> answer);

// For a card that owns itself: it leaves its parent at once and is deleted after the current message.
void deletingItself (juce::Component& card);
} // namespace CardClose
