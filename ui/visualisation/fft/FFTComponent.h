#pragma once

#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/InstanceGate.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/fft/SpectrumPlotPicture.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/spectrum/ArrowOnlyComboBoxLookAndFeel.h"
#include "ui/visualisation/spectrum/SpectralAnalyzer.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/painting/OpaquePlotSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The spectrum graph: up to five level curves over 20 Hz .. 20 kHz, with the view switches, the level
// floor and the title above the plot. Fed frame by frame by the graph drain or its detached window.
class FFTComponent : public juce::Component,
                     public GraphFrameSink,
                     public Theme::ThemeRefreshable,
                     private juce::AudioProcessorValueTreeState::Listener,
                     private LocaleListener
{
public:
    using ArrowOnlyComboBoxLookAndFeel = ::ArrowOnlyComboBoxLookAndFeel;

    explicit FFTComponent (juce::AudioProcessorValueTreeState* state = nullptr);
    ~FFTComponent() override;

    void pushSample (float left, float right) override { analyzer.pushSample (left, right); }
    void setGraphActive (bool shouldBeActive) override { setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return analyzer.isEnabled(); }
    void setSampleRate (double rate) override { analyzer.setSampleRate (rate); }

    void setEnabled (bool shouldBeEnabled);
    SpectralAnalyzer& getAnalyzer() noexcept { return analyzer; }
    float getDbFloor() const noexcept { return dbFloor; }
    juce::ComboBox& getFloorSelector() noexcept { return floorSelector; }
    HorizontalButton& getViewButton (int view) { return *viewButtons[(size_t) view]; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    static juce::String getSpectrumTitleText();
    void localeChanged() override;
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    // How often the tick runs while the view is enabled; the next switch-on restores the default 60 Hz.
    void setRepaintRateHz (int hz);
    int getRepaintPeriodMs() const noexcept { return repaintTick.isRunning() ? repaintPeriodMs : 0; }

    juce::Rectangle<float> getPlotBounds() const;
    // The pixels the curves can touch: what a new analysis frame repaints.
    juce::Rectangle<int> getPlotArea() const { return getPlotBounds().getSmallestIntegerContainer(); }
    // A mix of the colours the cached images are drawn with; it changes when any of them changes.
    static juce::uint32 colourSignature();
    int getImageRedraws() const noexcept { return imageRedraws; }
    const SpectrumPlotPicture& getPlotPicture() const noexcept { return plotPicture; }
    // How often the copy of what lies beneath the plot was taken again, in part or whole.
    int getUnderlayTakes() const noexcept { return underlayTakes; }

    // The axis texts the plot draws at its current size, already thinned so that none touches another.
    struct AxisLabel
    {
        juce::String text;
        juce::Rectangle<int> cell;
        juce::Justification justification = juce::Justification::centred;
        juce::Rectangle<float> textBox;     // what the text itself covers inside the cell
    };
    std::vector<AxisLabel> axisLabels (juce::Rectangle<float> plot) const;

private:
    // Each tick: a new analysis frame moves the curves where they moved visibly.
    void showNewAnalysis();
    juce::Font axisFont() const;
    void parameterChanged (const juce::String& id, float newValue) override;
    void redrawImages (float scale);
    void repaintMoves();
    bool takeCurvesIfMoved (juce::RectangleList<int>& moved);
    void addMovedBands (juce::RectangleList<int>& moved);
    juce::Rectangle<int> getPictureArea() const;
    juce::Rectangle<int> toPixels (juce::Rectangle<int> area) const;
    void markPictureStale (juce::Rectangle<int> area);
    std::vector<SpectrumPlotPicture::Curve> shownCurves (float q) const;
    void updatePicture (float q);
    bool prepareFrame (float scale);
    void drawPicture (juce::Graphics&, juce::Point<int> origin, float scale) const;
    void paintPlotSurface (juce::Graphics&);
    void paintPlotInside (juce::Graphics&);
    void takeUnderlay (juce::Rectangle<int> area);

    SpectralAnalyzer analyzer { SpectralAnalyzer::spectrumDefaults };
    juce::AudioProcessorValueTreeState* parameterTree;
    std::shared_ptr<DeferredWorkGate> parameterTreeGate;   // the tree's instance's; with the tree
    std::array<std::unique_ptr<HorizontalButton>, SpectralAnalyzer::numViews> viewButtons;
    std::vector<std::unique_ptr<RelayedButtonAttachment>> viewButtonAttachments;
    ArrowOnlyComboBoxLookAndFeel floorSelectorLookAndFeel;
    juce::ComboBox floorSelector;
    std::unique_ptr<RelayedComboBoxAttachment> floorSelectorAttachment;
    juce::Label titleLabel;
    float dbFloor = -100.0f;
    juce::Image gridImage, overlayImage, plotMask;
    SpectrumPlotPicture plotPicture;
    OpaquePlotSurface plotSurface;
    // What lies beneath the plot, copied, with the grid over it; and what the curves asked to repaint since
    // the surface's last paint.
    juce::Image base;
    juce::RectangleList<int> askedRepaints;
    int underlayTakes = 0;
    // What of the picture the curves' last moves left behind, in points; composed again at the next paint.
    std::vector<juce::Rectangle<int>> stalePicture;
    int curvesTaken = 0, pictureCurves = -1;
    float pictureQ = 0.0f, cachedScale = 1.0f;
    int cachedWidth = 0, cachedHeight = 0;
    float cachedDbFloor = 1.0f;
    juce::uint32 cachedColourSignature = 0;
    int imageRedraws = 0;
    int64_t seenFrames = -1;
    std::array<std::vector<float>, SpectralAnalyzer::numViews> shownLevels;
    int shownViews = -1;
    static constexpr int defaultPeriodMs = 16;
    int repaintPeriodMs = defaultPeriodMs;
    Tick repaintTick { *this, [this] { showNewAnalysis(); } };
    // A large plot's frame is costly: after a frame that cost c, the curves wait 4c before they move again,
    // so the spectrum takes at most a fifth of the message thread beside the other views.
    FrameBudget frameBudget { 0.2 };
};
