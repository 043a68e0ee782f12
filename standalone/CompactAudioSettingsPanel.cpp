/*
 * Builds the audio settings card: a title, a close button and, when the host passes both a device
 * manager and a mute switch, an input mute toggle above a scrolling JUCE device selector. Mute
 * state runs both ways: a click goes from the toggle to the mute switch, and the switch's listener
 * callback sets the toggle silently. Theme colours reach the selector through a shared look and
 * feel and again as colours set on its individual controls, so a theme change has to repeat both
 * passes. Walkthrough ids are remembered at registration, because each layout looks up the
 * selector's choices again.
 */
#include "standalone/CompactAudioSettingsPanel.h"

#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "ui/widgets/MobileScrollBarStyle.h"

namespace
{
using namespace TemplateConstantsV2;

// The uint8 parameter selects the 0 to 255 overload of Colour::withAlpha. A bare literal such as
// 0x59 passed to Colour directly would be ambiguous between the uint8 and float overloads. As an
// example, 0x59 is 89 of 255, about 35 percent opaque.
juce::Colour withAlpha (juce::Colour colour, juce::uint8 alpha)
{
    return colour.withAlpha (alpha);
}
} // namespace

//==============================================================================
void CompactAudioSettingsPanel::CompactAudioLookAndFeel::refreshThemeColours()
{
    // The table is a local built on each call, so it takes the palette values as they are at that
    // moment. Making it static would freeze the colours of the first call.
    const std::pair<int, juce::Colour> themeColours[] = {
        { juce::ResizableWindow::backgroundColourId, Button::TRANSPARENT_BG },
        { juce::ComboBox::backgroundColourId, CorePalette::DARK_PURPLE_BLACK },
        { juce::ComboBox::textColourId, Text::PRIMARY },
        { juce::ComboBox::outlineColourId, CorePalette::ACCENT_PURPLE },
        { juce::ComboBox::arrowColourId, Text::PRIMARY },
        { juce::ComboBox::focusedOutlineColourId, CorePalette::ACCENT_PINK },
        { juce::PopupMenu::backgroundColourId, withAlpha (CorePalette::NEAR_BLACK, 0xFA) },
        { juce::PopupMenu::textColourId, Text::PRIMARY },
        { juce::PopupMenu::highlightedBackgroundColourId, CorePalette::ACCENT_PINK },
        { juce::PopupMenu::highlightedTextColourId, Text::PRIMARY },
        { juce::Label::textColourId, Text::PRIMARY },
        { juce::Label::backgroundColourId, Button::TRANSPARENT_BG },
        { juce::TextButton::buttonColourId, CorePalette::DARK_PURPLE_BLACK },
        { juce::TextButton::buttonOnColourId, CorePalette::ACCENT_PINK },
        { juce::TextButton::textColourOffId, Text::PRIMARY },
        { juce::TextButton::textColourOnId, Text::PRIMARY },
        { juce::ListBox::backgroundColourId, CorePalette::DARK_PURPLE_BLACK },
        { juce::ListBox::textColourId, Text::PRIMARY },
        { juce::ListBox::outlineColourId, CorePalette::ACCENT_PURPLE },
        { juce::ToggleButton::textColourId, Text::PRIMARY },
        { juce::ToggleButton::tickColourId, CorePalette::ACCENT_PINK },
        { juce::ToggleButton::tickDisabledColourId, withAlpha (Text::PRIMARY, 0x59) },
        { juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack },
        { juce::ScrollBar::thumbColourId, juce::Colours::transparentBlack },
        { juce::ScrollBar::trackColourId, juce::Colours::transparentBlack },
        { juce::GroupComponent::outlineColourId, CorePalette::ACCENT_PURPLE },
        { juce::GroupComponent::textColourId, Text::PRIMARY },
    };

    // These are defaults: a component that has its own colour for the same id ignores them.
    // Setting them repaints nothing, so the caller has to do that.
    for (const auto& [id, colour] : themeColours)
        setColour (id, colour);
}

