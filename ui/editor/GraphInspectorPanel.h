#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphPanel.h"
#include "ui/widgets/RoundedPanelBase.h"

// The editor's graph inspector: a card holding the split-mode graph panel 5 pixels inside its bounds.
class GraphInspectorPanel : public RoundedPanelBase,
                            public Theme::ThemeRefreshable
{
public:
    GraphInspectorPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);

    GraphPanel& getGraphPanel() noexcept { return panel; }

    void resized() override;
    void refreshThemeColours() override;

private:
    GraphPanel panel;
};
