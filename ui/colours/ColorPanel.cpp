/*
 * Edits the theme's seed colours and amounts and spreads the result through the open editors.
 * Rows, presets and loaded slots write into workingSeeds and call applyWorkingSeeds(), which
 * records undo, updates the theme manager, recolours component trees and starts the save timer. In
 * the other direction syncRowsFromSeeds() copies seeds into the rows while isSyncingRows keeps
 * that from counting as an edit. Saves run as queued jobs on copies of the data, and saved()
 * merges their outcome back. changedUserSlots marks the slots whose stored value this panel still
 * has to decide, which lets several panels share one theme file.
 */
#include "ui/colours/ColorPanel.h"

#include "platform/files/KeptFileLock.h"
#include "platform/files/QueuedFileWriter.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/backgrounds/HeroBackgroundStyle.h"
#include "ui/backgrounds/HeroWaveLayerCache.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/theme/ThemeManager.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/LabelComponent.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "ui/widgets/ScrollingNameLabel.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <atomic>
#include <cmath>

namespace
{
namespace Text = TemplateConstantsV2::Text;
namespace CorePalette = TemplateConstantsV2::CorePalette;
namespace WhiteAlpha = TemplateConstantsV2::WhiteAlpha;
namespace DialogOverlay = TemplateConstantsV2::DialogOverlay;

const char* const closeIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect width="24" height="24" fill="none"/>)"
    R"(<path fill="#FFFFFF" d="M19 6.41 17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z"/></svg>)";

// The position in this list is the choice index of the "backgroundStyle" parameter, because
// currentBackgroundStyleIndex() selects an item by that index: "orbs" is 0 and "crossfeed" is 22.
// Reordering or inserting entries without the parameter following would pair names with other
// styles. Each entry also completes a locale key, so a new one needs its translation.
const char* const backgroundStyleKeys[] = {
    "orbs", "diamonds", "scanlines", "starburst", "aurora", "matrix", "rings", "hexagons", "stripes", "bokeh", "grain",
    "orbs_b", "diamonds_b", "scanlines_b", "starburst_b", "aurora_b", "matrix_b", "rings_b", "hexagons_b", "stripes_b",
    "bokeh_b", "grain_b", "crossfeed", "vendrasol", "hero_ripples", "hero_terrain", "hero_vulk_pulse"
};

juce::String text (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// Colours must match exactly, while amounts count as equal within 0.0001, so that rounding on the
// way through a slider's 0 to 100 scale is not taken for an edit: 0.65 and 0.65001 are the same,
// 0.65 and 0.651 are not. Both the undo history and the check of saved slots rely on it.
bool seedsDiffer (const Theme::ThemeSeeds& a, const Theme::ThemeSeeds& b)
{
    const auto amountDiffers = [] (float x, float y) { return std::abs (x - y) >= 0.0001f; };
    return a.backgroundBase.getARGB() != b.backgroundBase.getARGB() || a.panelTint.getARGB() != b.panelTint.getARGB()
        || a.accentPrimary.getARGB() != b.accentPrimary.getARGB() || a.accentSecondary.getARGB() != b.accentSecondary.getARGB()
        || amountDiffers (a.pastelAmount, b.pastelAmount) || amountDiffers (a.sunlightBasePastel, b.sunlightBasePastel)
        || amountDiffers (a.sunlightStackedPastel, b.sunlightStackedPastel) || a.sunlightPanelBacking != b.sunlightPanelBacking;
}

// Locale changes and slot updates call this for buttons whose text mostly stays the same; an equal
// text causes no repaint.
void setTextIfDifferent (juce::Button& button, const juce::String& newText)
{
    if (button.getButtonText() != newText)
    {
        button.setButtonText (newText);
        button.repaint();
    }
}

// Held at namespace scope, so panels in the same module share this one flag instead of having one
// each.
std::atomic<bool> localeUpdateRunning { false };
} // namespace

