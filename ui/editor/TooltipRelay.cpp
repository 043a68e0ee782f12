/*
 * Looks up the tooltip under the main mouse pointer on each tick and calls one of the two
 * callbacks when the text differs from the last one.
 */
#include "ui/editor/TooltipRelay.h"

TooltipRelay::TooltipRelay (juce::Component& rootToUse, std::function<void (const juce::String&)> showTextToUse,
                            std::function<void()> clearTextToUse)
    : root (rootToUse), showText (std::move (showTextToUse)), clearText (std::move (clearTextToUse))
{
}

TooltipRelay::~TooltipRelay()
{
    ticker.stop();
}

juce::String TooltipRelay::tooltipFor (juce::Component* component)
{
    // A client with an empty tooltip does not end the search, so a child without a text shows its
    // parent's.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
            if (const auto text = client->getTooltip(); text.isNotEmpty())
                return text;

    return {};
}

void TooltipRelay::relayFromMouse()
{
    if ((! showText && ! clearText) || ! root.isVisible())
        return;

    relayFrom (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
}

void TooltipRelay::relayFrom (juce::Component* underMouse)
{
    const auto text = tooltipFor (underMouse);

    // Moving between two children that inherit the same parent tooltip gives the same text, so no
    // callback runs.
    if (text == lastText)
        return;

    lastText = text;

    if (text.isNotEmpty())
    {
        if (showText)
            showText (text);
    }
    else if (clearText)
    {
        clearText();
    }
}
