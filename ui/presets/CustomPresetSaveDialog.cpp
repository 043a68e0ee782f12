/*
 * Builds the card's fields, keeps the save button and the column row in step with the chosen type,
 * and hands over the answer. The typeItems table ties the combo box ids to group ids and texts;
 * the lookups, the menu filling and the preselection all read it. A new choice runs through
 * typeChanged, which enables or disables saving, shows or hides the column row and lays the card
 * out again. Saving and cancelling take their callback out of the member before passing it to
 * CardClose, so neither is delivered twice. A language change refills the texts and reruns the
 * same handlers.
 */
#include "ui/presets/CustomPresetSaveDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/DialogCard.h"

namespace TC = TemplateConstantsV2;
namespace DO = TemplateConstantsV2::DialogOverlay;

namespace
{
juce::String text (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// Moves each channel towards white by dividing its distance from 255 by 1 + amount, and keeps the
// alpha. With 0.15 a channel of 20 becomes 255 - (int) (235 / 1.15) = 51; 255 stays 255.
juce::Colour brighten (juce::Colour c, float amount)
{
    const auto channel = [amount] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / (1.0f + amount))); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void setupLabel (juce::Label& label, const char* key)
{
    label.setText (text (key), juce::dontSendNotification);
    label.setFont (juce::Font (14.0f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
}
} // namespace

CustomPresetSaveDialog::CustomPresetSaveDialog (const juce::String& titleText)
    : title (titleText)
{
    // Paired with the removal in the destructor; a registration left behind would let a language
    // change reach a destroyed card.
    LocaleManager::getInstance().addLocaleListener (this);
    pillLookAndFeel.refreshThemeColours();

    // The cast selects the overload that takes alpha from 0 to 255, not the float one from 0 to 1:
    // 0xD9 is 217, about 85% opaque.
    typeLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, DO::POPUP_BG.withAlpha ((juce::uint8) 0xD9));
    typeLookAndFeel.setColour (juce::PopupMenu::textColourId, TC::Text::PRIMARY);
    typeLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::CorePalette::ACCENT_PINK);
    typeLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, TC::Text::PRIMARY);
    typeLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, DO::POPUP_HEADER_TEXT);
    typeLookAndFeel.setColour (juce::ComboBox::backgroundColourId, DO::FIELD_BG);
    typeLookAndFeel.setColour (juce::ComboBox::textColourId, TC::Text::PRIMARY);
    typeLookAndFeel.setColour (juce::ComboBox::outlineColourId, DO::FIELD_OUTLINE);
    typeLookAndFeel.setColour (juce::ComboBox::buttonColourId, TC::Text::COMBOBOX_BACKGROUND);
    typeLookAndFeel.setColour (juce::ComboBox::arrowColourId, TC::Text::PRIMARY);
    typeLookAndFeel.setColour (juce::ComboBox::focusedOutlineColourId, DO::FIELD_FOCUSED);

    addAndMakeVisible (saveButton);
    saveButton.setButtonText (text ("presetdialog_save_button"));
    saveButton.onClick = [this] { onSave(); };
    saveButton.setLookAndFeel (&pillLookAndFeel);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (text ("presetdialog_cancel_button"));
    cancelButton.onClick = [this] { onCancel(); };
    cancelButton.setLookAndFeel (&pillLookAndFeel);

    addAndMakeVisible (nameEditor);
    nameEditor.setTextToShowWhenEmpty (text ("presetdialog_enter_preset_name"), TC::Text::PLACEHOLDER);
    nameEditor.setFont (juce::Font (16.0f, juce::Font::plain));
    nameEditor.setText (text ("presetdialog_default_preset_name"), false);

    addAndMakeVisible (typeComboBox);
    typeComboBox.setLookAndFeel (&typeLookAndFeel);
    typeComboBox.setTextWhenNothingSelected (text ("presetdialog_choose_type"));
    fillTypeItems();

    // Added hidden, together with the toggle below: typeChanged shows both for a limiter-pass
    // type, and resized gives them room only while this label is visible.
    addChildComponent (sourceColumnLabel);
    setupLabel (sourceColumnLabel, "presetdialog_source_column");

    addChildComponent (limiterColumnToggle);
    limiterColumnToggle.setButtonText (text ("presetdialog_limiter1"));
    limiterColumnToggle.setColour (juce::ToggleButton::textColourId, TC::Text::PRIMARY);
    limiterColumnToggle.setColour (juce::ToggleButton::tickColourId, DO::FIELD_OUTLINE);
    limiterColumnToggle.setColour (juce::ToggleButton::tickDisabledColourId, brighten (TC::CorePalette::NEAR_BLACK, 0.15f));
    // On stands for the first limiter column, off for the second; onSave passes this state on as
    // limiter1Column.
    limiterColumnToggle.setToggleState (true, juce::dontSendNotification);
    limiterColumnToggle.onClick = [this] { toggleChanged(); };

    typeComboBox.onChange = [this] { typeChanged(); };
    // No type is chosen yet, so saving starts disabled and the tooltip tells why; typeChanged
    // lifts both once the selected item has a group id.
    saveButton.setEnabled (false);
    saveButton.setTooltip (text ("presetdialog_choose_type"));

    addAndMakeVisible (descriptionEditor);
    descriptionEditor.setTextToShowWhenEmpty (text ("presetdialog_enter_description"), TC::Text::PLACEHOLDER);
    descriptionEditor.setFont (juce::Font (14.0f, juce::Font::plain));
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);

    for (auto [label, key] : { std::pair<juce::Label*, const char*> { &nameLabel, "presetdialog_name_label" },
                               { &typeLabel, "presetdialog_type_label" },
                               { &descriptionLabel, "presetdialog_description_label" } })
    {
        addAndMakeVisible (*label);
        setupLabel (*label, key);
    }

    setOpaque (false);
    refreshThemeColours();
    // Comes last because a size change calls resized, which needs the button texts to work out
    // their widths.
    setSize (500, 400);
}

