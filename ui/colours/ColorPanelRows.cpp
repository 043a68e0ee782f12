// The colour panel's rows, picker, hex entry, preset circles and user-slot menu style.
#include "ui/colours/ColorPanel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/widgets/AppDesLookAndFeel.h"

#include <cmath>

namespace
{
namespace Text = TemplateConstantsV2::Text;
namespace CorePalette = TemplateConstantsV2::CorePalette;
namespace WhiteAlpha = TemplateConstantsV2::WhiteAlpha;
namespace DialogOverlay = TemplateConstantsV2::DialogOverlay;

// Shared by the constructors of the colour, amount and toggle rows. A label stores the colour it
// is given, so a later palette change does not reach it by itself; ColourRow::applyThemeColours
// sets the two text colours again for that reason.
void styleTextLabels (juce::Label& title, juce::Label& description)
{
    title.setColour (juce::Label::textColourId, Text::PRIMARY);
    title.setFont (juce::Font (14.0f, juce::Font::bold));
    title.setJustificationType (juce::Justification::centredLeft);
    description.setColour (juce::Label::textColourId, Text::SECONDARY);
    description.setFont (juce::Font (11.0f, juce::Font::plain));
    description.setJustificationType (juce::Justification::centredLeft);
}

// The shared row frame: controls are taken from the right of the inner area, the text column keeps the rest.
struct RowFrame
{
    // The inner area starts at (10, 8) and leaves the same margins on the far sides. Both sizes
    // stop at zero, so a row that has not been laid out yet gives an empty area rather than a
    // negative one.
    explicit RowFrame (juce::Rectangle<int> bounds)
        : inner (10, 8, juce::jmax (0, bounds.getWidth() - 20), juce::jmax (0, bounds.getHeight() - 16)) {}

    // Cuts the slot off inner itself, so the order of calls is the layout from right to left: the
    // first control taken ends up rightmost. A row that is too narrow gives what width is left,
    // down to zero.
    juce::Rectangle<int> takeRight (int width) { return inner.removeFromRight (juce::jmin (width, inner.getWidth())); }
    void gap() { inner.removeFromRight (juce::jmin (10, inner.getWidth())); }

    // Centres a control of the given height within a slot taken earlier, in row coordinates. In a
    // row 60 high the inner height is 44, so a control 28 high lands at y = 8 + (44 - 28) / 2 =
    // 16.
    juce::Rectangle<int> centred (juce::Rectangle<int> slot, int height) const
    {
        return { slot.getX(), 8 + (inner.getHeight() - height) / 2, slot.getWidth(), juce::jmin (height, inner.getHeight()) };
    }

    // Call this last, after the controls and gaps have been taken, because the text gets whatever
    // width remains. The title has the top 22 pixels and the description the rest; inner is
    // copied, so it stays unchanged.
    void placeText (juce::Label& title, juce::Label& description)
    {
        auto column = inner;
        title.setBounds (column.removeFromTop (juce::jmin (22, column.getHeight())));
        description.setBounds (column);
    }

    juce::Rectangle<int> inner;
};

// Alpha is left out, which suits the rows because setColour makes their colour opaque first. Red
// 255, green 128, blue 0 gives "#FF8000".
juce::String hexText (juce::Colour c)
{
    return juce::String::formatted ("#%02X%02X%02X", c.getRed(), c.getGreen(), c.getBlue());
}
} // namespace

//==============================================================================
ColorPanel::SectionCard::SectionCard()
{
    setCornerRadius (15.0f);
    setBorderThickness (1.4f);
    setBackgroundHidden (true);
}

ColorPanel::RowCard::RowCard()
{
    setCornerRadius (10.0f);
    setBorderThickness (1.4f);
}

//==============================================================================
ColorPanel::ColourRow::ColourRow()
    : hexEditor (juce::String(), 0), colour (CorePalette::ACCENT_PURPLE)
{
    // The colour member already has its default here, but the hex text and the swatch show it only
    // after the first setColour call.
    styleTextLabels (titleLabel, descriptionLabel);
    hexEditor.setMultiLine (false);
    hexEditor.setReturnKeyStartsNewLine (false);
    // Nine characters leave room for "#" and eight hex digits. The filter checks characters, not
    // form, so commitText still has to parse the text. An alpha typed here would not survive
    // setColour.
    hexEditor.setInputRestrictions (9, "0123456789abcdefABCDEF#");
    hexEditor.setJustification (juce::Justification::centredLeft);
    hexEditor.onReturnKey = [this] { commitText(); };
    hexEditor.onFocusLost = [this] { commitText(); };
    swatchButton.setClickingTogglesState (false);
    swatchButton.onClick = [this]
    {
        // The panel is looked up at the time of the click, so the row needs no pointer to it.
        // Outside a ColorPanel the click does nothing.
        if (auto* panel = findParentComponentOfClass<ColorPanel>())
            panel->showPickerForRow (*this);
    };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &descriptionLabel, &hexEditor, &swatchButton })
        addAndMakeVisible (child);

    applyThemeColours();
}

