#include "processor/IXENLimiterAudioProcessor.h"

IXENLimiterAudioProcessor::IXENLimiterAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
}

IXENLimiterAudioProcessor::~IXENLimiterAudioProcessor() = default;

void IXENLimiterAudioProcessor::prepareToPlay (double, int) {}
void IXENLimiterAudioProcessor::releaseResources() {}

bool IXENLimiterAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void IXENLimiterAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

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

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new IXENLimiterAudioProcessor();
}
