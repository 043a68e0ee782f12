#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"
#include "support/ScopedRestore.h"
#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/visualisation/windows/WindowRectangles.h"

#include <gtest/gtest.h>

#include <optional>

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
        brisolan::test::pumpMessages();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<IXENLimiterAudioProcessorEditorV2> editor;
};
} // namespace

// Beside the limiter panel the inspector is full with two graphs: WAVEFORM, METERING and LOUD open as
// windows, none hiding another, their buttons light while the windows show, and a second click closes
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

    // None of the three hides another, whichever lies on top.
    EXPECT_TRUE (window_test::noneHidesAnother ({ window (GraphKind::waveform)->getBounds(), window (GraphKind::metering)->getBounds(),
                                                  window (GraphKind::loudness)->getBounds() }));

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

namespace
{
// Moves the display's pointer to a spot of the window and waits for the mouse move that says it is there,
// moving it again should the window have moved meanwhile.
class PointerMover : private juce::MouseListener
{
public:
    explicit PointerMover (juce::Component& windowToUse) : window (windowToUse) { window.addMouseListener (this, true); }
    ~PointerMover() override { window.removeMouseListener (this); }

    // Through a point 20 px away: a pointer already resting there would send no move.
    bool moveTo (juce::Point<int> spot)
    {
        return brisolan::test::movePointer (window.localPointToGlobal (spot + juce::Point<int> (20, 20))) && moveStraightTo (spot);
    }

    // From where it rests, straight there.
    bool moveStraightTo (juce::Point<int> spot)
    {
        arrivedAt.reset();

        std::optional<juce::Point<int>> movedTo;
        return brisolan::test::pumpUntil ([&]
        {
            if (arrivedAt == spot)
                return true;

            if (const auto target = window.localPointToGlobal (spot); movedTo != target)
            {
                brisolan::test::movePointer (target);
                movedTo = target;
            }

            return false;
        });
    }

private:
    void mouseMove (const juce::MouseEvent& e) override { arrivedAt = e.getEventRelativeTo (&window).getPosition(); }
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }

    juce::Component& window;
    std::optional<juce::Point<int>> arrivedAt;
};
} // namespace

// OPEN on the top tile of the inspector's stack: the tile below moves up and its OPEN comes to lie under
// the pointer. The second click of a double click there, with the pointer not moved, reaches no button;
// once the pointer has moved at all, or the double-click time has passed (on the message thread's clock),
// that OPEN takes clicks again. The test moves the display's pointer (it runs alone) and puts it back where
// it was.
TEST_F (GraphWindowState, AClickWhereOpenWasDoesNotDetachTheTileThatMovedThere)
{
    const juce::Rectangle<int> editorArea { 0, 0, 1400, 900 };
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr || ! display->totalArea.contains (editorArea))
        GTEST_SKIP() << "the display (" << (display != nullptr ? display->totalArea.toString() : juce::String ("none"))
                     << ") is smaller than the editor (" << editorArea.toString() << "): the pointer cannot reach the spot";

    const brisolan::test::ScopedRestore pointerBack ([start = juce::Desktop::getMousePosition()] { brisolan::test::movePointer (start); });
    brisolan::test::ManualPacerClock clock;
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/><Graph kind=\"polar_level\"/></GraphLayout>",
                             nullptr);
    openEditor (editorArea.getBottomRight(), false);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->setTopLeftPosition (editorArea.getPosition());
    ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));

    auto& first = inspector().findTile (GraphKind::vectorscope)->getOpenButton();
    const auto spot = editor->getLocalArea (&first, first.getLocalBounds()).getCentre();
    PointerMover pointer (*editor);
    ASSERT_TRUE (pointer.moveTo (spot));

    click (first);
    ASSERT_NE (window (GraphKind::vectorscope), nullptr);
    auto* moved = inspector().findTile (GraphKind::polar_sample);
    ASSERT_NE (moved, nullptr);
    ASSERT_TRUE (editor->getLocalArea (&moved->getOpenButton(), moved->getOpenButton().getLocalBounds()).contains (spot))
        << "the next tile's OPEN lies under the pointer";

    const auto buttonAt = [&] (juce::Point<int> at) { return dynamic_cast<juce::Button*> (editor->getComponentAt (at)); };
    EXPECT_EQ (buttonAt (spot), nullptr);
    if (auto* button = buttonAt (spot))
        click (*button);
    EXPECT_EQ (window (GraphKind::polar_sample), nullptr);
    EXPECT_NE (inspector().findTile (GraphKind::polar_sample), nullptr);

    const auto nudged = spot + juce::Point<int> (0, 1);
    ASSERT_TRUE (pointer.moveStraightTo (nudged));
    EXPECT_EQ (buttonAt (nudged), &moved->getOpenButton()) << "a pointer moved by a pixel clicks again";

    // The pointer stays: the next OPEN to move under it takes a click once a double click could no longer be.
    click (moved->getOpenButton());
    ASSERT_NE (window (GraphKind::polar_sample), nullptr);
    auto* third = inspector().findTile (GraphKind::polar_level);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (buttonAt (nudged), nullptr);
    clock.advance (juce::MouseEvent::getDoubleClickTimeout() - 1.0);
    EXPECT_EQ (buttonAt (nudged), nullptr) << "within the double-click time";
    clock.advance (1.0);
    EXPECT_NE (editor->getComponentAt (nudged), &inspector().getClickShield()) << "the double-click time has passed";
    EXPECT_FALSE (inspector().getClickShield().isArmed());

    for (auto kind : { GraphKind::vectorscope, GraphKind::polar_sample })
        DetachedWindows::close (*processor, kind);
    editor->removeFromDesktop();
}