ColorPanel::ColourRow::~ColourRow()
{
    // These callbacks capture this. Clearing them before the members are destroyed keeps a late
    // focus or click event from reaching a half-destroyed row.
    hexEditor.onReturnKey = nullptr;
    hexEditor.onFocusLost = nullptr;
    swatchButton.onClick = nullptr;
}

// Single entry point for a new colour: it keeps the stored value, the hex text and the swatch in
// step. With notify false only the display changes, which lets a caller load a value without it
// coming back through onColourChanged.
void ColorPanel::ColourRow::setColour (juce::Colour newColour, bool notify)
{
    colour = newColour.withAlpha ((juce::uint8) 0xFF);
    // The text is replaced before applyThemeColours runs, because that call recolours the
    // characters already in the editor. The colour must be stored before both, since the text and
    // the contrast derive from it.
    hexEditor.setText (hexText (colour), false);
    swatchButton.setColour (juce::TextButton::buttonColourId, colour);
    swatchButton.setColour (juce::TextButton::buttonOnColourId, colour);
    swatchButton.repaint();
    applyThemeColours();

    if (notify && onColourChanged)
        onColourChanged (colour);
}

// Runs on Return and on loss of focus. Valid text notifies even if the colour is the same as
// before, so Return followed by leaving the field reports one colour twice. Text that does not
// parse is replaced by the current colour's hex form, with no notification.
void ColorPanel::ColourRow::commitText()
{
    juce::Colour parsed;

    if (Theme::Detail::parseCssHex (hexEditor.getText(), parsed))
        setColour (parsed, true);
    else
        hexEditor.setText (hexText (colour), false);
}

void ColorPanel::ColourRow::applyThemeColours()
{
    const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // Weighted brightness from 0 to 1; the weights add up to 1, so a grey yields its own level.
    // Pure red gives sqrt(0.241) = 0.49 and gets white text, while pure green gives sqrt(0.691) =
    // 0.83 and gets black.
    const auto brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    const auto contrast = brightness < 0.55f ? juce::Colours::white : juce::Colours::black;

    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    descriptionLabel.setColour (juce::Label::textColourId, Text::SECONDARY);
    hexEditor.setColour (juce::TextEditor::backgroundColourId, colour.withAlpha ((juce::uint8) 0xFF));
    hexEditor.setColour (juce::TextEditor::textColourId, contrast);
    hexEditor.setColour (juce::TextEditor::highlightColourId, contrast.withAlpha ((juce::uint8) 0x38));
    hexEditor.setColour (juce::TextEditor::highlightedTextColourId, contrast);
    hexEditor.setColour (juce::TextEditor::outlineColourId, contrast.withAlpha ((juce::uint8) 0x59));
    hexEditor.setColour (juce::TextEditor::focusedOutlineColourId, contrast.withAlpha ((juce::uint8) 0x8C));
    hexEditor.setColour (juce::CaretComponent::caretColourId, contrast);
    // In a TextEditor the text colour set above applies to text inserted afterwards. Characters
    // already present keep their old colour until this call, and could vanish against the new
    // background.
    hexEditor.applyColourToAllText (contrast, true);
    hexEditor.setColour (juce::TextEditor::textColourId, contrast);
    hexEditor.repaint();
    repaint();
}

// Takes swatch, editor and text from right to left. At a width of 400 the inner area is 380 wide:
// the swatch slot takes 38, the editor 100 and the two gaps 20, which leaves 222 for the text.
void ColorPanel::ColourRow::resized()
{
    RowFrame frame (getLocalBounds());
    auto swatchSlot = frame.takeRight (38);
    // Insets the swatch by 2 pixels on each side of its slot; y = 10 is the frame's top margin of
    // 8 plus those 2.
    swatchButton.setBounds (swatchSlot.getX() + 2, 10, juce::jmax (0, swatchSlot.getWidth() - 4), juce::jmax (0, frame.inner.getHeight() - 4));
    frame.gap();
    hexEditor.setBounds (frame.centred (frame.takeRight (100), 28));
    frame.gap();
    frame.placeText (titleLabel, descriptionLabel);
}

