#include "ui/theme/ThemeManager.h"

#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeEngine.h"

namespace Theme
{
namespace
{
const juce::Identifier backgroundBaseProperty { "theme_seed_background_base" };
const juce::Identifier panelTintProperty { "theme_seed_panel_tint" };
const juce::Identifier accentPrimaryProperty { "theme_seed_accent_primary" };
const juce::Identifier accentSecondaryProperty { "theme_seed_accent_secondary" };
const juce::Identifier pastelAmountProperty { "theme_seed_pastel_amount" };
const juce::Identifier sunlightBasePastelProperty { "theme_seed_sunlight_base_pastel" };
const juce::Identifier sunlightStackedPastelProperty { "theme_seed_sunlight_stacked_pastel" };
const juce::Identifier sunlightPanelBackingProperty { "theme_seed_sunlight_panel_backing" };

bool sameSeeds (const ThemeSeeds& a, const ThemeSeeds& b) noexcept
{
    const auto close = [] (float x, float y) { return std::abs (x - y) < 0.0001f; };

    return a.backgroundBase == b.backgroundBase
        && a.panelTint == b.panelTint
        && a.accentPrimary == b.accentPrimary
        && a.accentSecondary == b.accentSecondary
        && close (a.pastelAmount, b.pastelAmount)
        && close (a.sunlightBasePastel, b.sunlightBasePastel)
        && close (a.sunlightStackedPastel, b.sunlightStackedPastel)
        && a.sunlightPanelBacking == b.sunlightPanelBacking;
}

bool isNumberText (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789+-.eE") && std::isfinite (trimmed.getDoubleValue());
}

bool isSwitchText (const juce::String& text)
{
    return juce::StringArray { "0", "1", "true", "false" }.contains (text.trim(), true);
}
} // namespace

ThemeManager* ThemeManager::instance = nullptr;

ThemeManager& ThemeManager::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (instance == nullptr)
        instance = new ThemeManager();

    return *instance;
}

ThemeManager::ThemeManager()
    : palette (ThemeEngine::buildPalette (seeds))
{
    applyPaletteToTemplateConstantsV2();
}

ThemeManager::~ThemeManager()
{
    instance = nullptr;
}

void ThemeManager::setSeeds (const ThemeSeeds& newSeeds)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (sameSeeds (seeds, newSeeds))
        return;

    seeds = newSeeds;
    palette = ThemeEngine::buildPalette (seeds);
    applyPaletteToTemplateConstantsV2();
    sendChangeMessage();
}

void ThemeManager::reset()
{
    seeds = {};
    palette = ThemeEngine::buildPalette (seeds);
    seedsLoaded = false;
    editorRoots.clear();
    applyPaletteToTemplateConstantsV2();
}

void ThemeManager::saveToValueTree (juce::ValueTree& tree) const
{
    if (! tree.isValid())
        return;

    tree.setProperty (backgroundBaseProperty, Detail::toColourText (seeds.backgroundBase), nullptr);
    tree.setProperty (panelTintProperty, Detail::toColourText (seeds.panelTint), nullptr);
    tree.setProperty (accentPrimaryProperty, Detail::toColourText (seeds.accentPrimary), nullptr);
    tree.setProperty (accentSecondaryProperty, Detail::toColourText (seeds.accentSecondary), nullptr);
    tree.setProperty (pastelAmountProperty, (double) seeds.pastelAmount, nullptr);
    tree.setProperty (sunlightBasePastelProperty, (double) seeds.sunlightBasePastel, nullptr);
    tree.setProperty (sunlightStackedPastelProperty, (double) seeds.sunlightStackedPastel, nullptr);
    tree.setProperty (sunlightPanelBackingProperty, seeds.sunlightPanelBacking, nullptr);
}

