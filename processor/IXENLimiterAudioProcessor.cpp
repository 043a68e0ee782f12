#include "processor/IXENLimiterAudioProcessor.h"

#include "processor/chain/NonFiniteSamples.h"

IXENLimiterAudioProcessor::IXENLimiterAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
}

IXENLimiterAudioProcessor::~IXENLimiterAudioProcessor() = default;


bool IXENLimiterAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}


juce::AudioProcessorEditor* IXENLimiterAudioProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }
bool IXENLimiterAudioProcessor::hasEditor() const { return true; }

const juce::String IXENLimiterAudioProcessor::getName() const { return JucePlugin_Name; }
bool IXENLimiterAudioProcessor::acceptsMidi() const { return false; }
bool IXENLimiterAudioProcessor::producesMidi() const { return false; }
bool IXENLimiterAudioProcessor::isMidiEffect() const { return false; }
double IXENLimiterAudioProcessor::getTailLengthSeconds() const { return 0.0; }

int IXENLimiterAudioProcessor::getNumPrograms() { return 1; }
int IXENLimiterAudioProcessor::getCurrentProgram() { return 0; }
void IXENLimiterAudioProcessor::setCurrentProgram (int) {}
const juce::String IXENLimiterAudioProcessor::getProgramName (int) { return {}; }
void IXENLimiterAudioProcessor::changeProgramName (int, const juce::String&) {}

void IXENLimiterAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void IXENLimiterAudioProcessor::setStateInformation (const void*, int) {}

//==============================================================================
// Preparation, release and resets of the limiter chain.
void IXENLimiterAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    chainRebuildInProgress.store (true);
    fullPreparationPending.store (false);

    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);

    const auto maximumBlock = std::max (1, samplesPerBlock);
    const auto outputs = std::max (1, getTotalNumOutputChannels());
    const auto inputs = getTotalNumInputChannels();

    crossfade.prepare (outputs, maximumBlock);
    wasBypassed = record.bypass.load();
    bypassRing.prepare (outputs, sampleRate, maximumBlock);
    workBuffer.setSize (std::max ({ 2, inputs, outputs }), maximumBlock, false, true, true);

    limiterChain.prepare (sampleRate, maximumBlock, inputs, getTotalNumOutputChannels(), record);
    adaptDriveDb.store (0.0f);

    // Loudness meters: the full meters are prepared with (sampleRate, maximumBlock) and the momentary
    // meters restarted here, once they exist.

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlock;

    const auto latency = LimiterChain::preparedLatency (record, sampleRate);
    stageOneLatencySamples.store (latency);
    pendingLatencySamples.store (latency);
    appliedLatencySamples.store (latency);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        chainRebuildInProgress.store (false);
        reportLatency (latency);
    }
    else
    {
        chainRebuildInProgress.store (false);
        latencyReportPending.store (true);
    }

    chainWorkPoller.start (20);
}

void IXENLimiterAudioProcessor::releaseResources()
{
    releaseResources (false, true);
    chainWorkPoller.stop();
}

void IXENLimiterAudioProcessor::releaseResources (bool keepSafetyLimiterState, bool fullRelease)
{
    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);

    crossfade.reset();
    wasBypassed = record.bypass.load();
    limiterChain.release (keepSafetyLimiterState, fullRelease);
    loadStatistics.clear();

    if (fullRelease)
    {
        // Loudness meters: the full meters are released (their workers stop) and the momentary meters reset
        // here, once they exist.
        adaptDriveDb.store (0.0f);
    }
}

void IXENLimiterAudioProcessor::requestReset (int depth, bool keepSafetyLimiterState) noexcept
{
    if (! keepSafetyLimiterState)
        resetIsSoft.store (false);

    requestedResetLevel.store (juce::jlimit (0, 3, depth));   // the depth first, so the request never carries an older one
    resetRequested.store (true);
}

