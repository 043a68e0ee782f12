/*
 * Builds the bottom menu's card of entry buttons and turns a click on one into a call of the
 * callback its owner set. The constructor creates the buttons, with the audio-settings entry left
 * null unless asked for, then colours and labels them. A click reaches buttonClicked, which runs
 * the entry's action and then onClose. DrawerToggle holds no state of its own and asks isOpen at
 * the moment of the click. Locale changes arrive through localeChanged and are written to the
 * buttons by applyLocale.
 */
#include "ui/bars/BottomMenuPopup.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/bars/BarIcons.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/widgets/WidgetIcons.h"

void BottomMenuPopup::DrawerToggle::toggle() const
{
    // Without an isOpen callback the drawer counts as closed, so open runs. An open drawer without
    // a hide callback is left as it is, not opened a second time.
    if (isOpen && isOpen())
    {
        if (hide)
            hide();
    }
    else if (open)
    {
        open();
    }
}

BottomMenuPopup::BottomMenuPopup (juce::AudioProcessorValueTreeState& state, bool withAudioSettings)
    : parameterTree (state)
{
    LocaleManager::getInstance().addLocaleListener (this);

    backing = std::make_unique<RoundedPanelBase>();
    backingOverlay = std::make_unique<RoundedPanelBase>();
    addAndMakeVisible (*backing);
    addAndMakeVisible (*backingOverlay);

    const auto setUp = [this] (juce::Button& button)
    {
        // The entries report clicks and keep no on/off state; whether a drawer is open is asked of
        // the drawer itself in DrawerToggle::toggle().
        button.setClickingTogglesState (false);
        button.addListener (this);
        addAndMakeVisible (button);
    };

    closeButton = std::make_unique<HorizontalButton> ("menuClose");
    setUp (*closeButton);
    diagnosticsEntry = std::make_unique<HorizontalButton> ("menuDiagnostics");
    setUp (*diagnosticsEntry);

    const auto entry = [&] (const char* name, const char* iconPath)
    {
        auto button = std::make_unique<HorizontalButtonWToggle> (name);
        setUp (*button);
        button->setMainIconFromSvg (WidgetIcons::makeSvg (iconPath));
        return button;
    };

    accountEntry = entry ("menuAccount", BarIcons::accountPath);
    settingsEntry = entry ("menuSettings", BarIcons::settingsPath);
    colourEntry = entry ("menuColour", BarIcons::palettePath);

    if (withAudioSettings)
        audioSettingsEntry = entry ("menuAudioSettings", BarIcons::settingsPath);

    manualEntry = entry ("menuManual", BarIcons::helpOutlinePath);

    setBorderThickness (1.4f);
    refreshThemeColours();
    // Comes last because applyLocale() dereferences the buttons made above.
    localeChanged();
}

BottomMenuPopup::~BottomMenuPopup()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // The manager holds a pointer to this popup, so it has to be dropped before the popup goes
    // away.
    LocaleManager::getInstance().removeLocaleListener (this);
    onClose = nullptr;
}

// The card lies over the workspace: a dark fill under the translucent cards keeps the controls below from
// showing through the entries.
void BottomMenuPopup::paint (juce::Graphics& g)
{
    // 0xF2 is 242 of 255, about 95 % opaque. The fill goes first so that the base class paints
    // over it.
    g.setColour (TemplateConstantsV2::CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), getEffectiveRadius());
    RoundedPanelBase::paint (g);
}

