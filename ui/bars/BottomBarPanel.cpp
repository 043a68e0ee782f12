/*
 * Builds the bottom bar and keeps its children in step with the parameters, the locale, the theme
 * and the migration registry. Changes arrive by listener or relay, while the processor's condition
 * is polled by noticeTick. Notice texts go through setNotice and the pill's state through
 * updateMigratePill; both record a shown flag and then use resized, which measures the texts and
 * has BottomBarLayout place everything. The badges behind the notices are painted by the bar
 * itself, not by the labels.
 */
#include "ui/bars/BottomBarPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "presets/migration/Migrations.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/bars/BarIcons.h"
#include "ui/bars/PresetCategoryMenuLookAndFeel.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/presets/MigrationDialog.h"
#include "ui/theme/ThemeManager.h"
#include "ui/widgets/WidgetIcons.h"

#include <cmath>

namespace TC = TemplateConstantsV2;

namespace
{
using SafeBar = juce::Component::SafePointer<BottomBarPanel>;

const juce::Identifier profileSyncLastSuccess { "profile_sync_last_success_ms" };
constexpr float noticeIntensity = 0.45f;

juce::Font noticeFont()
{
    return juce::Font (12.0f, juce::Font::bold);
}

// Gives the byte form of alpha that juce::Colour::withAlpha also accepts. Values outside 0 to 1
// are held at the ends, and 0.45 becomes 115.
juce::uint8 alphaByte (float a)
{
    return a <= 0.0f ? (juce::uint8) 0 : a >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (255.0f * a);
}

// Weighs the channels of the palette's darkBg into a perceived brightness, green counting most.
// The weights add up to 1, so white gives 1 and black gives 0.
bool isLightBackground()
{
    const auto bg = Theme::ThemeManager::getInstance().getPalette().darkBg;
    const auto r = bg.getFloatRed(), g = bg.getFloatGreen(), b = bg.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) > 0.5f;
}

void drawStatusBadge (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour fill, juce::Colour glow, float k)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    // The badge is inset 2 px at the sides and 7 px above and below, so a 30 px high label gets a
    // 16 px badge and one of 14 px or less gets none.
    const juce::Rectangle<float> badge ((float) area.getX() + 2.0f, (float) area.getY() + 7.0f, std::max (0.0f, (float) area.getWidth() - 4.0f),
                                        std::max (0.0f, (float) area.getHeight() - 14.0f));

    if (badge.getWidth() <= 0.0f || badge.getHeight() <= 0.0f)
        return;

    const auto light = isLightBackground();
    // The halo is painted first so that the badge covers its middle. It reaches 3 px past the
    // badge's sides, hence 1 px past the label's, which a repaint of the label alone would not
    // cover.
    const auto halo = badge.expanded (3.0f, 2.0f);
    g.setColour (glow.withAlpha (alphaByte (light ? 0.06f * k + 0.06f : 0.10f * k + 0.14f)));
    g.fillRoundedRectangle (halo, halo.getHeight() * 0.5f);

    g.setColour (fill.withAlpha (alphaByte (light ? 0.08f * k + 0.14f : 0.12f * k + 0.18f)));
    g.fillRoundedRectangle (badge, badge.getHeight() * 0.5f);

    const auto outline = fill.interpolatedWith (glow, 0.25f).withAlpha (alphaByte (light ? 0.14f * k + 0.56f : 0.14f * k + 0.72f));
    g.setColour (outline);
    // The half pixel inset keeps the 1 px line inside the badge's edge instead of straddling it.
    g.drawRoundedRectangle (badge.getX() + 0.5f, badge.getY() + 0.5f, std::max (0.0f, badge.getWidth() - 1.0f),
                            std::max (0.0f, badge.getHeight() - 1.0f), badge.getHeight() * 0.5f, 1.0f);
}

