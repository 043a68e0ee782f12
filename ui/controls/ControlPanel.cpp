/*
 * Builds a scrolling panel of parameter columns and keeps it in step with the parameter state, the
 * language and the theme. The constructor fills the columns from the row tables, binds the widgets
 * through attachments and then sets row order, enabled state and texts. Parameter changes come in
 * through the relay and combo selections through the listener; both change column visibility and
 * lead to resized(), which derives the layout from what is visible and applies the scroll offset.
 * Much of that work is posted, and posted work is dropped if the panel has no parent when it runs.
 */
#include "ui/controls/ControlPanel.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"

#include <algorithm>
#include <array>

namespace TC = TemplateConstantsV2;
using Column = ControlPanel::ColumnId;
using Switch = ControlPanel::EnableSwitch;
using namespace ControlPanelRows;

namespace
{
juce::String text (Entry entry, juce::AudioProcessorValueTreeState& state)
{
    return LocaleStrings::getLocalizedText (entry, state);
}

juce::String tooltip (Entry entry, juce::AudioProcessorValueTreeState& state)
{
    return TooltipStrings::getTooltipText (entry, state);
}

// An unchanged text returns early, so repeated notifications for the same state cause no repaint.
void setPillText (juce::Button& pill, const juce::String& newText)
{
    if (pill.getButtonText() == newText)
        return;

    pill.setButtonText (newText);
    pill.repaint();
}

// The tolerance is needed because a JUCE component keeps its alpha in 8 bits: 0.5 is stored as 128
// of 255 and reads back as about 0.502, which an exact comparison would take for a change.
void setDimmed (juce::Component& component, bool enabled)
{
    const auto alpha = enabled ? 1.0f : 0.5f;

    if (std::abs (component.getAlpha() - alpha) > 0.01f)
        component.setAlpha (alpha);
}

// A dimmed knob takes no input at all: the dial and the typed value label are both switched off.
void setKnobUsable (RotaryKnobContainer* knob, bool enabled)
{
    // A knob that has no parent is left as it is; its state is set by the next applyEnableRules()
    // after it has been placed.
    if (knob == nullptr || knob->getParentComponent() == nullptr)
        return;

    knob->getSlider().setEnabled (enabled);
    knob->setEnabled (enabled);
    setDimmed (*knob, enabled);
}

// Unlike a knob, the container itself stays enabled here; just its inner button stops taking
// input, and the whole row is dimmed.
void setToggleUsable (ToggleButtonContainer* toggle, bool enabled)
{
    if (toggle == nullptr || toggle->getParentComponent() == nullptr)
        return;

    toggle->getButton().setEnabled (enabled);
    setDimmed (*toggle, enabled);
}

// Serves the rows that are neither knob nor toggle: dropdowns, pills, headings. JUCE treats a
// component as disabled when its parent is, so disabling the row reaches its children; a combo box
// has its own flag set as well.
void setCustomRowUsable (juce::Component& row, bool enabled)
{
    if (auto* dropdown = dynamic_cast<RoundedDropDownContainer*> (&row))
        dropdown->getComboBox().setEnabled (enabled);

    row.setEnabled (enabled);
    setDimmed (row, enabled);
}

// The knob shows its number again, with its own decimals, for the value it holds.
void refreshKnobText (RotaryKnobContainer& knob)
{
    // Slider::setValue does nothing when the value is unchanged, so the text is rewritten by
    // moving away and back. In a range of 0 to 10, a value of 4 goes silently to 0 and returns to
    // 4; a value of 0 already sits at the minimum and goes to 10 instead. The return is sent
    // synchronously, so listeners hear the value the slider had before.
    auto& slider = knob.getSlider();
    const auto value = slider.getValue();
    slider.setValue (value == slider.getMinimum() ? slider.getMaximum() : slider.getMinimum(), juce::dontSendNotification);
    slider.setValue (value, juce::sendNotificationSync);
}
} // namespace

//==============================================================================
ControlPanel::ControlPanel (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
    setCornerRadius (15.0f);
    setBorderThickness (1.0f);
    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);
    setBackgroundHidden (true);
    // Children without a look and feel of their own inherit this one. It is a member of the panel,
    // so the destructor has to detach it before the members are destroyed.
    setLookAndFeel (&panelLookAndFeel);

    // Posted rather than called directly, because resized() itself sets the scroll ranges and may
    // move a bar; a direct call would re-enter the layout halfway through.
    scrollView.onBarMoved = [this] { postToPanel ([] (ControlPanel& p) { p.resized(); p.repaint(); }); };
    scrollView.onHintStep = [this] { resized(); };
    // The content area passes clicks on its empty parts to the panel, where mouseDown() starts a
    // drag, while the controls inside it still get their own clicks.
    contentArea.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (contentArea);
    addAndMakeVisible (scrollView);

    // The holders must be filled before anything else: addKnob(), addToggle() and setOrderList()
    // use the result of getColumn() without a null test.
    for (int i = 0; i < numColumns; ++i)
    {
        auto column = std::make_unique<InnerColumnComponent>();
        contentArea.addAndMakeVisible (*column);
        column->setName ("column" + juce::String (i));
        columnHolder ((Column) i) = std::move (column);
    }

    // Starting state: the first pass 1 column and the multiband column. The others appear through
    // the visibility updates once their parameters have been read.
    for (int i = 0; i < numColumns; ++i)
        getColumn ((Column) i)->setVisible ((Column) i == Column::pass1IxenPass1 || (Column) i == Column::multiband);

    // Creates multiButton too, which the constructor uses a few lines further down and which
    // buildMultibandColumn() later puts into its column.
    buildHeaderAndGlobalColumn();
    buildTypeColumns();

    // Made after the header, because handleParameterChange() uses multiButton, peakDetectButton
    // and softSafetyTypeDropdown without testing them.
    parameterRelay = std::make_unique<ParameterChangeRelay> (valueTreeState, watchedParameters(),
                                                             [this] (const juce::String& id, float value) { handleParameterChange (id, value); });

    multiButton->getButton().setToggleState (isParameterOn ("attackReleaseScaleNew"), juce::dontSendNotification);
    updateColumn4Content (parameterExists ("softSafetyAlgorithm") ? parameterIndex ("softSafetyAlgorithm") : 0);
    // The panel has no parent while it is being constructed, so the parent test is switched off
    // here; with true the call would return without setting anything.
    updateColumnVisibilityFromVTS (false);

    buildMultibandColumn();
    buildSoftColumns();
    buildHardSafetyColumn();
    // The order lists and enable rules refer to rows by id, so both come after the last column has
    // been built. An enable rule for a row that does not exist yet would be skipped without
    // notice.
    applyOrderLists();
    applyEnableRules();

    // Has to come last, since refreshTexts() dereferences headings from all the build steps.
    // Refilling the dropdowns also posts comboBoxChanged() for the current selection, which brings
    // up the pass 1 column for a saved type other than the first.
    localeChanged();
}

ControlPanel::~ControlPanel()
{
    // The callbacks from outside are cut first: the locale manager holds a pointer to this panel
    // and the relay's function captures it, so neither may fire while the widgets are being
    // destroyed.
    LocaleManager::getInstance().removeLocaleListener (this);
    parameterRelay.reset();

    if (multiButton != nullptr)
        multiButton->getButton().removeListener (this);

    // If the panel goes away in the middle of a width drag there is no mouseUp() to end the
    // gesture, so it is ended here.
    widthGesture.end();
    // JUCE requires that no component still refers to a LookAndFeel when that object is destroyed.
    setLookAndFeel (nullptr);
}