void IXENLimiterAudioProcessor::takeResetRequest (int depth, bool keepSafetyLimiterState)
{
    if (depth <= resetNone)
        return;

    const auto currentRate = getSampleRate();
    const auto currentBlockSize = getBlockSize();
    const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);

    crossfade.reset();
    wasBypassed = updateManager.getLiveSnapshot().bypass.load();
    limiterChain.clearDelayLines();

    if (depth >= resetMedium)
        releaseResources (keepSafetyLimiterState, false);

    if (depth >= resetFull)
    {
        // Preparing allocates, so the message thread does it under the callback lock; meanwhile the blocks
        // pass the latency-aligned dry signal.
        if (currentRate > 0.0 && currentBlockSize > 0)
        {
            fullPreparationPending.store (true);
        }
        else
        {
            MultibandParameterSnapshot record;
            updateManager.getLiveSnapshot().copyTo (record);
            limiterChain.updateAllParameters (record);
        }
    }

    // Shadow processors: their parameter rings are emptied here and, unless callbacks were suppressed
    // before, their reset callback runs with (keepSafetyLimiterState, depth).
    shadowCallbacksSuppressed.store (callbacksWereSuppressed);
}

void IXENLimiterAudioProcessor::restartInputLeveling() noexcept
{
    // Adaptive input leveling: its evaluators, the shadow analysis and the input-leveling gain processor
    // return to their start here, once they exist.
    adaptDriveDb.store (0.0f);
    resetLoudnessReadout();
}

void IXENLimiterAudioProcessor::runPendingChainWork()
{
    if (fullPreparationPending.load())
    {
        const juce::ScopedLock lock (getCallbackLock());

        if (fullPreparationPending.exchange (false))
        {
            const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);
            prepareToPlay (getSampleRate(), getBlockSize());

            MultibandParameterSnapshot record;
            updateManager.getLiveSnapshot().copyTo (record);
            limiterChain.updateAllParameters (record);
            shadowCallbacksSuppressed.store (callbacksWereSuppressed);
        }
    }

    reportPendingLatency();
}

void IXENLimiterAudioProcessor::reportPendingLatency()
{
    if (! latencyReportPending.exchange (false))
        return;

    const auto latency = pendingLatencySamples.load();

    if (preparedSampleRate > 0.0 && latency >= 0 && latency != reportedLatencySamples.load())
        reportLatency (latency);
}

void IXENLimiterAudioProcessor::reportLatency (int latency)
{
    reportedLatencySamples.store (latency);
    setLatencySamples (latency);
}

//==============================================================================
// The audio block driver.
void IXENLimiterAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    if (preparedBlockSize <= 0 || numSamples <= preparedBlockSize)
    {
        processOneBlock (buffer, midi);
        return;
    }

    // A host block longer than announced runs in pieces, so nothing sized by preparation has to grow.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (preparedBlockSize, numSamples - start));
        processOneBlock (piece, midi);
    }
}

void IXENLimiterAudioProcessor::processOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (chainRebuildInProgress.load())
        return;

    if (resetRequested.exchange (false))
        takeResetRequest (requestedResetLevel.load(), resetIsSoft.exchange (true));

    if (levelingRestartRequested.exchange (false))
        restartInputLeveling();

    if (fullPreparationPending.load())
    {
        passDelayedDry (buffer);
        return;
    }

    if (! limiterChain.isReady() || bypassRing.getLength() <= 0)
        return;

    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);

    const auto bypassNow = record.bypass.load();
    const auto timed = record.nav4_button.load();

    if (timed)
        blockStatistics.beginTimedBlock();

    const auto inputPeak = BlockStatistics::peakOf (buffer);
    const auto numChannels = std::min (buffer.getNumChannels(), workBuffer.getNumChannels());
    workBuffer.setSize (numChannels, buffer.getNumSamples(), false, false, true);

    for (int c = 0; c < numChannels; ++c)
        workBuffer.copyFrom (c, 0, buffer, c, 0, buffer.getNumSamples());

    if (replaceNonFiniteSamples (workBuffer) > 0)
        ++blockStatistics.nonFiniteInputBlocks;

    feedBypassLatencyRing (workBuffer);
    crossfade.start (bypassNow, wasBypassed, getSampleRate(), workBuffer, bypassRing);

    // Adaptive input leveling and shadow processors: the leveling picks the shadows for this block and
    // hands each a copy of workBuffer, and the block's record goes into every shadow's parameter ring.

    processBlockInternal (workBuffer, midi, record);

    if (bypassNow)
        bypassRing.replaceWithDelayed (workBuffer, workBuffer.getNumChannels());

    // Adaptive input leveling: the chosen shadows process their copies here and move the leveling on.

    crossfade.apply (workBuffer);

    for (int c = 0; c < numChannels; ++c)
        buffer.copyFrom (c, 0, workBuffer, c, 0, buffer.getNumSamples());

    if (selfTestRunning.load() && ! buffer.hasBeenCleared())
        buffer.clear();

    wasBypassed = bypassNow;
    blockStatistics.endBlock (buffer, inputPeak, timed, getSampleRate());
}

