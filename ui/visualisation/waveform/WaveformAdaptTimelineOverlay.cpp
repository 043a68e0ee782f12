/*
 * Draws the adaptive timeline card over the waveform and runs the control strip beneath it, which
 * edits the adapt parameters. Samples enter through advanceOneWaveformSample, which feeds the
 * model and then adjusts pulse, buttons and evidence view to whatever the model changed. Painting
 * takes the history mutex, copies the visible columns and events into scratch buffers and draws
 * the main plot from those copies. The model holds the collapse and advanced-row state, and the
 * buttons mirror it. Several methods compute the card's place from the same numbers, so the height
 * formula and the 170 or 50 pixel reserve must change together.
 */
#include "ui/visualisation/waveform/WaveformAdaptTimelineOverlay.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/visualisation/waveform/AdaptTimelineCard.h"
#include "ui/widgets/WidgetIcons.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace AT = TemplateConstantsV2::AdaptTimeline;
namespace Card = AdaptTimelineCard;

constexpr const char* advancedRowsIconPath = "M9 18h12v-2H9v2zM3 6v2h18V6H3zm6 7h12v-2H9v2z";
constexpr const char* adaptResetIconPath =
    "M12 6v1.79c0 .45.54.67.85.35l2.79-2.79c.2-.2.2-.51 0-.71l-2.79-2.79c-.31-.31-.85-.09-.85.36V4c-4.42 0-8 3.58-8 8 0 1.04.2 2.04.57 "
    "2.95.27.67 1.13.85 1.64.34.27-.27.38-.68.23-1.04C6.15 13.56 6 12.79 6 12c0-3.31 2.69-6 6-6zm5.79 2.71c-.27.27-.38.69-.23 1.04.28.7.44 "
    "1.46.44 2.25 0 3.31-2.69 6-6 6v-1.79c0-.45-.54-.67-.85-.35l-2.79 2.79c-.2.2-.2.51 0 .71l2.79 2.79c.31.31.85.09.85-.35V20c4.42 0 8-3.58 "
    "8-8 0-1.04-.2-2.04-.57-2.95-.27-.67-1.13-.85-1.64-.34z";
constexpr const char* adaptClampIconPath = "M9.01 14H2v2h7.01v3L13 15l-3.99-4v3zm5.98-1v-3H22V8h-7.01V5L11 9l3.99 4z";
constexpr const char* chevronPath = "M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";

// The base path points right and is turned about the centre of its 24 by 24 box. SVG angles run
// clockwise, so -90 makes it point up and 90 makes it point down.
juce::String chevronSvg (int degrees)
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"24\" width=\"24\" viewBox=\"0 0 24 24\">"
                         "<path d=\"M0 0h24v24H0z\" fill=\"none\"/><path d=\"")
           + chevronPath + "\" fill=\"white\" transform=\"rotate(" + juce::String (degrees) + " 12 12)\"/></svg>";
}

const juce::String& chevronUpSvg()
{
    // A function-local static is built on first use, so the string is put together once and the
    // returned reference stays valid for the rest of the program.
    static const juce::String svg = chevronSvg (-90);
    return svg;
}

const juce::String& chevronDownSvg()
{
    static const juce::String svg = chevronSvg (90);
    return svg;
}

juce::String keyText (const juce::String& key) { return LocaleManager::getInstance().getString (key); }

// Looks the parameter up by id on each call and turns its normalised 0 to 1 value into real units.
// An id the state doesn't have gives the fallback, so callers need no null check of their own.
float parameterValue (juce::AudioProcessorValueTreeState& state, const char* id, float fallback)
{
    if (auto* p = state.getParameter (id))
        return p->convertFrom0to1 (p->getValue());
    return fallback;
}

// The same, with the parameter looked up once: the model asks for it at every waveform record.
std::function<float()> parameterReader (juce::AudioProcessorValueTreeState& state, const char* id, float fallback)
{
    // The parameter pointer is captured, not the id, so the returned function must not outlive the
    // state that owns the parameter. A missing parameter is remembered as null and gives the
    // fallback at every call.
    return [p = state.getParameter (id), fallback] { return p != nullptr ? p->convertFrom0to1 (p->getValue()) : fallback; };
}

// Columns for a span of seconds: nearest integer, halves to the even neighbour.
int columnsFor (double seconds, double cps) { return (int) std::nearbyint (seconds * cps); }

// Drawing style of one lane series. The field lane indexes the scratch arrays and laneColour().
// The fields shift, alphaFactor and accelThickness apply to the acceleration traces, while alpha,
// dashes and thickness apply to the dashed drive series. The shift differs per lane so that traces
// at equal drive don't lie exactly on top of each other.
struct LaneStyle
{
    int lane;
    float shift, alphaFactor, accelThickness;
    int alpha;
    std::vector<float> dashes;
    float thickness;
};

const std::array<LaneStyle, 6>& laneStyles()
{
    // The table's order is the painting order, so later lanes cover earlier ones. Dash lists
    // alternate drawn and skipped lengths and need an even number of entries for JUCE's dashed
    // stroke.
    static const std::array<LaneStyle, 6> styles {
        LaneStyle { 0, -1.2f, 0.92f, 1.45f, 0xE0, { 6.0f, 4.0f }, 1.4f },
        LaneStyle { 1, 1.2f, 0.72f, 1.15f, 0xD1, { 2.0f, 3.0f }, 1.1f },
        LaneStyle { 2, -2.0f, 0.62f, 1.25f, 0xE0, { 3.0f, 4.0f }, 1.4f },
        LaneStyle { 3, 2.0f, 0.54f, 1.05f, 0xD1, { 2.0f, 3.0f }, 1.1f },
        LaneStyle { 4, -2.8f, 0.56f, 1.15f, 0xDB, { 7.0f, 2.0f, 2.0f, 2.0f }, 1.35f },
        LaneStyle { 5, 2.8f, 0.48f, 1.0f, 0xCC, { 1.5f, 2.5f }, 1.05f },
    };
    return styles;
}

// The colour is looked up at each call rather than kept in the static laneStyles() table, so a
// change to the theme constants shows at the next paint. Lane 5 is served by the default case, as
// would be a lane outside the range.
juce::Colour laneColour (int lane)
{
    switch (lane)
    {
        case 0: return AT::TRACE_LANE_A_RMS;
        case 1: return AT::TRACE_LANE_A_MOM;
        case 2: return AT::TRACE_LANE_B_RMS;
        case 3: return AT::TRACE_LANE_B_MOM;
        case 4: return AT::TRACE_LANE_C_RMS;
        default: return AT::TRACE_LANE_C_MOM;
    }
}

// Turns an opacity of 0 to 1 into an alpha byte, rounding to nearest and clamping. For lane 0's
// acceleration trace, 0.52 * 0.92 = 0.4784, and times 255 that rounds to 122.
juce::uint8 byteOf (float a) { return (juce::uint8) std::clamp ((int) std::lround (a * 255.0f), 0, 255); }
} // namespace

// The model is built in the initialiser list because it needs its environment complete at
// construction. The ring may be null, which resetTimeline checks for, and the state must outlive
// the overlay because attachments and environment callbacks keep pointing into it.
WaveformAdaptTimelineOverlay::WaveformAdaptTimelineOverlay (juce::AudioProcessorValueTreeState& state,
                                                            SharedVisualization::SharedAdaptTimelineBuffer* ring, int consumerIndex,
                                                            std::function<void()> onResetRequest, AdaptTimelineModel::Environment environment)
    : valueTreeState (state),
      adaptBuffer (ring),
      consumer (SharedVisualization::SharedAdaptTimelineBuffer::cursorFor (consumerIndex)),
      onReset (std::move (onResetRequest)),
      model ([&]
      {
          // Fills in just the callbacks the caller left empty, so a caller can supply its own
          // source for some and take the parameter-backed defaults for the rest.
          auto env = std::move (environment);
          auto* tree = &state;
          if (! env.levelingEnabled)
              env.levelingEnabled = [read = parameterReader (state, "inputLevelingEnabled", 0.0f)] { return read() > 0.5f; };
          if (! env.engagementEvals)
              env.engagementEvals = [read = parameterReader (state, "adaptGrEngagementEvals", 2.0f)] { return (int) std::round (read()); };
          // Captures the address of the state and not this, as the overlay is still under
          // construction while the lambda is made.
          if (! env.text)
              env.text = [tree] (const char* const* table) { return LocaleStrings::getLocalizedText (table, *tree); };
          return env;
      }())
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Order matters from here. The snapshot callback is in place before anything can ask the model
    // for evidence. The strip and evidence widgets must exist before the visibility and layout
    // calls, which dereference them, and before the locale listener is registered, since
    // applyLocale touches every row.
    model.onSnapshotWanted = [this] { showSnapshot(); };
    setupControlStrip();
    setupEvidenceView();
    updateEvidenceViewVisibility();
    layoutEvidenceView();
    rebuildAdaptEventLabels();
    LocaleManager::getInstance().addLocaleListener (this);
    localeChanged();
}

// Cuts every callback that points back into this object before members start to go. The tick and
// the locale listener go first, then drop-down listeners and parameter watches, then button and
// slider callbacks, and last the attachments that hold references to the two toggles.
WaveformAdaptTimelineOverlay::~WaveformAdaptTimelineOverlay()
{
    pulseTick.stop();
    LocaleManager::getInstance().removeLocaleListener (this);
    for (auto* row : { baselineDropdownRow.get(), shadowModeDropdownRow.get() })
        if (row != nullptr)
            row->dropdown->removeListener (this);
    baselineWatch.reset();
    shadowModeWatch.reset();
    for (auto* b : { resetButton.get(), advancedRowsButton.get(), collapseButton.get(), evidenceToggleButton.get() })
        if (b != nullptr)
            b->onClick = nullptr;
    for (auto& binding : sliderRows)
    {
        // The attachment goes first so that no parameter change can reach the row during teardown.
        // Releasing the edit then closes a gesture that a drag may still have open. Rows whose
        // parameter was missing have no edit, hence the null check.
        binding.attachment.reset();
        if (binding.edit != nullptr)
            binding.edit->release();
        if (binding.row != nullptr)
            binding.row->slider.onValueChange = nullptr;
    }
    clampAttachment.reset();
    powerAttachment.reset();
}

