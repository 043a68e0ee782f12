#include "processor/shadow/IxenLimiterShadowProcessor.h"

#include "account/TaskManager.h"

IxenLimiterShadowProcessor::IxenLimiterShadowProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", {})
{
    TaskManager::addRef();
}

IxenLimiterShadowProcessor::~IxenLimiterShadowProcessor()
{
    TaskManager::release();
}

void IxenLimiterShadowProcessor::prepareToPlay (double, int)
{
    parameterRing.clear();
}

void IxenLimiterShadowProcessor::releaseResources()
{
    parameterRing.clear();
}

void IxenLimiterShadowProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    if (parameterRing.drainInto (blockRecord))
        receivedParameters = true;
}