juce::Font CompactAudioSettingsPanel::CompactAudioLookAndFeel::getPopupMenuFont() { return juce::Font (13.0f, juce::Font::bold); }
juce::Font CompactAudioSettingsPanel::CompactAudioLookAndFeel::getComboBoxFont (juce::ComboBox&) { return juce::Font (13.0f, juce::Font::bold); }
juce::Font CompactAudioSettingsPanel::CompactAudioLookAndFeel::getLabelFont (juce::Label&) { return juce::Font (13.0f, juce::Font::plain); }

// Draws a pill-shaped box with a gradient outline and a chevron, ignoring the pressed state and
// the button area JUCE passes in. The text is not drawn here, since the combo box keeps it in a
// child label.
void CompactAudioSettingsPanel::CompactAudioLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                                       juce::ComboBox&)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    const auto radius = (float) height / 2.0f;
    // The inset of 0.7 is half the 1.4 outline, so the stroke ends at the component's edge instead
    // of being clipped. At a width of 100 the box runs from 0.7 to 99.3 and the stroke covers 0 to
    // 100. The clamps keep a tiny box from getting a negative size.
    const auto box = juce::Rectangle<float> (0.7f, 0.7f, juce::jmax (0.0f, bounds.getWidth() - 1.4f), juce::jmax (0.0f, bounds.getHeight() - 1.4f));

    g.setColour (CorePalette::DARK_PURPLE_BLACK);
    g.fillRoundedRectangle (box, radius);
    g.setGradientFill (juce::ColourGradient (CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, CorePalette::ACCENT_PINK, (float) width, (float) height, false));
    g.drawRoundedRectangle (box, radius, 1.4f);

    juce::Path arrow;
    const auto midY = (float) height / 2.0f;
    // The chevron hangs off the right edge, from 19 to 7 pixels inside it, and is 5 pixels high
    // around the middle. At a width of 100 its points are at x 81, 87 and 93.
    arrow.startNewSubPath ((float) width - 19.0f, midY - 2.0f);
    arrow.lineTo ((float) width - 13.0f, midY + 3.0f);
    arrow.lineTo ((float) width - 7.0f, midY - 2.0f);
    g.setColour (Text::PRIMARY);
    g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Draws one menu row from its text and its active and highlighted flags. The tick, submenu arrow,
// shortcut text, icon and custom colour that JUCE offers are ignored, so a menu that relies on
// them would not show them.
void CompactAudioSettingsPanel::CompactAudioLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                                            bool isActive, bool isHighlighted, bool, bool, const juce::String& text,
                                                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (withAlpha (Text::PRIMARY, 0x33));
        // A one pixel line in the middle of the row: in a row 9 pixels high it lies 4 pixels down,
        // with 4 below it.
        g.fillRect (area.getX() + 5, area.getY() + (area.getHeight() - 1) / 2, juce::jmax (0, area.getWidth() - 10), 1);
        return;
    }

    auto textColour = Text::PRIMARY.withAlpha (isActive ? 1.0f : 0.5f);

    // An inactive row gets no highlight under the mouse and keeps its half-opaque text.
    if (isActive && isHighlighted)
    {
        g.setColour (CorePalette::ACCENT_PINK);
        g.fillRect (area);
        textColour = Text::PRIMARY;
    }

    g.setColour (textColour);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    // The upper case is applied while drawing, so the width measured for the item is that of the
    // text as given. Text that turns out wider is squeezed to as little as half its width before
    // it is cut short.
    g.drawFittedText (LocaleCase::toUpper (text), juce::Rectangle<int> (area.getX() + 10, area.getY(), juce::jmax (0, area.getWidth() - 20), area.getHeight()),
                      juce::Justification::centredLeft, 1, 0.5f);
}

// Notes the width of the box about to open its menu. JUCE asks for these options before it
// measures the items, so getIdealPopupMenuItemSize can use the value. One look and feel serves all
// the selector's boxes, so the field holds the width of the box opened last.
juce::PopupMenu::Options CompactAudioSettingsPanel::CompactAudioLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    popupWidth = box.getWidth();
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label);
}

juce::Label* CompactAudioSettingsPanel::CompactAudioLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = juce::LookAndFeel_V4::createComboBoxTextBox (box);
    // Lets a long device name shrink to half its width inside the box before it is shortened.
    label->setMinimumHorizontalScale (0.5f);
    return label;
}

