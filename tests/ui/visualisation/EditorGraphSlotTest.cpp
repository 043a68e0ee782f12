#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/fft/FFTComponent.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"
#include "ui/visualisation/waveform/WaveformPeakTableComponent.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/locale/LocaleManager.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

using namespace graph_test;

// The editor's graph page is a full-mode graph panel driven by "nav1_button", its inspector a split-mode
// panel; a layout stored in the state shows up as tiles when the editor opens, and the editor's window
// buttons open windows when their parameters change.
TEST (EditorGraphSlot, GraphPageAndInspectorAreGraphPanels)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_full",
                             "<GraphLayout><Graph kind=\"spectrogram\"/><Graph kind=\"metering\"/><Graph kind=\"spectrum\"/></GraphLayout>", nullptr);

    {
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, 1400, 900);
        editor.setGraphPanelVisible (true);
        pumpMessages();

        auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (page->isVisible());
        EXPECT_EQ (page->getLayoutState().mode, GraphLayout::full);
        EXPECT_EQ (page->getTiles().size(), 3u);
        EXPECT_TRUE (page->areGraphsActive());
        ASSERT_NE (dynamic_cast<GraphInspectorPanel*> (editor.findWorkspaceChild ("graphInspectorPanel")), nullptr);
        saveScreenshot (editor, "editor_graph_page");

        state.getParameter ("meteringWindowButton")->setValueNotifyingHost (1.0f);
        EXPECT_TRUE (pumpUntil ([&] { return DetachedWindows::find (*processor, GraphKind::metering) != nullptr; }));
        state.getParameter ("meteringWindowButton")->setValueNotifyingHost (0.0f);
        EXPECT_TRUE (pumpUntil ([&] { return DetachedWindows::find (*processor, GraphKind::metering) == nullptr; }));
    }

    // Windows outlive the editor; without an editor a parameter change opens nothing.
    DetachedWindows::open (*processor, GraphKind::waveform);
    state.getParameter ("spectrumButton")->setValueNotifyingHost (1.0f);
    pumpMessages();
    EXPECT_NE (DetachedWindows::find (*processor, GraphKind::waveform), nullptr);
    EXPECT_EQ (DetachedWindows::find (*processor, GraphKind::spectrum), nullptr);
    processor.reset();
    pumpMessages();
}

// Adding a graph to the page beside the split column, or taking it away again, lays the editor out at
// once: the page takes the width its graphs need without waiting for a resize. (The column keeps the
// width it gave up, as after a resize, so taking the graph away need not give the page its old width.)
TEST (EditorGraphSlot, GraphPageWidthFollowsTheGraphsShown)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_full", "<GraphLayout><Graph kind=\"spectrum\"/></GraphLayout>", nullptr);
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"spectrum\"/><Graph kind=\"vectorscope\"/></GraphLayout>", nullptr);

    {
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, 960, 780);
        editor.setGraphPanelVisible (true);
        editor.setRightColumnOpen (true);
        pumpMessages();

        auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
        ASSERT_NE (page, nullptr);
        const auto alone = page->getBounds();

        // The bounds a fresh layout gives the page: the width the editor reserves for its graphs now.
        const auto laidOutAgain = [&]
        {
            editor.resized();
            return page->getBounds();
        };

        page->getGraphButton (GraphKind::vectorscope).triggerClick();
        pumpMessages();
        ASSERT_NE (page->findTile (GraphKind::vectorscope), nullptr);
        const auto withVectorscope = page->getBounds();
        saveScreenshot (editor, "editor_graph_page_split_graph_added");
        EXPECT_GT (withVectorscope.getWidth(), alone.getWidth());
        EXPECT_EQ (withVectorscope, laidOutAgain());

        page->getGraphButton (GraphKind::vectorscope).triggerClick();
        pumpMessages();
        ASSERT_EQ (page->findTile (GraphKind::vectorscope), nullptr);
        EXPECT_EQ (page->getBounds(), laidOutAgain());
    }

    processor.reset();
    pumpMessages();
}

namespace
{
// The interactive parts of a tile that a user must be able to see and hit: buttons, drop-downs, sliders,
// and the waveform's peak table (its painted panel), in tile coordinates.
std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> controlsOf (juce::Component& tile)
{
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> controls;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible() || child->getBounds().isEmpty())
                continue;
            const auto inTile = tile.getLocalArea (child->getParentComponent(), child->getBounds());
            if (auto* table = dynamic_cast<WaveformPeakTableComponent*> (child))
                controls.emplace_back (child, tile.getLocalArea (table, table->getToggleArea()));
            else if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr
                     || dynamic_cast<juce::Slider*> (child) != nullptr)
                controls.emplace_back (child, inTile);
            visit (*child);
        }
    };
    visit (tile);
    return controls;
}