//==============================================================================
RotaryKnobContainer* ControlPanel::addKnob (Column column, const juce::String& id, const juce::String& title,
                                            const juce::String& suffix, int decimals)
{
    // The id serves both as parameter id and as row id. An id without a parameter still gets its
    // knob and its place in the column, just no attachment.
    auto knob = std::make_unique<RotaryKnobContainer> (title);
    knob->setTextSuffix (suffix);
    knob->setDecimalPlaces (decimals);

    if (auto* parameter = valueTreeState.getParameter (id))
    {
        sliderAttachments.push_back (std::make_unique<ParameterSliderAttachment> (*parameter, knob->getSlider()));
        // Done after attaching, so the displayed number is written again with the suffix and
        // decimals set above.
        refreshKnobText (*knob);
    }

    // The column takes ownership, so the raw pointer is fetched before the move. The entry in rows
    // does not own the knob and is valid as long as the column keeps it.
    auto* raw = knob.get();
    getColumn (column)->addKnob (std::move (knob), id);
    rows.push_back ({ column, id, raw, nullptr });
    return raw;
}

ToggleButtonContainer* ControlPanel::addToggle (Column column, const juce::String& id, const juce::String& title,
                                                int placement, bool panelListens)
{
    auto toggle = std::make_unique<ToggleButtonContainer> (title);

    // Placement 1 leaves the container's layout mode untouched; other values are passed on as the
    // mode.
    if (placement != 1)
        toggle->setLayoutMode (placement);

    if (panelListens)
        toggle->getButton().addListener (this);

    if (parameterExists (id))
        buttonAttachments.push_back (std::make_unique<RelayedButtonAttachment> (valueTreeState, id, toggle->getButton()));

    auto* raw = toggle.get();
    getColumn (column)->addToggle (std::move (toggle), id);
    rows.push_back ({ column, id, nullptr, raw });
    return raw;
}

// Knobs are created before toggles, in table order. That is not the order on screen, which
// setOrderList() decides. The last argument to addToggle() makes the panel listen to those toggles
// whose placement is not 1.
void ControlPanel::addRows (Column column)
{
    for (const auto& row : knobRows)
        if (row.column == column)
            addKnob (column, row.id, row.title, row.suffix, row.decimals);

    for (const auto& row : toggleRows)
        if (row.column == column)
            addToggle (column, row.id, row.title, row.placement, row.placement != 1);
}

// Two names are set: the inner button gets the given name, the container gets the parameter id,
// which is what findCustomRow() looks for. The result belongs to the caller, and the column is
// later given just a reference.
std::unique_ptr<ButtonLabelContainer> ControlPanel::makePill (const juce::String& caption, const juce::String& pillText,
                                                              const juce::String& name, const juce::String& offText,
                                                              const juce::String& onText, float textHeight,
                                                              const juce::String& parameterId)
{
    auto pill = std::make_unique<ButtonLabelContainer> (caption);
    auto& button = pill->getButton();
    button.setButtonText (pillText);
    button.setName (name);
    button.setStateTexts (offText, onText);
    button.setFontHeight (textHeight);
    // The listener is added before the attachment. A click notification sent while attaching would
    // arrive before the caller has stored the pill, which is why buttonClicked() tests the drive
    // and test panel pointers for null.
    button.addListener (this);
    pill->setName (parameterId);

    if (parameterExists (parameterId))
        buttonAttachments.push_back (std::make_unique<RelayedButtonAttachment> (valueTreeState, parameterId, button));

    pill->setSize (80, 60);
    return pill;
}

std::unique_ptr<LabelComponent> ControlPanel::makeHeading (const juce::String& headingText, const juce::String& rowId)
{
    auto label = std::make_unique<LabelComponent> (headingText);
    label->setName (rowId);
    label->setTextColour (headingColour());
    return label;
}

// The one source of the heading colour, used by makeHeading() when a label is created and by
// refreshThemeColours() afterwards.
juce::Colour ControlPanel::headingColour() const
{
    return TC::CorePalette::ACCENT_PINK;
}

void ControlPanel::attachCombo (std::unique_ptr<RelayedComboBoxAttachment>& attachment,
                                RoundedDropDownContainer* dropdown, const juce::String& parameterId)
{
    // The old attachment is destroyed before the new one is created. Assigning directly would
    // build the new one first, and for a moment two attachments would be bound to the same combo
    // box. A null dropdown or an unknown parameter leaves the holder empty.
    attachment.reset();

    if (dropdown != nullptr && parameterExists (parameterId))
        attachment = std::make_unique<RelayedComboBoxAttachment> (valueTreeState, parameterId, dropdown->getComboBox());
}

std::unique_ptr<RoundedDropDownContainer> ControlPanel::makeTypeDropdown (const juce::String& parameterId)
{
    auto dropdown = std::make_unique<RoundedDropDownContainer> (parameterId);
    // Item ids start at 1 because a JUCE combo box uses id 0 for no selection. The code works with
    // indices, so index 0 is the item with id 1.
    dropdown->getComboBox().addItemList (SidechainTypeEnum::getAllDisplayNames(), 1);

    if (parameterExists (parameterId))
        dropdown->getComboBox().setSelectedItemIndex (parameterIndex (parameterId), juce::dontSendNotification);

    return dropdown;
}

//==============================================================================
void ControlPanel::buildHeaderAndGlobalColumn()
{
    limiter1TypeDropdown = makeTypeDropdown ("typeLimiter1Slot1");
    contentArea.addAndMakeVisible (*limiter1TypeDropdown);
    attachCombo (limiter1TypeAttachment, limiter1TypeDropdown.get(), "typeLimiter1Slot1");
    // The panel starts listening after the selection and the attachment are in place, so setting
    // the box up does not reach comboBoxChanged().
    limiter1TypeDropdown->getComboBox().addListener (this);

    limiter2TypeDropdown = makeTypeDropdown ("typeLimiter2Slot1");
    // Added as a hidden child, as is the soft safety dropdown below;
    // updateColumnVisibilityFromVTS() shows them according to their nav parameters.
    contentArea.addChildComponent (*limiter2TypeDropdown);
    attachCombo (limiter2TypeAttachment, limiter2TypeDropdown.get(), "typeLimiter2Slot1");
    limiter2TypeDropdown->getComboBox().addListener (this);

    softSafetyTypeDropdown = std::make_unique<RoundedDropDownContainer> ("softSafetyAlgorithm");
    softSafetyTypeDropdown->getComboBox().addItemList ({ text (LocaleStrings::soft_safety_legacy, valueTreeState),
                                                         text (LocaleStrings::soft_safety_mvp2, valueTreeState) }, 1);

    if (parameterExists ("softSafetyAlgorithm"))
        softSafetyTypeDropdown->getComboBox().setSelectedItemIndex (parameterIndex ("softSafetyAlgorithm"), juce::dontSendNotification);

    contentArea.addChildComponent (*softSafetyTypeDropdown);
    attachCombo (softSafetyTypeAttachment, softSafetyTypeDropdown.get(), "softSafetyAlgorithm");
    softSafetyTypeDropdown->getComboBox().addListener (this);

    // This column takes its knobs from the table directly instead of through addRows(), so
    // toggleRows is not consulted for it.
    for (const auto& row : knobRows)
        if (row.column == Column::global)
            addKnob (Column::global, row.id, row.title, row.suffix, row.decimals);

    auto& column = *globalColumn;
    peakDetectButton = makePill ("PEAK DETECT", "INSTANT", "isIxenMaxFilter", "INSTANT", "WINDOW", 12.0f, "isIxenMaxFilter");
    column.addCustomComponent (*peakDetectButton, "isIxenMaxFilter", 60);

    multiButton = makePill (text (LocaleStrings::new_multi, valueTreeState), text (LocaleStrings::new_multi_off, valueTreeState),
                            "attackReleaseScaleNew", text (LocaleStrings::new_multi_off, valueTreeState),
                            text (LocaleStrings::new_multi_on, valueTreeState), 12.0f, "attackReleaseScaleNew");

    const auto closed = LocaleManager::getInstance().getString ("controlpanel_closed");
    const auto open = LocaleManager::getInstance().getString ("controlpanel_open");
    drivePanelButton = makePill (LocaleManager::getInstance().getString ("controlpanel_drive_panel"), closed, "Drive Panel",
                                 closed, open, 14.0f, "nav3_button");
    column.addCustomComponent (*drivePanelButton, "nav3_button", 60);

    testPanelButton = makePill (LocaleManager::getInstance().getString ("controlpanel_test_panel"), closed, "Limiter Test Panel",
                                closed, open, 14.0f, "nav6_button");
    column.addCustomComponent (*testPanelButton, "nav6_button", 60);

    globalLabel = makeHeading ("GLOBAL", "global_label");
    column.addCustomComponent (*globalLabel, "global_label", 20);
}

