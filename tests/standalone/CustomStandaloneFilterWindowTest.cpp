/*
 * Checks the standalone application's window: where it opens, what it writes at quit, how it holds
 * to the editor's size limits, and how its input mute is announced. The placement cases call a
 * static calculation with made-up displays and need no screen; the others build a real window on
 * an X display and are skipped without one. Destroying the window stands for quitting, so a test
 * of something remembered destroys one window, then builds another over the same state directory.
 * The fixture's journal carries what the fake plug-in saw and what it should save. Work posted to
 * the message thread shows only after messages are pumped.
 */
#include "support/X11TestDisplay.h"
#include "StandaloneFixture.h"
#include "support/ArbitraryTexts.h"
#include "support/ScopedNoDisplays.h"
#include "support/TestEnvironment.h"

#include "platform/WindowPlacement.h"
#include "platform/text/BoundedXml.h"
#include "support/TestDisplays.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "standalone/CustomStandaloneFilterWindow.h"

#include <gmock/gmock.h>

#include <thread>

namespace
{
using brisolan::test::makeDisplay;

// A wide main display with a menu bar, and a second display to its right.
const juce::Array<juce::Displays::Display> twoDisplays {
    makeDisplay ({ 0, 0, 1920, 1080 }, { 0, 25, 1920, 1055 }, true),
    makeDisplay ({ 1920, 0, 1280, 1024 }, { 1920, 0, 1280, 1024 }, false)
};
} // namespace

// One row of the placement table: a remembered top-left corner, a window size, and the top-left
// corner the window should open at on twoDisplays.
struct Placement
{
    const char* name;
    // Empty when no position was remembered, which is a different case from a saved (0, 0).
    std::optional<juce::Point<int>> saved;
    int w, h;
    juce::Point<int> expected;
};

class CustomStandaloneFilterWindowPlacement : public ::testing::TestWithParam<Placement>
{
};

// Calls the calculation directly, so these cases run without an X display, unlike the
// fixture-based tests below.
TEST_P (CustomStandaloneFilterWindowPlacement, OpensInsideAUserArea)
{
    const auto& c = GetParam();
    EXPECT_EQ (CustomStandaloneFilterWindow::computeWindowPosition (c.saved, c.w, c.h, twoDisplays), c.expected);
}