juce::Colour ThemeManager::readColour (const juce::ValueTree& tree, const juce::Identifier& property, juce::Colour fallback)
{
    auto colour = fallback;
    Detail::parseSeedColour (tree.getProperty (property, Detail::toColourText (fallback)).toString(), colour);
    return colour;
}

ThemeSeeds ThemeManager::readSeeds (const juce::ValueTree& tree)
{
    const ThemeSeeds defaults;
    ThemeSeeds loaded;
    loaded.backgroundBase = readColour (tree, backgroundBaseProperty, defaults.backgroundBase);
    loaded.panelTint = readColour (tree, panelTintProperty, defaults.panelTint);
    loaded.accentPrimary = readColour (tree, accentPrimaryProperty, defaults.accentPrimary);
    loaded.accentSecondary = readColour (tree, accentSecondaryProperty, defaults.accentSecondary);
    loaded.pastelAmount = Detail::readAmount (tree.getProperty (pastelAmountProperty), 0.0f, 1.0f);
    loaded.sunlightBasePastel = Detail::readAmount (tree.getProperty (sunlightBasePastelProperty), -1.0f, 1.0f);
    loaded.sunlightStackedPastel = Detail::readAmount (tree.getProperty (sunlightStackedPastelProperty), -1.0f, 1.0f);
    loaded.sunlightPanelBacking = (bool) tree.getProperty (sunlightPanelBackingProperty, false);
    return loaded;
}

std::optional<ThemeSeeds> ThemeManager::readSeedsChecked (const juce::NamedValueSet& values)
{
    const std::pair<const juce::Identifier*, bool (*) (const juce::String&)> checks[] = {
        { &backgroundBaseProperty, [] (const juce::String& t) { juce::Colour c; return Detail::parseCssHex (t, c); } },
        { &panelTintProperty, [] (const juce::String& t) { juce::Colour c; return Detail::parseCssHex (t, c); } },
        { &accentPrimaryProperty, [] (const juce::String& t) { juce::Colour c; return Detail::parseCssHex (t, c); } },
        { &accentSecondaryProperty, [] (const juce::String& t) { juce::Colour c; return Detail::parseCssHex (t, c); } },
        { &pastelAmountProperty, isNumberText },
        { &sunlightBasePastelProperty, isNumberText },
        { &sunlightStackedPastelProperty, isNumberText },
        { &sunlightPanelBackingProperty, isSwitchText },
    };

    juce::ValueTree tree ("ThemeSeeds");

    for (const auto& [property, readable] : checks)
    {
        if (const auto* value = values.getVarPointer (*property))
        {
            if (! readable (value->toString()))
                return std::nullopt;

            tree.setProperty (*property, value->toString().trim(), nullptr);
        }
    }

    if (tree.getNumProperties() == 0)
        return std::nullopt;

    return readSeeds (tree);
}

void ThemeManager::prepareForNewEditor (juce::ValueTree& stateTree, juce::Component& outerEditor, const juce::File& themeFile)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (seedsLoaded)
    {
        saveToValueTree (stateTree);
    }
    else
    {
        seedsLoaded = true;
        setSeeds (readSeeds (stateTree));

        if (const auto fileSeeds = ThemeFile::readCurrentSeeds (themeFile))
        {
            setSeeds (*fileSeeds);
            saveToValueTree (stateTree);
        }
    }

    registerEditorRoot (outerEditor);
}

void ThemeManager::registerEditorRoot (juce::Component& editor)
{
    pruneEditorRoots();

    for (const auto& root : editorRoots)
        if (root.getComponent() == &editor)
            return;

    editorRoots.add (&editor);
}

void ThemeManager::unregisterEditorRoot (juce::Component& editor)
{
    editorRoots.removeIf ([&editor] (const auto& root) { return root.getComponent() == nullptr || root.getComponent() == &editor; });
}

void ThemeManager::pruneEditorRoots()
{
    editorRoots.removeIf ([] (const auto& root) { return root.getComponent() == nullptr; });
}
} // namespace Theme
