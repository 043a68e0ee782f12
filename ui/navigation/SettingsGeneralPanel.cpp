/*
 * Builds the general settings drawer and keeps its rows in step with plugin state. The constructor
 * creates the controls, hands each to a card and then fills all texts through localeChanged, which
 * ends in applyLocale. User choices leave by three routes: listener callbacks for the preferences,
 * combo box attachments for the system rows, and direct parameter writes for the reset. Changes
 * from outside come back through the sync methods, which select items without notification so
 * nothing is written twice. Whatever can alter a card's height or presence ends in resized, which
 * measures the rows, sizes the scrolled content and then places them.
 */
#include "ui/navigation/SettingsGeneralPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/presets/MigrationDialog.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/widgets/MobileScrollBarStyle.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{

// A property on the root of the state tree, not a parameter: it is read and written through
// state.state, and valueTreePropertyChanged watches for it by this identifier.
const juce::Identifier forceVolumeSliderProperty { "force_volume_slider" };

const char* const resetRefreshIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<path fill="#FFFFFF" d="M17.65 6.35A7.958 7.958 0 0 0 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08A5.99 5.99 0 0 1 12 18c-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z"/></svg>)";

// Sets a parameter's normalised value with host notification; nothing when it is missing.
void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    // The value must already be normalised to 0..1; callers with a stepped choice convert it
    // first, as the reset depth does through resetValueFromDepth.
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (value);
}
} // namespace

//==============================================================================
SettingsGeneralPanel::MenuLookAndFeel::MenuLookAndFeel()
{
    // The stock background stays transparent because the rounded one is painted below; an opaque
    // fill would show as square corners around it.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::textColourId, TC::Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::CorePalette::ACCENT_PINK);
    setColour (juce::PopupMenu::highlightedTextColourId, TC::Text::PRIMARY);
}

void SettingsGeneralPanel::MenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    // The cast picks the 0..255 overload of withAlpha rather than the 0..1 float one. 0xF2 is 242
    // of 255, about 95 percent opaque.
    g.setColour (TC::CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle (area, 8.0f);
    g.setGradientFill (juce::ColourGradient (TC::CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, TC::CorePalette::ACCENT_PINK, (float) width, (float) height, false));
    g.drawRoundedRectangle (area, 8.0f, 1.4f);
}

void SettingsGeneralPanel::MenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                                const juce::PopupMenu::Options&)
{
    // Both background hooks end in the same drawing, so a menu looks alike whichever one JUCE
    // calls.
    drawPopupMenuBackground (g, width, height);
}

juce::Font SettingsGeneralPanel::MenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f, juce::Font::bold);
}