void drawStatusLabelShadow (juce::Graphics& g, const juce::Label& label, juce::Colour glow, float k)
{
    if (label.getWidth() <= 0 || label.getHeight() <= 0 || label.getText().isEmpty())
        return;

    const auto light = isLightBackground();
    // Two faint copies of the text, one pixel up and one pixel down, set off the text that the
    // label paints itself. 4 px stay free at either side.
    const juce::Rectangle<int> area (label.getX() + 4, label.getY(), std::max (0, label.getWidth() - 8), label.getHeight());
    g.setFont (label.getFont());
    g.setColour (glow.withAlpha (alphaByte (light ? 0.03f * k + 0.02f : 0.04f * k + 0.04f)));
    g.drawFittedText (label.getText(), area.translated (0, -1), juce::Justification::centred, 1);
    g.setColour (TC::Text::PRIMARY.withAlpha (alphaByte (light ? 0.10f * k + 0.20f : 0.14f * k + 0.28f)));
    g.drawFittedText (label.getText(), area.translated (0, 1), juce::Justification::centred, 1);
}
} // namespace

//==============================================================================
BottomBarPanel::BottomBarPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processorToUse)
    : parameterTree (state), processor (processorToUse)
{
    setBorderThickness (1.4f);
    LocaleManager::getInstance().addLocaleListener (this);
    // JUCE registers a listener on the ValueTree object it was added to, not on the data that
    // object shares, so this copy must live as long as the bar listens.
    watchedState = parameterTree.state;
    watchedState.addListener (this);

    for (auto& label : notices)
    {
        label.setFont (noticeFont());
        label.setJustificationType (juce::Justification::centred);
        label.setMinimumHorizontalScale (0.7f);
        // Clicks pass through a notice to the bar behind it.
        label.setInterceptsMouseClicks (false, false);
        label.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
        // Added hidden; setNotice makes a label visible once there is something to say.
        addChildComponent (label);
    }

    // The menu and the language button must exist before the first setNotice, since that can call
    // resized, which uses both unchecked. The pill may come later because resized tests it for
    // null.
    menu = std::make_unique<BottomMenuComponent> (state, processor);
    addAndMakeVisible (*menu);

    languageMenuLookAndFeel = std::make_unique<BottomBarLanguageMenuLookAndFeel>();
    PresetCategoryMenuLookAndFeel::applyMenuColours (*languageMenuLookAndFeel);

    languageButton = std::make_unique<HorizontalButtonWToggle> ("language");
    languageButton->setStateTexts ({}, {});
    // A click opens the menu and leaves the button's own toggle state alone.
    languageButton->setClickingTogglesState (false);
    languageButton->setMainIconFromSvg (WidgetIcons::makeSvg (BarIcons::languagePath));
    languageButton->setNestedToggleEnabled (true, HorizontalButtonWToggle::Chevron);
    languageButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::language_dropdown, parameterTree));

    SafeBar safeThis (this);
    languageButton->onClick = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->showLanguagePopupMenu();
    };
    languageButton->onNestedChevron = [safeThis] (bool on)
    {
        // Only the switch to on opens the menu. The chevron is set back at once, because the popup
        // runs asynchronously and the call returns before a choice is made.
        if (safeThis == nullptr || ! on)
            return;

        safeThis->showLanguagePopupMenu();
        safeThis->languageButton->setNestedToggleState (false);
        safeThis->languageButton->repaint();
    };
    addAndMakeVisible (*languageButton);
    setupLanguageDropdown();

    // The callback holds a bare this, so the destructor drops the relay before it destroys the
    // children that the callback reaches.
    parameterRelay = std::make_unique<ParameterChangeRelay> (parameterTree, juce::StringArray { "demoPlayerEnabled", "current_language" },
                                                             [this] (const juce::String& id, float value) { parameterChanged (id, value); });

    // Reads the starting value directly. getValue is normalised to 0 to 1, so above 0.5 means on.
    if (auto* player = parameterTree.getParameter ("demoPlayerEnabled"))
        updateInternalAudioPlayerNotice (player->getValue() > 0.5f);

    localeChanged();
    updatePeakDetectionForceNotice();
    updateAdaptiveInputGainNotice();

    migratePill = std::make_unique<HorizontalButton> ("migratePill");
    migratePill->setButtonText (LocaleManager::getInstance().getString ("migration_pill_label"));
    migratePill->setFontHeight (12.0f);
    migratePill->setClickingTogglesState (false);
    migratePill->onClick = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->showMigrationDialog();
    };
    addChildComponent (*migratePill);

    // The returned id is what the destructor needs to unregister.
    migrationListenerId = processor.getMigrationRegistry().addListener ([safeThis]
    {
        if (safeThis != nullptr)
            safeThis->updateMigratePill();
    });

    // The pill is updated explicitly after this run, so its first state does not depend on the run
    // having notified the listener.
    Migration::refreshAndRunAutomatic (processor.getMigrationRegistry());
    updateMigratePill();

    // Started last, when the children that refreshNotices can reach through resized all exist.
    noticeTick.start (500);
}