// Caps the base class's width at that of the box that opened the menu, so a long entry cannot
// widen it. With a box of 180, an ideal width of 260 becomes 180 and one of 120 stays. Without a
// recorded width the base result stands.
void CompactAudioSettingsPanel::CompactAudioLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                                                    int& idealWidth, int& idealHeight)
{
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    if (popupWidth > 0)
        idealWidth = std::min (idealWidth, popupWidth);
}

// Draws a rectangular gradient frame with the caption sitting on its top edge. The requested
// justification is ignored, so the caption is at the left in every group.
void CompactAudioSettingsPanel::CompactAudioLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                                                    const juce::Justification&, juce::GroupComponent&)
{
    const auto textWidth = text.isNotEmpty() ? juce::Font (14.0f).getStringWidthFloat (text) + 8.0f : 0.0f;
    // The frame's top edge at y 7 runs through the middle of the 14 pixel high caption. A group of
    // 200 by 100 gets a frame from (3, 7) to (197, 97).
    const auto frame = juce::Rectangle<float> (3.0f, 7.0f, (float) juce::jmax (0, width - 6), (float) juce::jmax (0, height - 10));

    g.setGradientFill (juce::ColourGradient (CorePalette::ACCENT_PURPLE, frame.getTopLeft(), CorePalette::ACCENT_PINK, frame.getBottomRight(), false));
    g.drawRect (frame, 1.0f);

    if (text.isNotEmpty())
    {
        g.setColour (DialogOverlay::BACKGROUND);
        // This patch must come after the frame and before the text, because it wipes out the piece
        // of border behind the caption. For a textWidth of 60 it covers x 5 to 69 and the text
        // takes 7 to 67.
        g.fillRect (5.0f, 0.0f, textWidth + 4.0f, 14.0f);
        g.setColour (Text::PRIMARY);
        g.setFont (juce::Font (14.0f, juce::Font::bold));
        g.drawText (text, juce::Rectangle<int> (7, 0, juce::roundToInt (textWidth), 14), juce::Justification::centredLeft, true);
    }
}

// Draws a round button with a cross, whatever the button's shape and background colour. Being
// pressed takes precedence over being highlighted when the fill is chosen.
void CompactAudioSettingsPanel::CircleButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                               bool highlighted, bool down)
{
    const auto inner = button.getLocalBounds().toFloat().reduced (1.0f);
    // The shorter side sets the diameter, so an oblong button still gets a circle. A button of 26
    // by 34 has an inner area of 24 by 32 and a circle of 24; the cross is then inset by 7.2 and
    // 9.6 wide.
    const auto d = juce::jmax (0.0f, juce::jmin (inner.getWidth(), inner.getHeight()));
    const auto circle = juce::Rectangle<float> (d, d).withCentre (inner.getCentre());

    g.setColour (withAlpha (Text::PRIMARY, down ? 0x66 : (highlighted ? 0x33 : 0x22)));
    g.fillEllipse (circle);
    g.setColour (highlighted ? Text::PRIMARY : withAlpha (Text::PRIMARY, 0xAA));
    g.drawEllipse (circle, 1.0f);

    const auto inset = 0.3f * d;
    const auto side = juce::jmax (0.0f, d - 2.0f * inset);
    const auto cross = juce::Rectangle<float> (circle.getX() + inset, circle.getY() + inset, side, side);
    g.setColour (Text::PRIMARY);
    g.drawLine (juce::Line<float> (cross.getTopLeft(), cross.getBottomRight()), 1.5f);
    g.drawLine (juce::Line<float> (cross.getTopRight(), cross.getBottomLeft()), 1.5f);
}

