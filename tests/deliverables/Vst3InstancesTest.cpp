// Several instances of the built VST3 in one host, as a host's rack holds them: tools/vst3host on the
// framework's VST3 hosting, audio flowing through every instance. An editor is live when its meters move with
// the audio and a click on the hover help's switch shows; a graph window of its own is live when it moves.
//
// The framework's hosting hands every editor window one run loop, shared by the whole host. The framework's
// plug-in wrapper attaches the plug-in's event loop to the first run loop it knows, keeping one entry per
// open editor; when an editor goes, only its own entry may go, or the plug-in's windows still open would get
// no more events, timers or messages until an editor opened again (the framework's 7.0.5 wrapper erased every
// entry of the loop: the build mends it, cmake/framework-fixes/).
#include "deliverables/DesktopActions.h"
#include "deliverables/Vst3Host.h"
#include "deliverables/X11Client.h"
#include "support/SilentServer.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using brisolan::test::Vst3Host;

// Within the editor (960 x 780) on its limiter page: the input and output meters, the HELP tile's own switch
// with its area, and the limiter card.
const juce::Rectangle<int> inputOutputMeters { 105, 660, 590, 55 };
constexpr juce::Point<int> helpSwitch { 93, 257 };
const juce::Rectangle<int> helpSwitchArea { 82, 245, 23, 23 };
// An empty spot of the bottom bar, where the pointer rests while the pictures are taken.
constexpr juce::Point<int> pointerRest { 350, 765 };
// The graphs card, the waveform in the graph picker, and the OPEN of a graph alone on the page.
constexpr juce::Point<int> graphsCard { 60, 196 };
constexpr juce::Point<int> waveformInPicker { 710, 73 };
constexpr juce::Point<int> loneGraphOpen { 885, 123 };
constexpr juce::Point<int> limiterCard { 60, 145 };
// Where a graph's window is moved to, clear of the editors' windows and their switches.
constexpr juce::Point<int> graphWindowPlace { 1000, 830 };

// Where the host puts the third editor (below the first), and the graph window once moved there (the waveform's
// window is 800 x 400).
constexpr juce::Point<int> thirdEditorPlace { 0, 830 };
const juce::Rectangle<int> graphWindowArea { graphWindowPlace.x, graphWindowPlace.y, 800, 400 };

// What the tests watch that this display does not show, as a reason to skip; empty when it shows all of it. A
// change beyond the screen's edge cannot be seen, so no verdict can rest on it either way.
juce::String unseenOnThisDisplay()
{
    const auto shown = brisolan::test::X11Client().screenArea();
    juce::StringArray missing;
    for (const auto area : { inputOutputMeters + thirdEditorPlace, helpSwitchArea + thirdEditorPlace, graphWindowArea })
        if (! shown.contains (area))
            missing.add (area.toString());
    if (missing.isEmpty())
        return {};
    return "a " + juce::String (shown.getWidth()) + " x " + juce::String (shown.getHeight())
         + " display does not show the third editor's meters and help switch and the graph window (" + missing.joinIntoString ("; ") + ")";
}

// A colour channel moving by less than this is the background's slow animation, not a change.
constexpr int tolerance = 8;
// A live window shows its change well within this; one that has not in this long is stuck (the walks' bound).
// Every wait below ends at the change it looks for; only a stuck window is watched this long, and no load makes
// a stuck window paint, so neither verdict rests on how fast the machine is.
constexpr juce::uint32 liveWithinMs = 20000;

struct Liveness
{
    bool paints = false, answersClicks = false;

    bool operator== (const Liveness& other) const { return paints == other.paints && answersClicks == other.answersClicks; }
};

std::ostream& operator<< (std::ostream& out, const Liveness& liveness)
{
    return out << (liveness.paints ? "paints" : "does not paint") << " and " << (liveness.answersClicks ? "answers clicks" : "does not answer clicks");
}

constexpr Liveness live { true, true };

