/*
 * Shows one captioned block of five graphs for each recorded pass in a scrolling column, or a
 * message until evidence is set. The records are copied, and the graphs are built from that copy,
 * so a theme or language change can discard and rebuild them without the caller. Building derives
 * the bend scores, picks a drive axis for each curve and sets the shared scales. Layout then finds
 * each graph by its position in the list, so the order of building and the order of layout must
 * agree.
 */
#include "ui/visualisation/waveform/TimelineEvidenceComponent.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String evidenceText (const juce::String& key) { return LocaleManager::getInstance().getString (key); }

// Values that are not finite are passed over, so one bad sample can't spoil the scale; with no
// usable values the result is 0.
float largestAbsolute (const std::vector<float>& a, const std::vector<float>& b)
{
    float m = 0.0f;
    for (const auto* list : { &a, &b })
        for (auto v : *list)
            if (std::isfinite (v))
                m = std::max (m, std::abs (v));
    return m;
}
} // namespace

TimelineEvidenceComponent::TimelineEvidenceComponent()
{
    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);
    setSurfaceStyle (RoundedPanelBase::standard);
    // The false keeps ownership of the content here, so the viewport does not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    addAndMakeVisible (viewport);
    viewport.setVisible (false);
    // No evidence is held yet, so this first call builds no graphs and only leads to a repaint.
    localeChanged();
}

TimelineEvidenceComponent::~TimelineEvidenceComponent()
{
    // The listener goes first, so that no language change reaches the component while its graphs
    // are being taken down.
    LocaleManager::getInstance().removeLocaleListener (this);
    passes.clear();
    clearPassStacks();
}

void TimelineEvidenceComponent::setPassEvidence (const std::vector<PassEvidence>& records)
{
    passes = records;
    rebuildPassStacks (passes);
    // An empty list counts as evidence too: the viewport then shows no blocks, and the empty
    // message stays hidden until clearPassEvidence.
    hasSnapshot = true;
    viewport.setVisible (true);
    repaint();
}

void TimelineEvidenceComponent::clearPassEvidence()
{
    clearPassStacks();
    passes.clear();
    hasSnapshot = false;
    viewport.setVisible (false);
    repaint();
}

// Scores how far each value has risen above the lowest one so far, once that lowest is below zero.
// The values 1, -2, -1, -3, 0 give 0, 0, 1, 0, 3: the first scores nothing because the floor is
// still 0. A NaN scores 0 and leaves the floor as it was.
std::vector<float> TimelineEvidenceComponent::deriveBendScore (const std::vector<float>& values)
{
    std::vector<float> out (values.size(), 0.0f);
    float floor = 0.0f;
    for (size_t i = 0; i < values.size(); ++i)
    {
        floor = std::min (floor, values[i]);
        const auto d = values[i] - floor;
        out[i] = (floor < 0.0f && d > 0.0f) ? d : 0.0f;
    }
    return out;
}

// Returns an axis with exactly n entries, which seriesPath needs to use it at all. The first list
// of that length wins; otherwise a ramp rises from 0 to the primary's last value, so n = 5 and a
// last value of 8 give 0, 2, 4, 6, 8. An empty primary gives zeros.
std::vector<float> TimelineEvidenceComponent::matchingDriveAxis (const std::vector<float>& primary, const std::vector<float>& fallback, size_t n)
{
    if (primary.size() == n)
        return primary;
    if (fallback.size() == n)
        return fallback;
    std::vector<float> ramp (n, 0.0f);
    const auto last = primary.empty() ? 0.0f : primary.back();
    // The test for n above 1 keeps the division by n - 1 from being by zero.
    for (size_t i = 0; n > 1 && i < n; ++i)
        ramp[i] = (float) i * last / (float) (n - 1);
    return ramp;
}

void TimelineEvidenceComponent::clearPassStacks()
{
    // The children are taken out of the content before the lists that own them let them go.
    for (auto& graph : passGraphs)
        content.removeChildComponent (graph.get());
    for (auto& label : passLabels)
        content.removeChildComponent (label.get());
    while (! passGraphs.empty())
        passGraphs.pop_back();
    while (! passLabels.empty())
        passLabels.pop_back();
    content.repaint();
}

