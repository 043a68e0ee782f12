/*
 * Reads the processor's load and block statistics and shows them as rows of name and value labels
 * plus one status line. updateMetricsDisplay is the single path from the counters to the labels;
 * the ticker, the locale change and the drawer reach the figures through it. The colour, latency
 * and status functions work only from their arguments and the theme constants, so the thresholds
 * can be checked without a processor. The reset buttons write to the same shared statistics and
 * leave the labels to the next update. Both layouts place the same labels, chosen by width alone.
 */
#include "ui/navigation/OptimizationPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"
#include "platform/pacing/MessageThreadCall.h"

namespace
{
// Returns null for latency and meterDrops, which have no translation key. Callers must test for
// that before asking for a text; a new translated row needs a case here.
const char* const* optimizationNameKey (int row)
{
    using namespace LocaleStrings;
    switch (row)
    {
        case OptimizationPanel::cpuLoad:    return optimizationpanel_cpu_load;
        case OptimizationPanel::peakCpu:    return optimizationpanel_peak_cpu;
        case OptimizationPanel::averageCpu: return optimizationpanel_avg_cpu;
        case OptimizationPanel::blockTime:  return optimizationpanel_block_time;
        case OptimizationPanel::bufferUse:  return optimizationpanel_buffer_util;
        case OptimizationPanel::dropouts:   return optimizationpanel_dropouts;
        case OptimizationPanel::spikes:     return optimizationpanel_spikes;
        case OptimizationPanel::overruns:   return optimizationpanel_overruns;
        default:                            return nullptr;
    }
}

// Rows without a translation.
juce::String optimizationFixedName (int row)
{
    // Meant only for rows whose key is null: any row other than latency gets the second name.
    return row == OptimizationPanel::latency ? "LATENCY" : "Meter Drops";
}

juce::String optimizationInitialValue (int row)
{
    switch (row)
    {
        case OptimizationPanel::blockTime: return "0.00ms";
        case OptimizationPanel::latency:   return "-";
        case OptimizationPanel::dropouts:
        case OptimizationPanel::spikes:
        case OptimizationPanel::overruns:
        case OptimizationPanel::meterDrops: return "0";
        // The percentage rows: cpuLoad, peakCpu, averageCpu and bufferUse.
        default:                            return "0.0%";
    }
}

void styleOptimizationLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (14.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (0.6f);
    label.setColour (juce::Label::textColourId, colour);
}

juce::String optimizationPercentText (double value) { return juce::String (value, 1) + "%"; }

// Before the first block, "no audio since" counts from when the program (with its processor) started.
const juce::uint32 optimizationProgramStartMillis = juce::Time::getMillisecondCounter();
} // namespace

OptimizationPanel::OptimizationPanel (juce::AudioProcessorValueTreeState& s, IXENLimiterAudioProcessor& p)
    : state (s), processor (p)
{
    for (int row = 0; row < numRows; ++row)
    {
        const auto* key = optimizationNameKey (row);
        const auto name = key != nullptr ? LocaleStrings::getLocalizedText (key, state) : optimizationFixedName (row);
        styleOptimizationLabel (nameLabels[(size_t) row], name, TemplateConstantsV2::Text::SECONDARY);
        styleOptimizationLabel (valueLabels[(size_t) row], optimizationInitialValue (row), TemplateConstantsV2::Text::PRIMARY);
        addAndMakeVisible (nameLabels[(size_t) row]);
        addAndMakeVisible (valueLabels[(size_t) row]);
    }

    styleOptimizationLabel (statusLabel, LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_status_ok, state),
                            getContrastingMetricColour (TemplateConstantsV2::Status::SUCCESS));
    statusLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    addAndMakeVisible (statusLabel);

    for (auto* button : { &glitchResetButton, &cpuResetButton })
    {
        // The buttons act once per click and hold no on/off state.
        button->setClickingTogglesState (false);
        button->setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (*button);
    }

    // Weak references keep a late click from reaching a deleted panel.
    glitchResetButton.onClick = [safeThis = juce::WeakReference<OptimizationPanel> (this)]
    {
        if (safeThis != nullptr)
            safeThis->resetGlitchCounters();
    };
    cpuResetButton.onClick = [safeThis = juce::WeakReference<OptimizationPanel> (this)]
    {
        if (safeThis != nullptr)
            safeThis->resetCpuCounters();
    };

    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);
    setLookAndFeel (&lookAndFeel);
    // Fills in the button texts and a first set of figures, so the panel does not have to wait for
    // the first tick.
    localeChanged();
    updateTicker.start (updatePeriodMs);
}