// The test's side of the host's rack.
class Rack
{
public:
    explicit Rack (const juce::String& name)
        : folder (brisolan::test::emptyScreenshotFolder (name)),
          openerFolder (brisolan::test::makeTemporaryFolder ("opener")),
          opened (brisolan::test::writeStandInOpener (openerFolder)),
          host (server, folder.getChildFile ("host-errors.txt"), openerFolder)
    {
    }

    // Whether the host came up with its first editor on screen, and the screen can be read.
    bool start()
    {
        if (! server.isRunning() || ! host.child.started() || ! screen.isOpen())
            return false;
        const auto first = host.firstEditorArea();
        if (! first.has_value())
            return false;
        editors[0] = *first;
        return answers ("opening the first editor", 60000);
    }

    // The host's loop came back; a failure is reported. How long its calls took is the walk's to judge: here a
    // loop that answers at all keeps the test going, however busy the machine.
    bool answers (const juce::String& step, int timeoutMs = Vst3Host::hungAfterMs)
    {
        const auto failure = host.sync (step, Vst3Host::hungAfterMs, timeoutMs, Vst3Host::hungAfterMs);
        EXPECT_EQ (failure, "");
        return ! host.stopped;
    }

    bool command (const juce::String& line, const juce::String& answer)
    {
        host.child.send (line);
        if (! host.waitFor (answer, 60000).has_value())
        {
            ADD_FAILURE() << host.stop ("the host did not answer \"" + line + "\"");
            return false;
        }
        return answers (line);
    }

    bool add (int index) { return command ("add", "added " + juce::String (index)); }
    bool close (int index) { return command ("close " + juce::String (index), "closed " + juce::String (index)); }
    bool remove (int index) { return command ("remove " + juce::String (index), "removed " + juce::String (index)); }

    bool open (int index)
    {
        const auto area = host.openEditor (index);
        if (! area.has_value())
        {
            ADD_FAILURE() << host.stop ("the host did not show editor " + juce::String (index));
            return false;
        }
        editors[index] = *area;
        return answers ("opening editor " + juce::String (index), 60000);
    }