//==============================================================================
SettingsGeneralPanel::SettingsGeneralPanel (juce::AudioProcessorValueTreeState& s)
    : state (s)
{
    menuLookAndFeel = std::make_unique<MenuLookAndFeel>();
    setOpaque (false);

    titleLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (WidgetIcons::makeSvg (WidgetIcons::drawerClosePath));
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);

    MobileScrollBarStyle::applyToViewport (viewport);
    // False keeps ownership here: rowsContent is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&rowsContent, false);
    addAndMakeVisible (viewport);

    // The dividers are drawn on the scrolled content rather than on the panel, so they move with
    // the rows.
    rowsContent.onPaint = [this] (juce::Graphics& g) { paintDividers (g); };

    for (auto* label : { &preferencesLabel, &systemLabel })
    {
        label->setFont (juce::Font (14.0f, juce::Font::bold));
        label->setMinimumHorizontalScale (0.75f);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setInterceptsMouseClicks (false, false);
        rowsContent.addAndMakeVisible (*label);
    }

    for (auto& card : cards)
    {
        // Cards start hidden and become visible only when layoutRows places them. A row whose
        // control was never built therefore stays out of sight.
        card.setVisible (false);
        rowsContent.addChildComponent (card);
        // Folding one card moves every row below it and changes the content height, so the whole
        // panel is laid out again.
        card.onLayoutChanged = [this] { resized(); };
    }

    // The card gets only a raw pointer while the returned unique_ptr becomes a member of the
    // panel. The destructor has to take the control out of the card before that member goes.
    const auto makeDropDown = [this] (const char* name, Row row)
    {
        auto dropDown = std::make_unique<RoundedDropDownContainer> (name);
        dropDown->setFontHeight (12.0f);
        cards[(size_t) row].setControlWidth (150);
        cards[(size_t) row].setControl (dropDown.get());
        return dropDown;
    };

    volumeSliderDropDown = makeDropDown ("forceVolumeSlider", volumeSlider);
    // Only the two preference dropdowns report to dropdownChanged. The system dropdowns are tied
    // to parameters by the attachments made in updateSystemDropdownItems.
    volumeSliderDropDown->addListener (this);
    graphLayoutDropDown = makeDropDown ("graphLayoutNewInstance", graphLayout);
    graphLayoutDropDown->addListener (this);

    // The row depends on the parameter: without it the dropdown stays null, and the later sync,
    // layout and registration steps test for that null. The animation row below works the same
    // way.
    if (state.getParameter ("buff_defense") != nullptr)
    {
        bufferDefenseDropDown = makeDropDown ("bufferDefense", bufferDefense);
    }

    if (state.getParameter ("bgAnimationPaused") != nullptr)
    {
        animationDropDown = makeDropDown ("animation", animation);
    }

    // Follows parameter changes made elsewhere, such as host automation. Both ids are passed even
    // if a parameter is missing, as the sync skips a dropdown that was not built.
    parameterRelay = std::make_unique<ParameterChangeRelay> (state, juce::StringArray { "buff_defense", "bgAnimationPaused" },
                                                             [this] (const juce::String&, float) { syncSystemDropdownsFromVTS(); });

    resetButton = std::make_unique<HorizontalButtonWToggle> ("reset");
    resetButton->setClickingTogglesState (false);
    resetButton->setFontHeight (12.0f);
    resetButton->setMainIconFromSvg (resetRefreshIcon);
    resetButton->setNestedToggleEnabled (true, HorizontalButtonWToggle::Chevron);
    resetButton->addListener (this);
    // The button has two zones: its body arrives in buttonClicked and starts the reset, while the
    // chevron comes here and only opens the depth menu.
    resetButton->onNestedChevron = [safeThis = juce::WeakReference<SettingsGeneralPanel> (this)] (bool)
    {
        if (safeThis == nullptr)
            return;

        // Put back at once so the chevron acts as a momentary trigger and does not stay in a
        // toggled state after the menu closes.
        safeThis->resetButton->setNestedToggleState (false);
        safeThis->showResetLevelPopupMenu();
    };
    cards[(size_t) reset].setControlWidth (180);
    cards[(size_t) reset].setControlOnLeft (true);
    cards[(size_t) reset].setControl (resetButton.get());

    migrationsButton = std::make_unique<HorizontalButton> ("migrations");
    migrationsButton->setClickingTogglesState (false);
    migrationsButton->setFontHeight (12.0f);
    migrationsButton->onClick = [safeThis = juce::WeakReference<SettingsGeneralPanel> (this)]
    {
        if (safeThis != nullptr)
            safeThis->openMigrationDialog();
    };
    cards[(size_t) migrations].setControlWidth (180);
    cards[(size_t) migrations].setControlOnLeft (true);
    cards[(size_t) migrations].setControl (migrationsButton.get());

    // The drawer keeps its own registry listener: the migrations row follows detection while the drawer lives,
    // whoever else listens.
    if (auto* processor = dynamic_cast<IXENLimiterAudioProcessor*> (&state.processor))
        migrationListenerId = processor->getMigrationRegistry().addListener ([safeThis = juce::WeakReference<SettingsGeneralPanel> (this)]
        {
            if (safeThis != nullptr)
                safeThis->updateMigrationsRow();
        });

    // A ValueTree listener also hears changes in child trees, so the callback has to filter for
    // the root.
    state.state.addListener (this);
    LocaleManager::getInstance().addLocaleListener (this);

    // Must come after all controls exist: applyLocale uses closeButton without a null check, fills
    // the dropdown items and creates the attachments for the first time.
    localeChanged();
    refreshThemeColours();
}