//==============================================================================
void WaveformAdaptTimelineOverlay::setupControlStrip()
{
    // Builds all children of the strip. The evidence view and its button don't exist yet while
    // this runs, so nothing called from here may use them without a null check.
    controlStripPanel = std::make_unique<ControlStripPanel>();
    // The strip lies over the plot, which repaints on every new column; its own picture rarely changes.
    controlStripPanel->setBufferedToImage (true);
    addAndMakeVisible (*controlStripPanel);

    powerToggle = std::make_unique<ToggleIconButtonComponent>();
    // Without the parameter the toggle stays on the strip but is bound to nothing.
    if (valueTreeState.getParameter ("inputLevelingEnabled") != nullptr)
        powerAttachment = std::make_unique<RelayedButtonAttachment> (valueTreeState, "inputLevelingEnabled", *powerToggle);
    controlStripPanel->addAndMakeVisible (*powerToggle);

    summaryReadout = std::make_unique<SummaryReadout> (*this);
    controlStripPanel->addAndMakeVisible (*summaryReadout);

    // Rows 0 to 3 form the basic band that shows whenever the strip does. Row 4 and rows 5 to 13
    // are added further down and belong to the advanced bands.
    for (size_t i = 0; i < 4; ++i)
        addSliderRow (i);

    const auto makeButton = [this] (ToggleIconButtonComponent::DesignStyle style, const juce::String& svg, float inset, bool toggles)
    {
        auto b = std::make_unique<ToggleIconButtonComponent>();
        b->setDesignStyle (style);
        b->setIconFromSvg (svg);
        b->setIconInset (inset);
        b->setClickingTogglesState (toggles);
        controlStripPanel->addAndMakeVisible (*b);
        return b;
    };
    resetButton = makeButton (ToggleIconButtonComponent::Card, WidgetIcons::makeSvg (adaptResetIconPath), 5.0f, false);
    resetButton->onClick = [this]
    {
        if (onReset)
            onReset();
    };
    advancedRowsButton = makeButton (ToggleIconButtonComponent::Card, WidgetIcons::makeSvg (advancedRowsIconPath), 5.0f, true);
    // The button has already flipped its own toggle state when this runs, but the new value is
    // taken from the model. setAdvancedRowsShown then writes the model's state back to the button,
    // so the two can't drift apart.
    advancedRowsButton->onClick = [this] { setAdvancedRowsShown (! model.advancedRowsShown); };
    collapseButton = makeButton (ToggleIconButtonComponent::Bare, model.isCollapsed() ? chevronUpSvg() : chevronDownSvg(), 2.0f, true);
    // Records which icon was just given to the button. syncChevron compares against this number,
    // and a wrong start value would make it parse the icon again or keep the wrong one.
    chevronShowsCollapsed = model.isCollapsed() ? 1 : 0;
    collapseButton->setToggleState (model.isCollapsed(), juce::dontSendNotification);
    // Decides by the model's state rather than the button's own toggle, because the model can also
    // collapse the card by itself. Both branches end in syncChevron, which sets the toggle to
    // match.
    collapseButton->onClick = [this]
    {
        if (model.isCollapsed())
            expandCard();
        else
            collapseCard();
    };

    addSliderRow (4);

    const auto texts = [] (std::initializer_list<const char*> keys)
    {
        juce::StringArray out;
        for (auto* k : keys)
            out.add (keyText (k));
        return out;
    };
    // Texts and values are parallel lists: the entry at an index names the value at the same
    // index, so index 3 shows the 10 second text and writes 10000. Adding or moving an entry means
    // changing both here, and the key list in applyLocale as well.
    baselineDropdownRow = std::make_unique<AdvancedDropdownRow> (
        keyText ("dropdown_baseline"),
        texts ({ "dropdown_baseline_1_sec", "dropdown_baseline_3_sec", "dropdown_baseline_5_sec", "dropdown_baseline_10_sec",
                 "dropdown_baseline_15_sec", "dropdown_baseline_30_sec", "dropdown_baseline_60_sec" }),
        std::vector<float> { 1000.0f, 3000.0f, 5000.0f, 10000.0f, 15000.0f, 30000.0f, 60000.0f }, "adaptBaselineMs");
    controlStripPanel->addAndMakeVisible (*baselineDropdownRow);

    clampToggle = std::make_unique<ToggleIconButtonComponent>();
    clampToggle->setIconFromSvg (WidgetIcons::makeSvg (adaptClampIconPath));
    clampToggle->setIconInset (5.0f);
    if (valueTreeState.getParameter ("adaptPeakGateMode") != nullptr)
    {
        // Takes the parameter's state over without a notification, so that setting up the toggle
        // counts as no click and writes nothing back.
        clampToggle->setToggleState (parameterValue (valueTreeState, "adaptPeakGateMode", 0.0f) > 0.5f, juce::dontSendNotification);
        clampAttachment = std::make_unique<RelayedButtonAttachment> (valueTreeState, "adaptPeakGateMode", *clampToggle);
    }
    controlStripPanel->addAndMakeVisible (*clampToggle);

    shadowModeDropdownRow = std::make_unique<AdvancedDropdownRow> (keyText ("dropdown_shadow_mode"),
                                                                   texts ({ "dropdown_shadow_fast", "dropdown_shadow_slow" }),
                                                                   std::vector<float> { 0.0f, 1.0f }, "adaptShadowAnalysisMode");
    controlStripPanel->addAndMakeVisible (*shadowModeDropdownRow);

    for (size_t i = 5; i < sliderRows.size(); ++i)
        addSliderRow (i);

    // Each drop-down is tied both ways: the listener carries the user's choice to the parameter,
    // and the watch carries outside changes back. The watch ignores the value it is handed and
    // re-reads both parameters. This can't loop, since syncAdvancedDropdowns selects without
    // notifying.
    for (auto* row : { baselineDropdownRow.get(), shadowModeDropdownRow.get() })
    {
        row->dropdown->addListener (this);
        if (auto* p = valueTreeState.getParameter (row->parameterId))
        {
            auto watch = std::make_unique<RelayedParameterAttachment> (*p, [this] (float) { syncAdvancedDropdowns(); });
            (row == baselineDropdownRow.get() ? baselineWatch : shadowModeWatch) = std::move (watch);
        }
    }

    // The layout comes last because it measures the rows' widest values and the readout's text,
    // and because the panel bounds depend on whether the advanced rows show.
    syncAdvancedDropdowns();
    refreshControlSliderLabels();
    applyControlTooltips();
    updateControlStripVisibility();
    layoutControlStrip();
}

// Builds one slider row from the entry of the same index in AdaptControlStrip::sliderRows(), then
// ties it to its parameter. The slider works in display units, so values pass through
// displayValueFor on the way in and fromDisplay on the way out.
void WaveformAdaptTimelineOverlay::addSliderRow (size_t index)
{
    auto& binding = sliderRows[index];
    const auto& spec = AdaptControlStrip::sliderRows()[index];
    binding.spec = &spec;
    binding.row = std::make_unique<ControlSliderRow> (keyText (spec.labelKey), miniSliderLnF);
    auto& row = *binding.row;
    row.slider.setRange (spec.minimum, spec.maximum, spec.step);
    row.formatValue = spec.formatValue;

    auto* parameter = valueTreeState.getParameter (spec.parameterId);
    // The default also goes from normalised to real and then to display units, so that a
    // double-click returns to the same figure the row would show for the parameter's default.
    row.defaultDisplayValue = parameter != nullptr ? AdaptControlStrip::displayValueFor (spec, parameter->convertFrom0to1 (parameter->getDefaultValue()))
                                                   : spec.minimum;
    // The last argument lets a single click with Alt held do the same as a double-click.
    row.slider.setDoubleClickReturnValue (true, row.defaultDisplayValue, juce::ModifierKeys::altModifier);
    // Rows 9 to 13 are the five lane weights, which statusLines clamps to 0 to 2, so 1.0 is their
    // middle and the fill grows from there. Changing a component's properties doesn't repaint it
    // in JUCE, hence the explicit repaint.
    if (index >= 9)
    {
        row.slider.getProperties().set ("centeredFill", true);
        row.slider.getProperties().set ("centerValue", 1.0);
        row.slider.repaint();
    }
    controlStripPanel->addAndMakeVisible (row);

    // A row without a parameter remains visible but gets no attachment, edit or callbacks, so
    // moving it changes nothing outside the slider.
    if (parameter == nullptr)
        return;
    binding.edit = std::make_unique<StripParameterEdit> (parameter);
    // The callbacks below keep this pointer for the life of the overlay, so the elements of
    // sliderRows must not be moved or reallocated once rows have been added.
    auto* b = &binding;
    // Showing a value never writes it: the row shows the parameter clamped to its range, and only the
    // user's drag, typed value or double-click writes, each as one gesture.
    binding.attachment = std::make_unique<RelayedParameterAttachment> (*parameter, [b] (float value)
    {
        b->row->slider.setValue (AdaptControlStrip::displayValueFor (*b->spec, value), juce::dontSendNotification);
        b->row->updateValueText();
    });
    row.slider.onDragStart = [b] { b->dragging = true; };
    // The release ends the gesture that the writes of this drag opened. The flag is cleared first,
    // so that a value change after the drag is handled as a separate edit.
    row.slider.onDragEnd = [b]
    {
        b->dragging = false;
        b->edit->release();
    };
    // During a drag the gesture stays open across many writes until onDragEnd. A change outside a
    // drag, such as a typed value, has no end event, so writeOnce has to open and close the
    // gesture by itself. Updates arriving from the parameter don't come through here, because they
    // set the slider without notification.
    row.slider.onValueChange = [b]
    {
        const auto value = (float) b->spec->fromDisplay (b->row->slider.getValue());
        if (b->dragging)
            b->edit->write (value);
        else
            b->edit->writeOnce (value);
        b->row->updateValueText();
    };
    binding.attachment->sendInitialUpdate();
}