CustomPresetSaveDialog::~CustomPresetSaveDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    // Both look-and-feel objects are declared after the widgets that use them and are therefore
    // destroyed first. Detaching them here keeps the widgets from holding a pointer to a dead
    // object during their own destruction.
    saveButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    typeComboBox.setLookAndFeel (nullptr);
    onSaveCallback = nullptr;
    onCancelCallback = nullptr;

    // Leaves the parent while the card is still whole; the base class destructor would do it only
    // after the members are gone.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

namespace
{
// One row of the type menu, either a heading or a type that presets can be saved as.
struct TypeItem
{
    // The combo box item id. It must be unique and not 0, which JUCE uses for "nothing selected".
    int id;
    const char* groupId;   // empty: a heading
    const char* ownKey;    // a text of its own (the headings, the limiter families); else the group's name
    // The type exists once per limiter column: its group ids may end in _L1 or _L2, and choosing
    // it shows the column toggle.
    bool limiterPass;
};

// The order of rows is the order in the menu; the ids need not ascend, as 28 between 10 and 11
// shows. Code below names some ids directly: typeChanged uses 1, 150 and 160 with their followers
// 2, 151 and 161, and fillTypeItems uses 1, so renumbering a row means changing those too.
constexpr TypeItem typeItems[] = {
    { 1, "", "presetpanel_filter_group_limiter", false },
    { 2, "FULL_STATE", "presetcategory_limiter_full_state", false },
    { 4, "IXEN_PASS1", "multibandeditorpanel_tab_ixen", true },
    { 5, "SIMPLE", "multibandeditorpanel_tab_simple", true },
    { 6, "STANDARD", "multibandeditorpanel_tab_standard", true },
    { 7, "ENHANCED", "multibandeditorpanel_tab_enhanced", true },
    { 8, "GLOBAL_COLUMN", nullptr, false },
    { 9, "MULTIBAND_COLUMN", nullptr, false },
    { 10, "SOFT_LEGACY", nullptr, false },
    { 28, "SOFT_MVP2", nullptr, false },
    { 11, "SAFETY_COLUMN", nullptr, false },
    { 12, "METER_CONTAINER", nullptr, false },
    { 13, "DRIVE_REDUCTION", nullptr, false },
    { 27, "ADAPT_IN", nullptr, false },
    { 150, "", "presetpanel_filter_group_graphs", false },
    { 151, "GRAPHS_FULL", nullptr, false },
    { 152, "GRAPHS_SPLIT", nullptr, false },
    { 160, "", "presetpanel_filter_group_color", false },
    { 161, "COLOR", nullptr, false },
};

// Gives null for an id without a row, which includes the 0 of an empty selection, so callers check
// before reading. The pointer leads into the constant table and stays valid.
const TypeItem* typeItemOf (int id)
{
    for (const auto& item : typeItems)
        if (item.id == id)
            return &item;

    return nullptr;
}

bool isHeadingItem (int id)
{
    const auto* item = typeItemOf (id);
    return item != nullptr && juce::String (item->groupId).isEmpty();
}

// Headings are drawn from their "---" frame; the locale's "-- X --" gets one more dash each side.
juce::String headingText (const char* key)
{
    return "-" + text (key) + "-";
}
} // namespace