void TimelineEvidenceComponent::rebuildPassStacks (const std::vector<PassEvidence>& records)
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    clearPassStacks();

    // One drive range covers all passes, so the same x means the same drive in each graph. It
    // starts at 0.1 so that the axis has a length even when no drive was recorded.
    float coverage = 0.1f;
    for (const auto& r : records)
        for (const auto* list : { &r.rmsDriveDb, &r.momentaryDriveDb })
            for (auto v : *list)
                if (std::isfinite (v))
                    coverage = std::max (coverage, v);

    const auto addGraph = [this, coverage] (const juce::String& titleText, std::vector<float> xs, const std::vector<float>& values, float lo,
                                            float hi, juce::Colour colour, bool fillUnder)
    {
        auto graph = std::make_unique<StripGraphComponent>();
        graph->setTitle (titleText);
        graph->setXAxisLabel (evidenceText ("timeline_evidence_x_axis_drive_db"));
        graph->setXRange (0.0f, coverage);
        graph->setYRange (lo, hi);
        graph->setPlaceholderText (evidenceText ("timeline_evidence_pending_pass_capture"));
        // One value makes no line, so such a graph gets an empty series list and shows its pending
        // text.
        if (values.size() >= 2)
            graph->setSeries ({ StripGraphComponent::Series { titleText, values, std::move (xs), colour, fillUnder ? 1.65f : 1.25f, fillUnder } });
        else
            graph->setSeries ({});
        content.addAndMakeVisible (*graph);
        passGraphs.push_back (std::move (graph));
    };

    for (const auto& r : records)
    {
        auto caption = std::make_unique<juce::Label>();
        caption->setText (evidenceText (r.titleKey) + "  -  " + evidenceText (r.subtitleKey), juce::dontSendNotification);
        caption->setFont (juce::Font (11.0f, juce::Font::bold));
        caption->setJustificationType (juce::Justification::centredLeft);
        caption->setColour (juce::Label::textColourId, AT::EVENT_LABEL_TEXT);
        content.addAndMakeVisible (*caption);
        passLabels.push_back (std::move (caption));

        const auto rmsBend = deriveBendScore (r.rmsAcceleration);
        const auto momentaryBend = deriveBendScore (r.momentaryAcceleration);
        // Both acceleration graphs of a pass share this scale, taken evenly about zero so that
        // zero falls on the plot's middle line: a largest size of 3.5 gives -3.5 to 3.5. The
        // minimum of 1 keeps small movements from filling the whole height. Unlike the drive
        // range, it is worked out anew for each pass.
        const auto accelScale = std::max (1.0f, largestAbsolute (r.momentaryAcceleration, r.rmsAcceleration));
        float bendScale = 1.0f;
        for (const auto* list : { &momentaryBend, &rmsBend })
            for (auto v : *list)
                bendScale = std::max (bendScale, v);

        // Each pass must add exactly five graphs, because resized finds graph k of pass i at 5 * i
        // + k. Adding or dropping one means changing the counts and the block height there.
        addGraph (evidenceText ("timeline_evidence_drive_coverage"), matchingDriveAxis (r.rmsDriveDb, r.momentaryDriveDb, r.rmsDriveDb.size()),
                  r.rmsDriveDb, 0.0f, coverage, AT::TRACE_DRIVE, true);
        addGraph (evidenceText ("timeline_evidence_rms_acceleration"),
                  matchingDriveAxis (r.rmsDriveDb, r.momentaryDriveDb, r.rmsAcceleration.size()), r.rmsAcceleration, -accelScale, accelScale,
                  AT::TRACE_ACCEL_POSITIVE, false);
        addGraph (evidenceText ("timeline_evidence_rms_bend_score"), matchingDriveAxis (r.rmsDriveDb, r.momentaryDriveDb, rmsBend.size()),
                  rmsBend, 0.0f, bendScale, AT::TRACE_LANE_A_RMS, false);
        // The momentary curves try their own drive list first and fall back to the RMS one, the
        // reverse of the RMS curves.
        addGraph (evidenceText ("timeline_evidence_momentary_acceleration"),
                  matchingDriveAxis (r.momentaryDriveDb, r.rmsDriveDb, r.momentaryAcceleration.size()), r.momentaryAcceleration, -accelScale,
                  accelScale, AT::TRACE_ACCEL_NEGATIVE, false);
        addGraph (evidenceText ("timeline_evidence_momentary_bend_score"),
                  matchingDriveAxis (r.momentaryDriveDb, r.rmsDriveDb, momentaryBend.size()), momentaryBend, 0.0f, bendScale,
                  AT::TRACE_LANE_A_MOM, false);
    }
    // New children have no bounds yet, and the content's height depends on the number of passes,
    // so the layout has to run again even though this component's size is unchanged.
    resized();
}

void TimelineEvidenceComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    viewport.setBounds (8, 8, std::max (0, w - 16), std::max (0, h - 16));
    // Room for the scroll bar is set aside even when it is hidden, so the graphs keep their width
    // when it appears.
    const auto cw = std::max (1, viewport.getWidth() - viewport.getScrollBarThickness());
    // One block is 266 high: a 26 caption, five graphs of 42, four gaps of 5 and 10 below. The
    // extra 8 is the margin of 4 at top and bottom, so two passes need 540.
    const auto ch = std::max (viewport.getHeight(), 266 * (int) passLabels.size() + 8);
    content.setBounds (0, 0, cw, ch);

    juce::Rectangle<int> column (0, 4, cw, std::max (0, ch - 8));
    for (size_t i = 0; i < passLabels.size(); ++i)
    {
        passLabels[i]->setBounds (column.removeFromTop (26));
        for (size_t k = 0; k < 5; ++k)
        {
            const auto index = 5 * i + k;
            if (index >= passGraphs.size())
                break;
            passGraphs[index]->setBounds (column.removeFromTop (42));
            if (k < 4)
                column.removeFromTop (5);
        }
        column.removeFromTop (10);
    }
}

void TimelineEvidenceComponent::paintContent (juce::Graphics& g)
{
    // The message belongs only to the state without evidence; after that the graphs are child
    // components and paint themselves.
    if (hasSnapshot)
        return;
    g.setColour (TemplateConstantsV2::AdaptTimeline::DIAG_TEXT.withAlpha ((juce::uint8) 0xA3));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (evidenceText ("timeline_evidence_empty_message"), 14, 14, std::max (0, getWidth() - 28), std::max (0, getHeight() - 28),
                juce::Justification::centred, true);
}

void TimelineEvidenceComponent::refreshThemeColours()
{
    // The graphs and captions took their colours and texts when they were built, so a repaint
    // alone would show the old ones.
    if (hasSnapshot)
        rebuildPassStacks (passes);
    repaint();
}

void TimelineEvidenceComponent::localeChanged()
{
    // A language change takes the same path as a theme change, since rebuilding fetches the texts
    // again.
    MessageThreadCall::run (*this, [] (TimelineEvidenceComponent& evidence) { evidence.refreshThemeColours(); });
}