void ControlPanel::buildTypeColumns()
{
    for (int type = 0; type < SidechainTypeEnum::numTypes; ++type)
    {
        addRows (pass1Column (type));
        addRows (pass2Column (type));
    }

    // One button per pass. Its name is the parameter id, which buttonClicked() compares to
    // recognise it and findCustomRow() could use to find it.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto id = pass == 0 ? "standardAutoEnvModeL1S1" : "standardAutoEnvModeL2S1";
        auto button = std::make_unique<HorizontalButton> ("AUTO ENV MODE");
        button->setClickingTogglesState (true);
        button->setStateTexts ("AUTO PRE", "AUTO POST");
        button->addListener (this);
        button->setName (id);

        if (parameterExists (id))
            buttonAttachments.push_back (std::make_unique<RelayedButtonAttachment> (valueTreeState, id, *button));

        button->updateButtonText();
        // The column receives a reference while the panel keeps ownership. Moving the unique_ptr
        // into the array afterwards does not move the button, so the reference stays valid.
        getColumn (pass == 0 ? Column::pass1Standard : Column::pass2Standard)->addCustomComponent (*button, id, 40);
        autoEnvModeButtons[(size_t) pass] = std::move (button);
    }

    const auto names = SidechainTypeEnum::getAllDisplayNames();

    for (int type = 0; type < SidechainTypeEnum::numTypes; ++type)
    {
        // Both passes use the same heading id for a type. That causes no clash, because rows are
        // looked up within one column.
        pass1TypeLabels[(size_t) type] = makeHeading (names[type], typeHeadingIds[(size_t) type]);
        getColumn (pass1Column (type))->addCustomComponent (*pass1TypeLabels[(size_t) type], typeHeadingIds[(size_t) type], 20);
        pass2TypeLabels[(size_t) type] = makeHeading (names[type], typeHeadingIds[(size_t) type]);
        getColumn (pass2Column (type))->addCustomComponent (*pass2TypeLabels[(size_t) type], typeHeadingIds[(size_t) type], 20);
    }
}

void ControlPanel::buildMultibandColumn()
{
    addRows (Column::multiband);
    auto& column = *multibandColumn;

    methodDropdown = std::make_unique<RoundedDropDownContainer> ("METHOD");
    methodDropdown->setName ("reconstruction_method");
    // The position of an item is the value of the parameter, so refreshTexts() must supply the
    // translated items in this same order.
    methodDropdown->setItems ({ "MINIMUM", "WEIGHTED", "RMS", "PEAK-AWARE", "ENERGY CONSERVATION" });

    if (parameterExists ("reconstruction_method"))
        methodDropdown->getComboBox().setSelectedItemIndex (parameterIndex ("reconstruction_method"), juce::dontSendNotification);

    attachCombo (methodAttachment, methodDropdown.get(), "reconstruction_method");
    column.addCustomComponent (*methodDropdown, "reconstruction_method", 25);

    multiColumnDivider = std::make_unique<MultiColumnDividerComponent>();
    multiColumnDivider->setName ("new_multi_divider");
    column.addCustomComponent (*multiColumnDivider, "new_multi_divider", 8);
    // The pill was created with the header; here it gets its place among the multiband rows.
    column.addCustomComponent (*multiButton, "attackReleaseScaleNew", 60);

    multibandLabel = makeHeading ("L1 MULTIBAND", "l1_multiband_label");
    column.addCustomComponent (*multibandLabel, "l1_multiband_label", 20);
}

void ControlPanel::buildSoftColumns()
{
    addRows (Column::softLegacy);
    legacyLabel = makeHeading (text (LocaleStrings::soft_safety_legacy, valueTreeState), "legacy_label");
    softLegacyColumn->addCustomComponent (*legacyLabel, "legacy_label", 20);

    addRows (Column::softMvp2);
    auto& mvp2 = *softMvp2Column;

    referenceModeDropdown = std::make_unique<RoundedDropDownContainer> (referenceModeParameter);
    referenceModeDropdown->setName (referenceModeParameter);
    referenceModeDropdown->setFontHeight (13.0f);
    referenceModeDropdown->repaint();
    referenceModeDropdown->scheduleAsyncComboThemeSync();
    // The order matters beyond display: isSwitchOn() takes index 2, the third item, to mean biased
    // crest.
    referenceModeDropdown->setItems ({ text (LocaleStrings::ref_pre_soft, valueTreeState), text (LocaleStrings::ref_raw_input, valueTreeState),
                                       text (LocaleStrings::ref_biased_crest, valueTreeState) });

    if (parameterExists (referenceModeParameter))
        referenceModeDropdown->getComboBox().setSelectedItemIndex (parameterIndex (referenceModeParameter), juce::dontSendNotification);

    attachCombo (referenceModeAttachment, referenceModeDropdown.get(), referenceModeParameter);
    mvp2.addCustomComponent (*referenceModeDropdown, referenceModeParameter, 30);

    mvp2Label = makeHeading (text (LocaleStrings::soft_safety_mvp2, valueTreeState), "mvp2_label");
    mvp2.addCustomComponent (*mvp2Label, "mvp2_label", 20);

    targetLabel = std::make_unique<LabelComponent> (LocaleManager::getInstance().getString ("controlpanel_target"));
    targetLabel->setName ("softSafetyTargetLabel");
    targetLabel->setTextColour (TC::Text::PRIMARY);
    targetLabel->setUnderline (false);
    targetLabel->setFont (juce::Font (16.0f, juce::Font::bold));
    mvp2.addCustomComponent (*targetLabel, "softSafetyTargetLabel", 20);

    // An empty row, 100 high, that takes up a place in the second sub-column so that its controls
    // do not start level with the end of the column.
    mvp2Spacer.setName ("mvp2_spacer");
    mvp2.addCustomComponent (mvp2Spacer, "mvp2_spacer", 100);
}

