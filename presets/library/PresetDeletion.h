#pragma once

#include "presets/library/PresetInfo.h"
#include "presets/library/PresetLocations.h"

// Deleting a user preset, with the twin of a limiter-stage preset, and logging what was removed.
class PresetDeletion
{
public:
    enum class Refusal
    {
        none,
        factoryPreset,
        moodPreset,
        notUserPreset,
        notFound
    };

    struct Outcome
    {
        bool succeeded() const { return refusal == Refusal::none && ! deleteFailed; }

        Refusal refusal = Refusal::none;
        bool deleteFailed = false;
        juce::File deletedFile;
        juce::File twinFile;
        bool twinDeleteFailed = false;
        juce::StringArray loggedUuids;
        juce::String logError;
    };

    // Whether the record may be deleted at all; asked before the confirmation is shown. Only regular
    // files whose real path lies inside a USER preset folder qualify.
    static Refusal check (const PresetInfo& info, const PresetLocations& locations);

    // Deletes the preset, then its twin; a UUID is logged only once its file is gone.
    static Outcome deletePreset (const PresetInfo& info, const PresetLocations& locations);

    // The other stage's preset of the same name in the user folder, or an empty file.
    static juce::File findTwin (const juce::File& presetFile, const PresetLocations& locations);
};
