// The limiter panel's scroll bars beside the split column at the smallest sizes: a bar shown covers none of
// the panel's columns and controls, as the rectangles the framework clips each of them to show it.
#include "ui/controls/ControlPanel.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include "support/Screenshots.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
// Where the component shows inside the root: its bounds cut by every parent's, in the root's coordinates.
juce::Rectangle<int> shownArea (juce::Component& root, juce::Component& c)
{
    auto area = root.getLocalArea (&c, c.getLocalBounds());
    for (auto* p = c.getParentComponent(); p != nullptr && p != &root; p = p->getParentComponent())
        area = area.getIntersection (root.getLocalArea (p, p->getLocalBounds()));
    return area;
}

// What of the panel's content (its columns and every control in them) shows under a rectangle.
juce::StringArray contentUnder (juce::Component& root, juce::Component& panel, juce::Component& skip, juce::Rectangle<int> bar)
{
    juce::StringArray found;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (&c == &skip || ! c.isVisible())
            return;
        if (const auto area = shownArea (root, c); area.intersects (bar))
            found.add (juce::String (typeid (c).name()) + " " + c.getName() + " " + area.toString());
        for (auto* child : c.getChildren())
            visit (*child);
    };
    for (auto* child : panel.getChildren())
        visit (*child);
    return found;
}
} // namespace

TEST (ScrollBarsClearOfControls, TheLimiterPanelsBarsCoverNoControlBesideTheSplitColumn)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = editor_test::makeProcessor();
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 } };
    for (const auto size : sizes)
    {
        const auto name = juce::String (size.x) + "x" + juce::String (size.y);
        IXENLimiterAudioProcessorEditorV2 editor (*processor, processor->getParameterTree());
        editor.setBounds (0, 0, size.x, size.y);
        editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        editor.setRightColumnOpen (true);
        editor_test::pumpMessages();
        brisolan::test::saveScreenshot (editor, "scroll_bars_split_limiter_" + name);

        auto* slot = dynamic_cast<LimiterSlotPanel*> (editor.findWorkspaceChild ("limiterSlotPanel"));
        ASSERT_NE (slot, nullptr) << name;
        auto& panel = slot->getControlPanel();
        auto& view = panel.getScrollView();
        auto barsShown = 0;
        for (auto* bar : { &view.getVerticalScrollBar(), &view.getHorizontalScrollBar() })
        {
            if (! bar->isVisible())
                continue;
            ++barsShown;
            const auto area = shownArea (editor, *bar);
            const auto under = contentUnder (editor, panel, view, area);
            EXPECT_TRUE (under.isEmpty()) << name << ": the bar at " << area.toString() << " covers\n" << under.joinIntoString ("\n");
        }
        EXPECT_GT (barsShown, 0) << name << ": the panel overflows, so it shows its bars";
    }
}