OptimizationPanel::~OptimizationPanel()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    // Stopped before any member goes away, so no tick can update a panel that is being torn down.
    updateTicker.stop();
    glitchResetButton.onClick = nullptr;
    cpuResetButton.onClick = nullptr;
    // JUCE requires a LookAndFeel to outlive its use by components. This one is a member, so the
    // buttons and the panel let go of it here, before the members are destroyed.
    glitchResetButton.setLookAndFeel (nullptr);
    cpuResetButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// A panel hidden below its window (the editor's inline strip while the drawer shows the figures, or a drawer
// slid out) reads nothing.
void OptimizationPanel::updateIfShowing()
{
    // Tests this panel and its ancestors except the topmost component, whose own visibility is not
    // looked at. A panel without a parent skips the loop and updates.
    for (const juce::Component* c = this; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return;

    updateMetricsDisplay();
}

//==============================================================================
juce::Colour OptimizationPanel::cpuLoadColour (double percent)
{
    // The limits belong to the higher band: 49.9 is SUCCESS, 50.0 is WARNING and 80.0 is DANGER.
    if (percent < 50.0)
        return TemplateConstantsV2::Status::SUCCESS;
    if (percent < 80.0)
        return TemplateConstantsV2::Status::WARNING;
    return TemplateConstantsV2::Status::DANGER;   // also a load that is not a number
}

juce::Colour OptimizationPanel::peakCpuColour (double percent)
{
    // Here the limit itself is still normal: 80.0 keeps the text colour and 80.1 turns to DANGER.
    // The average below treats 70.0 the same way.
    return percent > 80.0 ? TemplateConstantsV2::Status::DANGER : TemplateConstantsV2::Text::PRIMARY;
}

juce::Colour OptimizationPanel::averageCpuColour (double percent)
{
    return percent > 70.0 ? TemplateConstantsV2::Status::WARNING : TemplateConstantsV2::Text::PRIMARY;
}

juce::Colour OptimizationPanel::countColour (uint64_t count)
{
    return count >= 1 ? TemplateConstantsV2::Status::DANGER : TemplateConstantsV2::Text::PRIMARY;
}

// Adapts a status colour to the theme, which it infers from the primary text: bright text means a
// dark background. Brightness is the largest of the three channels, the same measure as the B in
// the HSB constructor used below, so the thresholds and the replacement values compare directly.
juce::Colour OptimizationPanel::getContrastingMetricColour (juce::Colour colour)
{
    const auto text = TemplateConstantsV2::Text::PRIMARY;
    const auto brightnessOf = [] (juce::Colour c)
    { return (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) / 255.0f; };

    // On a dark theme a dark status colour (the success green) sinks into the panel: lift it instead.
    if (brightnessOf (text) >= 0.5f)
        return brightnessOf (colour) < 0.6f ? juce::Colour (colour.getHue(), colour.getSaturation(), 0.8f, colour.getFloatAlpha())
                                            : colour;

    // On a light theme the colour is made opaque and, if brighter than 0.42, darkened to 0.38 with
    // at least 0.45 saturation so that it does not fade to grey. The final mix moves every colour
    // 18% towards the text colour.
    auto result = colour.withAlpha (1.0f);
    if (brightnessOf (result) > 0.42f)
        result = juce::Colour (result.getHue(), juce::jmin (1.0f, juce::jmax (result.getSaturation(), 0.45f)), 0.38f, 1.0f);

    return result.interpolatedWith (text, 0.18f);
}

juce::String OptimizationPanel::formatLatency (double sampleRate, int reported, int target, const std::array<int, 4>& parts)
{
    // Without a sample rate the milliseconds cannot be computed, and the division below would be
    // by zero.
    if (sampleRate <= 0.0)
        return "-";

    // At 48000 Hz with 96 samples reported and parts { 0, 96, 0, 0 } this reads "2.00ms  96 smp
    // (conv 0 + lim 96 + peq 0 + cf 0)". A target of 144 adds " -> 144", the value still to be
    // reported.
    auto text = juce::String ((double) reported * 1000.0 / sampleRate, 2) + "ms  " + juce::String (reported) + " smp  ("
              + "conv " + juce::String (parts[0]) + " + lim " + juce::String (parts[1]) + " + " + "peq " + juce::String (parts[2])
              + " + cf " + juce::String (parts[3]) + ")";

    if (target != reported)
        text << " -> " << target;

    return text;
}

// The first matching condition wins, so the order is the ranking: latched silence, no device,
// stall, running silence, overruns or high load, spikes or dropouts, and then OK. Moving a test
// changes which problem hides the others.
OptimizationPanel::StatusLine OptimizationPanel::describeStatus (const StatusInputs& in)
{
    using namespace TemplateConstantsV2;
    const auto blocksAndSilent = " | Blk:" + juce::String ((juce::int64) in.blocksProcessed) + " Silent:"
                               + juce::String ((juce::int64) in.totalSilentBlocks);

    // Stands above the device test, so a caught event stays readable after the device closes. It
    // holds until resetCpuCounters clears the latch. The latched peaks are printed beside the
    // current ones to show whether the fault persists.
    if (in.silenceLatched)
        return { "GLITCH Blk" + juce::String ((juce::int64) in.latchedBlock) + " In:" + juce::String (in.latchedInputPeak, 3)
                     + " Out:" + juce::String (in.latchedOutputPeak, 5) + " | Now:" + juce::String (in.inputPeak, 2) + "/"
                     + juce::String (in.outputPeak, 2),
                 Status::DIAGNOSTIC };

    // Without a device no block is due: that is no stall.
    if (! in.deviceOpen)
        return { in.noDeviceText, Text::PRIMARY };

    // Exactly 500 ms is not yet a stall. This precedes the silence test because a run of silent
    // blocks says nothing current once blocks have stopped arriving.
    if (in.millisSinceLastBlock > 500)
        return { "STALL! No audio for " + juce::String ((juce::int64) in.millisSinceLastBlock) + "ms", Status::DANGER };

    // Tolerates up to 100 silent blocks in a row; the 101st raises the line.
    if (in.consecutiveSilentBlocks > 100)
        return { "SILENT! " + juce::String ((juce::int64) in.consecutiveSilentBlocks) + " blocks, In:" + juce::String (in.inputPeak, 4)
                     + " Out:" + juce::String (in.outputPeak, 4),
                 Status::DANGER };

    if (in.overruns >= 1 || in.highLoad)
        return { in.glitchText + blocksAndSilent, Status::DANGER };

    if (in.spikes >= 1 || in.dropouts >= 1)
        return { in.issuesText + blocksAndSilent, Status::WARNING };

    return { "OK | Blk:" + juce::String ((juce::int64) in.blocksProcessed) + " In:" + juce::String (in.inputPeak, 3) + " Out:"
                 + juce::String (in.outputPeak, 3) + " TSil:" + juce::String ((juce::int64) in.totalSilentBlocks),
             Status::SUCCESS };
}

//==============================================================================
void OptimizationPanel::setValue (Row row, const juce::String& text, juce::Colour colour)
{
    auto& label = valueLabels[(size_t) row];
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
}

// Copies the statistics into the labels. Each value is loaded on its own, with no lock around the
// set, so one refresh can combine figures from neighbouring blocks; the numbers are for display
// and must not be relied on to agree with each other. The counters are gathered in StatusInputs on
// the way, so that a row and the status line use the same loaded value.
void OptimizationPanel::updateMetricsDisplay()
{
    auto& load = processor.getLoadStatistics();
    auto& blocks = processor.getBlockStatistics();
    const auto contrast = [] (juce::Colour c) { return getContrastingMetricColour (c); };
    const auto primary = TemplateConstantsV2::Text::PRIMARY;

    const auto cpu = load.cpuLoadPercent.load();
    const auto peak = load.cpuLoadPeakPercent.load();
    const auto mean = load.cpuLoadMeanPercent.load();
    setValue (cpuLoad, optimizationPercentText (cpu), contrast (cpuLoadColour (cpu)));
    setValue (peakCpu, optimizationPercentText (peak), contrast (peakCpuColour (peak)));
    setValue (averageCpu, optimizationPercentText (mean), contrast (averageCpuColour (mean)));
    setValue (blockTime, juce::String (load.lastBlockProcessingMs.load(), 2) + "ms", primary);
    setValue (bufferUse, optimizationPercentText (cpu), primary);

    const auto sampleRate = processor.getSampleRate();
    const auto reported = processor.getReportedLatencySamples();
    const auto target = processor.getTargetLatencySamples();
    // Warns under the same condition that makes formatLatency append the arrow, so the colour and
    // the text change together.
    const auto latencyColour = sampleRate > 0.0 && target != reported ? contrast (TemplateConstantsV2::Status::WARNING) : primary;
    setValue (latency, formatLatency (sampleRate, reported, target, { 0, target, 0, 0 }), latencyColour);

    StatusInputs in;
    in.dropouts = blocks.dropoutCount.load();
    in.spikes = blocks.clipCount.load();
    in.overruns = blocks.overrunCount.load();
    setValue (dropouts, juce::String (in.dropouts), contrast (countColour (in.dropouts)));
    setValue (spikes, juce::String (in.spikes), contrast (countColour (in.spikes)));
    setValue (overruns, juce::String (in.overruns), contrast (countColour (in.overruns)));

    const auto drops = processor.getLoudnessDroppedBlocks();
    setValue (meterDrops, juce::String ((juce::int64) drops), contrast (countColour (drops)));

    in.silenceLatched = blocks.silenceWithInputLatched.load();
    in.latchedBlock = blocks.silenceEventBlockIndex.load();
    in.latchedInputPeak = blocks.silenceEventInputPeak.load();
    in.latchedOutputPeak = blocks.silenceEventOutputPeak.load();
    in.inputPeak = blocks.inputPeak.load();
    in.outputPeak = blocks.outputPeak.load();
    // The start time is read before the clock, so a block that finishes in between cannot make it
    // later than "now". The subtraction is unsigned and stays right when the 32-bit millisecond
    // counter wraps: a start 100 ms before the wrap and a clock of 50 after it give 150.
    const auto since = blocks.processedBlockCount.load() == 0 ? optimizationProgramStartMillis : (uint32_t) blocks.lastBlockMillis.load();
    in.millisSinceLastBlock = juce::Time::getMillisecondCounter() - since;
    in.consecutiveSilentBlocks = blocks.consecutiveSilentBlocks.load();
    in.totalSilentBlocks = blocks.silentBlockCount.load();
    in.blocksProcessed = blocks.processedBlockCount.load();
    in.highLoad = load.cpuOverload.load();
    // Feeds the no-device branch, which keeps an unprepared processor from being reported as
    // stalled.
    in.deviceOpen = processor.isPreparedByHost();
    in.noDeviceText = LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_status_no_device, state);
    in.glitchText = LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_status_glitch, state);
    in.issuesText = LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_status_issues, state);

    const auto status = describeStatus (in);
    statusLabel.setText (status.text, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, contrast (status.colour));
}