BottomBarPanel::~BottomBarPanel()
{
    // Sources of callbacks are shut off first, before the children that their handlers use are
    // destroyed.
    noticeTick.stop();
    processor.getMigrationRegistry().removeListener (migrationListenerId);
    migrationDialog.reset();
    LocaleManager::getInstance().removeLocaleListener (this);
    watchedState.removeListener (this);

    parameterRelay.reset();

    // An open language popup draws with languageMenuLookAndFeel, so menus are dismissed before
    // that object is destroyed. The call is static and closes JUCE's other active popup menus too.
    juce::PopupMenu::dismissAllActiveMenus();
    languageButton->onClick = nullptr;
    languageButton->onNestedChevron = nullptr;
    menu.reset();
    languageButton.reset();
    languageMenuLookAndFeel.reset();
}

//==============================================================================
void BottomBarPanel::resized()
{
    // Also runs without a change of size, from setNotice and updateMigratePill, because a new text
    // or shown flag can move the other children.
    BottomBarLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.pillShown = migratePillShown && migratePill != nullptr;

    // The 12 px height repeats the setFontHeight call in the constructor; change the two together,
    // or the measured width no longer fits the pill.
    if (in.pillShown)
        in.pillTextWidth = juce::Font (12.0f, juce::Font::bold).getStringWidthFloat (migratePill->getButtonText());

    for (size_t i = 0; i < notices.size(); ++i)
    {
        // The layout places the notices in the order adaptive input, audio player, peak detection.
        in.noticeShown[i] = noticeShown[i];
        in.noticeTextWidth[i] = notices[i].getFont().getStringWidthFloat (notices[i].getText());
    }

    const auto layout = BottomBarLayout::compute (in);

    menu->setBounds (layout.menu);
    menu->setVisible (true);
    // An open menu card is placed relative to the menu, so this must follow the menu's setBounds.
    menu->updatePopupPosition();
    languageButton->setBounds (layout.language);
    languageButton->setVisible (true);

    if (migratePill != nullptr)
        migratePill->setBounds (in.pillShown ? layout.pill : juce::Rectangle<int>());

    for (size_t i = 0; i < notices.size(); ++i)
        notices[i].setBounds (noticeShown[i] ? layout.notices[i] : juce::Rectangle<int>());
}

void BottomBarPanel::paintContent (juce::Graphics& g)
{
    for (const auto notice : { adaptiveInputNotice, peakDetectionNotice, audioPlayerNotice })
    {
        const auto& label = notices[(size_t) notice];

        if (! noticeShown[(size_t) notice] || ! label.isVisible())
            continue;

        drawStatusBadge (g, label.getBounds(), TC::Status::ATTENTION, TC::CorePalette::PURPLE_MAGENTA, noticeIntensity);
        drawStatusLabelShadow (g, label, TC::CorePalette::PURPLE_MAGENTA, noticeIntensity);
    }
}

void BottomBarPanel::localeChanged()
{
    // JUCE components belong to the message thread, so the work is handed to MessageThreadCall
    // instead of being done in the caller's context.
    MessageThreadCall::run (*this, [] (BottomBarPanel& self) { self.applyLocale(); });
}

