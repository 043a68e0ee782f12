/*
 * Turns the plug-in's parameter state into preset XML files and back, for full-state,
 * parameter-group, graph-layout and colour-theme presets. A parameter load parses the file, checks
 * that its group fits, gathers normalised values in PendingValues, and only in finish() sets them
 * and marks the preset current. A save makes sure of the folder, asks PresetFileIdentity for a
 * plan (target file, version, uuid), builds the document around a common envelope and ends in
 * writePlanned. Graph and colour presets are saved from properties of the state tree, and their
 * readers return the content to the caller without touching the state. The synced save writes the
 * other limiter stage's file from the current parameters of both stages.
 */
#include "presets/library/PresetService.h"
#include "platform/files/TextFile.h"
#include "platform/text/BoundedXml.h"

#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetFilenameUtils.h"
#include "presets/library/PresetSyncMapper.h"
#include "presets/library/PresetTracking.h"
#include "presets/library/PresetParameterGroups.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace
{
// Parameters that a load sets to plain 0 when the file has no value for them, where other missing
// parameters stay as they are. The longer list below serves the synced save; its extra entry,
// thresholdSimpleLimiter2Slot1, gets no such default on load.
const char* const stage2Thresholds[] = { "thresholdLimiter2Slot1", "standardThresholdL2S1", "enhancedThresholdL2S1" };
const char* const allStage2Thresholds[] = { "thresholdLimiter2Slot1", "thresholdSimpleLimiter2Slot1", "standardThresholdL2S1",
                                            "enhancedThresholdL2S1" };
// Properties of the state tree, not parameters, so the parameter loops do not reach them;
// buildGroupDocument copies them by name for two profile groups.
const char* const profileAttributes[] = { "htProfile0Path", "htProfile1Path", "htProfile0Name", "htProfile1Name",
                                          "htProfile0Ref", "htProfile1Ref", "profile0_blob", "profile1_blob" };

// An exact, case-sensitive match, so the ids in the lists must be spelled just as the parameters
// are.
bool isOneOf (const juce::String& id, const auto& ids)
{
    for (const char* candidate : ids)
        if (id == candidate)
            return true;
    return false;
}

// The host-side value is normalised to 0..1, while the files hold plain values. With a linear
// range of -20 to 0, a normalised 0.5 comes out as -10; for a choice the plain value is the index.
float plainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// Writes the group under two attributes; the loaders here decide by parameterGroupId. Head and
// middle are separate functions because saveDocumentPreset puts body attributes between them, and
// attributes keep the order in which they are first set.
void setEnvelopeHead (juce::XmlElement& root, const juce::String& name, const juce::String& description, const juce::String& group)
{
    root.setAttribute ("name", name);
    root.setAttribute ("description", description);
    root.setAttribute ("category", group);
    root.setAttribute ("parameterGroupId", group);
}

// The "0" for isFactory matters on load: a user preset keeps its own drive value, whatever the
// factory drive mode says.
void setEnvelopeMiddle (juce::XmlElement& root, int version)
{
    root.setAttribute ("isFactory", "0");
    root.setAttribute ("version", version);
    root.setAttribute ("client_updated_at", PresetFiles::currentTimestamp());
}

// The file name is used only when the attribute is absent; a name attribute that is present but
// empty counts as the name. Either source goes through stripIdToken.
juce::String displayNameOf (const juce::XmlElement& root, const juce::File& file)
{
    const auto name = root.hasAttribute ("name") ? root.getStringAttribute ("name") : file.getFileNameWithoutExtension();
    return PresetFilenameUtils::stripIdToken (name);
}

// Lets the parameter loaders turn away graph presets, as a wrapped document, a bare layout or any
// root with a layout child. The bare root matches in any case, the other two tags only as spelled.
bool isGraphLayoutDocument (const juce::XmlElement& root)
{
    return root.hasTagName ("GRAPHS_PRESET") || root.getTagName().equalsIgnoreCase ("GraphLayout")
        || root.getChildByName ("GraphLayout") != nullptr;
}

// The order of the fields is success, number of values set, message, skipped ids.
PresetService::LoadResult failure (const juce::String& message)
{
    return { false, 0, message, {} };
}

// Parameter changes of one load: collected first, so that a load that fails sets nothing.
struct PendingValues
{
    // Takes a value already normalised to 0..1. The pointer is borrowed from the parameter tree,
    // which must outlive the call to finish().
    void add (juce::RangedAudioParameter& parameter, float normalised) { values.emplace_back (&parameter, normalised); }

    // Sets the values and marks the preset current, unless the file gave nothing to set and no lock held a value back.
    PresetService::LoadResult finish (juce::AudioProcessorValueTreeState& state, const juce::String& name, const juce::String& category,
                                      const juce::File& file) const
    {
        // A file whose only usable values belong to locked parameters is still a success: it sets
        // nothing, reports 0 values and becomes the current preset. Without lockedCount it would
        // look like a file with no values.
        if (values.empty() && lockedCount == 0)
        {
            auto result = failure ((unreadable.isEmpty() ? "No parameter values to load in: " : "No readable parameter values in: ")
                                   + file.getFullPathName());
            result.skippedIds = unreadable;
            return result;
        }

        // The first point at which a load changes a parameter; every failing return comes before
        // it, so a refused file leaves all values alone.
        for (const auto& [parameter, normalised] : values)
            parameter->setValueNotifyingHost (normalised);

        // Done after the failure check, so a refused file does not replace the preset marked as
        // current.
        PresetTracking::markCurrent (state.state, name, category, file);
        // The count includes thresholds that were set to 0 because the file lacked them.
        // Unreadable ids are handed back even on success, so the caller can report a partial load.
        return { true, (int) values.size(), {}, unreadable };
    }

    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;
    juce::StringArray unreadable;
    // Counts locked parameters for which the file held a value, readable or not.
    int lockedCount = 0;
};

// A preset value as written by the savers or by hand: a decimal number with an optional sign, fraction and
// exponent. Anything else ("nan", "inf", hexadecimal, words, nothing) and numbers beyond a double are
// unreadable, and the parameter keeps its value.
std::optional<double> readNumber (const juce::String& text)
{
    // The scan below walks a pointer into this string, so the string has to stay alive and
    // unchanged until the scan ends.
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    // Moves the shared pointer past a run of digits and returns how many there were, so that a
    // caller can tell "no digits" from "some".
    const auto skipDigits = [&p]
    {
        int count = 0;
        for (; p.isDigit(); ++p)
            ++count;
        return count;
    };

    if (*p == '+' || *p == '-')
        ++p;
    // Digits before and after the point are added together, so "5." and ".5" pass while "." or a
    // sign alone has none and fails.
    auto digits = skipDigits();
    if (*p == '.')
    {
        ++p;
        digits += skipDigits();
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent needs a digit of its own: "1e-3" passes, "1e" and "1e+" do not.
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (skipDigits() == 0)
            return std::nullopt;
    }
    // Text left over makes the whole value unreadable, not just its tail: "12 dB" is refused
    // instead of being read as 12, and "0x10" stops at the x.
    if (! p.isEmpty())
        return std::nullopt;

    // The standard reader, because the framework's misreads numbers of more than a few hundred digits.
    const auto utf8 = trimmed.trimCharactersAtStart ("+").toStdString();
    double value = 0.0;
    // from_chars does not accept a leading plus, hence the trimming above. The scan has let
    // through one sign at most, so "++5" and "+-5" do not get this far.
    const auto [end, error] = std::from_chars (utf8.data(), utf8.data() + utf8.size(), value);
    // The scan checks only the form, so size is caught here: "1e999" is well formed but beyond a
    // double, and gives nothing.
    if (error != std::errc() || end != utf8.data() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Clamped to the range before narrowing, so a finite double beyond a float's range cannot become infinite.
float normalisedFromPlain (const juce::RangedAudioParameter& parameter, double plain)
{
    const auto& range = parameter.getNormalisableRange();
    // The clamp runs in double and the cast comes after it. For a range of -20 to 0, a stored
    // 1e300 becomes 0 and then a normalised 1.
    return parameter.convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, plain));
}

// Group files hold whole numbers for switches, integers and choices; a fraction is cut toward zero.
float readGroupValue (const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    // A switch is off for anything strictly between -1 and 1 and on otherwise: 0.9 is off, 1 and 2
    // are on.
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return std::trunc (value) != 0.0 ? 1.0f : 0.0f;
    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr)
        return normalisedFromPlain (parameter, value);
    // Clamping before the cut keeps the result a whole number inside whole-numbered limits: with a
    // range of 0 to 10, 3.9 gives 3 and 50 gives 10.
    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
        return normalisedFromPlain (parameter, std::trunc (juce::jlimit ((double) range.start, (double) range.end, value)));
    // The value is an index into the choices. With three choices, 7 becomes 2 and -1 becomes 0;
    // the inner max keeps the upper limit from falling below 0 when the list is empty.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return parameter.convertTo0to1 ((float) std::trunc (juce::jlimit (0.0, (double) std::max (0, choice->choices.size() - 1), value)));
    return normalisedFromPlain (parameter, value);
}

