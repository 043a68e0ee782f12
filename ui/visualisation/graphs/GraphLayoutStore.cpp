#include "ui/visualisation/graphs/GraphLayoutStore.h"

#include "platform/files/KeptFiles.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathConstants.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedXml.h"
#include "platform/text/OutsideText.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <mutex>

namespace GraphLayout::Store
{
namespace
{
// Far beyond a file of every key with a layout of every graph.
constexpr size_t maxSettingsBytes = 1024 * 1024;

// Serialises the read-modify-write of the settings file between instances: the mutex between those in
// one process (a host's plug-ins share it, and a file lock does not separate threads of one process),
// the inter-process lock between processes.
std::mutex& inProcessLock()
{
    static std::mutex mutex;
    return mutex;
}

struct SettingsFileLock
{
    std::lock_guard<std::mutex> local { inProcessLock() };
    juce::InterProcessLock lock { "IXENLimiterBeta_graph_layout_settings" };
    bool held = lock.enter (2000);
    ~SettingsFileLock()
    {
        if (held)
            lock.exit();
    }
};

// The settings file's keys and values. It keeps the form the framework's properties files have
// (<PROPERTIES><VALUE name="..." val="..."/></PROPERTIES>; older builds put a value that is XML in as the
// VALUE's child element), read by the bounded reader since any program may have written it.
struct Settings
{
    juce::StringPairArray values { false };
    bool writable = true;   // false: the file is there, could not be read and could not be set aside

    static juce::String rootTag()
    {
        return KeptFiles::entry (KeptFiles::Id::graphLayoutSettings).rootTag;
    }

    static Settings read()
    {
        Settings settings;
        const auto file = getSettingsFile();
        auto bytes = OutsideFile::read (file, maxSettingsBytes);

        if (bytes.status == OutsideFile::Status::missing)
            return settings;

        auto problem = bytes.problem;

        if (bytes.status == OutsideFile::Status::read)
        {
            const auto text = OutsideText::fromBytes (bytes.bytes.getData(), bytes.bytes.getSize());
            auto xml = text ? BoundedXml::read (*text) : BoundedXml::Read { nullptr, "cannot be read as text" };

            if (xml.root != nullptr && xml.root->hasTagName (rootTag()))
            {
                settings.take (*xml.root);
                return settings;
            }

            problem = xml.root != nullptr ? "holds no settings" : xml.problem;
        }

        // A folder stays where it is; nothing can be written over it anyway.
        const auto kept = file.isDirectory() ? juce::File() : OutsideFile::setAside (file);
        settings.writable = kept != juce::File();
        juce::Logger::writeToLog (file.getFullPathName() + ": " + problem + "; "
                                  + (settings.writable ? "kept as " + kept.getFileName() + ", defaults used"
                                                       : "defaults used, the file is left as it is and not written over"));
        return settings;
    }

    void take (const juce::XmlElement& root)
    {
        for (auto* value : root.getChildWithTagNameIterator ("VALUE"))
        {
            const auto name = value->getStringAttribute ("name");

            if (name.isEmpty())
                continue;

            const auto* element = value->getFirstChildElement();
            values.set (name, element != nullptr ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                 : value->getStringAttribute ("val"));
        }
    }

    void write() const
    {
        juce::XmlElement root (rootTag());

        for (int i = 0; i < values.size(); ++i)
        {
            auto* value = root.createNewChildElement ("VALUE");
            value->setAttribute ("name", values.getAllKeys()[i]);
            value->setAttribute ("val", values.getAllValues()[i]);
        }

        const auto file = getSettingsFile();

        WholeFileWriter::write (file, root.toString(), WholeFileWriter::Folder::create); // a failure is logged there
    }
};

juce::String readValue (const juce::String& key)
{
    SettingsFileLock guard;
    return Settings::read().values[key];
}

template <typename Change>
void modifySettings (Change change)
{
    SettingsFileLock guard;
    auto settings = Settings::read();

    if (settings.writable && change (settings.values))
        settings.write();
}
} // namespace

juce::String propertyFor (int mode)
{
    return mode == split ? "graph_layout_split" : "graph_layout_full";
}

juce::File getSettingsFile()
{
    const auto file = KeptFiles::file (KeptFiles::Id::graphLayoutSettings);
    if (const auto folder = file.getParentDirectory(); ! folder.isDirectory())
        folder.createDirectory();
    return file;
}

juce::String loadInstance (const juce::AudioProcessorValueTreeState& state, int mode)
{
    return state.state.getProperty (propertyFor (mode)).toString();
}

juce::String loadUserDefault (int mode)
{
    return readValue (propertyFor (mode));
}

void commit (juce::AudioProcessorValueTreeState& state, const GraphLayoutState& layout)
{
    const juce::String text (serialize (layout));
    state.state.setProperty (propertyFor (layout.mode), text, nullptr);
    saveUserDefault (layout.mode, text);
}

void saveUserDefault (int mode, const juce::String& text)
{
    modifySettings ([&] (juce::StringPairArray& values)
    {
        if (values.containsKey (propertyFor (mode)) && values[propertyFor (mode)] == text)
            return false;
        values.set (propertyFor (mode), text);
        return true;
    });
}

void clearUserDefault (int mode)
{
    modifySettings ([&] (juce::StringPairArray& values)
    {
        if (! values.containsKey (propertyFor (mode)))
            return false;
        values.remove (juce::StringRef (propertyFor (mode)));
        return true;
    });
}

NewInstanceLayout getNewInstanceLayout()
{
    return readValue ("new_instance_layout").getIntValue() == 1 ? empty : lastUsed;
}

void setNewInstanceLayout (int choice)
{
    modifySettings ([&] (juce::StringPairArray& values)
    {
        const juce::String value (choice == empty ? 1 : 0);
        if (values["new_instance_layout"] == value)
            return false;
        values.set ("new_instance_layout", value);
        return true;
    });
}

bool applyPresetLayout (juce::AudioProcessorValueTreeState& state, int mode, const juce::String& text)
{
    GraphLayoutState layout;
    if (! parse (text.toStdString(), layout))
        return false;
    layout.mode = mode == split ? split : full;
    commit (state, layout);
    return true;
}
} // namespace GraphLayout::Store