//==============================================================================
CompactAudioSettingsPanel::CompactAudioSettingsPanel (juce::AudioProcessorValueTreeState& s, juce::AudioDeviceManager* deviceManager,
                                                      InputMuteSwitch* mute)
    : state (s),
      inputMute (mute)
{
    // The colour table has to be filled before the selector is given this look and feel further
    // down.
    compactLookAndFeel.refreshThemeColours();
    LocaleManager::getInstance().addLocaleListener (this);
    setCornerRadius (15.0f);

    background = std::make_unique<DynamicBackgroundContainer> (state, true);
    background->roundedCornersEnabled = true;
    background->cornerRadius = 15.0f;
    background->applyRoundedCornersToBackground();
    background->refreshSnapshotCache();
    background->repaint();
    addAndMakeVisible (*background);
    // Keeps the background behind the controls, which are added as its siblings.
    background->toBack();

    titleLabel.setText (LocaleManager::getInstance().getString ("audio_settings_title"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    closeButton.setLookAndFeel (&circleButtonLookAndFeel);
    // The handler is read at click time, so the owner may set onCloseRequested after construction.
    // With no handler set, or with the panel gone, a click does nothing.
    closeButton.onClick = [weakThis = juce::WeakReference<CompactAudioSettingsPanel> (this)]
    {
        if (weakThis != nullptr && weakThis->onCloseRequested)
            weakThis->onCloseRequested();
    };
    addAndMakeVisible (closeButton);

    // The device controls are all or nothing: with just one of the two pointers, neither the
    // selector nor the mute toggle appears. Code guarded by this flag may therefore use inputMute
    // without a null check.
    hasDeviceControls = deviceManager != nullptr && inputMute != nullptr;

    if (hasDeviceControls)
    {
        // The numbers are the minimum and maximum of input channels, then of output channels. The
        // flags leave out the MIDI inputs and the MIDI output, list channels singly instead of as
        // stereo pairs, and show the advanced settings without a button to reveal them.
        deviceSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (*deviceManager,
                                                                                 0, 2, 0, 2, false, false, false, false);
        deviceSelector->setSize (280, 320);
        applyLookAndFeelRecursively (deviceSelector.get(), &compactLookAndFeel);
        applyAudioSelectorThemeRecursively (deviceSelector.get());
        // Passing false leaves ownership with deviceSelector. With true the viewport would delete
        // the component as well.
        viewport.setViewedComponent (deviceSelector.get(), false);

        muteInputToggle.setButtonText (LocaleManager::getInstance().getString ("mute_audio_input"));
        // The toggle takes the current state silently, so opening the panel does not write the
        // mute setting back.
        muteInputToggle.setToggleState (inputMute->isInputMuted(), juce::dontSendNotification);
        inputMute->addMuteInputListener (this);
        muteInputToggle.onClick = [weakThis = juce::WeakReference<CompactAudioSettingsPanel> (this)]
        {
            if (weakThis == nullptr)
                return;

            // JUCE has flipped the toggle before onClick runs, so this is the state the user asked
            // for.
            const auto muted = weakThis->muteInputToggle.getToggleState();
            weakThis->muteInputToggle.setToggleState (muted, juce::dontSendNotification);
            weakThis->inputMute->setMuteInput (muted);
        };
        addAndMakeVisible (muteInputToggle);
    }

    MobileScrollBarStyle::applyToViewport (viewport);
    addAndMakeVisible (viewport);

    applyCardOptions();

    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    muteInputToggle.setColour (juce::ToggleButton::textColourId, Text::PRIMARY);
    muteInputToggle.setColour (juce::ToggleButton::tickColourId, CorePalette::ACCENT_PINK);
    MobileScrollBarStyle::applyToViewport (viewport);
}

CompactAudioSettingsPanel::~CompactAudioSettingsPanel()
{
    // The panel leaves both listener lists first, so no further notification reaches it while it
    // is being taken apart.
    LocaleManager::getInstance().removeLocaleListener (this);

    if (hasDeviceControls)
        inputMute->removeMuteInputListener (this);

    // A JUCE look and feel must not be destroyed while a component still uses it. Clearing it
    // here, and on the selector's whole tree below, makes the teardown independent of the order in
    // which the members are destroyed.
    closeButton.setLookAndFeel (nullptr);

    if (deviceSelector != nullptr)
    {
        applyLookAndFeelRecursively (deviceSelector.get(), nullptr);
        viewport.setViewedComponent (nullptr, false);
    }
}

// Turns the embedded flag into the card's base options. The constructor and setEmbedded both come
// through here, so the two cannot drift apart.
void CompactAudioSettingsPanel::applyCardOptions()
{
    setBackgroundHidden (embedded);
    setBorderThickness (embedded ? 0.0f : 1.4f);
    setMobileBacking (! embedded);
}

// Switches between a card of its own and plain content inside another container. Embedding drops
// the background and border, while the title, close button and header line stay. Setting the same
// value again does nothing.
void CompactAudioSettingsPanel::setEmbedded (bool shouldBeEmbedded)
{
    if (embedded == shouldBeEmbedded)
        return;

    embedded = shouldBeEmbedded;
    applyCardOptions();

    if (background != nullptr)
        background->setVisible (! embedded);

    resized();
    // The paint methods read the flag directly, so the change of mode needs a repaint even though
    // the size is the same.
    repaint();
}

void CompactAudioSettingsPanel::paint (juce::Graphics& g)
{
    if (embedded)
        return;

    g.setColour (BrowserOverlay::OVERLAY_BACKGROUND);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 15.0f);
}

// The border and header line are drawn after the children so that the background child cannot
// cover them.
void CompactAudioSettingsPanel::paintOverChildren (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (! embedded)
    {
        juce::ColourGradient border (RoundedPanel::BORDER_GRADIENT_1, 0.0f, 0.0f, RoundedPanel::BORDER_GRADIENT_4, w, h, false);
        border.addColour (0.08, RoundedPanel::BORDER_GRADIENT_2);
        border.addColour (0.87, RoundedPanel::BORDER_GRADIENT_3);
        g.setGradientFill (border);
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 15.0f, 1.4f);
    }

    g.setGradientFill (juce::ColourGradient (RoundedPanel::BORDER_GRADIENT_1, 0.0f, 50.0f, RoundedPanel::BORDER_GRADIENT_4, w, 50.0f, false));
    // The line lies at the bottom of the header: a 12 pixel margin plus 38 pixels of header is 50.
    // It has to move if resized changes either number.
    g.fillRect (0.0f, 50.0f, w, 1.0f);
}

