#pragma once

#include "presets/library/PresetService.h"

#include <functional>
#include <optional>

// The road of one save from the save dialog's answer: name checks, type to group, the overwrite
// question, the writer, and for the four limiter families the other stage's twin. The twin is
// written only after the preset itself was written, so a cancelled or failed save leaves no twin.
class PresetSaver
{
public:
    enum class NameProblem
    {
        none,
        empty,
        onlySpaces,
        invalidCharacters
    };

    enum class Kind
    {
        fullState,
        parameterGroup,
        graphs,
        color
    };

    struct Request
    {
        juce::String name;
        juce::String typeId;
        juce::String description;
        bool isLimiter1 = true;
    };

    struct Outcome
    {
        bool succeeded() const { return nameProblem == NameProblem::none && ! cancelled && result.succeeded(); }

        NameProblem nameProblem = NameProblem::none;
        bool cancelled = false;
        Kind kind = Kind::parameterGroup;
        juce::String groupId;
        PresetService::SaveResult result;
        std::optional<PresetService::SyncSaveResult> twin;
    };

    // Asked when a preset of the name exists; `answer` may be called later (a dialog's callback),
    // while the parameter tree still exists. Not calling it at all leaves everything as it was.
    using OverwriteQuestion = std::function<void (const juce::String& name, Kind kind, std::function<void (bool overwrite)> answer)>;
    using Completion = std::function<void (const Outcome&)>;

    // The characters no preset name may hold: file names on some systems cannot.
    static constexpr const char* forbiddenNameCharacters = "/:*?<>|\\\"";

    static NameProblem checkName (const juce::String& name);

    // The forbidden characters the name holds, each once, in the order they first appear.
    static juce::String forbiddenCharactersIn (const juce::String& name);

    // "SIMPLE" with stage 1 gives "SIMPLE_L1"; other types give themselves, upper-cased.
    static juce::String groupForType (const juce::String& typeId, bool isLimiter1);

    static void save (const Request& request, juce::AudioProcessorValueTreeState& state, const PresetLocations& locations,
                      OverwriteQuestion askOverwrite, Completion done);
};
