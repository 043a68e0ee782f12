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

    // The group id delivered for a type item text ("GLOBAL" gives "GLOBAL_COLUMN", ...).
    static juce::String groupIdForTypeText (const juce::String& typeText);
    static bool isLimiterPassType (const juce::String& typeText);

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
    void toggleChanged();
    void applyFieldColours (juce::TextEditor& editor, juce::Colour text);

    juce::String title;
    juce::Label nameLabel;
    juce::Label typeLabel;
    juce::Label descriptionLabel;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;
    PresetTypeDropdownLookAndFeel typeLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetSaveDialog)
};