// Both children are added hidden. updateEvidenceViewVisibility decides later whether they show,
// and the constructor calls it right after this method.
void WaveformAdaptTimelineOverlay::setupEvidenceView()
{
    evidenceView = std::make_unique<TimelineEvidenceComponent>();
    addChildComponent (*evidenceView);
    evidenceToggleButton = std::make_unique<ToggleIconButtonComponent>();
    evidenceToggleButton->setIconFromSvg (WidgetIcons::makeSvg (evidenceIconSvgPath));
    evidenceToggleButton->setIconInset (5.0f);
    evidenceToggleButton->setClickingTogglesState (true);
    evidenceToggleButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::adapt_timeline_evidence, valueTreeState));
    // Here the button's own toggle state is the user's wish, unlike the collapse and advanced-row
    // buttons, because a clicked JUCE toggle has flipped before onClick runs.
    evidenceToggleButton->onClick = [this] { setEvidenceShown (evidenceToggleButton->getToggleState()); };
    addChildComponent (*evidenceToggleButton);
}

//==============================================================================
void WaveformAdaptTimelineOverlay::advanceOneWaveformSample (bool hasSample, const SharedVisualization::AdaptSample& sample)
{
    // These three values must be read before the model advances. Everything below compares them
    // with the state afterwards to find out what this record changed, since the call reports
    // nothing itself.
    const auto wasCollapsed = model.isCollapsed();
    const auto wasActive = model.isSessionActive();
    const auto columnsBefore = model.getHistoryColumnCount();
    model.advanceOneWaveformSample (hasSample, sample);

    if (hasSample)
    {
        // Evaluated just when a real sample arrived, so a gap in the data neither starts nor stops
        // the pulse.
        setRunning (model.isSessionActive() && graphEnabled);
        // True at the moment a session starts. Evidence from the session before is hidden and
        // dropped then, so that old graphs don't stand beside new data.
        if (model.isSessionActive() && ! wasActive)
        {
            evidenceShown = false;
            if (evidenceView->hasPassSnapshot())
                evidenceView->clearPassEvidence();
        }
    }

    const auto collapsedChanged = wasCollapsed != model.isCollapsed();
    if (collapsedChanged)
    {
        syncChevron();
        updateControlStripVisibility();
        layoutControlStrip();
    }
    // A collapse can come without a sample, whereas a session change counts only along with one.
    // Both affect the evidence view and the readout's text, so they share this refresh.
    if (collapsedChanged || (hasSample && wasActive != model.isSessionActive()))
    {
        updateEvidenceViewVisibility();
        layoutEvidenceView();
        summaryReadout->repaint();
    }
    // Column closes coincide with the waveform's own (both fold 1,024 records), which repaints the plot;
    // only the card's change of state needs a picture of its own.
    if (columnsBefore != model.getHistoryColumnCount())
        summaryReadout->repaint();
    // Called after strip and evidence view have been laid out, so a listener that repaints in
    // response sees the finished state.
    if (collapsedChanged && onPictureChanged)
        onPictureChanged();
}

// Acts on changes alone, which lets advanceOneWaveformSample call it for every sample without
// restarting the pulse. Stopping sets the level to zero, so the panel isn't left partly lit.
void WaveformAdaptTimelineOverlay::setRunning (bool running)
{
    if (running == analysisRunning)
        return;
    analysisRunning = running;
    pulsePhase = 0.0f;
    pulseLevel = running ? 0.5f : 0.0f;
    controlStripPanel->setPulse (pulseLevel);
    summaryReadout->repaint();
    if (running)
        pulseTick.start (33);
    else
        pulseTick.stop();
}

// The phase runs from 0 to 1 in steps of 0.025, so one pulse takes 40 ticks. The cosine gives a
// soft rise and fall: level 0 at phase 0, 0.5 at phase 0.25 and 1 at phase 0.5. The check at the
// top ignores a tick that arrives after the pulse was stopped.
void WaveformAdaptTimelineOverlay::stepPulse()
{
    if (! analysisRunning)
        return;
    pulsePhase += 0.025f;
    if (pulsePhase >= 1.0f)
        pulsePhase -= 1.0f;
    pulseLevel = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * pulsePhase);
    controlStripPanel->setPulse (std::clamp (pulseLevel, 0.0f, 1.0f));
}

// Turning the graph off also forgets that evidence was open, so turning it on again starts with
// the plot. The pulse isn't restarted here: the next sample does that through setRunning if a
// session is active. The flag is set before the visibility updates because they read it.
void WaveformAdaptTimelineOverlay::setGraphEnabled (bool enabled)
{
    if (enabled == graphEnabled)
        return;
    graphEnabled = enabled;
    if (! enabled)
    {
        setRunning (false);
        evidenceShown = false;
    }
    updateControlStripVisibility();
    updateEvidenceViewVisibility();
    setVisible (graphEnabled);
    repaint();
}

// Stores the values for the next paint and asks for no repaint itself, so the caller has to.
// Negative offsets count as zero, and the offset has an effect just while the view is paused.
void WaveformAdaptTimelineOverlay::setViewState (double visible, bool paused, double offsetSeconds) noexcept
{
    visibleSeconds = visible;
    viewPaused = paused;
    scrollOffsetSeconds = std::max (0.0, offsetSeconds);
}

// Chevron, control strip and evidence view brought in line with the model after it changed.
void WaveformAdaptTimelineOverlay::showCardState()
{
    syncChevron();
    updateControlStripVisibility();
    updateEvidenceViewVisibility();
    layoutControlStrip();
    layoutEvidenceView();
    repaint();
}

// Unread ring records are skipped before the model is cleared. Otherwise samples from before the
// reset would flow into the empty history and appear as new data.
void WaveformAdaptTimelineOverlay::resetTimeline()
{
    if (adaptBuffer != nullptr)
        adaptBuffer->skipToWrite (consumer);
    model.reset();
    evidenceShown = false;
    evidenceView->clearPassEvidence();
    showCardState();
}

// The request goes to the model first and the widgets are then set from the model's state, never
// directly from the click. collapseCard works the same way.
void WaveformAdaptTimelineOverlay::expandCard()
{
    model.userExpand();
    showCardState();
}

void WaveformAdaptTimelineOverlay::collapseCard()
{
    model.userCollapse();
    showCardState();
}

// The open rows take 170 pixels below the card's top area instead of 50, so the strip grows while
// the card and the evidence view shrink. Both layouts must therefore run, after the visibility has
// been updated.
void WaveformAdaptTimelineOverlay::setAdvancedRowsShown (bool shown)
{
    model.advancedRowsShown = shown;
    advancedRowsButton->setToggleState (shown, juce::dontSendNotification);
    updateControlStripVisibility();
    updateEvidenceViewVisibility();
    layoutControlStrip();
    layoutEvidenceView();
    repaint();
}

// If the model hasn't asked for a snapshot yet, it is told to refresh the evidence now, so opening
// the view early isn't left waiting for that request. updateEvidenceViewVisibility has the last
// word and clears the flag again when the card is collapsed or the graph is off.
void WaveformAdaptTimelineOverlay::setEvidenceShown (bool shown)
{
    evidenceShown = shown;
    if (evidenceShown && ! model.wasSnapshotRequested())
        model.refreshEvidenceSnapshot();
    updateEvidenceViewVisibility();
    repaint();
}

// Hands the model's evidence to the view. Translation keys are passed, not translated texts. The
// lane vectors are copied into the records, so the view doesn't depend on the model's data
// afterwards. The titles table has three entries and is indexed by lane, so a fourth evidence lane
// would need a fourth pair.
void WaveformAdaptTimelineOverlay::showSnapshot()
{
    static const char* const titles[3][2] = { { "timeline_evidence_lane_a_title", "timeline_evidence_lane_a_subtitle" },
                                              { "timeline_evidence_lane_b_title", "timeline_evidence_lane_b_subtitle" },
                                              { "timeline_evidence_lane_c_title", "timeline_evidence_lane_c_subtitle" } };
    std::vector<TimelineEvidenceComponent::PassEvidence> records;
    const auto& lanes = model.getEvidence();
    for (size_t i = 0; i < lanes.size(); ++i)
        records.push_back ({ titles[i][0], titles[i][1], lanes[i].rmsDriveDb, lanes[i].rmsAcceleration, lanes[i].momentaryDriveDb,
                             lanes[i].momentaryAcceleration });
    evidenceView->setPassEvidence (records);
}

// Makes the buttons and the panel's edge follow the model. No toggle change here notifies, so it
// can run inside a click handler or from paint without setting off another click.
void WaveformAdaptTimelineOverlay::syncChevron()
{
    const auto collapsed = model.isCollapsed();
    collapseButton->setToggleState (collapsed, juce::dontSendNotification);
    // Runs from paint too: the icon is parsed (and the button repainted) only when it changes.
    if (chevronShowsCollapsed != (collapsed ? 1 : 0))
    {
        chevronShowsCollapsed = collapsed ? 1 : 0;
        collapseButton->setIconFromSvg (collapsed ? chevronUpSvg() : chevronDownSvg());
    }
    advancedRowsButton->setToggleState (model.advancedRowsShown, juce::dontSendNotification);
    controlStripPanel->setAttachedBelowTimeline (! collapsed);
}

//==============================================================================
void WaveformAdaptTimelineOverlay::updateControlStripVisibility()
{
    // Children of a hidden component don't show, so this one call covers the basic band. The
    // advanced rows need their own flag as well, since they can be hidden while the strip stays
    // visible.
    controlStripPanel->setVisible (graphEnabled);
    advancedRowsButton->setToggleState (model.advancedRowsShown, juce::dontSendNotification);
    const auto shown = graphEnabled && model.advancedRowsShown;
    for (size_t i = 4; i < sliderRows.size(); ++i)
        sliderRows[i].row->setVisible (shown);
    baselineDropdownRow->setVisible (shown);
    shadowModeDropdownRow->setVisible (shown);
    clampToggle->setVisible (shown);
}

