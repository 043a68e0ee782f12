/*
 * Runs one audio processor on the system's audio device and carries its settings between sessions.
 * Construction makes the processor, opens the device with the saved setup, loads the processor's
 * state and prepares it again; destruction releases it, saves the device setup and detaches, but
 * leaves savePluginState to the owner. Each block goes from the device inputs into processBuffer,
 * through the processor in place, and back to the device outputs. The device callbacks take
 * callbackLock before they use the processor, and the mute choice reaches them through an atomic.
 */
#include "standalone/CustomStandalonePluginHolder.h"

#include "platform/files/KeptFiles.h"
#include "platform/files/PathConstants.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "standalone/StateFiles.h"

#include <cmath>

namespace
{
constexpr auto muteAttribute = "shouldMuteInput";

// The root written when the device manager holds no chosen setup: it keeps the input-mute choice,
// and its tag tells the next start to open the default device.
constexpr auto muteOnlyTag = "AUDIODEVICESTATE";

// Uses the main bus's default layout, not its current one, so the answer stays the same after
// prepareProcessorForDevice has widened the bus. The floor is stereo: a default of 1 gives 2, and
// a default of 6 stays 6. Without a main bus the total channel count stands in.
int raisedChannelCount (const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus (isInput, 0);
    const auto count = bus != nullptr ? bus->getDefaultLayout().size()
                                      : (isInput ? processor.getTotalNumInputChannels() : processor.getTotalNumOutputChannels());
    return juce::jmax (2, count);
}

std::unique_ptr<juce::AudioProcessor> makeProcessor (const CustomStandalonePluginHolder::Options& options)
{
    constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = standalone;
    // The AudioProcessor constructor picks this type up, so it must be set before the processor is
    // made, on the same thread, and cleared afterwards so that a later processor does not inherit
    // it.
    juce::AudioProcessor::setTypeOfNextNewPlugin (standalone);

    auto made = options.createProcessor ? options.createProcessor()
                                        : std::make_unique<IXENLimiterAudioProcessor>();

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return made;
}
} // namespace

CustomStandalonePluginHolder::CustomStandalonePluginHolder (Options optionsToUse)
    : options (std::move (optionsToUse))
{
    PathConstants::ensureStateDirectoryExists();
    KeptFiles::removeLeftTemporaries();

    // Value listeners are told asynchronously, so muteInput keeps its initial true until the
    // message loop runs, even when the saved choice read below is false.
    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    // Must come before openDevice, which asks the processor for its channel counts.
    createProcessor();

    // Must come before the device manager is initialised: it makes the platform's own device types
    // when its list is still empty.
    if (options.addDeviceTypes)
        options.addDeviceTypes (deviceManager);

    deviceManager.addAudioCallback (this);
    deviceManager.addMidiInputDeviceCallback ({}, &midiCollector);

    auto saved = StateFiles::readXml (getAudioDeviceStateFile());
    deviceStateKeptInPlace = saved.keptInPlace;
    if (saved.problem.isNotEmpty())
        stateFileProblems.add (saved.problem);

    // A document without the attribute counts as muted.
    if (saved.root != nullptr)
        shouldMuteInput = saved.root->getBoolAttribute (muteAttribute, true);

    // A document of another root still gives its mute, but it is no setup of this program's: it is kept
    // aside, as any state file the program cannot use, before the save at quit takes its place.
    if (const auto setupTag = KeptFiles::entry (KeptFiles::Id::audioDeviceState).rootTag;
        saved.root != nullptr && ! saved.root->getTagName().equalsIgnoreCase (setupTag) && ! saved.root->hasTagName (muteOnlyTag))
        stateFileProblems.add (StateFiles::setAside (getAudioDeviceStateFile(), "holds a <" + saved.root->getTagName() + "> document, not a device setup",
                                                     &deviceStateKeptInPlace));

    // Any root may be passed here: openDevice takes up a device setup and treats the rest as no
    // setup, which opens the default device.
    openDevice (saved.root.get());
    loadPluginState();

    const juce::ScopedLock sl (callbackLock);
    // Opening the device may already have prepared the processor, before its state was loaded.
    // Without this release the next call would find the same rate and block size and return early,
    // leaving the loaded state without a fresh prepareToPlay.
    releaseProcessor();
    prepareProcessorForDevice (deviceManager.getCurrentAudioDevice());
}

CustomStandalonePluginHolder::~CustomStandalonePluginHolder()
{
    // Clears prepared, so blocks that still arrive return silence while the device setup is being
    // saved.
    releaseProcessor();
    saveAudioDeviceState();

    deviceManager.removeMidiInputDeviceCallback ({}, &midiCollector);
    deviceManager.removeAudioCallback (this);

    // Only now can no device thread reach the processor: a device that restarts between the release
    // above and this point would otherwise prepare a processor that is about to go.
    processor.reset();
    shouldMuteInput.removeListener (this);
}