namespace
{
const char* const kindNames[] = { "VECTOR", "P.SAMPLE", "P.LEVEL", "FFT", "SPECTROGRAM", "WAVEFORM", "METERING", "LOUD" };

// Whether a panel's tile of the kind is on the panel where a user sees it: placed, with an area.
bool tileShows (GraphPanel& panel, GraphKind kind)
{
    auto* tile = panel.findTile (kind);
    return tile != nullptr && tile->isVisible() && ! tile->getBounds().isEmpty() && tile->getParentComponent() == &panel;
}

// The kinds whose buttons on the panel are lit, and the kinds that show: in a tile of it or in their window.
struct LitAndShown
{
    juce::StringArray lit, shown;
};

LitAndShown litAndShown (GraphPanel& panel, IXENLimiterAudioProcessor& processor)
{
    LitAndShown result;
    for (int k = 0; k < 8; ++k)
    {
        const auto kind = (GraphKind) k;
        auto* window = DetachedWindows::find (processor, kind);
        if (panel.getGraphButton (kind).getToggleState())
            result.lit.add (kindNames[k]);
        if (tileShows (panel, kind) || (window != nullptr && window->isVisible()))
            result.shown.add (kindNames[k]);
    }
    return result;
}
} // namespace

// A graph window left open when the app quits: the project keeps its window parameter on, but nothing opens
// a window when the editor is built again. The graph's button is then unlit, as its graph shows nowhere, and
// one click shows the graph again (here in its window, as it still does not fit beside the others).
TEST_F (GraphWindowState, AWindowLeftOpenAtQuitLeavesAnUnlitButtonThatOneClickShowsAgain)
{
    editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, state);
    editor->setBounds (0, 0, 960, 780);
    pumpMessages();
    click (*editor->getNavigationPanel()->getCard (NavigationPanel::Card::split));
    ASSERT_TRUE (editor->isRightColumnOpen());
    for (auto kind : { GraphKind::vectorscope, GraphKind::polar_sample, GraphKind::loudness })
        click (inspector().getGraphButton (kind));
    ASSERT_NE (window (GraphKind::loudness), nullptr) << "LOUD does not fit beside the other two";
    ASSERT_TRUE (windowParameter (GraphKind::loudness));

    // Quit: the editor goes, then the state is saved, then the processor goes with its windows.
    editor.reset();
    pumpMessages();
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor.reset();
    pumpMessages();

    processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& reopened = processor->getParameterTree();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (reopened.getParameter ("loudnessWindowButton")->getValue() > 0.5f) << "the project claims the window";
    editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, reopened);
    editor->setBounds (0, 0, 960, 780);
    editor->setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
    pumpMessages();
    ASSERT_TRUE (editor->isRightColumnOpen());
    saveScreenshot (*editor, "graph_window_left_open_at_quit_reopened");

    EXPECT_EQ (window (GraphKind::loudness), nullptr) << "no window opens at start";
    for (auto* panel : { &page(), &inspector() })
    {
        const auto seen = litAndShown (*panel, *processor);
        EXPECT_EQ (seen.lit.joinIntoString (" "), seen.shown.joinIntoString (" ")) << (panel == &page() ? "page" : "inspector");
    }
    EXPECT_FALSE (inspector().getGraphButton (GraphKind::loudness).getToggleState());
    EXPECT_FALSE (reopened.getParameter ("loudnessWindowButton")->getValue() > 0.5f) << "the parameter says what shows";

    click (inspector().getGraphButton (GraphKind::loudness));
    ASSERT_NE (window (GraphKind::loudness), nullptr) << "the first click shows the graph";
    EXPECT_TRUE (window (GraphKind::loudness)->isVisible());
    EXPECT_TRUE (inspector().getGraphButton (GraphKind::loudness).getToggleState());
    EXPECT_TRUE (page().getGraphButton (GraphKind::loudness).getToggleState());
}

