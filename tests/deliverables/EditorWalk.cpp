#include "deliverables/EditorWalk.h"

#include "deliverables/DesktopActions.h"
#include "deliverables/X11Client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace brisolan::test
{
namespace
{
// An empty spot of the bottom bar, away from every menu and drawer.
constexpr juce::Point<int> restingPoint { 350, 765 };
// How long a step's effect may take to show: a bound for a hung editor, not a figure the walk holds it to.
constexpr juce::uint32 effectTimeoutMs = 20000;
// A colour channel moving by less than this is the background's slow animation, not a change.
constexpr int colourTolerance = 8;
// A picture holds still when no more pixels than this changed since the one before.
constexpr int stillPixels = 40;
// A window of the editor's own (a graph's) is at least this large and shows this share of pixels unlike its
// background; a tooltip is smaller.
constexpr juce::Point<int> smallestWindow { 200, 150 };
constexpr float windowContentShare = 0.02f;
// The limiter's columns scroll by exactly as far as a drag on their background goes.
constexpr juce::Point<int> scrollDrag { 0, 400 };

// The parts of the editor (960 x 780) where the steps' effects show, as the editor lays them out on its first
// page with the meter row shown.
const juce::Rectangle<int> limiterColumns { 200, 150, 735, 480 };
// The limiter page's own power switch, which shows the same setting as the limiter card's.
const juce::Rectangle<int> limiterPower { 200, 53, 23, 23 };
// The HELP tile's switch: its state is all the hover help's switch shows.
const juce::Rectangle<int> hoverHelpSwitch { 82, 245, 23, 23 };
// The help panel's strip at the foot of the work area, where the meter row stood.
const juce::Rectangle<int> helpPanel { 200, 675, 735, 55 };
const juce::Rectangle<int> meterRow { 200, 660, 735, 70 };
// The second graph panel's picker, where the limiter's tabs and column heads stood.
const juce::Rectangle<int> splitPanel { 530, 75, 370, 55 };
// The drive editor's strip under the limiter's columns.
const juce::Rectangle<int> driveEditor { 200, 360, 735, 270 };
// The head of the test panel's column at the limiter page's right.
const juce::Rectangle<int> testPanel { 690, 85, 250, 60 };
// A page of the work area.
const juce::Rectangle<int> workArea { 200, 100, 730, 530 };
// The adaptive drive's readout under its card, and the cards it moves down.
const juce::Rectangle<int> levelingReadout { 10, 110, 170, 120 };
const juce::Rectangle<int> graphTiles { 205, 150, 720, 450 };
// The menus' lists, away from the buttons that open them.
const juce::Rectangle<int> presetMenu { 205, 135, 170, 95 };
const juce::Rectangle<int> categoryMenu { 240, 60, 150, 350 };
const juce::Rectangle<int> graphLayoutMenu { 220, 635, 150, 55 };
const juce::Rectangle<int> bottomMenu { 12, 525, 226, 210 };
const juce::Rectangle<int> languageMenu { 160, 650, 95, 85 };
// The language menu's items, English first, and the navigation cards' titles and lines, away from the menu.
constexpr juce::Point<int> languageItem (int index) { return { 150, 653 + 18 * index }; }
const juce::Rectangle<int> navigationCards { 10, 55, 170, 120 };
// A drawer slid in from the right, and the middle of its close button, which rides the drawer as it slides.
const juce::Rectangle<int> drawer { 560, 100, 380, 600 };
constexpr juce::Point<int> drawerClose { 932, 68 };
// Strips that the drawer changes last: inside its left edge where it rests (its edge passes them at the end
// of the slide in), and at the editor's right where it slides out (its last pixels leave them).
const juce::Rectangle<int> drawerInEnds { 541, 150, 5, 500 };
const juce::Rectangle<int> drawerOutEnds { 950, 150, 5, 500 };
// Most of a slide's strip changes with the drawer; the page beneath shows through its frosted backdrop.
constexpr float slideEndsShare = 0.5f;

using Action = EditorStep::Action;
using Window = EditorStep::Window;

EditorStep click (const char* name, juce::Point<int> at, juce::Rectangle<int> shows, float share = 0.2f)
{
    return { name, at, Action::click, shows, share };
}

EditorStep drawerSlide (const char* name, juce::Point<int> at, juce::Rectangle<int> ends)
{
    return { name, at, Action::click, drawer, 0.1f, Window::unchanged, ends };
}

// A graph in the picker, where it is alone on the page: its tile's OPEN sits at the page's top right. Its
// window takes the tile from the page; closing the window takes the graph off the picker.
struct PickedGraph
{
    const char* picker;
    const char* window;
    const char* closed;
    juce::Point<int> at;
};

juce::Rectangle<int> pickerButtonAt (juce::Point<int> centre)
{
    return juce::Rectangle<int> (52, 18).withCentre (centre);
}

constexpr juce::Point<int> loneTileOpenButton { 885, 123 };

// The editor and every window the host's process shows.
juce::Rectangle<int> areaShown (juce::Rectangle<int> editor, int pid)
{
    auto area = editor;
    for (const auto& window : topLevelWindowsOf (pid))
        if (const auto shown = windowArea (window))
            area = area.getUnion (*shown);
    return area;
}

juce::String fileNameFor (int index, const juce::String& step)
{
    return juce::String (index).paddedLeft ('0', 2) + "-" + step.replaceCharacter (' ', '-').replaceCharacter ('.', '-') + ".png";
}

// One picture of the screen around the editor and its windows.
struct Grab
{
    juce::Rectangle<int> area;
    juce::Image picture;
};

Grab grab (X11Client& screen, juce::Rectangle<int> editor, int pid)
{
    const auto area = areaShown (editor, pid);
    return { area, screen.grabScreen (area) };
}

void save (const Grab& shot, const juce::File& file)
{
    file.deleteFile();
    if (! shot.picture.isValid())
        return;
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (shot.picture, out);
}

int differingIn (juce::Rectangle<int> screenArea, const Grab& first, const Grab& second)
{
    return differingPixelsIn (screenArea, first.picture, first.area, second.picture, second.area, colourTolerance);
}

// What a step shows, as the walk judges it; `what` says it in figures.
struct Judgement
{
    bool shown = false;
    juce::String what;
};

Judgement judgeArea (juce::Rectangle<int> shows, float share, juce::Point<int> origin, const Grab& before, const Grab& after)
{
    const auto total = shows.getWidth() * shows.getHeight();
    const auto needed = juce::roundToInt (share * (float) total);
    const auto changed = differingIn (shows + origin, before, after);
    return { changed >= needed, juce::String (changed) + " of the " + juce::String (total) + " pixels at " + shows.toString()
                                    + " changed (" + juce::String (needed) + " must)" };
}

// A new top-level window of the editor's own that shows something.
Judgement judgeOpenedWindow (const juce::StringArray& windowsBefore, int pid, const Grab& after)
{
    juce::String seen;
    for (const auto& window : topLevelWindowsOf (pid))
    {
        if (windowsBefore.contains (window))
            continue;
        const auto area = windowArea (window);
        if (! area.has_value())
            continue;
        seen << " " << area->toString();
        if (area->getWidth() < smallestWindow.x || area->getHeight() < smallestWindow.y)
            continue;
        const auto inPicture = (*area - after.area.getPosition()).getIntersection (after.picture.getBounds());
        const auto unlike = pixelsUnlikeTheBackground (after.picture.getClippedImage (inPicture), colourTolerance);
        const auto needed = juce::roundToInt (windowContentShare * (float) (area->getWidth() * area->getHeight()));
        if (unlike >= needed)
            return { true, "a window opened at " + area->toString() + ", " + juce::String (unlike) + " of its pixels unlike its background" };
        seen << " (blank)";
    }
    return { false, seen.isEmpty() ? juce::String ("no window opened") : "no window of the editor's opened, only:" + seen };
}

bool deadClickRequested (const EditorStep& step)
{
    const char* dead = std::getenv ("BRISOLAN_WALK_DEAD_CLICK");
    return dead != nullptr && juce::String (dead) == step.name;
}
} // namespace

const std::vector<EditorStep>& editorWalk()
{
    static const std::vector<EditorStep> steps = []
    {
        std::vector<EditorStep> walk {
            click ("limiter tab pass 2", { 584, 64 }, limiterColumns, 0.03f),
            click ("limiter tab soft", { 671, 64 }, limiterColumns, 0.03f),
            click ("limiter tab hard", { 758, 64 }, limiterColumns, 0.03f),
            { "limiter columns scrolled down", { 870, 620 }, Action::scrollDown, limiterColumns, 0.1f },
            click ("drive editor open", { 245, 240 }, driveEditor, 0.1f),
            click ("drive editor closed", { 245, 240 }, driveEditor, 0.1f),
            click ("test panel open", { 245, 300 }, testPanel, 0.06f),
            click ("test panel closed", { 245, 300 }, testPanel, 0.06f),
            { "limiter columns scrolled up", { 870, 220 }, Action::scrollUp, limiterColumns, 0.1f },
            click ("limiter tab global", { 497, 64 }, limiterColumns, 0.03f),
            click ("limiter preset menu", { 300, 109 }, presetMenu),
            click ("limiter preset menu dismissed", restingPoint, presetMenu),
            click ("category menu", { 234, 20 }, categoryMenu),
            click ("category menu dismissed", restingPoint, categoryMenu),
            // The HELP tile's own switch turns the hover help off and on; the tile opens the help panel.
            click ("hover help switch off", { 93, 257 }, hoverHelpSwitch, 0.2f),
            click ("hover help switch on", { 93, 257 }, hoverHelpSwitch, 0.2f),
            click ("help panel open", { 93, 291 }, helpPanel),
            click ("help panel closed", { 93, 291 }, helpPanel),
            click ("meters toggle off", { 35, 268 }, meterRow),
            click ("meters toggle on", { 35, 268 }, meterRow),
            click ("split toggle on", { 151, 268 }, splitPanel),
            click ("split toggle off", { 151, 268 }, splitPanel),
            // The limiter card's switch and the limiter page's own show one setting.
            click ("limiter power off", { 158, 129 }, limiterPower, 0.2f),
            click ("limiter power on", { 158, 129 }, limiterPower, 0.2f),
            click ("adaptive drive card", { 60, 88 }, workArea),
            click ("adaptive drive power on", { 158, 70 }, levelingReadout),
            click ("adaptive drive power off", { 158, 70 }, levelingReadout),
            click ("adaptive drive tab in", { 531, 64 }, { 515, 53, 32, 22 }),
            click ("adaptive drive tab gr", { 645, 64 }, { 629, 53, 32, 22 }),
            click ("limiter card", { 60, 145 }, workArea, 0.1f),
            click ("graphs card", { 60, 196 }, workArea),
        };

        static const PickedGraph graphs[] {
            { "graph picker vector", "vector window opened", "vector window closed", { 250, 73 } },
            { "graph picker p.sample", "p.sample window opened", "p.sample window closed", { 343, 73 } },
            { "graph picker p.level", "p.level window opened", "p.level window closed", { 435, 73 } },
            { "graph picker fft", "fft window opened", "fft window closed", { 527, 73 } },
            { "graph picker spectrogram", "spectrogram window opened", "spectrogram window closed", { 618, 73 } },
            { "graph picker waveform", "waveform window opened", "waveform window closed", { 710, 73 } },
            { "graph picker metering", "metering window opened", "metering window closed", { 802, 73 } },
            { "graph picker loud", "loud window opened", "loud window closed", { 866, 73 } },
        };
        for (const auto& graph : graphs)
        {
            walk.push_back (click (graph.picker, graph.at, graphTiles));
            walk.push_back ({ graph.window, loneTileOpenButton, Action::click, graphTiles, 0.2f, Window::opens });
            walk.push_back ({ graph.closed, {}, Action::closeEditorWindows, pickerButtonAt (graph.at), 0.2f });
        }

        walk.insert (walk.end(), {
            click ("graph picker vector", { 250, 73 }, graphTiles),
            click ("graph picker fft", { 527, 73 }, { 205, 420, 720, 180 }),
            click ("graph layout menu", { 290, 711 }, graphLayoutMenu),
            click ("graph layout menu dismissed", restingPoint, graphLayoutMenu),
            click ("menu", { 45, 760 }, bottomMenu),
            drawerSlide ("data drawer", { 125, 565 }, drawerInEnds),
            drawerSlide ("data drawer closed", drawerClose, drawerOutEnds),
            click ("menu again for account", { 45, 760 }, bottomMenu),
            drawerSlide ("account drawer", { 125, 603 }, drawerInEnds),
            drawerSlide ("account drawer closed", drawerClose, drawerOutEnds),
            click ("menu again for settings", { 45, 760 }, bottomMenu),
            drawerSlide ("settings drawer", { 125, 641 }, drawerInEnds),
            drawerSlide ("settings drawer closed", drawerClose, drawerOutEnds),
            click ("menu again for color", { 45, 760 }, bottomMenu),
            drawerSlide ("color drawer", { 125, 679 }, drawerInEnds),
            drawerSlide ("color drawer closed", drawerClose, drawerOutEnds),
            click ("menu again for manual", { 45, 760 }, bottomMenu),
            { "manual", { 125, 717 }, Action::clickForManual, bottomMenu, 0.2f },
            click ("language menu", { 139, 760 }, languageMenu),
            click ("language menu dismissed", restingPoint, languageMenu),
            click ("limiter card again", { 60, 145 }, workArea, 0.1f),
            // Every text of the editor changes with the language; the walk ends in its own language.
            click ("language menu for japanese", { 139, 760 }, languageMenu),
            click ("language japanese", languageItem (2), navigationCards, 0.05f),
            click ("language menu for english", { 139, 760 }, languageMenu),
            click ("language english", languageItem (0), navigationCards, 0.05f),
        });
        return walk;
    }();
    return steps;
}

void walkEditor (juce::Rectangle<int> editor, const juce::File& folder, WalkedHost& host)
{
    const auto origin = editor.getPosition();
    X11Client screen;
    ASSERT_TRUE (screen.isOpen());
    juce::StringArray record;
    const auto answered = [&host] (const juce::String& step)
    {
        if (const auto failure = host.answers (step); failure.isNotEmpty())
            ADD_FAILURE() << failure;
        return ! host.stopped;
    };

    // The picture once what the step before started has come to rest, the pointer on its resting spot. A slide
    // held by the pacer for a moment shows two equal pictures mid-way, so rest is three in a row; an editor
    // that never rests (a live figure) is given up on after a count of pictures. Then the step before is over.
    const char* stepBefore = nullptr;
    const auto rested = [&] (const juce::String& label) -> std::optional<Grab>
    {
        movePointerTo (origin + restingPoint);
        if (! answered (label))
            return std::nullopt;
        auto picture = grab (screen, editor, host.pid);
        for (int attempt = 0, stillInARow = 0; attempt < 10 && stillInARow < 2; ++attempt)
        {
            if (! answered (label))
                return std::nullopt;
            auto next = grab (screen, editor, host.pid);
            const auto still = next.area == picture.area && differingIn (next.area, picture, next) <= stillPixels;
            stillInARow = still ? stillInARow + 1 : 0;
            picture = std::move (next);
        }
        if (stepBefore != nullptr && host.stepEnded != nullptr)
            if (const auto failure = host.stepEnded (stepBefore); failure.isNotEmpty())
                ADD_FAILURE() << failure;
        stepBefore = nullptr;
        return picture;
    };

    int index = 0;
    for (const auto& step : editorWalk())
    {
        ++index;
        auto restedBefore = rested (juce::String ("before ") + step.name);
        if (! restedBefore.has_value())
            return;
        const auto before = std::move (*restedBefore);
        const auto windowsBefore = topLevelWindowsOf (host.pid);
        stepBefore = step.name;

        const auto target = origin + (deadClickRequested (step) ? restingPoint : step.at);
        switch (step.action)
        {
            case Action::click:
            case Action::clickForManual: clickAt (target); break;
            case Action::scrollDown: dragBetween (target, target - scrollDrag); break;
            case Action::scrollUp: dragBetween (target, target + scrollDrag); break;
            case Action::closeEditorWindows:
                if (const auto failure = host.closeEditorWindows(); failure.isNotEmpty())
                    ADD_FAILURE() << step.name << ": " << failure;
                break;
        }

        const auto shot = folder.getChildFile (fileNameFor (index, step.name));
        if (const auto failure = host.answers (step.name); failure.isNotEmpty())
        {
            ADD_FAILURE() << failure;
            if (host.stopped)
            {
                grabScreen (areaShown (editor, host.pid), shot.getSiblingFile (shot.getFileNameWithoutExtension() + "-hung.png"));
                return;
            }
        }
        movePointerTo (origin + restingPoint);

        // A slide or a paced repaint (which waits while the editor owes the loop idle time, stretched on a
        // busy machine) may still be under way: the effect counts once it shows in two pictures in a row.
        const auto judge = [&] (const Grab& after)
        {
            auto judgement = judgeArea (step.shows, step.share, origin, before, after);
            if (! step.slideEnds.isEmpty())
            {
                const auto ended = judgeArea (step.slideEnds, slideEndsShare, origin, before, after);
                judgement = { judgement.shown && ended.shown, judgement.what + "; where the slide ends " + ended.what };
            }
            if (step.window == Window::opens)
            {
                const auto opened = judgeOpenedWindow (windowsBefore, host.pid, after);
                judgement = { judgement.shown && opened.shown, judgement.what + "; " + opened.what };
            }
            return judgement;
        };
        Judgement judgement;
        Grab after;
        int shownInARow = 0;
        for (const auto end = juce::Time::getMillisecondCounter() + effectTimeoutMs; shownInARow < 2 && juce::Time::getMillisecondCounter() < end;)
        {
            if (! answered (step.name))
                return;
            after = grab (screen, editor, host.pid);
            judgement = judge (after);
            shownInARow = judgement.shown ? shownInARow + 1 : 0;
        }
        save (after, shot);
        record.add (fileNameFor (index, step.name) + ": " + judgement.what);
        folder.getChildFile ("walk.txt").replaceWithText (record.joinIntoString ("\n") + "\n");
        EXPECT_TRUE (judgement.shown) << "\"" << step.name << "\" did not show its effect: " << judgement.what;

        if (step.action == Action::clickForManual)
        {
            const auto end = juce::Time::getMillisecondCounter() + 20000;
            while (! host.openedAddresses.loadFileAsString().contains ("file://") && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (50);
            EXPECT_TRUE (host.openedAddresses.loadFileAsString().contains ("file://")) << "the manual was not handed to the system's browser";
        }
    }
    rested ("before the walk's end");
}
} // namespace brisolan::test