// Has to agree with the branches of saveParameterToXml: buildGroupDocument counts a parameter as
// saved once it passes here, so a kind accepted here but not written there would be counted
// without an attribute.
bool isKnownKind (const juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr;
}

PresetService::SaveResult saveFailure (PresetService::SaveError error, const juce::String& message)
{
    PresetService::SaveResult result;
    result.error = error;
    result.errorMessage = message;
    return result;
}

// The result of createDirectory is not used; the second isDirectory decides. So a folder that
// appeared in the meantime counts as success, and a plain file at that path as failure. An empty
// path, meaning no location, is refused first.
bool ensureFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return false;
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.isDirectory();
}

// The root element of a preset file, or nothing and the reason.
std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& file, juce::String& error)
{
    // A missing file gets its own message before any reading is tried, so the user can tell it
    // from a damaged one. The error text is left untouched on success.
    if (! file.existsAsFile())
    {
        error = "Preset file not found: " + file.getFullPathName();
        return {};
    }

    auto read = TextFile::readXml (file);
    if (read.root == nullptr)
        error = read.problem == BoundedXml::notWellFormed ? "Preset file is not valid XML: " + file.getFileName()
                                                          : "Preset file is unreadable (" + read.problem + "): " + file.getFileName();
    // The move is needed: a member of a local object is not moved out by a plain return, and a
    // unique_ptr cannot be copied.
    return std::move (read.root);
}

