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

void deletingItself (juce::Component& card)
{
    if (auto* parent = card.getParentComponent())
        parent->removeChildComponent (&card);
    MessageThreadCall::deleteLater (std::unique_ptr<juce::Component> (&card));
}
} // namespace CardClose
