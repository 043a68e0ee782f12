#pragma once

#include "platform/pacing/Tick.h"
#include "processor/visualisation/SharedVisualization.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/parameters/RelayedParameterAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/waveform/AdaptControlStrip.h"
#include "ui/visualisation/waveform/AdaptTimelineModel.h"
#include "ui/visualisation/waveform/AdvancedDropdownRow.h"
#include "ui/visualisation/waveform/ControlSliderRow.h"
#include "ui/visualisation/waveform/ControlStripPanel.h"
#include "ui/visualisation/spectrum/MiniSliderLnF.h"
#include "ui/visualisation/waveform/StripParameterEdit.h"
#include "ui/visualisation/waveform/SummaryReadout.h"
#include "ui/visualisation/waveform/TimelineEvidenceComponent.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The adaptive leveling's timeline over a waveform view: the card with phase bands, lane estimates, drive
// and events (expanded while an analysis runs), the control strip under it (always shown while the graph
// is on) and the evidence view of a finished analysis. The owning view feeds it one sample per waveform
// record; everything here runs on the message thread.
class WaveformAdaptTimelineOverlay : public juce::Component,
                                     public juce::SettableTooltipClient,
                                     public Theme::ThemeRefreshable,
                                     public SummaryReadout::Source,
                                     private RoundedDropDownContainer::Listener,
                                     private LocaleListener
{
public:
    using Consumer = SharedVisualization::SharedAdaptTimelineBuffer::Consumer;

    WaveformAdaptTimelineOverlay (juce::AudioProcessorValueTreeState& state, SharedVisualization::SharedAdaptTimelineBuffer* ring, int consumer,
                                  std::function<void()> onResetRequest, AdaptTimelineModel::Environment environment = {});
    ~WaveformAdaptTimelineOverlay() override;

    // One waveform record's adaptive sample (hasSample false: none or torn); counts toward the column.
    void advanceOneWaveformSample (bool hasSample, const SharedVisualization::AdaptSample& sample);

    void setGraphEnabled (bool enabled);
    bool isGraphEnabled() const noexcept { return graphEnabled; }
    void setSampleRate (double rate) noexcept { sampleRate = rate; }
    void setViewState (double visible, bool paused, double offsetSeconds) noexcept;
    void resetTimeline();

    // The card's expand and collapse as the chevron does them; the editor's adaptive-input view uses them.
    void expandCard();
    void collapseCard();
    void setAdvancedRowsShown (bool shown);
    void setEvidenceShown (bool shown);
    // Called after a sample expanded or collapsed the card.
    std::function<void()> onPictureChanged;

    const AdaptTimelineModel& getModel() const noexcept override { return model; }
    AdaptTimelineModel& getModel() noexcept { return model; }
    ControlStripPanel& getControlStripPanel() noexcept { return *controlStripPanel; }
    TimelineEvidenceComponent& getEvidenceView() noexcept { return *evidenceView; }
    ToggleIconButtonComponent& getEvidenceToggle() noexcept { return *evidenceToggleButton; }
    ToggleIconButtonComponent& getCollapseButton() noexcept { return *collapseButton; }
    ToggleIconButtonComponent& getAdvancedRowsButton() noexcept { return *advancedRowsButton; }
    ToggleIconButtonComponent& getResetButton() noexcept { return *resetButton; }
    ToggleIconButtonComponent& getPowerToggle() noexcept { return *powerToggle; }
    SummaryReadout& getSummaryReadout() noexcept { return *summaryReadout; }
    ControlSliderRow& getSliderRow (int index) noexcept { return *sliderRows[(size_t) index].row; }
    AdvancedDropdownRow& getBaselineRow() noexcept { return *baselineDropdownRow; }
    AdvancedDropdownRow& getShadowModeRow() noexcept { return *shadowModeDropdownRow; }
    bool isEvidenceShown() const noexcept { return evidenceShown; }
    bool isAnalysisRunning() const noexcept { return analysisRunning; }
    juce::Rectangle<float> cardBounds() const;
    // Where the overlay's picture moves with the history (the expanded card); empty while nothing does.
    juce::Rectangle<int> scrollingArea() const;

    juce::String analyzingText() const override;
    juce::String holdText() const override { return eventLabels[1]; }
    float maxDriveDb() const override;
    // Columns the card draws: the window's columns (at least 0.5 s, at most 60 s) that hold history, at most one
    // per pixel column.
    static int drawnColumns (double visibleSeconds, double sampleRate, int historyColumns, float plotWidth);
    // The five drive tick labels, one decimal only when the step is not whole.
    static juce::StringArray driveTickLabels (float maxDriveDb);
    // The status block's lines, in drawing order.
    juce::StringArray statusLines() const;

    bool hitTest (int x, int y) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void refreshThemeColours() override;
    void localeChanged() override;

    static constexpr const char* evidenceIconSvgPath = "M3 17h18v2H3v-2zm0-6h18v2H3v-2zm0-6h18v2H3V5zm2 1h3v1H5V6zm0 6h7v1H5v-1zm0 6h11v1H5v-1z";

private:
    void applyLocale();

    struct SliderBinding
    {
        std::unique_ptr<ControlSliderRow> row;
        const AdaptControlStrip::SliderRowSpec* spec = nullptr;
        std::unique_ptr<StripParameterEdit> edit;
        std::unique_ptr<RelayedParameterAttachment> attachment;
        bool dragging = false;
    };

    void setupControlStrip();
    void addSliderRow (size_t index);
    void setupEvidenceView();
    void updateControlStripVisibility();
    void updateEvidenceViewVisibility();
    void layoutControlStrip();
    AdaptControlStrip::Grid basicBandColumns (int width, int height) const;
    void layoutEvidenceView();
    void refreshControlSliderLabels();
    void applyControlTooltips();
    void syncAdvancedDropdowns();
    void syncChevron();
    void showCardState();
    void rebuildAdaptEventLabels();
    void showSnapshot();
    void dropdownChanged (RoundedDropDownContainer* source, int selectedIndex) override;
    // Every 33 ms while the analysis runs: moves the strip's pulse on.
    void stepPulse();
    void setRunning (bool running);

    void paintTimeline (juce::Graphics&);
    void drawStatusReadout (juce::Graphics&, juce::Rectangle<float> plot) const;
    void drawDevelopmentNotice (juce::Graphics&, juce::Rectangle<float> plot) const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    SharedVisualization::SharedAdaptTimelineBuffer* adaptBuffer = nullptr;
    const int consumer;
    std::function<void()> onReset;
    AdaptTimelineModel model;

    double sampleRate = 48000.0, visibleSeconds = 4.98, scrollOffsetSeconds = 0.0;
    bool viewPaused = false, graphEnabled = true;
    bool analysisRunning = false, evidenceShown = false;
    float pulsePhase = 0.0f, pulseLevel = 0.0f;
    std::array<juce::String, 8> eventLabels;
    int chevronShowsCollapsed = -1;

    MiniSliderLnF miniSliderLnF;
    std::unique_ptr<ControlStripPanel> controlStripPanel;
    std::unique_ptr<ToggleIconButtonComponent> powerToggle;
    std::unique_ptr<RelayedButtonAttachment> powerAttachment;
    std::unique_ptr<SummaryReadout> summaryReadout;
    std::array<SliderBinding, 14> sliderRows;
    std::unique_ptr<ToggleIconButtonComponent> resetButton, advancedRowsButton, collapseButton;
    std::unique_ptr<TimelineEvidenceComponent> evidenceView;
    std::unique_ptr<ToggleIconButtonComponent> evidenceToggleButton;
    std::unique_ptr<AdvancedDropdownRow> baselineDropdownRow;
    std::unique_ptr<ToggleIconButtonComponent> clampToggle;
    std::unique_ptr<RelayedButtonAttachment> clampAttachment;
    std::unique_ptr<AdvancedDropdownRow> shadowModeDropdownRow;
    std::unique_ptr<RelayedParameterAttachment> baselineWatch, shadowModeWatch;

    // Painting scratch, grown only.
    std::vector<float> scratchDrive;
    std::array<std::vector<float>, 6> scratchLaneDrive, scratchLaneAccel;
    std::vector<int> scratchPhase;
    std::vector<AdaptTimelineModel::AdaptEvent> scratchEvents;
    Tick pulseTick { *this, [this] { stepPulse(); } };
};
