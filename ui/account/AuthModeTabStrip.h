#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The pill-shaped segmented control heading the account card: one equal segment per label, the active
// one filled and outlined, the hovered one tinted, an optional icon after a label. A release on another
// tab reports its index; the owner maps indexes to forms.
class AuthModeTabStrip : public juce::Component
{
public:
    AuthModeTabStrip();
    ~AuthModeTabStrip() override;

    void setLabels (const juce::StringArray& newLabels);
    void setTabIcon (int index, std::unique_ptr<juce::Drawable> icon);
    void setActiveIndex (int index);

    int getActiveIndex() const noexcept { return activeIndex; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    const juce::StringArray& getLabels() const noexcept { return labels; }

    // The tab under an x position of the strip.
    int tabAt (int x) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (int)> onModeChanged;

private:
    juce::StringArray labels;
    juce::OwnedArray<juce::Drawable> icons;
    int activeIndex = 0;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuthModeTabStrip)
};