void IXENLimiterAudioProcessor::feedBypassLatencyRing (const juce::AudioBuffer<float>& block) noexcept
{
    bypassRing.feed (block, reportedLatencySamples.load());
}

void IXENLimiterAudioProcessor::passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept
{
    replaceNonFiniteSamples (buffer);
    feedBypassLatencyRing (buffer);
    bypassRing.replaceWithDelayed (buffer, buffer.getNumChannels());
}

void IXENLimiterAudioProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&,
                                                      const MultibandParameterSnapshot& record)
{
    loadStatistics.startBlock();
    const auto path = limiterChain.process (buffer, record, adaptDriveDb.load());

    meterInputLoudness (limiterChain.getDryCopy(), record);

    if (path == LimiterChain::Path::bypass || path == LimiterChain::Path::stopped)
        return;

    if (path == LimiterChain::Path::normal && ! selfTestRunning.load())
    {
        const auto latency = limiterChain.getWantedLatencySamples();
        stageOneLatencySamples.store (latency);
        pendingLatencySamples.store (latency);
        appliedLatencySamples.store (latency);

        if (latency != reportedLatencySamples.load())
            latencyReportPending.store (true);   // the message thread reports it
    }

    // Visualisation: the per-frame writes of the dry copy, the processed block and the chain's gain
    // reduction into the visualisation rings go here once those rings exist.

    meterOutputLoudness (buffer, record);

    // Adaptive input leveling: an armed analysis session starts here.

    if (record.nav4_button.load())
        loadStatistics.finishBlock (buffer.getNumSamples(), getSampleRate());
}

void IXENLimiterAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    if (preparedBlockSize <= 0 || numSamples <= preparedBlockSize)
    {
        bypassOneBlock (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (preparedBlockSize, numSamples - start));
        bypassOneBlock (piece);
    }
}

void IXENLimiterAudioProcessor::bypassOneBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto mainInputs = getMainBusNumInputChannels();

    if (! buffer.hasBeenCleared())
        for (int c = mainInputs; c < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++c)
            buffer.clear (c, 0, buffer.getNumSamples());

    if (bypassRing.getLength() < 1)
        return;

    replaceNonFiniteSamples (buffer);
    feedBypassLatencyRing (buffer);
    bypassRing.replaceWithDelayed (buffer, mainInputs);
}

//==============================================================================
// Loudness metering of the chain pass. The meters themselves are not part of the chain: until they exist
// these keep the readout at its last values, as they do while both meters are switched off.
void IXENLimiterAudioProcessor::meterInputLoudness (const juce::AudioBuffer<float>& dry, const MultibandParameterSnapshot& record) noexcept
{
    juce::ignoreUnused (dry, record);
    // Loudness meters: with "loudnessMeterEnabled" the dry block (left and right, left twice for mono) is
    // pushed to the input full meter; otherwise, with "inputLevelingEnabled", it feeds the input momentary meter.
}

void IXENLimiterAudioProcessor::meterOutputLoudness (const juce::AudioBuffer<float>& processed, const MultibandParameterSnapshot& record) noexcept
{
    juce::ignoreUnused (processed, record);
    // Loudness meters: with "loudnessMeterEnabled" the processed block goes to the output full meter and
    // loudnessReadout takes both meters' readings; otherwise, with "inputLevelingEnabled", the momentary
    // meters fill the momentary fields and the rest reads -100 (range 0).
}

void IXENLimiterAudioProcessor::resetLoudnessReadout() noexcept
{
    for (size_t side = 0; side < 2; ++side)
        for (size_t field = 0; field < 6; ++field)
            loudnessReadout[side * 6 + field].store (field == 3 ? 0.0f : -100.0f, std::memory_order_relaxed);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new IXENLimiterAudioProcessor();
}