SettingsGeneralPanel::~SettingsGeneralPanel()
{
    // Closes every open popup menu, not just the reset one, before the look and feel that the
    // reset menu draws with is destroyed.
    juce::PopupMenu::dismissAllActiveMenus();

    // A negative id means no listener was registered, for instance when the processor is of
    // another type and the cast in the constructor gave null.
    if (auto* processor = dynamic_cast<IXENLimiterAudioProcessor*> (&state.processor); processor != nullptr && migrationListenerId >= 0)
        processor->getMigrationRegistry().removeListener (migrationListenerId);

    migrationDialog.reset();
    LocaleManager::getInstance().removeLocaleListener (this);
    state.state.removeListener (this);

    // The relay's callback touches the system dropdowns, so it goes while they still exist. The
    // attachments hold on to the combo boxes and follow for the same reason.
    parameterRelay.reset();

    bufferDefenseAttachment.reset();
    animationAttachment.reset();

    volumeSliderDropDown->removeListener (this);
    graphLayoutDropDown->removeListener (this);
    resetButton->removeListener (this);
    resetButton->onNestedChevron = nullptr;
    closeButton->removeListener (this);
    migrationsButton->onClick = nullptr;

    // The cards point at controls owned by other members. Clearing the pointers here makes the
    // outcome independent of the order in which members are destroyed, and clearing the callback
    // first keeps a late fold from calling resized.
    for (auto& card : cards)
    {
        card.onLayoutChanged = nullptr;
        card.setControl (nullptr);
    }

    rowsContent.onPaint = nullptr;
    viewport.setViewedComponent (nullptr, false);
}

juce::String SettingsGeneralPanel::text (const char* const* table)
{
    return LocaleStrings::getLocalizedText (table, state);
}

// Gives null for the rows that hold a button, and also for a system row whose parameter does not
// exist, so callers must test the result. Listing each enumerator without a default lets a
// compiler warn when a new row is not handled.
RoundedDropDownContainer* SettingsGeneralPanel::getDropDown (Row row) const noexcept
{
    switch (row)
    {
        case volumeSlider: return volumeSliderDropDown.get();
        case graphLayout: return graphLayoutDropDown.get();
        case bufferDefense: return bufferDefenseDropDown.get();
        case animation: return animationDropDown.get();
        case reset:
        case migrations:
        case numRows: return nullptr;
    }

    return nullptr;
}

//==============================================================================
int SettingsGeneralPanel::resetDepthFromValue (float normalised) noexcept
{
    // Maps 0..1 to depth 0..3 by rounding to the nearest step; the cast truncates, hence the added
    // 0.5. A value of 0.667 gives 2.0 + 0.5 = 2.5 and so depth 2.
    return (int) (normalised * 3.0f + 0.5f);
}

float SettingsGeneralPanel::resetValueFromDepth (int depth) noexcept
{
    // The inverse of resetDepthFromValue: depth 2 becomes 2/3. Clamping first keeps outside input
    // in range, so 7 is treated as 3 and gives 1.0.
    return (float) juce::jlimit (0, 3, depth) / 3.0f;
}

void SettingsGeneralPanel::showResetLevelPopupMenu()
{
    if (resetButton == nullptr)
        return;

    auto* parameter = state.getParameter ("reset_level");
    // With no parameter the full depth is ticked, the last of the four entries.
    const auto current = parameter != nullptr ? resetDepthFromValue (parameter->getValue()) : 3;

    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel.get());
    const char* const* texts[] = { LocaleStrings::bottombar_reset_level_none, LocaleStrings::bottombar_reset_level_min,
                                   LocaleStrings::bottombar_reset_level_med, LocaleStrings::bottombar_reset_level_full };

    // Item ids are depth + 1 because JUCE reports 0 for a menu dismissed without a choice. Depth 0
    // therefore has id 1, and the callback subtracts one again.
    for (int depth = 0; depth < 4; ++depth)
        menu.addItem (depth + 1, text (texts[depth]), true, depth == current);

    const auto buttonArea = resetButton->getScreenBounds();
    auto* top = getTopLevelComponent();

    // The target is a strip one pixel high along the button's lower edge, so the menu lines up
    // below the button. Giving it the top-level component as parent keeps it inside the plugin's
    // window instead of opening a desktop window.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetScreenArea ({ buttonArea.getX(), buttonArea.getBottom(), buttonArea.getWidth(), 1 })
                            .withParentComponent (top)
                            .withMinimumWidth (110)
                            .withMaximumNumColumns (1),
                        [safeThis = juce::WeakReference<SettingsGeneralPanel> (this)] (int result)
                        {
                            // The menu is asynchronous and can finish after the panel is gone, so
                            // the weak reference is tested before anything is used.
                            if (safeThis == nullptr || result < 1)
                                return;

                            writeParameter (safeThis->state, "reset_level", resetValueFromDepth (result - 1));
                        });
}