juce::File CustomStandalonePluginHolder::getWindowStateFile()
{
    return KeptFiles::file (KeptFiles::Id::windowState);
}

juce::File CustomStandalonePluginHolder::getPluginStateFile()
{
    return KeptFiles::file (KeptFiles::Id::pluginState);
}

juce::File CustomStandalonePluginHolder::getAudioDeviceStateFile()
{
    return KeptFiles::file (KeptFiles::Id::audioDeviceState);
}

// Makes and configures the new processor before taking the lock, so the audio thread waits just
// for the swap. The old one is held in a variable outside the locked scope and destroyed after the
// lock is let go. The new one is unprepared, and blocks stay silent until
// prepareProcessorForDevice has run.
void CustomStandalonePluginHolder::createProcessor()
{
    auto fresh = makeProcessor (options);
    fresh->disableNonMainBuses();
    fresh->setRateAndBufferSizeDetails (44100.0, 512);

    std::unique_ptr<juce::AudioProcessor> previous;

    {
        const juce::ScopedLock sl (callbackLock);
        releaseProcessor();
        previous = std::exchange (processor, std::move (fresh));
    }
}

// May be called with callbackLock already held, as the lock is re-entrant, and more than once, as
// releaseResources runs just when prepared is set.
void CustomStandalonePluginHolder::releaseProcessor()
{
    const juce::ScopedLock sl (callbackLock);

    if (processor != nullptr && prepared)
        processor->releaseResources();

    prepared = false;
    preparedSampleRate = 0.0;
    preparedBlockSize = 0;
}

void CustomStandalonePluginHolder::savePluginState()
{
    if (processor == nullptr || pluginStateKeptInPlace)
        return;

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    StateFiles::writeBytes (getPluginStateFile(), state);
}

void CustomStandalonePluginHolder::openDevice (const juce::XmlElement* savedState)
{
    std::unique_ptr<juce::XmlElement> deviceSetup;

    // The tag is matched in any case, but the device manager looks for the exact upper-case name,
    // so a copy is renamed: "DeviceSetup" becomes "DEVICESETUP".
    if (savedState != nullptr && savedState->getTagName().equalsIgnoreCase ("DEVICESETUP"))
    {
        deviceSetup = std::make_unique<juce::XmlElement> (*savedState);
        deviceSetup->setTagName ("DEVICESETUP");
    }

    deviceManager.initialise (processor->getMainBusNumInputChannels(),
                              processor->getMainBusNumOutputChannels(),
                              deviceSetup.get(),
                              true);
}

void CustomStandalonePluginHolder::loadPluginState()
{
    auto saved = StateFiles::readBytes (getPluginStateFile());
    pluginStateKeptInPlace = saved.keptInPlace;
    if (saved.problem.isNotEmpty())
        stateFileProblems.add (saved.problem);

    if (saved.bytes.getSize() == 0)
        return;

    // The cast to int cannot overflow, as readBytes limits the file to 16 MiB.
    processor->setStateInformation (saved.bytes.getData(), (int) saved.bytes.getSize());

    // The next save replaces the file with the defaults; what the user had stays beside it.
    if (auto* product = dynamic_cast<IXENLimiterAudioProcessor*> (processor.get()))
        if (const auto loaded = product->getLastStateLoadResult(); loaded.failed())
            stateFileProblems.add (StateFiles::setAside (getPluginStateFile(), "cannot be used (" + loaded.getErrorMessage().trimCharactersAtEnd (".") + ")",
                                                         &pluginStateKeptInPlace));
}

void CustomStandalonePluginHolder::saveAudioDeviceState()
{
    if (deviceStateKeptInPlace)
        return;

    auto state = deviceManager.createStateXml();

    // Without a chosen device there is no setup to keep, but the input-mute choice still is.
    if (state == nullptr)
        state = std::make_unique<juce::XmlElement> (muteOnlyTag);

    // Stored as 1 or 0, under the name the constructor reads back.
    state->setAttribute (muteAttribute, (bool) shouldMuteInput.getValue());
    StateFiles::writeXml (getAudioDeviceStateFile(), *state);
}

// Needs a processor: callers check for null first.
int CustomStandalonePluginHolder::getRaisedInputCount() const
{
    return raisedChannelCount (*processor, true);
}

int CustomStandalonePluginHolder::getRaisedOutputCount() const
{
    return raisedChannelCount (*processor, false);
}