void ControlPanel::buildHardSafetyColumn()
{
    addRows (Column::hardSafety);
    hardSafetyLabel = makeHeading ("HARD SAFETY", "hard_safety_label");
    hardSafetyColumn->addCustomComponent (*hardSafetyLabel, "hard_safety_label", 20);
}

// Stores the lists and lays the column out again at once. An empty second list means one
// sub-column, otherwise two; that count also sets the width the MVP2 slot gets in resized(). The
// column must exist, as the pointer is not tested.
void ControlPanel::setOrderList (Column column, std::vector<juce::String> first, std::vector<juce::String> second)
{
    auto* c = getColumn (column);
    c->rowOrder = std::move (first);
    c->secondRowOrder = std::move (second);
    c->subColumnCount = c->secondRowOrder.empty() ? 1 : 2;
    c->resized();
}

// The lists read from the bottom of the column upwards, which is why the heading at the top is
// named last. Ids may appear in several columns: outputLevelingEnabled has a row in the multiband
// column and in both soft columns, all showing the same parameter.
void ControlPanel::applyOrderLists()
{
    setOrderList (Column::global, { "nav6_button", "nav3_button", "ixenMaxFilterBufferLength", "ixenMaxFilterHoldSamples",
                                    "isIxenMaxFilter", "threshold", "ch_link", "global_label" });
    setOrderList (Column::multiband, { "attackReleaseScaleNew", "new_multi_divider", "reconstruction_method", "tone_balance",
                                       "frequency_response", "reconstruction_freq_power", "freq_release_scale", "freq_attack_scale",
                                       "driveReductionScale", "safety_enabled", "outputLevelingEnabled", "tone", "l1_multiband_label" });
    setOrderList (Column::hardSafety, { "safety_knee", "safety_release", "safety_attack", "safety_enabled", "hard_safety_label" });
    setOrderList (Column::softLegacy, { "outMaxGainDb", "outMinGainDb", "outCrestComp", "outputPeakSmoother", "outputRmsSmoother",
                                        "outputLimiterRelease", "outputLevelingEnabled", "legacy_label" });
    setOrderList (Column::softMvp2,
                  { "softSafetyPeakSmootherMVP2", "softSafetyRmsSmootherMVP2", "softSafetyLimiterReleaseMVP2", "outputOverlap",
                    "outputBlockSize", "outputLevelingEnabled", "mvp2_label" },
                  { "mvp2_spacer", "softSafetyExploitAmount", "softSafetyCrestBias", "softSafetyHoldMs", "softSafetyDeadband",
                    referenceModeParameter, "softSafetyTargetLabel" });

    // The pass columns get their lists again from every type switch; giving them now means a column is
    // never shown in the unordered arrangement.
    for (int type = 0; type < SidechainTypeEnum::numTypes; ++type)
    {
        setOrderList (pass1Column (type), pass1Orders[(size_t) type]);
        setOrderList (pass2Column (type), pass2Orders[(size_t) type]);
    }
}

//==============================================================================
std::unique_ptr<InnerColumnComponent>& ControlPanel::columnHolder (Column column) noexcept
{
    // The named columns are tested first, so what remains is a pass 1 or a pass 2 column. Pass 1
    // ids lie below multiband and are array indices as they stand. Pass 2 ids are counted from
    // pass2IxenPass1, so that id gives index 0 and the next one 1. There is no range check here;
    // getColumn() does that.
    const auto i = (int) column;

    if (column == Column::multiband)
        return multibandColumn;
    if (column == Column::softLegacy)
        return softLegacyColumn;
    if (column == Column::softMvp2)
        return softMvp2Column;
    if (column == Column::hardSafety)
        return hardSafetyColumn;
    if (column == Column::global)
        return globalColumn;
    if (i < (int) Column::multiband)
        return pass1Columns[(size_t) i];

    return pass2Columns[(size_t) (i - (int) Column::pass2IxenPass1)];
}

// Returns null for an id out of range and also for a column not created yet. The const_cast lets
// this function share columnHolder(); the holder is read and not changed.
InnerColumnComponent* ControlPanel::getColumn (Column column) const noexcept
{
    if ((int) column < 0 || (int) column >= numColumns)
        return nullptr;

    return const_cast<ControlPanel*> (this)->columnHolder (column).get();
}

// Column and id are both compared, because the same id can have a row in more than one column.
// Null means that this column has no such knob, which callers use to go on to the next kind of
// row.
RotaryKnobContainer* ControlPanel::findKnob (Column column, const juce::String& rowId) const
{
    for (const auto& row : rows)
        if (row.column == column && row.knob != nullptr && row.id == rowId)
            return row.knob;

    return nullptr;
}

ToggleButtonContainer* ControlPanel::findToggle (Column column, const juce::String& rowId) const
{
    for (const auto& row : rows)
        if (row.column == column && row.toggle != nullptr && row.id == rowId)
            return row.toggle;

    return nullptr;
}

// Custom rows are not in the rows list; they are found by component name among the column's
// children. A custom component therefore needs its row id as its name, or the enable rules will
// pass it by.
juce::Component* ControlPanel::findCustomRow (Column column, const juce::String& rowId) const
{
    if (auto* c = getColumn (column))
        for (auto* child : c->getChildren())
            if (child->getName() == rowId)
                return child;

    return nullptr;
}

bool ControlPanel::parameterExists (const juce::String& id) const
{
    return valueTreeState.getParameter (id) != nullptr;
}