// Clears the dropout, clip and overrun counts, which feed the rows dropouts, spikes and overruns,
// together with their flags. The count behind meterDrops is not touched.
void OptimizationPanel::resetGlitchCounters()
{
    auto& blocks = processor.getBlockStatistics();
    for (auto* counter : { &blocks.dropoutCount, &blocks.clipCount, &blocks.overrunCount })
        counter->store (0);
    for (auto* flag : { &blocks.glitchDetected, &blocks.dropoutDetected, &blocks.clipDetected, &blocks.overrunDetected })
        flag->store (false);
}

// Besides the load peak and history this releases the silence latch, which is what lets the status
// line leave its GLITCH text. The run of consecutive silent blocks is left alone, so silence that
// is still going on keeps being reported.
void OptimizationPanel::resetCpuCounters()
{
    processor.getLoadStatistics().clearPeakAndHistory();
    auto& blocks = processor.getBlockStatistics();
    blocks.silenceWithInputLatched.store (false);
    blocks.silenceEventInputPeak.store (0.0f);
    blocks.silenceEventOutputPeak.store (0.0f);
    blocks.silenceEventBlockIndex.store (0);
    blocks.silentBlockCount.store (0);
}

void OptimizationPanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (OptimizationPanel& self) { self.applyLocale(); });
}