// The place where evidenceShown is settled. A collapsed card or a disabled graph clears it rather
// than just hiding the view, so expanding the card again starts with the plot and not with old
// evidence.
void WaveformAdaptTimelineOverlay::updateEvidenceViewVisibility()
{
    if (! graphEnabled || model.isCollapsed())
    {
        evidenceShown = false;
        evidenceView->setVisible (false);
        evidenceToggleButton->setVisible (false);
    }
    else
    {
        evidenceView->setVisible (evidenceShown);
        evidenceToggleButton->setVisible (true);
    }
    evidenceToggleButton->setToggleState (evidenceShown, juce::dontSendNotification);
}

// The readout and the three buttons get the room they need before the four slider rows share the rest, as
// long as each row keeps the room its widest value needs; a narrower strip gives up the readout's state word,
// then the reset button, then the advanced rows' one (the buttons' layout below leaves out what has no room).
AdaptControlStrip::Grid WaveformAdaptTimelineOverlay::basicBandColumns (int width, int height) const
{
    // All four basic rows must be able to show their widest value, so the one needing most sets
    // the limit.
    auto rowNeed = 0;
    for (size_t i = 0; i < 4; ++i)
        rowNeed = std::max (rowNeed, sliderRows[i].row->widestValueWidth());
    constexpr auto powerAndGap = 24 + 5;
    // The buttons may run past their column into the panel's right margin.
    constexpr auto rightMargin = 8;
    AdaptControlStrip::Grid grid;
    // The widths stand for three buttons (28 + 28 + 30 = 86), for two without the reset button (28
    // + 30 = 58) and for the collapse button alone (30). Each is tried with the state word first
    // and then without it, which makes up to six splits. The first that leaves a row enough room
    // wins.
    for (const auto buttons : { 86, 58, 30 })
        for (const auto withStateWord : { true, false })
        {
            grid = AdaptControlStrip::splitBasicBand (8, 5, width, height, powerAndGap + summaryReadout->neededWidth (withStateWord),
                                                      buttons - rightMargin);
            if (grid[1].getWidth() >= rowNeed)
                return grid;
        }
    // Reached when even the smallest request leaves the rows too narrow. The last split, with one
    // button and no state word, is then used as it is.
    return grid;
}

void WaveformAdaptTimelineOverlay::layoutControlStrip()
{
    const auto W = getWidth(), H = getHeight();
    // The top edge of the card, by the same formula as in cardBounds and layoutEvidenceView. At a
    // height of 400 the top is 330 / 2 + 40 = 205, and 400 - 32 - 205 = 163 pixels remain for card
    // and strip.
    const auto top = (H - 70) * 0.5 + 40.0;
    const auto referenceHeight = (double) H - 32.0 - top;
    // A view too low for the strip below the transport and peak-table row leaves the strip out rather
    // than lay it over that row.
    constexpr int transportRowBottom = 82, gap = 4;
    const auto panel = AdaptControlStrip::panelBounds (W, H, model.advancedRowsShown);
    // Empty bounds take the strip away without touching its visible flag, so it returns by itself
    // when the view grows. hitTest then ignores it too, as an empty rectangle contains no point.
    if (W < 80 || H < 91 || W - 79 <= 0 || referenceHeight <= 0.0 || panel.getY() < transportRowBottom + gap)
    {
        controlStripPanel->setBounds (0, 0, 0, 0);
        return;
    }
    controlStripPanel->setBounds (panel);
    controlStripPanel->setAttachedBelowTimeline (! model.isCollapsed());

    // The strip has 8 pixels of margin on either side, which leaves o for content. The basic band
    // takes the first 50 pixels at most, or the whole panel if that is lower, and the advanced
    // bands share the rest.
    const auto pw = controlStripPanel->getWidth(), ph = controlStripPanel->getHeight();
    const auto o = pw - 16, t = std::min (ph, 50);
    if (o <= 0 || t - 10 < 1)
        return;

    const auto basic = basicBandColumns (o, t - 10);
    {
        auto col = basic[0];
        // The toggle keeps its full 24 pixels even in a narrower column and is centred over it. In
        // a column of 20 it starts 2 pixels further left. The readout begins after the 5 pixel
        // gap, as far as the column has room for one.
        const auto s = std::min (col.getWidth(), 24);
        powerToggle->setBounds (col.getX() - (24 - s) / 2, col.getY() + (col.getHeight() - 24) / 2, 24, 24);
        col.removeFromLeft (s);
        const auto g = std::min (col.getWidth(), 5);
        summaryReadout->setBounds (col.getX() + g, col.getY(), col.getWidth() - g, col.getHeight());
    }
    for (size_t i = 0; i < 4; ++i)
        sliderRows[i].row->setBounds (basic[i + 1]);
    {
        const auto col = basic[5];
        const auto c = col.getY() + col.getHeight() / 2;
        const auto x = (double) col.getX();
        // The three buttons may run past their column up to the panel's edge; a narrower strip keeps the
        // collapse button, then the advanced rows' one, rather than let them run out of the panel.
        const auto room = pw - col.getX();
        if (room >= 86)
        {
            // Free width in the column is split into four equal gaps. With 106 pixels the gap is
            // (106 - 86) / 4 = 5, so the buttons start at 5, 38 and 71, and the last ends at 101.
            // If the column is narrower than the buttons, the gap is zero and they run on into the
            // margin.
            const auto a = std::max ((col.getWidth() - 86) * 0.25, 0.0);
            resetButton->setBounds ((int) std::nearbyint (x + a), c - 14, 28, 28);
            advancedRowsButton->setBounds ((int) std::nearbyint (x + 2.0 * a + 28.0), c - 14, 28, 28);
            collapseButton->setBounds ((int) std::nearbyint (x + 3.0 * a + 56.0), c - 15, 30, 30);
        }
        else
        {
            // With 60 pixels of room the advanced-row button starts at 0 and the collapse button
            // at 28, ending at 58. Buttons without room get empty bounds, because otherwise they
            // would keep their place from an earlier, wider layout.
            const auto keepAdvanced = room >= 58;
            resetButton->setBounds ({});
            advancedRowsButton->setBounds (keepAdvanced ? juce::Rectangle<int> (col.getX(), c - 14, 28, 28) : juce::Rectangle<int>());
            collapseButton->setBounds (room >= 30 ? juce::Rectangle<int> (col.getX() + (keepAdvanced ? 28 : 0), c - 15, 30, 30)
                                                  : juce::Rectangle<int>());
        }
    }

    const auto r = ph - t;
    // Each advanced band takes up to 40 pixels of what the one above it left over. A panel of 170
    // has 120 below the basic band and so gets three full bands, while a panel of 50 gets none.
    const auto h1 = std::min (r, 40), h2 = std::min (r - h1, 40), h3 = std::min (r - h1 - h2, 40);
    if (h1 > 0)
    {
        const auto y1 = t + 5;
        const auto F = std::max (h1 - 10, 0);
        const auto grid = AdaptControlStrip::splitStripColumns (8, y1, o, F);
        // G is the width of two strip columns with the gap between them, and each drop-down gets
        // that much. The width left over goes half to the clamp button in the middle and about a
        // quarter to each outer side.
        const auto G = grid[1].getX() - grid[0].getX() + grid[1].getWidth();
        const auto spare = std::max (o - 2 * G, 0);
        auto x = 8 + spare / 4;
        // K is the width still available and shrinks as each part is placed, so nothing is given
        // more than is left. With o = 500 and G = 195, spare is 110, so x starts at 35 and K at
        // 472. The baseline list then stands at 35, the clamp button at 245 and the shadow list at
        // 285.
        auto K = std::max (std::max (o - spare / 4, 0) - (int) std::ceil ((spare % 4) / 2.0), 0);
        const auto s1 = std::min (K, G);
        baselineDropdownRow->setBounds (x + (s1 - G) / 2, y1 + (F - 30) / 2, G, 30);
        x += s1;
        K -= s1;
        const auto s2 = std::min (K, spare / 2);
        clampToggle->setBounds (x + (s2 - 25) / 2, y1 + (F - 25) / 2, 25, 25);
        x += s2;
        K -= s2;
        const auto s3 = std::min (K, G);
        shadowModeDropdownRow->setBounds (x + (s3 - G) / 2, y1 + (F - 30) / 2, G, 30);
    }
    if (h2 > 0)
    {
        // The second band holds rows 4 to 8 and the third band rows 9 to 13, in the order of
        // AdaptControlStrip::sliderRows().
        const auto rows = AdaptControlStrip::layoutFiveRows ({ 0, t + h1, pw, h2 });
        for (size_t i = 0; i < 5; ++i)
            sliderRows[4 + i].row->setBounds (rows[i]);
    }
    if (h3 > 0)
    {
        const auto rows = AdaptControlStrip::layoutFiveRows ({ 0, t + h1 + h2, pw, h3 });
        for (size_t i = 0; i < 5; ++i)
            sliderRows[9 + i].row->setBounds (rows[i]);
    }
}

// Puts the evidence view over the card area, and its button near the bottom centre of it.
// Visibility isn't touched here. If there is no room, both get empty bounds, so they can neither
// be seen nor hit.
void WaveformAdaptTimelineOverlay::layoutEvidenceView()
{
    const auto W = getWidth(), H = getHeight();
    const auto empty = [this]
    {
        evidenceView->setBounds (0, 0, 0, 0);
        evidenceToggleButton->setBounds (0, 0, 0, 0);
    };
    if (W < 80 || H < 91)
        return empty();
    const auto t = (H - 70) * 0.5 + 40.0;
    const auto A = (double) W - 79.0;
    auto V = (double) H - 32.0 - t;
    if (A <= 0.0 || V <= 0.0)
        return empty();
    // Leaves out the space the control strip covers, as cardBounds does. The min keeps the result
    // from going below zero, and a height of exactly zero ends the layout in the next step.
    V -= std::min (V, model.advancedRowsShown ? 170.0 : 50.0);
    if (V <= 0.0)
        return empty();
    // At 800 by 600 with the advanced rows closed, t is 305, A is 721 and V is 263 - 50 = 213. The
    // view then lies at (67, 307) with a size of 721 by 209, and the button at (415, 485).
    evidenceView->setBounds (67, juce::roundToInt (t + 2.0), juce::roundToInt (A), juce::roundToInt (std::max (0.0, V - 4.0)));
    evidenceToggleButton->setBounds (juce::roundToInt (67.0 + A / 2.0 - 12.5), (int) (t + V - 33.0), 25, 25);
}

