#include "ui/widgets/ArrowButtonComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

ArrowButtonComponent::ArrowButtonComponent()
{
    arrowButton.setName ("ArrowToggleButton");
    lookAndFeel = std::make_unique<ArrowButtonLookAndFeel> (*this);
    arrowButton.setClickingTogglesState (true);
    arrowButton.setBufferedToImage (true);
    arrowButton.setLookAndFeel (lookAndFeel.get());
    arrowButton.setToggleState (false, juce::dontSendNotification);
    arrowButton.addListener (this);
    addAndMakeVisible (arrowButton);
}

ArrowButtonComponent::~ArrowButtonComponent()
{
    arrowButton.setLookAndFeel (nullptr);
    arrowButton.removeListener (this);
    lookAndFeel.reset();
}

void ArrowButtonComponent::setDirection (Direction newDirection)
{
    direction = (int) newDirection;
    fixedDirection = true;
    arrowButton.repaint();
    repaint();
}

bool ArrowButtonComponent::pointsUp() const
{
    return fixedDirection ? direction == 0 : arrowButton.getToggleState();
}

void ArrowButtonComponent::resized()
{
    arrowButton.setBounds (getLocalBounds());
}

void ArrowButtonComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked == &arrowButton)
        repaint();
}

juce::AffineTransform ArrowButtonComponent::arrowTransform (const juce::Rectangle<float>& pictureBounds, float w, float h, bool up)
{
    const auto s = std::min (w, h);
    const juce::Rectangle<float> box (w / 2.0f - s / 2.0f + 0.05f * s, h / 2.0f - s / 2.0f + 0.05f * s,
                                      std::max (0.9f * s, 0.0f), std::max (0.9f * s, 0.0f));
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid
                                                     | juce::RectanglePlacement::fillDestination);
    const auto centre = box.getCentre();

    return placement.getTransformToFit (pictureBounds, box)
        .rotated (up ? 4.712389f : 1.5707964f, centre.x, centre.y)
        .translated (up ? -1.0f : -3.0f, up ? 1.0f : 2.0f);
}

void ArrowButtonComponent::ArrowButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto up = owner.pointsUp();

    if (std::min (button.getWidth(), button.getHeight()) <= 0)
        return;

    if (arrow == nullptr)
    {
        const auto svg = WidgetIcons::makeSvg (WidgetIcons::arrowRightPath, "M0 0h24v24H0z", "");
        const auto utf8 = svg.toStdString();
        arrow = juce::Drawable::createFromImageData (utf8.data(), utf8.size());

        if (arrow == nullptr)
            return;
    }

    auto copy = arrow->createCopy();
    copy->replaceColour (TC::Transport::ICON_SVG_SOURCE, TC::Text::PRIMARY.withAlpha ((juce::uint8) (highlighted ? 0xE6 : 0x80)));
    copy->setTransform (arrowTransform (copy->getDrawableBounds(), (float) button.getWidth(), (float) button.getHeight(), up));
    copy->draw (g, 1.0f);
}
