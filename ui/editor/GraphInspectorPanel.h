#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphPanel.h"
#include "ui/widgets/RoundedPanelBase.h"

// The editor's graph inspector: a rounded card (1.4 px border) holding the split-mode graph panel 5 pixels
// inside its bounds; it paints nothing beyond the card.
class GraphInspectorPanel : public RoundedPanelBase,
                            public Theme::ThemeRefreshable
{
public:
    GraphInspectorPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);

    GraphPanel& getGraphPanel() noexcept { return panel; }

    void resized() override;
    void paintContent (juce::Graphics&) override {}
    void refreshThemeColours() override;

private:
    GraphPanel panel;
};