// Works on the normalised value, where off is 0 and on is 1. A parameter that does not exist
// counts as off.
bool ControlPanel::isParameterOn (const juce::String& id) const
{
    const auto* parameter = valueTreeState.getParameter (id);
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

// Converts the normalised value to the parameter's own range: with three choices, 0 to 2, a stored
// 0.5 becomes 1. A missing parameter gives 0, the same as the first choice, so callers that need
// to tell the two apart ask parameterExists() first.
int ControlPanel::parameterIndex (const juce::String& id) const
{
    const auto* parameter = valueTreeState.getParameter (id);
    return parameter != nullptr ? (int) parameter->convertFrom0to1 (parameter->getValue()) : 0;
}

void ControlPanel::setBackgroundAnimationHandler (std::function<void (bool)> handler)
{
    backgroundHandler = std::move (handler);

    // The handler is told the present state at once; otherwise it would know nothing until the
    // parameter next changed.
    if (backgroundHandler != nullptr && parameterExists ("bgAnimationPaused"))
        backgroundHandler (isParameterOn ("bgAnimationPaused"));
}

// The parent is tested when the work runs, not when it is posted. Work posted from the constructor
// takes effect if the panel has been added to a parent by then and is lost otherwise.
void ControlPanel::postToPanel (std::function<void (ControlPanel&)> work)
{
    MessageThreadCall::post (*this, [work = std::move (work)] (ControlPanel& panel)
    {
        if (panel.getParentComponent() != nullptr)
            work (panel);
    });
}

void ControlPanel::postRelayout()
{
    postToPanel ([] (ControlPanel& panel) { panel.resized(); });
}

//==============================================================================
void ControlPanel::handleParameterChange (const juce::String& id, float value)
{
    if (getParentComponent() == nullptr)
        return;

    if (id == "attackReleaseScaleNew")
    {
        auto& pill = multiButton->getButton();
        // Set without notification, so a change that came from the parameter is not sent back as
        // if the user had clicked.
        pill.setToggleState (value > 0.5f, juce::dontSendNotification);
        setPillText (pill, text (value > 0.5f ? LocaleStrings::new_multi_on : LocaleStrings::new_multi_off, valueTreeState));
    }
    else if (id == "isIxenMaxFilter")
    {
        setPillText (peakDetectButton->getButton(), LocaleManager::getInstance().getString (value > 0.5f ? "controlpanel_window" : "controlpanel_instant"));
    }
    else if (id == "bgAnimationPaused")
    {
        if (backgroundHandler != nullptr)
            backgroundHandler (value > 0.5f);
    }
    else if (id == "softSafetyAlgorithm")
    {
        const auto index = juce::roundToInt (value);
        // The silent selection does not call comboBoxChanged(), so the columns are switched
        // explicitly on the next line.
        softSafetyTypeDropdown->getComboBox().setSelectedItemIndex (index, juce::dontSendNotification);
        updateColumn4Content (index);
    }

    if (isEnableRuleParameter (id))
        applyEnableRules();

    // A switch watched for its rule alone changes no column.
    if (! relayoutParameters.contains (id))
        return;

    updateColumnVisibilityFromVTS (true);
}

//==============================================================================
void ControlPanel::buttonClicked (juce::Button* button)
{
    // The two panel pills are recognised by address and the auto env buttons by name. Clicks from
    // other buttons the panel listens to match no branch and have no effect here.
    if (drivePanelButton != nullptr && button == &drivePanelButton->getButton())
    {
        auto& pill = drivePanelButton->getButton();
        pill.updateButtonText();

        if (onDrivePanelChanged != nullptr)
            onDrivePanelChanged (pill.getToggleState());
    }

    if (testPanelButton != nullptr && button == &testPanelButton->getButton())
    {
        auto& pill = testPanelButton->getButton();
        pill.updateButtonText();

        if (onTestPanelChanged != nullptr)
            onTestPanelChanged (pill.getToggleState());
    }

    if (button->getName() == "standardAutoEnvModeL1S1" || button->getName() == "standardAutoEnvModeL2S1")
    {
        setPillText (*button, button->getToggleState() ? LocaleManager::getInstance().getString ("controlpanel_auto_post")
                                                       : LocaleManager::getInstance().getString ("controlpanel_auto_pre"));
    }
}

//==============================================================================
bool ControlPanel::isSwitchOn (EnableSwitch rule) const
{
    if (rule != Switch::biasedCrest)
        return isParameterOn (enableSwitchParameter (rule));

    const auto* reference = valueTreeState.getParameter (referenceModeParameter);
    return isParameterOn ("outputLevelingEnabled") && reference != nullptr
           && juce::roundToInt (reference->convertFrom0to1 (reference->getValue())) == 2;
}

void ControlPanel::applyEnableRules()
{
    // The loop turns indices into EnableSwitch values, so these must run from 0 to numSwitches - 1
    // without gaps.
    SwitchStates switches;
    for (size_t i = 0; i < numSwitches; ++i)
        switches.on[i] = isSwitchOn ((EnableSwitch) i);
    // This is whether the second limiter is enabled, which is separate from pass2NavButton, the
    // parameter that shows or hides its column.
    switches.pass2 = isParameterOn ("enabledSimpleLimiter2Slot1");

    for (const auto& row : usableRows (switches))
    {
        // An id is tried as knob, then toggle, then custom row. One that matches none of them is
        // skipped.
        if (auto* knob = findKnob (row.column, row.id))
            setKnobUsable (knob, row.usable);
        else if (auto* toggle = findToggle (row.column, row.id))
            setToggleUsable (toggle, row.usable);
        else if (auto* other = findCustomRow (row.column, row.id))
            setCustomRowUsable (*other, row.usable);
    }
}

//==============================================================================
ControlPanelLayout::Shown ControlPanel::shownSlots() const
{
    // Reads the components' own visibility flags rather than the nav parameters, so the layout
    // matches what has really been shown so far. Visibility must therefore be changed before the
    // layout is calculated.
    ControlPanelLayout::Shown shown;
    shown.global = globalColumn->isVisible();
    shown.pass2 = std::any_of (pass2Columns.begin(), pass2Columns.end(), [] (const auto& c) { return c->isVisible(); });
    shown.legacySoft = softLegacyColumn->isVisible();
    shown.mvp2Soft = softMvp2Column->isVisible();
    shown.mvp2SubColumns = softMvp2Column->subColumnCount;
    shown.hardSafety = hardSafetyColumn->isVisible();
    return shown;
}

DynamicColumnLayout ControlPanel::calculateDynamicColumnLayout() const
{
    return ControlPanelLayout::calculate (shownSlots());
}

void ControlPanel::updateColumnVisibilityFromVTS (bool requireParent)
{
    if (requireParent && getParentComponent() == nullptr)
        return;

    // Taken before any flag changes, so that the comparison at the end can tell whether a column
    // was added.
    const auto before = calculateDynamicColumnLayout();
    const auto globalOn = isParameterOn ("globalNavButton");
    const auto pass2On = isParameterOn ("pass2NavButton");
    const auto softOn = isParameterOn ("autoNavButton");
    const auto safetyOn = isParameterOn ("safetyNavButton");

    globalColumn->setVisible (globalOn);
    limiter2TypeDropdown->setVisible (pass2On);

    // Just the column of the selected type is touched; the choice between types belongs to
    // updateColumn3Content(). With no valid selection no pass 2 column changes.
    if (const auto selected = limiter2TypeDropdown->getComboBox().getSelectedItemIndex(); SidechainTypeEnum::isValid (selected))
        pass2Columns[(size_t) selected]->setVisible (pass2On);

    softSafetyTypeDropdown->setVisible (softOn);
    // Index 1 selects the MVP2 column. Other values, and a missing parameter, fall back to the
    // legacy column, so the two are not shown together.
    const auto mvp2 = parameterExists ("softSafetyAlgorithm") && parameterIndex ("softSafetyAlgorithm") == 1;
    softLegacyColumn->setVisible (softOn && ! mvp2);
    softMvp2Column->setVisible (softOn && mvp2);
    hardSafetyColumn->setVisible (safetyOn);

    const auto after = calculateDynamicColumnLayout();

    // The hint runs when the number of columns has grown, not when one was hidden. It is posted,
    // as is the relayout that follows.
    if (after.columnCount > before.columnCount && getParentComponent() != nullptr)
        postToPanel ([] (ControlPanel& p) { p.startScrollHint(); });

    postRelayout();
}

// The algorithm is fixed by the caller when the work is posted, while the nav state is read when
// it runs.
void ControlPanel::updateColumn4Content (int algorithm)
{
    postToPanel ([algorithm] (ControlPanel& p)
    {
        const auto show = p.isParameterOn ("autoNavButton");
        const auto before = p.calculateDynamicColumnLayout();
        p.softLegacyColumn->setVisible (algorithm != 1 && show);
        p.softMvp2Column->setVisible (algorithm == 1 && show);
        const auto after = p.calculateDynamicColumnLayout();
        p.resized();

        // Compares width instead of column count: MVP2 has two sub-columns where legacy has one,
        // so changing from legacy to MVP2 widens the content. A hint already running is left to
        // finish.
        if (show && algorithm == 1 && after.totalWidth > before.totalWidth && ! p.scrollView.isHintActive())
            p.startScrollHint();
    });
}

// Leaves one pass 1 column visible. An invalid type, such as -1 from a box without a selection,
// changes nothing. No panel layout is requested, because resized() gives bounds to hidden pass 1
// columns as well.
void ControlPanel::updateColumn1Content (int type)
{
    postToPanel ([type] (ControlPanel& p)
    {
        if (! SidechainTypeEnum::isValid (type))
            return;

        for (int i = 0; i < SidechainTypeEnum::numTypes; ++i)
            if (p.pass1Columns[(size_t) i]->getParentComponent() != nullptr)
                p.pass1Columns[(size_t) i]->setVisible (i == type);

        p.setOrderList (pass1Column (type), pass1Orders[(size_t) type]);
    });
}

// Works like the pass 1 version, but the column also depends on pass2NavButton: with that off, all
// pass 2 columns are hidden even though a type is selected.
void ControlPanel::updateColumn3Content (int type)
{
    postToPanel ([type] (ControlPanel& p)
    {
        if (! SidechainTypeEnum::isValid (type))
            return;

        const auto shown = p.isParameterOn ("pass2NavButton");

        for (int i = 0; i < SidechainTypeEnum::numTypes; ++i)
            if (p.pass2Columns[(size_t) i]->getParentComponent() != nullptr)
                p.pass2Columns[(size_t) i]->setVisible (i == type && shown);

        p.setOrderList (pass2Column (type), pass2Orders[(size_t) type]);
    });
}

void ControlPanel::comboBoxChanged (juce::ComboBox* comboBox)
{
    // Posts once more from inside posted work, so the repaint is queued behind the column switch
    // that was posted before it.
    const auto repaintColumns = [] (ControlPanel& p, bool pass1)
    {
        p.postToPanel ([pass1] (ControlPanel& q)
        {
            for (auto& column : pass1 ? q.pass1Columns : q.pass2Columns)
                if (column != nullptr && column->getParentComponent() != nullptr)
                    column->repaint();
        });
    };

    // Reached from user selections and directly from the work refillDropdown() posts. That work
    // also comes in for the method and reference mode boxes, which match no branch.
    if (limiter1TypeDropdown != nullptr && comboBox == &limiter1TypeDropdown->getComboBox())
    {
        updateColumn1Content (comboBox->getSelectedItemIndex());
        postToPanel ([repaintColumns] (ControlPanel& p) { repaintColumns (p, true); });
    }
    else if (limiter2TypeDropdown != nullptr && comboBox == &limiter2TypeDropdown->getComboBox())
    {
        updateColumn3Content (comboBox->getSelectedItemIndex());
        postToPanel ([repaintColumns] (ControlPanel& p) { repaintColumns (p, false); });
    }
    else if (softSafetyTypeDropdown != nullptr && comboBox == &softSafetyTypeDropdown->getComboBox())
    {
        updateColumn4Content (comboBox->getSelectedItemIndex());
        postToPanel ([] (ControlPanel& p)
        {
            for (auto* column : { p.softLegacyColumn.get(), p.softMvp2Column.get() })
                if (column != nullptr && column->getParentComponent() != nullptr)
                    column->repaint();
        });
    }
}

//==============================================================================
void ControlPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Limited to the panel's size so that later differences cannot go negative: at a height of 4,
    // top is 4 and the header height becomes 0 instead of -6.
    const auto top = std::min (h, 10);
    const auto margin = std::min (w, 10);
    scrollView.setBounds (getLocalBounds());
    // The offset as the bars stood: a range that clamps it below notifies, and the panel is laid out again.
    const auto offset = scrollView.getOffset();
    const auto headerH = std::min (h - top, ControlPanelLayout::headerHeight);
    const auto shown = shownSlots();
    const auto layout = ControlPanelLayout::calculate (shown);
    const auto mvp2H = softMvp2Column->getPreferredHeight();

    for (int i = 0; i < numColumns; ++i)
    {
        const auto id = (Column) i;

        // The multiband column gets no minimum height from here; it is placed below with a fixed
        // height.
        if (id == Column::multiband)
            continue;

        auto* column = getColumn (id);

        if (i < (int) Column::multiband)
            column->minimumHeight = ControlPanelLayout::pass1Heights[(size_t) i];
        else if (id >= Column::pass2IxenPass1 && id <= Column::pass2Enhanced)
            column->minimumHeight = ControlPanelLayout::pass2Heights[(size_t) (i - (int) Column::pass2IxenPass1)];
        else if (id == Column::softLegacy)
            column->minimumHeight = ControlPanelLayout::legacySoftHeight;
        else if (id == Column::softMvp2)
            column->minimumHeight = mvp2H;
        else if (id == Column::hardSafety)
            column->minimumHeight = ControlPanelLayout::hardSafetyHeight;
        else
            column->minimumHeight = ControlPanelLayout::globalHeight;

        // The column lays itself out with its new minimum before its row height is asked for
        // further down.
        column->resized();
    }

    const auto availW = w - margin;
    const auto availH = h - top - headerH;
    scrollView.layOutBars (availW, availH);

    // The content shows only where no bar lies: a bar shown takes a strip at the right or the bottom for
    // itself, so it never covers a control (the scroll ranges reach past the content's ends by more), and
    // what lies under the vertical bar's strip is reached by scrolling sideways.
    auto contentBounds = getLocalBounds();
    // A visible vertical bar narrows the view: with the bar at x 488, the content ends at 486 and
    // the view is at most 486 wide. The max() keeps the edge from going negative in a very narrow
    // panel.
    auto viewWidth = ControlPanelLayout::scrollViewWidth (availW);
    if (const auto& bar = scrollView.getVerticalScrollBar(); bar.isVisible())
    {
        contentBounds.setRight (std::max (0, bar.getX() - 2));
        viewWidth = std::min (viewWidth, contentBounds.getRight());
    }
    // Has to come before the horizontal bar is looked at, since the content size given here can
    // decide whether that bar is visible.
    scrollView.setContentSize (layout.totalWidth, contentHeight(), viewWidth, availH);
    if (const auto& bar = scrollView.getHorizontalScrollBar(); bar.isVisible())
        contentBounds.setBottom (std::max (0, bar.getY() - 2));
    contentArea.setBounds (contentBounds);

    // Everything below is placed in content coordinates; the scroll offset is applied here only. A slot
    // that is not shown gets empty bounds.
    const auto place = [offset] (juce::Component& component, int x, int y, int width, int height, bool shownSlot)
    {
        // Subtracting the offset moves the rectangle and leaves its size alone: content x 200 with
        // an offset of 120 lands at 80.
        component.setBounds (shownSlot ? juce::Rectangle<int> (x, y, width, height) - offset : juce::Rectangle<int>());
    };

    // The limiter 1 dropdown spans two columns and the gap between them, heading both the pass 1
    // and the multiband column.
    place (*limiter1TypeDropdown, layout.pass1X, top, 2 * ControlPanelLayout::columnWidth + ControlPanelLayout::columnGap, headerH, true);

    // A negative x marks a slot that is not shown. The dropdown is then left where it was, since
    // its own visibility flag hides it.
    if (layout.pass2X >= 0)
        place (*limiter2TypeDropdown, layout.pass2X, top, ControlPanelLayout::columnWidth, headerH, true);

    if (layout.softX >= 0)
        place (*softSafetyTypeDropdown, layout.softX, top, ControlPanelLayout::softSlotWidth (shown), headerH, true);

    // Uses the full header height and not the squeezed one, so the columns keep their content
    // position when the panel is very low.
    const auto columnsY = top + ControlPanelLayout::headerHeight;

    // A slot a few pixels shorter than its column's rows would cut the heading at the column's top.
    const auto fit = [] (const InnerColumnComponent& column, int slotHeight)
    {
        return std::max (slotHeight, column.getHeightForOrderedRows());
    };

    for (int type = 0; type < SidechainTypeEnum::numTypes; ++type)
    {
        auto& pass1 = *pass1Columns[(size_t) type];
        auto& pass2 = *pass2Columns[(size_t) type];
        place (pass1, layout.pass1X, columnsY, ControlPanelLayout::columnWidth, fit (pass1, ControlPanelLayout::pass1Heights[(size_t) type]), true);
        place (pass2, layout.pass2X, columnsY, ControlPanelLayout::columnWidth, fit (pass2, ControlPanelLayout::pass2Heights[(size_t) type]),
               layout.pass2X >= 0);
    }

    place (*multibandColumn, layout.multibandX, columnsY, ControlPanelLayout::columnWidth, ControlPanelLayout::multibandHeight, true);
    place (*softLegacyColumn, layout.softX, columnsY, ControlPanelLayout::columnWidth,
           fit (*softLegacyColumn, ControlPanelLayout::legacySoftHeight), layout.softX >= 0);
    // The formula counts n columns and n - 1 gaps: with a width of 100, a gap of 10 and two
    // sub-columns it gives 110 * 2 - 10 = 210. The max() keeps at least one column's width.
    place (*softMvp2Column, layout.softX, columnsY,
           (ControlPanelLayout::columnWidth + ControlPanelLayout::columnGap) * std::max (1, softMvp2Column->subColumnCount) - ControlPanelLayout::columnGap,
           mvp2H, layout.softX >= 0);
    // The hard safety and global columns have no dropdown above them, so they start at the top
    // instead of below the header.
    place (*hardSafetyColumn, layout.safetyX, top, ControlPanelLayout::columnWidth,
           fit (*hardSafetyColumn, ControlPanelLayout::hardSafetyHeight), layout.safetyX >= 0);
    place (*globalColumn, layout.globalX, top, ControlPanelLayout::columnWidth,
           fit (*globalColumn, ControlPanelLayout::globalHeight), layout.globalX >= 0);

    // Keeps the scroll bars above the content; false means that keyboard focus is not taken.
    scrollView.toFront (false);
}

