/*
 * Builds a processor and a MasterEditor for each language, asks for a size below the constrainer's
 * limits and measures where the top bar's controls end up. The language is set before the editor
 * is created, so its first layout already uses it. The test puts the editor on the desktop before
 * measuring, because topBarControls gives an empty area for a control that is not showing. Areas
 * are compared in the editor's coordinates, so regions inside the preset pill and separate
 * components go through the same checks.
 */
#include "ui/bars/BarsTestSupport.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

// The editor at its smallest, as the standalone application shows it (the top bar's audio settings button
// and, with the input muted, its indicator) in each language: every control of the top bar lies inside the
// editor. Writes build/<tree>/screenshots/min-size-<language>.png.

namespace
{
using namespace bars_test;

struct MinimumSizeLanguage
{
    const char* code;
    int index;   // of "current_language"
};

class EditorAtItsMinimumSize : public ::testing::TestWithParam<MinimumSizeLanguage>
{
protected:
    void SetUp() override
    {
        clearPresetLibrary();
        processor = makeProcessor (true);
        auto& tree = processor->getParameterTree();
        LocaleStrings::setLanguageForAllParams (tree, GetParam().index);
        LocaleManager::getInstance().initialize (GetParam().code);
        LocaleManager::getInstance().loadLocale (GetParam().code);
        pumpMessages();

        // The caller owns the editor it gets here. A failed cast leaves the pointer null, and
        // TearDown still runs after a failed assertion in SetUp, hence its null check.
        editor.reset (dynamic_cast<MasterEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        topBar = editor->getMainEditor()->getTopBar();
        ASSERT_NE (topBar, nullptr);
    }

    void TearDown() override
    {
        // The processor must forget its active editor before that editor is deleted.
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());
        editor.reset();
        pumpMessages();
        useEnglish();
    }

    juce::Rectangle<int> inEditor (juce::Component& component, juce::Rectangle<int> area) const
    {
        return editor->getLocalArea (&component, area);
    }

    // Every control of the bar, by name, in the editor's coordinates; an empty area for one not shown.
    std::vector<std::pair<std::string, juce::Rectangle<int>>> topBarControls() const
    {
        std::vector<std::pair<std::string, juce::Rectangle<int>>> controls;
        const auto add = [&] (const char* name, juce::Component* component, std::optional<juce::Rectangle<float>> area = {})
        {
            // A null audio settings button ends as an empty area, and so as a failed check rather
            // than a crash.
            const auto shown = component != nullptr && component->isShowing();
            // Fractional areas are rounded outwards, so a part reaching over an edge by less than
            // a pixel still counts: 10.2 to 30.5 becomes 10 to 31.
            const auto local = area ? area->getSmallestIntegerContainer() : shown ? component->getLocalBounds() : juce::Rectangle<int>();
            controls.emplace_back (name, shown ? inEditor (*component, local) : juce::Rectangle<int>());
        };

        auto& pill = topBar->getPresetPill();
        add ("preset pill", &pill);
        add ("previous preset", &pill, pill.getUpArrowArea());
        add ("next preset", &pill, pill.getDownArrowArea());
        add ("category menu", &pill, pill.getMenuToggleArea());
        // Indexed by the same number as ProductStateActionButton, so the labels must follow its
        // order and there must be at least numProductStateButtons of them.
        const char* actions[] = { "slot A", "slot B", "slot C", "slot D", "copy", "undo", "redo" };
        for (int i = 0; i < HorizontalButtonWDualToggle::numProductStateButtons; ++i)
            add (actions[i], &pill, pill.getProductStateArea ((HorizontalButtonWDualToggle::ProductStateActionButton) i));
        add ("bypass", &topBar->getBypassButton());
        add ("mute indicator", &topBar->getMuteIndicator());
        add ("audio settings", topBar->getAudioSettingsButton());
        return controls;
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<MasterEditor> editor;
    // Belongs to the editor and dangles once that is reset.
    TopBarPanel* topBar = nullptr;
};
} // namespace

TEST_P (EditorAtItsMinimumSize, ShowsEveryTopBarControlAndClampsASmallerSize)
{
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    const juce::Point<int> minimum { limits->getMinimumWidth(), limits->getMinimumHeight() };

    editor->addToDesktop (0);
    editor->setVisible (true);
    topBar->muteInputStateChanged (true);
    pumpUntil ([this] { return editor->isShowing(); });
    pumpMessages();
    ASSERT_TRUE (topBar->getMuteIndicator().getText().isNotEmpty());

    // A host asks for less than the limits allow, as it does through the editor's constrainer.
    editor->setBoundsConstrained ({ 0, 0, 400, 300 });
    pumpMessages();
    // Equality holds only while both minimums are at least the 400 by 300 asked for; a lower limit
    // would leave the editor at the requested size.
    ASSERT_EQ (editor->getWidth(), minimum.x);
    ASSERT_EQ (editor->getHeight(), minimum.y);

    for (const auto& [name, area] : topBarControls())
    {
        // An empty rectangle at the origin counts as contained in the editor, so a hidden control
        // would pass the next checks without this one.
        EXPECT_FALSE (area.isEmpty()) << name << " is not shown";
        EXPECT_TRUE (editor->getLocalBounds().contains (area)) << name << " at " << area.toString() << " lies outside the editor";
        EXPECT_TRUE (inEditor (*topBar, topBar->getLocalBounds()).contains (area)) << name << " lies outside the top bar";
    }

    // Failed EXPECT checks do not stop the test, so the picture is also written for a layout that
    // does not fit.
    brisolan::test::saveScreenshot (*editor, juce::String ("min-size-") + GetParam().code);
}

INSTANTIATE_TEST_SUITE_P (EveryLanguage, EditorAtItsMinimumSize,
                          ::testing::Values (MinimumSizeLanguage { "en", 0 }, MinimumSizeLanguage { "ru", 1 }, MinimumSizeLanguage { "jp", 2 }, MinimumSizeLanguage { "pt", 3 },
                                             MinimumSizeLanguage { "de", 4 }, MinimumSizeLanguage { "es", 5 }, MinimumSizeLanguage { "fr", 6 }),
                          [] (const auto& language) { return std::string (language.param.code); });
