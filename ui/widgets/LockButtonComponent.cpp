/*
 * Shows a toggle button as a padlock and binds it to a parameter. A click flips the button's own
 * toggle state, the attachment ties that button to the parameter, and the look-and-feel picks the
 * icon's colour from the state at paint time. The button points at the look-and-feel and the
 * attachment is built on the button, so the destructor unhooks both before the members go.
 */
#include "ui/widgets/LockButtonComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

LockButtonComponent::LockButtonComponent()
{
    lockButton.setName ("LockToggleButton");
    lookAndFeel = std::make_unique<LockButtonLookAndFeel>();
    lockButton.setClickingTogglesState (true);
    lockButton.setBufferedToImage (true);
    lockButton.setLookAndFeel (lookAndFeel.get());
    lockButton.setToggleState (false, juce::dontSendNotification);
    lockButton.addListener (this);
    setTooltip ("Lock parameter during preset loading");
    addAndMakeVisible (lockButton);
}

LockButtonComponent::~LockButtonComponent()
{
    attachment.reset();
    lockButton.setLookAndFeel (nullptr);
    lockButton.removeListener (this);
    lookAndFeel.reset();
}

void LockButtonComponent::setParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old binding goes first: assignment alone would build the new one while the old was still
    // attached to the same button.
    attachment.reset();
    attachment = std::make_unique<RelayedButtonAttachment> (state, parameterId, lockButton);
}

void LockButtonComponent::resized()
{
    lockButton.setBounds (getLocalBounds());
}

void LockButtonComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked == &lockButton)
        repaint();
}

juce::Rectangle<float> LockButtonComponent::iconBox (float w, float h)
{
    const auto s = std::min (w, h);
    // A 30 x 20 button gives s = 20 and an 18 x 18 box at (6, 1).
    return { w / 2.0f - s / 2.0f + 0.05f * s, h / 2.0f - s / 2.0f + 0.05f * s, std::max (0.9f * s, 0.0f), std::max (0.9f * s, 0.0f) };
}

juce::Colour LockButtonComponent::LockButtonLookAndFeel::padlockColour (bool locked, bool hovered)
{
    if (locked)
        return TC::CorePalette::GRADIENT_PINK_START.withAlpha ((juce::uint8) (hovered ? 0xF2 : 0xB2));

    return TC::Text::PRIMARY.withAlpha ((juce::uint8) (hovered ? 0xCC : 0x66));
}

void LockButtonComponent::LockButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto locked = button.getToggleState();

    // Parsed on first paint and kept; after a failed parse the next paint tries again.
    if (padlock == nullptr)
    {
        const auto svg = WidgetIcons::makeSvg (WidgetIcons::padlockPath, "M0 0h24v24H0z", "");
        const auto utf8 = svg.toStdString();
        padlock = juce::Drawable::createFromImageData (utf8.data(), utf8.size());

        if (padlock == nullptr)
            return;
    }

    // Recolouring the master would use up the source colour that replaceColour looks for, so later
    // states could not be painted.
    auto copy = padlock->createCopy();
    copy->replaceColour (TC::Transport::ICON_SVG_SOURCE, padlockColour (locked, highlighted));
    copy->drawWithin (g, iconBox ((float) button.getWidth(), (float) button.getHeight()),
                      juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid | juce::RectanglePlacement::fillDestination, 1.0f);
}
