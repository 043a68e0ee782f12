#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class LimiterChain;
class ParameterUpdateManager;
class MultibandParameterSnapshot;

// What the limiter self-test asks of the processor it measures: its locks, its prepared state, its chain
// and one chain pass of a block.
class SelfTestHost
{
public:
    virtual ~SelfTestHost() = default;

    // Held while a host block runs.
    virtual const juce::CriticalSection& getBlockLock() const noexcept = 0;
    // Held by a preparation, never by the audio thread.
    virtual juce::CriticalSection& getPreparationLock() noexcept = 0;
    // While suspended, the host's blocks stay out of the chain.
    virtual void suspendHostBlocks (bool shouldBeSuspended) = 0;

    virtual double getPreparedSampleRate() const noexcept = 0;
    virtual int getPreparedBlockSize() const noexcept = 0;
    virtual bool isFullPreparationPending() const noexcept = 0;
    virtual bool isAudioBlockInProgress() const noexcept = 0;

    virtual LimiterChain& getLimiterChain() noexcept = 0;
    virtual ParameterUpdateManager& getUpdateManager() noexcept = 0;
    virtual void updateAllParameters (const MultibandParameterSnapshot& record) noexcept = 0;
    // The chain pass of one block on the given record, as a host block has it.
    virtual void processChainBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, const MultibandParameterSnapshot&) = 0;
};