void BottomBarPanel::applyLocale()
{
    // Stands before the isUpdating test, so the pill is refreshed even in a nested call. The text
    // set here is passing: updateMigratePill puts the pill state's own text in its place. In the
    // constructor's call the pill does not exist yet.
    if (migratePill != nullptr)
    {
        const auto text = LocaleManager::getInstance().getString ("migration_pill_label");

        if (migratePill->getButtonText() != text)
        {
            migratePill->setButtonText (text);
            migratePill->repaint();
        }

        updateMigratePill();
    }

    // One language change reaches every bar of the process; a bar reached again from inside its own refresh
    // does nothing.
    static bool isUpdating = false;

    if (isUpdating)
        return;

    // The flag is shared by all bars, so no path may leave between here and the reset at the end,
    // or later refreshes would stop for every one of them.
    isUpdating = true;

    if (auto* player = parameterTree.getParameter ("demoPlayerEnabled"))
        updateInternalAudioPlayerNotice (player->getValue() > 0.5f);

    // The peak detection notice is not refreshed here, as its text does not come from the locale.
    updateAdaptiveInputGainNotice();

    if (languageButton->getButtonText().isNotEmpty())
    {
        languageButton->setButtonText ({});
        languageButton->repaint();
    }

    languageButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::language_dropdown, parameterTree));

    if (! languageCodes.isEmpty())
    {
        const auto index = LocaleStrings::getCurrentLanguageIndex (parameterTree);
        // An index outside the table falls back to row 0, English. Only the selected row is
        // updated here; no locale is loaded.
        selectedLanguageIndex = index >= 0 && index < languageCodes.size() ? index : 0;
    }

    repaint();
    isUpdating = false;
}

// For the language, newValue is ignored and the index is read again from the state, which leaves
// range checks and loading to one method.
void BottomBarPanel::parameterChanged (const juce::String& parameterId, float newValue)
{
    if (parameterId == "demoPlayerEnabled")
        updateInternalAudioPlayerNotice (newValue > 0.5f);
    else if (parameterId == "current_language")
        syncLanguageSelectionFromState();
}

void BottomBarPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Handed to MessageThreadCall::post rather than run here, inside the state's own change
    // notification.
    if (property == profileSyncLastSuccess)
        MessageThreadCall::post (*this, [] (BottomBarPanel& bar) { bar.runAutomaticMigrations(); });
}

void BottomBarPanel::applyThemeColours()
{
    // This loop is what recolours the peak detection notice, whose setNotice call leaves colours
    // alone. The other two get a colour again below, by whether they are shown.
    for (auto& label : notices)
        label.setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    if (auto* player = parameterTree.getParameter ("demoPlayerEnabled"))
        updateInternalAudioPlayerNotice (player->getValue() > 0.5f);

    updateAdaptiveInputGainNotice();
}

void BottomBarPanel::refreshThemeColours()
{
    applyThemeColours();
    PresetCategoryMenuLookAndFeel::applyMenuColours (*languageMenuLookAndFeel);
    menu->refreshThemeColours();
    languageButton->refreshThemeColours();

    if (migratePill != nullptr)
        migratePill->refreshThemeColours();

    repaint();
}

// Called by noticeTick. Polling matters for the adaptive input notice, which must also go away
// when blocks merely stop coming.
void BottomBarPanel::refreshNotices()
{
    // A state load replaces the tree's state object: keep listening to the one the processor holds now.
    if (watchedState != parameterTree.state)
    {
        // ValueTree compares the identity of the shared data, so a replaced state with equal
        // contents still gets here. The listener leaves the old tree before the handle is
        // reassigned.
        watchedState.removeListener (this);
        watchedState = parameterTree.state;
        watchedState.addListener (this);
    }

    updatePeakDetectionForceNotice();
    updateAdaptiveInputGainNotice();

    if (noticeShown[peakDetectionNotice] || noticeShown[audioPlayerNotice])
        repaint();
}

//==============================================================================
const juce::StringArray& BottomBarPanel::languageCodeTable()
{
    // The row number ties this table to languageLabelTable and to the index kept in the state, so
    // a new language takes the same row in both tables.
    static const juce::StringArray codes { "en", "ru", "jp", "pt", "de", "es", "fr" };
    return codes;
}

const juce::StringArray& BottomBarPanel::languageLabelTable()
{
    // Non-ASCII labels go through fromUTF8, since the plain char constructor of juce::String
    // expects ASCII. The last literal is split because the A that follows would otherwise be read
    // as another digit of the hex escape.
    static const juce::StringArray labels {
        juce::String ("ENGLISH (EN)"),
        juce::String::fromUTF8 ("\xd0\xa0\xd0\xa3\xd0\xa1\xd0\xa1\xd0\x9a\xd0\x98\xd0\x99 (RU)"),
        juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e (JP)"),
        juce::String::fromUTF8 ("PORTUGU\xc3\x8aS (PT)"),
        juce::String ("DEUTSCH (DE)"),
        juce::String::fromUTF8 ("ESPA\xc3\x91OL (ES)"),
        juce::String::fromUTF8 ("FRAN\xc3\x87" "AIS (FR)")
    };
    return labels;
}