void SettingsGeneralPanel::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
    {
        if (onCloseRequested)
            onCloseRequested();
    }
    else if (button == resetButton.get())
    {
        // Requests the reset by raising force_reset. How deep it goes is held apart in
        // reset_level, which the chevron menu sets.
        writeParameter (state, "force_reset", 1.0f);
    }
}

void SettingsGeneralPanel::dropdownChanged (RoundedDropDownContainer* source, int selectedIndex)
{
    if (source == volumeSliderDropDown.get())
    {
        // The On item comes first, so index 0 stores true and index 1 stores false. Anything else,
        // such as -1 for no selection, leaves the property as it was. The null undo manager keeps
        // the change out of undo history.
        if (selectedIndex == 0 || selectedIndex == 1)
            state.state.setProperty (forceVolumeSliderProperty, selectedIndex == 0, nullptr);
    }
    else if (source == graphLayoutDropDown.get())
    {
        if (selectedIndex >= 0)
            GraphLayout::Store::setNewInstanceLayout (selectedIndex == 1 ? GraphLayout::Store::empty : GraphLayout::Store::lastUsed);
    }
}

void SettingsGeneralPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Compares the tree as well as the name, since a child tree could carry a property of the same
    // name. The dropdown is updated through a posted call, not inside the tree's notification.
    if (tree == state.state && property == forceVolumeSliderProperty)
        MessageThreadCall::post (*this, [] (SettingsGeneralPanel& panel) { panel.syncPreferenceDropdownsFromVTSProperties(); });
}

void SettingsGeneralPanel::visibilityChanged()
{
    // Rereads the stored values each time the panel is shown, so the dropdowns do not depend on
    // having heard every change while hidden.
    if (isVisible())
    {
        syncPreferenceDropdownsFromVTSProperties();
        syncSystemDropdownsFromVTS();
    }
}

//==============================================================================
void SettingsGeneralPanel::syncColours (RoundedDropDownContainer& dropDown)
{
    // Goes with each selection made in code: the colours are applied now and scheduled once more
    // for later.
    dropDown.syncComboThemeColours();
    dropDown.scheduleAsyncComboThemeSync();
}

void SettingsGeneralPanel::populateOnOffItems (RoundedDropDownContainer& dropDown)
{
    // The order is a contract with dropdownChanged and the preference sync: index 0 is on. The
    // buffer defence items run the other way, with off at index 0.
    dropDown.setItems ({ text (LocaleStrings::mobilesettings_option_on), text (LocaleStrings::mobilesettings_option_off) });
}

void SettingsGeneralPanel::syncPreferenceDropdownsFromVTSProperties()
{
    if (volumeSliderDropDown == nullptr)
        return;

    // A state without the property counts as off and selects index 1. Selecting without
    // notification keeps dropdownChanged from writing the value straight back.
    const auto on = (bool) state.state.getProperty (forceVolumeSliderProperty, false);
    volumeSliderDropDown->setSelectedItemIndex (on ? 0 : 1, juce::dontSendNotification);
    syncColours (*volumeSliderDropDown);
}

void SettingsGeneralPanel::updateGraphLayoutNewInstanceDropdownItems()
{
    if (graphLayoutDropDown == nullptr)
        return;

    graphLayoutDropDown->setItems ({ text (LocaleStrings::mobilesettings_graph_layout_last_used), text (LocaleStrings::mobilesettings_graph_layout_empty) });
    graphLayoutDropDown->setTooltip (text (LocaleStrings::tooltip_mobilesettings_graph_layout_new_instance));
    // The stored setting is used directly as the item index, so the items above must keep the
    // order last used, empty. It comes from GraphLayout::Store and not from this panel's state
    // tree, which is why it has its own update method.
    graphLayoutDropDown->setSelectedItemIndex ((int) GraphLayout::Store::getNewInstanceLayout(), juce::dontSendNotification);
    syncColours (*graphLayoutDropDown);
}

