/*
 * Exercises the process-wide theme manager from seeds to palette, from seeds to state tree and
 * back, and from theme file or state to a new editor. Setting seeds updates the palette and the
 * shared colour constants before the call returns, while listeners hear about it later, when
 * pending messages are dispatched. Because one manager serves all these tests, the fixture puts
 * back its seeds, its loaded flag and its listener around each of them. The second fixture adds a
 * theme file and an editor component, and checks which source of seeds wins.
 */
#include "support/TestEnvironment.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeEngine.h"
#include "ui/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
using Theme::ThemeManager;
using Theme::ThemeSeeds;

struct ThemeChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

// The manager is one per process, so every test starts it from the default seeds and no loaded state.
class ThemeManagerTest : public ::testing::Test
{
protected:
    // The listener is attached last, after default seeds are set and pending messages are flushed.
    // A change left over from an earlier test is therefore delivered before counting starts and
    // cannot add to the first count. Clearing seedsLoaded makes the next prepareForNewEditor act
    // as for the first editor of the process.
    void SetUp() override
    {
        manager.setSeeds ({});
        manager.dispatchPendingMessages();
        manager.seedsLoaded = false;
        manager.addChangeListener (&listener);
    }

    // The listener is a member of the fixture and dies with it, while the manager lives on, so it
    // has to be detached here. Detaching it before the seeds are reset also keeps that reset from
    // being reported to it.
    void TearDown() override
    {
        manager.removeChangeListener (&listener);
        manager.setSeeds ({});
        manager.seedsLoaded = false;
    }

    // Runs the queued notification on the spot instead of waiting for a message loop. Handing back
    // the count and zeroing it in one step means a second call in the same test reports only what
    // arrived since the first.
    int deliverChangeMessages()
    {
        manager.dispatchPendingMessages();
        return std::exchange (listener.calls, 0);
    }

    // Three fields differ from the defaults and the rest keep them, so setting these seeds after
    // SetUp is a real change.
    static ThemeSeeds blueSeeds()
    {
        ThemeSeeds seeds;
        seeds.backgroundBase = juce::Colour (0xFF101828u);
        seeds.accentPrimary = juce::Colour (0xFF00A0FFu);
        seeds.pastelAmount = 0.2f;
        return seeds;
    }

    ThemeManager& manager = ThemeManager::getInstance();
    ThemeChangeCounter listener;
};

TEST_F (ThemeManagerTest, DefaultSeedsGiveTheDefaultPalette)
{
    // The expected palette is built directly by the engine, so the manager's cached palette is
    // compared with an independent result. The literal colours then pin the defaults themselves,
    // which a comparison of two computed palettes would not notice changing.
    const auto expected = Theme::ThemeEngine::buildPalette ({});
    EXPECT_EQ (manager.getPalette().darkBg, expected.darkBg);
    EXPECT_EQ (manager.getPalette().accentPink.getARGB(), 0xFFC315FFu);
    EXPECT_EQ (manager.getPalette().textHint.getARGB(), 0x99FFFFFFu);
    EXPECT_EQ (manager.getSeeds().backgroundBase.getARGB(), 0xFF0A0A0Au);
    EXPECT_EQ (TemplateConstantsV2::CorePalette::ACCENT_PINK.getARGB(), 0xFFC315FFu);
}

TEST_F (ThemeManagerTest, EqualSeedsChangeNothing)
{
    auto seeds = manager.getSeeds();
    manager.setSeeds (seeds);
    // Both offsets stay just below 0.0001, in opposite directions, so the comparison has to ignore
    // small drift up as well as down.
    seeds.pastelAmount += 0.00009f;
    seeds.sunlightStackedPastel -= 0.00009f;
    manager.setSeeds (seeds);

    EXPECT_EQ (deliverChangeMessages(), 0);
    // The near-equal seeds must be dropped, not stored quietly: the amount still reads 0.0 and not
    // 0.00009. Otherwise repeated tiny steps could add up without a notification.
    EXPECT_FLOAT_EQ (manager.getSeeds().pastelAmount, 0.0f);
}