// The common last step of the saves. The plan must be the one whose version and uuid were written
// into the document, because the target file and the reported version are taken from it.
PresetService::SaveResult writePlanned (const juce::XmlElement& document, const PresetFileIdentity::WritePlan& plan, int savedCount)
{
    if (auto written = PresetFiles::writeXml (plan.target, document); written.failed())
        return saveFailure (PresetService::SaveError::writeFailed, written.getErrorMessage());

    // Comes only after a successful write, so a failed write does not cost the user the files that
    // the new one replaces.
    PresetFileIdentity::removeSuperseded (plan);
    PresetService::SaveResult result;
    result.savedCount = savedCount;
    result.version = plan.version;
    result.file = plan.target;
    return result;
}
} // namespace

// Gives one spelling per group, so that ids from files and from callers can be compared. Most
// aliases only change case; "global", "multiband" and "safety" also gain "_COLUMN".
juce::String PresetService::toCanonicalGroupId (const juce::String& groupId)
{
    static const std::pair<const char*, const char*> aliases[] = {
        { "ixen_pass1_l1", "IXEN_PASS1_L1" }, { "ixen_pass1_l2", "IXEN_PASS1_L2" }, { "simple_l1", "SIMPLE_L1" },
        { "simple_l2", "SIMPLE_L2" },         { "standard_l1", "STANDARD_L1" },     { "standard_l2", "STANDARD_L2" },
        { "enhanced_l1", "ENHANCED_L1" },     { "enhanced_l2", "ENHANCED_L2" },     { "soft_column", "SOFT_COLUMN" },
        { "global", "GLOBAL_COLUMN" },        { "multiband", "MULTIBAND_COLUMN" },  { "safety", "SAFETY_COLUMN" },
        { "drive_reduction", "DRIVE_REDUCTION" }, { "meter_container", "METER_CONTAINER" },
    };
    // Aliases match in lower case only: "global" gives GLOBAL_COLUMN, while "GLOBAL" falls through
    // to the end and stays GLOBAL.
    for (const auto& [alias, canonical] : aliases)
        if (groupId == alias)
            return canonical;
    if (groupId.toLowerCase() == "postdspeq")
        return "POSTDSPEQ";
    return groupId.toUpperCase();
}

// A group is a limiter stage exactly when it has a twin, so the list of families is kept in one
// place.
bool PresetService::isLimiterStageGroup (const juce::String& groupId)
{
    return twinGroupFor (groupId).isNotEmpty();
}

// Works in any letter case and in both directions: "simple_l1" gives SIMPLE_L2 and "SIMPLE_L2"
// gives SIMPLE_L1. Any id outside the four families gives an empty string, which callers can use
// as "no twin".
juce::String PresetService::twinGroupFor (const juce::String& groupId)
{
    const auto group = groupId.toUpperCase();
    for (const char* family : { "IXEN_PASS1", "SIMPLE", "STANDARD", "ENHANCED" })
    {
        if (group == juce::String (family) + "_L1")
            return juce::String (family) + "_L2";
        if (group == juce::String (family) + "_L2")
            return juce::String (family) + "_L1";
    }
    return {};
}

// The attribute name is separate from the parameter so that a synced save can store one stage's
// value under the other stage's id. A null argument or a parameter of another kind writes nothing.
void PresetService::saveParameterToXml (juce::RangedAudioParameter* parameter, const juce::String& attributeName, juce::XmlElement* element)
{
    if (parameter == nullptr || element == nullptr)
        return;

    const auto value = plainValue (*parameter);
    // Whole-number kinds are rounded here because readGroupValue cuts fractions on load: an index
    // that converts to 2.9999 is stored as 3, where the bare value would come back as 2.
    if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        element->setAttribute (attributeName, value >= 0.5f ? "1" : "0");
    else if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
        element->setAttribute (attributeName, (double) value);
    else if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
        element->setAttribute (attributeName, juce::roundToInt (value));
}

