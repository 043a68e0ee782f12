/*
 * Checks a drawer that slides down below a top bar and shows one of its pages. The fixture puts a
 * drawer with two pages into a parent and writes each hook and callback into one list, so tests
 * can compare the order of events as well as their number. show and hide only start a movement;
 * slide then steps it on a clock set by hand, so no real time passes. Button clicks travel through
 * the message queue and need a pump before their effect can be checked.
 */
#include "ui/navigation/LibraryPanel.h"
#include "ui/locale/LocaleManager.h"
#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
class LibraryPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set for each test and before the pages are added, because the language is held by a
        // shared instance and the pages are given their titles as keys.
        LocaleManager::getInstance().loadLocale ("en");
        // With a top bar of 40 px this height leaves 600 px for the drawer, the number used
        // throughout the tests.
        parent.setSize (1000, 640);
        parent.addChildComponent (drawer);

        LibraryPanel::PageHooks hooks;
        hooks.onShow = [this] { events.add ("show presets"); };
        hooks.onHide = [this] { events.add ("hide presets"); };
        // The first page added becomes the current one, but its show hook stays silent until the
        // drawer has opened.
        drawer.addPage ("presets", "presetpanel_title", std::make_unique<juce::Component>(), hooks);

        LibraryPanel::PageHooks other;
        other.onShow = [this] { events.add ("show other"); };
        other.onHide = [this] { events.add ("hide other"); };
        drawer.addPage ("profiles", "presetpanel_table1_title", std::make_unique<juce::Component>(), other);
        drawer.onShown = [this] { events.add ("shown"); };
        drawer.onHidden = [this] { events.add ("hidden"); };
    }

    // Steps the slide on the ledger's clock: the first step takes the start, then one step at each time.
    void slide (std::initializer_list<int> atMs)
    {
        Tick::stepTicksOf (drawer);
        auto lastMs = 0;

        for (auto ms : atMs)
        {
            // The times count from the start of this call, so only the difference is added. A
            // later call starts from zero again: 150 and then 300 in two calls make 450 ms in
            // total.
            clock.advance (ms - lastMs);
            lastMs = ms;
            Tick::stepTicksOf (drawer);
        }
    }

    // Declared before the drawer, so it is there when the drawer is constructed and is destroyed
    // after it.
    brisolan::test::ManualPacerClock clock;
    juce::Component parent;
    LibraryPanel drawer;
    juce::StringArray events;
};
} // namespace

TEST_F (LibraryPanelTest, ComesDownFromUnderTheTopBarAndGoesBack)
{
    EXPECT_FALSE (drawer.isVisible());
    EXPECT_EQ (drawer.getCurrentPageIndex(), 0);
    EXPECT_TRUE (events.isEmpty());

    drawer.show();
    EXPECT_TRUE (drawer.isShowing());
    // 40 - 600 = -560 puts the drawer's lower edge at y = 40, so the slide begins with the whole
    // drawer above that line.
    EXPECT_EQ (drawer.getBounds(), juce::Rectangle<int> (0, 40 - 600, 1000, 600));

    slide ({ 150 });
    EXPECT_GT (drawer.getVisibleFraction(), 0.5f);
    EXPECT_LT (drawer.getVisibleFraction(), 1.0f);
    // Halfway down no hook has run yet; the page and the owner are told only once the drawer has
    // arrived.
    EXPECT_TRUE (events.isEmpty());

    slide ({ 300 });
    EXPECT_EQ (drawer.getVisibleFraction(), 1.0f);
    EXPECT_EQ (drawer.getBounds(), juce::Rectangle<int> (0, 40, 1000, 600));
    EXPECT_EQ (events, juce::StringArray ("show presets", "shown"));
    EXPECT_TRUE (drawer.getPages()[0].content->isVisible());
    // The header takes 44 px of the drawer's own height: 44 + 556 = 600.
    EXPECT_EQ (drawer.getPages()[0].content->getBounds(), juce::Rectangle<int> (0, 44, 1000, 556));

    drawer.hide();
    // On closing the order is reversed: the page is told at once, before the slide, and the owner
    // only when the drawer is gone.
    EXPECT_EQ (events[2], "hide presets");
    slide ({ 400 });
    EXPECT_FALSE (drawer.isVisible());
    EXPECT_EQ (events[3], "hidden");
}

