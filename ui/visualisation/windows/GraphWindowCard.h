#pragma once

#include "ui/widgets/RoundedPanelBase.h"

#include <functional>

class DynamicBackgroundContainer;

// The card of a detached graph window, painted opaque: one image holds what lies under the card (the
// backdrop colour and the still background) with the card's body over it, so a repaint of the view
// copies one layer where it copied three. The image is redrawn when the card's size, place or scale, the
// background's picture, the backdrop or the theme changes.
class GraphWindowCard : public RoundedPanelBase
{
public:
    GraphWindowCard();

    // What lies under the card: a background container among the card's siblings (or none), over the
    // backdrop colour.
    void setUnderlay (DynamicBackgroundContainer* background, juce::Colour backdrop);

    // The theme changed: the body is drawn again at the next paint.
    void invalidateComposite() noexcept { composite = {}; }

    void paint (juce::Graphics&) override;

    // Called as the card's paint begins: a paint inside the card skips the window's own paint.
    std::function<void()> onPaintStart;

private:
    struct Source
    {
        juce::Rectangle<int> bounds;
        float scale = 1.0f;
        juce::Image picture; // held, so that its pixels cannot be reused by a newer picture
        int pictureVersion = 0;
        juce::Colour backdrop;

        bool operator== (const Source& other) const noexcept
        {
            return bounds == other.bounds && juce::approximatelyEqual (scale, other.scale)
                && picture.getPixelData() == other.picture.getPixelData() && pictureVersion == other.pictureVersion && backdrop == other.backdrop;
        }
    };

    Source currentSource (float scale) const;
    void drawComposite (const Source&);

    DynamicBackgroundContainer* background = nullptr;
    juce::Colour backdrop { juce::Colours::black };
    Source source;
    juce::Image composite;
};