// Centring uses the main user area, not the full display: x = (1920 - 800) / 2 = 560, y = 25 +
// (1055 - 600) / 2 = 252, rounded down. The second display spans x 1920 to 3200, so an 800-wide
// window saved at 2900 is pulled back to 3200 - 800 = 2400. One saved at 1800 has 120 pixels on
// the main display and 680 on the second, so the second takes it and moves it to 1920. A window of
// 1500 x 1200 cannot fit 1280 x 1024, so its top-left corner is what stays visible.
INSTANTIATE_TEST_SUITE_P (Displays, CustomStandaloneFilterWindowPlacement, ::testing::Values (
    Placement { "nothing_saved_centres_on_main", std::nullopt, 800, 600, { 560, 252 } },
    Placement { "saved_inside_main", juce::Point<int> (100, 200), 800, 600, { 100, 200 } },
    Placement { "under_the_menu_bar_moves_down", juce::Point<int> (100, 0), 800, 600, { 100, 25 } },
    Placement { "off_the_right_edge_of_second", juce::Point<int> (2900, 100), 800, 600, { 2400, 100 } },
    Placement { "mostly_on_second_display", juce::Point<int> (1800, 100), 800, 600, { 1920, 100 } },
    Placement { "far_away_goes_to_last_display", juce::Point<int> (-5000, -5000), 800, 600, { 1920, 0 } },
    Placement { "larger_than_the_area_sits_top_left", juce::Point<int> (2000, 300), 1500, 1200, { 1920, 0 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// With no display to check a saved place against, the window opens where every window of the program
// opens then.
TEST (CustomStandaloneFilterWindowPlacementEdge, NoDisplaysMeansTheDefaultPlace)
{
    // Both a saved and an empty position are tried, since each could fail in its own way on an
    // empty display list: one looks for a display to fit into, the other for one to centre on.
    EXPECT_EQ (CustomStandaloneFilterWindow::computeWindowPosition (juce::Point<int> (300, 300), 400, 300, {}), WindowPlacement::defaultTopLeft);
    EXPECT_EQ (CustomStandaloneFilterWindow::computeWindowPosition (std::nullopt, 400, 300, {}), WindowPlacement::defaultTopLeft);
}

class CustomStandaloneFilterWindowTest : public StandaloneFixture
{
protected:
    // GTEST_SKIP returns from SetUp, so without a display neither the X11 preparation nor the base
    // fixture's set-up runs, and the test body is not entered.
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";

        brisolan::test::prepareX11ForWindows();
        StandaloneFixture::SetUp();
    }

    // Builds a window over the fixture's options and pumps messages, so that what construction
    // posted has been handled before a test looks. The caller owns the window and decides when the
    // application "quits" by destroying it.
    std::unique_ptr<CustomStandaloneFilterWindow> makeWindow()
    {
        auto window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::black, options());
        brisolan::test::pumpMessages();
        return window;
    }

    // The expected centred position on whatever screen the tests run on. It asks the same function
    // as the window does, so it shows that the window uses the calculation; the numbers themselves
    // are pinned by the placement table above.
    static juce::Point<int> centreOfMainDisplay (int w, int h)
    {
        return CustomStandaloneFilterWindow::computeWindowPosition (std::nullopt, w, h, juce::Desktop::getInstance().getDisplays().displays);
    }
};

TEST_F (CustomStandaloneFilterWindowTest, ShowsTheEditorAndIsTheOneWindowWhileItLives)
{
    EXPECT_EQ (CustomStandaloneFilterWindow::getInstanceRef(), nullptr);

    auto window = makeWindow();

    EXPECT_EQ (CustomStandaloneFilterWindow::getInstanceRef(), window.get());
    // The journal notes these while the processor and editor are being built: code in their
    // constructors can already reach the window and its plug-in holder.
    EXPECT_TRUE (journal->windowExistedAtConstruction);
    EXPECT_TRUE (journal->holderExistedWhenEditorWasBuilt);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    EXPECT_NE (dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent()), nullptr);

    window.reset();

    // Set only during destruction, so it is read after the reset. The editor must go while
    // getInstanceRef still finds the window; clearing the reference first would leave an editor's
    // destructor without it.
    EXPECT_TRUE (journal->windowExistedWhenEditorWasDeleted);
    EXPECT_EQ (CustomStandaloneFilterWindow::getInstanceRef(), nullptr);
}

// The editor paints all of its area: the window's background under it would only be painted over.
TEST_F (CustomStandaloneFilterWindowTest, PaintsItsBackgroundOnlyWhereTheEditorLeavesItFree)
{
    // Built by hand rather than with makeWindow, because that one is black and a skipped fill
    // could not be told from a black one.
    auto window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::red, options());
    brisolan::test::pumpMessages();
    auto* editor = window->getContentComponent();
    ASSERT_NE (editor, nullptr);

    const auto picture = window->createComponentSnapshot (window->getLocalBounds());
    const auto centre = editor->getBounds().getCentre();
    // The editor leaves its pixels untouched, so red here could only have come from the window
    // filling the area beneath it.
    EXPECT_NE (picture.getPixelAt (centre.x, centre.y), juce::Colours::red) << "the fake editor paints nothing of its own";

    // The counter-check: with the editor hidden, the same pixel must turn red. Without it, the
    // test would also pass for a window that had stopped painting its background altogether.
    editor->setVisible (false);
    EXPECT_EQ (window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (centre.x, centre.y), juce::Colours::red);
}