//==============================================================================
ColorPanel::ColorPanel (juce::AudioProcessorValueTreeState& state, const juce::File& file)
    : valueTreeState (state), themeFile (file)
{
    // The order below matters: the controls held by pointer must exist before localeChanged() and
    // setSize() run, because applyLocale() and resized() dereference them without a check.
    setWantsKeyboardFocus (true);

    // The second argument leaves ownership with the panel: scrollContent is a member and must not
    // be deleted by the viewport.
    viewport.setViewedComponent (&scrollContent, false);
    viewport.setScrollBarsShown (true, false, true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    addAndMakeVisible (viewport);

    LocaleManager::getInstance().addLocaleListener (this);

    // Cards are decoration: they let clicks through, and because they are added before the
    // controls they lie behind them.
    for (auto* card : std::initializer_list<RoundedPanelBase*> { &backgroundSectionCard, &seedSectionCard, &pastelSectionCard, &presetSectionCard })
    {
        card->setInterceptsMouseClicks (false, false);
        scrollContent.addAndMakeVisible (card);
    }

    for (auto& card : rowCards)
    {
        card.setInterceptsMouseClicks (false, false);
        scrollContent.addAndMakeVisible (card);
    }

    // Fills the slots before the buttons are labelled at the end of the constructor. If a queued
    // write is still pending, a second read follows later and updates the labels itself.
    readUserSlots();

    auto& manager = Theme::ThemeManager::getInstance();
    manager.addChangeListener (this);
    // The panel edits its own copy of the seeds; the manager sees a change when
    // applyWorkingSeeds() hands the copy over.
    workingSeeds = manager.getSeeds();

    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    subtitleLabel.setColour (juce::Label::textColourId, Text::SECONDARY);
    subtitleLabel.setFont (juce::Font (13.0f, juce::Font::plain));
    backgroundSectionLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    backgroundSectionLabel.setFont (juce::Font (16.0f, juce::Font::bold));

    for (auto* label : { &titleLabel, &subtitleLabel, &backgroundSectionLabel })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        scrollContent.addAndMakeVisible (label);
    }

    backgroundStyleDropDown = std::make_unique<RoundedDropDownContainer> ("backgroundStyle");
    backgroundStyleDropDown->setItems (getLocalizedBackgroundStyleItems());
    // The index is set without notification and before the attachment exists, so building the list
    // does not write to the parameter. The attachment comes last, once there are items for its
    // index to select.
    backgroundStyleDropDown->setSelectedItemIndex (currentBackgroundStyleIndex(), juce::dontSendNotification);
    backgroundStyleDropDown->setFontHeight (14.0f);
    backgroundStyleDropDown->getComboBox().setLookAndFeel (&backgroundStyleDropDown->getDropDownLookAndFeel());
    backgroundStyleDropDown->scheduleAsyncComboThemeSync();
    backgroundStyleDropDown->setTooltip (text ("colorpanel_background_style_tooltip"));
    scrollContent.addAndMakeVisible (*backgroundStyleDropDown);
    backgroundStyleDropDown->setParameterAttachment (valueTreeState, "backgroundStyle");

    systemTitleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    systemTitleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    systemTitleLabel.setJustificationType (juce::Justification::centredLeft);
    scrollContent.addAndMakeVisible (systemTitleLabel);

    closeButton.setUpAsCloseButton (closeIconSvg);
    closeButton.onClick = [this]
    {
        if (onCloseRequested)
            onCloseRequested();
    };
    // In the scrolled content beside the title, so that scrolling never slides a row under it.
    scrollContent.addAndMakeVisible (closeButton);

    // Takes a pointer to a seed member and returns the callback that writes that member, so the
    // four colour rows share one code path. The callbacks capture this and are cleared in the
    // destructor.
    const auto colourSetter = [this] (juce::Colour Theme::ThemeSeeds::*field)
    {
        return [this, field] (juce::Colour c)
        {
            workingSeeds.*field = c;
            applyWorkingSeeds (true);
        };
    };
    backgroundRow.onColourChanged = colourSetter (&Theme::ThemeSeeds::backgroundBase);
    panelTintRow.onColourChanged = colourSetter (&Theme::ThemeSeeds::panelTint);
    primaryAccentRow.onColourChanged = colourSetter (&Theme::ThemeSeeds::accentPrimary);
    secondaryAccentRow.onColourChanged = colourSetter (&Theme::ThemeSeeds::accentSecondary);

    for (auto* row : { &backgroundRow, &panelTintRow, &primaryAccentRow, &secondaryAccentRow })
        scrollContent.addAndMakeVisible (row);

    // The same scheme for the float members. Rows report the seed's own scale, not the slider's
    // percentage.
    const auto amountSetter = [this] (float Theme::ThemeSeeds::*field)
    {
        return [this, field] (float v)
        {
            workingSeeds.*field = v;
            applyWorkingSeeds (true);
        };
    };
    pastelRow.onValueChanged = amountSetter (&Theme::ThemeSeeds::pastelAmount);
    backingPastel1Row.onValueChanged = amountSetter (&Theme::ThemeSeeds::sunlightBasePastel);
    backingPastel2Row.onValueChanged = amountSetter (&Theme::ThemeSeeds::sunlightStackedPastel);
    panelBackingRow.onStateChanged = [this] (bool on)
    {
        workingSeeds.sunlightPanelBacking = on;
        applyWorkingSeeds (true);
    };

    for (auto* row : std::initializer_list<juce::Component*> { &pastelRow, &panelBackingRow, &backingPastel1Row, &backingPastel2Row })
        scrollContent.addAndMakeVisible (row);

    presetsLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    presetsLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    scrollContent.addAndMakeVisible (presetsLabel);

    // The captured i is the index into the factory presets while the label shows i + 1, so button
    // "1" applies preset 0.
    for (int i = 0; i < (int) presetButtons.size(); ++i)
        configurePresetButton (presetButtons[(size_t) i], juce::String (i + 1), [this, i] { applyFactoryPreset (i); });

    for (int k = 0; k < (int) userSlotButtons.size(); ++k)
        configurePresetButton (userSlotButtons[(size_t) k], "U" + juce::String (k + 1), [this, k] { handleUserSlotClicked (k); });

    userSlotMenuLookAndFeel = std::make_unique<UserSlotMenuLookAndFeel>();

    // The button starts without text; applyLocale() supplies it. Ownership goes to the caller, and
    // scrollContent just displays it.
    const auto makeButton = [this] (std::function<void()> onClick)
    {
        auto button = std::make_unique<HorizontalButton> (juce::String());
        button->setFontHeight (14.0f);
        button->setClickingTogglesState (false);
        button->onClick = std::move (onClick);
        scrollContent.addAndMakeVisible (*button);
        return button;
    };
    undoButton = makeButton ([this] { undo(); });
    saveButton = makeButton ([this] { saveToFile(); });
    doneButton = makeButton ([this]
    {
        if (onCloseRequested)
            onCloseRequested();
    });

    // Rows first take their values from the seeds, then their texts and colours. None of this
    // reaches applyWorkingSeeds(), so opening the panel neither adds an undo step nor schedules a
    // save.
    syncRowsFromSeeds();
    localeChanged();
    applyThemeColours();
    updateUndoButton();
    updateUserSlotButtonText();
    // Kept last because it triggers resized(), which lays out every control made above.
    setSize (480, 896);
}

// Callbacks into the panel are cut before its members go: first the picker, then the listeners,
// then the handlers that captured this. A pending save is queued with copies of the seeds and
// slots, so it does not need the panel any more.
ColorPanel::~ColorPanel()
{
    closePicker();

    // Nothing is left to tell the user here: a save that cannot be made then is logged.
    if (isSavePending())
    {
        // The timer is stopped first, since the save it would have started is queued right here.
        stopTimer();
        queueSave (false);
    }

    Theme::ThemeManager::getInstance().removeChangeListener (this);
    LocaleManager::getInstance().removeLocaleListener (this);
    // Destroyed here, ahead of the remaining members, which also ends its link to the parameter.
    backgroundStyleDropDown.reset();

    closeButton.onClick = nullptr;

    for (auto& button : presetButtons)
        button.onClick = nullptr;

    for (auto& button : userSlotButtons)
        button.onClick = nullptr;

    for (auto* row : { &backgroundRow, &panelTintRow, &primaryAccentRow, &secondaryAccentRow })
        row->onColourChanged = nullptr;

    for (auto* row : std::initializer_list<PastelRow*> { &pastelRow, &backingPastel1Row, &backingPastel2Row })
        row->onValueChanged = nullptr;

    panelBackingRow.onStateChanged = nullptr;

    for (auto* button : { undoButton.get(), saveButton.get(), doneButton.get() })
        button->onClick = nullptr;
}

// The index is clamped to the four rows instead of being rejected: -1 gives the background row and
// 7 the secondary accent row.
ColorPanel::ColourRow& ColorPanel::getColourRow (int index)
{
    ColourRow* rows[] = { &backgroundRow, &panelTintRow, &primaryAccentRow, &secondaryAccentRow };
    return *rows[juce::jlimit (0, 3, index)];
}

// Falls back to 0, the first style, when the parameter is absent or is not a choice parameter.
int ColorPanel::currentBackgroundStyleIndex() const
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (valueTreeState.getParameter ("backgroundStyle")))
        return choice->getIndex();

    return 0;
}

// Builds the items in key order, so that item index and parameter index stay the same in every
// language; "orbs" is looked up as "colorpanel_background_style_orbs".
juce::StringArray ColorPanel::getLocalizedBackgroundStyleItems()
{
    juce::StringArray items;

    for (const auto* key : backgroundStyleKeys)
        items.add (LocaleManager::getInstance().getString (juce::String ("colorpanel_background_style_") + key));

    return items;
}

//==============================================================================
void ColorPanel::localeChanged()
{
    // The update goes through MessageThreadCall because it touches components, which belong to the
    // message thread.
    MessageThreadCall::run (*this, [] (ColorPanel& self) { self.applyLocale(); });
}