void CustomStandalonePluginHolder::prepareProcessorForDevice (juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;

    const auto sampleRate = device->getCurrentSampleRate();
    const auto blockSize = device->getCurrentBufferSizeSamples();
    const auto inputs = processor != nullptr ? getRaisedInputCount() : 2;
    const auto outputs = processor != nullptr ? getRaisedOutputCount() : 2;

    // Sized here for the device's block, so that the setSize in the audio callback can reuse this
    // memory for blocks up to that length.
    processBuffer.setSize (juce::jmax (inputs, outputs), blockSize, false, false, true);
    processBuffer.clear();
    // The collector needs the sample rate before blocks of messages can be taken from it.
    midiCollector.reset (sampleRate);

    if (processor == nullptr)
        return;

    if (prepared)
    {
        // Rates within 1 Hz count as equal: 48000.0 and 48000.4 keep the preparation, while 44100
        // to 48000 releases and prepares again.
        if (blockSize == preparedBlockSize && std::abs (sampleRate - preparedSampleRate) <= 1.0)
            return;

        processor->releaseResources();
        prepared = false;
    }

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);

    // A mono processor has 1 channel against a raised count of 2, so its main bus is set to stereo
    // to match processBuffer.
    if (inputs != processor->getTotalNumInputChannels())
        if (auto* bus = processor->getBus (true, 0))
            bus->setCurrentLayout (juce::AudioChannelSet::canonicalChannelSet (inputs));

    if (outputs != processor->getTotalNumOutputChannels())
        if (auto* bus = processor->getBus (false, 0))
            bus->setCurrentLayout (juce::AudioChannelSet::canonicalChannelSet (outputs));

    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    // Comes after the layout changes, so the processor allocates for its final channel counts.
    processor->prepareToPlay (sampleRate, blockSize);

    prepared = true;
    preparedSampleRate = sampleRate;
    preparedBlockSize = blockSize;
}

void CustomStandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                                     float* const* outputChannelData, int numOutputChannels,
                                                                     int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // Done before any early return, so an unprepared processor gives silence instead of whatever
    // the device buffers held.
    for (int i = 0; i < numOutputChannels; ++i)
        if (outputChannelData[i] != nullptr)
            juce::FloatVectorOperations::clear (outputChannelData[i], numSamples);

    const juce::ScopedLock sl (callbackLock);

    if (processor == nullptr || numSamples <= 0 || numOutputChannels <= 0 || ! prepared)
        return;

    midiBuffer.clear();
    midiCollector.removeNextBlockOfMessages (midiBuffer, numSamples);

    const auto inputs = getRaisedInputCount();
    const auto channels = juce::jmax (inputs, getRaisedOutputCount());
    processBuffer.setSize (channels, numSamples, false, false, true);
    processBuffer.clear();

    // When muted, the processor still runs, on the cleared buffer.
    if (! muteInput.load() && inputChannelData != nullptr && numInputChannels > 0)
    {
        for (int i = 0; i < juce::jmin (inputs, numInputChannels); ++i)
            if (inputChannelData[i] != nullptr)
                processBuffer.copyFrom (i, 0, inputChannelData[i], numSamples);

        // A single device input feeds both sides. Channel 1 exists because the raised counts are
        // at least 2.
        if (numInputChannels == 1 && inputChannelData[0] != nullptr)
            processBuffer.copyFrom (1, 0, inputChannelData[0], numSamples);
    }

    {
        // The processor's own lock keeps its preparation on the message thread (after a full reset, for
        // one) from running while a block is inside the chain, as under a plug-in host.
        const juce::ScopedLock processorLock (processor->getCallbackLock());

        // The buffer holds the input at this point; without the clear it would pass to the outputs
        // unprocessed.
        if (processor->isSuspended())
            processBuffer.clear();
        else
            processor->processBlock (processBuffer, midiBuffer);
    }

    // With 2 processed channels and 8 device outputs, the other 6 keep the silence written at the
    // start.
    for (int i = 0; i < juce::jmin (channels, numOutputChannels); ++i)
        if (outputChannelData[i] != nullptr)
            juce::FloatVectorOperations::copy (outputChannelData[i], processBuffer.getReadPointer (i), numSamples);

    // processBlock takes and returns MIDI in the same buffer, so what is left in it goes out.
    if (! midiBuffer.isEmpty())
        if (auto* midiOutput = deviceManager.getDefaultMidiOutput())
            midiOutput->sendBlockOfMessagesNow (midiBuffer);
}

void CustomStandalonePluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const juce::ScopedLock sl (callbackLock);
    prepareProcessorForDevice (device);
}

void CustomStandalonePluginHolder::audioDeviceStopped()
{
    const juce::ScopedLock sl (callbackLock);
    // Also makes a restart at the same rate and block size prepare the processor again.
    releaseProcessor();

    if (processBuffer.getNumChannels() > 0 || processBuffer.getNumSamples() > 0)
        processBuffer.setSize (0, 0);
}

void CustomStandalonePluginHolder::valueChanged (juce::Value& value)
{
    // The audio thread reads this atomic, as a juce::Value is not made for use across threads.
    muteInput.store ((bool) value.getValue());
}
