#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Where graph layouts are kept: per instance in a state property of each panel mode, and the last
// committed layout of each mode as a user default in a settings file shared by every instance and both
// deliverables. Every operation on the file opens it afresh and, where it writes, holds an inter-process
// lock from the read to the save so that two instances never lose each other's keys.
namespace GraphLayout::Store
{
enum NewInstanceLayout : int32_t { lastUsed = 0, empty = 1 };

juce::String propertyFor (int mode);

juce::File getSettingsFile();
juce::PropertiesFile::Options createPropertiesOptions();

juce::String loadInstance (const juce::AudioProcessorValueTreeState& state, int mode);
juce::String loadUserDefault (int mode);
void commit (juce::AudioProcessorValueTreeState& state, const GraphLayoutState& layout);
void saveUserDefault (int mode, const juce::String& text);
void clearUserDefault (int mode);

NewInstanceLayout getNewInstanceLayout();
void setNewInstanceLayout (int choice);

// Takes a layout read from a graph-layout preset: the mode becomes the panel's, then it is stored as
// commit stores it. False, with nothing changed, when the text holds no layout.
bool applyPresetLayout (juce::AudioProcessorValueTreeState& state, int mode, const juce::String& text);
} // namespace GraphLayout::Store
