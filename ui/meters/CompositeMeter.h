#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Gui
{
// The stereo bar meter of every meter card. Each channel paints two filled layers and a numeric readout,
// each smoothed per tick, and an optional integer label under the bar. The owner hands it value getters
// in dB, sets the four areas whenever it lays out, and calls tick about every 16 ms: the ballistics
// assume one tick per 1/60 s. A tick repaints only what would look different, and only there: a meter
// resting at the bottom of its scale repaints nothing.
class CompositeMeter : public juce::Component
{
public:
    enum Mode : int
    {
        Mono = 0,
        Stereo = 1
    };

    using Getter = std::function<float()>;

    struct ChannelSources
    {
        Getter primary;    // primary layer and readout
        Getter secondary;  // the brighter secondary layer
        Getter label;      // the integer label under the bar
    };

    // Smoothing of one layer: a fast rise, a slower fall, a slowly falling held maximum, and the held
    // value sampled every fifth paint for the readout.
    struct MeterLayerState
    {
        explicit MeterLayerState (float initialDb) noexcept
            : smoothedDb (initialDb), heldDb (initialDb), shownDb (initialDb) {}

        void advance (float targetDb) noexcept;

        float smoothedDb, heldDb, shownDb;
        int32_t paintCount = 0;
        double riseCoefficient = 0.9643260066527476;     // 5 ms at 60 paints per second
        double fallCoefficient = 0.07995558537067671;    // 200 ms
        double holdFallCoefficient = 0.04291172377393171; // 380 ms

        // The readout's text for shownDb, kept while shownDb stays: it changes every fifth paint at most.
        mutable juce::String shownText;
        mutable float shownTextDb = 0.0f;
        mutable bool shownTextValid = false;
    };

    // What one layer puts on screen: a fill (empty when none is drawn) and, for the readout layer, a text.
    struct LayerLook
    {
        juce::Rectangle<float> fill;
        bool textShown = false;
        juce::String text;
        juce::Colour colour;
    };

    // What one channel shows on screen: taken over part by part by tick as it repaints, drawn by paint.
    struct ChannelLook
    {
        juce::Rectangle<int> barArea, labelArea;
        LayerLook primary, secondary, readout;
        bool labelShown = false;
        juce::String label;
        juce::Colour labelColour;
    };

    struct ChannelState
    {
        ChannelState (ChannelSources sourcesToUse, float initialDb)
            : sources (std::move (sourcesToUse)), primaryLayer (initialDb), secondaryLayer (initialDb), readoutLayer (initialDb) {}

        ChannelSources sources;
        MeterLayerState primaryLayer, secondaryLayer, readoutLayer;
        float labelValue = -100.0f;
        ChannelLook look;
    };

    CompositeMeter (Mode mode, ChannelSources leftSources, ChannelSources rightSources, bool showChannelLabels,
                    bool inverted, bool reductionStyle, float minDb, float maxDb, bool horizontal);
    ~CompositeMeter() override;

    // Forgets the smoothing, the held maxima and the readouts, so the meter shows the bottom of its scale.
    void resetBallistics();

    // One step of the ballistics from the getters' values, then a repaint of the parts of the bars,
    // readouts and labels that would be drawn differently (by at least `visibleStepPx` for a fill edge).
    void tick();

    // Draws what the last tick computed; painting moves no ballistics.
    void paint (juce::Graphics&) override;

    // The smallest fill-edge movement worth a repaint.
    static constexpr float visibleStepPx = 1.0f / 16.0f;

    // The bar length for a smoothed value: measured over the whole bar area, limited to the inset bar.
    // Used by paint; public so that the geometry can be checked without pixels.
    juce::Rectangle<float> fillRectangleFor (float smoothedDb, juce::Rectangle<int> barArea) const;

    // The readout's colour and text for a layer, as the paint would draw them.
    juce::Colour readoutColour (const MeterLayerState& layer) const;
    static juce::String readoutText (const MeterLayerState& layer);

    // The label under a bar: "-inf" at -99 dB and below, else the value rounded to a whole number.
    static juce::String labelText (float labelValue);
    juce::Colour labelColour (float labelValue) const;

    const ChannelState& getLeft() const noexcept { return left; }
    const ChannelState& getRight() const noexcept { return right; }

    juce::Rectangle<int> leftBarArea, rightBarArea, leftLabelArea, rightLabelArea;

    // What the readout says at -99 dB and below, in the readout's own colour; empty: the readout is hidden there.
    juce::String floorText;

private:
    void tickChannel (ChannelState&, juce::Rectangle<int> barArea, juce::Rectangle<int> labelArea);
    ChannelLook lookFor (const ChannelState&, juce::Rectangle<int> barArea, juce::Rectangle<int> labelArea) const;
    LayerLook layerLook (const MeterLayerState&, juce::Rectangle<int> barArea, bool withFill, bool withText) const;
    void showChanges (ChannelLook& shown, const ChannelLook& wanted);
    void paintChannel (juce::Graphics&, const ChannelLook&) const;
    void paintFill (juce::Graphics&, const juce::Rectangle<float>& fill, juce::Rectangle<int> barArea, bool emphasised) const;
    juce::Rectangle<int> readoutArea (juce::Rectangle<int> barArea) const;
    juce::Rectangle<int> readoutTextArea (juce::Rectangle<int> barArea) const;
    juce::ColourGradient makeGradient (juce::Rectangle<float> bar, juce::uint8 alpha) const;
    juce::Rectangle<float> insetBar (juce::Rectangle<int> barArea) const;

    Mode mode;
    ChannelState left, right;
    const bool showChannelLabels, inverted, reductionStyle;
    const float minDb, maxDb;
    const bool horizontal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompositeMeter)
};
} // namespace Gui
