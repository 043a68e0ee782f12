#pragma once

#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/Tick.h"
#include "processor/visualisation/SharedVisualization.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedSliderAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/locale/LocaleListener.h"
#include "ui/visualisation/waveform/WaveformAdaptTimelineOverlay.h"
#include "ui/visualisation/waveform/WaveformHistoryModel.h"
#include "ui/visualisation/waveform/WaveformLayerImage.h"
#include "ui/visualisation/waveform/WaveformPeakTableComponent.h"
#include "ui/visualisation/waveform/WaveformTransportToolbar.h"
#include "ui/visualisation/waveform/WaveformYAxis.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/painting/OpaquePlotSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

// The level-history view of the editor, of the detached waveform window and of the graph panel's waveform
// tile: drains its own cursors of the waveform and adaptive rings every 4 ms and draws input, output and
// gain reduction with peak callouts, the peak table, the layer buttons, the transport toolbar and the
// adaptive timeline overlay.
class WaveformComponent : public juce::Component,
                          public GraphFrameSink,
                          public Theme::ThemeRefreshable,
                          private LocaleListener,
                          private juce::ChangeListener,
                          private juce::Slider::Listener,
                          private juce::Button::Listener,
                          private juce::ComponentListener
{
public:
    enum class ConsumerMode
    {
        editor = 0,
        detachedWindow = 1,
        graphTile = 2
    };

    explicit WaveformComponent (ConsumerMode mode, juce::AudioProcessorValueTreeState* state = nullptr);
    ~WaveformComponent() override;

    // Set by the owner before the view is enabled; null rings leave the view undrained.
    void setRings (SharedVisualization::SharedWaveformBuffer* waveformRing, SharedVisualization::SharedAdaptTimelineBuffer* adaptRing);

    void setGraphActive (bool shouldBeActive) override { setViewEnabled (shouldBeActive); }
    bool isGraphActive() const override { return enabled.load(); }
    void pushSample (float, float) override {}
    void setSampleRate (double rate) override;

    void setViewEnabled (bool on);
    double getColumnRate() const noexcept { return sampleRate.load() / WaveformHistoryModel::framesPerColumn; }

    // Scrolls the plot's picture on to the newest columns and repaints only where it changed: the rows
    // where the layers lie or lay, the callouts' old and new places and the overlay's moving card. The tick
    // runs it once a column closed and the frame budget allows; public so benchmarks can time a frame.
    void showNewColumns();
    // What the last showNewColumns() repainted.
    const juce::RectangleList<int>& getLastFrameArea() const noexcept { return lastFrameArea; }
    void resetWaveformData();

    WaveformHistoryModel& getModel() noexcept { return model; }
    WaveformPeakTableComponent& getPeakTable() noexcept { return peakTable; }
    const WaveformLayerImage& getLayerImage() const noexcept { return layerImage; }
    int waveformCursor() const noexcept { return (int) mode; }
    int adaptCursor() const noexcept
    {
        using Ring = SharedVisualization::SharedAdaptTimelineBuffer;
        return mode == ConsumerMode::editor ? Ring::editorWaveform
             : mode == ConsumerMode::detachedWindow ? Ring::detachedWaveform : Ring::graphTileWaveform;
    }

    // Creates the overlay once the parameter tree and the adaptive ring are known.
    void ensureOverlayComponents();
    // Called by the overlay's reset button: restarts the input leveling's analysis.
    std::function<void()> onLevelingRestart;

    WaveformAdaptTimelineOverlay* getOverlay() noexcept { return adaptOverlay.get(); }
    WaveformTransportToolbar& getToolbar() noexcept { return transportToolbar; }
    HorizontalButton& getLayerButton (int index) noexcept;
    ToggleIconButtonComponent& getGraphToggle() noexcept { return graphToggle; }
    bool isGraphOn() const noexcept { return graphToggle.getToggleState(); }
    // The plot's rectangle, the only part that moves with the history: above the adaptive control strip
    // while that shows.
    juce::Rectangle<int> plotArea() const noexcept;
    static constexpr int stripGap = 4;
    // The opaque child that paints the plot's inside (clear of its rounded corners) while the layers show.
    const juce::Component& getPlotSurface() const noexcept { return plotSurface; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;
    void mouseEnter (const juce::MouseEvent&) override { updateHover(); }
    void mouseExit (const juce::MouseEvent&) override { updateHover(); }

    // The cached picture of everything that does not move (card, plot fill, scale, grid, border) and how
    // often it was drawn.
    const juce::Image& getBackgroundImage() const noexcept { return staticLayer; }
    int getBackgroundRebuilds() const noexcept { return backgroundRebuilds; }

protected:
    // The editor view shows tooltips on its layer buttons and toggle; the window and tile views do not.
    virtual bool showsTooltips() const { return false; }
    // Whether the rings may be drained yet.
    virtual bool readyToDrain() const { return true; }
    // The rate the history runs at now, read at every tick; 0 keeps the rate last set.
    virtual double currentSampleRate() const { return 0.0; }
    // The card under the plot; `withMotif` is false for the plot's own background, which must not vary
    // across its width.
    virtual void paintCardBackground (juce::Graphics&, bool withMotif) const;
    virtual void paintPlotFill (juce::Graphics&, juce::Rectangle<float> plot, float radius) const;
    // Anything else the background picture depends on; a change rebuilds it at the next paint.
    virtual int backgroundKey() const { return 0; }
    // A callout's value chip at `chip` with opacity `opacity`; `textArea` is the text's box inside it.
    virtual void paintCalloutChip (juce::Graphics&, int index, const juce::String& text, juce::Rectangle<int> chip,
                                   juce::Rectangle<int> textArea, float opacity);
    // The background picture is drawn again at the next paint.
    void invalidateBackground() noexcept { staticDirty = true; }
    ConsumerMode getMode() const noexcept { return mode; }
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;

private:
    // Every 4 ms: drains the rings into the history and shows what changed.
    void drainRings();
    void checkDeferredScroll();
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // The control strip moved, resized, showed or hid: the plot follows it.
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void plotMayHaveMoved();
    void pushViewState();
    void updateHover();
    // The picture only moves when a column closes or the view state changes; other ticks paint nothing.
    void repaintIfChanged();

    void paintView (juce::Graphics&);
    void paintCard (juce::Graphics&) const;
    void paintPlotFrame (juce::Graphics&) const;
    void paintHoverHighlight (juce::Graphics&) const;
    bool paintLayers (juce::Graphics&);
    void paintPlotSurface (juce::Graphics&);
    void updatePlotSurface();
    void paintEdgeFades (juce::Graphics&, float plotWidth, float plotHeight, float scale);
    // The outline, the zero line and the edge fades over the layers, as the context's clip allows.
    void paintOverLayers (juce::Graphics&, bool betweenCorners, bool gainReduction, float scale);
    // The same over the surface's two side columns, from pictures redrawn only when they change.
    void paintSurfaceSides (juce::Graphics&, float scale, bool gainReduction);
    void clipToPlot (juce::Graphics&, bool asRectangle) const;
    static float fadeWidth (float plotWidth) noexcept;
    void paintCallouts (juce::Graphics&);
    struct CalloutPlace
    {
        int index = 0;
        float x = 0.0f, y = 0.0f, opacity = 1.0f;
        int lineEnd = 0;
        juce::String text;
        juce::Rectangle<int> chip, textArea;
    };
    // Where the callouts of the picture shown lie, in the view's coordinates.
    std::vector<CalloutPlace> placeCallouts() const;
    juce::RectangleList<int> calloutArea() const;
    WaveformLayerImage::Geometry layerGeometry (float scale) const;
    // Brings the layer image up to the history; the callouts shown move with it.
    void updateLayerImage (const WaveformLayerImage::Geometry&);
    float yFor (float db) const noexcept;
    void updateStaticLayer (juce::Graphics&);
    void updatePlotBackground (float scale);
    void excludePlotInside (juce::Graphics&) const;

    const ConsumerMode mode;
    WaveformHistoryModel model;
    std::unique_ptr<WaveformAdaptTimelineOverlay> adaptOverlay;
    WaveformPeakTableComponent peakTable;
    HorizontalButton inputButton { "IN" }, outputButton { "OUT" }, gainReductionButton { "GR" };
    ToggleIconButtonComponent graphToggle;
    std::vector<std::unique_ptr<RelayedButtonAttachment>> buttonAttachments;
    WaveformTransportToolbar transportToolbar;
    bool mouseOverView = false;
    WaveformYAxis::InteractionZone yAxisZone;
    juce::Slider rangeSlider;
    std::unique_ptr<RelayedSliderAttachment> rangeAttachment;
    bool yAxisHovered = false;

    SharedVisualization::SharedWaveformBuffer* waveformRing = nullptr;
    SharedVisualization::SharedAdaptTimelineBuffer* adaptRing = nullptr;
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<bool> enabled { true };
    bool scrollRepaintDeferred = false;

    // The 4 ms tick and the 8 ms check of a scroll step held back, both paced: a late tick is skipped, never
    // queued behind the last.
    Tick drainTick { *this, [this] { drainRings(); } };
    Tick scrollCheckTick { *this, [this] { checkDeferredScroll(); } };

    WaveformLayerImage layerImage;
    juce::Rectangle<int> laidOutPlot;
    int themeGeneration = 0;

    // Paints the same plot picture as the view, in the view's coordinates.
    OpaquePlotSurface plotSurface;

    // Card, plot fill, scale, grid and border: redrawn only when size, pixel scale, floor, theme, backgroundKey()
    // or whether the layers cover the plot change.
    struct PictureKey
    {
        int columns = -1;
        double visibleSeconds = 0.0, scrollOffsetSeconds = 0.0;
        bool paused = false;
        float floorDb = 0.0f;
        int layers = 0;
        bool operator== (const PictureKey& o) const noexcept
        {
            return columns == o.columns && visibleSeconds == o.visibleSeconds && scrollOffsetSeconds == o.scrollOffsetSeconds
                   && paused == o.paused && floorDb == o.floorDb && layers == o.layers;
        }
    };
    PictureKey lastPicture;

    juce::Image staticLayer, plotBackground, leftFade, rightFade;
    struct SidesKey
    {
        int width = 0, height = 0;
        float scale = 0.0f, floorDb = 0.0f;
        bool gainReduction = false;
        int theme = -1;
        juce::Rectangle<int> surface;
        bool operator== (const SidesKey& o) const noexcept
        {
            return width == o.width && height == o.height && scale == o.scale && floorDb == o.floorDb && gainReduction == o.gainReduction
                   && theme == o.theme && surface == o.surface;
        }
    };
    SidesKey sidesKey;
    std::array<juce::Image, 2> surfaceSides;
    juce::Colour fadeColour;
    int backgroundGeneration = 0, backgroundRebuilds = 0, staticKey = 0;
    // After a frame (its scroll step and its paints) that cost c ms, no scroll step for 4c ms, so that a big
    // view takes a bounded share of the message thread and a small one is not held back.
    FrameBudget frameBudget { 0.2 };
    float layerScale = 0.0f;
    std::array<WaveformHistoryModel::PeakCallout, 3> shownCallouts {};
    juce::RectangleList<int> lastFrameArea;
    float staticFloorDb = 0.0f;
    bool staticDirty = true, staticPlotCovered = false;
};