// The type stays -1 when no pass 2 column is visible, and the loop ends at the first visible one.
// Used by both the scroll range and drag scrolling, which adds its own margin.
int ControlPanel::contentHeight() const
{
    auto shownPass2Type = -1;

    for (int type = 0; type < SidechainTypeEnum::numTypes && shownPass2Type < 0; ++type)
        if (pass2Columns[(size_t) type]->isVisible())
            shownPass2Type = type;

    return ControlPanelLayout::contentHeight (shownPass2Type, shownSlots().legacySoft, softMvp2Column->getPreferredHeight());
}

//==============================================================================
void ControlPanel::mouseMove (const juce::MouseEvent& e)
{
    // The sensitive strip lies along the right edge: if it were 8 pixels in a panel 500 wide, x
    // from 492 to 500 would count. The cursor is changed just when the pointer crosses into or out
    // of the strip.
    const auto onEdge = e.x >= getWidth() - ControlPanelLayout::resizeEdgeWidth && e.x <= getWidth();

    if (onEdge == overResizeEdge)
        return;

    overResizeEdge = onEdge;
    setMouseCursor (onEdge ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::ParentCursor);
}

void ControlPanel::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void ControlPanel::mouseExit (const juce::MouseEvent&)
{
    // A width drag survives the pointer leaving the panel, because mouseDown() has already copied
    // this flag into resizingWidth.
    overResizeEdge = false;
    setMouseCursor (juce::MouseCursor::ParentCursor);
}

void ControlPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press of any button stops the hint, even one that starts no drag.
    scrollView.stopHint();

    if (! e.mods.isLeftButtonDown())
        return;

    dragging = true;
    // Decided once per press, so a drag stays a resize or a scroll to its end, wherever the
    // pointer goes.
    resizingWidth = overResizeEdge;
    dragStartPosition = e.getPosition();

    if (resizingWidth)
        widthAtDragStart = getWidth();
    else
        scrollView.beginDrag (e.getPosition());
}

void ControlPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Presses with another button leave this flag false, so dragging with them neither scrolls nor
    // resizes.
    if (! dragging)
        return;

    if (resizingWidth)
        updateWidthFromDrag (e);
    else
        dragScroll (e);
}

void ControlPanel::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    resizingWidth = false;
    widthGesture.end();
}

// Does not resize the panel itself; it writes the width as a parameter. The width is rounded to
// the nearest step and normalised: with 5 steps, step 2 becomes 2 / 4 = 0.5.
void ControlPanel::updateWidthFromDrag (const juce::MouseEvent& e)
{
    auto* parameter = valueTreeState.getParameter ("controlPanelWidthIncrement");

    if (parameter == nullptr)
        return;

    const auto newWidth = widthAtDragStart + (e.x - dragStartPosition.x);
    const auto step = ControlPanelLayout::nearestWidthStep (newWidth);
    const auto target = (float) step / (float) (ControlPanelLayout::numWidthSteps - 1);

    // Movement within one step writes nothing. Neighbouring steps are 1 / (numWidthSteps - 1)
    // apart, so there must be no more than 100 steps or a move by one step would fall under this
    // threshold.
    if (std::abs (parameter->getValue() - target) > 0.01f)
        widthGesture.write (*parameter, target);
}

void ControlPanel::dragScroll (const juce::MouseEvent& e)
{
    // The content size is worked out afresh for each movement, so columns shown or hidden during
    // the drag are taken into account.
    scrollView.dragTo (e.getPosition(), calculateDynamicColumnLayout().totalWidth, contentHeight() + ControlPanelLayout::dragMargin);
    postRelayout();
}

void ControlPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel movement the scroll view does not use goes to the base class, which hands it to the
    // parent, so an enclosing view can still scroll.
    if (! scrollView.scrollByWheel (wheel, e.mods.isShiftDown()))
        Component::mouseWheelMove (e, wheel);
}

void ControlPanel::startScrollHint()
{
    scrollView.startHint (calculateDynamicColumnLayout().totalWidth);
}

//==============================================================================
void ControlPanel::refillDropdown (RoundedDropDownContainer* dropdown, const juce::StringArray& items,
                                   std::unique_ptr<RelayedComboBoxAttachment>& attachment,
                                   const juce::String& parameterId)
{
    if (dropdown == nullptr)
        return;

    auto& combo = dropdown->getComboBox();
    // The index is remembered, not the text, because the texts change with the language. New items
    // must therefore have the same order as the old ones.
    const auto selected = combo.getSelectedItemIndex();
    // Detached before the box is emptied, so that clearing the items cannot reach the parameter.
    // The selection is then restored silently before attaching again.
    attachment.reset();
    combo.clear (juce::dontSendNotification);
    combo.addItemList (items, 1);
    combo.setSelectedItemIndex (selected, juce::dontSendNotification);
    attachCombo (attachment, dropdown, parameterId);

    // The panel hears the refilled selection once more, later; the new attachment does not: a change
    // notification from the combo box would make it write what the box shows then, and so undo
    // automation from another thread that has not reached the box yet.
    MessageThreadCall::post (*this, [box = juce::Component::SafePointer<juce::ComboBox> (&combo)] (ControlPanel& panel)
    {
        if (box != nullptr)
            panel.comboBoxChanged (box.getComponent());
    });
}

