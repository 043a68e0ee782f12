#pragma once

#include "platform/ClipboardInMemory.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

namespace brisolan::test
{
inline juce::RangedAudioParameter& parameter (IXENLimiterAudioProcessor& processor, const juce::String& id)
{
    auto* found = processor.getParameterTree().getParameter (id);
    if (found == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *found;
}

inline float plainValue (IXENLimiterAudioProcessor& processor, const juce::String& id)
{
    auto& p = parameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

// Sets a parameter the way a control or the host does (notifying the host and the listeners).
inline void setPlainValue (IXENLimiterAudioProcessor& processor, const juce::String& id, float plain)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

// A complete user edit of one parameter: gesture start, change, gesture end.
inline void editByGesture (IXENLimiterAudioProcessor& processor, const juce::String& id, float plain)
{
    auto& p = parameter (processor, id);
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
    p.endChangeGesture();
}

inline juce::MemoryBlock saveState (IXENLimiterAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void loadState (IXENLimiterAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The whole live state as comparable text (parameter values flushed first).
inline juce::String stateText (IXENLimiterAudioProcessor& processor)
{
    return processor.getParameterTree().copyState().toXmlString();
}

// Runs what the processor left for the message thread, as its deferred-work check's timer or a window's
// frames would: the posted messages, then the check.
inline void runDeferredWork (IXENLimiterAudioProcessor& processor)
{
    pumpMessages();
    processor.runDeferredWork();
    pumpMessages();
}

// A processor with an in-memory clipboard, on the heap as the processor always is.
class ProcessorFixture : public ::testing::Test
{
protected:
    ProcessorFixture()
    {
        auto memory = std::make_unique<ClipboardInMemory>();
        clipboard = memory.get();
        processor->setClipboardAccess (std::move (memory));
    }

    juce::ValueTree liveState() { return processor->getParameterTree().state; }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    ClipboardInMemory* clipboard = nullptr;
};
} // namespace brisolan::test