void ColorPanel::applyLocale()
{
    // exchange() returns the previous value, so a call that arrives while an update is running
    // leaves at once. The flag is cleared on the last line: a return added in between would leave
    // it set and block later language changes.
    if (localeUpdateRunning.exchange (true))
        return;

    titleLabel.setText (text ("colorpanel_title"), juce::dontSendNotification);
    systemTitleLabel.setText (text ("colorpanel_system_title"), juce::dontSendNotification);
    subtitleLabel.setText (text ("colorpanel_subtitle"), juce::dontSendNotification);
    backgroundSectionLabel.setText (text ("colorpanel_background_section"), juce::dontSendNotification);

    if (backgroundStyleDropDown != nullptr)
    {
        // Rebinding after the items are replaced keeps the parameter as it is.
        const auto selected = backgroundStyleDropDown->getComboBox().getSelectedItemIndex();
        backgroundStyleDropDown->clearParameterAttachment();
        backgroundStyleDropDown->setItems (getLocalizedBackgroundStyleItems());
        backgroundStyleDropDown->setSelectedItemIndex (selected, juce::dontSendNotification);
        backgroundStyleDropDown->setParameterAttachment (valueTreeState, "backgroundStyle");
        backgroundStyleDropDown->setTooltip (text ("colorpanel_background_style_tooltip"));
    }

    // Each title key has a partner ending in "_description", so a new row needs one entry here and
    // two translations.
    const std::pair<juce::Component*, const char*> rows[] = {
        { &backgroundRow, "colorpanel_background_row" },       { &panelTintRow, "colorpanel_panel_tint_row" },
        { &primaryAccentRow, "colorpanel_primary_accent_row" }, { &secondaryAccentRow, "colorpanel_secondary_accent_row" },
        { &pastelRow, "colorpanel_pastel_row" },                { &panelBackingRow, "colorpanel_panel_backing_row" },
        { &backingPastel1Row, "colorpanel_backing_pastel_1_row" }, { &backingPastel2Row, "colorpanel_backing_pastel_2_row" },
    };

    for (const auto& [row, key] : rows)
    {
        // The joined key is a temporary whose characters live until the end of this initialiser,
        // long enough for the lookup; storing the raw pointer for later use would leave it
        // dangling.
        const auto title = text (key), description = text ((juce::String (key) + "_description").toRawUTF8());
        auto setTexts = [&] (juce::Label& t, juce::Label& d)
        {
            t.setText (title, juce::dontSendNotification);
            d.setText (description, juce::dontSendNotification);
        };

        // The table holds plain Component pointers, so the cast finds out which kind of row it is
        // and where its labels are. A toggle row also has a translated button text to renew.
        if (auto* c = dynamic_cast<ColourRow*> (row))
            setTexts (c->titleLabel, c->descriptionLabel);
        else if (auto* p = dynamic_cast<PastelRow*> (row))
            setTexts (p->titleLabel, p->descriptionLabel);
        else if (auto* t = dynamic_cast<ToggleRow*> (row))
        {
            setTexts (t->titleLabel, t->descriptionLabel);
            t->updateButtonText();
        }
    }

    presetsLabel.setText (text ("colorpanel_theme_presets"), juce::dontSendNotification);

    for (int i = 0; i < (int) presetButtons.size(); ++i)
        presetButtons[(size_t) i].setTooltip (text ("colorpanel_factory_preset_tooltip") + " " + juce::String (i + 1));

    setTextIfDifferent (*undoButton, text ("colorpanel_undo"));
    setTextIfDifferent (*saveButton, text ("colorpanel_save"));
    setTextIfDifferent (*doneButton, text ("colorpanel_done"));
    updateUserSlotButtonText();

    resized();
    repaint();
    localeUpdateRunning = false;
}

