#pragma once

#include "presets/library/PresetLocations.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Loads and writes preset files against a parameter tree. Everything runs on the message thread;
// nothing asks the user: the save flow (PresetSaver) asks before an overwrite and then calls these.
class PresetService
{
public:
    struct LoadResult
    {
        bool success = false;
        int appliedCount = 0;
        juce::String errorMessage;
        juce::StringArray skippedIds;   // entries whose value could not be read; those parameters kept theirs
    };

    struct SyncSaveResult
    {
        bool success = false;
        int savedCount = 0;
        juce::String errorMessage;
        juce::String filePath;
    };

    enum class SaveError
    {
        none,
        noParametersForGroup,
        cannotCreateFolder,
        noValidParameters,
        emptyPath,
        writeFailed
    };

    struct SaveResult
    {
        bool succeeded() const { return error == SaveError::none; }

        SaveError error = SaveError::none;
        int savedCount = 0;
        int version = 0;
        juce::File file;
        juce::String errorMessage;
    };

    using GraphPanel = PresetLocations::GraphPanel;

    static juce::String toCanonicalGroupId (const juce::String& groupId);

    // "SIMPLE_L1" <-> "SIMPLE_L2" and the like; empty for any group without a twin stage.
    static juce::String twinGroupFor (const juce::String& groupId);
    static bool isLimiterStageGroup (const juce::String& groupId);

    // One parameter's plain value as an attribute, by kind; other kinds write nothing.
    static void saveParameterToXml (juce::RangedAudioParameter* parameter, const juce::String& attributeName, juce::XmlElement* element);

    static bool isMeterParameterLockedForPresetLoad (const juce::String& parameterId, juce::AudioProcessorValueTreeState& state);
    static int getFactoryDriveMode (juce::AudioProcessorValueTreeState& state);

    // A failed load changes no parameter and no state property and returns the reason.
    static LoadResult loadFullStatePreset (const juce::File& file, juce::AudioProcessorValueTreeState& state);
    static LoadResult loadParameterGroupPreset (const juce::File& file, const juce::String& groupId, juce::AudioProcessorValueTreeState& state);

    // Writers: choose the file by the preset name, write it whole, then retire the file it replaces.
    static SaveResult saveFullStatePreset (const PresetLocations& locations, const juce::String& name, const juce::String& description,
                                           juce::AudioProcessorValueTreeState& state);
    static SaveResult saveParameterGroupPreset (const PresetLocations& locations, const juce::String& name, const juce::String& groupId,
                                                const juce::String& description, juce::AudioProcessorValueTreeState& state);
    static SaveResult saveGraphsPreset (const PresetLocations& locations, const juce::String& name, const juce::String& description,
                                        GraphPanel panel, juce::AudioProcessorValueTreeState& state);

    // The other stage's copy of a limiter-stage preset, under the other stage's parameter ids.
    static SyncSaveResult saveSyncedLimiterPreset (const juce::String& name, const juce::String& sourceGroupId,
                                                   const juce::String& targetGroupId, juce::AudioProcessorValueTreeState& state,
                                                   const PresetDirectoryManager::PresetDirectoryStructure& folders = PresetDirectoryManager::getInstance());

    // The layout element of a graph-layout preset (the root itself or a child of it) as text without an XML
    // header, for the graph layout reader. A file that is not XML or holds no layout gives the reason.
    struct GraphLayoutRead
    {
        bool success = false;
        juce::String layoutText;
        juce::String errorMessage;
    };
    static GraphLayoutRead readGraphsPresetLayout (const juce::File& file);

    // Colour presets: the state's "theme_seed_*" properties as the attributes of a "ThemeSeeds" element.
    // Saving writes the user colour folder; reading checks the file, not the values (the theme does that).
    static constexpr const char* themeSeedPrefix = "theme_seed_";

    static SaveResult saveColorPreset (const PresetLocations& locations, const juce::String& name, const juce::String& description,
                                       juce::AudioProcessorValueTreeState& state);

    struct ColorPresetRead
    {
        bool success = false;
        juce::NamedValueSet seeds;
        juce::String errorMessage;
    };
    static ColorPresetRead readColorPreset (const juce::File& file);

    // The layout text written when the tree holds none for the panel.
    static juce::String emptyGraphLayoutText (GraphPanel panel);
    static juce::String graphLayoutProperty (GraphPanel panel);
    static juce::String graphGroupId (GraphPanel panel);

    // The parameter-group body: envelope, "lookupId" when given, one attribute per parameter of the
    // list, and the profile attributes for "PROFILE" and "EQ_FULL". Counts parameter attributes only.
    struct GroupBody
    {
        juce::String name, description, category, lookupId, profileKey;
        bool forceStage2Enabled = false;
    };
    static std::unique_ptr<juce::XmlElement> buildGroupDocument (const GroupBody& body, const std::vector<std::string>& parameterIds,
                                                                 int version, const juce::String& uuid,
                                                                 juce::AudioProcessorValueTreeState& state, int& savedCount);
    static std::unique_ptr<juce::XmlElement> buildFullStateDocument (const juce::String& name, const juce::String& description,
                                                                     int version, const juce::String& uuid,
                                                                     juce::AudioProcessorValueTreeState& state, int& savedCount);
};