void SettingsGeneralPanel::syncSystemDropdownsFromVTS()
{
    const auto sync = [this] (RoundedDropDownContainer* dropDown, const char* id)
    {
        if (dropDown == nullptr)
            return;

        if (auto* parameter = state.getParameter (id))
        {
            // Here index 1 is the raised state of the parameter. The comparison is strict, so 0.5
            // itself selects index 0. Nothing is written back, which matters because this also
            // runs from the relay.
            dropDown->setSelectedItemIndex (parameter->getValue() > 0.5f ? 1 : 0, juce::dontSendNotification);
            syncColours (*dropDown);
        }
    };

    sync (bufferDefenseDropDown.get(), "buff_defense");
    sync (animationDropDown.get(), "bgAnimationPaused");
}

void SettingsGeneralPanel::updateSystemDropdownItems()
{
    // The attachments go before the items change and come back after, so refilling never writes a parameter.
    if (bufferDefenseDropDown != nullptr)
    {
        bufferDefenseAttachment.reset();
        bufferDefenseDropDown->setItems ({ text (LocaleStrings::defense_off), text (LocaleStrings::defense_on) });
        bufferDefenseDropDown->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::global_buffer_defense, state));
    }

    if (animationDropDown != nullptr)
    {
        animationAttachment.reset();
        animationDropDown->setItems ({ text (LocaleStrings::animated), text (LocaleStrings::paused) });
        animationDropDown->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::global_animation, state));
    }

    // Runs between the refill and the new attachments, so each dropdown already shows its
    // parameter's value when the attachment takes hold.
    syncSystemDropdownsFromVTS();

    if (bufferDefenseDropDown != nullptr)
        bufferDefenseAttachment = std::make_unique<RelayedComboBoxAttachment> (state, "buff_defense", bufferDefenseDropDown->getComboBox());
    if (animationDropDown != nullptr)
        animationAttachment = std::make_unique<RelayedComboBoxAttachment> (state, "bgAnimationPaused", animationDropDown->getComboBox());
}

//==============================================================================
void SettingsGeneralPanel::updateMigrationsRow()
{
    auto& card = cards[(size_t) migrations];
    bool pending = false;
    int count = 0;

    // Entries without a definition or with mode 0 are ignored. With counts of 2 in mode 1 and 3 in
    // mode 0, the text shows 2 and the row appears.
    if (auto* processor = dynamic_cast<IXENLimiterAudioProcessor*> (&state.processor))
        for (const auto& item : processor->getMigrationRegistry().pending)
            if (item.definition != nullptr && item.definition->mode != 0)
            {
                pending = true;
                count += item.count;
            }

    // Set before the layout below, because the text's length can change the height of an expanded
    // card.
    card.setDescriptionText (LocaleManager::getInstance().getString ("migration_settings_description").replace ("{count}", juce::String (count)));

    if (pending)
    {
        // Laid out even when the row was already showing, since the new description may need
        // another height. The card itself is made visible by layoutRows, which tests this flag.
        migrationsRowShown = true;
        resized();
        return;
    }

    // Hidden explicitly because layoutRows merely skips the row and would leave the card where it
    // last stood. The rest of the page is laid out again only if the row had been taking up space.
    card.setVisible (false);
    const auto wasShown = migrationsRowShown;
    migrationsRowShown = false;

    if (wasShown)
        resized();
}

void SettingsGeneralPanel::openMigrationDialog()
{
    // The panel keeps the dialog in migrationDialog, and the destructor resets it while the
    // panel's other members are still alive.
    if (auto* processor = dynamic_cast<IXENLimiterAudioProcessor*> (&state.processor))
        MigrationDialog::showFor (*this, processor->getMigrationRegistry(), migrationDialog);
}

//==============================================================================
void SettingsGeneralPanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (SettingsGeneralPanel& self) { self.applyLocale(); });
}

