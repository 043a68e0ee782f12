#include "ui/presets/CustomPresetSaveDialog.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardClose.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/PresetDialogCard.h"

namespace TC = TemplateConstantsV2;
namespace DO = TemplateConstantsV2::DialogOverlay;

namespace
{
juce::String text (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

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
    LocaleManager::getInstance().addLocaleListener (this);
    pillLookAndFeel.refreshThemeColours();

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
    typeComboBox.addItem ("--- LIMITER ---", 1);
    typeComboBox.addSeparator();
    typeComboBox.addItem ("LIMITER FULL STATE", 2);
    typeComboBox.addItem ("IXEN_PASS1", 4);
    typeComboBox.addItem ("SIMPLE", 5);
    typeComboBox.addItem ("STANDARD", 6);
    typeComboBox.addItem ("ENHANCED", 7);
    typeComboBox.addItem ("GLOBAL", 8);
    typeComboBox.addItem ("MULTIBAND", 9);
    typeComboBox.addItem ("SOFT_LEGACY", 10);
    typeComboBox.addItem ("SOFT_MVP2", 28);
    typeComboBox.addItem ("HARD_SAFETY", 11);
    typeComboBox.addItem ("METER_CONTAINER", 12);
    typeComboBox.addItem ("DRIVE X THRESHOLD", 13);
    typeComboBox.addItem ("ADAPTIVE INPUT", 27);
    typeComboBox.addSeparator();
    typeComboBox.addItem ("--- GRAPHS ---", 150);
    typeComboBox.addSeparator();
    typeComboBox.addItem ("GRAPHS FULL PANEL", 151);
    typeComboBox.addItem ("GRAPHS SPLIT PANEL", 152);
    typeComboBox.addSeparator();
    typeComboBox.addItem ("--- COLOR ---", 160);
    typeComboBox.addSeparator();
    typeComboBox.addItem ("COLOR THEME", 161);

    addChildComponent (sourceColumnLabel);
    setupLabel (sourceColumnLabel, "presetdialog_source_column");

    addChildComponent (limiterColumnToggle);
    limiterColumnToggle.setButtonText (text ("presetdialog_limiter1"));
    limiterColumnToggle.setColour (juce::ToggleButton::textColourId, TC::Text::PRIMARY);
    limiterColumnToggle.setColour (juce::ToggleButton::tickColourId, DO::FIELD_OUTLINE);
    limiterColumnToggle.setColour (juce::ToggleButton::tickDisabledColourId, brighten (TC::CorePalette::NEAR_BLACK, 0.15f));
    limiterColumnToggle.setToggleState (true, juce::dontSendNotification);
    limiterColumnToggle.onClick = [this] { toggleChanged(); };

    typeComboBox.onChange = [this] { typeChanged(); };
    saveButton.setEnabled (false);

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
    setSize (500, 400);
}

CustomPresetSaveDialog::~CustomPresetSaveDialog()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    saveButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    typeComboBox.setLookAndFeel (nullptr);
    onSaveCallback = nullptr;
    onCancelCallback = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

juce::String CustomPresetSaveDialog::groupIdForTypeText (const juce::String& typeText)
{
    static const std::pair<const char*, const char*> table[] = {
        { "GRAPHS FULL PANEL", "GRAPHS_FULL" },   { "GRAPHS SPLIT PANEL", "GRAPHS_SPLIT" }, { "ADAPTIVE INPUT", "ADAPT_IN" },
        { "COLOR THEME", "COLOR" },
        { "LIMITER FULL STATE", "FULL_STATE" },   { "DRIVE X THRESHOLD", "DRIVE_REDUCTION" }, { "GLOBAL", "GLOBAL_COLUMN" },
        { "MULTIBAND", "MULTIBAND_COLUMN" },      { "HARD_SAFETY", "SAFETY_COLUMN" },
    };

    for (const auto& [from, to] : table)
        if (typeText == from)
            return to;

    return typeText;
}

bool CustomPresetSaveDialog::isLimiterPassType (const juce::String& typeText)
{
    return typeText == "IXEN_PASS1" || typeText == "SIMPLE" || typeText == "STANDARD" || typeText == "ENHANCED";
}

void CustomPresetSaveDialog::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    if (shouldBeVisible && getParentComponent() != nullptr)
        MessageThreadCall::postWhileOnParent (*this, [] (CustomPresetSaveDialog& self)
        {
            if (! self.isVisible())
                return;

            if (self.nameEditor.isShowing())
                self.nameEditor.grabKeyboardFocus();

            self.nameEditor.selectAll();
        });
}

void CustomPresetSaveDialog::typeChanged()
{
    const auto typeText = typeComboBox.getText();

    if (PresetTypeDropdownLookAndFeel::isHeading (typeText))
    {
        if (typeComboBox.getSelectedId() == 1)
            typeComboBox.setSelectedId (2, juce::sendNotificationAsync);
        else if (typeComboBox.getSelectedId() == 150)
            typeComboBox.setSelectedId (151, juce::sendNotificationAsync);
        else if (typeComboBox.getSelectedId() == 160)
            typeComboBox.setSelectedId (161, juce::sendNotificationAsync);
        return;
    }

    saveButton.setEnabled (typeText.isNotEmpty());
    const auto wantsColumn = isLimiterPassType (typeText);
    sourceColumnLabel.setVisible (wantsColumn);
    limiterColumnToggle.setVisible (wantsColumn);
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

    if (const auto problem = PresetSaver::checkName (typedName); problem != PresetSaver::NameProblem::none)
    {
        if (nameEditor.isShowing())
            nameEditor.grabKeyboardFocus();

        if (onNameRefused)
            onNameRefused (problem, typedName);
        return;
    }

    const auto name = typedName.trim();

    const auto typeText = typeComboBox.getText().trim();

    if (typeText.isEmpty())
        return;

    const auto group = groupIdForTypeText (typeText);
    const auto description = descriptionEditor.getText();
    const auto limiter1 = limiterColumnToggle.getToggleState();
    auto callback = std::move (onSaveCallback);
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
    onSaveCallback = nullptr;

    CardClose::withAnswer (*this, std::move (callback));
}

void CustomPresetSaveDialog::paint (juce::Graphics& g)
{
    PresetDialogCard::paintBackground (g, getWidth(), getHeight(), 0.6f);
    PresetDialogCard::paintTitle (g, getWidth(), title);
}

void CustomPresetSaveDialog::resized()
{
    auto area = getLocalBounds().reduced (20);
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
    editor.applyColourToAllText (ink);
}

void CustomPresetSaveDialog::refreshThemeColours()
{
    pillLookAndFeel.refreshThemeColours();
    const auto ink = PresetDialogCard::inkColour();
    const auto buttonText = PresetDialogCard::buttonTextColour();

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
    typeComboBox.setColour (juce::ComboBox::textColourId, ink);
    typeComboBox.repaint();
    repaint();
}

void CustomPresetSaveDialog::localeChanged()
{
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
        toggleChanged();
        repaint();
    });
}