bool nested (juce::Component* a, juce::Component* b) { return a->isParentOf (b) || b->isParentOf (a); }

// No control of the tile lies outside it or over another control.
void expectControlsApart (GraphPanel::GraphTile& tile, const juce::String& name)
{
    const auto controls = controlsOf (tile);
    for (size_t i = 0; i < controls.size(); ++i)
    {
        EXPECT_TRUE (tile.getLocalBounds().contains (controls[i].second))
            << name << " " << controls[i].first->getName() << " " << controls[i].second.toString() << " in kind " << (int) tile.getKind();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_TRUE (nested (controls[i].first, controls[j].first) || ! controls[i].second.intersects (controls[j].second))
                << name << " kind " << (int) tile.getKind() << ": " << controls[i].second.toString() << " / " << controls[j].second.toString();
    }
}

template <typename View>
std::vector<View*> viewsIn (juce::Component& root)
{
    std::vector<View*> views;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* view = dynamic_cast<View*> (&c); view != nullptr && c.isVisible())
            views.push_back (view);
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
    return views;
}
} // namespace

// The graph page alone and beside the split column, from the smallest to the largest editor: tiles never
// overlap each other or the arrangement picker, no tile lays one control over another or outside itself,
// no two axis labels touch, every tile keeps its kind's minimum width, and where the editor has the room
// every tile keeps its whole minimum size. The page's layout holds a band height frozen while the page
// was small, as adding a graph at the default size stores it.
TEST (EditorGraphSlot, GraphPagesAtEveryEditorSize)
{
    brisolan::test::prepareX11ForWindows();
    WaveformGraphBuilder::registerBuilder();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_full",
                             "<GraphLayout><Graph kind=\"spectrogram\"/><Graph kind=\"spectrum\"/><Graph kind=\"waveform\"/>"
                             "<Divider macro=\"hero-column-bands\" id=\"bandHeight\" px=\"338\"/></GraphLayout>", nullptr);
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"spectrum\"/><Graph kind=\"vectorscope\"/></GraphLayout>", nullptr);

    struct Case { juce::Point<int> size; bool split; bool minimumsFit; };
    const Case cases[] = {
        { { 900, 560 }, true, false },   { { 900, 560 }, false, false },
        { { 960, 780 }, true, false },   { { 960, 780 }, false, true },
        { { 1400, 900 }, true, true },   { { 1400, 900 }, false, true },
        { { 2550, 2040 }, true, true },  { { 2550, 2040 }, false, true },
    };

    for (const auto& c : cases)
    {
        const auto name = c.size.toString() + (c.split ? " split" : " page");
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, c.size.x, c.size.y);
        editor.setGraphPanelVisible (true);
        editor.setRightColumnOpen (c.split);
        pumpMessages();
        saveScreenshot (editor, "editor_graph_page_" + juce::String (c.split ? "split_" : "alone_") + juce::String (c.size.x) + "x" + juce::String (c.size.y));

        auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
        auto* inspector = dynamic_cast<GraphInspectorPanel*> (editor.findWorkspaceChild ("graphInspectorPanel"));
        ASSERT_NE (page, nullptr);
        ASSERT_NE (inspector, nullptr);
        ASSERT_EQ (inspector->isVisible(), c.split) << name;

        std::vector<GraphPanel*> panels { page };
        if (c.split)
            panels.push_back (&inspector->getGraphPanel());

        for (auto* panel : panels)
        {
            ASSERT_FALSE (panel->getTiles().empty()) << name;
            std::vector<juce::Rectangle<int>> taken;

            if (auto* picker = panel->getMacroPicker(); picker != nullptr && picker->isVisible())
                taken.push_back (picker->getBounds());

            for (auto& tile : panel->getTiles())
            {
                for (const auto& other : taken)
                    EXPECT_FALSE (tile->getBounds().intersects (other)) << name;
                taken.push_back (tile->getBounds());

                expectControlsApart (*tile, name);
            }

            for (auto* fft : viewsIn<FFTComponent> (*panel))
            {
                const auto labels = fft->axisLabels (fft->getPlotBounds());
                for (size_t i = 0; i < labels.size(); ++i)
                    for (size_t j = i + 1; j < labels.size(); ++j)
                        EXPECT_FALSE (labels[i].textBox.intersects (labels[j].textBox)) << name << " " << labels[i].text << " / " << labels[j].text;
            }

            for (const auto& tile : panel->getLayoutResult().tiles)
            {
                const auto minimum = GraphSizeSpecs::minimumSize (tile.kind);
                EXPECT_GE (tile.bounds.w, minimum.w) << name << " kind " << (int) tile.kind;
                if (c.minimumsFit)
                {
                    EXPECT_FALSE (tile.belowMinimum) << name << " kind " << (int) tile.kind;
                }
            }
        }

        // The spectrogram takes no more height than it can use while a tile beside it is below its
        // preferred height.
        if (c.minimumsFit)
        {
            const auto& tiles = page->getLayoutResult().tiles;
            const auto beyondUse = [] (const GraphLayout::TileOut& t)
            {
                const auto useful = GraphSizeSpecs::maxUsefulHeight (t.kind, t.bounds.w);
                return useful > 0 && t.bounds.h > useful;
            };
            const auto belowPreferred = [] (const GraphLayout::TileOut& t) { return t.bounds.h < GraphSizeSpecs::preferredSize (t.kind).h; };
            const auto spectrogram = std::find_if (tiles.begin(), tiles.end(), [] (const auto& t) { return t.kind == GraphKind::spectrogram; });
            ASSERT_NE (spectrogram, tiles.end()) << name;
            EXPECT_FALSE (beyondUse (*spectrogram) && std::any_of (tiles.begin(), tiles.end(), belowPreferred)) << name;
        }
    }

    processor.reset();
    pumpMessages();
}