// Only input, output and drive can be locked, each by a parameter named after it, such as
// "drive_lock" for "drive". Where that lock parameter does not exist, the value counts as
// unlocked.
bool PresetService::isMeterParameterLockedForPresetLoad (const juce::String& parameterId, juce::AudioProcessorValueTreeState& state)
{
    juce::String lockId;
    if (parameterId == "input" || parameterId == "output" || parameterId == "drive")
        lockId = parameterId + "_lock";
    else
        return false;

    if (auto* lock = state.getParameter (lockId))
    {
        // A switch is judged by its normalised value, other kinds by their plain one, so a choice
        // at index 1 or higher counts as locked whatever its number of entries.
        const auto value = dynamic_cast<juce::AudioParameterBool*> (lock) != nullptr ? lock->getValue() : plainValue (*lock);
        return value >= 0.5f;
    }
    return false;
}

// The loaders act on mode 1 alone: there a factory preset's drive is loaded as 0 in place of the
// stored number. A missing parameter gives that same mode, so it is also the default.
int PresetService::getFactoryDriveMode (juce::AudioProcessorValueTreeState& state)
{
    auto* parameter = state.getParameter ("factory_drive_mode");
    if (parameter == nullptr)
        return 1;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return juce::jlimit (0, 2, choice->getIndex());
    return juce::jlimit (0, 2, juce::roundToInt (plainValue (*parameter)));
}

PresetService::LoadResult PresetService::loadFullStatePreset (const juce::File& file, juce::AudioProcessorValueTreeState& state)
{
    const auto root = PresetFiles::parseXml (file);
    if (root == nullptr)
        return failure ("Failed to parse XML file: " + file.getFullPathName());

    const auto fileGroup = root->getStringAttribute ("parameterGroupId");
    // A file without a group attribute is accepted unless it looks like a graph layout; a file
    // that names a group must name FULL_STATE, in any case.
    if (isGraphLayoutDocument (*root) || (fileGroup.isNotEmpty() && toCanonicalGroupId (fileGroup) != "FULL_STATE"))
        return failure ("Not a full-state preset (group " + (fileGroup.isEmpty() ? root->getTagName() : fileGroup) + "): "
                        + file.getFullPathName());

    const auto displayName = displayNameOf (*root, file);
    const bool isFactory = root->getBoolAttribute ("isFactory", false);

    const auto tree = juce::ValueTree::fromXml (*root);
    if (! tree.isValid())
        return failure ("Failed to create ValueTree from XML: " + file.getFullPathName());

    // Indexes the PARAM children by id, so the order in the file does not matter; if an id occurs
    // twice, the later child wins. Children lacking either property are ignored.
    std::map<juce::String, juce::String> fileValues;
    for (const auto& child : tree)
        if (child.hasProperty ("id") && child.hasProperty ("value"))
            fileValues[child.getProperty ("id").toString()] = child.getProperty ("value").toString();

    // Read before anything is set, so the mode in force before the load decides, even if the file
    // carries a new value for factory_drive_mode.
    const auto driveMode = getFactoryDriveMode (state);
    PendingValues pending;
    for (const auto& id : PresetParameterGroups::FULL_STATE_PARAMS)
    {
        const juce::String parameterId (id);
        auto* parameter = state.getParameter (parameterId);
        if (parameter == nullptr)
            continue;

        const auto found = fileValues.find (parameterId);
        // The lock is checked before the value is read, so a locked parameter with bad text is
        // counted as locked and not reported as unreadable.
        if (isMeterParameterLockedForPresetLoad (parameterId, state))
        {
            if (found != fileValues.end())
                ++pending.lockedCount;
            continue;
        }

        if (found != fileValues.end())
        {
            // Parsed even where factory drive will be replaced by 0, so a factory file with a
            // malformed drive is reported and leaves the drive as it was.
            const auto value = readNumber (found->second);
            if (! value)
                pending.unreadable.add (parameterId);
            else
                pending.add (*parameter, normalisedFromPlain (*parameter, (parameterId == "drive" && isFactory && driveMode == 1) ? 0.0 : *value));
        }
        else if (isOneOf (parameterId, stage2Thresholds))
        {
            // Without this, a stage 2 threshold from the preceding settings would carry over into
            // a preset that says nothing about it.
            pending.add (*parameter, parameter->convertTo0to1 (0.0f));
        }
    }

    return pending.finish (state, displayName, "FULL_STATE", file);
}

