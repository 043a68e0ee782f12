/*
 * Wraps a combo box in a rounded frame and passes its changes on to listeners. The container
 * paints the frame, the combo box lies transparent over it, and the look-and-feel draws the
 * chevron, the upper-case text and the popup. A change of selection runs through onChange to
 * handleComboChange, which restyles the box and then tells the listeners; setItems and
 * setSelectedItemIndex skip that path. Colours are held by both the combo box and the
 * look-and-feel, so a theme change must refresh the two. Listeners are raw pointers and must be
 * removed before they are destroyed.
 */
#include "ui/widgets/RoundedDropDownContainer.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"

namespace TC = TemplateConstantsV2;

RoundedDropDownContainer::RoundedDropDownContainer (const juce::String&)
{
    lookAndFeel = std::make_unique<DropDownLookAndFeel> (*this);
    // Popup rows read their text colour from the look-and-feel's own table, not from the combo
    // box, so it is filled before first use.
    lookAndFeel->refreshThemeColours();
    comboBox.setLookAndFeel (lookAndFeel.get());
    comboBox.setOpaque (false);
    applyThemeColours();
    comboBox.onChange = [this] { handleComboChange(); };
    comboBox.setTextWhenNothingSelected ({});
    addAndMakeVisible (comboBox);
    syncComboThemeColours();
    setSize (200, 30);
}

RoundedDropDownContainer::~RoundedDropDownContainer()
{
    // Listeners are dropped first, so nothing below can reach them; the attachment then goes while
    // the combo box still exists.
    listeners.clear();
    comboBox.setLookAndFeel (nullptr);
    attachment.reset();
}

juce::ColourGradient RoundedDropDownContainer::makeBorderGradient (juce::Rectangle<float> area)
{
    // Runs from the top left corner to the bottom right one, with stops at 0, 0.08, 0.87 and 1.
    // The panel, the popup and highlighted rows share it.
    juce::ColourGradient gradient (TC::RoundedPanel::BORDER_GRADIENT_1, area.getX(), area.getY(),
                                   TC::RoundedPanel::BORDER_GRADIENT_4, area.getRight(), area.getBottom(), false);
    gradient.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
    gradient.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
    return gradient;
}

void RoundedDropDownContainer::setItems (const juce::StringArray& items)
{
    // Clearing also drops the old selection, so a refilled list starts at its first item and an
    // empty one shows blank text. Listeners hear nothing of it.
    comboBox.clear (juce::dontSendNotification);

    // Item IDs start at 1 because a combo box reserves 0 for no selection: index 0 gets ID 1,
    // index 1 gets ID 2.
    for (int i = 0; i < items.size(); ++i)
        comboBox.addItem (items[i], i + 1);

    if (! items.isEmpty())
        comboBox.setSelectedItemIndex (0, juce::dontSendNotification);

    syncComboThemeColours();
    scheduleAsyncComboThemeSync();
}

void RoundedDropDownContainer::setSelectedItemIndex (int index, juce::NotificationType)
{
    // The selection is silent whichever notification type the caller passes, so listeners do not
    // hear of it.
    comboBox.setSelectedItemIndex (index, juce::dontSendNotification);
    syncComboThemeColours();
    scheduleAsyncComboThemeSync();
}

void RoundedDropDownContainer::setParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment.reset();
    attachment = std::make_unique<RelayedComboBoxAttachment> (state, parameterId, comboBox);
}

void RoundedDropDownContainer::addListener (Listener* listener)
{
    // Null is ignored, and so is a second registration of the same listener, so one change calls
    // it once.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void RoundedDropDownContainer::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void RoundedDropDownContainer::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    comboBox.setTooltip (text);
}

void RoundedDropDownContainer::setFontHeight (float height)
{
    fontHeight = height;
    comboBox.repaint();
    scheduleAsyncComboThemeSync();
}

void RoundedDropDownContainer::setStyle (Style newStyle)
{
    style = newStyle;
    repaint();
}

