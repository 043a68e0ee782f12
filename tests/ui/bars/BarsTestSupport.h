#pragma once

#include "platform/ClipboardInMemory.h"
#include "platform/files/PathConstants.h"
#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetLocations.h"
#include "presets/library/PresetService.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ParameterValues.h"
#include "ui/locale/LocaleManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace bars_test
{
using brisolan::test::plainValue;
using brisolan::test::pumpFor;
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;
using brisolan::test::setPlain;

// A processor as the plug-in hosts build it, or as the standalone application builds it; its copies go to
// a clipboard of its own, not the display's, which other tests running beside it read.
inline std::unique_ptr<IXENLimiterAudioProcessor> makeProcessor (bool standalone = false)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                             : juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->setClipboardAccess (std::make_unique<ClipboardInMemory>());
    return processor;
}

inline void useEnglish (juce::AudioProcessorValueTreeState* state = nullptr)
{
    if (state != nullptr)
        setPlain (*state, "current_language", 0.0f);

    LocaleManager::getInstance().initialize ("en");
    LocaleManager::getInstance().loadLocale ("en");
    pumpMessages();
}

// The preset library of the test's home, emptied: every test starts from no presets at all.
inline void clearPresetLibrary()
{
    const auto locations = PresetLocations::forSystem();

    for (const auto& root : { locations.limiter.rootDir, locations.graphsRoot, locations.colorRoot })
        if (root.getFullPathName().isNotEmpty())
            root.deleteRecursively();

    locations.ensureDirectoriesExist();
}

// The folder of a category's presets, as the top bar lists them.
inline juce::File presetFolder (const juce::String& category, bool isFactory)
{
    if (category == "GRAPHS_FULL" || category == "GRAPHS_SPLIT")
        return PresetLocations::forSystem().graphsFolder (category == "GRAPHS_SPLIT" ? PresetLocations::GraphPanel::split
                                                                                    : PresetLocations::GraphPanel::full,
                                                          isFactory);

    return PresetDirectoryManager::getInstance().getDirectoryForGroup (category, isFactory);
}

// A loadable preset of the group named `name`, written by the preset service from the tree's current values
// and placed under the given file name in the user or factory folder. The service replaces a file of the same
// preset name, so it writes under a unique name first. Directory times are taken at a fine grain, but a short
// pause keeps two writes apart all the same.
inline juce::File writePreset (juce::AudioProcessorValueTreeState& state, const juce::String& category, const juce::String& name,
                               bool isFactory, const juce::String& fileName = {})
{
    static int counter = 0;
    const auto uniqueName = name + " fixture " + juce::String (++counter);
    const auto locations = PresetLocations::forSystem();
    const auto saved = category == "FULL_STATE" ? PresetService::saveFullStatePreset (locations, uniqueName, "fixture", state)
                                                : PresetService::saveParameterGroupPreset (locations, uniqueName, category, "fixture", state);
    jassert (saved.succeeded());

    auto xml = juce::parseXML (saved.file);
    jassert (xml != nullptr);
    xml->setAttribute ("name", name);
    saved.file.deleteFile();

    const auto target = presetFolder (category, isFactory)
                            .getChildFile (fileName.isNotEmpty() ? fileName : name + " [id=" + juce::String (counter) + "].xml");
    target.getParentDirectory().createDirectory();
    xml->writeTo (target);
    juce::Thread::sleep (2);
    return target;
}

inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    juce::Thread::sleep (2);
    return file;
}
} // namespace bars_test