//==============================================================================
ColorPanel::PastelRow::PastelRow (bool isBipolar)
    : slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), bipolar (isBipolar)
{
    styleTextLabels (titleLabel, descriptionLabel);
    valueLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    valueLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    valueLabel.setJustificationType (juce::Justification::centredRight);
    // The slider works in whole percent, while value and onValueChanged use the fraction: 35 on
    // the slider becomes 0.35, and the bipolar row spans -1 to 1.
    slider.setRange (bipolar ? -100.0 : 0.0, 100.0, 1.0);
    if (bipolar)
        AppDesLookAndFeel::fillFromZero (slider);
    // The wheel scrolls the panel; a slider that took it would change under a pointer passing over it.
    slider.setScrollWheelEnabled (false);
    slider.setValue (0.0, juce::dontSendNotification);
    slider.setColour (juce::Slider::backgroundColourId, TemplateConstantsV2::Slider::TRACK_BACKGROUND);
    slider.setColour (juce::Slider::trackColourId, CorePalette::ACCENT_PINK);
    slider.setColour (juce::Slider::thumbColourId, CorePalette::ACCENT_PURPLE);
    // Runs for slider changes that send a notification. Code that moves the slider with
    // dontSendNotification has to set value and call updateValueLabel itself, or the label keeps
    // the old amount.
    slider.onValueChange = [this]
    {
        value = (float) (slider.getValue() / 100.0);
        updateValueLabel();

        if (onValueChanged)
            onValueChanged (value);
    };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &descriptionLabel, &valueLabel, &slider })
        addAndMakeVisible (child);

    updateValueLabel();
}

ColorPanel::PastelRow::~PastelRow()
{
    slider.onValueChange = nullptr;
}

// Reads value, not the slider. Rounding matters because a float fraction times 100 can land just
// below the whole number, which a plain cast would cut down by one. A bipolar 0.35 shows "+35%",
// -0.2 shows "-20%", and zero has no sign.
void ColorPanel::PastelRow::updateValueLabel()
{
    const auto n = (int) std::nearbyint (value * 100.0f);
    const auto text = (bipolar && n > 0 ? "+" : "") + juce::String (n) + "%";
    valueLabel.setText (text, juce::dontSendNotification);
}

void ColorPanel::PastelRow::resized()
{
    RowFrame frame (getLocalBounds());
    // The bipolar row gets 6 more pixels because its label can carry a sign in front of three
    // digits, as in "+100%".
    auto valueSlot = frame.takeRight (bipolar ? 48 : 42);
    valueLabel.setBounds (valueSlot.withY (8).withHeight (frame.inner.getHeight()));
    frame.gap();
    slider.setBounds (frame.centred (frame.takeRight (148), 28));
    frame.gap();
    frame.placeText (titleLabel, descriptionLabel);
}

//==============================================================================
ColorPanel::ToggleRow::ToggleRow()
{
    styleTextLabels (titleLabel, descriptionLabel);
    // The button flips its own toggle state before onClick runs, so the handler copies the new
    // state instead of inverting the old one.
    toggleButton.setClickingTogglesState (true);
    toggleButton.setColour (juce::TextButton::buttonColourId, WhiteAlpha::A04);
    toggleButton.setColour (juce::TextButton::buttonOnColourId, CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0x59));
    toggleButton.setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
    toggleButton.setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    toggleButton.onClick = [this]
    {
        state = toggleButton.getToggleState();
        updateButtonText();

        if (onStateChanged)
            onStateChanged (state);
    };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &descriptionLabel, &toggleButton })
        addAndMakeVisible (child);

    updateButtonText();
}

ColorPanel::ToggleRow::~ToggleRow()
{
    toggleButton.onClick = nullptr;
}

// The wording follows state, not the button's toggle state, and is looked up in the current
// locale. Call it after setting state directly and after a change of language.
void ColorPanel::ToggleRow::updateButtonText()
{
    const auto text = LocaleManager::getInstance().getString (state ? "colorpanel_toggle_on" : "colorpanel_toggle_off");

    if (toggleButton.getButtonText() != text)
        toggleButton.setButtonText (text);
}

void ColorPanel::ToggleRow::resized()
{
    RowFrame frame (getLocalBounds());
    toggleButton.setBounds (frame.centred (frame.takeRight (86), 28));
    frame.gap();
    frame.placeText (titleLabel, descriptionLabel);
}