//==============================================================================
void ColorPanel::resized()
{
    // Lays out everything from top to bottom with y as a running position. The first group of
    // constants depends on compactLayout, which also decides where Undo, Save and Done go.
    const auto W = getWidth(), H = getHeight();
    const auto c = compactLayout;
    const int m = c ? 12 : 16, systemTitleH = c ? 28 : 30, g = c ? 8 : 12, headingH = c ? 28 : 30, headingGap = c ? 4 : 5;
    const int dropH = c ? 30 : 32, titleH = c ? 24 : 26, subtitleH = c ? 32 : 30, subtitleGap = c ? 6 : 8, rowH = c ? 50 : 52;
    const int rowGap = c ? 5 : 6, presetsHeadingGap = c ? 3 : 4, d = c ? 32 : 34, minimumContent = c ? 820 : 816;

    viewport.setBounds (0, 0, W, H);
    // The compact layout keeps the bar available; the other one shows it when the panel is lower
    // than its 816 pixels of content.
    const auto showBar = c || H < 816;
    viewport.setScrollBarsShown (showBar, false, true, false);

    // Without a bar the view returns to the top, so an earlier scroll offset cannot leave the
    // first rows out of sight after the panel has grown.
    if (! showBar)
        viewport.setViewPosition (0, 0);

    for (auto* card : std::initializer_list<juce::Component*> { &backgroundSectionCard, &seedSectionCard, &pastelSectionCard, &presetSectionCard })
        card->setVisible (showCards);

    for (auto& card : rowCards)
        card.setVisible (showCards);

    // Read after the bar has been switched on or off, because a visible bar takes its width from
    // the content. The content is never lower than the viewport, so it fills a tall panel.
    const auto wc = viewport.getMaximumVisibleWidth();
    scrollContent.setSize (wc, juce::jmax (viewport.getHeight(), minimumContent));
    const auto e = juce::jmax (0, wc - 2 * m);

    systemTitleLabel.setBounds (m, m, juce::jmax (0, e - 38), systemTitleH);

    // The title above leaves 38 pixels free: 30 for this button and 8 as a gap. The width and
    // height limits keep the bounds from going negative in a very small panel.
    const auto closeW = juce::jmin (30, e);
    const auto closeH = juce::jmin (systemTitleH, juce::jmax (0, H - 2 * m));
    closeButton.setBounds (m + e - closeW, m, closeW, closeH);
    closeButton.toFront (false);

    // Traced for the non-compact layout: y is 16 + 30 + 12 = 58, the drop-down starts at 93, the
    // colour rows at 201, the amount rows at 445 and the preset heading at 689. The preset grid
    // then ends at 785, inside the minimum content height of 816. Changing a row height or gap
    // means checking minimumContent again.
    auto y = m + systemTitleH + g;
    backgroundSectionLabel.setBounds (m, y, e, headingH);
    const auto dropY = y + headingH + headingGap;
    backgroundStyleDropDown->setBounds (m, dropY, e, dropH);
    backgroundSectionCard.setBounds (0, y, wc, juce::jmax (1, dropY + dropH - y));

    y = dropY + dropH + g;
    const auto titleTop = y;
    titleLabel.setBounds (m, y, e, titleH);
    subtitleLabel.setBounds (m, y + titleH, e, subtitleH);
    y += titleH + subtitleH + subtitleGap;

    juce::Component* colourRows[] = { &backgroundRow, &panelTintRow, &primaryAccentRow, &secondaryAccentRow };
    juce::Component* amountRows[] = { &pastelRow, &panelBackingRow, &backingPastel1Row, &backingPastel2Row };

    // rowCards 0 to 3 lie behind the colour rows and 4 to 7 behind the amount rows, each with the
    // same bounds as its row.
    for (int i = 0; i < 4; ++i)
    {
        colourRows[i]->setBounds (m, y, e, rowH);
        rowCards[(size_t) i].setBounds (m, y, e, rowH);
        y += rowH + rowGap;
    }

    seedSectionCard.setBounds (0, titleTop, wc, juce::jmax (1, y - titleTop));

    // y already includes the gap after the last row; g is added on top to separate the sections.
    y += g;
    const auto pastelTop = y;

    for (int i = 0; i < 4; ++i)
    {
        amountRows[i]->setBounds (m, y, e, rowH);
        rowCards[(size_t) i + 4].setBounds (m, y, e, rowH);
        y += rowH + rowGap;
    }

    pastelSectionCard.setBounds (0, pastelTop, wc, juce::jmax (1, y - pastelTop));

    y += g;
    const auto presetsTop = y;
    presetsLabel.setBounds (m, y, e, 18);
    const auto gridTop = y + 18 + presetsHeadingGap;
    // Seven buttons of width d with six gaps of 6 between them: 7 * 34 + 36 = 274, or 260 in the
    // compact layout.
    const auto gridWidth = 7 * d + 36;
    int x0 = 0, bottom = gridTop + 2 * d + 6;

    if (! c)
    {
        // Undo and Done stack to the right of the grid and take what it leaves, between 72 and 112
        // pixels. The two branches meet at 84, where 84 - 12 is also 72. With 480 visible pixels e
        // is 448, free is 174 and the buttons get 112.
        const auto free = e - gridWidth;
        auto a = free < 84 ? 72 : juce::jmin (free, 124) - 12;
        a = juce::jmin (a, e);
        undoButton->setBounds (m + e - a, gridTop, a, d);
        doneButton->setBounds (m + e - a, gridTop + d + 6, a, d);
        // Save has no place in this layout; edits are still saved by the timer.
        saveButton->setVisible (false);
        saveButton->setBounds ({});
        // Centres the grid in the space left of the buttons and their 12 pixel gap. With the
        // numbers above: 16 + ((448 - 12 - 112) - 274) / 2 = 41.
        x0 = m + ((e - juce::jmin (e - a, 12) - a) - gridWidth) / 2;
    }
    else
    {
        saveButton->setVisible (true);
        x0 = m + (e - gridWidth) / 2;
        const auto rowY = bottom + 8;
        // Three equal buttons with 10 pixel gaps, at least 60 wide. With e = 336 each gets 105,
        // and the pixel lost in the division widens the gap before Done, which is aligned to the
        // right edge. When space runs out, Save and Done shrink, down to zero, instead of leaving
        // the panel.
        const auto b = juce::jmax (60, (e - 20) / 3);
        const auto undoW = juce::jmin (b, e);
        undoButton->setBounds (m, rowY, undoW, 32);
        const auto saveX = m + undoW + 10;
        const auto saveW = juce::jmax (0, juce::jmin (b, m + e - saveX));
        saveButton->setBounds (saveX, rowY, saveW, 32);
        const auto doneW = juce::jmax (0, juce::jmin (b, m + e - (saveX + saveW)));
        doneButton->setBounds (m + e - doneW, rowY, doneW, 32);
        bottom = rowY + 32;
    }

    for (int j = 0; j < 7; ++j)
        presetButtons[(size_t) j].setBounds (x0 + j * (d + 6), gridTop, d, d);

    // The second row holds the last three factory presets, 7 to 9, followed by the four user
    // slots, 0 to 3.
    for (int j = 0; j < 7; ++j)
    {
        auto& button = j < 3 ? presetButtons[(size_t) j + 7] : userSlotButtons[(size_t) j - 3];
        button.setBounds (x0 + j * (d + 6), gridTop + d + 6, d, d);
    }

    presetSectionCard.setBounds (0, presetsTop, wc, juce::jmax (1, bottom - presetsTop));

    // Each toBack() goes behind everything placed so far, so the background card ends up lowest.
    // The row cards are not moved and therefore stay in front of the section cards.
    for (auto* card : { &presetSectionCard, &pastelSectionCard, &seedSectionCard, &backgroundSectionCard })
        card->toBack();

    // An open picker stays centred when the drawer changes size.
    if (activePicker != nullptr)
        activePicker->setBounds (getLocalBounds().withSizeKeepingCentre (juce::jmin (W - 16, 280), juce::jmin (H - 16, 350)));
}

//==============================================================================
void ColorPanel::applyThemeColours()
{
    // JUCE controls keep the colours given to them with setColour(), so a new theme does not reach
    // them until they are set again. This runs after each seed change and whenever the rows are
    // synchronised.
    for (auto* label : { &backgroundSectionLabel, &systemTitleLabel, &titleLabel })
        label->setColour (juce::Label::textColourId, Text::PRIMARY);

    subtitleLabel.setColour (juce::Label::textColourId, Text::SECONDARY);
    closeButton.refreshThemeColours();
    presetsLabel.setColour (juce::Label::textColourId, Text::PRIMARY);

    for (auto* row : { &backgroundRow, &panelTintRow, &primaryAccentRow, &secondaryAccentRow })
        row->applyThemeColours();

    for (auto* row : std::initializer_list<PastelRow*> { &pastelRow, &backingPastel1Row, &backingPastel2Row })
    {
        row->titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
        row->descriptionLabel.setColour (juce::Label::textColourId, Text::SECONDARY);
        row->valueLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
        row->slider.setColour (juce::Slider::backgroundColourId, TemplateConstantsV2::Slider::TRACK_BACKGROUND);
        row->slider.setColour (juce::Slider::trackColourId, CorePalette::ACCENT_PINK);
        row->slider.setColour (juce::Slider::thumbColourId, CorePalette::ACCENT_PURPLE);
        row->repaint();
    }

    panelBackingRow.titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    panelBackingRow.descriptionLabel.setColour (juce::Label::textColourId, Text::SECONDARY);
    panelBackingRow.toggleButton.setColour (juce::TextButton::buttonColourId, WhiteAlpha::A04);
    // Alpha 0x59 is 89 of 255, about 35 per cent, so the accent tints the switched-on button
    // without covering what lies behind it.
    panelBackingRow.toggleButton.setColour (juce::TextButton::buttonOnColourId, CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0x59));
    panelBackingRow.toggleButton.setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
    panelBackingRow.toggleButton.setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    panelBackingRow.repaint();

    if (backgroundStyleDropDown != nullptr)
        backgroundStyleDropDown->repaint();

    if (userSlotMenuLookAndFeel != nullptr)
        userSlotMenuLookAndFeel->applyThemeColours();

    const auto colourButton = [] (juce::TextButton& button)
    {
        button.setColour (juce::TextButton::buttonColourId, WhiteAlpha::A04);
        button.setColour (juce::TextButton::buttonOnColourId, WhiteAlpha::A10);
        button.setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
        button.setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    };

    for (auto& button : presetButtons)
        colourButton (button);

    for (auto& button : userSlotButtons)
        colourButton (button);

    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, TemplateConstantsV2::ColorPanel::SCROLLBAR_THUMB);
    bar.setColour (juce::ScrollBar::trackColourId, TemplateConstantsV2::ColorPanel::SCROLLBAR_TRACK);
    bar.setColour (juce::ScrollBar::backgroundColourId, TemplateConstantsV2::ColorPanel::SCROLLBAR_BG);
    bar.repaint();
}

