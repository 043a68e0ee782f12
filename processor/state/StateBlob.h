#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>

// The processor's state as one binary blob: the framework's wrapped-XML form ("VC2!", the little-endian
// length of the XML text, the text on one line, a zero byte) around the root "IXENLimiterState" that holds
// the parameter tree's state "Parameters". Reading also takes a bare "Parameters" document or a binary
// value-tree stream of a "Parameters" tree; anything else is refused as a whole. From a stream, the
// properties and children whose names no XML name can be are dropped (the product has no such name, and the
// next save could not carry them), and the rest comes out as its saved XML reads back, so what loads saves
// and loads again equal.
class StateBlob
{
public:
    static constexpr const char* rootTag = "IXENLimiterState";
    static constexpr const char* stateType = "Parameters";

    // Replaces dest's contents with the blob of this state (the root alone when the state is invalid).
    static void write (const juce::ValueTree& state, juce::MemoryBlock& dest);

    // Removes the chosen device from a state about to be saved unless the user asked to keep it.
    static void stripUnpersistedDeviceSelection (juce::ValueTree& state);

    struct Loaded
    {
        juce::ValueTree state;                      // a fresh "Parameters" tree; invalid when refused
        juce::Result result = juce::Result::ok();
    };

    // The value a parameter's entry loads with, given its saved value when that is a finite number (none
    // when it is not: a damaged state); a void answer drops the value, so the parameter falls back to its
    // default. Without one, a value that is not a finite number is dropped and the others are kept.
    using EntryRepair = std::function<juce::var (const juce::String& parameterId, std::optional<double> savedValue)>;

    static Loaded read (const void* data, int sizeInBytes, const EntryRepair& repair = {});

    // The tree as a "Parameters" state, or an invalid tree when it is of another type. The type is matched
    // ignoring case and always comes back as "Parameters". Its entries are repaired as repairEntries does.
    static juce::ValueTree toParametersState (const juce::ValueTree& tree, const EntryRepair& repair = {});

    // Every child with an id and a value, whatever its type: the parameter tree takes a parameter's value
    // from any child that carries its id.
    static void repairEntries (juce::ValueTree& state, const EntryRepair& repair);
};