void RoundedDropDownContainer::handleComboChange()
{
    syncComboThemeColours();
    scheduleAsyncComboThemeSync();

    // Without a parent the colours are still updated, but no listener is told.
    if (getParentComponent() == nullptr)
        return;

    // A listener may delete this container or edit the list, so the loop walks a copy and checks
    // the pointer before touching a member. With A, B and C registered, if A removes B and adds D,
    // C is called next. The index is read anew for each call, so a listener that changes the
    // selection affects what later ones receive.
    const juce::Component::SafePointer<RoundedDropDownContainer> safeThis (this);
    const auto snapshot = listeners;

    for (auto* listener : snapshot)
    {
        if (safeThis == nullptr)
            return;

        // Listeners removed by an earlier call are skipped; ones added meanwhile wait for the next change.
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->dropdownChanged (this, comboBox.getSelectedItemIndex());
    }
}

void RoundedDropDownContainer::applyThemeColours()
{
    comboBox.setColour (juce::ComboBox::backgroundColourId, TC::Button::TRANSPARENT_BG);
    comboBox.setColour (juce::ComboBox::textColourId, TC::Dropdown::TEXT);
    comboBox.setColour (juce::ComboBox::arrowColourId, TC::Dropdown::ARROW);
    comboBox.setColour (juce::ComboBox::outlineColourId, TC::Button::TRANSPARENT_BG);
    comboBox.setColour (juce::ComboBox::buttonColourId, TC::Button::TRANSPARENT_BG);
    comboBox.setColour (juce::PopupMenu::backgroundColourId, TC::Button::TRANSPARENT_BG);
    comboBox.setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::Dropdown::ITEM_HIGHLIGHT);
    comboBox.setColour (juce::PopupMenu::textColourId, TC::Dropdown::TEXT);
    comboBox.setColour (juce::PopupMenu::highlightedTextColourId, TC::Dropdown::TEXT);
}

void RoundedDropDownContainer::syncComboThemeColours()
{
    // The box's colours come first: a changed colour makes the combo box rebuild its text label,
    // and styling given to the old label would be lost with it.
    applyThemeColours();

    const auto styleEditor = [] (juce::TextEditor& editor)
    {
        editor.setColour (juce::TextEditor::textColourId, TC::Dropdown::TEXT);
        editor.setColour (juce::TextEditor::backgroundColourId, TC::Dropdown::COMBO_BG);
        editor.setColour (juce::TextEditor::outlineColourId, TC::Dropdown::COMBO_OUTLINE);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, TC::Dropdown::COMBO_OUTLINE);
        editor.setColour (juce::CaretComponent::caretColourId, TC::Dropdown::TEXT);
    };

    // ComboBox offers no access to its inner label, so it is found among the children. A label
    // under edit carries a text editor with separate colours.
    for (auto* child : comboBox.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->setColour (juce::Label::textColourId, TC::Dropdown::TEXT);
            label->setColour (juce::Label::backgroundColourId, TC::Button::TRANSPARENT_BG);
            label->setColour (juce::Label::textWhenEditingColourId, TC::Dropdown::TEXT);
            label->setColour (juce::Label::backgroundWhenEditingColourId, TC::Dropdown::COMBO_BG);
            label->setColour (juce::Label::outlineWhenEditingColourId, TC::Dropdown::COMBO_OUTLINE);

            if (auto* editor = label->getCurrentTextEditor())
                styleEditor (*editor);
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            styleEditor (*editor);
        }
    }
}

void RoundedDropDownContainer::scheduleAsyncComboThemeSync()
{
    // The posted pass styles whichever label or editor exists when it runs, which can be a later
    // one than the direct pass found.
    MessageThreadCall::post (*this, [] (RoundedDropDownContainer& self)
    {
        self.syncComboThemeColours();
        self.comboBox.repaint();
        self.repaint();
    });
}

void RoundedDropDownContainer::refreshThemeColours()
{
    // The popup's colours are kept in the look-and-feel and are not reached by the two calls that
    // follow.
    lookAndFeel->refreshThemeColours();
    applyThemeColours();
    syncComboThemeColours();
    scheduleAsyncComboThemeSync();
    comboBox.repaint();
    repaint();
}