void BottomBarPanel::setupLanguageDropdown()
{
    auto& locale = LocaleManager::getInstance();

    // The manager is shared, so English is set only when it has no language yet.
    if (locale.getCurrentLanguage().isEmpty())
        locale.initialize ("en");

    languageCodes = languageCodeTable();
    languageLabels = languageLabelTable();
    syncLanguageSelectionFromState();
}

void BottomBarPanel::syncLanguageSelectionFromState()
{
    if (languageCodes.isEmpty())
        return;

    auto index = LocaleStrings::getCurrentLanguageIndex (parameterTree);

    if (index < 0 || index >= languageCodes.size())
        index = 0;

    selectedLanguageIndex = index;

    // Skipped when the manager already has this language, so repeated calls, such as one at each
    // opening of the menu, cost no reload.
    if (LocaleManager::getInstance().getCurrentLanguage() != languageCodes[index])
        LocaleManager::getInstance().loadLocale (languageCodes[index]);
}

void BottomBarPanel::showLanguagePopupMenu()
{
    if (languageCodes.isEmpty() || languageLabels.isEmpty())
        setupLanguageDropdown();

    syncLanguageSelectionFromState();

    if (languageCodes.isEmpty() || languageLabels.isEmpty() || languageButton == nullptr)
        return;

    juce::PopupMenu popupMenu;
    popupMenu.setLookAndFeel (languageMenuLookAndFeel.get());

    // Item ids start at 1 because JUCE reports 0 when the menu is dismissed without a choice.
    for (int p = 0; p < languageLabels.size(); ++p)
        popupMenu.addItem (p + 1, languageLabels[p], true, p == selectedLanguageIndex);

    const auto anchor = languageButton->getScreenBounds();
    auto* top = getTopLevelComponent();
    // The target is a 1 px strip along the button's bottom edge. The menu becomes a child of the
    // top-level component, unless the bar is that component itself; then it gets a window of its
    // own.
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea ({ anchor.getX(), anchor.getBottom(), anchor.getWidth(), 1 })
                             .withParentComponent (top != this ? top : nullptr)
                             .withMinimumWidth (170)
                             .withMaximumNumColumns (1);

    // The popup can outlast both this call and the bar, so the callback checks that the bar still
    // exists.
    popupMenu.showMenuAsync (options, [safeThis = SafeBar (this)] (int result)
    {
        if (safeThis != nullptr && result >= 1)
            safeThis->chooseLanguage (result);
    });
}

void BottomBarPanel::chooseLanguage (int itemNumber)
{
    if (itemNumber < 1 || itemNumber - 1 >= languageCodes.size())
        return;

    selectedLanguageIndex = itemNumber - 1;
    // Item 3, for example, is row 2, "jp". The state is written before the locale is loaded,
    // because applyLocale reads the index back from the state and could otherwise restore the old
    // row.
    LocaleStrings::setLanguageForAllParams (parameterTree, selectedLanguageIndex);
    LocaleManager::getInstance().loadLocale (languageCodes[selectedLanguageIndex]);
}

//==============================================================================
juce::String BottomBarPanel::peakDetectionNoticeText (int reason)
{
    // Reason 0 gives an empty text, which hides the notice. A value outside 0 to 4, such as 5 or
    // -1, still shows it, with the prefix and no reason.
    if (reason == 0)
        return {};

    const char* reasons[] = { "", "Enhanced sidechain at 96 kHz+", "Standard sidechain above 48 kHz", "sample rate above 196 kHz",
                              "limiter settling transition" };
    const auto* text = reason > 0 && reason <= 4 ? reasons[reason] : "";
    return LocaleCase::toUpper (juce::String ("WINDOW peak detection forced: ") + text);
}

bool BottomBarPanel::setNotice (Notice notice, bool shown, const juce::String& text, bool followsShownColour)
{
    auto& label = notices[(size_t) notice];
    // Compared with the old flag and text before they are overwritten. resized reads both new
    // values, so it comes last, and it runs only on a change.
    const auto changed = noticeShown[(size_t) notice] != shown || label.getText() != text;

    label.setText (text, juce::dontSendNotification);

    if (followsShownColour)
        label.setColour (juce::Label::textColourId, shown ? TC::Text::PRIMARY : TC::Text::DISABLED);

    noticeShown[(size_t) notice] = shown;
    label.setVisible (shown);

    if (changed)
        resized();

    return changed;
}