//==============================================================================
void ColorPanel::PresetCircleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // A pressed button is drawn in its "on" colours before the click is complete, just like a
    // toggled one.
    const auto on = down || getToggleState();
    auto fill = findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    auto textColour = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    const auto enabled = isEnabled();

    if (highlighted)
        fill = fill.brighter (0.08f);

    if (! enabled)
    {
        fill = fill.withMultipliedAlpha (0.45f);
        textColour = textColour.withMultipliedAlpha (0.45f);
    }

    // The one-pixel inset keeps the outline, which is drawn centred on the edge, inside the
    // component. A 30 by 30 button gets a circle 28 across; unequal sides would give an oval.
    const auto circle = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f), juce::jmax (0.0f, (float) getHeight() - 2.0f));
    g.setColour (fill);
    g.fillEllipse (circle);
    // withAlpha replaces the alpha rather than scaling it, so the ring has the same strength on
    // enabled and disabled buttons; the dimming above shows in the fill and the text.
    g.setColour (textColour.withAlpha ((juce::uint8) 0x42));
    g.drawEllipse (circle, 1.0f);
    g.setColour (textColour);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}

//==============================================================================
ColorPanel::ColourPickerCallout::ColourPickerCallout (juce::Colour initial, std::function<void (juce::Colour)> colourChanged)
    : onColourChanged (std::move (colourChanged))
{
    colourSelector.setName (LocaleManager::getInstance().getString ("colorpanel_theme_colour_picker"));
    // The starting colour is set without notification and before the listener is added, so opening
    // the picker does not report a change. The selector is created without an alpha channel, hence
    // the opaque start.
    colourSelector.setCurrentColour (initial.withAlpha ((juce::uint8) 0xFF), juce::dontSendNotification);
    colourSelector.setColour (juce::ColourSelector::backgroundColourId, CorePalette::DARK_PURPLE_BLACK);
    colourSelector.setColour (juce::ColourSelector::labelTextColourId, Text::PRIMARY);
    colourSelector.addChangeListener (this);
    addAndMakeVisible (colourSelector);

    // The selector names its channel sliders itself, in English and in this order, and draws each name.
    const char* const channelKeys[] = { "colorpanel_picker_red", "colorpanel_picker_green", "colorpanel_picker_blue" };
    size_t channel = 0;

    // Children that are not sliders are skipped, and the count stops the renaming once the three
    // keys are used up, so a further slider would keep its own name.
    for (auto* child : colourSelector.getChildren())
        if (auto* channelSlider = dynamic_cast<juce::Slider*> (child); channelSlider != nullptr && channel < std::size (channelKeys))
        {
            channelSlider->setName (LocaleManager::getInstance().getString (channelKeys[channel++]));
            channelSlider->setScrollWheelEnabled (false);
        }

    closeButton.setButtonText ("X");
    closeButton.setColour (juce::TextButton::buttonColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
    closeButton.setColour (juce::TextButton::buttonOnColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
    closeButton.setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
    closeButton.setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
    // Gives the callout a definite size before it is placed, and triggers resized, which lays out
    // the two children.
    setSize (280, 350);
}

ColorPanel::ColourPickerCallout::~ColourPickerCallout()
{
    // The selector is a member and outlives this body, so the callout leaves its listener list
    // first, while both are still whole.
    colourSelector.removeChangeListener (this);
    closeButton.onClick = nullptr;
}

// A change message carries no colour, and quick changes may be merged into one message, so the
// selector is asked for its current colour.
void ColorPanel::ColourPickerCallout::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onColourChanged)
        onColourChanged (colourSelector.getCurrentColour());
}

// The close button sits at the top right and the selector fills the space below. At 280 by 350 the
// button is at (240, 10), 30 square, and the selector at (10, 44), 260 by 296. Button height and
// gap are limited to what is left, so a tiny callout yields zero sizes, not negative ones.
void ColorPanel::ColourPickerCallout::resized()
{
    const auto innerW = juce::jmax (0, getWidth() - 20), innerH = juce::jmax (0, getHeight() - 20);
    const auto cw = juce::jmin (30, innerW), ch = juce::jmin (30, innerH);
    closeButton.setBounds (10 + innerW - cw, 10, cw, ch);
    const auto gap = juce::jmin (4, innerH - ch);
    colourSelector.setBounds (10, 10 + ch + gap, innerW, innerH - ch - gap);
}

void ColorPanel::ColourPickerCallout::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (DialogOverlay::BACKGROUND);
    g.fillRoundedRectangle (bounds, 12.0f);
    // For a radial gradient the distance between the two points is the radius, here 0.55 of the
    // width: 154 pixels at a width of 280. It is laid over the plain fill, so any transparency in
    // it shows that base colour.
    g.setGradientFill (juce::ColourGradient (DialogOverlay::RADIAL_CENTER, w / 2.0f, h / 2.0f,
                                             DialogOverlay::RADIAL_EDGE, w / 2.0f + 0.55f * w, h / 2.0f, true));
    g.fillRoundedRectangle (bounds, 12.0f);

    juce::ColourGradient border (DialogOverlay::BORDER_1, 0.0f, 0.0f, DialogOverlay::BORDER_3, w, h, false);
    border.addColour (0.5, DialogOverlay::BORDER_2);
    g.setGradientFill (border);
    // A stroke 2 pixels wide is centred on its path, so the path is moved in by 1 to keep the full
    // width inside the bounds.
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 12.0f, 2.0f);
}

