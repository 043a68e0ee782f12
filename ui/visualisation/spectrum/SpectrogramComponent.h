#pragma once

#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/InstanceGate.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/spectrum/ArrowOnlyComboBoxLookAndFeel.h"
#include "ui/visualisation/spectrum/SliceRaster.h"
#include "ui/visualisation/spectrum/SpectrogramPlotSurface.h"
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"
#include "ui/widgets/HorizontalButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <mutex>

// The spectrogram: each analysis frame of the selected channel view becomes one history row; the newest
// rows are drawn as slices one behind the other, flat (oblique) or in a rotated perspective box. Above the
// plot: the channel-view buttons, the level floor and the title; at the bottom left a warp zone whose
// mouse wheel moves 1 kHz along the frequency axis.
class SpectrogramComponent : public juce::Component,
                             public GraphFrameSink,
                             public Theme::ThemeRefreshable,
                             private juce::AudioProcessorValueTreeState::Listener,
                             private LocaleListener
{
public:
    using ArrowOnlyComboBoxLookAndFeel = ::ArrowOnlyComboBoxLookAndFeel;
    enum ProjectionModel { Classic = 0, True3D = 1 };
    enum ViewPlacementMode { EnvelopeGrid = 0, EnvelopeFit = 1, FrontGrid = 2, FrontAnchor = 3 };

    // With a parameter tree the view follows the thirteen spectrogram parameters it listens to.
    explicit SpectrogramComponent (juce::AudioProcessorValueTreeState* state = nullptr);
    ~SpectrogramComponent() override;

    void pushSample (float left, float right) override;
    void setGraphActive (bool shouldBeActive) override { setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return analyzer.isEnabled(); }
    void setSampleRate (double rate) override { analyzer.setSampleRate (rate); }

    void setEnabled (bool shouldBeEnabled);
    void setProjectionModel (ProjectionModel m) { projectionModel = m; requestRepaint(); }
    void setSelectedView (int view);
    int getSelectedView() const noexcept { return selectedView; }
    void setHistoryFrames (int frames) { historyFrames = juce::jlimit (8, historyCapacity, frames); requestRepaint(); }
    void setRenderedSlices (int slices) { renderedSlices = juce::jlimit (40, 360, slices); requestRepaint(); }
    void setFadeOpacity (float f) { fadeOpacity = juce::jlimit (0.05f, 1.0f, f); requestRepaint(); }
    void setIntensityAlpha (float a) { intensityAlpha = juce::jlimit (0.0f, 1.0f, a); requestRepaint(); }
    void setDbFloor (float floor);
    void setPlotScales (float widthScale, float heightScale);
    void resetHistory();

    SpectralAnalyzer& getAnalyzer() noexcept { return analyzer; }
    int getHistoryFilled() const;
    int getHistoryFrames() const noexcept { return historyFrames; }
    int getRenderedSlices() const noexcept { return renderedSlices; }
    float getFadeOpacity() const noexcept { return fadeOpacity; }
    float getIntensityAlpha() const noexcept { return intensityAlpha; }
    float getDbFloor() const noexcept { return dbFloor; }
    float getDbCeiling() const noexcept { return dbCeiling; }
    float getGridWarp() const noexcept { return gridWarp; }
    float getYaw() const noexcept { return yaw; }
    float getPitch() const noexcept { return pitch; }
    float getRoll() const noexcept { return roll; }
    float getDepth() const noexcept { return depth; }
    float getPerspective() const noexcept { return perspective; }
    ProjectionModel getProjectionModel() const noexcept { return (ProjectionModel) projectionModel.load(); }
    int getPlacementMode() const noexcept { return placementMode; }
    bool isWarpZoneHovered() const noexcept { return warpZoneHovered; }
    std::vector<float> getNewestRow() const;

    HorizontalButton& getViewButton (int view) { return *viewButtons[(size_t) view]; }
    juce::ComboBox& getFloorSelector() noexcept { return floorSelector; }
    juce::Slider& getGridWarpSlider() noexcept { return gridWarpSlider; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Rectangle<int> getWarpZone() const { return { 93, getHeight() - 25, 100, 20 }; }

    // Horizontal fraction of a frequency with the warp around 1 kHz.
    static float frequencyFraction (float hz, float warp);

    // The thirteen parameters the view follows by itself.
    static const juce::StringArray& listenedParameterIds();
    void removeSpectrogramParameterListeners();

    void localeChanged() override;
    void refreshThemeColours() override;
    void parameterChanged (const juce::String& id, float newValue) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The view's frames, one every 55 ms while they run; a start while they run begins the period anew.
    void startFrames() { frameTick.start (framePeriodMs); }
    void stopFrames() { frameTick.stop(); }
    bool areFramesRunning() const noexcept { return frameTick.isRunning(); }
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // The levels the level axis is labelled with, top down, before the paint leaves out those it has no room for.
    std::vector<int> getLevelAxisLabels() const;
    // How many times the cached grid, box and labels were drawn.
    int getBackgroundRedraws() const noexcept { return backgroundRedraws; }
    // The pixels the slices can touch: what new history rows repaint.
    juce::Rectangle<int> getPlotArea() const;
    // The opaque child over the plot the slices are drawn on.
    SpectrogramPlotSurface& getPlotSurface() noexcept { return plotSurface; }

private:
    // A frame of the view: takes the newest rows and repaints where the slices move, or all of it after a
    // change of setting.
    void advanceFrame();

    struct Projection;
    Projection makeProjection() const;
    static std::vector<int> axisLevels (const Projection& p);
    juce::Rectangle<float> makePlotBounds() const;
    juce::Point<float> projectLocal (const Projection&, float f, float level, float age, float* cameraDepth = nullptr) const;
    juce::Point<float> toScreen (const Projection&, float f, float level, float age) const;
    struct ScenePoint { float x = 0.0f, y = 0.0f, z = 0.0f; };
    ScenePoint rotated (const Projection&, float f, float normLevel, float age) const;
    static juce::Point<float> perspectiveOf (const Projection&, ScenePoint) noexcept;
    float norm (const Projection&, float level) const;
    void paintBackground (juce::Graphics&, const Projection&);
    void paintAxesAndLabels (juce::Graphics&, const Projection&);
    // Makes the frame the plot surface is about to paint, when the one kept is not it.
    void prepareSurfaceFrame (bool wholeSurface, float pixelScale);
    void drawSlices (SliceRaster&, float pixelScale);
    // Takes the rows the slices show and makes the frame's polylines, in device pixels of the plot surface.
    void prepareSlices (const Projection&, float pixelScale, const juce::String& key);
    void addToFootprint (const std::vector<juce::Point<float>>& points, float toComponent, juce::Point<float> origin);
    void repaintSliceChange (const std::vector<std::pair<int, int>>& before);
    juce::String sliceKey (const Projection&, float pixelScale) const;
    int64_t appendedRows() const;
    // `points` points across the n bins, the first on bin 0 and the last on bin n - 1.
    void updateSampleTables (int n, int points, float warp);
    void requestRepaint() { repaintPending.store (true, std::memory_order_relaxed); }
    std::pair<int, int64_t> visibleHistoryState();
    juce::String backgroundKey (const Projection&, float scale) const;

    SpectralAnalyzer analyzer { SpectralAnalyzer::spectrogramDefaults };

    mutable std::recursive_mutex historyLock;
    std::vector<std::vector<float>> historyRows;
    int historyWriteRow = 0, historyFilled = 0;
    int64_t rowsAppended = 0;
    int64_t checkedRows = 0;
    int floorRun = 0;
    float judgedFloor = -100.0f;
    std::pair<int, int64_t> shownHistory { -1, -1 };
    static constexpr int historyCapacity = 1080;
    std::atomic<int> historyFrames { 360 };
    int selectedView = 0;

    // The view's own look-and-feel, whose default sans-serif typeface is the plain face at the controls' text
    // height; its texts are drawn in that face. Its own, so the application's default look-and-feel (and every
    // bold text drawn through it) is untouched.
    juce::LookAndFeel_V4 textLookAndFeel;
    juce::Typeface::Ptr textTypeface;
    std::array<std::unique_ptr<HorizontalButton>, SpectralAnalyzer::numViews> viewButtons;
    ArrowOnlyComboBoxLookAndFeel floorSelectorLookAndFeel;
    juce::ComboBox floorSelector;
    float dbFloor = -100.0f, dbCeiling = 0.0f;
    std::atomic<float> yaw { -60.0f }, pitch { 25.0f }, roll { 0.0f }, depth { 320.0f }, perspective { 1.15f };
    std::atomic<int> projectionModel { True3D };
    std::atomic<int> placementMode { EnvelopeGrid };
    float sliceStrokeWidth = 0.45f;
    std::atomic<int> renderedSlices { 160 };
    std::atomic<float> fadeOpacity { 1.0f }, intensityAlpha { 1.0f };
    juce::Slider gridWarpSlider;
    float gridWarp = 0.0f;
    bool warpZoneHovered = false;
    std::vector<int> sampleBins;
    std::vector<float> sampleX;
    int sampleTableN = -1, sampleTablePoints = -1;
    float sampleTableWarp = 2.0f;
    std::vector<std::vector<float>> snapshotRows;
    // A frame (its tick and its paint) that cost c ms makes the ticks of the next 9c ms skip theirs, so a
    // large view takes at most a tenth of the thread for its frames: beside other views on a large page it
    // shows fewer frames rather than more cost.
    FrameBudget frameBudget { 0.1 };
    SpectrogramPlotSurface plotSurface { frameBudget };

    // One frame of slices, kept from the tick that made it to the paints that show it, so that every part
    // of the screen shows the same frame; a paint of the whole view takes the newest rows itself. Its footprint: per band of footprintBand rows, the leftmost and
    // rightmost pixel (component coordinates) a slice touches.
    struct SliceFrame
    {
        juce::String key;
        int64_t rows = -1; // the history's row count it was made from
        std::vector<juce::Point<float>> points;
        std::vector<size_t> ends;
        std::vector<float> alphas;
        juce::Point<float> gradientFrom, gradientTo;
        std::vector<std::pair<int, int>> footprint;
    };
    static constexpr int footprintBand = 16;
    SliceFrame sliceFrame;
    std::vector<std::pair<int, int>> shownFootprint;
    float lastPixelScale = 1.0f;
    std::vector<juce::Point<float>> slicePoints;
    std::vector<int> snapshotIndex;

    juce::AudioProcessorValueTreeState* parameterTree = nullptr;
    std::shared_ptr<DeferredWorkGate> parameterTreeGate;   // the tree's instance's; with the tree
    juce::Label titleLabel;
    float plotWidthScale = 0.9f, plotHeightScale = 0.9f;

    juce::Image backgroundImage;
    juce::String cachedBackgroundKey;
    int backgroundRedraws = 0;
    std::atomic<bool> repaintPending { true };
    static constexpr int framePeriodMs = 55;
    Tick frameTick { *this, [this] { advanceFrame(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SpectrogramComponent)
};