// Copies workingSeeds into the rows. The scoped flag makes applyWorkingSeeds() and
// changeListenerCallback() return at once while it is set, so filling the rows cannot add undo
// steps or start a save. It gets its old value back on every way out.
void ColorPanel::syncRowsFromSeeds()
{
    const juce::ScopedValueSetter<bool> syncing (isSyncingRows, true);

    backgroundRow.setColour (workingSeeds.backgroundBase, false);
    panelTintRow.setColour (workingSeeds.panelTint, false);
    primaryAccentRow.setColour (workingSeeds.accentPrimary, false);
    secondaryAccentRow.setColour (workingSeeds.accentSecondary, false);

    // The row holds 0 to 1 and the slider shows per cent, so 0.65 is set as 65. The limit applies
    // to the row alone; workingSeeds keeps its own number.
    pastelRow.value = juce::jlimit (0.0f, 1.0f, workingSeeds.pastelAmount);
    pastelRow.slider.setValue (pastelRow.value * 100.0f, juce::dontSendNotification);
    pastelRow.updateValueLabel();

    panelBackingRow.state = workingSeeds.sunlightPanelBacking;
    panelBackingRow.toggleButton.setToggleState (panelBackingRow.state, juce::dontSendNotification);
    panelBackingRow.updateButtonText();

    // These two amounts are signed: they run from -1 to 1, and -0.29 puts the slider at -29.
    for (auto [row, amount] : { std::pair { &backingPastel1Row, workingSeeds.sunlightBasePastel },
                                std::pair { &backingPastel2Row, workingSeeds.sunlightStackedPastel } })
    {
        row->value = juce::jlimit (-1.0f, 1.0f, amount);
        row->slider.setValue (row->value * 100.0f, juce::dontSendNotification);
        row->updateValueLabel();
    }

    applyThemeColours();
}

// The buttons do not toggle themselves, since a click applies a preset or opens a menu and leaves
// no pressed state behind.
void ColorPanel::configurePresetButton (juce::TextButton& button, const juce::String& buttonText, std::function<void()> onClick)
{
    setTextIfDifferent (button, buttonText);
    button.setClickingTogglesState (false);
    button.setColour (juce::TextButton::buttonColourId, WhiteAlpha::A04);
    button.setColour (juce::TextButton::buttonOnColourId, WhiteAlpha::A10);
    button.setColour (juce::TextButton::textColourOffId, Text::PRIMARY);
    button.setColour (juce::TextButton::textColourOnId, Text::PRIMARY);
    button.onClick = std::move (onClick);
    scrollContent.addAndMakeVisible (button);
}

// A star marks a filled slot: "U2*" holds seeds, "U2" is empty. Has to be called after any change
// to userSlots.
void ColorPanel::updateUserSlotButtonText()
{
    for (int k = 0; k < (int) userSlotButtons.size(); ++k)
        setTextIfDifferent (userSlotButtons[(size_t) k], "U" + juce::String (k + 1) + (userSlots[(size_t) k].has_value() ? "*" : ""));
}

void ColorPanel::updateUndoButton()
{
    undoButton->setEnabled (! undoStack.empty());
}

// Takes over seeds set elsewhere, for instance from another editor. They replace the working copy
// without an undo step of this panel, and the existing undo history stays as it was.
void ColorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& manager = Theme::ThemeManager::getInstance();

    if (source != &manager || isSyncingRows)
        return;

    workingSeeds = manager.getSeeds();
    syncRowsFromSeeds();
    applyThemeColours();
    updateUndoButton();
    repaint();
}

void ColorPanel::timerCallback()
{
    savePending();
}

// A JUCE timer repeats until it is stopped, so it is stopped first and a burst of edits ends in
// one save.
void ColorPanel::savePending()
{
    stopTimer();
    saveToFile();
}

//==============================================================================
void ColorPanel::applyWorkingSeeds (bool pushUndo)
{
    // The single way from the panel to the live theme. workingSeeds must hold the wanted values
    // before the call; pushUndo is false when the change is itself an undo.
    if (isSyncingRows)
        return;

    auto& manager = Theme::ThemeManager::getInstance();
    // Has to be read before setSeeds(), because these are the values an undo must bring back.
    const auto current = manager.getSeeds();

    // Choosing the theme that is already active adds no step. Beyond undoLimit the oldest step is
    // dropped, so the most recent ones remain available.
    if (pushUndo && seedsDiffer (current, workingSeeds))
    {
        undoStack.push_back (current);

        if ((int) undoStack.size() > undoLimit)
            undoStack.erase (undoStack.begin());
    }

    // A ValueTree is a handle to shared data, so writing through this copy changes the processor's
    // state itself.
    auto tree = valueTreeState.state;
    auto* topLevel = getTopLevelComponent();

    // One snapshot is taken on each side of setSeeds(); compared, they tell which old colour
    // became which new one. Moving either across that call would make the two equal and leave the
    // components with their old colours.
    const auto before = snapshotTrackedColours();
    manager.setSeeds (workingSeeds);

    if (tree.isValid())
        manager.saveToValueTree (tree);

    // The themed wave for the new seeds is built in the background before a hero background asks for it.
    const juce::SharedResourcePointer<HeroBackground::WaveLayerCache> cache;
    cache->buildThemedWaveAsync (HeroBackground::Style::fromTheme (workingSeeds, true, 1.15f), {});

    const auto after = snapshotTrackedColours();
    std::vector<std::pair<juce::Colour, juce::Colour>> pairs;

    // Entries are matched by position, so both snapshots have to list the colours in the same
    // order. Old colours with zero alpha are left out: 0x00FFFFFF is skipped, 0x0AFFFFFF is kept.
    // Otherwise a control that uses transparency to mean no fill could suddenly be given a colour.
    for (size_t i = 0; i < std::min (before.size(), after.size()); ++i)
        if (before[i] != after[i] && before[i].getARGB() >= 0x01000000u)
            pairs.emplace_back (before[i], after[i]);

    // The theme is shared, so the other open editors are recoloured too. Dead roots are pruned
    // first, and entries that are null are skipped all the same.
    manager.pruneEditorRoots();
    juce::Array<juce::Component*> roots;

    for (const auto& root : manager.getEditorRoots())
        if (root != nullptr)
            roots.add (root.getComponent());

    // Covers a panel whose window is not among the registered roots; the check keeps one tree from
    // being walked twice.
    if (topLevel != nullptr && ! roots.contains (topLevel))
        roots.add (topLevel);

    for (auto* root : roots)
        repaintComponentTree (root, pairs);

    // Runs after the walk, so this panel's controls end with the colours meant for them, whatever
    // the replacement by value has done.
    applyThemeColours();
    repaint();
    updateUndoButton();
    // Restarting the timer pushes the save back: edits at 0, 100 and 300 ms lead to one save at
    // about 700 ms.
    startTimer (400);
}