TEST_F (CustomStandaloneFilterWindowTest, TakesTheEditorsResizeLimitsAndFollowsThem)
{
    auto window = makeWindow();
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent());
    ASSERT_NE (editor, nullptr);

    // The editor's limits are for the content, the window's constrainer works on the whole window,
    // so the border is added to each: a minimum width of 300 becomes 300 plus the left and right
    // borders.
    const auto border = window->getContentComponentBorder();
    const auto expectLimits = [&] (int minW, int minH, int maxW, int maxH)
    {
        auto* limits = window->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), minW + border.getLeftAndRight());
        EXPECT_EQ (limits->getMinimumHeight(), minH + border.getTopAndBottom());
        EXPECT_EQ (limits->getMaximumWidth(), maxW + border.getLeftAndRight());
        EXPECT_EQ (limits->getMaximumHeight(), maxH + border.getTopAndBottom());
    };

    editor->setResizeLimits (300, 200, 800, 700);
    // The new limits are handed over by this call; it has to follow each setResizeLimits before
    // the constrainer is compared.
    window->followEditorResizeLimits();
    expectLimits (300, 200, 800, 700);

    // A window below the editor's new minimum grows to it.
    editor->setResizeLimits (500, 350, 900, 800);
    window->followEditorResizeLimits();
    expectLimits (500, 350, 900, 800);
    // At least, not exactly: the window grows only if it was smaller than the new minimum, and a
    // larger one may keep its size.
    EXPECT_GE (window->getContentComponent()->getWidth(), 500);
    EXPECT_GE (window->getContentComponent()->getHeight(), 350);
}

TEST_F (CustomStandaloneFilterWindowTest, FirstStartIsCentredAndQuitWritesThePosition)
{
    auto window = makeWindow();
    EXPECT_EQ (window->getPosition(), centreOfMainDisplay (window->getWidth(), window->getHeight()));

    // Moved away from the centre first, so the saved numbers can only be this position and not the
    // one the window opened at.
    window->setTopLeftPosition (37, 41);
    window.reset();

    auto saved = readStateXml ("window_state.xml");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("WindowState"));
    EXPECT_EQ (saved->getIntAttribute ("windowX"), 37);
    EXPECT_EQ (saved->getIntAttribute ("windowY"), 41);
}

TEST_F (CustomStandaloneFilterWindowTest, PositionIsRestoredAndOtherAttributesSurvive)
{
    // The root tag is deliberately not WindowState and theme is an attribute the window does not
    // use. Both must come back, so quitting has to update the loaded document rather than write a
    // new one holding just the position.
    writeStateFile ("window_state.xml", R"(<?xml version="1.0"?><Placement windowX="21" windowY="33" theme="night"/>)");

    auto window = makeWindow();
    EXPECT_EQ (window->getPosition(), juce::Point<int> (21, 33));

    window->setTopLeftPosition (50, 60);
    window.reset();

    auto saved = readStateXml ("window_state.xml");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("Placement"));
    EXPECT_EQ (saved->getStringAttribute ("theme"), "night");
    EXPECT_EQ (saved->getIntAttribute ("windowX"), 50);
    EXPECT_EQ (saved->getIntAttribute ("windowY"), 60);
}

// The desktop reports no display: the window opens at the default place, whatever was saved, at the
// size its editor gives it.
TEST_F (CustomStandaloneFilterWindowTest, OpensAtTheDefaultPlaceWhileTheDesktopReportsNoDisplay)
{
    writeStateFile ("window_state.xml", R"(<WindowState windowX="21" windowY="33"/>)");
    // Declared before the window, so it is in force while the constructor picks a position and is
    // lifted only after the window has been destroyed.
    brisolan::test::ScopedNoDisplays noDisplays;

    auto window = makeWindow();
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getPosition(), WindowPlacement::defaultTopLeft);
    auto* editor = window->getContentComponent();
    ASSERT_NE (editor, nullptr);
    const auto border = window->getContentComponentBorder();
    // With no display area to fit into, the size must still come from the editor plus the border
    // rather than collapse to nothing.
    EXPECT_EQ (window->getWidth(), editor->getWidth() + border.getLeftAndRight());
    EXPECT_EQ (window->getHeight(), editor->getHeight() + border.getTopAndBottom());
}