juce::String CustomPresetSaveDialog::groupIdForTypeId (int itemId)
{
    const auto* item = typeItemOf (itemId);
    return item != nullptr ? juce::String (item->groupId) : juce::String();
}

int CustomPresetSaveDialog::typeIdForGroup (const juce::String& groupId)
{
    // Matching ignores case, and the column suffix counts just for limiter-pass types: "simple_l2"
    // finds item 5, while "COLOR_L2" finds nothing and gives 0. Headings have an empty group id
    // and are passed over, so an empty groupId gives 0 as well.
    const auto upper = groupId.toUpperCase();

    for (const auto& item : typeItems)
    {
        const juce::String type (item.groupId);

        if (type.isNotEmpty() && (upper == type || (item.limiterPass && (upper == type + "_L1" || upper == type + "_L2"))))
            return item.id;
    }

    return 0;
}

bool CustomPresetSaveDialog::isLimiterPassType (int itemId)
{
    const auto* item = typeItemOf (itemId);
    return item != nullptr && item->limiterPass;
}

void CustomPresetSaveDialog::setTypeNames (std::function<juce::String (const juce::String& groupId)> namesToUse)
{
    // The items hold finished texts, so they must be filled again for the new names to appear; an
    // empty function brings back the names made from the ids.
    typeNames = std::move (namesToUse);
    fillTypeItems();
}

juce::String CustomPresetSaveDialog::typeText (int itemId) const
{
    const auto* item = typeItemOf (itemId);

    if (item == nullptr)
        return {};

    if (juce::String (item->groupId).isEmpty())
        return headingText (item->ownKey);

    // A row's own key wins over typeNames, so the limiter families keep their text whatever names
    // the owner supplies.
    if (item->ownKey != nullptr)
        return LocaleCase::toUpper (text (item->ownKey));

    // Without a name source the id itself is made readable: "GLOBAL_COLUMN" becomes "GLOBAL
    // COLUMN".
    const auto name = typeNames ? typeNames (item->groupId) : juce::String (item->groupId).replace ("_", " ");
    return LocaleCase::toUpper (name);
}

void CustomPresetSaveDialog::fillTypeItems()
{
    // Clearing the box drops the selection, so the id is read first and set again at the end. Both
    // steps are silent; otherwise a mere change of texts would run typeChanged.
    const auto selected = typeComboBox.getSelectedId();
    typeComboBox.clear (juce::dontSendNotification);

    for (const auto& item : typeItems)
    {
        const auto heading = juce::String (item.groupId).isEmpty();

        // A heading is set between two separators, except the first one, which has nothing above
        // it to be parted from.
        if (heading && item.id != 1)
            typeComboBox.addSeparator();

        typeComboBox.addItem (typeText (item.id), item.id);

        if (heading)
            typeComboBox.addSeparator();
    }

    typeComboBox.setSelectedId (selected, juce::dontSendNotification);
}

void CustomPresetSaveDialog::preselectGroup (const juce::String& groupId)
{
    const auto id = typeIdForGroup (groupId);

    if (id == 0)
        return;

    // Any group not ending in _L2 turns the toggle on, plain "SIMPLE" included. The state and the
    // type are both set silently and their handlers called directly, so button text, save button
    // and layout are up to date when this returns.
    limiterColumnToggle.setToggleState (! groupId.toUpperCase().endsWith ("_L2"), juce::dontSendNotification);
    toggleChanged();
    typeComboBox.setSelectedId (id, juce::dontSendNotification);
    typeChanged();
}

void CustomPresetSaveDialog::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    // Asks for focus only when the card already has a parent, so it has to be added before it is
    // shown. The work goes through MessageThreadCall and may run later, which is why visibility is
    // tested again inside.
    if (shouldBeVisible && getParentComponent() != nullptr)
        MessageThreadCall::postWhileOnParent (*this, [] (CustomPresetSaveDialog& self)
        {
            if (! self.isVisible())
                return;

            // isShowing also takes the parents and the window into account, unlike isVisible; JUCE
            // asserts when focus is requested for a component that is not on screen.
            if (self.nameEditor.isShowing())
                self.nameEditor.grabKeyboardFocus();

            // Selects the default name, so the first key typed replaces it.
            self.nameEditor.selectAll();
        });
}

