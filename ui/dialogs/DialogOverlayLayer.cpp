/*
 * Ties the layer's mouse handling to whether it has children, and keeps those children centred
 * whenever the layer is resized.
 */
#include "ui/dialogs/DialogOverlayLayer.h"

DialogOverlayLayer::DialogOverlayLayer()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

void DialogOverlayLayer::childrenChanged()
{
    const auto holdsDialog = getNumChildComponents() > 0;
    setInterceptsMouseClicks (holdsDialog, holdsDialog);
}

bool DialogOverlayLayer::hitTest (int, int)
{
    return getNumChildComponents() > 0;
}

void DialogOverlayLayer::resized()
{
    for (auto* child : getChildren())
    {
        // Leaves at least 16 px on each side: a 500 px child in a 480 px layer becomes 448 wide.
        const auto w = std::max (0, std::min (getWidth() - 32, child->getWidth()));
        const auto h = std::max (0, std::min (getHeight() - 32, child->getHeight()));
        child->setBounds (getLocalBounds().withSizeKeepingCentre (w, h));
    }
}
