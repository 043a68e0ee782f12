#pragma once

#include "presets/library/PresetSaver.h"
#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/PresetDialogPillButtonLookAndFeel.h"
#include "ui/presets/PresetTypeDropdownLookAndFeel.h"
#include "ui/theme/ThemeRefreshable.h"

#include <functional>

// The card in which the user names a new preset, picks its type (and the limiter column of a limiter-pass
// type) and adds a description. A name the library refuses keeps the card open with everything typed and
// is reported to the owner, which says why; otherwise the card hands the values to its owner through a
// posted callback, and the owner writes the file and destroys the card.
class CustomPresetSaveDialog : public juce::Component,
                               public Theme::ThemeRefreshable,
                               public LocaleListener
{
public:
    explicit CustomPresetSaveDialog (const juce::String& title);
    ~CustomPresetSaveDialog() override;

    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    // The group id delivered for a type item ("GLOBAL_COLUMN" for 8, ...); empty for a heading or none.
    static juce::String groupIdForTypeId (int itemId);
    // The type item that saves presets of the group ("SIMPLE_L2" gives the SIMPLE item); 0 for none.
    static int typeIdForGroup (const juce::String& groupId);
    static bool isLimiterPassType (int itemId);

    // The items show these names of their groups (the limiter families keep their own); without them, the ids.
    void setTypeNames (std::function<juce::String (const juce::String& groupId)> names);
    juce::String typeText (int itemId) const;
    // Chooses the type that saves presets of the group, with its limiter column; an unknown group chooses none.
    void preselectGroup (const juce::String& groupId);

    juce::TextEditor nameEditor;
    juce::TextEditor descriptionEditor;
    juce::ComboBox typeComboBox;
    juce::ToggleButton limiterColumnToggle;
    juce::Label sourceColumnLabel;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;

    std::function<void (const juce::String& name, const juce::String& groupId, const juce::String& description, bool limiter1Column)> onSaveCallback;
    std::function<void()> onCancelCallback;
    std::function<void (PresetSaver::NameProblem problem, const juce::String& typedName)> onNameRefused;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    const juce::Label& getTypeLabel() const noexcept { return typeLabel; }
    const juce::Label& getDescriptionLabel() const noexcept { return descriptionLabel; }

    void onSave();
    void onCancel();

private:
    void typeChanged();
    void fillTypeItems();
    void toggleChanged();
    void applyFieldColours (juce::TextEditor& editor, juce::Colour text);

    juce::String title;
    std::function<juce::String (const juce::String& groupId)> typeNames;
    juce::Label nameLabel;
    juce::Label typeLabel;
    juce::Label descriptionLabel;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;
    PresetTypeDropdownLookAndFeel typeLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetSaveDialog)
};