void ControlPanel::localeChanged()
{
    // The texts belong to components, so the work is handed to the message thread helper instead
    // of being done wherever the locale manager calls from.
    MessageThreadCall::run (*this, [] (ControlPanel& self) { self.applyLocale(); });
}

void ControlPanel::applyLocale()
{
    // Setting texts could lead back here; a nested call returns at once. The scoped setter below
    // puts the flag back however the function is left.
    if (refreshingTexts)
        return;

    const juce::ScopedValueSetter<bool> refreshing (refreshingTexts, true);
    refreshTexts();
    repaint();
}

void ControlPanel::refreshTexts()
{
    auto& state = valueTreeState;
    auto& locale = LocaleManager::getInstance();
    juce::StringArray typeNames;

    // The order of typeNameEntries must follow the type numbering: the same position is used as
    // dropdown index here and as type index for the headings further down.
    for (auto entry : typeNameEntries)
        typeNames.add (text (entry, state));

    refillDropdown (limiter1TypeDropdown.get(), typeNames, limiter1TypeAttachment, "typeLimiter1Slot1");
    limiter1TypeDropdown->setTooltip (tooltip (TooltipStrings::nav_limiter, state));
    refillDropdown (limiter2TypeDropdown.get(), typeNames, limiter2TypeAttachment, "typeLimiter2Slot1");
    limiter2TypeDropdown->setTooltip (tooltip (TooltipStrings::pass2_enable, state));
    refillDropdown (softSafetyTypeDropdown.get(), { text (LocaleStrings::soft_safety_legacy, state), text (LocaleStrings::soft_safety_mvp2, state) },
                    softSafetyTypeAttachment, "softSafetyAlgorithm");
    softSafetyTypeDropdown->setTooltip (tooltip (TooltipStrings::soft_out_type, state));

    for (const auto& row : knobRows)
    {
        // Table rows without a widget in their column are skipped.
        if (auto* knob = findKnob (row.column, row.id))
        {
            knob->setLabelText (text (row.titleEntry, state));
            knob->setTooltip (tooltip (row.tooltipEntry, state));
        }
    }

    for (const auto& row : toggleRows)
    {
        if (auto* toggle = findToggle (row.column, row.id))
        {
            toggle->setLabelText (text (row.titleEntry, state));
            toggle->setTooltip (tooltip (row.tooltipEntry, state));
        }
    }

    const auto setPill = [] (ButtonLabelContainer* pill, const juce::String& caption, const juce::String& off, const juce::String& on)
    {
        if (pill == nullptr)
            return;

        // The container shows its caption label read-only; it is still this panel's text to set.
        const_cast<juce::Label&> (pill->getLabel()).setText (caption, juce::dontSendNotification);
        // Both state texts are replaced together; the layout that follows allows for captions of a
        // different length.
        pill->getButton().setStateTexts (off, on);
        pill->resized();
    };

    setPill (peakDetectButton.get(), text (LocaleStrings::peak_detect, state), text (LocaleStrings::instant, state), text (LocaleStrings::window, state));
    peakDetectButton->setTooltip (tooltip (TooltipStrings::global_peak_detect, state));
    setPill (multiButton.get(), text (LocaleStrings::new_multi, state), text (LocaleStrings::new_multi_off, state), text (LocaleStrings::new_multi_on, state));
    setPill (drivePanelButton.get(), locale.getString ("controlpanel_drive_panel"), locale.getString ("controlpanel_closed"), locale.getString ("controlpanel_open"));
    setPill (testPanelButton.get(), locale.getString ("controlpanel_test_panel"), locale.getString ("controlpanel_closed"), locale.getString ("controlpanel_open"));
    globalLabel->setText (text (LocaleStrings::global, state));

    // These buttons are used without a null test, like most widgets in this function, so it may
    // run only after the build steps are complete.
    for (auto& button : autoEnvModeButtons)
    {
        button->setStateTexts (text (LocaleStrings::auto_pre, state), text (LocaleStrings::auto_post, state));
        button->updateButtonText();
        button->setTooltip (tooltip (TooltipStrings::standard_auto_env_mode, state));
    }

    if (methodDropdown != nullptr)
    {
        refillDropdown (methodDropdown.get(), { text (LocaleStrings::recon_minimum, state), text (LocaleStrings::recon_weighted, state),
                                                text (LocaleStrings::recon_rms, state), text (LocaleStrings::recon_peak_aware, state),
                                                text (LocaleStrings::recon_energy_conservation, state) },
                        methodAttachment, "reconstruction_method");
        methodDropdown->setTooltip (tooltip (TooltipStrings::multiband_method, state));
    }

    multibandLabel->setText (text (LocaleStrings::l1_multiband, state));

    for (int type = 0; type < SidechainTypeEnum::numTypes; ++type)
    {
        pass1TypeLabels[(size_t) type]->setText (text (typeNameEntries[(size_t) type], state));
        pass2TypeLabels[(size_t) type]->setText (text (typeNameEntries[(size_t) type], state));
    }

    legacyLabel->setText (text (LocaleStrings::soft_safety_legacy, state));
    mvp2Label->setText (text (LocaleStrings::soft_safety_mvp2, state));
    targetLabel->setText (locale.getString ("controlpanel_target"));

    if (referenceModeDropdown != nullptr)
    {
        refillDropdown (referenceModeDropdown.get(), { text (LocaleStrings::ref_pre_soft, state), text (LocaleStrings::ref_raw_input, state),
                                                       text (LocaleStrings::ref_biased_crest, state) },
                        referenceModeAttachment, referenceModeParameter);
        referenceModeDropdown->setTooltip (tooltip (TooltipStrings::soft_out_ref_mode, state));
    }

    hardSafetyLabel->setText (text (LocaleStrings::hard_safety, state));
}

void ControlPanel::refreshThemeColours()
{
    const auto colour = headingColour();

    // The target label is not among these, because it was given the primary text colour and not
    // the heading colour.
    for (auto* label : { globalLabel.get(), multibandLabel.get(), legacyLabel.get(), mvp2Label.get(), hardSafetyLabel.get() })
        if (label != nullptr)
            label->setTextColour (colour);

    for (auto& labels : { &pass1TypeLabels, &pass2TypeLabels })
        for (auto& label : *labels)
            if (label != nullptr)
                label->setTextColour (colour);

    for (auto* dropdown : { limiter1TypeDropdown.get(), limiter2TypeDropdown.get(), softSafetyTypeDropdown.get(),
                            methodDropdown.get(), referenceModeDropdown.get() })
        if (dropdown != nullptr)
            dropdown->refreshThemeColours();

    // A std::function is used because the lambda has to call itself, which it does through the
    // captured reference. It goes depth first through the children and refreshes those that
    // implement ThemeRefreshable. The panel itself is just the starting point and is not refreshed
    // by the walk, so this method does not call itself again.
    std::function<void (juce::Component&)> visit = [&visit] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (child))
                themed->refreshThemeColours();

            visit (*child);
        }
    };

    visit (*this);
    repaint();
}
