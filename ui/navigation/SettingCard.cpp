/*
 * Draws a card with a title, a chevron and room for one embedded control, and unfolds a
 * description when the card is clicked. The expanded flag drives the chevron, the border, the
 * description's visibility and the layout. A click flips it and then calls onLayoutChanged, where
 * the owner can give the card another height, since the card does not resize itself. Clicks within
 * the control's bounds do not toggle the card.
 */
#include "ui/navigation/SettingCard.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
juce::Colour primaryWithAlpha (juce::uint8 alpha)
{
    return TemplateConstantsV2::Text::PRIMARY.withAlpha (alpha);
}
} // namespace

SettingCard::SettingCard()
{
    titleLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setMinimumHorizontalScale (0.7f);
    // Both labels let the mouse through, so a click on their text reaches the card and toggles it.
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    descriptionLabel.setFont (juce::Font (12.0f, juce::Font::plain));
    descriptionLabel.setJustificationType (juce::Justification::topLeft);
    descriptionLabel.setMinimumHorizontalScale (1.0f);
    descriptionLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (descriptionLabel);

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTextColours (TemplateConstantsV2::Text::PRIMARY);
}

// Clears the callback first, then takes out the control, which the card does not own and so does
// not delete.
SettingCard::~SettingCard()
{
    onLayoutChanged = nullptr;
    setControl (nullptr);
}

void SettingCard::setControl (juce::Component* newControl)
{
    // The old control is removed only if it is still a child of this card; it may have been given
    // to another parent since.
    if (control != nullptr && control->getParentComponent() == this)
        removeChildComponent (control);

    control = newControl;

    if (control != nullptr)
    {
        control->setVisible (true);
        addAndMakeVisible (control);
    }

    resized();
}

void SettingCard::setControlWidth (int width)
{
    controlWidth = std::max (0, width);
    resized();
}

void SettingCard::setControlOnLeft (bool onLeft)
{
    controlOnLeft = onLeft;
    resized();
}

void SettingCard::setTitleText (const juce::String& text)
{
    titleLabel.setText (text, juce::dontSendNotification);
}

void SettingCard::setDescriptionText (const juce::String& text)
{
    descriptionLabel.setText (text, juce::dontSendNotification);
    descriptionLabel.setVisible (expanded && text.isNotEmpty());
    resized();
}

void SettingCard::setTextColours (juce::Colour primary)
{
    titleLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xD1));
    descriptionLabel.setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0x9E));
    repaint();
}

// Splits the 40 px header into chevron, control and title. With w = 300 and controlWidth = 100, a
// is 280 and 260 are left after the chevron; the control takes 100 and the gap 8, leaving 152 for
// the title. With the control on the right, it starts at 190 and the title at 30; on the left,
// they start at 30 and 138. As the card narrows, the title gives way first, then the gap, then the
// control.
void SettingCard::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto a = std::max (0, w - 20);
    const auto chevron = std::min (a, 20);
    auto x = 10 + chevron;
    auto c = a - chevron;

    if (control != nullptr)
    {
        const auto d = std::min (c, controlWidth);
        const auto gap = std::min (c - d, 8);

        if (controlOnLeft)
        {
            control->setBounds (x, 5, d, 30);
            x += d + gap;
        }
        else
        {
            control->setBounds (10 + a - d, 5, d, 30);
        }

        c -= d + gap;
    }

    titleLabel.setBounds (x, 0, c, 40);

    if (expanded)
    {
        const auto top = std::min (h, 40);
        descriptionLabel.setBounds (10, top, a, std::max (0, h - top - 10));
    }
    else
    {
        descriptionLabel.setBounds (0, 0, 0, 0);
    }
}

// Both shapes are centred on (16, 20), halfway down the 40 px header, so the chevron seems to turn
// in place.
juce::Path SettingCard::chevronPath (bool isExpanded)
{
    juce::Path path;

    if (isExpanded)
    {
        path.startNewSubPath (12.5f, 18.25f);
        path.lineTo (16.0f, 21.75f);
        path.lineTo (19.5f, 18.25f);
    }
    else
    {
        path.startNewSubPath (14.25f, 16.5f);
        path.lineTo (17.75f, 20.0f);
        path.lineTo (14.25f, 23.5f);
    }

    return path;
}

bool SettingCard::isHoverFillPosition (juce::Point<int> position) const
{
    if (! getLocalBounds().contains (position))
        return false;

    return control == nullptr || ! control->getBounds().contains (position);
}

void SettingCard::paint (juce::Graphics& g)
{
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) std::max (0, getWidth() - 1), (float) std::max (0, getHeight() - 1));
    // isMouseOver (true) also counts child components, so it is the position test that switches
    // the hover fill off over the control.
    const auto hovered = isMouseOver (true) && isHoverFillPosition (getMouseXYRelative());

    g.setColour (primaryWithAlpha (hovered ? 0x16 : 0x0D));
    g.fillRoundedRectangle (r, 10.0f);

    g.setColour (primaryWithAlpha (expanded ? 0x38 : 0x24));
    g.drawRoundedRectangle (r, 10.0f, 1.0f);

    g.setColour (primaryWithAlpha (0xB2));
    g.strokePath (chevronPath (expanded), juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SettingCard::mouseMove (const juce::MouseEvent&) { repaint(); }
void SettingCard::mouseEnter (const juce::MouseEvent&) { repaint(); }
void SettingCard::mouseExit (const juce::MouseEvent&) { repaint(); }

void SettingCard::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).getPosition();

    if (control != nullptr && control->getBounds().contains (position))
        return;

    expanded = ! expanded;
    descriptionLabel.setVisible (expanded && descriptionLabel.getText().isNotEmpty());

    resized();
    repaint();

    if (onLayoutChanged)
        onLayoutChanged();
}
