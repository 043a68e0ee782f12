#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/navigation/SettingCard.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class MigrationDialog;
class TargetRegistry;

// The general settings drawer: preferences (volume slider, new-instance graph layout) and system switches
// (buffer defense, animation, reset with its depth, pending migrations) on one scrolling page of cards.
class SettingsGeneralPanel : public juce::Component,
                             public Theme::ThemeRefreshable,
                             private juce::Button::Listener,
                             private juce::ValueTree::Listener,
                             private LocaleListener,
                             private RoundedDropDownContainer::Listener
{
public:
    // The component inside the viewport; its owner paints the section dividers on it.
    class RowsContent : public juce::Component
    {
    public:
        std::function<void (juce::Graphics&)> onPaint;
        void paint (juce::Graphics& g) override
        {
            if (onPaint)
                onPaint (g);
        }
    };

    // The look of the drawer's popup menus.
    class MenuLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        MenuLookAndFeel();
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
        juce::Font getPopupMenuFont() override;
    };

    enum Row : int { volumeSlider = 0, graphLayout, bufferDefense, animation, reset, migrations, numRows };

    explicit SettingsGeneralPanel (juce::AudioProcessorValueTreeState&);
    ~SettingsGeneralPanel() override;

    std::function<void()> onCloseRequested;

    void refreshThemeColours() override;
    void resized() override;
    void visibilityChanged() override;

    // The page height for a width; when applying, the rows are also placed.
    int layoutRows (int width, bool apply);
    // The height of a card at the page width (40 collapsed; an expanded description adds up to three lines).
    static int cardHeight (SettingCard& card);

    // The reset depth menu: None, Min, Med, Full, ticking the current depth, written to "reset_level".
    void showResetLevelPopupMenu();
    // The depth in 0..3 for a normalised "reset_level" value, and back.
    static int resetDepthFromValue (float normalised) noexcept;
    static float resetValueFromDepth (int depth) noexcept;

    void registerDemoTargets (TargetRegistry& registry);

    void updateMigrationsRow();
    void openMigrationDialog();

    SettingCard& getCard (Row row) noexcept { return cards[(size_t) row]; }
    RoundedDropDownContainer* getDropDown (Row row) const noexcept;
    HorizontalButtonWToggle* getResetButton() const noexcept { return resetButton.get(); }
    HorizontalButton* getMigrationsButton() const noexcept { return migrationsButton.get(); }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getPreferencesLabel() const noexcept { return preferencesLabel; }
    const juce::Label& getSystemLabel() const noexcept { return systemLabel; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    RowsContent& getRowsContent() noexcept { return rowsContent; }
    MigrationDialog* getMigrationDialog() const noexcept { return migrationDialog.get(); }
    bool isMigrationsRowShown() const noexcept { return migrationsRowShown; }
    int getPreferencesDividerY() const noexcept { return preferencesDividerY; }
    int getSystemDividerY() const noexcept { return systemDividerY; }
    MenuLookAndFeel& getMenuLookAndFeel() noexcept { return *menuLookAndFeel; }

    void syncPreferenceDropdownsFromVTSProperties();
    void updateGraphLayoutNewInstanceDropdownItems();
    void syncSystemDropdownsFromVTS();
    void updateSystemDropdownItems();

private:
    void applyLocale();
    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void localeChanged() override;
    void dropdownChanged (RoundedDropDownContainer* source, int selectedIndex) override;

    void populateOnOffItems (RoundedDropDownContainer& dropDown);
    void paintDividers (juce::Graphics&);
    juce::String text (const char* const* table);
    void syncColours (RoundedDropDownContainer& dropDown);

    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<MenuLookAndFeel> menuLookAndFeel;
    juce::Label titleLabel;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    juce::Viewport viewport;
    RowsContent rowsContent;
    juce::Label preferencesLabel, systemLabel;
    std::array<SettingCard, numRows> cards;
    std::unique_ptr<RoundedDropDownContainer> volumeSliderDropDown, graphLayoutDropDown, bufferDefenseDropDown, animationDropDown;
    std::unique_ptr<HorizontalButtonWToggle> resetButton;
    std::unique_ptr<HorizontalButton> migrationsButton;
    std::unique_ptr<MigrationDialog> migrationDialog;
    int migrationListenerId = -1;
    bool migrationsRowShown = false;
    std::unique_ptr<RelayedComboBoxAttachment> bufferDefenseAttachment, animationAttachment;
    int preferencesDividerY = -1, systemDividerY = -1;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SettingsGeneralPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsGeneralPanel)
};