void OptimizationPanel::applyLocale()
{
    const auto glitch = LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_reset_glitch, state);
    const auto cpu = LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_reset_cpu, state);
    glitchResetButton.setStateTexts (glitch, glitch);
    cpuResetButton.setStateTexts (cpu, cpu);

    for (int row = 0; row < numRows; ++row)
        if (const auto* key = optimizationNameKey (row))
            nameLabels[(size_t) row].setText (LocaleStrings::getLocalizedText (key, state), juce::dontSendNotification);

    // The status line contains translated text too, so it is rebuilt now and not at the next tick.
    updateMetricsDisplay();
    repaint();
}

void OptimizationPanel::paintContent (juce::Graphics& g)
{
    // Has to agree with the width test in resized: the narrow layout has no room kept for the
    // title, while the wide one starts its columns at x = 130, to the right of this 120 pixel
    // area.
    if (getWidth() < 700)
        return;

    g.setColour (TemplateConstantsV2::Text::PRIMARY);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (LocaleStrings::getLocalizedText (LocaleStrings::optimizationpanel_title, state),
                juce::Rectangle<int> (0, 0, juce::jmin (getWidth(), 120), getHeight()), juce::Justification::centred, true);
}

void OptimizationPanel::resized()
{
    if (getWidth() <= 699)
        layOutNarrow();
    else
        layOutWide();
}

