#include "ui/dialogs/CardClose.h"

#include "platform/pacing/MessageThreadCall.h"

namespace CardClose
{
void withAnswer (juce::Component& card, std::function<void()> answer)
{
    if (auto* parent = card.getParentComponent())
        parent->removeChildComponent (&card);
    MessageThreadCall::later (std::move (answer));
}
} // namespace CardClose
