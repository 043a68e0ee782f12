/*
 * Renders a buffer in place through the processor, block by block, and returns the seconds the
 * block loop took. Settings go in first, then the processor is prepared, and timed automation is
 * applied between blocks as the loop advances.
 */
#include "tools/render/OfflineRender.h"

#include "processor/IXENLimiterAudioProcessor.h"

#include <algorithm>
#include <iostream>

namespace
{
void applySetting (IXENLimiterAudioProcessor& processor, const OfflineRender::Setting& setting)
{
    if (auto* parameter = processor.getParameterTree().getParameter (setting.id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
    else
        std::cerr << "brisolan_render: note: " << setting.id << " is not a parameter of the tree; set in the value record only\n";

    // Straight into the value record as well, so the run does not depend on the listener wiring.
    processor.getUpdateManager().updateParameter (setting.id, setting.value);
    processor.requestParameterRefresh();
}
} // namespace

double OfflineRender::run (IXENLimiterAudioProcessor& processor, juce::AudioBuffer<float>& audio, double rate) const
{
    for (const auto& setting : settings)
        applySetting (processor, setting);

    // Work that runs only live (the adaptive leveling's shadow processors) is left out of offline renders.
    processor.setNonRealtime (! realtime);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::MidiBuffer midi;
    const auto started = juce::Time::getHighResolutionTicks();

    // Sorted in a copy because run() is const; the stable sort keeps events with equal times in
    // their given order, so the later one wins.
    auto pending = automation;
    std::stable_sort (pending.begin(), pending.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    auto nextEvent = pending.begin();

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // Events take effect only at block starts, never early: at 48000 Hz with blocks of 512,
        // one at 0.01 s (sample 480) waits for sample 512.
        for (; nextEvent != pending.end() && nextEvent->seconds * rate <= start; ++nextEvent)
            if (auto* parameter = processor.getParameterTree().getParameter (nextEvent->setting.id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (nextEvent->setting.value));

        // Refers to the audio's own first two channels, so it must have at least two; the last
        // block may be shorter.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }

    // Read before the pending work and release, which stay out of the timing.
    const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - started);
    processor.runPendingChainWork();
    processor.releaseResources();
    return elapsed;
}