// Stacks the strips from the top. They need 420 pixels, or 444 with both margins. removeFromTop
// never hands out more than is left, so a lower panel squeezes the last strips first: at height
// 400 the status line gets 28 of its 72 pixels.
void OptimizationPanel::layOutNarrow()
{
    const auto contentWidth = juce::jmax (0, getWidth() - 28);
    // A third of the content, held between 82 and 118: width 320 gives 292 / 3 = 97, width 200
    // gives 82 and width 400 gives 118.
    const auto valueWidth = juce::jmin (contentWidth, juce::jlimit (82, 118, contentWidth / 3));
    const auto bottom = juce::jmax (12, getHeight() - 12);
    juce::Rectangle<int> column (0, 12, getWidth(), bottom - 12);

    const auto placeRow = [&] (Row row)
    {
        const auto strip = column.removeFromTop (22);
        nameLabels[(size_t) row].setBounds (14, strip.getY(), contentWidth - valueWidth, strip.getHeight());
        valueLabels[(size_t) row].setBounds (14 + contentWidth - valueWidth, strip.getY(), valueWidth, strip.getHeight());
    };
    const auto placeButton = [&] (juce::Component& button)
    {
        const auto strip = column.removeFromTop (32);
        const auto w = juce::jmin (contentWidth, 96);
        button.setBounds (14 + contentWidth - w, strip.getY(), w, strip.getHeight());
    };

    for (auto row : { cpuLoad, peakCpu, averageCpu, blockTime, bufferUse })
    {
        placeRow (row);
        column.removeFromTop (4);
    }

    {
        // The latency text is much longer than the other values, so its name gets a fixed 70
        // pixels and the value the rest, 222 at width 320.
        const auto strip = column.removeFromTop (22);
        const auto nameWidth = juce::jmin (contentWidth, 70);
        nameLabels[latency].setBounds (14, strip.getY(), nameWidth, strip.getHeight());
        valueLabels[latency].setBounds (14 + nameWidth, strip.getY(), contentWidth - nameWidth, strip.getHeight());
    }
    column.removeFromTop (4);
    placeButton (cpuResetButton);
    column.removeFromTop (12);

    for (auto row : { dropouts, spikes, overruns, meterDrops })
    {
        placeRow (row);
        column.removeFromTop (4);
    }

    placeButton (glitchResetButton);
    column.removeFromTop (12);
    const auto strip = column.removeFromTop (72);
    statusLabel.setBounds (14, strip.getY(), contentWidth, strip.getHeight());
}

