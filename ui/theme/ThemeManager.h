#pragma once

#include "ui/theme/ThemeFile.h"
#include "ui/theme/ThemePalette.h"
#include "ui/theme/ThemeSeeds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Theme
{
// The one theme of the process: current seeds, their palette, and the open editors. Changing the seeds
// rewrites every themeable colour slot at once, then tells the change listeners one message later.
// Message thread only.
class ThemeManager : public juce::ChangeBroadcaster, private juce::DeletedAtShutdown
{
public:
    static ThemeManager& getInstance();
    ~ThemeManager() override;

    const ThemeSeeds& getSeeds() const noexcept { return seeds; }
    const ThemePalette& getPalette() const noexcept { return palette; }

    // Seeds equal to the current ones (amounts within 0.0001) change nothing and send nothing.
    void setSeeds (const ThemeSeeds& newSeeds);

    // Writes the eight "theme_seed_*" properties; an invalid tree is left alone.
    void saveToValueTree (juce::ValueTree& tree) const;

    // The property parsed as colour text, the fallback's colour text when it is missing, the fallback
    // unchanged when the text does not parse.
    static juce::Colour readColour (const juce::ValueTree& tree, const juce::Identifier& property, juce::Colour fallback);

    // The seeds held by the eight properties; missing ones are defaults, amounts are clamped.
    static ThemeSeeds readSeeds (const juce::ValueTree& tree);

    // The seeds held by "theme_seed_*" values from outside (a colour preset): nothing when none of the eight
    // is there or any that is there does not read as its kind. Missing ones are defaults, amounts clamped.
    static std::optional<ThemeSeeds> readSeedsChecked (const juce::NamedValueSet& values);

    // Runs when a processor builds its editor, before any panel exists. The first editor of the process
    // loads the seeds of the processor state, then lets the theme file's current seeds win over them and
    // writes those back into the state; later editors only receive the process's seeds into their state.
    void prepareForNewEditor (juce::ValueTree& stateTree,
                              juce::Component& outerEditor,
                              const juce::File& themeFile = ThemeFile::getThemeFile());

    void registerEditorRoot (juce::Component& editor);
    void unregisterEditorRoot (juce::Component& editor);
    void pruneEditorRoots();
    const juce::Array<juce::Component::SafePointer<juce::Component>>& getEditorRoots() const noexcept { return editorRoots; }

    // Rewrites every themeable colour slot from the current seeds and palette (light-mode overrides
    // included on a light background). Also run by the constructor and by setSeeds.
    void applyPaletteToTemplateConstantsV2();

    // Back to the state of a new process: default seeds, none loaded, no editors, every slot rewritten.
    // Tells no listener.
    void reset();

    bool seedsLoaded = false;

private:
    ThemeManager();

    void applyOnboardingRamp (bool lightBackground);
    void applyLightModeOverrides();

    ThemeSeeds seeds;
    ThemePalette palette;
    juce::Array<juce::Component::SafePointer<juce::Component>> editorRoots;

    static ThemeManager* instance;

    JUCE_DECLARE_NON_COPYABLE (ThemeManager)
};
} // namespace Theme
