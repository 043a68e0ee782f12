#include "deliverables/EditorWalk.h"

#include "deliverables/DesktopActions.h"

#include <gtest/gtest.h>

namespace brisolan::test
{
namespace
{
// An empty spot of the bottom bar, away from every menu and drawer.
constexpr juce::Point<int> restingPoint { 350, 765 };
// How long a click may take to show: a bound for a hung editor, not a figure the walk holds it to.
constexpr juce::uint32 changeTimeoutMs = 20000;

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
    return juce::String (index).paddedLeft ('0', 2) + "-" + step.replaceCharacter (' ', '-') + ".png";
}
} // namespace

const std::vector<EditorStep>& editorWalk()
{
    using Action = EditorStep::Action;
    static const std::vector<EditorStep> steps {
        { "limiter tab pass 2", { 584, 64 } },
        { "limiter tab soft", { 671, 64 } },
        { "limiter tab hard", { 758, 64 } },
        { "limiter tab global", { 497, 64 } },
        { "limiter preset menu", { 395, 109 } },
        { "limiter preset menu dismissed", restingPoint },
        { "category menu", { 234, 20 } },
        { "category menu dismissed", restingPoint },
        { "help toggle off", { 93, 268 } },
        { "help toggle on", { 93, 268 } },
        { "meters toggle off", { 35, 268 } },
        { "meters toggle on", { 35, 268 } },
        { "split toggle on", { 151, 268 } },
        { "split toggle off", { 151, 268 } },
        { "limiter power off", { 158, 129 } },
        { "limiter power on", { 158, 129 } },
        { "adaptive drive card", { 60, 88 } },
        { "adaptive drive power on", { 158, 70 } },
        { "adaptive drive power off", { 158, 70 } },
        { "adaptive drive tab in", { 531, 64 } },
        { "adaptive drive tab gr", { 645, 64 } },
        { "limiter card", { 60, 145 } },
        { "graphs card", { 60, 196 } },
        { "graph picker vector", { 250, 73 } },
        { "graph picker fft", { 527, 73 } },
        { "graph layout menu", { 290, 711 } },
        { "graph layout menu dismissed", restingPoint },
        { "menu", { 45, 760 } },
        { "data drawer", { 125, 565 } },
        { "data drawer closed", { 920, 70 } },
        { "menu again for account", { 45, 760 } },
        { "account drawer", { 125, 603 } },
        { "account drawer closed", { 920, 70 } },
        { "menu again for settings", { 45, 760 } },
        { "settings drawer", { 125, 641 } },
        { "settings drawer closed", { 920, 70 } },
        { "menu again for color", { 45, 760 } },
        { "color drawer", { 125, 679 } },
        { "color drawer closed", { 920, 70 } },
        { "menu again for manual", { 45, 760 } },
        { "manual", { 125, 717 }, Action::clickForManual },
        { "language menu", { 139, 760 } },
        { "language menu dismissed", restingPoint },
        { "fft tile open as window", { 885, 402 } },
        { "fft window closed", {}, Action::closeEditorWindows },
        { "limiter card again", { 60, 145 } },
    };
    return steps;
}

void walkEditor (juce::Rectangle<int> editor, const juce::File& folder, WalkedHost& host)
{
    const auto origin = editor.getPosition();
    const auto before = folder.getChildFile ("before.png");
    int index = 0;
    for (const auto& step : editorWalk())
    {
        ++index;
        movePointerTo (origin + restingPoint);
        if (const auto failure = host.answers (juce::String ("before ") + step.name); failure.isNotEmpty())
        {
            ADD_FAILURE() << failure;
            if (host.stopped)
                return;
        }
        grabScreen (areaShown (editor, host.pid), before);

        const auto clicked = step.action != EditorStep::Action::closeEditorWindows;
        if (clicked)
            clickAt (origin + step.at);
        else if (const auto failure = host.closeEditorWindows(); failure.isNotEmpty())
            ADD_FAILURE() << step.name << ": " << failure;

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

        // The host has answered after the click; its paint may follow a little later.
        const auto area = areaShown (editor, host.pid);
        grabScreen (area, shot);
        // A paced repaint waits while the editor owes the loop idle time, which a busy machine stretches.
        bool changed = ! clicked || differingPixels (before, shot) > 0;
        for (const auto end = juce::Time::getMillisecondCounter() + changeTimeoutMs; ! changed && juce::Time::getMillisecondCounter() < end;)
        {
            if (host.answers (step.name).isNotEmpty() && host.stopped)
                return;
            grabScreen (area, shot);
            changed = differingPixels (before, shot) > 0;
        }
        EXPECT_TRUE (changed) << "the editor's picture did not change after \"" << step.name << "\"";

        // A slide or a paced repaint may still be under way: the shot is the picture once it holds still, or
        // after a few more answers of the host where something on screen keeps moving.
        const auto settling = shot.getSiblingFile ("settling.png");
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (host.answers (step.name).isNotEmpty() && host.stopped)
                return;
            grabScreen (area, settling);
            if (differingPixels (shot, settling) == 0)
                break;
            settling.copyFileTo (shot);
        }
        settling.deleteFile();

        if (step.action == EditorStep::Action::clickForManual)
        {
            const auto end = juce::Time::getMillisecondCounter() + 20000;
            while (! host.openedAddresses.loadFileAsString().contains ("file://") && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (50);
            EXPECT_TRUE (host.openedAddresses.loadFileAsString().contains ("file://")) << "the manual was not handed to the system's browser";
        }
    }
    before.deleteFile();
}
} // namespace brisolan::test