void OptimizationPanel::layOutWide()
{
    const auto width = getWidth();
    // Centres three rows, 14 high and 16 apart, so 2 * 16 + 14 = 46 in total. At height 60 they
    // start at 7, 23 and 39.
    const auto y0 = (getHeight() - 46) / 2;
    const auto rowY = [y0] (int row) { return y0 + row * 16; };
    const auto rest = width - 140;
    // Splits the space after the title area into two groups with a gap of 10. Width 1200 leaves
    // 1060: the left group covers 130 to 655 and the right one 665 to 1190.
    const auto left = juce::jmin (rest, rest / 2 - 5);
    const auto gapWidth = juce::jmin (rest - left, 10);
    const auto right = rest - left - gapWidth;

    const auto placeColumn = [&] (Row row, int x, int w)
    {
        nameLabels[(size_t) row].setBounds (x, rowY (0), w, 14);
        valueLabels[(size_t) row].setBounds (x, rowY (1), w, 14);
    };

    placeColumn (cpuLoad, 130, 70);
    placeColumn (peakCpu, 200, 70);
    placeColumn (averageCpu, 270, 65);
    // 205 is the sum of the three fixed columns before this one. The block time column gives way
    // first when the left group is tight, and bufferUse then takes what remains, down to zero.
    const auto blockWidth = juce::jmax (0, juce::jmin (75, left - 205));
    placeColumn (blockTime, 335, blockWidth);
    const auto bufferX = 335 + blockWidth;
    const auto bufferWidth = juce::jmax (0, juce::jmin (70, 130 + left - bufferX));
    placeColumn (bufferUse, bufferX, bufferWidth);
    const auto afterBuffer = bufferX + bufferWidth;
    cpuResetButton.setBounds (afterBuffer + juce::jmax (0, juce::jmin (10, 130 + left - afterBuffer)), y0 + 5, 70, 35);

    nameLabels[latency].setBounds (130, rowY (2), 70, 14);
    valueLabels[latency].setBounds (200, rowY (2), juce::jmax (0, left - 70), 14);

    auto x = 130 + left + gapWidth;
    const auto rightEnd = x + right;
    // Advances x as it goes, so the calls below must stay in display order. At width 1200 the
    // three columns start at 665, 735 and 795.
    const auto column = [&] (Row row, int wanted)
    {
        const auto w = juce::jmax (0, juce::jmin (rightEnd - x, wanted));
        placeColumn (row, x, w);
        x += w;
    };
    column (dropouts, 70);
    column (spikes, 60);
    column (overruns, 70);
    // This row is not shown in the wide layout; the empty bounds remove what an earlier narrow
    // layout set.
    nameLabels[meterDrops].setBounds ({});
    valueLabels[meterDrops].setBounds ({});
    glitchResetButton.setBounds (x + juce::jmax (0, juce::jmin (10, rightEnd - x)) + 50, y0 - 2, 70, 35);
    statusLabel.setBounds (130 + left + gapWidth, rowY (2), right, 14);
}

void OptimizationPanel::registerDemoTargets (TargetRegistry& registry)
{
    // Builds one click action per button from a member pointer. It goes through triggerClick, so a
    // walkthrough step runs the same onClick handler as a user's click, and does nothing once the
    // panel is gone.
    const auto click = [safeThis = juce::WeakReference<OptimizationPanel> (this)] (HorizontalButton OptimizationPanel::* button)
    {
        return [safeThis, button]
        {
            if (safeThis != nullptr)
                (safeThis.get()->*button).triggerClick();
        };
    };

    LegacyDemoRegistration::registerPanel (registry, LegacyDemoTargetIds::Panel::optimization, this, {});
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::resetGlitch, &glitchResetButton,
                                            click (&OptimizationPanel::glitchResetButton), {});
    LegacyDemoRegistration::registerButton (registry, LegacyDemoTargetIds::Button::resetCpu, &cpuResetButton,
                                            click (&OptimizationPanel::cpuResetButton), {});
}
