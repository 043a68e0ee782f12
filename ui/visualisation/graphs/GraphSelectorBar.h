#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <functional>
#include <memory>
#include <vector>

// The row(s) of graph buttons above the graph panel's tiles. When the buttons need more than one row a
// chevron lets the user collapse the bar to one row that shows only the graphs on the panel.
class GraphSelectorBar : public RoundedPanelBase,
                         public Theme::ThemeRefreshable,
                         public LocaleListener
{
public:
    struct AdaptiveButtonText
    {
        juce::Button* button = nullptr;
        juce::String longText, shortText;
        bool applied = false;
        bool useShort = false;
    };

    GraphSelectorBar();
    ~GraphSelectorBar() override;

    std::function<void (bool)> onCollapsedChanged;

    void setButtons (const std::vector<juce::Button*>& graphButtons);
    void setCollapsed (bool shouldCollapse);   // the panel's own change: no callback
    bool isCollapsed() const noexcept { return collapsed; }
    bool isMultiRow (int width) const;
    int getPreferredHeight (int width) const;
    void setAdaptiveText (juce::Button* button, const juce::String& longText, const juce::String& shortText);
    void refreshLocalizedText();

    ToggleIconButtonComponent& getCollapseButton() noexcept { return *collapseButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    const std::vector<juce::Button*>& getCollapsedButtons() const noexcept { return collapsedButtons; }

    void resized() override;
    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;
    void localeChanged() override;

    static int columnsFor (int buttons, int width);
    // The columns for the bar's buttons in an inner width: as columnsFor gives, but fewer where a row would
    // cut a button's label.
    int columnsShowingLabels (int width) const;
    // The narrowest width at which the button shows its label whole (its short text where it has one).
    int labelWidth (juce::Button& button) const;

private:
    int rowsShown (int width) const;
    void placeRow (const std::vector<juce::Button*>& row, int top, int height, int availW);
    void applyAdaptiveText (juce::Button& button);
    void updateChevron();

    juce::Label titleLabel;
    std::vector<juce::Button*> buttons;
    std::vector<juce::Button*> collapsedButtons;
    std::vector<AdaptiveButtonText> adaptiveTexts;
    std::unique_ptr<ToggleIconButtonComponent> collapseButton;
    bool collapsed = false;
};
