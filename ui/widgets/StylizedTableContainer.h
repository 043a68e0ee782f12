#pragma once

#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A themed frame for one table: a translucent rounded background, the table inside with a margin, its own
// look-and-feel for header, scroll bars and labels, and a gradient border painted over everything.
class StylizedTableContainer : public juce::Component,
                               public Theme::ThemeRefreshable
{
public:
    class StylizedTableLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        StylizedTableLookAndFeel();

        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
        int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return 32; }
        void drawLabel (juce::Graphics&, juce::Label&) override;
        void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
        void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName, int columnId,
                                    int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;

        void updateColors();

        juce::Colour backgroundColour;
        juce::Colour lightAccentColour;
        juce::Colour textColour;
        juce::Colour borderStartColour;
        juce::Colour borderEndColour;
        float cornerRadius = 15.0f;
        float headerFontHeight = 14.0f;
    };

    StylizedTableContainer();
    ~StylizedTableContainer() override;

    void setTableListBox (std::unique_ptr<juce::TableListBox> table);
    juce::TableListBox* getTableListBox() const noexcept { return tableListBox.get(); }
    void setBorderGradient (const juce::ColourGradient& gradient);

    void refreshThemeColours() override;
    void applyThemeColours();

    StylizedTableLookAndFeel& getTableLookAndFeel() noexcept { return *lookAndFeel; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<StylizedTableLookAndFeel> lookAndFeel;
    std::unique_ptr<juce::TableListBox> tableListBox;
    float cornerRadius = 15.0f;
    float borderWidth = 1.4f;
    juce::ColourGradient borderGradient;
    bool hasCustomBorderGradient = false;
    bool borderFollowsTheme = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylizedTableContainer)
};