// Cuts the area from the top down, taking at most what is left at each step, so a very small panel
// gives empty bounds rather than negative ones. In a 300 by 500 panel with device controls the
// header ends at y 50, the mute toggle spans 62 to 92 and the viewport 100 to 488.
void CompactAudioSettingsPanel::resized()
{
    if (background != nullptr)
    {
        background->setVisible (! embedded);
        background->setBounds (getLocalBounds());
    }

    auto content = getLocalBounds().reduced (12);
    content.setSize (juce::jmax (0, getWidth() - 24), juce::jmax (0, getHeight() - 24));

    auto header = content.removeFromTop (juce::jmin (38, content.getHeight()));
    auto closeArea = header.removeFromRight (juce::jmin (30, header.getWidth()));
    closeButton.setBounds (closeArea.reduced (juce::jmin (2, closeArea.getWidth() / 2), juce::jmin (2, closeArea.getHeight() / 2)));
    titleLabel.setBounds (header);

    content.removeFromTop (juce::jmin (12, content.getHeight()));

    if (hasDeviceControls)
    {
        muteInputToggle.setBounds (content.removeFromTop (juce::jmin (30, content.getHeight())));
        content.removeFromTop (juce::jmin (8, content.getHeight()));
    }

    viewport.setBounds (content);

    // The selector has a fixed height and scrolls when the viewport is lower. Being 16 pixels
    // narrower leaves room for a vertical scroll bar: a viewport 276 wide gives a selector of 260.
    if (deviceSelector != nullptr)
        deviceSelector->setSize (juce::jmax (0, content.getWidth() - 16), 320);

    // Looks up the selector's choices again after each layout, since JUCE can replace those child
    // components, for instance when the device type changes. Before registerDemoTargets has run
    // this does nothing.
    registerDeviceControlTargets();
}

void CompactAudioSettingsPanel::localeChanged()
{
    // Components may be touched on the message thread only, so a call from another thread is
    // posted and runs again from the top there.
    if (! MessageThreadCheck::isMessageThread())
    {
        MessageThreadCall::postWhileOnParent (*this, [] (CompactAudioSettingsPanel& self) { self.localeChanged(); });
        return;
    }

    auto& locale = LocaleManager::getInstance();
    titleLabel.setText (locale.getString ("audio_settings_title"), juce::dontSendNotification);

    if (hasDeviceControls)
        if (const auto text = locale.getString ("mute_audio_input"); muteInputToggle.getButtonText() != text)
            muteInputToggle.setButtonText (text);

    repaint();
}