// Here the values are attributes of the root element, not PARAM children as in a full-state file.
// An empty groupId means that the file alone decides its group.
PresetService::LoadResult PresetService::loadParameterGroupPreset (const juce::File& file, const juce::String& groupId,
                                                                   juce::AudioProcessorValueTreeState& state)
{
    const auto root = PresetFiles::parseXml (file);
    if (root == nullptr)
        return failure ("Failed to parse XML file: " + file.getFullPathName());

    const auto presetName = displayNameOf (*root, file);
    const auto fileGroup = root->getStringAttribute ("parameterGroupId");
    // The group named in the file wins over the caller's, which only fills in when the file names
    // none.
    const auto group = toCanonicalGroupId (fileGroup.isNotEmpty() ? fileGroup : groupId.toUpperCase());

    const auto parameterIds = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (group).parameterIds;
    if (parameterIds.empty() || isGraphLayoutDocument (*root))
        return failure ("No parameters found for group: " + group);

    // Keeps one stage's preset out of the other: a SIMPLE_L1 file requested as "simple_l2" fails
    // here, before any value is gathered.
    if (groupId.isNotEmpty() && toCanonicalGroupId (groupId) != group)
        return failure ("Preset of group " + group + " cannot be loaded as " + toCanonicalGroupId (groupId) + ": " + file.getFullPathName());

    const bool isFactory = root->getBoolAttribute ("isFactory", false);
    const auto driveMode = getFactoryDriveMode (state);
    PendingValues pending;
    for (const auto& id : parameterIds)
    {
        const juce::String parameterId (id);
        const bool inFile = root->hasAttribute (parameterId);
        auto* parameter = state.getParameter (parameterId);

        if (isMeterParameterLockedForPresetLoad (parameterId, state))
        {
            if (inFile)
                ++pending.lockedCount;
            continue;
        }
        if (parameter == nullptr)
            continue;

        // Drive is handled apart from the other ids because of the factory rule, and it is not cut
        // to a whole number as readGroupValue may do.
        if (parameterId == "drive")
        {
            if (! inFile)
                continue;
            if (const auto drive = readNumber (root->getStringAttribute (parameterId)))
                pending.add (*parameter, normalisedFromPlain (*parameter, (isFactory && driveMode == 1) ? 0.0 : *drive));
            else
                pending.unreadable.add (parameterId);
            continue;
        }

        if (! inFile)
        {
            // The 0 is given only to a float parameter; any other parameter missing from the file
            // keeps its current value.
            if (isOneOf (parameterId, stage2Thresholds) && dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
                pending.add (*parameter, parameter->convertTo0to1 (0.0f));
            continue;
        }

        // Parameters of other kinds are passed over without being listed as unreadable, matching
        // the group save, which does not write them.
        if (! isKnownKind (*parameter))
            continue;
        if (const auto value = readNumber (root->getStringAttribute (parameterId)))
            pending.add (*parameter, readGroupValue (*parameter, *value));
        else
            pending.unreadable.add (parameterId);
    }

    // The preset is tracked under the id the caller used, upper-cased but without alias mapping:
    // "multiband" is marked as MULTIBAND, not MULTIBAND_COLUMN. Only an empty id falls back to the
    // file's group.
    return pending.finish (state, presetName, groupId.isNotEmpty() ? groupId.toUpperCase() : group, file);
}

// Built as a value tree so that the root takes the type name of the live state and each parameter
// becomes a PARAM child with id and value, the shape loadFullStatePreset reads. Parameters unknown
// to the state are left out and not counted.
std::unique_ptr<juce::XmlElement> PresetService::buildFullStateDocument (const juce::String& name, const juce::String& description,
                                                                         int version, const juce::String& uuid,
                                                                         juce::AudioProcessorValueTreeState& state, int& savedCount)
{
    savedCount = 0;
    juce::ValueTree tree (state.state.getType());
    for (const auto& id : PresetParameterGroups::FULL_STATE_PARAMS)
    {
        if (auto* parameter = state.getParameter (juce::String (id)))
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", juce::String (id), nullptr);
            // Stored as a plain double for every kind, switches and choices included, since the
            // full-state loader maps all of them back through their range.
            child.setProperty ("value", (double) plainValue (*parameter), nullptr);
            tree.appendChild (child, nullptr);
            ++savedCount;
        }
    }

    auto root = tree.createXml();
    if (root == nullptr)
        return nullptr;

    setEnvelopeHead (*root, name, description.isNotEmpty() ? description : juce::String ("User full state preset"), "FULL_STATE");
    setEnvelopeMiddle (*root, version);
    root->setAttribute ("preset_uuid", uuid);
    return root;
}

// The document is returned even when nothing was saved, so the caller has to look at savedCount
// before writing it.
std::unique_ptr<juce::XmlElement> PresetService::buildGroupDocument (const GroupBody& body, const std::vector<std::string>& parameterIds,
                                                                     int version, const juce::String& uuid,
                                                                     juce::AudioProcessorValueTreeState& state, int& savedCount)
{
    savedCount = 0;
    auto root = std::make_unique<juce::XmlElement> ("PARAMETERS");
    const auto description = body.description.isNotEmpty() ? body.description : "User " + body.category + " preset";
    setEnvelopeHead (*root, body.name, description, body.category);
    setEnvelopeMiddle (*root, version);
    root->setAttribute ("preset_uuid", uuid);
    if (body.lookupId.isNotEmpty())
        root->setAttribute ("lookupId", body.lookupId);

    for (const auto& id : parameterIds)
    {
        const juce::String parameterId (id);
        auto* parameter = state.getParameter (parameterId);
        if (parameter == nullptr || ! isKnownKind (*parameter))
            continue;

        // A stage 2 preset is stored as enabled even if the limiter is off at the moment, so that
        // loading it switches the stage on.
        if (parameterId == "enabledSimpleLimiter2Slot1" && body.forceStage2Enabled)
            root->setAttribute (parameterId, "1");
        else
            saveParameterToXml (parameter, parameterId, root.get());
        ++savedCount;
    }

    // A property the state does not have is written as an empty attribute, so all eight names are
    // present in the file.
    if (body.profileKey == "PROFILE" || body.profileKey == "EQ_FULL")
        for (const char* attribute : profileAttributes)
            root->setAttribute (attribute, state.state.getProperty (attribute).toString());

    return root;
}

