/*
 * Keeps a split graph panel inside a bordered card and passes theme refreshes on to it.
 */
#include "ui/editor/GraphInspectorPanel.h"

GraphInspectorPanel::GraphInspectorPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor)
    : panel (state, processor, "graph_inspector_active", GraphLayout::split)
{
    setBorderThickness (1.4f);
    panel.setVisible (true);
    addAndMakeVisible (panel);
    refreshThemeColours();
}

void GraphInspectorPanel::resized()
{
    // Held at zero or more, so a card narrower than 10 pixels gives an empty panel.
    panel.setBounds (5, 5, std::max (getWidth() - 10, 0), std::max (getHeight() - 10, 0));
}

void GraphInspectorPanel::refreshThemeColours()
{
    panel.refreshThemeColours();
    repaint();
}