// A row holds a full and a compact label, the latter under the same key with "_compact" added. If
// that gives an empty text, the full label stands in. resized is called by hand because new
// strings alone don't make a component lay itself out again.
void WaveformAdaptTimelineOverlay::refreshControlSliderLabels()
{
    for (auto& binding : sliderRows)
    {
        const juce::String key (binding.spec->labelKey);
        const auto full = keyText (key);
        const auto compact = keyText (key + "_compact");
        binding.row->fullLabelText = full;
        binding.row->compactLabelText = compact.isNotEmpty() ? compact : full;
        binding.row->resized();
    }
}

void WaveformAdaptTimelineOverlay::applyControlTooltips()
{
    namespace TS = TooltipStrings;
    const auto tip = [this] (const char* const* table) { return TS::getTooltipText (table, valueTreeState); };
    setTooltip (tip (TS::adapt_timeline_panel));
    controlStripPanel->setTooltip (tip (TS::adapt_timeline_panel));
    powerToggle->setTooltip (tip (TS::adapt_timeline_power));
    summaryReadout->setTooltip (tip (TS::adapt_timeline_hold_drive));
    resetButton->setTooltip (tip (TS::adapt_timeline_reset));
    advancedRowsButton->setTooltip (tip (TS::adapt_timeline_advanced));
    collapseButton->setTooltip (tip (TS::adapt_timeline_caret));
    // This method first runs from setupControlStrip, before setupEvidenceView has made the button.
    // On later runs, after a change of language, the button exists and gets its text here.
    if (evidenceToggleButton != nullptr)
        evidenceToggleButton->setTooltip (tip (TS::adapt_timeline_evidence));
    clampToggle->setTooltip (tip (TS::adapt_timeline_clamp_mode));
    // The order matches the slider rows one by one, and the loop below runs over sliderRows. A new
    // row therefore needs an entry at the same position here.
    static const std::array<const char* const*, 14> rowTips { TS::adapt_target_percent, TS::adapt_bend, TS::adapt_gr_evals, TS::timeline_max_drive,
                                                              TS::adapt_gr_db, TS::timeline_peak_threshold, TS::timeline_ramp, TS::timeline_eval,
                                                              TS::timeline_vel_floor, TS::adapt_weight_a1_momentary, TS::adapt_weight_b_rms,
                                                              TS::adapt_weight_b_momentary, TS::adapt_weight_c_rms, TS::adapt_weight_c_momentary };
    for (size_t i = 0; i < sliderRows.size(); ++i)
        sliderRows[i].row->setTooltip (tip (rowTips[i]));
    // The baseline drop-down describes the baseline length (not the song-change threshold).
    baselineDropdownRow->setTooltip (tip (TS::adapt_baseline));
    shadowModeDropdownRow->setTooltip (tip (TS::adapt_shadow_mode));
}

// Works out which list was used, then writes the value at the chosen index as a single complete
// gesture. An unknown source, or an index outside the values, for instance when nothing is
// selected, leaves the parameters alone.
void WaveformAdaptTimelineOverlay::dropdownChanged (RoundedDropDownContainer* source, int index)
{
    AdvancedDropdownRow* row = nullptr;
    if (source == baselineDropdownRow->dropdown.get())
        row = baselineDropdownRow.get();
    else if (source == shadowModeDropdownRow->dropdown.get())
        row = shadowModeDropdownRow.get();
    if (row == nullptr || index < 0 || index >= (int) row->itemValues.size())
        return;
    if (auto* p = valueTreeState.getParameter (row->parameterId))
        StripParameterEdit (p).writeOnce (row->itemValues[(size_t) index]);
}

// Shows the entry nearest to the parameter, since the parameter may hold a value that isn't in the
// list. The strict comparison keeps the earlier entry on a tie, so 4000 selects 3000 and not 5000.
// Selecting without a notification means the parameter isn't rounded to the entry shown.
void WaveformAdaptTimelineOverlay::syncAdvancedDropdowns()
{
    for (auto* row : { baselineDropdownRow.get(), shadowModeDropdownRow.get() })
    {
        if (row == nullptr || row->itemValues.empty())
            continue;
        auto* p = valueTreeState.getParameter (row->parameterId);
        if (p == nullptr)
            continue;
        const auto v = p->convertFrom0to1 (p->getValue());
        size_t k = 0;
        for (size_t i = 1; i < row->itemValues.size(); ++i)
            if (std::abs (row->itemValues[i] - v) < std::abs (row->itemValues[k] - v))
                k = i;
        row->dropdown->setSelectedItemIndex ((int) k, juce::dontSendNotification);
    }
}

void WaveformAdaptTimelineOverlay::rebuildAdaptEventLabels()
{
    // The positions are used as fixed indices by statusLines and paintTimeline, so the order
    // mustn't change alone. Note that phase 2 takes label 3 and phase 3 takes label 2.
    static const std::array<const char*, 8> keys { "ramptimeline_event_reramp",      "ramptimeline_phase_hold",
                                                   "ramptimeline_phase_baseline",    "ramptimeline_event_monitor",
                                                   "ramptimeline_event_peak_gate",   "ramptimeline_event_shadow_start",
                                                   "ramptimeline_event_shadow_lane_b", "ramptimeline_event_shadow_prefix" };
    for (size_t i = 0; i < keys.size(); ++i)
        eventLabels[i] = keyText (keys[i]);
}

void WaveformAdaptTimelineOverlay::localeChanged()
{
    // The work touches components, so it goes through MessageThreadCall instead of running
    // directly in whatever thread reports the change. The overlay is passed in as an argument
    // rather than captured.
    MessageThreadCall::run (*this, [] (WaveformAdaptTimelineOverlay& overlay) { overlay.applyLocale(); });
}

// Replaces all translated texts in place. The drop-downs' value lists stay as they are, so the
// keys must come in the order used in setupControlStrip. The selection is synchronised once the
// new texts are in.
void WaveformAdaptTimelineOverlay::applyLocale()
{
    rebuildAdaptEventLabels();
    refreshControlSliderLabels();
    baselineDropdownRow->itemTexts.clear();
    for (auto* k : { "dropdown_baseline_1_sec", "dropdown_baseline_3_sec", "dropdown_baseline_5_sec", "dropdown_baseline_10_sec",
                     "dropdown_baseline_15_sec", "dropdown_baseline_30_sec", "dropdown_baseline_60_sec" })
        baselineDropdownRow->itemTexts.add (keyText (k));
    baselineDropdownRow->setLabelText (keyText ("dropdown_baseline"));
    shadowModeDropdownRow->itemTexts = juce::StringArray { keyText ("dropdown_shadow_fast"), keyText ("dropdown_shadow_slow") };
    shadowModeDropdownRow->setLabelText (keyText ("dropdown_shadow_mode"));
    syncAdvancedDropdowns();
    applyControlTooltips();
    // The readout's words in the new language may need another division of the strip.
    layoutControlStrip();
    // The strip keeps a cached picture of itself, which a repaint of the overlay leaves as it was.
    controlStripPanel->repaint();
    repaint();
}

// The strip is buffered as an image, so it needs a repaint of its own to take on new colours.
// Repainting the overlay alone would show the old picture again.
void WaveformAdaptTimelineOverlay::refreshThemeColours()
{
    for (auto& binding : sliderRows)
        binding.row->applyThemeColours();
    for (auto* row : { baselineDropdownRow.get(), shadowModeDropdownRow.get() })
    {
        row->label.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
        row->dropdown->refreshThemeColours();
    }
    for (auto* b : { powerToggle.get(), resetButton.get(), advancedRowsButton.get(), clampToggle.get(), evidenceToggleButton.get(), collapseButton.get() })
        b->refreshThemeColours();
    controlStripPanel->repaint();
    summaryReadout->repaint();
    evidenceView->refreshThemeColours();
    repaint();
}

//==============================================================================
juce::String WaveformAdaptTimelineOverlay::analyzingText() const
{
    return LocaleStrings::getLocalizedText (LocaleStrings::adapt_timeline_status_analyzing, valueTreeState);
}

float WaveformAdaptTimelineOverlay::maxDriveDb() const
{
    // The lower limit of 1 keeps the vertical scale usable, since paintTimeline divides by this
    // value.
    return std::max (1.0f, parameterValue (valueTreeState, "adaptMaxDriveDb", 12.0f));
}

// Mouse events over the plot fall through to what lies beneath. JUCE asks the parent before its
// children, so the areas of the strip, the evidence button and the evidence view must answer true
// here, or those children could not be reached.
bool WaveformAdaptTimelineOverlay::hitTest (int x, int y)
{
    if (! graphEnabled)
        return false;
    if (controlStripPanel->getBounds().contains (x, y))
        return true;
    if (evidenceToggleButton->isVisible() && evidenceToggleButton->getBounds().contains (x, y))
        return true;
    return evidenceView->isVisible() && evidenceView->getBounds().contains (x, y);
}

void WaveformAdaptTimelineOverlay::resized()
{
    layoutControlStrip();
    layoutEvidenceView();
}

// At 800 by 600 the card starts at y = 305 with 263 pixels down to the bottom margin. The strip's
// share leaves a height of 213, or 93 with the advanced rows open. Subtracting the smaller of the
// two numbers keeps the height from becoming negative in a low view.
juce::Rectangle<float> WaveformAdaptTimelineOverlay::cardBounds() const
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto top = 40.0f + (H - 70.0f) / 2.0f;
    const auto h0 = H - 32.0f - top;
    const auto reserve = model.advancedRowsShown ? 170.0f : 50.0f;
    return { 67.0f, top, W - 79.0f, h0 - std::min (h0, reserve) };
}