void BottomBarPanel::updatePeakDetectionForceNotice()
{
    const auto text = peakDetectionNoticeText (processor.peakDetectionOverrideReason.load (std::memory_order_relaxed));

    // The badge belongs to the bar, not to the label, so the bar is repainted when the notice
    // changes.
    if (setNotice (peakDetectionNotice, text.isNotEmpty(), text, false))
        repaint();
}

void BottomBarPanel::updateAdaptiveInputGainNotice()
{
    auto& leveling = processor.getAdaptiveLeveling();
    const auto& blocks = processor.getBlockStatistics();
    // Unsigned subtraction stays right when the millisecond counter wraps around: 5 minus
    // 4294967290 gives 11.
    const auto sinceLastBlock = juce::Time::getMillisecondCounter() - (uint32_t) blocks.lastBlockMillis.load (std::memory_order_relaxed);
    const auto* levelingOn = parameterTree.getRawParameterValue ("inputLevelingEnabled");
    // The block count is tested as well, because the time stamp means nothing before the first
    // block. Relaxed loads are enough for a display that is read again at the next tick.
    const auto running = adaptiveAnalysisShown (levelingOn != nullptr && levelingOn->load() > 0.5f,
                                                blocks.processedBlockCount.load (std::memory_order_relaxed) > 0 && sinceLastBlock < 1000,
                                                leveling.adaptSlowStage.load (std::memory_order_relaxed),
                                                leveling.adaptAnalysisArmed.load (std::memory_order_relaxed),
                                                leveling.adaptAnalysisActive.load (std::memory_order_relaxed));

    setNotice (adaptiveInputNotice, running,
               running ? LocaleManager::getInstance().getString ("bottombar_adaptive_input_gain_analyzing") : juce::String(), true);
}

bool BottomBarPanel::adaptiveAnalysisShown (bool levelingOn, bool audioArriving, int stage, bool armed, bool active) noexcept
{
    // Armed flags stay set while no block comes to clear them (after a commit, with the transport stopped).
    const auto running = (stage != AdaptiveInputLeveling::noStage && stage != AdaptiveInputLeveling::decided) || armed || active;
    // Stage decided with both flags clear shows nothing, while stage noStage with armed set does
    // show, as long as the leveling is on and blocks arrive.
    return levelingOn && audioArriving && running;
}

void BottomBarPanel::updateInternalAudioPlayerNotice (bool enabled)
{
    // Fetching the string on each call lets setNotice see a change of language as a changed text
    // and lay the bar out again.
    setNotice (audioPlayerNotice, enabled,
               enabled ? LocaleManager::getInstance().getString ("bottombar_internal_audio_player_enabled") : juce::String(), true);
}

//==============================================================================
void BottomBarPanel::runAutomaticMigrations()
{
    // The pill is not touched here; the listener on the registry calls updateMigratePill.
    Migration::refreshAndRunAutomatic (processor.getMigrationRegistry());
}

void BottomBarPanel::updateMigratePill()
{
    if (migratePill == nullptr)
        return;

    pillState = MigrationPillState::compute (processor.getMigrationRegistry(), migrationResultsSeen);

    const auto text = pillState.text();

    if (migratePill->getButtonText() != text)
    {
        migratePill->setButtonText (text);
        migratePill->repaint();
    }

    const auto pulse = pillState.isShown() && pillState.pulses();

    // Called only on a change, so a pulse that is already running is not started again at every
    // update.
    if (pulse != migratePill->isPulsing())
        migratePill->setPulsing (pulse);

    migratePill->setTooltip (pillState.tooltip());
    migratePill->setVisible (pillState.isShown());
    // resized reads this flag and the button's text, so both must be set before it is called.
    migratePillShown = pillState.isShown();
    resized();
}

void BottomBarPanel::showMigrationDialog()
{
    MigrationDialog::showFor (*this, processor.getMigrationRegistry(), migrationDialog);
    // The sessions present now count as seen. The number must be stored before updateMigratePill,
    // which passes it on to MigrationPillState::compute.
    migrationResultsSeen = processor.getMigrationRegistry().sessions.size();
    updateMigratePill();
}