// Every graph on at the largest size, then the window made smaller, and under the split column with five
// graphs of its own: at every size each button is lit exactly while its graph shows. A click on a graph left
// out for want of room shows it, in its window, and takes it out of that panel's layout.
TEST_F (GraphWindowState, AButtonIsLitOnlyWhileItsGraphShowsAtEverySize)
{
    struct Step
    {
        juce::Point<int> size;
        bool graphsRoute, split;
        const char* shot;
    };
    const Step steps[] = {
        { { 2550, 2040 }, true, false, "graph_page_eight_graphs_2550x2040" },
        { { 960, 780 }, true, false, "graph_page_eight_graphs_960x780" },
        { { 900, 560 }, true, false, "graph_page_eight_graphs_900x560" },
        { { 1600, 1200 }, true, false, "graph_page_eight_graphs_1600x1200" },
        { { 960, 780 }, true, true, "graph_page_eight_graphs_split_960x780" },
        { { 960, 780 }, false, true, "graph_split_five_graphs_limiter_960x780" },
    };

    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/><Graph kind=\"spectrum\"/>"
                             "<Graph kind=\"metering\"/><Graph kind=\"loudness\"/></GraphLayout>", nullptr);
    editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, state);
    editor->setBounds (0, 0, 2550, 2040);
    editor->setGraphPanelVisible (true);
    pumpMessages();
    for (int k = 0; k < 8; ++k)
        click (page().getGraphButton ((GraphKind) k));
    ASSERT_EQ (page().getLayoutState().graphs.size(), 8u);

    const auto checkEveryButton = [&] (const juce::String& name)
    {
        for (auto* panel : { &page(), &inspector() })
        {
            if (! visibleInEditor (panel))
                continue;
            const auto seen = litAndShown (*panel, *processor);
            EXPECT_EQ (seen.lit.joinIntoString (" "), seen.shown.joinIntoString (" ")) << name << (panel == &page() ? ", page" : ", inspector");
        }
    };

    for (const auto& step : steps)
    {
        const auto name = step.size.toString() + (step.graphsRoute ? " graph page" : " limiter") + (step.split ? " split" : "");
        editor->setBounds (0, 0, step.size.x, step.size.y);
        if (step.graphsRoute)
            editor->setGraphPanelVisible (true);
        else
            editor->setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        editor->setRightColumnOpen (step.split);
        pumpMessages();
        saveScreenshot (*editor, step.shot);
        checkEveryButton (name);
        EXPECT_EQ (page().getLayoutState().graphs.size(), 8u) << name << ": what does not fit stays chosen";
    }

    // A graph that is chosen but left out: its button is unlit, and a click shows the graph in its window.
    const auto clickOneLeftOut = [&] (GraphPanel& panel, const juce::String& name)
    {
        auto left = GraphKind::mobile;
        for (const auto& entry : panel.getLayoutState().graphs)
            if (! tileShows (panel, entry.kind) && left == GraphKind::mobile)
                left = entry.kind;
        ASSERT_NE (left, GraphKind::mobile) << name << ": a graph is left out";
        auto& button = panel.getGraphButton (left);
        EXPECT_FALSE (button.getToggleState()) << name;
        click (button);
        ASSERT_NE (window (left), nullptr) << name << ": the click shows " << kindNames[(int) left];
        EXPECT_TRUE (window (left)->isVisible()) << name;
        EXPECT_TRUE (button.getToggleState()) << name;
        EXPECT_EQ (panel.getLayoutState().findEntry (left), nullptr) << name;
        EXPECT_EQ (placesShowing (left), 1) << name;
        checkEveryButton (name + ", after the click");
    };

    clickOneLeftOut (inspector(), "split beside the limiter");
    editor->setRightColumnOpen (false);
    editor->setGraphPanelVisible (true);
    pumpMessages();
    clickOneLeftOut (page(), "graph page at 960 x 780");
}

