#pragma once

#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

// The spectrogram: each analysis frame of the selected channel view becomes one history row; the newest
// rows are drawn as slices one behind the other, flat (oblique) or in a rotated perspective box.
class SpectrogramComponent : public juce::Component,
                             public juce::Timer,
                             public GraphFrameSink
{
public:
    enum ProjectionModel { Classic = 0, True3D = 1 };

    explicit SpectrogramComponent (juce::AudioProcessorValueTreeState* state = nullptr);
    ~SpectrogramComponent() override;

    void pushSample (float left, float right) override;
    void setGraphActive (bool shouldBeActive) override { setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return analyzer.isEnabled(); }
    void setSampleRate (double rate) override { analyzer.setSampleRate (rate); }

    void setEnabled (bool shouldBeEnabled);
    void setProjectionModel (ProjectionModel m) { projectionModel = m; repaint(); }
    void setSelectedView (int view) { selectedView = juce::jlimit (0, SpectralAnalyzer::numViews - 1, view); }
    void setHistoryFrames (int frames) { historyFrames = juce::jlimit (8, historyCapacity, frames); repaint(); }
    void resetHistory();

    SpectralAnalyzer& getAnalyzer() noexcept { return analyzer; }
    int getHistoryFilled() const;
    int getHistoryFrames() const noexcept { return historyFrames; }
    std::vector<float> getNewestRow() const;

    // Horizontal fraction of a frequency with the warp around 1 kHz.
    static float frequencyFraction (float hz, float warp);
    static int historyFramesForChoice (int index);

    void paint (juce::Graphics&) override;
    void timerCallback() override { repaint(); }

private:
    struct Projection;
    juce::Point<float> projectLocal (const Projection&, float f, float level, float age, float* cameraDepth = nullptr) const;
    void applyParameters();
    float norm (float level) const;

    SpectralAnalyzer analyzer { SpectralAnalyzer::spectrogramDefaults };
    juce::AudioProcessorValueTreeState* parameterTree;

    mutable std::recursive_mutex historyLock;
    std::vector<std::vector<float>> historyRows;
    int historyWriteRow = 0, historyFilled = 0;
    static constexpr int historyCapacity = 1080;
    int historyFrames = 360;
    int selectedView = 0;

    float dbFloor = -100.0f, dbCeiling = 0.0f;
    float yaw = -60.0f, pitch = 25.0f, roll = 0.0f, depth = 320.0f, perspective = 1.15f;
    ProjectionModel projectionModel = True3D;
    int placementMode = 0;
    float sliceStrokeWidth = 0.45f;
    int renderedSlices = 160;
    float fadeOpacity = 1.0f, intensityAlpha = 1.0f, gridWarp = 0.0f;
    float plotWidthScale = 1.0f, plotHeightScale = 1.0f;
};
