#include "ui/visualisation/graphs/GraphLayoutStore.h"

#include "platform/PathConstants.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <mutex>

namespace GraphLayout::Store
{
namespace
{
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

template <typename Change>
void modifySettings (Change change)
{
    SettingsFileLock guard;
    juce::PropertiesFile file (getSettingsFile(), createPropertiesOptions());
    if (change (file))
        file.saveIfNeeded();
}
} // namespace

juce::String propertyFor (int mode)
{
    return mode == split ? "graph_layout_split" : "graph_layout_full";
}

juce::File getSettingsFile()
{
    auto folder = PathConstants::getProductDirectoryRealPath().getChildFile ("state");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.getChildFile ("graph_layout.settings");
}

juce::PropertiesFile::Options createPropertiesOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "IXENLimiterBeta";
    options.filenameSuffix = ".settings";
    options.folderName = getSettingsFile().getParentDirectory().getFullPathName();
    options.osxLibrarySubFolder = {};
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::String loadInstance (const juce::AudioProcessorValueTreeState& state, int mode)
{
    return state.state.getProperty (propertyFor (mode)).toString();
}

juce::String loadUserDefault (int mode)
{
    juce::PropertiesFile file (getSettingsFile(), createPropertiesOptions());
    return file.getValue (propertyFor (mode));
}

void commit (juce::AudioProcessorValueTreeState& state, const GraphLayoutState& layout)
{
    const juce::String text (serialize (layout));
    state.state.setProperty (propertyFor (layout.mode), text, nullptr);
    saveUserDefault (layout.mode, text);
}

void saveUserDefault (int mode, const juce::String& text)
{
    modifySettings ([&] (juce::PropertiesFile& file)
    {
        if (file.containsKey (propertyFor (mode)) && file.getValue (propertyFor (mode)) == text)
            return false;
        file.setValue (propertyFor (mode), text);
        return true;
    });
}

void clearUserDefault (int mode)
{
    modifySettings ([&] (juce::PropertiesFile& file)
    {
        if (! file.containsKey (propertyFor (mode)))
            return false;
        file.removeValue (propertyFor (mode));
        return true;
    });
}

NewInstanceLayout getNewInstanceLayout()
{
    juce::PropertiesFile file (getSettingsFile(), createPropertiesOptions());
    return file.getIntValue ("new_instance_layout", 0) == 1 ? empty : lastUsed;
}

void setNewInstanceLayout (int choice)
{
    modifySettings ([&] (juce::PropertiesFile& file)
    {
        file.setValue ("new_instance_layout", choice == empty ? 1 : 0);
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
