#include "presets/library/PresetDescription.h"

#include "presets/library/PresetFilenameUtils.h"
#include "presets/library/PresetUuid.h"

namespace PresetDescription
{
namespace
{
juce::String profileLabelOf (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("EQ_PARAMS"))
            continue;

        auto label = child->getStringAttribute ("htProfile0Name").trim();
        if (label.isEmpty())
            label = juce::File::createFileWithoutCheckingPath (child->getStringAttribute ("htProfile0Path")).getFileNameWithoutExtension();
        return PresetFilenameUtils::stripIdToken (label).trim();
    }
    return {};
}

juce::String dateTextOf (const juce::XmlElement& root, const juce::File& file)
{
    const auto stamp = root.getStringAttribute ("client_updated_at").trim();
    const auto time = stamp.isNotEmpty() ? juce::Time::fromISO8601 (stamp) : file.getLastModificationTime();
    return time.toMilliseconds() > 0 ? time.formatted ("%d %b") : juce::String();
}
} // namespace

std::optional<PresetInfo> describe (const juce::XmlElement& xml, const juce::File& file, bool isFactory)
{
    const auto* root = &xml;
    PresetInfo info;
    info.filePath = file.getFullPathName();
    info.isFactory = isFactory;
    info.name = PresetFilenameUtils::stripIdToken (root->hasAttribute ("name") ? root->getStringAttribute ("name")
                                                                                 : file.getFileNameWithoutExtension());
    info.description = root->getStringAttribute ("description");
    info.presetUuid = root->getStringAttribute ("preset_uuid");
    info.profileLabel = profileLabelOf (*root);
    info.dateText = dateTextOf (*root, file);

    if (! isFactory && ! PresetUuid::isValid (info.presetUuid))
        return std::nullopt;

    info.parameterGroup = parameterGroupFromPath (file);
    info.category = root->hasAttribute ("category") ? root->getStringAttribute ("category") : info.parameterGroup;

    if (info.name.isEmpty())
        info.name = PresetFilenameUtils::stripIdToken (file.getFileNameWithoutExtension());
    if (info.description.isEmpty())
        info.description = juce::String (isFactory ? "Factory " : "User ") + info.category + " preset";
    return info;
}

juce::String parameterGroupFromPath (const juce::File& file)
{
    const auto path = file.getFullPathName().replaceCharacter ('\\', '/');
    const auto has = [&path] (const char* segment) { return path.contains (segment); };

    if (has ("/IxenOne/"))
    {
        if (has ("/META/"))
            return "META_PRESET";
        if (has ("/FULL/"))
            return "TESK_FULL_PRESET";
        if (has ("/MACRO/"))
            return "MACRO_PRESET";
        if (has ("/MOBILE/"))
            return "MOOD_PRESET";
    }

    if (has ("/Crossfeed/") && has ("/CROSSFEED/"))
        return "CROSSFEED";
    if (has ("/Color/") || has ("/COLOR/"))
        return "COLOR";
    if (has ("/Graphs/") || has ("/GRAPHS/"))
    {
        if (has ("/SPLIT/"))
            return "GRAPHS_SPLIT";
        if (has ("/FULL/"))
            return "GRAPHS_FULL";
    }
    if (has ("/CorrectiveEq/") && has ("/POSTDSPEQ/"))
        return "POSTDSPEQ";
    if (has ("/FULL_STATE/"))
        return "FULL_STATE";

    for (const char* group : { "IXEN_PASS1_L1", "IXEN_PASS1_L2", "SIMPLE_L1", "SIMPLE_L2", "STANDARD_L1", "STANDARD_L2",
                               "ENHANCED_L1", "ENHANCED_L2", "GLOBAL_COLUMN", "MULTIBAND_COLUMN", "SOFT_COLUMN",
                               "SOFT_LEGACY", "SOFT_MVP2", "SAFETY_COLUMN", "METER_CONTAINER", "DRIVE_REDUCTION", "ADAPT_IN" })
        if (path.contains ("/" + juce::String (group) + "/"))
            return group;

    if (has ("/EQ/") || has ("/Eq/"))
    {
        const std::pair<const char*, const char*> eqGroups[] = {
            { "/FULL/", "EQ_FULL" },     { "/BASE/", "HC_BASE" },     { "/PROFILE/", "PROFILE" },  { "/MBE_REF/", "MBE_REF" },
            { "/MBE_HTB/", "MBE_HTB" }, { "/MBE_MSM/", "MBE_MSM" }, { "/MBE_MSS/", "MBE_MSS" }, { "/MBE_MS/", "MBE_MS" },
            { "/MBE_LRP/", "MBE_LRP" }, { "/MBE_LRL/", "MBE_LRL" }, { "/MBE_LRR/", "MBE_LRR" }, { "/MBE_CR/", "MBE_CR" },
        };
        for (const auto& [segment, group] : eqGroups)
            if (has (segment))
                return group;
    }

    const auto word = file.getFileNameWithoutExtension().toLowerCase();
    const std::pair<const char*, const char*> families[] = {
        { "ixen", "IXEN_PASS1" }, { "simple", "SIMPLE" }, { "standard", "STANDARD" }, { "enhanced", "ENHANCED" }
    };
    for (const auto& [family, group] : families)
    {
        if (! word.contains (family))
            continue;
        if (word.contains ("l1"))
            return juce::String (group) + "_L1";
        if (word.contains ("l2"))
            return juce::String (group) + "_L2";
    }

    const std::pair<const char*, const char*> words[] = {
        { "global", "GLOBAL_COLUMN" }, { "multiband", "MULTIBAND_COLUMN" }, { "soft", "SOFT_COLUMN" },
        { "output", "SOFT_COLUMN" },   { "safety", "SAFETY_COLUMN" },       { "meter", "METER_CONTAINER" },
        { "drive", "DRIVE_REDUCTION" }, { "adapt", "ADAPT_IN" },            { "crossfeed", "CROSSFEED" },
        { "postdspeq", "POSTDSPEQ" },
    };
    for (const auto& [text, group] : words)
        if (word.contains (text))
            return group;
    return "FULL_STATE";
}
} // namespace PresetDescription