PresetService::SaveResult PresetService::saveFullStatePreset (const PresetLocations& locations, const juce::String& name,
                                                              const juce::String& description, juce::AudioProcessorValueTreeState& state)
{
    const auto folder = locations.limiter.getDirectoryForGroup ("FULL_STATE", false);
    if (! ensureFolder (folder))
        return saveFailure (SaveError::cannotCreateFolder, "Could not create preset directory: " + folder.getFullPathName());

    // Planned before the document is built because version and uuid go into the envelope.
    const auto plan = PresetFileIdentity::planWrite (folder, name, true);
    if (plan.error.isNotEmpty())
        return saveFailure (SaveError::writeFailed, plan.error);

    int savedCount = 0;
    const auto document = buildFullStateDocument (name, description, plan.version, plan.uuid, state, savedCount);
    if (document == nullptr)
        return saveFailure (SaveError::writeFailed, "Failed to create preset XML");
    return writePlanned (*document, plan, savedCount);
}

PresetService::SaveResult PresetService::saveParameterGroupPreset (const PresetLocations& locations, const juce::String& name,
                                                                   const juce::String& groupId, const juce::String& description,
                                                                   juce::AudioProcessorValueTreeState& state)
{
    const auto parameterIds = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (groupId).parameterIds;
    if (parameterIds.empty())
        return saveFailure (SaveError::noParametersForGroup, "No parameters found for group: " + groupId);

    const auto folder = locations.limiter.getDirectoryForGroup (groupId, false);
    if (! ensureFolder (folder))
        return saveFailure (SaveError::cannotCreateFolder, "Could not create preset directory for: " + groupId);

    const auto plan = PresetFileIdentity::planWrite (folder, name, false);
    if (plan.error.isNotEmpty())
        return saveFailure (SaveError::writeFailed, plan.error);

    GroupBody body;
    body.name = name;
    body.description = description;
    body.category = toCanonicalGroupId (groupId);
    // The id is kept only when it says more than the lower-cased category: "simple_l1" is dropped,
    // whereas "SIMPLE_L1" and "global" (category GLOBAL_COLUMN) are stored.
    body.lookupId = groupId != body.category.toLowerCase() ? groupId : juce::String();
    body.profileKey = groupId;
    // A plain text test on the id in any case; it has an effect only if the group's list contains
    // enabledSimpleLimiter2Slot1.
    body.forceStage2Enabled = groupId.containsIgnoreCase ("l2");

    int savedCount = 0;
    const auto document = buildGroupDocument (body, parameterIds, plan.version, plan.uuid, state, savedCount);
    // Stops before writePlanned, so a group whose parameters are all absent from the state neither
    // writes a preset nor removes an older one.
    if (savedCount == 0)
        return saveFailure (SaveError::noValidParameters, "No valid parameters found to save for group: " + groupId);
    return writePlanned (*document, plan, savedCount);
}

juce::String PresetService::graphLayoutProperty (GraphPanel panel)
{
    return panel == GraphPanel::split ? "graph_layout_split" : "graph_layout_full";
}

juce::String PresetService::graphGroupId (GraphPanel panel)
{
    return panel == GraphPanel::split ? "GRAPHS_SPLIT" : "GRAPHS_FULL";
}

// Must stay parseable and keep GraphLayout as its root, because saveGraphsPreset uses it when the
// stored layout is missing or unusable.
juce::String PresetService::emptyGraphLayoutText (GraphPanel panel)
{
    return juce::String ("<GraphLayout version=\"1\" mode=\"") + (panel == GraphPanel::split ? "split" : "full")
         + "\" pinned=\"0\" macro=\"hero-column-bands\">\n</GraphLayout>\n";
}

PresetService::GraphLayoutRead PresetService::readGraphsPresetLayout (const juce::File& file)
{
    GraphLayoutRead read;
    const auto root = parsePresetFile (file, read.errorMessage);
    if (root == nullptr)
        return read;

    // Accepts a bare layout file as well as a layout wrapped in a preset. The pointer refers into
    // the parsed document, so it is valid only while root lives.
    const juce::XmlElement* layout = root->getTagName().equalsIgnoreCase ("GraphLayout") ? root.get() : nullptr;
    // The null check inside the loop makes the first matching child win, and skips the children
    // altogether when the root itself is the layout.
    for (auto* child : root->getChildIterator())
        if (layout == nullptr && child->getTagName().equalsIgnoreCase ("GraphLayout"))
            layout = child;

    if (layout == nullptr)
    {
        read.errorMessage = "Preset file holds no graph layout: " + file.getFileName();
        return read;
    }

    // The XML header is left out, so the text starts at the layout element, in the same form as
    // emptyGraphLayoutText.
    read.layoutText = layout->toString (juce::XmlElement::TextFormat().withoutHeader());
    read.success = true;
    return read;
}