void SettingsGeneralPanel::applyLocale()
{
    auto& locale = LocaleManager::getInstance();
    titleLabel.setText (LocaleCase::toUpper (locale.getString ("mobile_topbar_settings")), juce::dontSendNotification);
    preferencesLabel.setText (LocaleCase::toUpper (text (LocaleStrings::mobilesettings_section_preferences)), juce::dontSendNotification);
    systemLabel.setText (LocaleCase::toUpper (text (LocaleStrings::mobilesettings_section_system)), juce::dontSendNotification);

    // Covers only the rows with a dropdown; the two button rows have no title here and get just a
    // description further down. A row whose control was not built still receives its texts but
    // remains hidden.
    const struct { Row row; const char* const* title; const char* const* description; } texts[] = {
        { volumeSlider, LocaleStrings::mobilesettings_force_volume_slider, LocaleStrings::mobilesettings_desc_force_volume_slider },
        { graphLayout, LocaleStrings::mobilesettings_graph_layout_new_instance, LocaleStrings::mobilesettings_desc_graph_layout_new_instance },
        { bufferDefense, LocaleStrings::buffer_defense, LocaleStrings::mobilesettings_desc_buffer_defense },
        { animation, LocaleStrings::animation, LocaleStrings::mobilesettings_desc_animation },
    };

    for (const auto& t : texts)
    {
        cards[(size_t) t.row].setTitleText (LocaleCase::toUpper (text (t.title)));
        cards[(size_t) t.row].setDescriptionText (text (t.description));
    }

    closeButton->setTooltip (text (LocaleStrings::account_overlay_dismiss_button));

    if (volumeSliderDropDown != nullptr)
    {
        populateOnOffItems (*volumeSliderDropDown);
        volumeSliderDropDown->setTooltip (text (LocaleStrings::tooltip_mobilesettings_force_volume_slider));
    }

    // Follows the refill of the on/off items, because the selection has to be made again among the
    // new entries.
    syncPreferenceDropdownsFromVTSProperties();
    updateGraphLayoutNewInstanceDropdownItems();
    updateSystemDropdownItems();

    if (resetButton != nullptr)
    {
        const auto resetText = text (LocaleStrings::topbarpanel_reset);
        // Texts are set and the button repainted only when the wording really differs, so a
        // repeated call does not disturb it.
        if (resetButton->getButtonText() != resetText)
        {
            resetButton->setStateTexts (resetText, resetText);
            resetButton->repaint();
        }
        resetButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::topbar_reset, state));
        cards[(size_t) reset].setDescriptionText (text (LocaleStrings::mobilesettings_desc_reset));
    }

    if (migrationsButton != nullptr)
    {
        const auto migrationsText = locale.getString ("migration_settings_button");
        if (migrationsButton->getButtonText() != migrationsText)
        {
            migrationsButton->setStateTexts (migrationsText, migrationsText);
            migrationsButton->repaint();
        }
    }

    // Comes before the final resized so that the migrations row's presence and text are settled
    // for that layout.
    updateMigrationsRow();
    resized();
    repaint();
}

void SettingsGeneralPanel::refreshThemeColours()
{
    const auto primary = TC::Text::PRIMARY;
    titleLabel.setColour (juce::Label::textColourId, primary);

    for (auto* label : { &preferencesLabel, &systemLabel })
        label->setColour (juce::Label::textColourId, primary.withAlpha ((juce::uint8) 0xF2));

    for (auto& card : cards)
        card.setTextColours (primary);

    closeButton->refreshThemeColours();

    for (auto* dropDown : { volumeSliderDropDown.get(), graphLayoutDropDown.get(), bufferDefenseDropDown.get(), animationDropDown.get() })
        if (dropDown != nullptr)
            dropDown->refreshThemeColours();

    if (resetButton != nullptr)
        resetButton->refreshThemeColours();
    if (migrationsButton != nullptr)
        migrationsButton->refreshThemeColours();

    rowsContent.repaint();
    repaint();
}

//==============================================================================
int SettingsGeneralPanel::cardHeight (SettingCard& card)
{
    auto& description = card.getDescriptionLabel();
    const auto text = description.getText();

    // The height of a folded card, used as well for an expanded one that has no description to
    // show.
    if (! card.isExpanded() || text.isEmpty())
        return 40;

    const auto borders = description.getBorderSize();
    const auto textWidth = card.getWidth() - 20 - borders.getLeftAndRight();

    // Before the card has a usable width the text cannot be wrapped, so a fixed height stands in
    // until the next layout.
    if (textWidth < 1)
        return 50;

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, description.getFont());

    juce::TextLayout layout;
    layout.createLayout (attributed, (float) textWidth);
    // Wraps the text at the label's inner width to count its lines. Text that needs five lines
    // still gets room for only three.
    const auto lines = juce::jlimit (1, 3, layout.getNumLines());

    // Adds the text block to a fixed 51 pixels. With 2 pixels of vertical border and two lines of
    // a 14 pixel font this gives 51 + 2 + 28 = 81.
    return 51 + borders.getTopAndBottom() + lines * juce::roundToInt (description.getFont().getHeight());
}