// Empty when no plot is scrolling. Otherwise the rectangle is rounded outwards, so that pixels the
// card covers in part are included.
juce::Rectangle<int> WaveformAdaptTimelineOverlay::scrollingArea() const
{
    if (! graphEnabled || model.isCollapsed())
        return {};
    return cardBounds().getSmallestIntegerContainer();
}

juce::StringArray WaveformAdaptTimelineOverlay::statusLines() const
{
    const auto& s = model.getLatestSample();
    juce::StringArray lines;
    // The phase arrives as a float and is rounded before the comparison. Values up to 0 give the
    // ramp label, 1 the hold label and 2 the monitor label, while anything else counts as
    // baseline.
    const auto phase = std::round (s.phase);
    const auto& phaseText = phase <= 0.0f ? eventLabels[0] : phase == 1.0f ? eventLabels[1] : phase == 2.0f ? eventLabels[3] : eventLabels[2];
    lines.add (LocaleStrings::getLocalizedText (LocaleStrings::ramptimeline_status_phase, valueTreeState) + phaseText);
    lines.add (LocaleStrings::getLocalizedText (LocaleStrings::ramptimeline_status_drive, valueTreeState) + juce::String (s.value1, 1) + "dB");
    static const std::array<const char*, 8> rewindKeys { "ramptimeline_rewind_idle", "ramptimeline_rewind_requested",
                                                         "ramptimeline_rewind_active", "ramptimeline_rewind_ready",
                                                         "ramptimeline_rewind_applied", "ramptimeline_rewind_blocked_no_commit",
                                                         "ramptimeline_rewind_blocked_no_history", "ramptimeline_rewind_skipped_invalid" };
    // Values outside 1 to 7 fall back to the idle text at index 0, which also keeps the array
    // access in range.
    const auto rewind = rewindKeys[(size_t) ((s.timelineSource >= 1 && s.timelineSource <= 7) ? s.timelineSource : 0)];
    lines.add (keyText ("ramptimeline_status_rewind") + keyText (rewind));

    const auto& d = model.getLatchedLaneDrive();
    auto anyLatched = false;
    for (auto v : d)
        anyLatched = anyLatched || std::abs (v) > 1.0e-4f;
    // The lane figures are added while a session or lane B is at work, and also afterwards for as
    // long as a latched drive differs from zero, so the last result remains readable.
    if (s.analysisActive != 0 || s.laneBWarming != 0 || s.laneBRamping != 0 || model.isSessionActive() || anyLatched)
    {
        // The order is the one given by the "[am, br, bm, cr, cm]" line and must match that of the
        // latched drives, because the two are multiplied index by index below.
        const std::array<float, 5> w { std::clamp (parameterValue (valueTreeState, "adaptWeightA1Momentary", 1.0f), 0.0f, 2.0f),
                                       std::clamp (parameterValue (valueTreeState, "adaptWeightBRms", 0.7f), 0.0f, 2.0f),
                                       std::clamp (parameterValue (valueTreeState, "adaptWeightBMomentary", 1.0f), 0.0f, 2.0f),
                                       std::clamp (parameterValue (valueTreeState, "adaptWeightCRms", 1.5f), 0.0f, 2.0f),
                                       std::clamp (parameterValue (valueTreeState, "adaptWeightCMomentary", 1.0f), 0.0f, 2.0f) };
        auto sum = 0.0f;
        for (auto v : w)
            sum += v;
        // Keeps the division defined when all five weights are set to zero. The contributions and
        // the average then come out as zero.
        sum = std::max (sum, 1.0e-4f);
        std::array<float, 5> c {};
        auto average = 0.0f;
        for (size_t i = 0; i < 5; ++i)
        {
            // Each contribution is the lane's share of the weighted mean, so they add up to the
            // average. With the fallback weights the sum is 5.2. If every lane has a drive of 6,
            // the shares are about 1.2, 0.8, 1.2, 1.7 and 1.2, and the average is 6.0.
            c[i] = w[i] * d[i] / sum;
            average += c[i];
        }
        lines.add ("drv " + Card::formatFloatArray (d, 1));
        lines.add ("[am, br, bm, cr, cm]");
        lines.add ("wgt " + Card::formatFloatArray (w, 2));
        lines.add ("con " + Card::formatFloatArray (c, 1) + " avg=" + juce::String (average, 1));
    }
    // Warming up takes precedence, so the evaluation count appears once that is over and the lane
    // is ramping.
    if (s.laneBWarming != 0)
        lines.add ("LaneB: " + LocaleStrings::getLocalizedText (LocaleStrings::status_shadow_wait, valueTreeState));
    else if (s.laneBRamping != 0)
        lines.add ("ev=" + juce::String ((int) s.evaluationCount));
    return lines;
}

// Writes one line per 11 pixels and drops those that no longer fit, instead of squeezing them. A
// plot 60 pixels high has room for 48, which gives four lines.
void WaveformAdaptTimelineOverlay::drawStatusReadout (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto lines = statusLines();
    g.setFont (juce::Font (10.0f));
    g.setColour (AT::DIAG_TEXT);
    const auto lineWidth = std::min (std::max (plot.getWidth() - 16.0f, 0.0f), 360.0f);
    auto room = std::max (plot.getHeight() - 12.0f, 0.0f);
    for (int i = 0; i < lines.size() && room >= 11.0f; ++i)
    {
        const auto area = juce::Rectangle<float> (plot.getX() + 8.0f, plot.getY() + 6.0f + 11.0f * (float) i, lineWidth, 11.0f).toNearestInt();
        g.drawFittedText (lines[i], area, juce::Justification::centredLeft, 1);
        room -= 11.0f;
    }
}

void WaveformAdaptTimelineOverlay::drawDevelopmentNotice (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto x = plot.getX(), y = plot.getY(), w = plot.getWidth(), h = plot.getHeight();
    if (w < 120.0f || h < 40.0f)
        return;
    // The title ends 21 pixels left of the plot's centre and the subtitle starts 21 pixels right
    // of it. That gap of 42 leaves space for the 25 pixel evidence button, which is centred on the
    // same point. At a width of 400 each box is 173 wide.
    const auto boxWidth = w / 2.0f - 27.0f;
    if (boxWidth <= 20.0f)
        return;
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (AT::TRACE_DRIVE.withAlpha ((juce::uint8) 0xF2));
    g.drawText (keyText ("adapt_timeline_dev_notice_title"), juce::Rectangle<float> (x + 6.0f, y + h - 25.0f, boxWidth, 25.0f),
                juce::Justification::centredRight, true);
    g.setFont (juce::Font (10.0f));
    g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xE6));
    g.drawText (keyText ("adapt_timeline_dev_notice_subtitle"), juce::Rectangle<float> (x + w / 2.0f + 21.0f, y + h - 25.0f, boxWidth, 25.0f),
                juce::Justification::centredLeft, true);
}

void WaveformAdaptTimelineOverlay::paint (juce::Graphics& g)
{
    const auto W = getWidth(), H = getHeight();
    const auto card = cardBounds();
    // Below this size the model isn't asked about collapsing and nothing is drawn. The limits on W
    // and H are those of the layout methods.
    if (! graphEnabled || W < 80 || H < 91 || W - 79 <= 4 || (float) H - 32.0f - (40.0f + ((float) H - 70.0f) / 2.0f) <= 0.0f
        || card.getHeight() <= 20.0f)
        return;

    // The model may collapse the card at this point, outside any sample or click. The strip and
    // evidence view are brought into line at once, so that this picture already matches the new
    // state.
    const auto wasCollapsed = model.isCollapsed();
    model.checkAutoCollapse();
    if (wasCollapsed != model.isCollapsed())
    {
        updateControlStripVisibility();
        updateEvidenceViewVisibility();
        layoutControlStrip();
        layoutEvidenceView();
        summaryReadout->repaint();
    }
    syncChevron();
    updateEvidenceViewVisibility();
    layoutEvidenceView();

    // A collapsed card is still drawn while the view is paused, so the history can be looked at.
    // The plot is left out when the evidence view lies over the same area.
    const auto showCard = (! model.isCollapsed() || viewPaused) && ! (evidenceShown && evidenceView->isVisible());
    if (showCard)
        paintTimeline (g);
}

// The number of points to draw is the smallest of the columns in the window, the columns in the
// history and the plot's width in pixels. At 48,000 Hz a column spans 1,024 samples, so 10 seconds
// are 469 columns. With 300 recorded and 250 pixels available, 250 are drawn. An unknown rate is
// treated like 48,000 Hz.
int WaveformAdaptTimelineOverlay::drawnColumns (double visible, double rate, int historyColumns, float plotWidth)
{
    const auto cps = rate > 0.0 ? rate / 1024.0 : 46.875;
    const auto windowColumns = columnsFor (std::clamp (visible, 0.5, 60.0), cps);
    return std::min (std::min (windowColumns, historyColumns), std::max (1, juce::roundToInt (plotWidth)));
}

juce::StringArray WaveformAdaptTimelineOverlay::driveTickLabels (float maxDriveDb)
{
    // Five labels from zero to the maximum share one format. A maximum of 12 gives whole steps of
    // 3 and labels without decimals, while 10 gives steps of 2.5, so all of them get one decimal.
    const auto step = maxDriveDb / 4.0f;
    const auto decimals = std::abs (step - std::round (step)) > 0.01f ? 1 : 0;
    juce::StringArray labels;
    for (int k = 0; k <= 4; ++k)
        labels.add (juce::String ((float) k * step, decimals));
    return labels;
}

