#include "support/ScopedRestore.h"
#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include <gtest/gtest.h>

using namespace graph_test;

// A graph shows in one place at most: in its detached window while its window parameter is on, otherwise
// in the tiles of the panels that hold it. The users' steps run through a real editor and processor.
namespace
{
class GraphWindowState : public ::testing::Test
{
protected:
    GraphWindowState() { brisolan::test::prepareX11ForWindows(); }

    ~GraphWindowState() override
    {
        editor.reset();
        processor.reset();
        pumpMessages();
    }

    void openEditor (juce::Point<int> size, bool graphsRoute)
    {
        editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, state);
        editor->setBounds (0, 0, size.x, size.y);
        if (graphsRoute)
            editor->setGraphPanelVisible (true);
        else
            editor->setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        editor->setRightColumnOpen (true);
        pumpMessages();
    }

    GraphPanel& page() { return *dynamic_cast<GraphPanel*> (editor->findWorkspaceChild ("graphPanel")); }
    GraphPanel& inspector() { return dynamic_cast<GraphInspectorPanel*> (editor->findWorkspaceChild ("graphInspectorPanel"))->getGraphPanel(); }

    bool windowParameter (GraphKind kind) { return state.getParameter (DetachedWindows::buttonParameterFor (kind))->getValue() > 0.5f; }
    juce::TopLevelWindow* window (GraphKind kind) { return DetachedWindows::find (*processor, kind); }

    // Whether the component and every parent up to the editor are visible.
    bool visibleInEditor (juce::Component* c)
    {
        for (; c != nullptr && c != editor.get(); c = c->getParentComponent())
            if (! c->isVisible())
                return false;
        return c != nullptr;
    }

    // The places that show the graph: its window, and a tile of it on each panel that is on screen.
    int placesShowing (GraphKind kind)
    {
        auto places = window (kind) != nullptr && window (kind)->isVisible() ? 1 : 0;
        for (auto* panel : { &page(), &inspector() })
            if (visibleInEditor (panel->findTile (kind)))
                ++places;
        return places;
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        pumpMessages();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<IXENLimiterAudioProcessorEditorV2> editor;
};
} // namespace

// Beside the limiter panel the inspector is full with two graphs: WAVEFORM, METERING and LOUD open as
// windows, none centred on another, their buttons light while the windows show, and a second click closes
// each window again.
TEST_F (GraphWindowState, AGraphButtonClosesTheWindowItsGraphOpenedIn)
{
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/></GraphLayout>", nullptr);
    openEditor ({ 960, 780 }, false);

    for (auto kind : { GraphKind::waveform, GraphKind::metering, GraphKind::loudness })
    {
        auto& button = inspector().getGraphButton (kind);
        click (button);
        ASSERT_NE (window (kind), nullptr) << (int) kind;
        EXPECT_TRUE (window (kind)->isVisible()) << (int) kind;
        EXPECT_TRUE (windowParameter (kind)) << (int) kind;
        EXPECT_EQ (inspector().findTile (kind), nullptr) << (int) kind;
        EXPECT_TRUE (button.getToggleState()) << (int) kind;
        EXPECT_EQ (placesShowing (kind), 1) << (int) kind;
    }
    saveScreenshot (*window (GraphKind::loudness), "graph_window_loudness");

    pumpMessages();
    for (auto kind : { GraphKind::waveform, GraphKind::metering, GraphKind::loudness })
    {
        ASSERT_NE (window (kind), nullptr) << (int) kind;
        EXPECT_TRUE (window (kind)->isVisible()) << (int) kind;
        EXPECT_TRUE (windowParameter (kind)) << (int) kind;
        EXPECT_TRUE (inspector().getGraphButton (kind).getToggleState()) << (int) kind;
    }

    // None of the three lies centred on another.
    const auto centre = [&] (GraphKind kind) { return window (kind)->getBounds().getCentre(); };
    EXPECT_GE (centre (GraphKind::waveform).getDistanceFrom (centre (GraphKind::metering)), 16);
    EXPECT_GE (centre (GraphKind::waveform).getDistanceFrom (centre (GraphKind::loudness)), 16);
    EXPECT_GE (centre (GraphKind::metering).getDistanceFrom (centre (GraphKind::loudness)), 16);

    for (auto kind : { GraphKind::waveform, GraphKind::metering, GraphKind::loudness })
    {
        auto& button = inspector().getGraphButton (kind);
        click (button);
        EXPECT_TRUE (pumpUntil ([&] { return window (kind) == nullptr; })) << (int) kind;
        EXPECT_FALSE (windowParameter (kind)) << (int) kind;
        EXPECT_FALSE (button.getToggleState()) << (int) kind;
        EXPECT_EQ (placesShowing (kind), 0) << (int) kind;
    }
}

