/*
 * Ties one SpectralAnalyzer to its sample feed, its parameters and its drawing. The feeder uses
 * the sink methods, the timer and paint read the results, and the buttons and selector decide what
 * is shown.
 */
#pragma once

#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The spectrum graph: up to five level curves over 20 Hz .. 20 kHz, with the view switches, the level
// floor and the title above the plot. Fed frame by frame by the graph drain or its detached window.
class FFTComponent : public juce::Component,
                     public juce::Timer,
                     public GraphFrameSink,
                     private juce::AudioProcessorValueTreeState::Listener
{
public:
    // A null state is allowed. Otherwise the tree must outlive the component, whose destructor
    // unregisters from it.
    explicit FFTComponent (juce::AudioProcessorValueTreeState* state = nullptr);
    ~FFTComponent() override;

    // Nothing here locks, so frames belong on the message thread, where paint reads the same
    // analyzer.
    void pushSample (float left, float right) override { analyzer.pushSample (left, right); }
    // Also starts or stops the repaint timer, through setEnabled.
    void setGraphActive (bool shouldBeActive) override { setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return analyzer.isEnabled(); }
    void setSampleRate (double rate) override { analyzer.setSampleRate (rate); }

    void setEnabled (bool shouldBeEnabled);
    SpectralAnalyzer& getAnalyzer() noexcept { return analyzer; }
    float getDbFloor() const noexcept { return dbFloor; }
    juce::ComboBox& getFloorSelector() noexcept { return floorSelector; }
    juce::Button& getViewButton (int view) { return *viewButtons[(size_t) view]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    juce::Rectangle<float> getPlotBounds() const;

private:
    void parameterChanged (const juce::String& id, float newValue) override;
    void applySize (int choice);
    void redrawGrid (float scale);

    SpectralAnalyzer analyzer { SpectralAnalyzer::spectrumDefaults };
    juce::AudioProcessorValueTreeState* parameterTree;
    std::array<std::unique_ptr<juce::TextButton>, SpectralAnalyzer::numViews> viewButtons;
    // Declared after the buttons, so these are destroyed before the buttons they refer to.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> viewButtonAttachments;
    juce::ComboBox floorSelector;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> floorSelectorAttachment;
    juce::Label titleLabel;
    // Takes the values -20 to -100 in steps of 20.
    float dbFloor = -100.0f;
    juce::Image gridImage;
    int cachedWidth = 0, cachedHeight = 0;
    // Starts at a value dbFloor never has, so the first comparison cannot match.
    float cachedDbFloor = 1.0f;
};
