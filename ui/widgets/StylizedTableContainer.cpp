#include "ui/widgets/StylizedTableContainer.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

StylizedTableContainer::StylizedTableLookAndFeel::StylizedTableLookAndFeel()
    : backgroundColour (TC::StylizedTable::DEFAULT_BG),
      lightAccentColour (TC::StylizedTable::LIGHT_ACCENT),
      textColour (TC::StylizedTable::TEXT),
      borderStartColour (TC::StylizedTable::BORDER_START),
      borderEndColour (TC::StylizedTable::BORDER_END)
{
    updateColors();
}

void StylizedTableContainer::StylizedTableLookAndFeel::updateColors()
{
    const auto transparent = TC::Button::TRANSPARENT_BG;
    const auto brighterAccent = lightAccentColour.brighter (0.2f);

    setColour (juce::ListBox::backgroundColourId, backgroundColour);
    setColour (juce::ListBox::outlineColourId, transparent);
    setColour (juce::ListBox::textColourId, textColour);
    setColour (juce::TableHeaderComponent::backgroundColourId, lightAccentColour);
    setColour (juce::TableHeaderComponent::outlineColourId, transparent);
    setColour (juce::TableHeaderComponent::highlightColourId, brighterAccent);
    setColour (juce::TableHeaderComponent::textColourId, textColour);
    setColour (juce::TextEditor::backgroundColourId, backgroundColour);
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::TextEditor::highlightColourId, lightAccentColour);
    setColour (juce::TextEditor::highlightedTextColourId, textColour);
    setColour (juce::TextButton::buttonColourId, lightAccentColour);
    setColour (juce::TextButton::buttonOnColourId, brighterAccent);
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::TextButton::textColourOnId, textColour);
}

void StylizedTableContainer::StylizedTableLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width,
                                                                      int height, bool vertical, int thumbStart, int thumbSize,
                                                                      bool isMouseOver, bool isMouseDown)
{
    const auto corner = (float) (vertical ? width : height) / 2.0f;
    const auto thumbColour = TC::StylizedTable::SCROLLBAR_THUMB;

    g.setColour (thumbColour.withAlpha ((juce::uint8) 0x1F));
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, corner);

    const auto thumb = vertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                : juce::Rectangle<int> (thumbStart, y, thumbSize, height);
    g.setColour (isMouseDown ? thumbColour.brighter (0.3f) : (isMouseOver ? thumbColour.brighter (0.15f) : thumbColour));
    g.fillRoundedRectangle (thumb.toFloat(), corner);
}

void StylizedTableContainer::StylizedTableLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (TC::Button::TRANSPARENT_BG);

    if (label.isBeingEdited())
    {
        g.setColour (label.findColour (juce::TextEditor::backgroundColourId));
        g.fillRect (label.getLocalBounds());
        return;
    }

    g.setColour (textColour);
    g.setFont (getLabelFont (label));
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.drawText (label.getText(), area, label.getJustificationType(), true);
}

void StylizedTableContainer::StylizedTableLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const auto w = (float) header.getWidth(), h = (float) header.getHeight();
    const auto radius = cornerRadius - 1.0f;

    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, w, h, radius, radius, true, true, false, false);
    g.setColour (TC::MobileUI::SUB_CARD_FILL);
    g.fillPath (shape);

    g.setColour (TC::MobileUI::SUB_CARD_BORDER);
    g.fillRect (0.0f, h - std::min (h, 1.0f), w, std::min (h, 1.0f));
}

void StylizedTableContainer::StylizedTableLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                                                              const juce::String& columnName, int, int width,
                                                                              int height, bool, bool, int columnFlags)
{
    const auto sorted = (columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0;
    g.setColour (textColour.withAlpha ((juce::uint8) 0xB8));
    g.setFont (juce::Font (headerFontHeight, juce::Font::bold));
    g.drawText (columnName, 9, 0, std::max (0, width - 18), std::max (0, height),
                sorted ? juce::Justification::centred : juce::Justification::centredLeft, true);
}

//==============================================================================
StylizedTableContainer::StylizedTableContainer()
    : lookAndFeel (std::make_unique<StylizedTableLookAndFeel>())
{
    setSize (400, 300);
}

StylizedTableContainer::~StylizedTableContainer()
{
    if (tableListBox != nullptr)
        tableListBox->setLookAndFeel (nullptr);

    tableListBox.reset();
}

void StylizedTableContainer::setTableListBox (std::unique_ptr<juce::TableListBox> table)
{
    if (tableListBox != nullptr)
    {
        tableListBox->setLookAndFeel (nullptr);
        removeChildComponent (tableListBox.get());
        tableListBox.reset();
    }

    tableListBox = std::move (table);

    if (tableListBox == nullptr)
        return;

    tableListBox->setLookAndFeel (lookAndFeel.get());
    addAndMakeVisible (*tableListBox);
    resized();
}

void StylizedTableContainer::setBorderGradient (const juce::ColourGradient& gradient)
{
    borderFollowsTheme = false;
    borderGradient = gradient;
    hasCustomBorderGradient = true;
    repaint();
}

void StylizedTableContainer::applyThemeColours()
{
    lookAndFeel->backgroundColour = TC::StylizedTable::DEFAULT_BG;
    lookAndFeel->lightAccentColour = TC::StylizedTable::LIGHT_ACCENT;
    lookAndFeel->textColour = TC::StylizedTable::TEXT;
    lookAndFeel->updateColors();

    if (borderFollowsTheme)
    {
        lookAndFeel->borderStartColour = TC::StylizedTable::BORDER_START;
        lookAndFeel->borderEndColour = TC::StylizedTable::BORDER_END;
    }
}

void StylizedTableContainer::refreshThemeColours()
{
    applyThemeColours();

    if (tableListBox != nullptr)
    {
        tableListBox->repaint();
        tableListBox->getHeader().repaint();
    }

    repaint();
}

void StylizedTableContainer::resized()
{
    if (tableListBox == nullptr)
        return;

    const auto b = (int) std::ceil (borderWidth);
    tableListBox->setBounds (b + 2, b + 2, std::max (0, getWidth() - 2 * b - 4), std::max (0, getHeight() - 2 * b - 4));
}

void StylizedTableContainer::paint (juce::Graphics& g)
{
    g.setColour (lookAndFeel->backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerRadius);
}

void StylizedTableContainer::paintOverChildren (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::ColourGradient gradient;

    if (hasCustomBorderGradient)
    {
        gradient = borderGradient;
        gradient.point1 = { 0.0f, 0.0f };
        gradient.point2 = { w, h };
    }
    else
    {
        gradient = juce::ColourGradient (lookAndFeel->borderStartColour, 0.0f, 0.0f, lookAndFeel->borderEndColour, w, h, false);
    }

    const auto b = borderWidth;
    g.setGradientFill (gradient);
    g.drawRoundedRectangle (b / 2.0f, b / 2.0f, std::max (0.0f, w - b), std::max (0.0f, h - b), cornerRadius, borderWidth);
}
