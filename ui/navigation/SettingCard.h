#pragma once

#include "ui/navigation/SettingDescriptionLabel.h"

#include <functional>

// One row of the settings page: a rounded card with a chevron, a title, an optional control placed by the
// owner (which keeps owning it) and a description that a click on the card's free area folds out and in.
class SettingCard : public juce::Component
{
public:
    SettingCard();
    ~SettingCard() override;

    // Run after the card folded out or in, so the owner can lay the page out again.
    std::function<void()> onLayoutChanged;

    // Places the control in the card without taking ownership; a previous control is taken out first.
    void setControl (juce::Component* control);
    juce::Component* getControl() const noexcept { return control; }
    void setControlWidth (int width);
    void setControlOnLeft (bool onLeft);

    void setTitleText (const juce::String& text);
    void setDescriptionText (const juce::String& text);
    void setTextColours (juce::Colour primary);

    bool isExpanded() const noexcept { return expanded; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    SettingDescriptionLabel& getDescriptionLabel() noexcept { return descriptionLabel; }

    // The chevron's two segments for a state, in card coordinates.
    static juce::Path chevronPath (bool expanded);
    // Whether the pointer at the given card position counts as hovering the card (not its control).
    bool isHoverFillPosition (juce::Point<int> position) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Label titleLabel;
    SettingDescriptionLabel descriptionLabel;
    juce::Component* control = nullptr;
    int controlWidth = 150;
    bool controlOnLeft = false;
    bool expanded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingCard)
};