namespace
{
// A user preset whose body is one child element: the envelope, then the element the caller builds.
PresetService::SaveResult saveDocumentPreset (const juce::File& folder, const juce::String& kind, const juce::String& rootTag,
                                              const juce::String& name, const juce::String& description, const juce::String& group,
                                              const std::function<void (juce::XmlElement&)>& addBody, int savedCount)
{
    using SaveError = PresetService::SaveError;

    if (! ensureFolder (folder))
        return saveFailure (SaveError::cannotCreateFolder, "Could not create " + kind + " preset directory: " + folder.getFullPathName());

    const auto plan = PresetFileIdentity::planWrite (folder, name, false);
    if (plan.error.isNotEmpty())
        return saveFailure (SaveError::writeFailed, plan.error);
    if (plan.target.getFullPathName().isEmpty())
        return saveFailure (SaveError::emptyPath, "Internal error: preset file path is empty.");

    juce::XmlElement root (rootTag);
    setEnvelopeHead (root, name, description, group);
    // Called only after folder and plan have passed, and once per save; the callers' lambdas give
    // up ownership of their element here, so a second call would have nothing left to add.
    addBody (root);
    setEnvelopeMiddle (root, plan.version);
    root.setAttribute ("preset_uuid", plan.uuid);
    return writePlanned (root, plan, savedCount);
}
} // namespace

PresetService::SaveResult PresetService::saveGraphsPreset (const PresetLocations& locations, const juce::String& name,
                                                           const juce::String& description, GraphPanel panel,
                                                           juce::AudioProcessorValueTreeState& state)
{
    auto layoutText = state.state.getProperty (graphLayoutProperty (panel)).toString();
    if (layoutText.isEmpty())
        layoutText = emptyGraphLayoutText (panel);

    auto layout = BoundedXml::parse (layoutText, BoundedXml::Text::kept);
    // Text that does not parse, or has another root, is replaced by the empty layout, so a damaged
    // property does not stop the user from saving.
    if (layout == nullptr || ! layout->getTagName().equalsIgnoreCase ("GraphLayout"))
        layout = BoundedXml::parse (emptyGraphLayoutText (panel), BoundedXml::Text::kept);

    const auto addLayout = [&] (juce::XmlElement& root)
    {
        root.setAttribute ("panel", panel == GraphPanel::split ? "split" : "full");
        // The root takes ownership of the element, hence release(). The lambda captures by
        // reference, which holds because saveDocumentPreset runs it before returning.
        root.addChildElement (layout.release());
    };

    return saveDocumentPreset (locations.graphsFolder (panel, false), "GRAPHS", "GRAPHS_PRESET", name,
                               description.isNotEmpty() ? description : juce::String ("User graph layout preset"), graphGroupId (panel),
                               addLayout, 0);
}

PresetService::SaveResult PresetService::saveColorPreset (const PresetLocations& locations, const juce::String& name,
                                                          const juce::String& description, juce::AudioProcessorValueTreeState& state)
{
    auto seeds = std::make_unique<juce::XmlElement> ("ThemeSeeds");

    // The theme is found by prefix, not by a list of names, so a seed property added to the state
    // under that prefix is saved without a change here.
    for (int i = 0; i < state.state.getNumProperties(); ++i)
        if (const auto property = state.state.getPropertyName (i); property.toString().startsWith (themeSeedPrefix))
            seeds->setAttribute (property, state.state.getProperty (property).toString());

    // Taken now because seeds is null once the lambda has released it, and the count is still
    // needed for the result.
    const auto count = seeds->getNumAttributes();
    if (count == 0)
        return saveFailure (SaveError::noValidParameters, "The processor state holds no colour theme to save.");

    return saveDocumentPreset (locations.colorFolder (false), "COLOR", "COLOR_PRESET", name,
                               description.isNotEmpty() ? description : juce::String ("User colour theme preset"), "COLOR",
                               [&] (juce::XmlElement& root) { root.addChildElement (seeds.release()); }, count);
}

PresetService::ColorPresetRead PresetService::readColorPreset (const juce::File& file)
{
    ColorPresetRead read;
    const auto root = parsePresetFile (file, read.errorMessage);
    if (root == nullptr)
        return read;

    // Accepts the seeds as the root itself or as a direct child. If neither is there, the loop
    // does not run and the empty result below becomes the error.
    const auto* seeds = root->hasTagName ("ThemeSeeds") ? root.get() : root->getChildByName ("ThemeSeeds");
    // Attributes without the prefix are ignored, so callers get theme seeds only, as text and not
    // checked as colours.
    for (int i = 0; seeds != nullptr && i < seeds->getNumAttributes(); ++i)
        if (const auto& attribute = seeds->getAttributeName (i); attribute.startsWith (themeSeedPrefix))
            read.seeds.set (attribute, seeds->getAttributeValue (i));

    if (read.seeds.isEmpty())
    {
        read.errorMessage = "Preset file holds no colour theme: " + file.getFileName();
        return read;
    }

    read.success = true;
    return read;
}

