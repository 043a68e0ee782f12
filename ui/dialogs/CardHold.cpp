#include "ui/dialogs/CardHold.h"

#include "platform/pacing/MessageThreadCall.h"

namespace
{
class Sheet final : public juce::Component,
                    private juce::ComponentListener
{
public:
    explicit Sheet (juce::Component& heldCard) : card (&heldCard), panel (heldCard.getParentComponent())
    {
        setOpaque (false);
        // Both stay above what the panel brings to the front later (a drawer it lays out again).
        card->setAlwaysOnTop (true);
        setAlwaysOnTop (true);
        panel->addAndMakeVisible (this, panel->getIndexOfChildComponent (card));
        setBounds (panel->getLocalBounds());
        card->addComponentListener (this);
        panel->addComponentListener (this);
    }

    ~Sheet() override { stopListening(); }

    void paint (juce::Graphics&) override {}
    // The framework hands a wheel on to the parent; behind a card it scrolls nothing either.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void mouseMagnify (const juce::MouseEvent&, float) override {}

private:
    void componentParentHierarchyChanged (juce::Component& changed) override
    {
        if (&changed == card && card->getParentComponent() != panel)
            release();
    }

    void componentBeingDeleted (juce::Component&) override { release(); }

    void componentMovedOrResized (juce::Component& changed, bool, bool wasResized) override
    {
        if (&changed == panel && wasResized)
            setBounds (panel->getLocalBounds());
    }

    void stopListening()
    {
        if (card != nullptr)
            card->removeComponentListener (this);
        if (panel != nullptr)
            panel->removeComponentListener (this);
        card = nullptr;
        panel = nullptr;
    }

    // Called from inside the card's or the panel's own change: the sheet leaves at once and goes afterwards.
    void release()
    {
        if (card == nullptr)
            return;
        stopListening();
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
        MessageThreadCall::deleteLater (std::unique_ptr<juce::Component> (this));
    }

    juce::Component* card;
    juce::Component* panel;
};
} // namespace

namespace CardHold
{
void behind (juce::Component& card)
{
    if (card.getParentComponent() != nullptr)
        new Sheet (card);
}
} // namespace CardHold