// Walks the rows from top to bottom and returns the content height. Both passes share this code so
// that measuring and placing cannot disagree: with apply false no label, divider or card position
// changes, though cards may still be given the new width.
int SettingsGeneralPanel::layoutRows (int width, bool apply)
{
    width = std::max (0, width);
    int y = 0;

    const auto placeCard = [&] (Row row)
    {
        auto& card = cards[(size_t) row];

        // The height depends on the card's width; measuring gives it the page width first.
        if (card.getWidth() != width)
            card.setSize (width, card.getHeight());

        const auto h = cardHeight (card);

        if (apply)
        {
            card.setVisible (true);
            card.setBounds (0, y, width, h);
        }

        // Six pixels separate the cards. Two folded preference cards starting at 40 take y to 86
        // and then 132, and the system divider lands at 138.
        y += h + 6;
    };

    if (apply)
    {
        preferencesDividerY = 6;
        preferencesLabel.setBounds (0, 14, width, 18);
    }
    y += 32 + 8;

    if (volumeSliderDropDown != nullptr)
        placeCard (volumeSlider);
    if (graphLayoutDropDown != nullptr)
        placeCard (graphLayout);

    y += 6;
    if (apply)
        systemDividerY = y;
    y += 8;
    if (apply)
        systemLabel.setBounds (0, y, width, 18);
    y += 18 + 8;

    if (bufferDefenseDropDown != nullptr)
        placeCard (bufferDefense);
    if (animationDropDown != nullptr)
        placeCard (animation);
    if (resetButton != nullptr)
        placeCard (reset);
    // Needs the flag as well as the button: the button always exists after construction, but the
    // row takes up space only while migrations are pending.
    if (migrationsButton != nullptr && migrationsRowShown)
        placeCard (migrations);

    // Six pixels of gap follow the last card and two are taken off, which leaves a margin of four
    // at the bottom.
    return y - 2;
}

void SettingsGeneralPanel::resized()
{
    // Twelve pixels of margin on each side, clamped at zero for a very small panel. At 300 x 200
    // the inner area is 276 x 176, the header takes 34 with a title 234 wide, and after the gap of
    // 10 the viewport gets 276 x 132.
    const auto innerWidth = std::max (0, getWidth() - 24), innerHeight = std::max (0, getHeight() - 24);
    const juce::Rectangle<int> innerArea (12, 12, innerWidth, innerHeight);

    auto area = innerArea;
    auto header = area.removeFromTop (std::min (34, area.getHeight()));
    // A square of the header's height at its right end, centred in the strip when the header is narrower.
    const auto side = header.getHeight();
    auto buttonStrip = header.removeFromRight (std::min (side, header.getWidth()));
    closeButton->setBounds (buttonStrip.withSizeKeepingCentre (side, side));
    header.removeFromRight (std::min (8, header.getWidth()));
    titleLabel.setBounds (header);

    area.removeFromTop (std::min (10, area.getHeight()));
    viewport.setBounds (area);

    // Measured first because the content must have its full height before the rows are placed in
    // it.
    const auto contentHeight = layoutRows (innerWidth, false);
    // Keeps the current position so that folding a card does not throw the scroll offset back to
    // the top. The content is at least as tall as the viewport, so short pages fill it.
    rowsContent.setBounds (rowsContent.getX(), rowsContent.getY(), innerWidth, std::max (viewport.getHeight(), contentHeight));
    layoutRows (innerWidth, true);
    rowsContent.repaint();
}

void SettingsGeneralPanel::paintDividers (juce::Graphics& g)
{
    const auto width = rowsContent.getWidth(), height = rowsContent.getHeight();

    if (width <= 0)
        return;

    g.setColour (TC::Auth::DIVIDER.withAlpha ((juce::uint8) 0x24));

    // The positions come from the last applying pass of layoutRows. A line at or above the top, or
    // on the last pixel row, is left out.
    for (const auto y : { preferencesDividerY, systemDividerY })
        if (y > 0 && y < height - 1)
            g.fillRect (0, y, width, 1);
}