// VECTOR on the graph page and in the inspector: its tile's OPEN moves it into its window and out of both
// panels; clicking VECTOR again then closes the window rather than showing the graph a second time, and a
// further click brings the tile back. Opened from elsewhere (the window parameter), it leaves the tiles too.
TEST_F (GraphWindowState, AGraphShowsInItsWindowOrInATileNeverInBoth)
{
    state.state.setProperty ("graph_layout_full", "<GraphLayout><Graph kind=\"vectorscope\"/><Graph kind=\"spectrum\"/></GraphLayout>", nullptr);
    state.state.setProperty ("graph_layout_split", "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/></GraphLayout>", nullptr);
    openEditor ({ 1400, 900 }, true);
    const auto vector = GraphKind::vectorscope;
    ASSERT_NE (page().findTile (vector), nullptr);
    ASSERT_NE (inspector().findTile (vector), nullptr);

    click (page().findTile (vector)->getOpenButton());
    ASSERT_NE (window (vector), nullptr);
    EXPECT_TRUE (windowParameter (vector));
    EXPECT_EQ (page().findTile (vector), nullptr);
    EXPECT_EQ (inspector().findTile (vector), nullptr);
    EXPECT_EQ (placesShowing (vector), 1);
    EXPECT_TRUE (page().getGraphButton (vector).getToggleState());
    EXPECT_TRUE (inspector().getGraphButton (vector).getToggleState());
    saveScreenshot (*editor, "graph_window_vector_open_editor");
    saveScreenshot (*window (vector), "graph_window_vector");

    click (page().getGraphButton (vector));
    EXPECT_TRUE (pumpUntil ([&] { return window (vector) == nullptr; }));
    EXPECT_FALSE (windowParameter (vector));
    EXPECT_EQ (placesShowing (vector), 0);
    EXPECT_FALSE (page().getGraphButton (vector).getToggleState());

    click (page().getGraphButton (vector));
    EXPECT_NE (page().findTile (vector), nullptr);
    EXPECT_EQ (window (vector), nullptr);
    EXPECT_EQ (placesShowing (vector), 1);

    // As the host or the graph popup would open it.
    state.getParameter (DetachedWindows::buttonParameterFor (vector))->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return window (vector) != nullptr && page().findTile (vector) == nullptr; }));
    EXPECT_EQ (placesShowing (vector), 1);

    click (inspector().getGraphButton (vector));
    EXPECT_TRUE (pumpUntil ([&] { return window (vector) == nullptr; }));
    EXPECT_EQ (placesShowing (vector), 0);
}

// OPEN on the top tile of the inspector's stack: the tile below moves up and its OPEN comes to lie under
// the pointer. A second click there, with the pointer not moved, reaches no button; once the pointer has
// moved on, that OPEN takes clicks again. The test moves the display's pointer (it runs alone) and puts it
// back where it was.
TEST_F (GraphWindowState, AClickWhereOpenWasDoesNotDetachTheTileThatMovedThere)
{
    const brisolan::test::ScopedRestore pointerBack ([start = juce::Desktop::getMousePosition()] { juce::Desktop::setMousePosition (start); });
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/></GraphLayout>", nullptr);
    openEditor ({ 1400, 900 }, false);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->setTopLeftPosition ({ 0, 0 });
    ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));

    auto& first = inspector().findTile (GraphKind::vectorscope)->getOpenButton();
    const auto spot = editor->getLocalArea (&first, first.getLocalBounds()).getCentre();
    juce::Desktop::setMousePosition (editor->localPointToGlobal (spot));
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getMousePosition() == editor->localPointToGlobal (spot); }));

    click (first);
    ASSERT_NE (window (GraphKind::vectorscope), nullptr);
    auto* moved = inspector().findTile (GraphKind::polar_sample);
    ASSERT_NE (moved, nullptr);
    ASSERT_TRUE (editor->getLocalArea (&moved->getOpenButton(), moved->getOpenButton().getLocalBounds()).contains (spot))
        << "the next tile's OPEN lies under the pointer";

    const auto buttonAtSpot = [&] { return dynamic_cast<juce::Button*> (editor->getComponentAt (spot)); };
    EXPECT_EQ (buttonAtSpot(), nullptr);
    if (auto* button = buttonAtSpot())
        click (*button);
    EXPECT_EQ (window (GraphKind::polar_sample), nullptr);
    EXPECT_NE (inspector().findTile (GraphKind::polar_sample), nullptr);

    juce::Desktop::setMousePosition (editor->localPointToGlobal (spot + juce::Point<int> (0, 60)));
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getMousePosition() != editor->localPointToGlobal (spot); }));
    EXPECT_EQ (buttonAtSpot(), &moved->getOpenButton());

    DetachedWindows::close (*processor, GraphKind::vectorscope);
    editor->removeFromDesktop();
}
