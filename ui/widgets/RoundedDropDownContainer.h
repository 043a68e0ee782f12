#pragma once

#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The drop-down: a combo box over a rounded, theme-coloured card, with its own face and menu drawing. It
// tells its listeners the chosen item index and can bind itself to a choice parameter. The framework rebuilds
// and recolours the combo box's text label at will, so the colours are applied again at every chance.
class RoundedDropDownContainer : public juce::Component,
                                 public juce::SettableTooltipClient,
                                 public Theme::ThemeRefreshable
{
public:
    enum class Style
    {
        Panel,
        Transparent
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dropdownChanged (RoundedDropDownContainer* source, int selectedIndex) = 0;
    };

    class DropDownLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit DropDownLookAndFeel (RoundedDropDownContainer& dropDown) : owner (&dropDown) {}

        // The same face and menu for a combo box that is no drop-down of this kind (font height 14).
        DropDownLookAndFeel() : owner (nullptr) { refreshThemeColours(); }

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
        void drawLabel (juce::Graphics&, juce::Label&) override;

        void refreshThemeColours();
        void drawRoundedPopupMenuBackground (juce::Graphics&, int width, int height);

    private:
        juce::Font makeFont() const;

        RoundedDropDownContainer* owner;
    };

    explicit RoundedDropDownContainer (const juce::String& name);
    ~RoundedDropDownContainer() override;

    void setItems (const juce::StringArray& items);
    void setSelectedItemIndex (int index, juce::NotificationType notification = juce::dontSendNotification);
    void setParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    void clearParameterAttachment() { attachment.reset(); }
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setTooltip (const juce::String& text) override;
    void refreshThemeColours() override;
    void applyThemeColours();
    void syncComboThemeColours();
    void scheduleAsyncComboThemeSync();

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    void setFontHeight (float height);
    float getFontHeight() const noexcept { return fontHeight; }
    void setStyle (Style newStyle);
    Style getStyle() const noexcept { return style; }
    DropDownLookAndFeel& getDropDownLookAndFeel() noexcept { return *lookAndFeel; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // The four-stop border gradient running across the rectangle.
    static juce::ColourGradient makeBorderGradient (juce::Rectangle<float> area);

private:
    void handleComboChange();

    std::unique_ptr<DropDownLookAndFeel> lookAndFeel;
    juce::ComboBox comboBox;
    std::unique_ptr<RelayedComboBoxAttachment> attachment;
    float fontHeight = 16.0f;
    Style style = Style::Panel;
    std::vector<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedDropDownContainer)
};
