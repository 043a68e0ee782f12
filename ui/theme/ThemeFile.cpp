#include "ui/theme/ThemeFile.h"

#include "platform/files/KeptFileLock.h"
#include "platform/files/KeptFiles.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathConstants.h"
#include "platform/files/TextFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedJson.h"
#include "ui/theme/ThemeDetail.h"

namespace Theme
{
namespace
{
const juce::Identifier versionKey { "version" };
const juce::Identifier currentKey { "current" };
const juce::Identifier userSlotsKey { "userSlots" };

const juce::Identifier backgroundBaseKey { "backgroundBase" };
const juce::Identifier panelTintKey { "panelTint" };
const juce::Identifier accentPrimaryKey { "accentPrimary" };
const juce::Identifier accentSecondaryKey { "accentSecondary" };
const juce::Identifier pastelAmountKey { "pastelAmount" };
const juce::Identifier sunlightBasePastelKey { "sunlightBasePastel" };
const juce::Identifier sunlightStackedPastelKey { "sunlightStackedPastel" };
const juce::Identifier sunlightPanelBackingKey { "sunlightPanelBacking" };

void readColourKey (const juce::DynamicObject& object, const juce::Identifier& key, juce::Colour& colour)
{
    if (object.hasProperty (key))
        Detail::parseSeedColour (object.getProperty (key).toString(), colour);
}

juce::Result backUpUnreadableFile (const juce::File& file, juce::File& backup)
{
    backup = OutsideFile::setAside (file, ".bak");

    if (backup == juce::File())
        return juce::Result::fail ("cannot keep the unreadable theme file " + file.getFullPathName() + " aside");

    return juce::Result::ok();
}
} // namespace

juce::File ThemeFile::getThemeFile()
{
    return KeptFiles::file (KeptFiles::Id::colourTheme);
}

juce::var ThemeFile::seedsToVar (const ThemeSeeds& seeds)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (backgroundBaseKey, Detail::toColourText (seeds.backgroundBase));
    object->setProperty (panelTintKey, Detail::toColourText (seeds.panelTint));
    object->setProperty (accentPrimaryKey, Detail::toColourText (seeds.accentPrimary));
    object->setProperty (accentSecondaryKey, Detail::toColourText (seeds.accentSecondary));
    object->setProperty (pastelAmountKey, (double) seeds.pastelAmount);
    object->setProperty (sunlightBasePastelKey, (double) seeds.sunlightBasePastel);
    object->setProperty (sunlightStackedPastelKey, (double) seeds.sunlightStackedPastel);
    object->setProperty (sunlightPanelBackingKey, seeds.sunlightPanelBacking);
    return juce::var (object);
}

bool ThemeFile::varToSeeds (const juce::var& value, ThemeSeeds& seeds)
{
    const auto* object = value.getDynamicObject();

    if (object == nullptr)
        return false;

    ThemeSeeds loaded;
    readColourKey (*object, backgroundBaseKey, loaded.backgroundBase);
    readColourKey (*object, panelTintKey, loaded.panelTint);
    readColourKey (*object, accentPrimaryKey, loaded.accentPrimary);
    readColourKey (*object, accentSecondaryKey, loaded.accentSecondary);

    if (object->hasProperty (pastelAmountKey))
        loaded.pastelAmount = Detail::readAmount (object->getProperty (pastelAmountKey), 0.0f, 1.0f);
    if (object->hasProperty (sunlightBasePastelKey))
        loaded.sunlightBasePastel = Detail::readAmount (object->getProperty (sunlightBasePastelKey), -1.0f, 1.0f);
    if (object->hasProperty (sunlightStackedPastelKey))
        loaded.sunlightStackedPastel = Detail::readAmount (object->getProperty (sunlightStackedPastelKey), -1.0f, 1.0f);
    if (object->hasProperty (sunlightPanelBackingKey))
        loaded.sunlightPanelBacking = (bool) object->getProperty (sunlightPanelBackingKey);

    seeds = loaded;
    return true;
}

ThemeFile::ReadResult ThemeFile::read (const juce::File& file)
{
    ReadResult read;
    read.exists = file.exists();

    if (! file.existsAsFile())
    {
        read.result = juce::Result::fail (read.exists ? "the theme file is a folder" : "no theme file");
        return read;
    }

    if (const auto parsed = TextFile::parseJson (file); parsed.getDynamicObject() == nullptr)
        read.result = juce::Result::fail ("the theme file does not hold a readable JSON object");
    else
        read.root = parsed;

    return read;
}

std::optional<ThemeSeeds> ThemeFile::readCurrentSeeds (const juce::File& file)
{
    const auto read = ThemeFile::read (file);
    ThemeSeeds seeds;

    if (read.result.wasOk() && varToSeeds (read.root.getProperty (currentKey, {}), seeds))
        return seeds;

    return std::nullopt;
}

ThemeFile::UserSlots ThemeFile::readUserSlots (const juce::File& file)
{
    UserSlots slots;

    const auto parsed = TextFile::parseJson (file);
    const auto* array = parsed.getProperty ("userSlots", {}).getArray();

    if (! parsed.isObject() || array == nullptr)
        return slots;

    for (int k = 0; k < juce::jmin ((int) slots.size(), array->size()); ++k)
    {
        ThemeSeeds seeds;

        if (varToSeeds (array->getReference (k), seeds))
            slots[(size_t) k] = seeds;
    }

    return slots;
}

ThemeFile::WriteResult ThemeFile::writeCurrentSeeds (const juce::File& file, const ThemeSeeds& current)
{
    const KeptFileLock lock (file);

    if (! lock.isHeld())
    {
        WriteResult busy;
        busy.result = juce::Result::fail ("The colours were not saved: " + lock.problem());
        return busy;
    }

    return write (file, current, readUserSlots (file));
}

ThemeFile::WriteResult ThemeFile::write (const juce::File& file, const ThemeSeeds& current, const UserSlots& userSlots)
{
    WriteResult written;

    if (file.isDirectory())
    {
        written.result = juce::Result::fail ("a folder is in the place of the theme file " + file.getFullPathName());
        return written;
    }

    auto existing = read (file);

    // A file that could not be read is renamed aside, never copied nor written over.
    if (existing.result.failed() && file.existsAsFile() && file.getSize() > 0)
    {
        written.result = backUpUnreadableFile (file, written.backup);
        if (written.result.failed())
            return written;
    }

    auto root = existing.result.wasOk() ? existing.root : juce::var (new juce::DynamicObject());
    auto* object = root.getDynamicObject();

    juce::Array<juce::var> slots;
    for (const auto& slot : userSlots)
        slots.add (slot.has_value() ? seedsToVar (*slot) : juce::var());

    object->setProperty (versionKey, 2);
    object->setProperty (currentKey, seedsToVar (current));
    object->setProperty (userSlotsKey, slots);

    PathConstants::ensureStateDirectoryExists(); // the file's usual folder
    file.getParentDirectory().createDirectory();  // any other folder a caller chose

    const auto text = BoundedJson::toText (root, true).replace ("\r\n", "\n").replace ("\n", "\r\n");
    written.result = WholeFileWriter::write (file, text, WholeFileWriter::Folder::create);

    return written;
}
} // namespace Theme