TEST_F (ThemeManagerTest, SmallestRealChangesAreChanges)
{
    auto seeds = manager.getSeeds();
    seeds.sunlightBasePastel = 0.0001f;
    manager.setSeeds (seeds);
    EXPECT_EQ (deliverChangeMessages(), 1);

    // Only the alpha differs from the seeds just set, so a comparison that looked at red, green
    // and blue alone would miss this change.
    seeds.accentSecondary = seeds.accentSecondary.withAlpha ((juce::uint8) 0xFE);
    manager.setSeeds (seeds);
    EXPECT_EQ (deliverChangeMessages(), 1);
    EXPECT_EQ (manager.getSeeds().accentSecondary.getAlpha(), 0xFE); // stored unclamped
}

TEST_F (ThemeManagerTest, SlotsAreCompleteWhenSetSeedsReturnsAndListenersHearOnce)
{
    manager.setSeeds (blueSeeds());
    // Taken by value, because the constant is rewritten by the next setSeeds and the last check
    // needs the earlier colour to compare with.
    const auto pinkAfterFirst = TemplateConstantsV2::CorePalette::ACCENT_PINK;
    EXPECT_EQ (pinkAfterFirst.getARGB(), manager.getPalette().accentPink.getARGB());

    auto second = blueSeeds();
    second.accentPrimary = juce::Colour (0xFFFF8000u);
    // Two changes are now waiting and neither has been delivered. A juce::ChangeBroadcaster merges
    // pending messages, so the listener gets one call for both and must read the current state
    // rather than count changes.
    manager.setSeeds (second);
    EXPECT_EQ (listener.calls, 0); // nothing synchronous
    EXPECT_EQ (deliverChangeMessages(), 1);
    EXPECT_NE (TemplateConstantsV2::CorePalette::ACCENT_PINK, pinkAfterFirst);
}

TEST_F (ThemeManagerTest, WithoutListenersSlotsChangeAndNothingIsPosted)
{
    manager.removeChangeListener (&listener);
    manager.setSeeds (blueSeeds());
    EXPECT_EQ (TemplateConstantsV2::CorePalette::ACCENT_PINK, manager.getPalette().accentPink);

    // The listener comes back only after the change. Had setSeeds queued a message with nobody
    // attached, the dispatch below would now deliver it and the count would be 1.
    manager.addChangeListener (&listener);
    EXPECT_EQ (deliverChangeMessages(), 0);
}

TEST_F (ThemeManagerTest, SeedPropertiesRoundTripThroughTheStateTree)
{
    juce::ValueTree state ("Parameters");
    auto seeds = blueSeeds();
    // The half-transparent background shows what the text form loses: 0x80FF0000 is saved as
    // #FF0000 and comes back as 0xFFFF0000. The accent is opaque already, so it can be compared
    // whole after loading.
    seeds.backgroundBase = juce::Colour (0x80FF0000u);
    seeds.sunlightStackedPastel = -0.25f;
    seeds.sunlightPanelBacking = true;
    manager.setSeeds (seeds);
    manager.saveToValueTree (state);

    EXPECT_EQ (state["theme_seed_background_base"].toString(), "#FF0000");
    EXPECT_EQ (state["theme_seed_accent_primary"].toString(), "#00A0FF");
    // Amounts are kept as numbers in the tree, not as text, although reading accepts text too, as
    // the next test shows with "-9".
    EXPECT_TRUE (state["theme_seed_pastel_amount"].isDouble());
    EXPECT_TRUE ((bool) state["theme_seed_sunlight_panel_backing"]);

    const auto loaded = ThemeManager::readSeeds (state);
    EXPECT_EQ (loaded.backgroundBase.getARGB(), 0xFFFF0000u);
    EXPECT_EQ (loaded.accentPrimary, seeds.accentPrimary);
    EXPECT_FLOAT_EQ (loaded.pastelAmount, 0.2f);
    EXPECT_FLOAT_EQ (loaded.sunlightStackedPastel, -0.25f);
    EXPECT_TRUE (loaded.sunlightPanelBacking);

    // A seed stored with an alpha reads as the opaque colour its next save writes.
    state.setProperty ("theme_seed_panel_tint", "#10203080", nullptr);
    // Eight digits are read with the alpha last: #10203080 is colour 102030 with alpha 80, and the
    // alpha is then replaced by FF. Taking the alpha first would give a different colour.
    const auto opaque = ThemeManager::readSeeds (state).panelTint;
    EXPECT_EQ (opaque.getARGB(), 0xFF102030u);
    manager.setSeeds (ThemeManager::readSeeds (state));
    manager.saveToValueTree (state);
    EXPECT_EQ (ThemeManager::readSeeds (state).panelTint, opaque);
}