// Closed or opened again halfway, the drawer turns back from where it is instead of jumping to an end.
TEST_F (LibraryPanelTest, TurnsBackFromWhereItIsHalfway)
{
    drawer.show();
    slide ({ 100 });
    const auto halfwayY = drawer.getY();
    ASSERT_GT (halfwayY, 40 - 600);
    ASSERT_LT (halfwayY, 40);

    drawer.hide();
    // Steps without moving the clock, so the position must be unchanged. A movement that started
    // from the fully open place would jump here.
    slide ({ 0 });
    EXPECT_EQ (drawer.getY(), halfwayY);
    slide ({ 100 });
    const auto risingY = drawer.getY();
    EXPECT_LT (risingY, halfwayY);

    drawer.show();
    slide ({ 0 });
    EXPECT_EQ (drawer.getY(), risingY);
    slide ({ 300 });
    EXPECT_EQ (drawer.getY(), 40);
    // The first opening never finished and so reported nothing, and the interrupted closing leaves
    // no "hidden" either.
    EXPECT_EQ (events, juce::StringArray ("hide presets", "show presets", "shown"));
}

TEST_F (LibraryPanelTest, PagesSwitchWithTheirHooksAndIgnoreBadIndexes)
{
    drawer.show();
    slide ({ 300 });
    events.clear();

    juce::String changedTo;
    drawer.onPageChanged = [&changedTo] (const LibraryPanel::Page& page) { changedTo = page.identifier; };
    drawer.setCurrentPage (1, true);
    // The outgoing page is told before the incoming one.
    EXPECT_EQ (events, juce::StringArray ("hide presets", "show other"));
    EXPECT_EQ (changedTo, "profiles");
    EXPECT_FALSE (drawer.getPages()[0].content->isVisible());
    EXPECT_TRUE (drawer.getPages()[1].tab->getToggleState());

    // One index past the end and one negative; either would read outside the list of two pages if
    // it were accepted.
    drawer.setCurrentPage (7, true);
    drawer.setCurrentPage (-1, true);
    EXPECT_EQ (drawer.getCurrentPageIndex(), 1);

    // A disabled page's tab cannot be chosen, and the current tab stays selected.
    drawer.setPageEnabled (0, false);
    drawer.getPages()[0].tab->triggerClick();
    // Without the pump the click would not have been handled yet, and the checks below would prove
    // nothing.
    brisolan::test::pumpMessages();
    EXPECT_EQ (drawer.getCurrentPageIndex(), 1);
    EXPECT_FALSE (drawer.getPages()[0].tab->getToggleState());
}

TEST_F (LibraryPanelTest, TheCloseButtonHidesAndTellsTheOwner)
{
    auto closeRequests = 0;
    drawer.onCloseRequested = [&closeRequests] { ++closeRequests; };
    drawer.show();
    slide ({ 300 });
    drawer.getCloseButton().triggerClick();
    brisolan::test::pumpMessages();
    // Already false before any slide step, because it reports the direction asked for and not the
    // position.
    EXPECT_FALSE (drawer.isShowing());
    EXPECT_EQ (closeRequests, 1);
    // 958 + 30 = 988 leaves 12 px at the right, and 7 px above and below centre the button in the
    // 44 px header.
    EXPECT_EQ (drawer.getCloseButton().getBounds(), juce::Rectangle<int> (958, 7, 30, 30));
}

TEST_F (LibraryPanelTest, AParentShorterThanTheTopBarGivesAnEmptyDrawer)
{
    // 30 - 40 would give -10; the height has to stop at 0, and no background is captured for an
    // empty drawer.
    parent.setSize (1000, 30);
    drawer.show();
    EXPECT_EQ (drawer.getHeight(), 0);
    EXPECT_FALSE (drawer.getBackdrop().hasCapturedBackground());
}
