/*
 * Saves the current settings as a named user preset and reports through a completion callback
 * instead of a return value. The name is checked first, then the group, then the folder, and each
 * of these can end the save before anything is written. If the folder already holds a preset of
 * that name, the write waits for the answer to the overwrite question. An Outcome collects the
 * group, kind and error along the way and is what the callback receives.
 */
#include "presets/library/PresetSaver.h"

#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetParameterGroups.h"

namespace
{
bool isFamilyType (const juce::String& type)
{
    return type == "IXEN_PASS1" || type == "SIMPLE" || type == "STANDARD" || type == "ENHANCED";
}

PresetSaver::Kind kindOf (const juce::String& group)
{
    if (group == "FULL_STATE")
        return PresetSaver::Kind::fullState;
    if (group == "GRAPHS_FULL" || group == "GRAPHS_SPLIT")
        return PresetSaver::Kind::graphs;
    if (group == "COLOR")
        return PresetSaver::Kind::color;
    return PresetSaver::Kind::parameterGroup;
}

PresetService::GraphPanel panelOf (const juce::String& group)
{
    return group == "GRAPHS_SPLIT" ? PresetService::GraphPanel::split : PresetService::GraphPanel::full;
}

juce::File targetFolder (const PresetSaver::Outcome& outcome, const PresetLocations& locations)
{
    if (outcome.kind == PresetSaver::Kind::graphs)
        return locations.graphsFolder (panelOf (outcome.groupId), false);
    if (outcome.kind == PresetSaver::Kind::color)
        return locations.colorFolder (false);
    return locations.limiter.getDirectoryForGroup (outcome.groupId, false);
}

// Takes the outcome by value, so it can be filled in here while the caller's copy stays unchanged.
void write (const PresetSaver::Request& request, bool withTwin, PresetSaver::Outcome outcome, juce::AudioProcessorValueTreeState& state,
            const PresetLocations& locations, const PresetSaver::Completion& done)
{
    switch (outcome.kind)
    {
        case PresetSaver::Kind::fullState:
            outcome.result = PresetService::saveFullStatePreset (locations, request.name, request.description, state);
            break;
        case PresetSaver::Kind::graphs:
            outcome.result = PresetService::saveGraphsPreset (locations, request.name, request.description, panelOf (outcome.groupId), state);
            break;
        case PresetSaver::Kind::color:
            outcome.result = PresetService::saveColorPreset (locations, request.name, request.description, state);
            break;
        case PresetSaver::Kind::parameterGroup:
            outcome.result = PresetService::saveParameterGroupPreset (locations, request.name, outcome.groupId, request.description, state);
            break;
    }

    // The twin is written only after the first save succeeded. A twin that fails shows in
    // outcome.twin and not in outcome.result.
    if (withTwin && outcome.result.succeeded())
        outcome.twin = PresetService::saveSyncedLimiterPreset (request.name, outcome.groupId, PresetService::twinGroupFor (outcome.groupId),
                                                               state, locations.limiter);
    if (done)
        done (outcome);
}
} // namespace

// Reports the first problem found. The empty test comes first because a trimmed empty name is
// empty too: "" gives empty, "   " gives onlySpaces.
PresetSaver::NameProblem PresetSaver::checkName (const juce::String& name)
{
    if (name.isEmpty())
        return NameProblem::empty;
    if (name.trim().isEmpty())
        return NameProblem::onlySpaces;
    if (name.containsAnyOf (forbiddenNameCharacters))
        return NameProblem::invalidCharacters;
    return NameProblem::none;
}

juce::String PresetSaver::forbiddenCharactersIn (const juce::String& name)
{
    juce::String found;

    // Keeps each forbidden character once, in order of first appearance, so a name that repeats
    // one lists it a single time.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (juce::String (forbiddenNameCharacters).containsChar (*p) && ! found.containsChar (*p))
            found += juce::String::charToString (*p);

    return found;
}

// Only the four families get a stage suffix: "simple" with isLimiter1 gives "SIMPLE_L1". For other
// types, such as "full_state", the flag is ignored and the id is just upper-cased.
juce::String PresetSaver::groupForType (const juce::String& typeId, bool isLimiter1)
{
    const auto type = typeId.toUpperCase();
    return isFamilyType (type) ? type + (isLimiter1 ? "_L1" : "_L2") : type;
}

void PresetSaver::save (const Request& request, juce::AudioProcessorValueTreeState& state, const PresetLocations& locations,
                        OverwriteQuestion askOverwrite, Completion done)
{
    Outcome outcome;
    outcome.nameProblem = checkName (request.name);
    if (outcome.nameProblem != NameProblem::none)
    {
        if (done)
            done (outcome);
        return;
    }

    outcome.groupId = groupForType (request.typeId, request.isLimiter1);
    outcome.kind = kindOf (outcome.groupId);
    // Tests the type as requested, not the finished group id. "SIMPLE" becomes "SIMPLE_L1" or
    // "SIMPLE_L2" and gets a twin, while a type already given as "SIMPLE_L1" keeps its id and gets
    // none.
    const bool withTwin = isFamilyType (request.typeId.toUpperCase());

    // The kind is tested first because graphs and colours have empty id lists in the table and
    // would otherwise be refused here.
    if (outcome.kind == Kind::parameterGroup
        && PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (outcome.groupId).parameterIds.empty())
    {
        outcome.result.error = PresetService::SaveError::noParametersForGroup;
        outcome.result.errorMessage = "No parameters found for group: " + outcome.groupId;
        if (done)
            done (outcome);
        return;
    }

    const auto folder = targetFolder (outcome, locations);
    if (folder.getFullPathName().isNotEmpty() && ! folder.isDirectory())
        folder.createDirectory();
    // The result of createDirectory is not read; this second look at the disk decides. A folder
    // with an empty path was not created above and ends here too.
    if (! folder.isDirectory())
    {
        outcome.result.error = PresetService::SaveError::cannotCreateFolder;
        outcome.result.errorMessage = "Could not create preset directory: " + folder.getFullPathName();
        if (done)
            done (outcome);
        return;
    }

    // The match is on the name stored inside the XML, so a file whose own file name differs is
    // found as well.
    const auto existing = PresetFileIdentity::findPresetFileByXmlNameInDirectory (folder, request.name);
    // Without a question callback an existing preset is overwritten unasked.
    if (! existing.existsAsFile() || ! askOverwrite)
    {
        write (request, withTwin, outcome, state, locations, done);
        return;
    }

    // The answer may come after save has returned, so request, outcome, locations and done are
    // captured as copies. state is captured by reference and must outlive the question. If the
    // question is never answered, done is never called.
    askOverwrite (request.name, outcome.kind, [request, withTwin, outcome, &state, locations, done] (bool overwrite) {
        if (overwrite)
        {
            write (request, withTwin, outcome, state, locations, done);
            return;
        }
        // The captured outcome is const inside the lambda, so the flag is set on a copy. Nothing
        // has been written at this point.
        auto cancelled = outcome;
        cancelled.cancelled = true;
        if (done)
            done (cancelled);
    });
}