void WaveformAdaptTimelineOverlay::paintTimeline (juce::Graphics& g)
{
    const auto card = cardBounds();
    const auto plot = card.reduced (8.0f).withWidth (std::max (0.0f, card.getWidth() - 16.0f)).withHeight (std::max (0.0f, card.getHeight() - 16.0f));
    const auto innerTop = plot.getY(), innerRight = plot.getRight(), innerBottom = plot.getBottom();
    const auto pixelColumns = std::max (1, juce::roundToInt (plot.getWidth()));
    const auto maxDrive = maxDriveDb();
    const auto cps = sampleRate > 0.0 ? sampleRate / 1024.0 : 46.875;
    const auto windowColumns = columnsFor (std::clamp (visibleSeconds, 0.5, 60.0), cps);
    // A live view ignores the scroll offset. The cap at the buffer's capacity keeps the ring index
    // further down from going negative.
    const auto offsetColumns = std::min (viewPaused ? columnsFor (scrollOffsetSeconds, cps) : 0, AdaptTimelineModel::capacity);
    const auto yOf = [&] (float v) { return innerBottom - std::clamp (v / maxDrive, 0.0f, 1.0f) * plot.getHeight(); };

    int K = 0, n = 0;
    int64_t firstFrame = 0, lastFrame = 0;
    {
        // The history is shared, so it is copied into the scratch buffers under the lock and the
        // long drawing work happens after the lock is released.
        std::unique_lock<std::mutex> lock (model.getHistoryMutex());
        // K counts the history columns the window spans, and n the points drawn for them. As n is
        // also limited by the pixel width, it is at most K.
        K = std::min (windowColumns, model.getHistoryColumnCount());
        n = drawnColumns (visibleSeconds, sampleRate, model.getHistoryColumnCount(), plot.getWidth());
        // One column can't make a line. The card then shows a plain grid, and after a finished
        // analysis a level line at the latest drive.
        if (K <= 1)
        {
            Card::fillTopRoundedPanelGradient (g, card);
            {
                juce::Graphics::ScopedSaveState saved (g);
                Card::reduceClipToRoundedBounds (g, plot);
                Card::fillSubtleInsetPanel (g, plot);
                g.setColour (AT::TRACK_LINE_SUBTLE.withAlpha ((juce::uint8) 0x94));
                for (int k = 0; k <= 4; ++k)
                    g.fillRect (plot.getX(), (float) (int) (plot.getY() + (float) k * plot.getHeight() / 4.0f), plot.getWidth(), 1.0f);
                if (model.isAnalysisComplete())
                {
                    g.setColour (AT::TRACE_DRIVE.withAlpha ((juce::uint8) 0xDB));
                    g.fillRect (plot.getX(), yOf (model.getLatestSample().value1), plot.getWidth(), 1.0f);
                }
            }
            g.setGradientFill (Card::createSubtleBorderGradient (card));
            Card::drawTopRoundedPanelBorder (g, card);
            drawStatusReadout (g, plot);
            drawDevelopmentNotice (g, plot);
            return;
        }

        const auto cap = AdaptTimelineModel::capacity;
        // Covers n in every case, as n is the same minimum with the history length added. The
        // buffers grow together and aren't shrunk, so entries from n onwards may be left over from
        // an earlier paint, and every loop must stop at n.
        const auto need = (size_t) std::min (std::max (windowColumns, 1), pixelColumns);
        if (scratchDrive.size() < need)
        {
            scratchDrive.resize (need);
            scratchPhase.resize (need);
            for (auto& v : scratchLaneDrive)
                v.resize (need);
            for (auto& v : scratchLaneAccel)
                v.resize (need);
        }
        // The slot after the last visible column. Adding the capacity before the modulo keeps the
        // result positive. With a capacity of, say, 1000, a write index of 10, an offset of 30 and
        // K = 100, end is 980 and start is 880.
        const auto end = (model.getHistoryWriteIndex() - offsetColumns + cap) % cap;
        const auto start = (end - K + cap) % cap;
        firstFrame = model.getFrameIndex (start);
        lastFrame = model.getFrameIndex ((end - 1 + cap) % cap);
        const auto step = (double) K / (double) n;
        for (int i = 0; i < n; ++i)
        {
            // Picks the last column of each group rather than an average. With K = 6 and n = 3 the
            // step is 2 and columns 1, 3 and 5 are taken, so the newest column is among them. The
            // clamp guards against rounding at the ends.
            const auto s = std::clamp ((int) std::floor ((i + 1) * step) - 1, 0, K - 1);
            const auto slot = (start + s) % cap;
            scratchDrive[(size_t) i] = model.getDrive (slot);
            scratchPhase[(size_t) i] = AdaptTimelineModel::phaseIndex (model.getPhase (slot));
            for (int lane = 0; lane < 6; ++lane)
            {
                scratchLaneDrive[(size_t) lane][(size_t) i] = model.getLaneDrive (lane, slot);
                scratchLaneAccel[(size_t) lane][(size_t) i] = model.getLaneAccel (lane, slot);
            }
        }
        scratchEvents = model.getEvents();
    }
    // Happens when the plot is just one pixel wide, where no line can be drawn.
    if (n < 2)
        return;

    const auto d = (float) n;
    // The width is divided by n and not by n - 1, so the last point lies one step short of the
    // right edge. The phase bands make up for this by stretching the last band to the edge.
    const auto xOf = [&] (int i) { return plot.getX() + (float) i * plot.getWidth() / d; };

    Card::fillTopRoundedPanelGradient (g, card);
    {
        juce::Graphics::ScopedSaveState saved (g);
        Card::reduceClipToRoundedBounds (g, plot);
        Card::fillSubtleInsetPanel (g, plot);

        // Phase bands.
        static const std::array<juce::Colour*, 4> phaseColours { &AT::PHASE_RAMP_BG, &AT::PHASE_HOLD_BG, &AT::PHASE_MONITOR_BG, &AT::PHASE_BASELINE_BG };
        // Neighbouring columns of the same phase are merged into one rectangle, which avoids seams
        // and saves fills. For phases 1, 1, 1, 2 the first pass covers columns 0 to 2 and the
        // second starts at 3.
        for (int m = 0; m < n;)
        {
            int i = m + 1;
            while (i < n && scratchPhase[(size_t) i] == scratchPhase[(size_t) m])
                ++i;
            const auto x0 = xOf (m), x1 = i < n ? xOf (i) : innerRight;
            // The table holds pointers to the theme colours, so although it is static, the current
            // colour is read at each paint.
            g.setColour (*phaseColours[(size_t) std::clamp (scratchPhase[(size_t) m], 0, 3)]);
            g.fillRect (x0, plot.getY(), std::max (1.0f, x1 - x0), plot.getHeight());
            m = i;
        }

        g.setColour (AT::TRACK_LINE_SUBTLE);
        g.fillRect (plot.getX(), (float) (int) (plot.getY() + plot.getHeight() / 2.0f), plot.getWidth(), 1.0f);

        // Acceleration traces.
        const auto reach = std::clamp (0.16f * plot.getHeight(), 5.0f, 14.0f);
        // Acceleration is drawn as an offset from the lane's own drive line, upwards when positive
        // and downwards when negative. The greatest offset is 16 percent of the plot height, held
        // between 5 and 14 pixels.
        for (const auto& style : laneStyles())
        {
            juce::Path rising, falling;
            int lastSign = 0;
            const auto& drive = scratchLaneDrive[(size_t) style.lane];
            const auto& accel = scratchLaneAccel[(size_t) style.lane];
            for (int i = 0; i < n; ++i)
            {
                const auto v = drive[(size_t) i], a = accel[(size_t) i];
                // Written as negated comparisons so that a NaN is skipped as well. Resetting the
                // sign makes the next valid point start a new segment, so gaps aren't bridged by a
                // line.
                if (! (v > 0.01f) || ! (std::abs (a) >= 0.015f))
                {
                    lastSign = 0;
                    continue;
                }
                // The square root lifts small values so that they can be seen. With a reach of 14,
                // an acceleration of 0.04 moves the trace by 2.8 pixels and 0.25 by 7. From 1.0 on
                // the offset stays at its limit.
                const auto offset = reach * std::sqrt (std::min (std::abs (a), 1.0f));
                const auto sign = a > 0.0f ? 1 : -1;
                const auto y = std::clamp (sign > 0 ? yOf (v) - offset : yOf (v) + offset, innerTop, innerBottom);
                auto& path = sign > 0 ? rising : falling;
                const auto x = xOf (i) + style.shift;
                // Joins just neighbouring points of the same sign. After a change of sign the
                // other path continues, and a later return must not draw a line across the stretch
                // between.
                if (lastSign == sign)
                    path.lineTo (x, y);
                else
                    path.startNewSubPath (x, y);
                lastSign = sign;
            }
            const auto alpha = byteOf (0.52f * style.alphaFactor);
            const juce::PathStrokeType stroke (style.accelThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
            if (! rising.isEmpty())
            {
                g.setColour (AT::TRACE_ACCEL_POSITIVE.withAlpha (alpha));
                g.strokePath (rising, stroke);
            }
            if (! falling.isEmpty())
            {
                g.setColour (AT::TRACE_ACCEL_NEGATIVE.withAlpha (alpha));
                g.strokePath (falling, stroke);
            }
        }

        // Lane series, dashed.
        for (const auto& style : laneStyles())
        {
            juce::Path path;
            bool inRun = false;
            const auto& drive = scratchLaneDrive[(size_t) style.lane];
            for (int i = 0; i < n; ++i)
            {
                const auto v = drive[(size_t) i];
                // A drive of 0.01 or less counts as no data for the lane, and so does a NaN. The
                // line is interrupted there instead of dropping to the bottom.
                if (! (v > 0.01f))
                {
                    inRun = false;
                    continue;
                }
                if (inRun)
                    path.lineTo (xOf (i), yOf (v));
                else
                    path.startNewSubPath (xOf (i), yOf (v));
                inRun = true;
            }
            if (path.isEmpty())
                continue;
            juce::Path dashed;
            const juce::PathStrokeType stroke (style.thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
            stroke.createDashedStroke (dashed, path, style.dashes.data(), (int) style.dashes.size());
            g.setColour (laneColour (style.lane).withAlpha ((juce::uint8) style.alpha));
            g.strokePath (dashed, stroke);
        }

        // Applied drive.
        juce::Path drivePath;
        for (int i = 0; i < n; ++i)
        {
            if (i == 0)
                drivePath.startNewSubPath (xOf (i), yOf (scratchDrive[0]));
            else
                drivePath.lineTo (xOf (i), yOf (scratchDrive[(size_t) i]));
        }
        // The same path is stroked twice, first wide and translucent and then narrow and opaque,
        // which gives the line a soft halo.
        g.setColour (AT::TRACE_DRIVE.withAlpha ((juce::uint8) 0x40));
        g.strokePath (drivePath, juce::PathStrokeType (4.0f));
        g.setColour (AT::TRACE_DRIVE);
        g.strokePath (drivePath, juce::PathStrokeType (2.0f));
        // Marks the last drawn point. In a paused view that is the end of the visible section, not
        // necessarily the latest value.
        const juce::Point<float> now (xOf (n - 1), yOf (scratchDrive[(size_t) n - 1]));
        g.setColour (TemplateConstantsV2::Text::PRIMARY);
        g.fillEllipse (now.x - 3.0f, now.y - 3.0f, 6.0f, 6.0f);
        g.setColour (AT::TRACE_DRIVE);
        g.fillEllipse (now.x - 2.0f, now.y - 2.0f, 4.0f, 4.0f);

        // Events.
        const juce::Font eventFont (9.0f, juce::Font::bold);
        g.setFont (eventFont);
        // A column covers 1,024 records, so the window is extended back by 1023 from the first
        // column's frame to take in events from that whole column. A first frame of 5119 gives a
        // start of 4096, and the start doesn't go below zero.
        const auto frameStart = firstFrame < 1023 ? (int64_t) 0 : firstFrame - 1023;
        const auto frameSpan = lastFrame - frameStart > 0 ? lastFrame - frameStart : (int64_t) 1;
        const auto newest = (int64_t) model.getHistoryColumnCount() - 1 - offsetColumns;
        const auto oldest = newest - (K - 1);
        for (const auto& e : scratchEvents)
        {
            double fraction = 0.0;
            // Events with a frame index are placed exactly to the record. The others go by their
            // column, which is coarser. Either way an event outside the visible range is skipped,
            // so fraction stays between 0 and 1.
            if (e.hasFrameIndex && lastFrame >= frameStart)
            {
                if (e.frameIndex < frameStart || e.frameIndex > lastFrame)
                    continue;
                fraction = (double) (e.frameIndex - frameStart) / (double) frameSpan;
            }
            else
            {
                if (e.column < oldest || e.column > newest)
                    continue;
                fraction = (double) (e.column - oldest) / (double) std::max (K - 1, 1);
            }
            const auto x = plot.getX() + (float) fraction * plot.getWidth();

            juce::Colour colour;
            juce::String label;
            using Kind = AdaptTimelineModel::AdaptEventKind;
            switch (e.kind)
            {
                case Kind::PhaseChange:
                    colour = AT::EVENT_PHASE;
                    // A hold phase shows the event's own text if it has one, and the general hold
                    // label if that is empty or just a dash.
                    label = e.detail == 0 ? eventLabels[0]
                          : e.detail == 3 ? eventLabels[2]
                          : e.detail == 1 ? (e.label.trim().isNotEmpty() && e.label.trim() != "-" ? e.label.trim() : eventLabels[1])
                                          : eventLabels[3];
                    break;
                case Kind::PeakGate: colour = AT::TRACE_ALERT; label = eventLabels[4]; break;
                case Kind::ShadowStart:
                    colour = e.detail == 1 ? AT::TRACE_LANE_B_RMS : AT::TRACE_LANE_A_RMS;
                    label = e.detail == 1 ? eventLabels[6] : eventLabels[5];
                    break;
                case Kind::ShadowDecision: colour = AT::TRACE_DRIVE; label = eventLabels[7] + e.label; break;
                default: colour = AT::TRACE_LANE_A_MOM; break;
            }
            colour = colour.withAlpha ((juce::uint8) 0x8C);
            g.setColour (colour);
            const auto mx = (float) (int) x;
            // Draws the marker as a dashed line of 3 pixels on and 2 off, with the last dash cut
            // at the plot's bottom.
            for (auto y = plot.getY(); y < innerBottom; y += 5.0f)
                g.fillRect (mx, y, 1.0f, std::min (3.0f, innerBottom - y));

            // Kinds that fall to the default case have no text and end here with just their marker
            // line.
            if (label.isEmpty())
                continue;
            const auto w = (int) std::ceil (eventFont.getStringWidthFloat (label));
            // The text's width is limited to 112 and gets 8 pixels of padding. Longer labels are
            // shortened when drawn.
            const auto bw = w < 8 ? 16 : std::min (w, 112) + 8;
            const auto px = (int) plot.getX();
            // The box is centred on the marker and pushed back inside at the edges. A text of 40
            // pixels gives a box of 48, which for a marker at x = 300 starts at 276.
            const auto bx = ((int) x - bw / 2 < px) ? px : std::min ((int) x - bw / 2, (int) innerRight - bw);
            const auto by = plot.getY() + 1.0f;
            g.setColour (AT::EVENT_LABEL_BG);
            g.fillRoundedRectangle ((float) bx, by, (float) bw, 12.0f, std::min (15.0f, (float) std::min (bw, 12) / 2.0f));
            g.setColour (colour);
            g.fillRect ((float) bx, by, 2.0f, 12.0f);
            g.setColour (AT::EVENT_LABEL_TEXT);
            g.drawText (label, juce::Rectangle<float> ((float) bx + 4.0f, by, (float) bw - 6.0f, 12.0f), juce::Justification::centredLeft, true);
        }
    }

    // The border is drawn after the clip to the plot has been lifted, as it runs along the card's
    // edge outside the plot.
    g.setGradientFill (Card::createSubtleBorderGradient (card));
    Card::drawTopRoundedPanelBorder (g, card);
    drawStatusReadout (g, plot);

    g.setColour (AT::TRACK_LINE_SUBTLE);
    g.fillRect ((float) (int) innerRight, plot.getY(), 1.0f, plot.getHeight());

    {
        juce::Graphics::ScopedSaveState saved (g);
        const auto cy = plot.getY() + plot.getHeight() / 2.0f;
        // Turns the coordinates a quarter turn anticlockwise about the label's centre, so the text
        // reads upwards. The box is therefore as wide as the plot is high. The saved state undoes
        // the turn at the end of the block.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, innerRight - 38.0f, cy));
        g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xE6));
        g.setFont (juce::Font (9.0f, juce::Font::bold));
        g.drawText (keyText ("adapt_timeline_axis_drive"), juce::Rectangle<float> (innerRight - 38.0f - plot.getHeight() / 2.0f, cy - 6.0f, plot.getHeight(), 12.0f),
                    juce::Justification::centred, false);
    }

    g.setFont (juce::Font (14.0f));
    const auto tickLabels = driveTickLabels (maxDrive);
    for (int k = 0; k <= 4; ++k)
    {
        const auto value = (float) k * maxDrive / 4.0f;
        const auto y = (int) yOf (value);
        g.setColour (AT::TRACK_FRAME);
        g.fillRect (innerRight - 9.0f, (float) y, 9.0f, 1.0f);
        // Labels stay inside the plot: the top one is pushed down, the others held above the bottom.
        const auto labelY = y - 9 < (int) innerTop + 1 ? (int) innerTop + 1 : std::min ((int) innerBottom - 19, y - 9);
        g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xF2));
        g.drawText (tickLabels[k], (int) (innerRight - 66.0f), labelY, 54, 18, juce::Justification::topRight, true);
    }

    // With the advanced rows open the card loses another 120 pixels of height, and the legend is
    // left out.
    if (! model.advancedRowsShown)
    {
        const juce::Font legendFont (8.5f, juce::Font::bold);
        g.setFont (legendFont);
        const std::array<std::pair<const char*, juce::Colour>, 4> left { std::pair<const char*, juce::Colour> { "adapt_timeline_legend_drive", AT::TRACE_DRIVE },
                                                                         { "adapt_timeline_legend_a_rms", AT::TRACE_LANE_A_RMS },
                                                                         { "adapt_timeline_legend_b_rms", AT::TRACE_LANE_B_RMS },
                                                                         { "adapt_timeline_legend_c_rms", AT::TRACE_LANE_C_RMS } };
        const std::array<std::pair<const char*, juce::Colour>, 4> right { std::pair<const char*, juce::Colour> { nullptr, {} },
                                                                          { "adapt_timeline_legend_a_mom", AT::TRACE_LANE_A_MOM },
                                                                          { "adapt_timeline_legend_b_mom", AT::TRACE_LANE_B_MOM },
                                                                          { "adapt_timeline_legend_c_mom", AT::TRACE_LANE_C_MOM } };
        // The right column starts after the widest text of the left one, so both columns stay
        // aligned in any language.
        int cw = 0;
        for (const auto& e : left)
            cw = std::max (cw, (int) std::ceil (legendFont.getStringWidthFloat (keyText (e.first))));
        const auto x0 = (int) plot.getX();
        const auto limit = (int) innerRight - 6;
        // Draws one swatch with its text, or nothing at all if the text would run past the plot's
        // right edge. In a narrow plot the right column thus disappears before the left one.
        const auto entry = [&] (const juce::String& text, juce::Colour colour, int swatchX, int textX, int y)
        {
            const auto tw = legendFont.getStringWidthFloat (text);
            if (text.isEmpty() || (float) textX + 8.0f + tw > (float) limit)
                return;
            g.setColour (colour);
            g.fillRect (swatchX, y + 3, 8, 2);
            g.setColour (AT::DIAG_TEXT.withAlpha ((juce::uint8) 0xE6));
            g.drawText (text, textX, y, (int) std::ceil (tw) + 4, 10, juce::Justification::centredLeft, true);
        };
        // Four rows at 11 pixel intervals start 45 above the plot's bottom, so the last one ends 2
        // pixels above it. The applied drive has no momentary counterpart, hence the empty first
        // entry on the right.
        for (int r = 0; r < 4; ++r)
        {
            const auto y = (int) innerBottom - 45 + 11 * r;
            entry (keyText (left[(size_t) r].first), left[(size_t) r].second, x0 + 6, x0 + 16, y);
            if (right[(size_t) r].first != nullptr)
                entry (keyText (right[(size_t) r].first), right[(size_t) r].second, x0 + cw + 34, x0 + cw + 44, y);
        }
    }

    drawDevelopmentNotice (g, plot);
}
