#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A transparent layer over the whole preset browser that holds its dialogs. Empty, it lets every click
// through; holding a dialog, it swallows the clicks beside it so the browser cannot be used meanwhile.
class DialogOverlayLayer : public juce::Component
{
public:
    DialogOverlayLayer();

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void childrenChanged() override;
    // Decided by the children held now: a dialog removed while the layer was off screen sends no
    // children-changed notification, and the layer must not go on swallowing clicks after it.
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogOverlayLayer)
};
