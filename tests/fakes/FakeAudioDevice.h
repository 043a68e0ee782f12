/*
 * Stands in for an audio driver behind JUCE's device interfaces, so that a test decides when
 * blocks run and when settings change. The device type builds devices from a fixed list of specs,
 * found by name; a device is opened, given one callback by start() and then driven through
 * runBlock() and announceStart(). The callback pointer doubles as the playing state and has no
 * lock, so starting, stopping and running blocks must not overlap on different threads.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

// The name is the key by which a device is listed, created and found again; of two specs with the
// same name, only the first can be created.
struct FakeDeviceSpec
{
    juce::String name;
    int inputs = 2;
    int outputs = 2;
};

// A device that never touches hardware: the test runs its blocks on the calling thread.
class FakeAudioDevice final : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const FakeDeviceSpec& specToUse, const juce::String& deviceTypeName)
        : juce::AudioIODevice (specToUse.name, deviceTypeName), spec (specToUse) {}

    // Destroying a playing device still sends its callback audioDeviceStopped(), through close()
    // and stop().
    ~FakeAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return channelNames ("out", spec.outputs); }
    juce::StringArray getInputChannelNames() override { return channelNames ("in", spec.inputs); }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override
    {
        activeInputs = inputChannels;
        activeOutputs = outputChannels;
        // Zero or negative values fall back to the defaults; others are taken as they are, even if
        // they are not among the listed rates and sizes.
        currentRate = sampleRate > 0 ? sampleRate : 44100.0;
        currentBlockSize = bufferSizeSamples > 0 ? bufferSizeSamples : 512;
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // A second start while playing is ignored: the first callback stays until stop().
        if (newCallback == nullptr || callback != nullptr)
            return;

        // The callback prepares itself before it is stored, so it cannot be given a block, nor
        // isPlaying() be true, until it has returned from here.
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }

    void stop() override
    {
        // The pointer is cleared before the callback is told, so a nested or repeated stop() finds
        // nothing and each start gets one stop message.
        if (auto* previous = std::exchange (callback, nullptr))
            previous->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return currentBlockSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // One block, as the device thread would run it: every channel of the device is passed, whatever
    // the active masks say.
    void runBlock (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output)
    {
        // Channel counts come from the buffers, not from the spec, and the length from the output
        // alone: the input must hold at least as many samples. Without a callback the output keeps
        // its old content.
        std::vector<const float*> inputs;
        std::vector<float*> outputs;

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            inputs.push_back (input.getReadPointer (ch));

        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            outputs.push_back (output.getWritePointer (ch));

        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (inputs.data(), (int) inputs.size(), outputs.data(),
                                                        (int) outputs.size(), output.getNumSamples(), {});
    }

    // The driver announces a (re)start at new settings without stopping first.
    void announceStart (double sampleRate, int blockSize)
    {
        // Stored first, because the callback reads the new settings back from the device it is
        // handed.
        currentRate = sampleRate;
        currentBlockSize = blockSize;

        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
    }

    const FakeDeviceSpec spec;

private:
    static juce::StringArray channelNames (const juce::String& prefix, int count)
    {
        juce::StringArray names;

        // Numbered from 1: prefix "out" with count 2 gives "out 1" and "out 2"; a count of 0 gives
        // an empty list.
        for (int i = 1; i <= count; ++i)
            names.add (prefix + " " + juce::String (i));

        return names;
    }

    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputs, activeOutputs;
    double currentRate = 44100.0;
    int currentBlockSize = 512;
    bool opened = false;
};

class FakeAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (std::vector<FakeDeviceSpec> specsToUse)
        : juce::AudioIODeviceType ("Fake"), specs (std::move (specsToUse)) {}

    void scanForDevices() override {}

    juce::StringArray getDeviceNames (bool) const override
    {
        juce::StringArray names;

        for (auto& spec : specs)
            names.add (spec.name);

        return names;
    }

    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        // The index follows the order of the specs, as getDeviceNames() does; an unknown name
        // gives -1.
        return device != nullptr ? getDeviceNames (false).indexOf (device->getName()) : -1;
    }

    bool hasSeparateInputsAndOutputs() const override { return false; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        // The output name wins when both are given. The caller owns the new device, which holds
        // its own copy of the spec.
        const auto& name = outputName.isNotEmpty() ? outputName : inputName;

        for (auto& spec : specs)
            if (spec.name == name)
                return new FakeAudioDevice (spec, getTypeName());

        return nullptr;
    }

private:
    std::vector<FakeDeviceSpec> specs;
};