    // Opens the waveform of the first editor in a window of its own, moves it clear of the editors and goes
    // back to the editor's limiter page: the window's area on screen.
    std::optional<juce::Rectangle<int>> openGraphWindow()
    {
        const auto before = brisolan::test::topLevelWindowsOf (host.child.pid());
        for (const auto at : { graphsCard, waveformInPicker, loneGraphOpen })
        {
            brisolan::test::clickAt (editors[0].getPosition() + at);
            if (! answers ("opening a graph window"))
                return std::nullopt;
        }
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            for (const auto& window : brisolan::test::topLevelWindowsOf (host.child.pid()))
            {
                const auto area = brisolan::test::windowArea (window);
                if (before.contains (window) || ! area.has_value() || area->getWidth() < 200)
                    continue;
                brisolan::test::moveWindow (window, graphWindowPlace);
                brisolan::test::clickAt (editors[0].getPosition() + limiterCard);
                if (! answers ("moving the graph window"))
                    return std::nullopt;
                return brisolan::test::windowArea (window);
            }
            if (! answers ("opening a graph window"))
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Whether instance `index`'s editor moves its meters with the audio and shows a click on the hover help's
    // switch; a second click puts the switch back where it answered. Pictures go to <folder>/<step>.png.
    Liveness editorLiveness (int index, const juce::String& step)
    {
        const auto editor = editors[index];
        const auto meters = inputOutputMeters + editor.getPosition();
        const auto help = helpSwitchArea + editor.getPosition();
        brisolan::test::movePointerTo (editor.getPosition() + pointerRest);
        const auto before = screen.grabScreen (editor);
        brisolan::test::clickAt (editor.getPosition() + helpSwitch);
        brisolan::test::movePointerTo (editor.getPosition() + pointerRest);

        Liveness seen;
        juce::Image after;
        for (const auto end = juce::Time::getMillisecondCounter() + liveWithinMs; ! (seen == live) && juce::Time::getMillisecondCounter() < end;)
        {
            if (! answers (step))
                return seen;
            after = screen.grabScreen (editor);
            seen.paints = seen.paints || changedIn (meters, before, after, editor) > 50;
            seen.answersClicks = seen.answersClicks || changedIn (help, before, after, editor) > help.getWidth() * help.getHeight() / 5;
        }
        save (after, step);
        if (seen.answersClicks)
        {
            brisolan::test::clickAt (editor.getPosition() + helpSwitch);
            brisolan::test::movePointerTo (editor.getPosition() + pointerRest);
            answers (step + ", switch put back");
        }
        return seen;
    }

    // Whether a window of the plug-in's own moves with the audio.
    bool windowPaints (juce::Rectangle<int> window, const juce::String& step)
    {
        const auto before = screen.grabScreen (window);
        juce::Image after;
        for (const auto end = juce::Time::getMillisecondCounter() + liveWithinMs; juce::Time::getMillisecondCounter() < end;)
        {
            if (! answers (step))
                return false;
            after = screen.grabScreen (window);
            if (changedIn (window, before, after, window) > 50)
            {
                save (after, step);
                return true;
            }
        }
        save (after, step);
        return false;
    }

    bool quits()
    {
        host.child.send ("quit");
        return host.child.waitForExit (60000) == std::optional<int> (0);
    }

    Vst3Host& hostProcess() { return host; }

private:
    static int changedIn (juce::Rectangle<int> area, const juce::Image& before, const juce::Image& after, juce::Rectangle<int> shown)
    {
        return brisolan::test::differingPixelsIn (area, before, shown, after, shown, tolerance);
    }

    void save (const juce::Image& picture, const juce::String& step) const
    {
        if (! picture.isValid())
            return;
        const auto file = folder.getChildFile (step.replaceCharacter (' ', '-').replaceCharacter (',', '-') + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    const brisolan::test::SilentServer server;
    const juce::File folder, openerFolder, opened;
    Vst3Host host;
    brisolan::test::X11Client screen;
    std::map<int, juce::Rectangle<int>> editors;
};
} // namespace

// Two editors open and live; closing the second, or removing an instance with its editor open, leaves the
// first editor and its graph window live.
TEST (HostedEditor, ClosingOneOfTwoVst3EditorsOrRemovingItsInstanceLeavesTheOtherEditorAndItsGraphWindowLive)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    if (const auto missing = unseenOnThisDisplay(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    Rack rack ("hosted-vst3-two-editors");
    ASSERT_TRUE (rack.start()) << rack.hostProcess().stop ("the host did not come up with its editor");
    ASSERT_TRUE (rack.add (1));
    ASSERT_TRUE (rack.open (1));
    ASSERT_TRUE (rack.command ("play", "playing"));
    EXPECT_EQ (rack.editorLiveness (0, "first editor beside the second"), live);
    EXPECT_EQ (rack.editorLiveness (1, "second editor beside the first"), live);

    ASSERT_TRUE (rack.close (1));
    EXPECT_EQ (rack.editorLiveness (0, "first editor after the second closed"), live)
        << "the plug-in's wrapper took the shared run loop away from the first editor with the second's";

    // An instance removed with its editor open leaves the other's editor and its graph window live.
    ASSERT_TRUE (rack.add (2));
    ASSERT_TRUE (rack.open (2));
    ASSERT_TRUE (rack.command ("play", "playing"));
    const auto graphWindow = rack.openGraphWindow();
    ASSERT_TRUE (graphWindow.has_value()) << "the waveform's window did not open";
    EXPECT_TRUE (rack.windowPaints (*graphWindow, "graph window beside two editors"));
    EXPECT_EQ (rack.editorLiveness (2, "third editor beside the first"), live);
    ASSERT_TRUE (rack.remove (2));
    EXPECT_TRUE (rack.windowPaints (*graphWindow, "graph window after the third instance went"))
        << "the plug-in's wrapper took the shared run loop away with the removed editor's";
    EXPECT_EQ (rack.editorLiveness (0, "first editor after the third instance went"), live);

    EXPECT_TRUE (rack.quits()) << "the host did not close the editors and end";
}

// What keeps working with several instances: an instance removed while its editor is closed leaves the other's
// editor and graph window live, and an editor opened after the only open one closed is live, and brings the
// first instance's graph window back with it.
TEST (HostedEditor, Vst3InstancesAddedAndRemovedBesideAnOpenEditorAndItsGraphWindowLeaveThemLive)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    if (const auto missing = unseenOnThisDisplay(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    Rack rack ("hosted-vst3-instances");
    ASSERT_TRUE (rack.start()) << rack.hostProcess().stop ("the host did not come up with its editor");
    ASSERT_TRUE (rack.add (1));
    ASSERT_TRUE (rack.command ("play", "playing"));
    const auto graphWindow = rack.openGraphWindow();
    ASSERT_TRUE (graphWindow.has_value()) << "the waveform's window did not open";

    ASSERT_TRUE (rack.remove (1));
    EXPECT_TRUE (rack.windowPaints (*graphWindow, "graph window after the second instance went"));
    EXPECT_EQ (rack.editorLiveness (0, "first editor after the second instance went"), live);

    ASSERT_TRUE (rack.close (0));
    ASSERT_TRUE (rack.add (2));
    ASSERT_TRUE (rack.command ("play", "playing"));
    ASSERT_TRUE (rack.open (2));
    EXPECT_EQ (rack.editorLiveness (2, "third editor after the first closed"), live);
    EXPECT_TRUE (rack.windowPaints (*graphWindow, "graph window beside the third editor"));

    EXPECT_TRUE (rack.quits()) << "the host did not close the editors and end";
}

// A host that loads or closes a project on a loading thread of its own while its UI thread waits for that
// thread: instances built there, run a few blocks and destroyed there, one after another, beside an open editor
// and its graph window. While an editor is open the plug-in's message thread is the host's UI thread, so
// neither the building nor the destroying thread may wait for it: the host would hang, and this test's net,
// not any figure of time, would end it. Every instance is built and destroyed, and the editor and its graph
// window stay live.
TEST (HostedEditor, Vst3InstancesBuiltAndDestroyedOnALoadingThreadTheHostsUiThreadWaitsForNeverWaitForIt)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    if (const auto missing = unseenOnThisDisplay(); missing.isNotEmpty())
        GTEST_SKIP() << missing;
    Rack rack ("hosted-vst3-loading-thread");
    ASSERT_TRUE (rack.start()) << rack.hostProcess().stop ("the host did not come up with its editor");
    ASSERT_TRUE (rack.command ("play", "playing"));
    const auto graphWindow = rack.openGraphWindow();
    ASSERT_TRUE (graphWindow.has_value()) << "the waveform's window did not open";

    constexpr int instances = 24;
    rack.hostProcess().child.send ("load " + juce::String (instances));
    // A starvation net only: each instance takes a few hundred milliseconds to build and release.
    const auto loaded = rack.hostProcess().waitFor ("loaded", 600000);
    ASSERT_TRUE (loaded.has_value()) << rack.hostProcess().stop ("the host hung while its loading thread built and destroyed instances");
    EXPECT_EQ (*loaded, "loaded " + juce::String (instances) + " " + juce::String (instances)) << "built, then destroyed";
    ASSERT_TRUE (rack.answers ("the loads"));

    EXPECT_TRUE (rack.windowPaints (*graphWindow, "graph window after the loads"));
    EXPECT_EQ (rack.editorLiveness (0, "first editor after the loads"), live);
    EXPECT_TRUE (rack.quits()) << "the host did not close the editors and end";
}
