#include "ui/dialogs/CardDoor.h"

#include "ui/dialogs/CardHold.h"
#include "ui/dialogs/DialogOverlayLayer.h"

namespace CardDoor
{
void show (juce::Component& parent, juce::Component& card, int designWidth, int designHeight)
{
    card.setVisible (true);
    parent.addAndMakeVisible (card);
    const auto w = std::max (0, std::min (designWidth, parent.getWidth() - 32));
    const auto h = std::max (0, std::min (designHeight, parent.getHeight() - 32));
    card.setBounds (parent.getLocalBounds().withSizeKeepingCentre (w, h));
    card.toFront (true);

    if (dynamic_cast<DialogOverlayLayer*> (&parent) == nullptr)
        CardHold::behind (card);
}
} // namespace CardDoor