// Writes the target stage's preset with each value taken from the source stage's matching
// parameter where there is one, else from the target's own. It reads live parameters, not the
// source's preset file, so it must run before they change.
PresetService::SyncSaveResult PresetService::saveSyncedLimiterPreset (const juce::String& name, const juce::String& sourceGroupId,
                                                                      const juce::String& targetGroupId,
                                                                      juce::AudioProcessorValueTreeState& state,
                                                                      const PresetDirectoryManager::PresetDirectoryStructure& folders)
{
    SyncSaveResult result;
    const auto source = toCanonicalGroupId (sourceGroupId);
    const auto target = toCanonicalGroupId (targetGroupId);
    const auto sourceIds = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (source).parameterIds;
    const auto targetIds = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (target).parameterIds;
    if (targetIds.empty())
    {
        result.errorMessage = "No parameters found for target group: " + target;
        return result;
    }

    // The stage is read from the canonical id, so callers may pass either letter case.
    const bool sourceIsStage1 = source.contains ("_L1");
    const bool targetIsStage2 = target.contains ("_L2");

    const auto folder = folders.getDirectoryForGroup (target, false);
    if (! ensureFolder (folder))
    {
        result.errorMessage = "Could not create target directory for: " + target;
        return result;
    }

    const auto plan = PresetFileIdentity::planWrite (folder, name, false);
    if (plan.error.isNotEmpty())
    {
        result.errorMessage = plan.error;
        return result;
    }

    juce::XmlElement root ("PARAMETERS");
    setEnvelopeHead (root, name, "User " + target + " preset (synced)", target);
    setEnvelopeMiddle (root, plan.version);
    root.setAttribute ("syncedFrom", source);
    root.setAttribute ("lookupId", target);
    root.setAttribute ("preset_uuid", plan.uuid);

    // Used to accept a mapped twin only if it belongs to the source group; without it, a mapping
    // could pull in a value from another limiter family.
    const std::set<std::string> sourceSet (sourceIds.begin(), sourceIds.end());
    const auto& mapper = PresetSyncMapper::getInstance();
    // The map is keyed by the target's ids: with a stage 1 source the targets are stage 2 ids, so
    // the lookup runs from stage 2 to stage 1.
    const auto& twinOf = sourceIsStage1 ? mapper.stage2ToStage1 : mapper.stage1ToStage2;
    int savedCount = 0;

    for (const auto& id : targetIds)
    {
        const juce::String targetId (id);
        // Must come before the twin lookup, which could otherwise copy the source stage's off
        // state into the preset.
        if (targetId == "enabledSimpleLimiter2Slot1" && targetIsStage2)
        {
            root.setAttribute (targetId, "1");
            ++savedCount;
            continue;
        }

        if (isOneOf (targetId, allStage2Thresholds) && targetIsStage2)
        {
            auto* own = state.getParameter (targetId);
            // Going from stage 1 to stage 2 the threshold becomes 0 instead of a copy: a stage 1
            // threshold of -6 is not passed on. With any other source the target keeps its own
            // current value, or 0 if the parameter does not exist.
            root.setAttribute (targetId, sourceIsStage1 || own == nullptr ? 0.0 : (double) plainValue (*own));
            ++savedCount;
            continue;
        }

        // Reached only by ids that the two special cases above did not take. If there is no twin,
        // it is blank, outside the source group or unknown to the state, control falls through to
        // the target's own parameter.
        if (const auto twin = twinOf.find (targetId); twin != twinOf.end() && twin->second.isNotEmpty()
                                                      && sourceSet.count (twin->second.toStdString()) > 0)
        {
            if (auto* sourceParameter = state.getParameter (twin->second))
            {
                // The value is written in plain units and in the source parameter's form, under
                // the target's id, so the group loader finds it as the target's own.
                saveParameterToXml (sourceParameter, targetId, &root);
                ++savedCount;
                continue;
            }
        }

        // Keeps target settings without a counterpart at their current values. An id that the
        // state does not know at all is left out and not counted.
        if (auto* own = state.getParameter (targetId))
        {
            saveParameterToXml (own, targetId, &root);
            ++savedCount;
        }
    }

    if (savedCount == 0)
    {
        result.errorMessage = "No parameters saved for synced preset: " + target;
        return result;
    }

    const auto written = writePlanned (root, plan, savedCount);
    if (! written.succeeded())
    {
        // Names the target path in place of the writer's own message, which is dropped here.
        result.errorMessage = "Failed to write synced preset file: " + plan.target.getFullPathName();
        return result;
    }

    result.success = true;
    result.savedCount = savedCount;
    result.filePath = plan.target.getFullPathName();
    return result;
}