namespace
{
juce::Rectangle<int> inEditor (juce::Component& editor, juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()); }

// Whether a graph button draws its label whole: a pill's label takes the whole pill at its own height; one
// with a disc fits its label, down to 9 px, into the pill less the disc.
bool showsItsWholeLabel (juce::Button& button)
{
    const auto text = button.getButtonText();
    if (dynamic_cast<HorizontalButtonWToggle*> (&button) != nullptr)
        return juce::Font (9.0f, juce::Font::bold).getStringWidthFloat (text) <= (float) button.getWidth() - 36.0f;
    return juce::Font (10.5f, juce::Font::bold).getStringWidthFloat (text) <= (float) button.getWidth();
}
} // namespace

// Five graphs in the inspector beside the limiter panel and beside the graph page, from the smallest to the
// largest editor, with the meters in a row and in a column: every tile shown keeps its kind's minimum size,
// lies clear of the meters and of the other tiles and keeps its controls apart; what does not fit is left
// out, not squeezed, and stays chosen.
TEST (EditorGraphSlot, FiveGraphsBesideTheWorkspaceKeepTheirMinimumsOrStayOut)
{
    brisolan::test::prepareX11ForWindows();
    WaveformGraphBuilder::registerBuilder();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_full", "<GraphLayout><Graph kind=\"spectrum\"/></GraphLayout>", nullptr);
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/><Graph kind=\"spectrum\"/>"
                             "<Graph kind=\"metering\"/><Graph kind=\"loudness\"/></GraphLayout>", nullptr);
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 }, { 1400, 900 }, { 2550, 2040 } };

    for (const auto size : sizes)
    {
        for (const auto graphsRoute : { false, true })
        {
            for (const auto meterColumn : { false, true })
            {
                const auto name = size.toString() + (graphsRoute ? " beside the graph page" : " beside the limiter") + (meterColumn ? ", meter column" : "");
                IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
                editor.setBounds (0, 0, size.x, size.y);
                if (graphsRoute)
                    editor.setGraphPanelVisible (true);
                else
                    editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
                editor.setRightColumnOpen (true);
                if (meterColumn)
                    editor.toggleDriveRowLayout();
                pumpMessages();
                saveScreenshot (editor, "split_five_graphs_" + juce::String (graphsRoute ? "page_" : "limiter_") + (meterColumn ? "column_" : "")
                                            + juce::String (size.x) + "x" + juce::String (size.y));

                auto* inspector = dynamic_cast<GraphInspectorPanel*> (editor.findWorkspaceChild ("graphInspectorPanel"));
                ASSERT_NE (inspector, nullptr) << name;
                ASSERT_TRUE (inspector->isVisible()) << name;
                auto& panel = inspector->getGraphPanel();
                const auto& result = panel.getLayoutResult();
                if (size.y >= 780)
                {
                    EXPECT_FALSE (result.tiles.empty()) << name;
                }
                EXPECT_EQ (result.tiles.size() + result.hidden.size(), 5u) << name;
                // The graph page keeps the width its own graph needs beside them.
                if (graphsRoute)
                {
                    auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
                    ASSERT_NE (page, nullptr) << name;
                    EXPECT_TRUE (page->getLayoutResult().hidden.empty()) << name;
                    EXPECT_NE (page->getLayoutResult().findTile (GraphKind::spectrum), nullptr) << name;
                }
                EXPECT_EQ (panel.getLayoutState().graphs.size(), 5u) << name;

                std::vector<juce::Rectangle<int>> taken;
                for (auto* meters : { static_cast<juce::Component*> (editor.getMeterRow()), static_cast<juce::Component*> (editor.getMeterContainer()) })
                    if (meters->isVisible())
                        taken.push_back (meters->getBounds());

                for (auto& tile : panel.getTiles())
                {
                    const auto* placed = result.findTile (tile->getKind());
                    ASSERT_EQ (tile->isVisible(), placed != nullptr) << name << " kind " << (int) tile->getKind();
                    if (placed == nullptr)
                        continue;
                    const auto minimum = GraphSizeSpecs::minimumSize (tile->getKind());
                    EXPECT_GE (tile->getWidth(), minimum.w) << name << " kind " << (int) tile->getKind();
                    EXPECT_GE (tile->getHeight(), minimum.h) << name << " kind " << (int) tile->getKind();
                    EXPECT_TRUE (panel.getLocalBounds().contains (tile->getBounds())) << name << " kind " << (int) tile->getKind();

                    const auto bounds = inEditor (editor, *tile);
                    for (const auto& other : taken)
                        EXPECT_FALSE (bounds.intersects (other)) << name << " kind " << (int) tile->getKind() << " " << bounds.toString() << " / " << other.toString();
                    taken.push_back (bounds);

                    expectControlsApart (*tile, name);
                }
            }
        }
    }

    processor.reset();
    pumpMessages();
}

