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
    // and in the theme file, whose user slots stay as they are.
    hooks.applyColorTheme = [&processor] (const juce::NamedValueSet& values)
    {
        const auto seeds = Theme::ThemeManager::readSeedsChecked (values);
        if (! seeds)
            return false;

        auto& manager = Theme::ThemeManager::getInstance();
        manager.setSeeds (*seeds);
        manager.saveToValueTree (processor.getParameterTree().state);
        Theme::ThemeFile::writeCurrentSeeds (Theme::ThemeFile::getThemeFile(), *seeds);
        return true;
    };

    hooks.commitPendingHistoryRow = [&processor] { processor.commitPendingHistoryRow(); };
    hooks.commitHistoryRow = [&processor] (const juce::String& label) { processor.commitProductStateHistoryRow (label); };

    return hooks;
}
} // namespace PresetLoadHooks
