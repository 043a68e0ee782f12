/*
 * Draws either the base class's empty panel or a gradient over the whole bounds, and lets mouse
 * clicks through to whatever lies behind.
 */
#include "ui/editor/WorkspacePlaceholder.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

WorkspacePlaceholder::WorkspacePlaceholder (const juce::String& slotName, Kind kindToUse)
    : kind (kindToUse)
{
    setName (slotName);
    setComponentID (slotName);
    setInterceptsMouseClicks (false, false);
    setBorderThickness (1.4f);
}

void WorkspacePlaceholder::paint (juce::Graphics& g)
{
    if (kind == Kind::card)
    {
        RoundedPanelBase::paint (g);
        return;
    }

    const auto area = getLocalBounds().toFloat();
    // Runs from the top-left corner to the bottom-right; false makes it linear, not radial.
    g.setGradientFill ({ TC::CorePalette::DARK_BG, area.getX(), area.getY(),
                         TC::CorePalette::DARK_PURPLE_BLACK, area.getRight(), area.getBottom(), false });
    g.fillRect (area);
}