// The graph buttons beside the limiter panel and beside the graph page at the default size show their
// labels whole in every language, the loudness button's beside its disc.
TEST (EditorGraphSlot, GraphButtonsShowTheirWholeLabelsInEveryLanguage)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"spectrum\"/><Graph kind=\"loudness\"/></GraphLayout>", nullptr);
    const juce::StringArray languages { "en", "ru", "jp", "pt", "de", "es", "fr" };

    for (const auto graphsRoute : { false, true })
    {
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, 960, 780);
        if (graphsRoute)
            editor.setGraphPanelVisible (true);
        else
            editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        editor.setRightColumnOpen (true);
        pumpMessages();

        auto* inspector = dynamic_cast<GraphInspectorPanel*> (editor.findWorkspaceChild ("graphInspectorPanel"));
        ASSERT_NE (inspector, nullptr);
        std::vector<GraphPanel*> panels { &inspector->getGraphPanel() };
        if (graphsRoute)
            panels.push_back (dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel")));

        for (int language = 0; language < languages.size(); ++language)
        {
            brisolan::test::setPlain (state, "current_language", (float) language);
            ASSERT_TRUE (pumpUntil ([&] { return LocaleManager::getInstance().getCurrentLanguage() == languages[language]; })) << languages[language];
            pumpMessages();
            if (language == 4)
                saveScreenshot (editor, juce::String ("split_graph_buttons_de_") + (graphsRoute ? "page" : "limiter"));

            for (auto* panel : panels)
            {
                // Expanded, every button shows; collapsed, those of the graphs shown.
                for (const auto collapse : { false, true })
                {
                    if (panel->getSelectorBar().isCollapsed() != collapse)
                        panel->getSelectorBar().getCollapseButton().triggerClick();
                    pumpMessages();
                    for (int k = 0; k < (int) GraphKind::mobile; ++k)
                    {
                        auto& button = panel->getGraphButton ((GraphKind) k);
                        if (button.isVisible())
                        {
                            EXPECT_TRUE (showsItsWholeLabel (button))
                                << languages[language] << (graphsRoute ? " page" : " limiter") << (panel == panels.front() ? " inspector " : " page ")
                                << button.getButtonText() << " in " << button.getWidth() << " px";
                        }
                    }
                }
            }
        }
        brisolan::test::setPlain (state, "current_language", 0.0f);
        pumpUntil ([&] { return LocaleManager::getInstance().getCurrentLanguage() == "en"; });
    }

    processor.reset();
    pumpMessages();
}
