#pragma once

#include "presets/library/PresetLocations.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace presets_test
{
// The processor's parameter tree and a fresh shared folder with the preset library below it.
class PresetLibraryTest
{
public:
    PresetLibraryTest()
        : shared (brisolan::test::makeTemporaryFolder ("shared")),
          locations (PresetLocations::underSharedDirectory (shared))
    {
        locations.ensureDirectoriesExist();
    }

    juce::AudioProcessorValueTreeState& tree() { return processor.getParameterTree(); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = tree().getParameter (id);
        jassert (found != nullptr);
        return *found;
    }

    float plain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setPlain (const juce::String& id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }

    juce::File userFolder (const juce::String& group) const { return locations.limiter.getDirectoryForGroup (group, false); }

    IXENLimiterAudioProcessor processor;
    juce::File shared;
    PresetLocations locations;
};
} // namespace presets_test

namespace presets_test
{
juce::File goldenFile (const juce::String& name);

// Root tag, attribute names in order, and every value the golden file does not mark "*"; the same
// for the first child element when the golden file has one.
::testing::AssertionResult matchesGolden (const juce::File& written, const juce::String& goldenName);

// Attribute names of an element, in order.
juce::StringArray attributeNames (const juce::XmlElement& element);

std::unique_ptr<juce::XmlElement> readXml (const juce::File& file);

// Writes a small preset file with the given root attributes.
using Attributes = std::vector<std::pair<juce::String, juce::String>>;
juce::File writePresetFile (const juce::File& file, const juce::String& rootTag, const Attributes& attributes);
} // namespace presets_test

namespace presets_test
{
// Makes a file or folder impossible to change or remove, also for root where the file system allows
// it (the immutable flag); restores it when destroyed. Tests skip when `effective()` is false.
class ScopedImmutable
{
public:
    explicit ScopedImmutable (const juce::File& fileOrFolder);
    ~ScopedImmutable();
    bool effective() const noexcept { return applied; }

private:
    juce::File target;
    bool flagSet = false;
    bool chmodded = false;
    bool applied = false;
};
} // namespace presets_test

namespace presets_test
{
using Values = std::map<juce::String, float>;

// Moves every listed parameter the tree holds away from its default; returns the plain values set.
Values scramble (juce::AudioProcessorValueTreeState& tree, const std::vector<std::string>& ids);

// Every parameter back to its default.
void resetToDefaults (juce::AudioProcessorValueTreeState& tree);

// The plain value of every parameter of the tree.
Values snapshot (juce::AudioProcessorValueTreeState& tree);

// The four preset tracking properties, as text.
juce::StringArray trackingProperties (juce::AudioProcessorValueTreeState& tree);
} // namespace presets_test