void RoundedDropDownContainer::paint (juce::Graphics& g)
{
    syncComboThemeColours();

    const auto b = getLocalBounds().toFloat();

    if (style == Style::Panel)
    {
        // Pulled in by half the 1.4 stroke, so the border is not clipped at the edge. A 200 x 30
        // container gives 198.6 x 28.6.
        const auto r = b.reduced (0.7f);
        g.setGradientFill ({ TC::RoundedPanel::BG_GRADIENT_1, r.getX(), r.getY(),
                             TC::RoundedPanel::BG_GRADIENT_2, r.getRight(), r.getBottom(), false });
        g.fillRoundedRectangle (r, 15.0f);
        g.setColour (TC::Dropdown::TRANSPARENT_FILL);
        g.fillRoundedRectangle (r, 15.0f);
        g.setGradientFill (makeBorderGradient (r));
        g.drawRoundedRectangle (r, 15.0f, 1.4f);
        g.setColour (TC::Dropdown::TRANSPARENT_OUTLINE);
        g.drawRoundedRectangle (r.reduced (1.0f), 14.0f, 1.0f);
        return;
    }

    const auto r = b.reduced (0.75f);
    g.setColour (TC::Dropdown::TRANSPARENT_FILL);
    // A radius of half the height gives round ends: 30 high leaves 28.5 and a radius of 14.25.
    g.fillRoundedRectangle (r, r.getHeight() / 2.0f);
    g.setColour (TC::Dropdown::TRANSPARENT_OUTLINE);
    g.drawRoundedRectangle (r, r.getHeight() / 2.0f, 1.5f);
}

void RoundedDropDownContainer::resized()
{
    comboBox.setBounds (getLocalBounds());
    syncComboThemeColours();
}

//==============================================================================
juce::Font RoundedDropDownContainer::DropDownLookAndFeel::makeFont() const
{
    return juce::Font (owner != nullptr ? owner->getFontHeight() : 14.0f, juce::Font::bold);
}

juce::Font RoundedDropDownContainer::DropDownLookAndFeel::getPopupMenuFont() { return makeFont(); }
juce::Font RoundedDropDownContainer::DropDownLookAndFeel::getComboBoxFont (juce::ComboBox&) { return makeFont(); }

void RoundedDropDownContainer::DropDownLookAndFeel::refreshThemeColours()
{
    setColour (juce::PopupMenu::backgroundColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::PopupMenu::textColourId, TC::Dropdown::TEXT);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::Dropdown::ITEM_HIGHLIGHT);
    setColour (juce::PopupMenu::highlightedTextColourId, TC::Dropdown::TEXT);
    setColour (juce::ComboBox::backgroundColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::ComboBox::textColourId, TC::Dropdown::TEXT);
    setColour (juce::ComboBox::outlineColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::ComboBox::buttonColourId, TC::Button::TRANSPARENT_BG);
    setColour (juce::ComboBox::arrowColourId, TC::Dropdown::ARROW);
}

void RoundedDropDownContainer::DropDownLookAndFeel::drawRoundedPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (TC::Dropdown::POPUP_BG.withAlpha ((juce::uint8) 0xD9));
    g.fillRoundedRectangle (area, 15.0f);
    g.setGradientFill (makeBorderGradient (area));
    g.drawRoundedRectangle (area, 15.0f, 1.4f);
}

void RoundedDropDownContainer::DropDownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawRoundedPopupMenuBackground (g, width, height);
}

void RoundedDropDownContainer::DropDownLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                                       const juce::PopupMenu::Options&)
{
    drawRoundedPopupMenuBackground (g, width, height);
}