void CompactAudioSettingsPanel::refreshThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    muteInputToggle.setColour (juce::ToggleButton::textColourId, Text::PRIMARY);
    muteInputToggle.setColour (juce::ToggleButton::tickColourId, CorePalette::ACCENT_PINK);
    MobileScrollBarStyle::applyToViewport (viewport);
    // The shared colours are renewed before the selector is walked. The second walk is needed as
    // well, because colours set on a component override those of its look and feel and would
    // otherwise keep the old theme.
    compactLookAndFeel.refreshThemeColours();

    if (deviceSelector != nullptr)
    {
        applyLookAndFeelRecursively (deviceSelector.get(), &compactLookAndFeel);
        applyAudioSelectorThemeRecursively (deviceSelector.get());
    }

    repaint();
}

// Follows mute changes made anywhere, including by this panel's own toggle. The state is copied
// into the posted call when this arrives on another thread.
void CompactAudioSettingsPanel::muteInputStateChanged (bool muted)
{
    if (! MessageThreadCheck::isMessageThread())
    {
        MessageThreadCall::post (*this, [muted] (CompactAudioSettingsPanel& self) { self.muteInputStateChanged (muted); });
        return;
    }

    // Without a notification onClick does not run, so a change reported by the mute switch is not
    // sent back to it.
    muteInputToggle.setToggleState (muted, juce::dontSendNotification);
}

// Sets the look and feel on the component and everything below it. Passing nullptr, as the
// destructor does, removes it again from the whole tree.
void CompactAudioSettingsPanel::applyLookAndFeelRecursively (juce::Component* component, juce::LookAndFeel* lookAndFeel)
{
    if (component == nullptr)
        return;

    component->setLookAndFeel (lookAndFeel);

    for (auto* child : component->getChildren())
        applyLookAndFeelRecursively (child, lookAndFeel);
}

// Sets the theme's colours directly on each control of a known kind, then goes on to its children.
// The checks are independent of each other, and a component matching none of them is still
// repainted and searched. A combo box's text is reached as its child label. The values repeat
// those in the look and feel's table, so the two need to be changed together.
void CompactAudioSettingsPanel::applyAudioSelectorThemeRecursively (juce::Component* component)
{
    if (component == nullptr)
        return;

    if (auto* label = dynamic_cast<juce::Label*> (component))
        label->setColour (juce::Label::textColourId, Text::PRIMARY);

    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (component))
    {
        toggle->setColour (juce::ToggleButton::textColourId, Text::PRIMARY);
        toggle->setColour (juce::ToggleButton::tickColourId, CorePalette::ACCENT_PINK);
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, withAlpha (Text::PRIMARY, 0x59));
    }

    if (auto* combo = dynamic_cast<juce::ComboBox*> (component))
    {
        combo->setColour (juce::ComboBox::backgroundColourId, CorePalette::DARK_PURPLE_BLACK);
        combo->setColour (juce::ComboBox::textColourId, Text::PRIMARY);
        combo->setColour (juce::ComboBox::outlineColourId, CorePalette::ACCENT_PURPLE);
        combo->setColour (juce::ComboBox::arrowColourId, Text::PRIMARY);
        combo->setColour (juce::ComboBox::focusedOutlineColourId, CorePalette::ACCENT_PINK);
    }

    if (auto* list = dynamic_cast<juce::ListBox*> (component))
    {
        list->setColour (juce::ListBox::backgroundColourId, CorePalette::DARK_PURPLE_BLACK);
        list->setColour (juce::ListBox::textColourId, Text::PRIMARY);
        list->setColour (juce::ListBox::outlineColourId, CorePalette::ACCENT_PURPLE);
    }

    if (auto* button = dynamic_cast<juce::TextButton*> (component))
    {
        button->setColour (juce::TextButton::buttonColourId, CorePalette::DARK_PURPLE_BLACK);
        button->setColour (juce::TextButton::buttonOnColourId, CorePalette::ACCENT_PINK);
        button->setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
        button->setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    }

    if (auto* group = dynamic_cast<juce::GroupComponent*> (component))
    {
        group->setColour (juce::GroupComponent::outlineColourId, CorePalette::ACCENT_PURPLE);
        group->setColour (juce::GroupComponent::textColourId, Text::PRIMARY);
    }

    component->repaint();

    for (auto* child : component->getChildren())
        applyAudioSelectorThemeRecursively (child);
}

