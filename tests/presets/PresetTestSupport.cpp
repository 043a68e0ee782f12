/*
 * Shared helpers for the preset tests: comparing XML files with golden ones, writing small preset
 * files, making a file or folder refuse changes for a while, and changing, resetting and reading
 * the parameters of a processor. Comparison works on parsed elements, so whitespace and line
 * breaks between attributes do not matter, but the order of the attributes does. Values returned
 * by scramble and snapshot are plain ones keyed by parameter id and can be compared with each
 * other directly.
 */
#include "presets/PresetTestSupport.h"
#include "support/TestFolders.h"

namespace presets_test
{
namespace
{
::testing::AssertionResult compareElements (const juce::XmlElement& written, const juce::XmlElement& golden)
{
    if (written.getTagName() != golden.getTagName())
        return ::testing::AssertionFailure() << "tag " << written.getTagName() << " instead of " << golden.getTagName();

    const auto names = attributeNames (written);
    const auto expected = attributeNames (golden);
    // Compares names in order as well as in number, so an attribute that moved is reported just
    // like a missing one.
    if (names != expected)
        return ::testing::AssertionFailure() << "attributes [" << names.joinIntoString (", ") << "] instead of ["
                                             << expected.joinIntoString (", ") << "]";

    for (const auto& name : expected)
    {
        const auto value = golden.getStringAttribute (name);
        // A "*" in the golden file stands for values that differ from run to run. The attribute
        // must still be there, as the names were compared before.
        if (value != "*" && written.getStringAttribute (name) != value)
            return ::testing::AssertionFailure() << name << "=\"" << written.getStringAttribute (name) << "\" instead of \"" << value << "\"";
    }
    return ::testing::AssertionSuccess();
}
} // namespace

juce::File goldenFile (const juce::String& name)
{
    return juce::File (brisolan::test::sourceDirectory()).getChildFile ("tests/presets/golden").getChildFile (name);
}

juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    // Gives null if the file is missing or is not valid XML, so callers have to be sure of the
    // file before they use the result.
    return juce::parseXML (file);
}

::testing::AssertionResult matchesGolden (const juce::File& written, const juce::String& goldenName)
{
    const auto actual = juce::parseXML (written);
    const auto golden = juce::parseXML (goldenFile (goldenName));
    if (actual == nullptr || golden == nullptr)
        return ::testing::AssertionFailure() << "cannot read " << written.getFullPathName() << " or " << goldenName;

    // An assertion result converts to true on success, so only a mismatch returns early, together
    // with its message.
    if (auto root = compareElements (*actual, *golden); ! root)
        return root;
    // Looks at the first child alone; a golden root without children asks nothing about the
    // children of the written file.
    if (auto* goldenChild = golden->getFirstChildElement())
    {
        auto* child = actual->getFirstChildElement();
        if (child == nullptr)
            return ::testing::AssertionFailure() << "no child element";
        return compareElements (*child, *goldenChild);
    }
    return ::testing::AssertionSuccess();
}

juce::File writePresetFile (const juce::File& file, const juce::String& rootTag, const Attributes& attributes)
{
    juce::XmlElement root (rootTag);
    for (const auto& [name, value] : attributes)
        root.setAttribute (name, value);
    // The folder has to exist before the file can be written, and for most presets the tests name
    // a folder nobody has created yet.
    file.getParentDirectory().createDirectory();
    root.writeTo (file);
    return file;
}
} // namespace presets_test

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace presets_test
{
namespace
{
bool setImmutableFlag (const juce::File& file, bool on)
{
    // Opened for reading only, because an immutable file cannot be opened for writing and the flag
    // could then never be cleared. O_NONBLOCK keeps the call from waiting on a special file such
    // as a pipe.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl (descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok)
    {
        // Changes one bit of the flags just read, so the other attributes of the file stay as they
        // are.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl (descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close (descriptor);
    return ok;
}

// Finds out by trying, since the permission bits do not tell the truth for root, who may write to
// a folder with mode 0555.
bool canCreateIn (const juce::File& folder)
{
    const auto probe = folder.getChildFile (".probe");
    const bool created = probe.create().wasOk();
    probe.deleteFile();
    return created;
}
} // namespace

// Tries the immutable flag first, which needs a privilege and a file system that supports it. If
// that fails, a folder loses its write permission instead; a single file has no such fallback.
// applied is true only if the protection is really in force, so for root it stays false after a
// chmod without effect.
ScopedImmutable::ScopedImmutable (const juce::File& fileOrFolder) : target (fileOrFolder)
{
    flagSet = setImmutableFlag (target, true);
    if (flagSet)
    {
        applied = true;
        return;
    }
    if (target.isDirectory())
    {
        chmodded = ::chmod (target.getFullPathName().toRawUTF8(), 0555) == 0;
        applied = chmodded && ! canCreateIn (target);
    }
}

// Undoes just the step that was taken. The constructor returns as soon as the flag is set, so at
// most one of the two branches runs. Without this the folder could not be cleaned up after the
// test.
ScopedImmutable::~ScopedImmutable()
{
    if (flagSet)
        setImmutableFlag (target, false);
    if (chmodded)
        ::chmod (target.getFullPathName().toRawUTF8(), 0755);
}
} // namespace presets_test

namespace presets_test
{
Values scramble (juce::AudioProcessorValueTreeState& tree, const std::vector<std::string>& ids)
{
    Values values;
    for (const auto& id : ids)
    {
        auto* parameter = tree.getParameter (juce::String (id));
        if (parameter == nullptr)
            continue;
        // Picks a normalised value well away from the default: a default of 0.6 lies within 0.2 of
        // 0.7 and gives 0.2, a default of 0.1 gives 0.7. Switches are simply flipped, since 0.7
        // could be the same state as their default.
        const auto target = std::abs (parameter->getDefaultValue() - 0.7f) < 0.2f ? 0.2f : 0.7f;
        parameter->setValueNotifyingHost (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr
                                              ? (parameter->getDefaultValue() >= 0.5f ? 0.0f : 1.0f)
                                              : target);
        // Read back instead of computed from target, because a parameter with steps may settle on
        // a neighbouring value. Ids without a parameter get no entry.
        values[juce::String (id)] = parameter->convertFrom0to1 (parameter->getValue());
    }
    return values;
}

void resetToDefaults (juce::AudioProcessorValueTreeState& tree)
{
    for (auto* parameter : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

Values snapshot (juce::AudioProcessorValueTreeState& tree)
{
    Values values;
    for (auto* parameter : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}

juce::StringArray trackingProperties (juce::AudioProcessorValueTreeState& tree)
{
    juce::StringArray texts;
    for (const char* name : { "currentPresetName", "currentPresetCategory", "currentPresetFilePath", "currentPresetDirty" })
        texts.add (tree.state.hasProperty (name) ? tree.state.getProperty (name).toString() : juce::String ("<absent>"));
    return texts;
}
} // namespace presets_test