// Visits a component and then its children, replacing colours by value: whatever still has an old
// theme colour gets the matching new one. A colour that is not in the pairs stays as it is.
void ColorPanel::repaintComponentTree (juce::Component* root, const std::vector<std::pair<juce::Colour, juce::Colour>>& pairs)
{
    if (root == nullptr)
        return;

    // The first pair with the same ARGB value wins, so if two theme entries shared an old colour,
    // the earlier one decides the new colour.
    const auto lookUp = [&pairs] (juce::Colour old) -> std::optional<juce::Colour>
    {
        for (const auto& [from, to] : pairs)
            if (from.getARGB() == old.getARGB())
                return to != from ? std::optional (to) : std::nullopt;

        return std::nullopt;
    };

    // Touches just the colours set on the component itself. One that comes from the LookAndFeel is
    // left alone, because setting it here would pin it and cut it off from later LookAndFeel
    // changes.
    const auto remap = [&] (juce::Component& c, std::initializer_list<int> ids)
    {
        for (const auto id : ids)
            if (c.isColourSpecified (id))
                if (const auto replacement = lookUp (c.findColour (id)); replacement && *replacement != c.findColour (id))
                    c.setColour (id, *replacement);
    };

    auto& c = *root;

    if (auto* label = dynamic_cast<juce::Label*> (root))
    {
        // Near-black text that is mostly opaque is reset to the primary text colour even if no
        // pair matches. A grey of 30 gives 30 / 255, about 0.12, and is reset; a grey of 60 gives
        // about 0.24 and stays.
        if (label->isColourSpecified (juce::Label::textColourId))
        {
            const auto colour = label->findColour (juce::Label::textColourId);
            const auto maxChannel = std::max ({ colour.getRed(), colour.getGreen(), colour.getBlue() }) / 255.0f;

            if (colour.getFloatAlpha() > 0.5f && maxChannel < 0.2f)
                label->setColour (juce::Label::textColourId, Text::PRIMARY);
        }

        remap (c, { juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::textWhenEditingColourId,
                    juce::Label::backgroundWhenEditingColourId, juce::Label::outlineWhenEditingColourId });
    }

    if (auto* labelComponent = dynamic_cast<LabelComponent*> (root))
        if (const auto replacement = lookUp (labelComponent->getTextColour()))
            labelComponent->setTextColour (*replacement);

    // A label with a colour provider is skipped, since the provider and not the stored colour
    // decides what it shows.
    if (auto* scrolling = dynamic_cast<ScrollingNameLabel*> (root); scrolling != nullptr && ! scrolling->hasColourProvider())
        if (const auto replacement = lookUp (scrolling->getTextColour()))
            scrolling->setTextColour (*replacement);

    if (dynamic_cast<juce::TextButton*> (root) != nullptr)
        remap (c, { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId,
                    juce::TextButton::textColourOnId });

    if (dynamic_cast<juce::TextEditor*> (root) != nullptr)
        remap (c, { juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId, juce::TextEditor::highlightColourId,
                    juce::TextEditor::highlightedTextColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                    juce::TextEditor::shadowColourId, juce::CaretComponent::caretColourId });

    if (dynamic_cast<juce::ComboBox*> (root) != nullptr)
        remap (c, { juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId, juce::ComboBox::arrowColourId,
                    juce::ComboBox::buttonColourId, juce::ComboBox::focusedOutlineColourId, juce::PopupMenu::backgroundColourId,
                    juce::PopupMenu::textColourId, juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::highlightedTextColourId,
                    juce::PopupMenu::headerTextColourId });

    // Called after the replacements, so a component that knows its own theme colours has the last
    // word.
    if (auto* refreshable = dynamic_cast<Theme::ThemeRefreshable*> (root))
        refreshable->refreshThemeColours();

    c.repaint();

    for (auto* child : c.getChildren())
        repaintComponentTree (child, pairs);
}

//==============================================================================
void ColorPanel::undo()
{
    // Takes the last recorded seeds and applies them without recording again; with pushUndo true,
    // two undos in a row would just swap between two themes. The seeds being left are not kept, so
    // there is no redo.
    if (undoStack.empty())
        return;

    workingSeeds = undoStack.back();
    undoStack.pop_back();
    syncRowsFromSeeds();
    applyWorkingSeeds (false);
}

// Index 0 gives the default-constructed seeds. Other indices are clamped to the table, so 12
// returns its last row.
Theme::ThemeSeeds ColorPanel::factoryPreset (int index)
{
    struct Row
    {
        juce::uint32 background, tint, primary, secondary;
        float pastel, basePastel, stackedPastel;
        bool backing;
    };

    // Colours are written as 0xAARRGGBB, and the amounts use the seed scale. Button "8" is index
    // 7: a background of 0xFFFAFAFA, with 0.88 and -0.29 shown on the sliders as 88 and -29.
    static const Row rows[] = {
        { 0xFF0A0A0A, 0xFF4E198E, 0xFFC315FF, 0xFF511CE3, 0.0f, 0.0f, 0.0f, false },
        { 0xFF060010, 0xFF100C2F, 0xFFED1D6B, 0xFF5337B0, 0.0f, 0.0f, 0.0f, false },
        { 0xFF0A0F1A, 0xFF1A2540, 0xFF2563EB, 0xFF4F46E5, 0.0f, 0.0f, 0.0f, false },
        { 0xFF050010, 0xFF0F0C2F, 0xFFEDA11D, 0xFF291782, 0.0f, 0.0f, 0.0f, false },
        { 0xFF14192C, 0xFF120F0F, 0xFF0C4150, 0xFF006E75, 0.0f, 0.0f, 0.0f, false },
        { 0xFF1B1630, 0xFF4A3C8C, 0xFFE04DFF, 0xFFB39DFF, 0.0f, 0.1f, 0.4f, true },
        { 0xFF06050D, 0xFF171329, 0xFF4C63F7, 0xFF7C5CFF, 0.65f, 0.0f, 0.0f, false },
        { 0xFFFAFAFA, 0xFF0E121D, 0xFF4F7CFF, 0xFF7C5CFF, 0.88f, -0.29f, 1.0f, true },
        { 0xFF060010, 0xFF100C2F, 0xFFC315FF, 0xFF5337B0, 0.0f, 0.0f, 0.0f, false },
        { 0xFFE4E2EE, 0xFF4A3A8A, 0xFFC315FF, 0xFF5B3FD6, 0.0f, -0.2f, 0.3f, true },
    };

    if (index == 0)
        return {};

    const auto& row = rows[juce::jlimit (0, 9, index)];
    Theme::ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (row.background);
    seeds.panelTint = juce::Colour (row.tint);
    seeds.accentPrimary = juce::Colour (row.primary);
    seeds.accentSecondary = juce::Colour (row.secondary);
    seeds.pastelAmount = row.pastel;
    seeds.sunlightBasePastel = row.basePastel;
    seeds.sunlightStackedPastel = row.stackedPastel;
    seeds.sunlightPanelBacking = row.backing;
    return seeds;
}