TEST_F (ThemeManagerTest, BadPropertiesFallBackOrClamp)
{
    juce::ValueTree state ("Parameters");
    // Five digits are no colour, so the default tint is expected, whereas the 0x prefix and
    // lower-case digits on the next line do read. Among the amounts, a word falls back to the
    // default, but 4.0 and the text "-9" are readable and are clamped to 1 and -1.
    state.setProperty ("theme_seed_panel_tint", "#12345", nullptr);
    state.setProperty ("theme_seed_accent_secondary", "0x00ff00", nullptr);
    state.setProperty ("theme_seed_pastel_amount", "strong", nullptr);
    state.setProperty ("theme_seed_sunlight_base_pastel", 4.0, nullptr);
    state.setProperty ("theme_seed_sunlight_stacked_pastel", "-9", nullptr);

    // The alpha of 0x80 tells the two fallback routes apart. A property that is present but
    // unreadable returns the fallback untouched, while an absent one returns it with full alpha.
    const auto fallback = juce::Colour (0x80123456u);
    EXPECT_EQ (ThemeManager::readColour (state, "theme_seed_panel_tint", fallback), fallback);        // alpha kept
    EXPECT_EQ (ThemeManager::readColour (state, "theme_seed_missing", fallback).getARGB(), 0xFF123456u); // made opaque

    const auto loaded = ThemeManager::readSeeds (state);
    const ThemeSeeds defaults;
    EXPECT_EQ (loaded.panelTint, defaults.panelTint);
    EXPECT_EQ (loaded.accentSecondary.getARGB(), 0xFF00FF00u);
    EXPECT_EQ (loaded.backgroundBase, defaults.backgroundBase);
    EXPECT_FLOAT_EQ (loaded.pastelAmount, 0.0f);
    EXPECT_FLOAT_EQ (loaded.sunlightBasePastel, 1.0f);
    EXPECT_FLOAT_EQ (loaded.sunlightStackedPastel, -1.0f);
    EXPECT_FALSE (loaded.sunlightPanelBacking);
}

