// Prints the processor's parameters, one per line: id, name, minimum, maximum, default (plain values),
// tab-separated. Used to check the built bundles against the processor.
#include "processor/IXENLimiterAudioProcessor.h"

#include <iostream>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    {
        auto processor = std::make_unique<IXENLimiterAudioProcessor>(); // far too large for the stack
        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            if (ranged == nullptr)
                continue;

            const auto& range = ranged->getNormalisableRange();
            std::cout << ranged->paramID << '\t' << ranged->getName (1024) << '\t' << range.start << '\t' << range.end
                      << '\t' << ranged->convertFrom0to1 (ranged->getDefaultValue()) << '\n';
        }
    }
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
