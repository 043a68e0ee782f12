#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// Hosts the one processor of the application: owns it and the audio device manager, feeds it from the
// device, mutes the input on request, and keeps "plugin_state.bin" and "audio_device_state.xml" in the
// product's "state" folder.
class CustomStandalonePluginHolder : private juce::AudioIODeviceCallback,
                                     private juce::Value::Listener
{
public:
    // What the holder is built from; the defaults are the product's processor and the system's
    // audio device types. Tests put in their own processor and devices.
    struct Options
    {
        std::function<std::unique_ptr<juce::AudioProcessor>()> createProcessor;
        std::function<void (juce::AudioDeviceManager&)> addDeviceTypes;
    };

    explicit CustomStandalonePluginHolder (Options options = {});
    ~CustomStandalonePluginHolder() override;

    static juce::File getWindowStateFile();
    static juce::File getPluginStateFile();
    static juce::File getAudioDeviceStateFile();

    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }
    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }

    // True while the device inputs are kept from the processor. Set it on the message thread.
    juce::Value& getShouldMuteInput() noexcept { return shouldMuteInput; }

    void createProcessor();
    void releaseProcessor();
    void savePluginState();

    // State files that existed but could not be used at start-up, one line each.
    const juce::StringArray& getStateFileProblems() const noexcept { return stateFileProblems; }

private:
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void valueChanged (juce::Value& value) override;

    void prepareProcessorForDevice (juce::AudioIODevice* device); // caller holds callbackLock
    int getRaisedInputCount() const;
    int getRaisedOutputCount() const;
    void openDevice (const juce::XmlElement* savedState);
    void loadPluginState();
    void saveAudioDeviceState();

    Options options;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    std::atomic<bool> muteInput { true };
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> processBuffer;
    juce::MidiBuffer midiBuffer;
    juce::MidiMessageCollector midiCollector;
    juce::CriticalSection callbackLock;
    bool prepared = false;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    juce::StringArray stateFileProblems;
    // A state file that was there and could neither be read nor renamed aside: never written over.
    bool pluginStateKeptInPlace = false;
    bool deviceStateKeptInPlace = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomStandalonePluginHolder)
};