void RoundedDropDownContainer::DropDownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                                      bool isSeparator, bool isActive, bool isHighlighted,
                                                                      bool isTicked, bool hasSubMenu, const juce::String& text,
                                                                      const juce::String& shortcutKeyText, const juce::Drawable*,
                                                                      const juce::Colour*)
{
    const auto w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        // Two one-pixel lines meet at the middle: in a row 10 high from y = 0, the dark one is at
        // 4 and the light one at 5.
        const auto y = area.getY() + h / 2 - 1;
        g.setColour (TC::Dropdown::SEPARATOR_DARK);
        g.fillRect (area.getX() + 5, y, std::max (0, w - 10), 1);
        g.setColour (TC::Dropdown::SEPARATOR_LIGHT);
        g.fillRect (area.getX() + 5, y + 1, std::max (0, w - 10), 1);
        return;
    }

    // A disabled row is never hot, so it gets neither highlight nor border under the mouse.
    const auto hot = isHighlighted && isActive;
    auto colour = findColour (hot ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);

    if (! isActive)
        colour = colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) colour.getAlpha() * 0.5f)));

    const juce::Rectangle<float> row ((float) area.getX() + 1.0f, (float) area.getY(), (float) std::max (0, w - 2), (float) h);
    g.setColour (hot ? TC::Dropdown::ITEM_HIGHLIGHT : TC::Dropdown::ITEM_BG);
    g.fillRoundedRectangle (row, 5.0f);

    if (hot)
    {
        g.setGradientFill (makeBorderGradient (row));
        g.drawRoundedRectangle (row, 5.0f, 1.0f);
    }

    g.setColour (colour);

    if (isTicked)
    {
        // The tick lies in a square four pixels in from the row's top left corner. A row 24 high
        // gives s = 16 and points (3.2, 8), (8, 12.8) and (12.8, 3.2) inside it.
        const auto s = (float) std::max (0, h - 8);
        const auto half = std::floor (s / 2.0f);
        const juce::Point<float> corner ((float) area.getX() + 4.0f, (float) area.getY() + 4.0f);
        juce::Path tick;
        tick.startNewSubPath (corner + juce::Point<float> (0.2f * s, half));
        tick.lineTo (corner + juce::Point<float> (half, 0.8f * s));
        tick.lineTo (corner + juce::Point<float> (0.8f * s, 0.2f * s));
        g.strokePath (tick, juce::PathStrokeType (2.0f));
    }

    // A ticked row starts its text past the tick: 29 pixels in at height 24, against 10 without.
    // The inset is taken off both ends, so a 200-pixel row leaves 142 or 180 for text.
    const auto inset = isTicked ? h + 5 : 10;
    auto textArea = juce::Rectangle<int> (area.getX() + inset, area.getY(), std::max (0, w - 2 * inset), h);
    const auto font = getPopupMenuFont();

    if (hasSubMenu)
    {
        // The arrow follows the font: an ascent of 10 gives a = 6, and the text then gives up 11
        // pixels so that it does not run under the arrow.
        const auto a = 0.6f * font.getAscent();
        const juce::Point<float> tip ((float) textArea.getRight() - 3.0f, (float) (area.getY() + std::max (0, h) / 2));
        juce::Path arrow;
        arrow.addTriangle (tip.x - 0.6f * a, tip.y - 0.5f * a, tip.x, tip.y, tip.x - 0.6f * a, tip.y + 0.5f * a);
        g.fillPath (arrow);
        textArea.setWidth (textArea.getWidth() - std::min (textArea.getWidth(), (int) std::floor (a + 5.0f)));
    }

    g.setFont (font);
    g.drawFittedText (LocaleCase::toUpper (text), textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f));
        // The right half of the row; w - w / 2 keeps the odd pixel, so a width of 201 starts at
        // 100 and spans 101.
        g.drawText (LocaleCase::toUpper (shortcutKeyText), area.getX() + w / 2, area.getY(), w - w / 2, h,
                    juce::Justification::centredRight, true);
    }
}

void RoundedDropDownContainer::DropDownLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                                 juce::ComboBox& box)
{
    const auto w = (float) width;
    // At 200 x 30, c is 15 and the chevron runs (185, 13), (190, 18), (195, 13). No background is
    // filled, since the container paints the frame.
    const auto c = (float) std::max (0, height - 4) / 2.0f + 2.0f;

    juce::Path chevron;
    chevron.startNewSubPath (w - 15.0f, c - 2.0f);
    chevron.lineTo (w - 10.0f, c + 3.0f);
    chevron.lineTo (w - 5.0f, c - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.strokePath (chevron, { 1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
}

void RoundedDropDownContainer::DropDownLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Starts 8 in and ends 20 short of the right edge, which clears the chevron beginning 15 from
    // it.
    label.setBounds (8, 1, box.getWidth() - 28, box.getHeight() - 2);

    const auto font = getComboBoxFont (box);

    if (label.getFont() != font)
        label.setFont (font);

    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
}

// The face shows its text in upper case but keeps the item's own text in the label: the combo box
// recognises its selected item by comparing the label's text with the item's.
void RoundedDropDownContainer::DropDownLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || label.isBeingEdited())
    {
        juce::LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    // As many lines as fit, but at least one: 30 pixels at a font height of 14 give 2.
    g.drawFittedText (LocaleCase::toUpper (label.getText()), area, label.getJustificationType(),
                      std::max (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
}

juce::PopupMenu::Options RoundedDropDownContainer::DropDownLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The parent makes the menu a child of the box's top-level component instead of a desktop
    // window of its own, so it is drawn within that component; the target places it against the
    // box. Each with-call returns a changed copy, hence the chain.
    return juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label)
        .withParentComponent (box.getTopLevelComponent())
        .withTargetComponent (&box);
}