void CustomPresetSaveDialog::typeChanged()
{
    const auto id = typeComboBox.getSelectedId();

    // A heading cannot be saved as a type, so choosing one moves on to the first item beneath it,
    // for example from 150 to 151. The asynchronous notification brings typeChanged back with the
    // real id, which is why this pass stops without touching the button or the layout.
    if (isHeadingItem (id))
    {
        if (id == 1)
            typeComboBox.setSelectedId (2, juce::sendNotificationAsync);
        else if (id == 150)
            typeComboBox.setSelectedId (151, juce::sendNotificationAsync);
        else if (id == 160)
            typeComboBox.setSelectedId (161, juce::sendNotificationAsync);
        return;
    }

    // With nothing selected the id is 0, the group id is empty and the button stays disabled.
    saveButton.setEnabled (groupIdForTypeId (id).isNotEmpty());
    saveButton.setTooltip (saveButton.isEnabled() ? juce::String() : text ("presetdialog_choose_type"));
    const auto wantsColumn = isLimiterPassType (id);
    sourceColumnLabel.setVisible (wantsColumn);
    limiterColumnToggle.setVisible (wantsColumn);
    // Changing a child's visibility does not make JUCE lay out the parent. The column row takes 20
    // + 5 + 25 + 15 = 65 px, and what lies below it has to move.
    resized();
}

void CustomPresetSaveDialog::toggleChanged()
{
    const auto label = text (limiterColumnToggle.getToggleState() ? "presetdialog_limiter1" : "presetdialog_limiter2");

    if (limiterColumnToggle.getButtonText() != label)
        limiterColumnToggle.setButtonText (label);
}

void CustomPresetSaveDialog::onSave()
{
    const auto typedName = nameEditor.getText();

    // The text is checked and reported exactly as typed; trimming comes after it is accepted. On a
    // refusal the callbacks stay in place, so the user can correct the name and save again.
    if (const auto problem = PresetSaver::checkName (typedName); problem != PresetSaver::NameProblem::none)
    {
        if (nameEditor.isShowing())
            nameEditor.grabKeyboardFocus();

        if (onNameRefused)
            onNameRefused (problem, typedName);
        return;
    }

    const auto name = typedName.trim();

    // onSave is public and can be called without the button, so a missing type is caught here too.
    const auto group = groupIdForTypeId (typeComboBox.getSelectedId());

    if (group.isEmpty())
        return;
    const auto description = descriptionEditor.getText();
    const auto limiter1 = limiterColumnToggle.getToggleState();
    // Everything the answer needs is read or moved out now. The closure below holds values and no
    // reference to the card, so it does not depend on the fields once closing has begun.
    auto callback = std::move (onSaveCallback);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    onSaveCallback = nullptr;

    CardClose::withAnswer (*this, [callback = std::move (callback), name, group, description, limiter1]
    {
        if (callback)
            callback (name, group, description, limiter1);
    });
}

void CustomPresetSaveDialog::onCancel()
{
    auto callback = std::move (onCancelCallback);
    onCancelCallback = nullptr;
    // Once the card is cancelled, a late save has no callback left to run.
    onSaveCallback = nullptr;

    CardClose::withAnswer (*this, std::move (callback));
}

void CustomPresetSaveDialog::paint (juce::Graphics& g)
{
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::noticeTop);
    DialogCard::paintTitle (g, getWidth(), title);
}

void CustomPresetSaveDialog::resized()
{
    auto area = getLocalBounds().reduced (20);
    // Takes at most what is left, so in a card that is too low the later rows shrink to nothing
    // and do not run past the edge.
    const auto take = [&area] (int h) { return area.removeFromTop (std::min (h, area.getHeight())); };

    take (40);
    take (10);
    nameLabel.setBounds (take (20));
    take (5);
    nameEditor.setBounds (take (30));
    take (15);
    typeLabel.setBounds (take (20));
    take (5);
    typeComboBox.setBounds (take (30));
    take (15);

    if (sourceColumnLabel.isVisible())
    {
        sourceColumnLabel.setBounds (take (20));
        take (5);
        limiterColumnToggle.setBounds (take (25));
        take (15);
    }

    descriptionLabel.setBounds (take (20));
    take (5);
    auto description = take (60);
    take (20);

    // Makes room for the buttons by shrinking the description, though not below 30 px. At 500 by
    // 400 with the column row shown, nothing is left here: 60 + 0 - 40 = 20 is raised to 30, the
    // description ends at 330 and the buttons get the 30 px from 350 to 380. Without that row 65
    // px are left and the description keeps its 60.
    if (area.getHeight() < 40)
    {
        const auto height = std::max (description.getHeight() + area.getHeight() - 40, 30);
        description.setHeight (height);
        area = getLocalBounds().reduced (20).withTop (description.getBottom() + 20);
        area.setHeight (std::max (0, getHeight() - 20 - area.getY()));
    }

    descriptionEditor.setBounds (description);

    // 80 px each, or what a longer label needs to show whole at the buttons' face.
    auto buttons = area.removeFromBottom (std::min (area.getHeight(), 40));
    const auto buttonWidth = [h = buttons.getHeight()] (const juce::Button& b)
    {
        return std::max (80, DialogPillButtonLookAndFeel::widthToShowLabel (b.getButtonText(), h));
    };
    // Cut from the right: cancel at the edge, a gap of 10, then save. In a narrow card cancel
    // therefore gets its width first and save takes what remains.
    cancelButton.setBounds (buttons.removeFromRight (std::min (buttons.getWidth(), buttonWidth (cancelButton))));
    buttons.removeFromRight (std::min (buttons.getWidth(), 10));
    saveButton.setBounds (buttons.removeFromRight (std::min (buttons.getWidth(), buttonWidth (saveButton))));
}