void BottomMenuPopup::resized()
{
    const auto W = getWidth(), H = getHeight();

    for (auto* card : { backing.get(), backingOverlay.get() })
    {
        card->setBounds (0, 0, W, H);
        // Both cards cover the whole popup, so they must lie behind the buttons or they would hide
        // them.
        card->toBack();
    }

    const auto w = std::max (0, W - 16);
    auto rest = std::max (0, H - 16);
    // Sits inside the 24 px header row reserved below: it spans y 8 to 32 and ends 8 px from the
    // right edge.
    closeButton->setBounds (W - 32, 8, 24, 24);

    // y and rest move together, and each step takes at most what is left, so a popup that is too
    // low gets shorter or zero-height rows, not rows past its bottom margin. At pluginHeight 228,
    // rest starts at 212; header and gap leave 182 from y 38, and five 30 px rows with four 8 px
    // gaps use exactly that, ending at 220.
    auto y = 8;
    const auto header = std::min (rest, 24);
    y += header;
    rest -= header;
    const auto gap = std::min (rest, 6);
    y += gap;
    rest -= gap;

    for (auto* button : { static_cast<juce::Button*> (diagnosticsEntry.get()), static_cast<juce::Button*> (accountEntry.get()),
                          static_cast<juce::Button*> (settingsEntry.get()), static_cast<juce::Button*> (colourEntry.get()),
                          static_cast<juce::Button*> (audioSettingsEntry.get()), static_cast<juce::Button*> (manualEntry.get()) })
    {
        // The audio-settings entry is null when the popup was built without it; skipping it before
        // y moves lets the manual entry close up.
        if (button == nullptr)
            continue;

        const auto h = std::min (rest, 30);
        button->setBounds (8, y, w, h);
        y += h;
        rest -= h;
        const auto between = std::min (rest, 8);
        y += between;
        rest -= between;
    }
}

void BottomMenuPopup::refreshThemeColours()
{
    closeButton->refreshThemeColours();
    diagnosticsEntry->refreshThemeColours();

    for (auto* button : { accountEntry.get(), settingsEntry.get(), colourEntry.get(), audioSettingsEntry.get(), manualEntry.get() })
        if (button != nullptr)
            button->refreshThemeColours();

    if (audioSettingsEntry != nullptr)
        audioSettingsEntry->setVisible (true);

    repaint();
}

void BottomMenuPopup::localeChanged()
{
    MessageThreadCall::run (*this, [] (BottomMenuPopup& self) { self.applyLocale(); });
}

void BottomMenuPopup::applyLocale()
{
    auto& locale = LocaleManager::getInstance();
    const auto text = [this] (const char* const* table) { return LocaleStrings::getLocalizedText (table, parameterTree); };
    const auto setText = [] (juce::Button& button, const juce::String& newText)
    {
        if (button.getButtonText() != newText)
        {
            button.setButtonText (newText);
            button.repaint();
        }
    };

    setText (*closeButton, text (LocaleStrings::account_overlay_dismiss_button));
    setText (*diagnosticsEntry, text (LocaleStrings::navigationpanel_column4));
    setText (*accountEntry, text (LocaleStrings::bottombarpanel_account));
    setText (*settingsEntry, LocaleCase::toUpper (locale.getString ("mobile_topbar_settings")));
    setText (*colourEntry, text (LocaleStrings::bottommenu_color));

    if (audioSettingsEntry != nullptr)
        setText (*audioSettingsEntry, LocaleCase::toUpper (locale.getString ("top_bar_audio_settings_button1")));

    setText (*manualEntry, text (LocaleStrings::bottommenu_manual));

    diagnosticsEntry->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::nav_data, parameterTree));
    accountEntry->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::account_button, parameterTree));
    settingsEntry->setTooltip (locale.getString ("tooltip_mobiletopbar_settings"));

    if (audioSettingsEntry != nullptr)
        audioSettingsEntry->setTooltip (locale.getString ("top_bar_audio_settings_button1"));

    manualEntry->setTooltip (locale.getString ("tooltip_verticaltabbar_manual"));
    repaint();
}

void BottomMenuPopup::buttonClicked (juce::Button* button)
{
    if (button == diagnosticsEntry.get())
        diagnostics.toggle();
    else if (button == accountEntry.get())
        account.toggle();
    else if (button == settingsEntry.get())
        settings.toggle();
    else if (button == colourEntry.get())
        colour.toggle();
    else if (button == audioSettingsEntry.get() && audioSettingsEntry != nullptr)
    {
        if (toggleAudioSettings)
            toggleAudioSettings();
    }
    else if (button == manualEntry.get())
    {
        if (openManual)
            openManual();
    }
    else if (button != closeButton.get())
        return;

    // Runs after the entry's action, so the drawer has already been toggled when the menu is told
    // to close.
    if (onClose)
        onClose();
}
