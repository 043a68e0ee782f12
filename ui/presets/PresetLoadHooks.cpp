#include "ui/presets/PresetLoadHooks.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/theme/ThemeFile.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"

namespace PresetLoadHooks
{
PresetLoader::Hooks forProcessor (IXENLimiterAudioProcessor& processor)
{
    PresetLoader::Hooks hooks;
    hooks.requestWarmup = [&processor] { processor.getChainRequests().requestWarmup(); };

    // Stored for this instance and as the user default of the panel's mode.
    hooks.applyGraphLayout = [&processor] (PresetLocations::GraphPanel panel, const juce::String& layoutText)
    {
        const auto mode = panel == PresetLocations::GraphPanel::split ? GraphLayout::split : GraphLayout::full;
        return GraphLayout::Store::applyPresetLayout (processor.getParameterTree(), mode, layoutText);
    };

    // Every open graph panel reloads its layout before the load returns.
    hooks.graphLayoutsChanged = [&processor] { processor.getGraphDefaultsBroadcaster().sendSynchronousChangeMessage(); };

    // As the colour panel applies a theme: every open editor recoloured, the seeds in this processor's state
    // and in the theme file, whose user slots stay as they are. A theme the file could not keep is not
    // applied either, so the load fails as a whole with the writer's reason.
    hooks.applyColorTheme = [&processor] (const juce::NamedValueSet& values)
    {
        const auto seeds = Theme::ThemeManager::readSeedsChecked (values);
        if (! seeds)
            return juce::Result::fail ("The file's colour theme has a value that cannot be read");

        if (const auto written = Theme::ThemeFile::writeCurrentSeeds (Theme::ThemeFile::getThemeFile(), *seeds).result; written.failed())
            return written;

        auto& manager = Theme::ThemeManager::getInstance();
        manager.setSeeds (*seeds);
        manager.saveToValueTree (processor.getParameterTree().state);
        return juce::Result::ok();
    };

    hooks.commitPendingHistoryRow = [&processor] { processor.commitPendingHistoryRow(); };
    hooks.commitHistoryRow = [&processor] (const juce::String& label) { processor.commitProductStateHistoryRow (label); };

    return hooks;
}
} // namespace PresetLoadHooks