//==============================================================================
void SettingsGeneralPanel::registerDemoTargets (TargetRegistry& registry)
{
    // The registered closures may be called after the panel is gone, so they hold weak references
    // and do nothing, or return an empty value, once it is.
    const auto weakThis = juce::WeakReference<SettingsGeneralPanel> (this);
    namespace Ids = LegacyDemoTargetIds;

    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::settingsGeneral, this, "General settings drawer opened from the bottom menu.");
    LegacyDemoRegistration::registerButton (registry, Ids::Button::settingsGeneralClose, closeButton.get(), [weakThis]
    {
        if (auto* panel = weakThis.get(); panel != nullptr && panel->onCloseRequested)
            panel->onCloseRequested();
    }, {});

    // Builds an action that toggles a two-state parameter: above 0.5 it writes 0, otherwise 1. The
    // dropdown then follows through the parameter, not through this code.
    const auto flip = [weakThis] (const juce::String& id)
    {
        return [weakThis, id]
        {
            if (auto* panel = weakThis.get())
                if (auto* parameter = panel->state.getParameter (id))
                    parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        };
    };

    const auto registerFlip = [&] (const juce::String& identifier, RoundedDropDownContainer* dropDown, const juce::String& id)
    {
        // A missing system row registers no target at all.
        if (dropDown == nullptr)
            return;

        RegisteredTarget target;
        target.component = dropDown;
        target.parameterId = id;
        target.vtsSource = RegisteredTarget::parameterTree;
        target.kind = "comboBox";
        target.action = flip (id);
        registry.registerTarget (identifier, target);
    };

    registerFlip (Ids::Toggle::bottomMenuBufferDefense, bufferDefenseDropDown.get(), "buff_defense");
    registerFlip (Ids::Toggle::bottomMenuAnimation, animationDropDown.get(), "bgAnimationPaused");

    {
        RegisteredTarget target;
        target.component = graphLayoutDropDown.get();
        target.kind = "comboBox";
        target.description = "New-instance graph layout selector in general settings (0 = last used layout, 1 = empty GRAPHS panel).";
        target.getValue = [weakThis]() -> juce::var
        {
            auto* panel = weakThis.get();
            if (panel == nullptr || panel->graphLayoutDropDown == nullptr)
                return {};
            return panel->graphLayoutDropDown->getComboBox().getSelectedItemIndex();
        };
        target.setValue = [weakThis] (const juce::var& value)
        {
            auto* panel = weakThis.get();
            if (panel == nullptr || panel->graphLayoutDropDown == nullptr)
                return;
            // Any positive number means the empty layout and everything else means last used, so 5
            // becomes 1 and -3 becomes 0.
            const auto choice = (int) value > 0 ? 1 : 0;
            // The selection is silent, so dropdownChanged does not run and the store has to be
            // written here as well.
            panel->graphLayoutDropDown->setSelectedItemIndex (choice, juce::dontSendNotification);
            panel->syncColours (*panel->graphLayoutDropDown);
            GraphLayout::Store::setNewInstanceLayout (choice);
        };
        registry.registerTarget (Ids::Control::graphLayoutNewInstance, target);
    }

    LegacyDemoRegistration::registerButton (registry, Ids::Button::reset, resetButton.get(), [weakThis]
    {
        // Goes through the button itself, so buttonClicked handles it like a user's click. JUCE
        // delivers the click asynchronously, and the reset has not yet been requested when this
        // returns.
        if (auto* panel = weakThis.get(); panel != nullptr && panel->resetButton != nullptr)
            panel->resetButton->triggerClick();
    }, {});

    {
        // A second target on the same button, for the depth instead of the reset: its action opens
        // the menu, and its value is the depth 0..3 rather than the normalised parameter value.
        RegisteredTarget target;
        target.component = resetButton.get();
        target.parameterId = "reset_level";
        target.vtsSource = RegisteredTarget::parameterTree;
        target.kind = "choice";
        target.action = [weakThis]
        {
            if (auto* panel = weakThis.get())
                panel->showResetLevelPopupMenu();
        };
        target.getValue = [weakThis]() -> juce::var
        {
            auto* panel = weakThis.get();
            auto* parameter = panel != nullptr ? panel->state.getParameter ("reset_level") : nullptr;
            if (parameter == nullptr)
                return {};
            return resetDepthFromValue (parameter->getValue());
        };
        target.setValue = [weakThis] (const juce::var& value)
        {
            // Out-of-range depths are clamped by resetValueFromDepth, so -1 writes 0.0 and 9
            // writes 1.0.
            if (auto* panel = weakThis.get())
                writeParameter (panel->state, "reset_level", resetValueFromDepth ((int) value));
        };
        registry.registerTarget (Ids::Control::settingsGeneralResetLevel, target);
    }
}
