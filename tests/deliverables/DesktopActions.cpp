/*
 * Acts on the X display by running command-line tools and reading the text they print. Each tool
 * goes through runTool(), which returns whatever was printed and no exit status, so callers judge
 * success by the parsed text or by a file that appeared. Window ids travel as decimal strings, the
 * form xdotool prints, and xwininfo's hexadecimal ids are converted to match. The picture
 * comparisons work on pixel bytes in memory and share one tolerance test.
 */
#include "deliverables/DesktopActions.h"

#include "deliverables/X11Client.h"

#include "support/TestFolders.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace brisolan::test
{
namespace
{
// Runs a tool to its end, within a bound: a tool that waits on a stuck program never holds the test. It is
// waited for once its output has ended, which is when the framework's child process reaps it: a walk's
// thousands of tools would otherwise hold as many of the machine's process numbers.
juce::String runTool (const juce::StringArray& command, int timeoutSeconds = 30)
{
    // The kill is what bounds the read below: it blocks until the tool's output closes, which a
    // hanging tool would never do by itself.
    juce::StringArray bounded { "timeout", "-s", "KILL", juce::String (timeoutSeconds) };
    bounded.addArray (command);
    juce::ChildProcess child;
    if (! child.start (bounded, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish ((timeoutSeconds + 10) * 1000);
    return output;
}
} // namespace

void movePointerTo (juce::Point<int> screen)
{
    runTool ({ "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y) });
}

void clickAt (juce::Point<int> screen)
{
    runTool ({ "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y), "click", "1" });
}

void dragBetween (juce::Point<int> from, juce::Point<int> to)
{
    // One xdotool run carries out the whole chain in order, so the button is not left pressed
    // between separate tools.
    runTool ({ "xdotool", "mousemove", juce::String (from.x), juce::String (from.y), "mousedown", "1", "mousemove", juce::String (to.x),
               juce::String (to.y), "mouseup", "1" });
}

bool grabScreen (juce::Rectangle<int> area, const juce::File& file)
{
    // An older picture must go first, since the file's existence is the only sign that the grab
    // worked.
    file.deleteFile();
    // An area of 300 by 200 at (10, 20) becomes "300x200+10+20"; +repage then drops that offset
    // from the saved picture.
    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX()) + "+"
                    + juce::String (area.getY());
    runTool ({ "import", "-window", "root", "-crop", crop, "+repage", file.getFullPathName() });
    return file.existsAsFile();
}

namespace
{
// The colour bytes of a pixel of an RGB or ARGB picture, blue first.
bool differsBeyond (const juce::uint8* a, const juce::uint8* b, int tolerance)
{
    // A difference equal to the tolerance still passes: with 8, the bytes 100 and 108 match and
    // 100 and 109 do not. Alpha is not compared.
    return std::abs ((int) a[0] - (int) b[0]) > tolerance || std::abs ((int) a[1] - (int) b[1]) > tolerance || std::abs ((int) a[2] - (int) b[2]) > tolerance;
}
} // namespace

int differingPixelsIn (juce::Rectangle<int> screenArea, const juce::Image& first, juce::Rectangle<int> firstShows, const juce::Image& second,
                       juce::Rectangle<int> secondShows, int tolerance)
{
    // Bytes are compared by position, so the formats must agree; otherwise the whole area counts
    // as differing.
    if (! first.isValid() || ! second.isValid() || first.getFormat() != second.getFormat())
        return screenArea.getWidth() * screenArea.getHeight();
    // A picture may be smaller than the area it is said to show. Clamping keeps the pixel pointers
    // below inside the bitmap.
    firstShows.setSize (std::min (firstShows.getWidth(), first.getWidth()), std::min (firstShows.getHeight(), first.getHeight()));
    secondShows.setSize (std::min (secondShows.getWidth(), second.getWidth()), std::min (secondShows.getHeight(), second.getHeight()));
    const auto common = screenArea.getIntersection (firstShows).getIntersection (secondShows);
    const juce::Image::BitmapData pixelsA (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (second, juce::Image::BitmapData::readOnly);
    // The count starts with the pixels that are not in both pictures: an area of 100x50 with 80x50
    // in common starts at 1000.
    auto differing = screenArea.getWidth() * screenArea.getHeight() - common.getWidth() * common.getHeight();
    for (int y = common.getY(); y < common.getBottom(); ++y)
    {
        // Screen coordinates become picture coordinates by subtracting the top left corner each
        // picture shows.
        const auto* a = pixelsA.getPixelPointer (common.getX() - firstShows.getX(), y - firstShows.getY());
        const auto* b = pixelsB.getPixelPointer (common.getX() - secondShows.getX(), y - secondShows.getY());
        for (int x = 0; x < common.getWidth(); ++x, a += pixelsA.pixelStride, b += pixelsB.pixelStride)
            if (differsBeyond (a, b, tolerance))
                ++differing;
    }
    return differing;
}

int pixelsUnlikeTheBackground (const juce::Image& picture, int tolerance)
{
    // This also guarantees at least one colour in the map, without which max_element would give no
    // entry to read.
    if (! picture.isValid())
        return 0;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    // Blue goes in the lowest byte: 0x10, 0x20, 0x30 pack to 0x302010. The unpacking below relies
    // on this order.
    const auto packed = [] (const juce::uint8* p) { return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16); };
    std::unordered_map<juce::uint32, int> counts;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ++counts[packed (pixels.getPixelPointer (x, y))];
    // When two colours share the highest count, the map's unspecified order decides which is the
    // background.
    const auto background = std::max_element (counts.begin(), counts.end(), [] (const auto& a, const auto& b) { return a.second < b.second; })->first;
    const juce::uint8 backgroundBytes[] { (juce::uint8) background, (juce::uint8) (background >> 8), (juce::uint8) (background >> 16) };
    int unlike = 0;
    // A second pass is needed because shades within the tolerance had entries of their own in the
    // map, yet count as background here.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (differsBeyond (pixels.getPixelPointer (x, y), backgroundBytes, tolerance))
                ++unlike;
    return unlike;
}

juce::StringArray topLevelWindowsOf (int pid)
{
    // Without a window manager a top-level window is a child of the root window.
    juce::StringArray children;
    // xwininfo prints hexadecimal and xdotool decimal: 0x2400007 is stored as 37748743 so that the
    // two lists can be compared.
    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xwininfo", "-root", "-children" })))
        if (const auto id = line.trim().upToFirstOccurrenceOf (" ", false, false); id.startsWith ("0x"))
            children.add (juce::String (id.substring (2).getHexValue64()));

    juce::StringArray windows;
    // --all demands both the process id and visibility. The search also finds windows nested
    // deeper, which the list of the root's children filters out.
    for (const auto& window : juce::StringArray::fromLines (runTool ({ "xdotool", "search", "--all", "--onlyvisible", "--pid", juce::String (pid) })))
        if (children.contains (window.trim()))
            windows.add (window.trim());
    return windows;
}

std::optional<juce::Rectangle<int>> windowArea (const juce::String& window)
{
    std::map<juce::String, int> values;
    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xwininfo", "-id", window })))
        if (line.containsChar (':'))
            values[line.upToFirstOccurrenceOf (":", false, false).trim()] = line.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
    // Checked before the lookups below, because operator[] would quietly create a missing entry as
    // 0. A window that is gone prints none of these lines and gives nothing.
    for (const auto* key : { "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height" })
        if (values.count (key) == 0)
            return std::nullopt;
    return juce::Rectangle<int> (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"]);
}

void moveWindow (const juce::String& window, juce::Point<int> topLeft)
{
    runTool ({ "xdotool", "windowmove", window, juce::String (topLeft.x), juce::String (topLeft.y) });
}

juce::String closeWindowsBesides (int pid, const juce::StringArray& kept)
{
    const auto isOther = [&kept] (const juce::String& window) { return ! kept.contains (window); };
    juce::StringArray others;
    for (const auto& window : topLevelWindowsOf (pid))
        if (isOther (window))
            others.add (window);
    // Finding nothing to close is reported as a failure, as an empty result means windows were
    // closed.
    if (others.isEmpty())
        return "no window to close";

    // Asked again every second while a window stays: a host's loop under load may take a request while the
    // window is still being shown and drop it.
    X11Client client;
    // 300 rounds with 100 ms of sleep make 30 s, plus the time the listing tools take; every tenth
    // round asks again, about once a second.
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        // A failed request matters only in the first round. Later, a window may have gone between
        // the listing and the request.
        if (attempt % 10 == 0)
            for (const auto& window : others)
                if (! client.requestClose ((unsigned long) window.getLargeIntValue()) && attempt == 0)
                    return "the close request could not be sent";

        const auto open = topLevelWindowsOf (pid);
        if (std::none_of (open.begin(), open.end(), isOther))
            return {};
        // The list is rebuilt from what is open now, so the next requests skip closed windows and
        // include any that opened meanwhile, such as a dialog.
        others.clear();
        for (const auto& window : open)
            if (isOther (window))
                others.add (window);
        juce::Thread::sleep (100);
    }
    return "a window is still open 30 s after its close requests";
}

std::optional<juce::Rectangle<int>> findChildWindowArea (const juce::String& topLevel, juce::Point<int> size)
{
    // Lines such as "0x2400007 (has no name): ()  960x780+0+0  +0+24": size, place in the parent, place on screen.
    const auto wanted = juce::String (size.x) + "x" + juce::String (size.y) + "+";
    for (const auto& line : juce::StringArray::fromLines (runTool ({ "xwininfo", "-tree", "-id", topLevel })))
    {
        const auto geometry = line.fromFirstOccurrenceOf (wanted, true, false);
        if (geometry.isEmpty())
            continue;
        // In the line above, the geometry begins at "960x780+0+0  +0+24"; the first plus after a
        // space starts the screen position, leaving "0+24", so x is 0 and y is 24. A negative x
        // such as "+-5+24" leaves "-5+24" and parses too.
        const auto onScreen = geometry.fromFirstOccurrenceOf (" +", false, false).trim();
        const auto x = onScreen.upToFirstOccurrenceOf ("+", false, false);
        const auto y = onScreen.fromFirstOccurrenceOf ("+", false, false);
        // A line whose text matched the size but has no numeric position is passed over; the first
        // complete match wins.
        if (x.containsOnly ("-0123456789") && y.containsOnly ("-0123456789") && x.isNotEmpty() && y.isNotEmpty())
            return juce::Rectangle<int> (x.getIntValue(), y.getIntValue(), size.x, size.y);
    }
    return std::nullopt;
}

juce::File writeStandInOpener (const juce::File& folder)
{
    const auto record = folder.getChildFile ("opened.txt");
    const auto opener = folder.getChildFile ("xdg-open");
    // The script needs plain newlines, since a carriage return after "#!/bin/sh" would become part
    // of the interpreter's name. The record does not exist until the script first runs, and later
    // runs append to it.
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n", false, false, "\n");
    opener.setExecutePermission (true);
    return record;
}

juce::String backtraceOf (int pid)
{
    // A few samples of the main thread: one alone may catch the loop between the calls that keep it.
    juce::String stacks;
    // Each gdb run stops the process while it reads the stack and detaches at its end, so the
    // program moves on between samples.
    for (int sample = 1; sample <= 3; ++sample)
        stacks << "sample " << sample << " of the main thread:\n"
               << runTool ({ "gdb", "-p", juce::String (pid), "-batch", "-ex", "thread apply 1 bt 40" }, 120);
    return stacks + "every thread:\n" + runTool ({ "gdb", "-p", juce::String (pid), "-batch", "-ex", "thread apply all bt 8" }, 120);
}

juce::File emptyScreenshotFolder (const juce::String& name)
{
    const char* chosen = std::getenv ("BRISOLAN_SCREENSHOTS_DIR");
    // A variable that is set but empty counts as unset. A value must be an absolute path, as
    // juce::File expects.
    const auto base = chosen != nullptr && *chosen != '\0' ? juce::File (chosen)
                                                           : juce::File (buildDirectory()).getChildFile ("screenshots");
    auto folder = base.getChildFile (name);
    // Everything from an earlier run under this name is deleted, so tests that should keep their
    // pictures need different names.
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
} // namespace brisolan::test