// The rows are brought in line first, then the preset goes through the same path as a manual edit,
// so it can be undone and is saved by the timer.
void ColorPanel::applyFactoryPreset (int index)
{
    workingSeeds = factoryPreset (index);
    syncRowsFromSeeds();
    applyWorkingSeeds (true);
}

//==============================================================================
void ColorPanel::readUserSlots()
{
    // Reads the file directly, so the slots are available as soon as this returns.
    userSlots = Theme::ThemeFile::readUserSlots (themeFile);

    // A save another panel queued is not in the file yet: the slots are read again behind it, and those this
    // panel has not changed meanwhile take what it wrote.
    if (! QueuedFileWriter::isPending (themeFile))
        return;

    // Shared by the queued job, which fills it, and the callback, which reads it afterwards. This
    // way the job needs no access to the panel.
    auto read = std::make_shared<Theme::ThemeFile::UserSlots>();
    QueuedFileWriter::queue (themeFile, [file = themeFile, read]
    {
        *read = Theme::ThemeFile::readUserSlots (file);
        return juce::Result::ok();
    }, QueuedFileWriter::toldTo (*this, [read] (ColorPanel& panel, const juce::Result&)
    {
        for (size_t k = 0; k < panel.userSlots.size(); ++k)
            if (! panel.changedUserSlots[k])
                panel.userSlots[k] = (*read)[k];
        panel.updateUserSlotButtonText();
    }), read.get());
}

void ColorPanel::saveToFile()
{
    queueSave (true);
}

// Takes copies of everything the job needs. Without tellTheUser, as in the destructor, no callback
// is attached, and the job treats the attempt as the last one.
void ColorPanel::queueSave (bool tellTheUser)
{
    auto outcome = std::make_shared<SaveOutcome>();
    // Records which slots are marked at this moment. Marks set after this belong to a later save.
    outcome->slotsToWrite = changedUserSlots;
    QueuedFileWriter::Told told;

    if (tellTheUser)
    {
        // Counted up only together with a callback, because saved() is what counts it down again.
        ++savesUnderWay;
        told = QueuedFileWriter::toldTo (*this, [outcome] (ColorPanel& panel, const juce::Result& result) { panel.saved (*outcome, result); });
    }

    // The job captures copies and the shared outcome but not the panel, so edits made while it
    // waits do not alter what it writes.
    QueuedFileWriter::queue (themeFile, [file = themeFile, seeds = workingSeeds, mine = userSlots, outcome, lastTry = ! tellTheUser]
    {
        return save (file, seeds, mine, *outcome, lastTry);
    }, std::move (told), this);
}

// Reads the file, merges the slots and writes it back, all under one lock, so another instance
// that takes the same lock cannot write between the read and the write. It works on its arguments
// alone.
juce::Result ColorPanel::save (const juce::File& file, const Theme::ThemeSeeds& seeds, const Theme::ThemeFile::UserSlots& mine,
                               SaveOutcome& outcome, bool lastTry)
{
    outcome.made = true;
    const KeptFileLock lock (file);

    // Busy is reported through the outcome and not as a failure, so the user sees no error and
    // saved() tries again. On the last try nobody is left to do so, hence the log entry.
    if (lock.state() == KeptFileLock::State::busy)
    {
        outcome.busy = true;
        if (lastTry)
            juce::Logger::writeToLog ("The colours were not saved: another instance is saving " + file.getFullPathName());
        return juce::Result::ok();
    }

    // The lock could not be taken for some reason other than another holder; this counts as a real
    // failure, and the user is told if a callback is attached.
    if (! lock.isHeld())
    {
        juce::Logger::writeToLog ("The colours were not saved: " + lock.problem());
        return juce::Result::fail (lock.problem());
    }

    // Slots this panel did not touch take what another panel may have saved meanwhile.
    outcome.slots = Theme::ThemeFile::readUserSlots (file);

    // The mark decides, not the content: a slot that was cleared here is marked and empty, and so
    // it overwrites the filled one in the file. If just U2 is marked, U1, U3 and U4 keep what the
    // file holds.
    for (size_t k = 0; k < mine.size(); ++k)
        if (outcome.slotsToWrite[k])
            outcome.slots[k] = mine[k];

    const auto written = Theme::ThemeFile::write (file, seeds, outcome.slots).result;

    if (written.failed())
        juce::Logger::writeToLog ("The colours were not saved: " + written.getErrorMessage());

    return written;
}

// Receives the outcome of a save made with tellTheUser. The count goes down before any early
// return, so it stays balanced with queueSave().
void ColorPanel::saved (const SaveOutcome& outcome, const juce::Result& result)
{
    --savesUnderWay;

    // The job did not get to run, so the outcome holds no slots to take over.
    if (! outcome.made)
        return;

    // Another instance is saving the file: the message thread never waits for it, the save is tried again soon.
    if (outcome.busy)
    {
        // Reuses the save timer. The retry queues the seeds and slots as they are by then, and the
        // marks are still set, so no slot change is lost.
        startTimer (lockedSaveRetryMs);
        return;
    }

    if (result.wasOk())
    {
        // Equal means both empty, or both filled with seeds that seedsDiffer() does not tell
        // apart. Suppose A was queued for U1 and B stored there meanwhile: the file now holds A,
        // the two differ, and the mark stays so that a later save writes B.
        const auto same = [] (const std::optional<Theme::ThemeSeeds>& a, const std::optional<Theme::ThemeSeeds>& b)
        {
            return a.has_value() == b.has_value() && (! a.has_value() || ! seedsDiffer (*a, *b));
        };

        // A slot changed again since the save was queued is still this panel's to save.
        for (size_t k = 0; k < userSlots.size(); ++k)
            if (! changedUserSlots[k])
                userSlots[k] = outcome.slots[k];
            else if (outcome.slotsToWrite[k] && same (userSlots[k], outcome.slots[k]))
                changedUserSlots.reset (k);
    }

    // Set by a failed save and cleared by the next successful one. After a failure the slot marks
    // are untouched, so the next attempt writes the same slots.
    saveOwed = result.failed();
    updateUserSlotButtonText();
    tellIfFailed (result);
}