// Registers the parts whose id is not empty as walkthrough targets, and keeps the registry and ids
// so that later layouts can register the selector's choices again. The callbacks hold weak
// references, so calling one after the panel is gone does no harm.
void CompactAudioSettingsPanel::registerDemoTargets (TargetRegistry& registry, const DemoTargetIds& ids)
{
    demoRegistry = &registry;
    demoIds = ids;
    const auto weakThis = juce::WeakReference<CompactAudioSettingsPanel> (this);

    if (ids.panel.isNotEmpty())
        LegacyDemoRegistration::registerPanel (registry, ids.panel, this, {});

    if (ids.closeButton.isNotEmpty())
        LegacyDemoRegistration::registerButton (registry, ids.closeButton, &closeButton, [weakThis]
        {
            if (auto* panel = weakThis.get())
                panel->closeButton.triggerClick();
        }, {});

    if (ids.viewport.isNotEmpty())
        LegacyDemoRegistration::registerPanel (registry, ids.viewport, &viewport, {});

    if (ids.deviceSelector.isNotEmpty())
        LegacyDemoRegistration::registerPanel (registry, ids.deviceSelector, deviceSelector.get(), {});

    if (ids.muteInput.isNotEmpty() && hasDeviceControls)
    {
        RegisteredTarget target;
        target.component = &muteInputToggle;
        target.kind = "toggle";
        target.getValue = [weakThis]
        {
            auto* panel = weakThis.get();
            // Reads as false once the panel is gone.
            return juce::var (panel != nullptr && panel->muteInputToggle.getToggleState());
        };
        target.setValue = [weakThis] (const juce::var& value)
        {
            // The synchronous notification runs onClick, so a value set by the walkthrough reaches
            // the mute switch just as a click does. Setting the value it already has triggers
            // nothing.
            if (auto* panel = weakThis.get())
                panel->muteInputToggle.setToggleState ((bool) value, juce::sendNotificationSync);
        };
        registry.registerTarget (ids.muteInput, target);
    }

    registerDeviceControlTargets();
}

// Finds the selector's individual choices by their captions and registers each under its id. It
// returns early when there is no registry yet or no device selector.
void CompactAudioSettingsPanel::registerDeviceControlTargets()
{
    auto* registry = demoRegistry.get();
    if (registry == nullptr || deviceSelector == nullptr)
        return;

    // The selector labels each of its choices with an attached label; the choice is found by that text. A
    // device type without separate inputs and outputs has one choice, labelled "Device:", for the output.
    const std::pair<const juce::String*, juce::String> byLabel[] = {
        { &demoIds.outputDevice, TRANS ("Output:") },
        { &demoIds.outputDevice, TRANS ("Device:") },
        { &demoIds.inputDevice, TRANS ("Input:") },
        { &demoIds.sampleRate, TRANS ("Sample rate:") },
        { &demoIds.bufferSize, TRANS ("Audio buffer size:") },
    };

    // A std::function lets the lambda call itself. It captures by reference, which is fine because
    // it is used only within this call.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
    {
        // Only labels attached to another component count as captions. This passes over other
        // labels, such as the one inside a combo box that shows the chosen value.
        if (auto* label = dynamic_cast<juce::Label*> (&component); label != nullptr && label->getAttachedComponent() != nullptr)
            for (const auto& [identifier, text] : byLabel)
                if (identifier->isNotEmpty() && label->getText() == text)
                {
                    RegisteredTarget target;
                    // The target is the control the caption belongs to, not the caption itself.
                    target.component = label->getAttachedComponent();
                    target.kind = "semantic";
                    registry->registerTarget (*identifier, target);
                }

        for (auto* child : component.getChildren())
            visit (*child);
    };

    visit (*deviceSelector);
}