TEST_F (ThemeManagerTest, CheckedSeedsRefuseAnyValueThatDoesNotRead)
{
    // Builds a set from name and value pairs. The cases pass their values as text, so amounts and
    // switches go through text parsing here, unlike the typed properties saved to a tree.
    const auto named = [] (std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        juce::NamedValueSet set;
        for (const auto& [name, value] : values)
            set.set (name, value);
        return set;
    };

    // Unlike readSeeds, the checked reader gives all or nothing: a readable 0.5 does not rescue a
    // set whose colour is #12345. A finite amount out of range is still accepted and clamped, but
    // 1e999 overflows a double to infinity and is refused. A set with no known seed name is
    // refused as well.
    const struct
    {
        const char* what;
        juce::NamedValueSet values;
        bool accepted;
    } cases[] = {
        { "one colour", named ({ { "theme_seed_accent_primary", "#00A0FF" } }), true },
        { "amount clamped", named ({ { "theme_seed_pastel_amount", "3" } }), true },
        { "switch as word", named ({ { "theme_seed_sunlight_panel_backing", "true" } }), true },
        { "bad colour", named ({ { "theme_seed_accent_primary", "#12345" }, { "theme_seed_pastel_amount", "0.5" } }), false },
        { "word for an amount", named ({ { "theme_seed_pastel_amount", "strong" } }), false },
        { "infinite amount", named ({ { "theme_seed_sunlight_base_pastel", "1e999" } }), false },
        { "bad switch", named ({ { "theme_seed_sunlight_panel_backing", "maybe" } }), false },
        { "no known seed", named ({ { "theme_seed_unknown", "#FFFFFF" } }), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ThemeManager::readSeedsChecked (c.values).has_value(), c.accepted) << c.what;

    const auto seeds = ThemeManager::readSeedsChecked (named ({ { "theme_seed_accent_primary", "#00A0FF" },
                                                                { "theme_seed_pastel_amount", "3" },
                                                                { "theme_seed_sunlight_panel_backing", "true" } }));
    // A fatal check, because the optional is dereferenced below and reading an empty one is
    // undefined. Seeds not named in the set keep their defaults, as the background shows.
    ASSERT_TRUE (seeds.has_value());
    const ThemeSeeds defaults;
    EXPECT_EQ (seeds->accentPrimary.getARGB(), 0xFF00A0FFu);
    EXPECT_FLOAT_EQ (seeds->pastelAmount, 1.0f);
    EXPECT_TRUE (seeds->sunlightPanelBacking);
    EXPECT_EQ (seeds->backgroundBase, defaults.backgroundBase);
}

TEST_F (ThemeManagerTest, InvalidTreeIsLeftAlone)
{
    // A default-constructed ValueTree has no node to hold properties, so the save has to leave it
    // as it is.
    juce::ValueTree invalid;
    manager.saveToValueTree (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST_F (ThemeManagerTest, EditorRootsAreListedOnceAndForgetDeletedEditors)
{
    juce::Component first, second;
    auto doomed = std::make_unique<juce::Component>();

    manager.registerEditorRoot (first);
    manager.registerEditorRoot (*doomed);
    manager.registerEditorRoot (second);
    manager.registerEditorRoot (first);
    EXPECT_EQ (manager.getEditorRoots().size(), 3);

    // Deleting the component leaves its entry to be dropped. The next call registers a root that
    // is already listed, so it adds nothing, and the step from 3 entries to 2 comes from the dead
    // one alone.
    doomed.reset();
    manager.registerEditorRoot (second);
    ASSERT_EQ (manager.getEditorRoots().size(), 2);
    EXPECT_EQ (manager.getEditorRoots()[0].getComponent(), &first);
    EXPECT_EQ (manager.getEditorRoots()[1].getComponent(), &second);

    // Both components are locals and the list belongs to the shared manager, so they are taken out
    // before they go; the editor tests also count on starting from an empty list.
    manager.unregisterEditorRoot (first);
    manager.unregisterEditorRoot (second);
    EXPECT_TRUE (manager.getEditorRoots().isEmpty());
}

// What a processor does when it builds its editor.
class ThemeManagerEditorCreation : public ThemeManagerTest
{
protected:
    // The editor is unregistered while it still exists, then the base class resets seeds and flag.
    // Overriding without the base call would leave the listener attached to the manager after the
    // fixture is gone.
    void TearDown() override
    {
        manager.unregisterEditorRoot (editor);
        ThemeManagerTest::TearDown();
    }

    // A fatal assertion needs a function returning void and leaves only that function, so after a
    // failed write the calling test still runs on.
    void writeThemeFile (const juce::String& text)
    {
        themeFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (themeFile.replaceWithText (text));
    }

    // Holds exactly two properties. UnusableThemeFileLeavesTheStateSeeds relies on that number to
    // tell that nothing was written back.
    static juce::ValueTree stateWithRedAccent()
    {
        juce::ValueTree state ("Parameters");
        state.setProperty ("theme_seed_accent_primary", "#FF0000", nullptr);
        state.setProperty ("theme_seed_pastel_amount", 0.5, nullptr);
        return state;
    }

    // Naming the child creates nothing on disk, so a test that does not call writeThemeFile runs
    // without a theme file.
    juce::File themeFile = brisolan::test::makeTemporaryFolder ("editor").getChildFile ("color_theme.json");
    juce::Component editor;
};

TEST_F (ThemeManagerEditorCreation, FirstEditorTakesTheStateSeedsWithoutAFile)
{
    auto state = stateWithRedAccent();
    manager.prepareForNewEditor (state, editor, themeFile);

    EXPECT_TRUE (manager.seedsLoaded);
    EXPECT_EQ (manager.getSeeds().accentPrimary.getARGB(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ (manager.getSeeds().pastelAmount, 0.5f);
    EXPECT_FALSE (state.hasProperty ("theme_seed_panel_tint")); // nothing written back
    ASSERT_EQ (manager.getEditorRoots().size(), 1);
    EXPECT_EQ (manager.getEditorRoots()[0].getComponent(), &editor);
}

TEST_F (ThemeManagerEditorCreation, ThemeFileWinsOverTheStateAndIsWrittenBack)
{
    writeThemeFile (R"({"version": 2, "current": {"accentPrimary": "#00FF00", "sunlightPanelBacking": true}})");
    auto state = stateWithRedAccent();
    manager.prepareForNewEditor (state, editor, themeFile);

    EXPECT_EQ (manager.getSeeds().accentPrimary.getARGB(), 0xFF00FF00u);
    EXPECT_FLOAT_EQ (manager.getSeeds().pastelAmount, 0.0f); // the file's seeds replace the state's whole
    EXPECT_TRUE (manager.getSeeds().sunlightPanelBacking);
    EXPECT_EQ (state["theme_seed_accent_primary"].toString(), "#00FF00");
    EXPECT_TRUE ((bool) state["theme_seed_sunlight_panel_backing"]);
}

TEST_F (ThemeManagerEditorCreation, UnusableThemeFileLeavesTheStateSeeds)
{
    for (const auto* text : { "{\"current\": ", "[]", R"({"current": "#00FF00"})" })
    {
        // Each pass must look like the first editor again. Without clearing the flag the state
        // would not be read, and without the default seeds the red accent could be left over from
        // the previous pass.
        manager.seedsLoaded = false;
        manager.setSeeds ({});
        writeThemeFile (text);
        auto state = stateWithRedAccent();
        manager.prepareForNewEditor (state, editor, themeFile);

        EXPECT_EQ (manager.getSeeds().accentPrimary.getARGB(), 0xFFFF0000u) << text;
        EXPECT_EQ (state.getNumProperties(), 2) << text; // not rewritten
        EXPECT_EQ (themeFile.loadFileAsString(), juce::String (text));
    }
}

TEST_F (ThemeManagerEditorCreation, LaterEditorsReceiveTheProcessSeeds)
{
    auto firstState = stateWithRedAccent();
    manager.prepareForNewEditor (firstState, editor, themeFile);

    // The file appears after the first editor has loaded the seeds. Blue in the file and yellow in
    // the second state must both lose to the red already in the manager, which is then written
    // into the second state.
    writeThemeFile (R"({"current": {"accentPrimary": "#0000FF"}})");
    juce::ValueTree secondState ("Parameters");
    secondState.setProperty ("theme_seed_accent_primary", "#FFFF00", nullptr);
    juce::Component secondEditor;
    manager.prepareForNewEditor (secondState, secondEditor, themeFile);

    EXPECT_EQ (manager.getSeeds().accentPrimary.getARGB(), 0xFFFF0000u);
    EXPECT_EQ (secondState["theme_seed_accent_primary"].toString(), "#FF0000");
    EXPECT_EQ (manager.getEditorRoots().size(), 2);
    // TearDown unregisters only the fixture's editor, so this local one has to be removed before
    // it goes out of scope.
    manager.unregisterEditorRoot (secondEditor);
}
} // namespace