void CustomPresetSaveDialog::applyFieldColours (juce::TextEditor& editor, juce::Colour ink)
{
    editor.setColour (juce::TextEditor::backgroundColourId, DO::FIELD_BG);
    editor.setColour (juce::TextEditor::textColourId, ink);
    editor.setColour (juce::TextEditor::outlineColourId, DO::FIELD_OUTLINE);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, DO::FIELD_FOCUSED);
    editor.setColour (juce::CaretComponent::caretColourId, ink);
    // The text colour id applies to text inserted from now on; what is already in the editor has
    // to be recoloured separately.
    editor.applyColourToAllText (ink);
}

void CustomPresetSaveDialog::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    const auto ink = DialogCard::inkColour();
    const auto buttonText = DialogCard::buttonTextColour();

    for (auto* label : { &nameLabel, &typeLabel, &descriptionLabel, &sourceColumnLabel })
        label->setColour (juce::Label::textColourId, ink);

    applyFieldColours (nameEditor, ink);
    applyFieldColours (descriptionEditor, ink);
    limiterColumnToggle.setColour (juce::ToggleButton::textColourId, ink);
    limiterColumnToggle.setColour (juce::ToggleButton::tickColourId, DO::FIELD_OUTLINE);

    for (auto* button : { &saveButton, &cancelButton })
    {
        button->setColour (juce::TextButton::textColourOffId, buttonText);
        button->setColour (juce::TextButton::textColourOnId, buttonText);
    }

    typeLookAndFeel.setColour (juce::ComboBox::textColourId, ink);
    typeLookAndFeel.setColour (juce::ComboBox::arrowColourId, ink);
    typeLookAndFeel.setColour (juce::PopupMenu::textColourId, ink);
    // Setting colours on a look-and-feel notifies no component, so the box gets its own text
    // colour and a repaint.
    typeComboBox.setColour (juce::ComboBox::textColourId, ink);
    typeComboBox.repaint();
    repaint();
}

void CustomPresetSaveDialog::localeChanged()
{
    // JUCE components belong to the message thread, so the whole update goes through
    // MessageThreadCall.
    MessageThreadCall::run (*this, [this] (CustomPresetSaveDialog&)
    {
        title = text ("presetdialog_save_title");
        saveButton.setButtonText (text ("presetdialog_save_button"));
        cancelButton.setButtonText (text ("presetdialog_cancel_button"));
        nameLabel.setText (text ("presetdialog_name_label"), juce::dontSendNotification);
        typeLabel.setText (text ("presetdialog_type_label"), juce::dontSendNotification);
        sourceColumnLabel.setText (text ("presetdialog_column_label"), juce::dontSendNotification);
        descriptionLabel.setText (text ("presetdialog_description_label"), juce::dontSendNotification);
        nameEditor.setTextToShowWhenEmpty (text ("presetdialog_enter_preset_name"), TC::Text::PLACEHOLDER);
        descriptionEditor.setTextToShowWhenEmpty (text ("presetdialog_enter_description"), TC::Text::PLACEHOLDER);
        typeComboBox.setTextWhenNothingSelected (text ("presetdialog_choose_type"));
        fillTypeItems();
        toggleChanged();
        // Runs after the new button texts are set: it renews the tooltip in the new language and
        // lays out again, since the buttons are as wide as their labels need.
        typeChanged();
        repaint();
    });
}