//==============================================================================
ColorPanel::UserSlotMenuLookAndFeel::UserSlotMenuLookAndFeel()
{
    applyThemeColours();
}

// setColour stores copies, so this has to run again whenever the palette changes. The draw methods
// below read the palette directly and pick up new values at the next paint.
void ColorPanel::UserSlotMenuLookAndFeel::applyThemeColours()
{
    // The alpha matters even though drawPopupMenuBackground paints another colour: JUCE makes a
    // menu window opaque when this colour is opaque, and the area outside the rounded corners
    // could then not show what lies behind.
    setColour (juce::PopupMenu::backgroundColourId, CorePalette::NEAR_BLACK.withAlpha ((juce::uint8) 0x80));
    setColour (juce::PopupMenu::textColourId, Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, CorePalette::ACCENT_PINK);
    setColour (juce::PopupMenu::highlightedTextColourId, Text::PRIMARY);
}

// Used for drawing items and headers here, and by JUCE when it works out an item's ideal size, so
// a change of font also changes the menu's measurements.
juce::Font ColorPanel::UserSlotMenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f, juce::Font::bold);
}

void ColorPanel::UserSlotMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> ((float) width, (float) height);
    g.setColour (CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle (area, 8.0f);
    g.setGradientFill (juce::ColourGradient (CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, CorePalette::ACCENT_PINK, (float) width, (float) height, false));
    g.drawRoundedRectangle (area, 8.0f, 1.4f);
}

// Ticks, submenu arrows, shortcut texts, icons and per-item text colours are ignored; a menu that
// relies on one of them would not show it.
void ColorPanel::UserSlotMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                             bool isHighlighted, bool, bool, const juce::String& text, const juce::String&,
                                                             const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        auto line = area.reduced (5, 0);
        // Two one-pixel lines, dark above light, form a groove around the middle. In a separator
        // 10 high, 4 pixels are skipped, so the lines fall on rows 4 and 5.
        line.removeFromTop (area.getHeight() / 2 - 1);
        g.setColour (Text::SEPARATOR_DARK);
        g.fillRect (line.removeFromTop (1));
        g.setColour (Text::SEPARATOR_LIGHT);
        g.fillRect (line.removeFromTop (1));
        return;
    }

    const auto textColour = isActive ? Text::PRIMARY : Text::DISABLED;
    // An inactive item stays unlit under the pointer and keeps its disabled text colour, so it
    // does not look clickable.
    const auto highlight = isHighlighted && isActive;
    const auto pill = juce::Rectangle<float> ((float) area.getX() + 1.0f, (float) area.getY(), (float) juce::jmax (0, area.getWidth() - 2),
                                              (float) juce::jmax (0, area.getHeight()));
    g.setColour (highlight ? CorePalette::ACCENT_PINK : CorePalette::NEAR_BLACK.withAlpha ((juce::uint8) 0x8C));
    g.fillRoundedRectangle (pill, 5.0f);

    if (highlight)
    {
        g.setGradientFill (juce::ColourGradient (CorePalette::ACCENT_PURPLE, pill.getTopLeft(), CorePalette::ACCENT_PINK, pill.getBottomRight(), false));
        g.drawRoundedRectangle (pill, 5.0f, 1.0f);
    }

    g.setColour (textColour);
    g.setFont (getPopupMenuFont());
    g.drawFittedText (LocaleCase::toUpper (text), juce::Rectangle<int> (area.getX() + 10, area.getY(), juce::jmax (0, area.getWidth() - 20), area.getHeight()),
                      juce::Justification::centredLeft, 1);
}

void ColorPanel::UserSlotMenuLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont().boldened());
    g.setColour (Text::HINT);
    // The text starts 10 pixels in, as in drawPopupMenuItem, so headers and items line up; change
    // both together. The upper-casing is done here too, so callers pass section names in ordinary
    // case.
    g.drawFittedText (LocaleCase::toUpper (sectionName),
                      juce::Rectangle<int> (area.getX() + 10, area.getY() + 2, juce::jmax (0, area.getWidth() - 20), juce::jmax (0, area.getHeight() - 4)),
                      juce::Justification::centredLeft, 1);
}
