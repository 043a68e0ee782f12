/*
 * Plays a stereo processor for host tests and records how it is treated. Calls that prepare,
 * release, load state or destroy it add lines to a shared journal, while audio blocks leave a
 * count and a copy of the last input. The test, the processor and its editor each hold the journal
 * by shared_ptr, so it stays readable whichever goes first. The test also steers the fake through
 * it, with the state to save and two optional callbacks.
 */
#pragma once

#include "standalone/CustomStandaloneFilterWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A processor that writes down what its host does to it. The journal outlives the processor, so a test
// can read it after the host has deleted the processor.
class FakeProcessor final : public juce::AudioProcessor
{
public:
    struct Journal
    {
        // Entries in call order; prepareToPlay at 44100 Hz with blocks of 512 adds "prepare 44100
        // 512".
        std::vector<std::string> events;
        juce::MemoryBlock stateToSave;
        juce::MemoryBlock loadedState;
        juce::AudioBuffer<float> lastInput;
        int blocks = 0;
        bool windowExistedAtConstruction = false;
        bool holderExistedWhenEditorWasBuilt = false;
        bool windowExistedWhenEditorWasDeleted = false;
        std::function<void()> onDestroy;
        std::function<void (juce::AudioProcessor&)> onBlock;   // at the start of each block, on the device's thread
    };

    explicit FakeProcessor (std::shared_ptr<Journal> journalToUse)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          journal (std::move (journalToUse))
    {
        // Sampled in the constructor because the answer may differ once the host has finished
        // building its window.
        journal->windowExistedAtConstruction = CustomStandaloneFilterWindow::getInstanceRef() != nullptr;
    }

    ~FakeProcessor() override
    {
        // The two entries bracket onDestroy, so whatever the callback adds to events lands between
        // them.
        journal->events.push_back ("destroying");

        if (journal->onDestroy)
            journal->onDestroy();

        journal->events.push_back ("destroyed");
    }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        journal->events.push_back ("prepare " + std::to_string ((int) sampleRate) + " " + std::to_string (maximumBlockSize));
    }

    void releaseResources() override { journal->events.push_back ("release"); }

    using juce::AudioProcessor::processBlock;

    // Output = half the input plus a per-channel offset, so a test can tell processed audio apart.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // Runs before the count and the copy, so while the callback holds up a block, blocks and
        // lastInput still describe the one before.
        if (journal->onBlock)
            journal->onBlock (*this);

        ++journal->blocks;
        // The loop below overwrites buffer in place, so the input has to be copied first.
        journal->lastInput.makeCopyOf (buffer);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, processed (buffer.getSample (ch, i), ch));
    }

    // Static, so a test can compute the expected output itself: 0.5 gives 0.375 on channel 0 and
    // 0.5 on channel 1. Silence gives 0.125 and 0.25, which tells a processed silent block from an
    // untouched one.
    static float processed (float input, int channel) { return 0.5f * input + 0.125f * (float) (channel + 1); }

    juce::AudioProcessorEditor* createEditor() override { return new Editor (*this); }
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Fake"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // Appends, so bytes already in destData stay in front of the saved state.
    void getStateInformation (juce::MemoryBlock& destData) override { destData.append (journal->stateToSave.getData(), journal->stateToSave.getSize()); }

    void setStateInformation (const void* data, int size) override
    {
        journal->events.push_back ("set state");
        // Takes a copy, since the caller's memory need not last beyond this call.
        journal->loadedState = juce::MemoryBlock (data, (size_t) size);
    }

    std::shared_ptr<Journal> journal;

private:
    class Editor final : public juce::AudioProcessorEditor
    {
    public:
        explicit Editor (FakeProcessor& owner) : juce::AudioProcessorEditor (owner), journal (owner.journal)
        {
            auto* window = CustomStandaloneFilterWindow::getInstanceRef();
            // The null check comes first because an editor can also be built with no standalone
            // window present.
            journal->holderExistedWhenEditorWasBuilt = window != nullptr && window->getPluginHolder() != nullptr;
            setResizable (true, false);
            setSize (400, 300);
        }

        ~Editor() override
        {
            journal->windowExistedWhenEditorWasDeleted = CustomStandaloneFilterWindow::getInstanceRef() != nullptr;
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslateblue); }

    private:
        std::shared_ptr<Journal> journal;
    };
};