void ColorPanel::tellIfFailed (const juce::Result& saved)
{
    if (saved.wasOk())
        return;

    // The panel keeps the notice until it is dismissed. The callback checks its pointer because
    // the panel may have been deleted by then.
    saveFailedNotice = CustomNoticeDialog::show (this, text ("colorpanel_save_failed_title"), saved.getErrorMessage(),
                                                 [weak = juce::Component::SafePointer<ColorPanel> (this)]
                                                 {
                                                     if (weak != nullptr)
                                                         weak->saveFailedNotice.reset();
                                                 });
}

// Offers loading and clearing for a filled slot only; storing is always possible, with a suffix
// warning that a filled slot will be overwritten. The item ids 1, 2 and 3 are the actions
// performUserSlotAction() expects.
void ColorPanel::handleUserSlotClicked (int slot)
{
    const auto filled = userSlots[(size_t) slot].has_value();
    const auto slotName = text ("colorpanel_user_slot_prefix") + " " + juce::String (slot + 1);

    juce::PopupMenu menu;
    menu.setLookAndFeel (userSlotMenuLookAndFeel.get());

    if (filled)
        menu.addItem (1, text ("colorpanel_user_slot_load") + " " + slotName);

    menu.addItem (2, text ("colorpanel_user_slot_save_current_to") + " " + slotName
                         + (filled ? " " + text ("colorpanel_user_slot_overwrite_suffix") : juce::String()));

    if (filled)
    {
        menu.addSeparator();
        menu.addItem (3, text ("colorpanel_user_slot_clear") + " " + slotName);
    }

    auto& button = userSlotButtons[(size_t) slot];
    button.toFront (false);
    // Returns at once, and the choice arrives later. By then the panel may be gone, hence the weak
    // reference; a result of 0 means the menu was dismissed without a choice.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetScreenArea (button.getScreenBounds())
                            .withParentComponent (getTopLevelComponent())
                            .withMinimumWidth (170)
                            .withMaximumNumColumns (1),
                        [weakThis = juce::WeakReference<ColorPanel> (this), slot] (int result)
                        {
                            if (weakThis != nullptr && result != 0)
                                weakThis->performUserSlotAction (slot, result);
                        });
}

// Loading changes the theme and can be undone. Storing and clearing change the slot alone, are
// saved at once instead of through the timer, and leave no undo step.
void ColorPanel::performUserSlotAction (int slot, int action)
{
    auto& entry = userSlots[(size_t) slot];

    // Checked again although the menu offers loading for filled slots only, because a finished
    // save may have replaced the slot's content while the menu was open.
    if (action == 1 && entry.has_value())
    {
        workingSeeds = *entry;
        syncRowsFromSeeds();
        applyWorkingSeeds (true);
    }
    else if (action == 2)
    {
        entry = workingSeeds;
        // The mark must be set before saveToFile(), which copies the marks; otherwise the job
        // would keep the file's version of this slot.
        changedUserSlots.set ((size_t) slot);
        updateUserSlotButtonText();
        saveToFile();
    }
    else if (action == 3)
    {
        entry.reset();
        // An emptied slot needs its mark as well, or the next merge would bring the old seeds back
        // from the file.
        changedUserSlots.set ((size_t) slot);
        updateUserSlotButtonText();
        saveToFile();
    }
}

//==============================================================================
void ColorPanel::showPickerForRow (ColourRow& row)
{
    // At most one picker is open, so one that belongs to another row goes first.
    closePicker();

    // A picked colour goes to the row with notification, which runs its onColourChanged and so
    // reaches applyWorkingSeeds(). The weak reference covers a picker that outlives its row, which
    // the delayed deletion in closePicker() makes possible.
    activePicker = std::make_unique<ColourPickerCallout> (row.getColour(), [weakRow = juce::WeakReference<ColourRow> (&row)] (juce::Colour c)
    {
        if (auto* r = weakRow.get())
            r->setColour (c, true);
    });
    activePicker->onClose = [this] { closePicker(); };
    addAndMakeVisible (*activePicker);
    // The same size rule as in resized(): 280 by 350, reduced to leave 8 pixels on each side of a
    // smaller panel. The two have to stay alike, or the picker would jump on the next resize.
    activePicker->setBounds (getLocalBounds().withSizeKeepingCentre (juce::jmin (getWidth() - 16, 280), juce::jmin (getHeight() - 16, 350)));
    activePicker->toFront (true);
}

// Does nothing when no picker is open, so it can be called from the picker, from
// showPickerForRow() and from the destructor alike.
void ColorPanel::closePicker()
{
    if (activePicker == nullptr)
        return;

    // The handler captures the panel, so it is cleared before the picker lives on without it;
    // removing the child takes it off the screen immediately.
    activePicker->onClose = nullptr;
    removeChildComponent (activePicker.get());
    // The close button's own click may be running: delete the picker once that call has returned.
    MessageThreadCall::deleteLater (std::move (activePicker));
}

//==============================================================================
void ColorPanel::registerDemoTargets (TargetRegistry& registry)
{
    // Gives the registry actions that look the panel up when they run and do nothing once it has
    // been deleted. The click helper takes a function that finds the button, so no action holds a
    // button reference of its own.
    const auto weakThis = juce::WeakReference<ColorPanel> (this);
    const auto click = [weakThis] (auto getButton)
    {
        return [weakThis, getButton]
        {
            if (auto* panel = weakThis.get())
                getButton (*panel).triggerClick();
        };
    };

    LegacyDemoRegistration::registerPanel (registry, LegacyDemoTargetIds::Panel::color, this, {});
    // Asks for closing directly instead of simulating a click, and does nothing while no close
    // handler is set.
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorClose, &closeButton, [weakThis]
    {
        if (auto* panel = weakThis.get(); panel != nullptr && panel->onCloseRequested)
            panel->onCloseRequested();
    }, {});
    LegacyDemoRegistration::registerVtsControl (registry, LegacyDemoTargetIds::Control::colorBackgroundStyle, backgroundStyleDropDown.get(),
                                                "backgroundStyle", RegisteredTarget::parameterTree, {}, "slider");
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorUndo, undoButton.get(), click ([] (ColorPanel& p) -> juce::Button& { return *p.undoButton; }), {});
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorSave, saveButton.get(), click ([] (ColorPanel& p) -> juce::Button& { return *p.saveButton; }), {});
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorDone, doneButton.get(), click ([] (ColorPanel& p) -> juce::Button& { return *p.doneButton; }), {});

    // Ids count from 1, like the button labels, while the arrays count from 0. n is captured by
    // value because the action runs long after the loop has ended.
    for (int n = 0; n < 10; ++n)
        LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorFactoryPresetPrefix + juce::String (n + 1), &presetButtons[(size_t) n],
                                                click ([n] (ColorPanel& p) -> juce::Button& { return p.presetButtons[(size_t) n]; }), {});

    // The same numbering for the user slots: the action clicks the slot button, which opens its
    // menu and does not load or store by itself.
    for (int n = 0; n < 4; ++n)
        LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::colorUserSlotPrefix + juce::String (n + 1), &userSlotButtons[(size_t) n],
                                                click ([n] (ColorPanel& p) -> juce::Button& { return p.userSlotButtons[(size_t) n]; }), {});
}
