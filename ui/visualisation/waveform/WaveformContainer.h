#pragma once

#include "ui/parameters/RelayedParameterAttachment.h"
#include "ui/visualisation/waveform/WaveformComponent.h"

#include <array>

class IXENLimiterAudioProcessor;

// The waveform card of the main editor: the level-history view on the editor's own cursors of the
// waveform and adaptive rings, with tooltips, following the processor's sample rate. Its card carries the
// atmospheric background with the motif of the chosen background style and a graded plot fill, cached at
// device resolution, and its callout chips are cached images. It drains only while it is visible and only
// once the processor's visualisation engine is running.
class WaveformContainer : public WaveformComponent
{
public:
    WaveformContainer (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    ~WaveformContainer() override;

    // A callout's value chip, rendered at device resolution and composited with the callout's opacity.
    struct CalloutChip
    {
        juce::Image image;
        juce::String text;
        int renders = 0;
    };
    const CalloutChip& getCalloutChip (int index) const noexcept { return chips[(size_t) juce::jlimit (0, 2, index)]; }

    enum class Motif
    {
        none,
        circle,
        diamond,
        rings,
        hexagon
    };
    // The shape the card echoes for a background style (an index of the style choice).
    static Motif motifFor (int style) noexcept;

    void visibilityChanged() override;
    void refreshThemeColours() override;

protected:
    bool showsTooltips() const override { return true; }
    bool readyToDrain() const override;
    double currentSampleRate() const override;
    void paintCardBackground (juce::Graphics&, bool withMotif) const override;
    void paintPlotFill (juce::Graphics&, juce::Rectangle<float> plot, float radius) const override;
    int backgroundKey() const override;
    void paintCalloutChip (juce::Graphics&, int index, const juce::String& text, juce::Rectangle<int> chip,
                           juce::Rectangle<int> textArea, float opacity) override;

private:
    void paintMotif (juce::Graphics&, juce::Rectangle<float> area) const;

    IXENLimiterAudioProcessor& processor;
    std::array<CalloutChip, 3> chips;
    std::unique_ptr<RelayedParameterAttachment> styleAttachment;
};