// A state file from which no position can be taken, and whether the window should report that as a
// problem.
struct UnusableWindowState
{
    const char* name;
    const char* content;
    // True when the content is not readable XML. A well-formed file that merely lacks a coordinate
    // counts as having no saved position and is not reported.
    bool reported;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class CustomStandaloneFilterWindowUnusableState : public CustomStandaloneFilterWindowTest,
                                                  public ::testing::WithParamInterface<UnusableWindowState>
{
};

TEST_P (CustomStandaloneFilterWindowUnusableState, OpensCentredAndWritesAFreshFile)
{
    writeStateFile ("window_state.xml", GetParam().content);

    auto window = makeWindow();
    EXPECT_EQ (window->getPosition(), centreOfMainDisplay (window->getWidth(), window->getHeight()));
    EXPECT_EQ (window->getWindowStateProblem().isNotEmpty(), GetParam().reported);
    window.reset();

    // The unusable content must not stop the next save: what is on disk after quitting parses
    // again and has a position.
    auto saved = readStateXml ("window_state.xml");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasAttribute ("windowX"));
}

// One coordinate without the other is not used by half: windowX="12" alone still opens the window
// centred, not at x = 12.
INSTANTIATE_TEST_SUITE_P (StateFiles, CustomStandaloneFilterWindowUnusableState, ::testing::Values (
    UnusableWindowState { "truncated", R"(<?xml version="1.0"?><WindowState windowX="12" wind)", true },
    UnusableWindowState { "empty", "", true },
    UnusableWindowState { "missing_y", R"(<WindowState windowX="12"/>)", false },
    UnusableWindowState { "missing_x", R"(<WindowState windowY="12"/>)", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

namespace
{
// A position to leave the window at, with the displays it is left on.
struct WindowPlace
{
    const char* name;
    juce::Point<int> place;   // from the far corner of the main display when farCorner is set
    bool farCorner;
    juce::Array<juce::Displays::Display> displays;
};

class CustomStandaloneFilterWindowPlaceRoundTrip : public CustomStandaloneFilterWindowTest,
                                                  public ::testing::WithParamInterface<WindowPlace>
{
};

// Also the base for the farCorner offset, which does not look at the row's own displays, so a
// farCorner row must use this area for its main display.
const juce::Rectangle<int> mainArea { 0, 0, 2560, 1600 };
} // namespace

// A place inside the displays is written at quit, read at the next start as the place to open at, and
// written again the same: the next window opens where the last one was, at every edge of the displays.
TEST_P (CustomStandaloneFilterWindowPlaceRoundTrip, TheNextWindowOpensWhereTheLastOneWas)
{
    const auto& c = GetParam();
    // Outlives both windows below, so the place is written and read back against the same
    // displays.
    brisolan::test::ScopedDisplays displays (c.displays);
    auto place = c.place;

    {
        auto window = makeWindow();
        // The far corner depends on the window's size, known only once it is built. For a window
        // of 800 x 600 the place (0, 0) becomes (2560 - 800, 1600 - 600) = (1760, 1000), touching
        // the right and bottom edges without crossing them.
        if (c.farCorner)
            place += mainArea.getBottomRight() - juce::Point<int> (window->getWidth(), window->getHeight());
        window->setTopLeftPosition (place);
        // Stops here if the desktop did not put the window exactly there; the comparisons below
        // would otherwise be about another place.
        ASSERT_EQ (window->getPosition(), place);
    }

    const auto written = PathConstants::getStateDirectory().getChildFile ("window_state.xml").loadFileAsString();

    {
        // This window is not moved, so its quit writes back what it read. A drift of even one
        // pixel between saving and restoring would show in the position or in the file's text.
        auto window = makeWindow();
        EXPECT_TRUE (window->getWindowStateProblem().isEmpty());
        EXPECT_EQ (window->getPosition(), place);
    }

    EXPECT_EQ (PathConstants::getStateDirectory().getChildFile ("window_state.xml").loadFileAsString(), written);
}

// Negative coordinates are ordinary places when a display lies there: -1500 is inside a display
// spanning -1920 to 0, and (-100, -100) is the very corner of a main display that starts there.
// Neither may be taken for a missing value or pulled to zero.
INSTANTIATE_TEST_SUITE_P (Places, CustomStandaloneFilterWindowPlaceRoundTrip, ::testing::Values (
    WindowPlace { "top_left_corner", { 0, 0 }, false, { makeDisplay (mainArea, mainArea, true) } },
    WindowPlace { "inside", { 37, 41 }, false, { makeDisplay (mainArea, mainArea, true) } },
    WindowPlace { "bottom_right_corner", { 0, 0 }, true, { makeDisplay (mainArea, mainArea, true) } },
    WindowPlace { "on_a_display_left_of_the_main_one", { -1500, 200 }, false,
                  { makeDisplay (mainArea, mainArea, true), makeDisplay ({ -1920, 0, 1920, 1080 }, { -1920, 0, 1920, 1080 }, false) } },
    WindowPlace { "minus_one_hundred", { -100, -100 }, false,
                  { makeDisplay ({ -100, -100, 2560, 1600 }, { -100, -100, 2560, 1600 }, true) } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

namespace
{
class CustomStandaloneFilterWindowStateText : public CustomStandaloneFilterWindowTest,
                                              public ::testing::WithParamInterface<brisolan::test::ArbitraryText>
{
};
} // namespace

// A window_state.xml holding the text as another attribute's value, and as its name where XML allows one:
// the place is read from it, and what the reader took is written back, read again equal and written again
// to the same bytes. A document the reader refuses is kept aside as it was, never written over.
TEST_P (CustomStandaloneFilterWindowStateText, OtherAttributesReadBackAndWriteTheSameBytes)
{
    const auto text = GetParam().text();
    const auto file = PathConstants::getStateDirectory().getChildFile ("window_state.xml");
    juce::XmlElement root ("WindowState");
    root.setAttribute ("windowX", 37);
    root.setAttribute ("windowY", 41);
    root.setAttribute ("note", text);
    // XML has no empty names, so an empty text is tried as a value only.
    if (text.isNotEmpty())
        root.setAttribute (text, text);
    writeStateFile ("window_state.xml", root.toString());
    // Read back from disk, so that the verdict below and the later comparison rest on the same
    // text the window will load.
    const auto original = file.loadFileAsString();
    const auto refused = BoundedXml::parse (original) == nullptr;

    // One whole run: the constructor reads the file and the destructor writes it.
    makeWindow().reset();

    if (refused)
    {
        EXPECT_EQ (file.getSiblingFile ("window_state.xml.unreadable").loadFileAsString(), original);
        return;
    }

    const auto first = BoundedXml::parse (file.loadFileAsString());
    ASSERT_NE (first, nullptr);
    // Compared with the text as XML can carry it, since XML does not allow every character and the
    // raw text may not survive unchanged.
    EXPECT_EQ (first->getStringAttribute ("note"), brisolan::test::asXmlCarriesIt (text));
    // The baseline is the file after the first run, not the original, which this test formatted
    // itself. From here on, a run that changes nothing must not change a byte.
    const auto written = file.loadFileAsString();

    auto window = makeWindow();
    EXPECT_EQ (window->getPosition(), juce::Point<int> (37, 41));
    window.reset();
    EXPECT_EQ (file.loadFileAsString(), written);
    const auto again = BoundedXml::parse (file.loadFileAsString());
    ASSERT_NE (again, nullptr);
    // The false means attribute order counts too, so a rewrite that shuffles attributes fails.
    EXPECT_TRUE (again->isEquivalentTo (first.get(), false));
}

INSTANTIATE_TEST_SUITE_P (Texts, CustomStandaloneFilterWindowStateText, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (CustomStandaloneFilterWindowTest, QuitSavesThePluginStateAndTheMute)
{
    journal->stateToSave.append ("abc", 3);

    {
        auto window = makeWindow();
        // A window starts muted by default, so finding it open in the next run proves the setting
        // was saved and not just defaulted.
        window->setMuteInput (false);
    }

    startNewRun();
    auto window = makeWindow();
    EXPECT_EQ (journal->loadedState.toString(), "abc");
    EXPECT_FALSE (window->isInputMuted());
}

TEST_F (CustomStandaloneFilterWindowTest, CloseButtonSavesThePluginStateAndStopsTheLoop)
{
    // Once the loop is told to stop, the process posts no more messages, so this runs in a child.
    ::testing::GTEST_FLAG (death_test_style) = "threadsafe";

    // In the threadsafe style the child runs this test again from its start, so it has its own
    // fixture and journal. The saved state is read before the window is destroyed, which shows
    // that the close button wrote it and not the destructor. The temporary home is deleted after
    // the window is gone, so a write at quit cannot bring it back, and by hand, because _Exit runs
    // no destructors or exit handlers. Exit code 0 means both that the state was saved and that
    // the loop was told to stop.
    EXPECT_EXIT (
        {
            journal->stateToSave.append ("xyz", 3);
            auto window = makeWindow();
            window->closeButtonPressed();

            const auto saved = PathConstants::getStateDirectory().getChildFile ("plugin_state.bin").loadFileAsString() == "xyz";
            const auto stopped = juce::MessageManager::getInstance()->hasStopMessageBeenSent();
            window.reset();
            brisolan::test::temporaryHome().deleteRecursively();
            std::_Exit (saved && stopped ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

namespace
{
// Writes each announcement into a log shared between listeners, so that the order across them can
// be checked. It keeps a reference, so the log must outlive it.
struct RecordingListener final : CustomStandaloneFilterWindow::MuteInputListener
{
    RecordingListener (std::vector<std::string>& logToUse, std::string nameToUse) : log (logToUse), name (std::move (nameToUse)) {}
    void muteInputStateChanged (bool isMuted) override
    {
        log.push_back (name + (isMuted ? " muted" : " open"));

        // Runs after the entry is logged, so a callback that changes the listener list cannot lose
        // the record of the call that triggered it.
        if (onChange)
            onChange();
    }

    std::vector<std::string>& log;
    std::string name;
    std::function<void()> onChange;
};
} // namespace

TEST_F (CustomStandaloneFilterWindowTest, MuteChangesAreAnnouncedOnceInRegistrationOrder)
{
    auto window = makeWindow();
    std::vector<std::string> log;
    RecordingListener first (log, "first"), second (log, "second");
    window->addMuteInputListener (&first);
    window->addMuteInputListener (&second);
    // A second registration of the same listener must neither make it hear changes twice nor move
    // it behind second.
    window->addMuteInputListener (&first);

    window->setMuteInput (true); // already muted: nothing to announce
    window->setMuteInput (false);
    window->setMuteInput (true);

    // Three calls but two real changes, each told to two listeners: four entries.
    EXPECT_THAT (log, ::testing::ElementsAre ("first open", "second open", "first muted", "second muted"));

    // The listeners are declared after the window and so destroyed before it; removing them keeps
    // the window from holding pointers to dead objects.
    window->removeMuteInputListener (&first);
    window->removeMuteInputListener (&second);
}

TEST_F (CustomStandaloneFilterWindowTest, AListenerRemovedDuringAnAnnouncementIsNotCalled)
{
    auto window = makeWindow();
    std::vector<std::string> log;
    RecordingListener first (log, "first"), third (log, "third");
    auto second = std::make_unique<RecordingListener> (log, "second");
    // The list changes under the announcement in both directions: second is removed and destroyed,
    // third is added. Calling second now would go through a dangling pointer.
    first.onChange = [&] { window->removeMuteInputListener (second.get()); second.reset(); window->addMuteInputListener (&third); };
    window->addMuteInputListener (&first);
    window->addMuteInputListener (second.get());

    window->setMuteInput (false);

    // Third is missing as well: a listener added during an announcement does not hear that one.
    EXPECT_THAT (log, ::testing::ElementsAre ("first open"));

    window->removeMuteInputListener (&first);
    window->removeMuteInputListener (&third);
}

TEST_F (CustomStandaloneFilterWindowTest, MuteSetFromAnotherThreadIsAppliedOnTheMessageThread)
{
    auto window = makeWindow();
    std::vector<std::string> log;
    RecordingListener listener (log, "panel");
    window->addMuteInputListener (&listener);

    // The join returns before any message is pumped, so the call must only post its request;
    // waiting there for the message thread would deadlock.
    std::thread ([&] { window->setMuteInput (false); }).join();
    // Nothing has changed yet, and no listener has been called on the wrong thread.
    EXPECT_TRUE (window->isInputMuted());
    EXPECT_TRUE (log.empty());

    brisolan::test::pumpMessages();
    EXPECT_FALSE (window->isInputMuted());
    EXPECT_THAT (log, ::testing::ElementsAre ("panel open"));

    window->removeMuteInputListener (&listener);
}

namespace
{
// Resizes the native window from outside, as a window manager does: the native window takes the size and
// the framework hears of it, with no limit of the program's applied on the way.
void resizeFromOutside (juce::Component& window, int width, int height)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    // Going through the peer instead of the component's setBounds is what bypasses the window's
    // constrainer; the next call then reports the new size to the component as the display server
    // would.
    peer->setBounds (peer->getBounds().withSize (width, height), false);
    peer->handleMovedOrResized();
    brisolan::test::pumpMessages();
}
} // namespace

// Without a window manager that keeps the size hints (or with one that does not for a resize it is asked
// for), a size below the limits reaches the window: it takes the nearest size within them.
TEST_F (CustomStandaloneFilterWindowTest, ASizeFromOutsideBeyondTheLimitsIsClampedToThem)
{
    auto window = makeWindow();
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent());
    ASSERT_NE (editor, nullptr);
    editor->setResizeLimits (500, 350, 900, 800);
    window->followEditorResizeLimits();
    const auto border = window->getContentComponentBorder();

    // Below the minimum in both directions, so both are raised: 400 to 500 and 300 to 350.
    resizeFromOutside (*window, 400, 300);
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 350);
    // The native window must be corrected too, or its frame would stay at 400 while the content
    // was laid out for 500.
    EXPECT_EQ (window->getPeer()->getBounds().getWidth(), 500 + border.getLeftAndRight());

    // The border is added so that the editor itself ends up at exactly 640 x 480.
    resizeFromOutside (*window, 640 + border.getLeftAndRight(), 480 + border.getTopAndBottom());
    EXPECT_EQ (editor->getWidth(), 640) << "a size within the limits is taken as it is";
    EXPECT_EQ (editor->getHeight(), 480);

    resizeFromOutside (*window, 2000, 2000);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 800);
}

// The size the window has when the application quits comes back at the next start, whether the user gave
// it with the editor's corner grip or a window manager gave it to the native window.
TEST_F (CustomStandaloneFilterWindowTest, ASizeGivenFromOutsideIsKeptAcrossRuns)
{
    // Uses the product's own processor, and so its own editor, in place of the fixture's fake.
    auto real = options();
    real.createProcessor = [] { return std::make_unique<IXENLimiterAudioProcessor>(); };

    {
        auto window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::black, real);
        brisolan::test::pumpMessages();
        resizeFromOutside (*window, 1100, 850);
        // Checked before quitting, so a size that was never taken is not mistaken for one that was
        // not restored. No border is added here, so this counts on the content filling the whole
        // native window.
        ASSERT_EQ (window->getContentComponent()->getWidth(), 1100);
        ASSERT_EQ (window->getContentComponent()->getHeight(), 850);
    }

    // The native window the new one makes hears of its size from the display server when that gets to it.
    auto window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::black, real);
    // The result is not checked: if the size never arrives, the expectations below fail and show
    // the actual width and height.
    brisolan::test::pumpUntil ([&window]
    {
        return window->getContentComponent()->getWidth() == 1100 && window->getContentComponent()->getHeight() == 850;
    });
    EXPECT_EQ (window->getContentComponent()->getWidth(), 1100);
    EXPECT_EQ (window->getContentComponent()->getHeight(), 850);
}
