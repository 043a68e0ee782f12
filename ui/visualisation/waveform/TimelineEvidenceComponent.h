#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/waveform/StripGraphComponent.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <memory>
#include <vector>

// The adaptive timeline's evidence view: for each analysis lane a caption and five strip graphs (drive
// coverage, RMS and momentary acceleration and bend score) against drive, in a vertically scrolling card.
class TimelineEvidenceComponent : public RoundedPanelBase,
                                  public Theme::ThemeRefreshable,
                                  private LocaleListener
{
public:
    struct PassEvidence
    {
        juce::String titleKey, subtitleKey;
        std::vector<float> rmsDriveDb, rmsAcceleration, momentaryDriveDb, momentaryAcceleration;
    };

    TimelineEvidenceComponent();
    ~TimelineEvidenceComponent() override;

    void setPassEvidence (const std::vector<PassEvidence>& records);
    void clearPassEvidence();
    bool hasPassSnapshot() const noexcept { return hasSnapshot; }

    // Zero until the values dipped below zero, then how far each value rose above the lowest seen so far.
    static std::vector<float> deriveBendScore (const std::vector<float>& values);
    // x positions for n points: the primary list, the fallback, or an even ramp up to the primary's last entry.
    static std::vector<float> matchingDriveAxis (const std::vector<float>& primary, const std::vector<float>& fallback, size_t n);

    const std::vector<std::unique_ptr<StripGraphComponent>>& getGraphs() const noexcept { return passGraphs; }
    const std::vector<std::unique_ptr<juce::Label>>& getCaptions() const noexcept { return passLabels; }
    juce::Component& getContent() noexcept { return content; }

    void resized() override;
    void paintContent (juce::Graphics&) override;
    void refreshThemeColours() override;

private:
    void localeChanged() override;
    void rebuildPassStacks (const std::vector<PassEvidence>& records);
    void clearPassStacks();

    juce::Viewport viewport;
    juce::Component content;
    std::vector<std::unique_ptr<juce::Label>> passLabels;
    std::vector<std::unique_ptr<StripGraphComponent>> passGraphs;
    bool hasSnapshot = false;
    std::vector<PassEvidence> passes;
};
