#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/windows/DetachedWindows.h"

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
        pumpMessages();
        EXPECT_NE (DetachedWindows::find (*processor, GraphKind::metering), nullptr);
        state.getParameter ("meteringWindowButton")->setValueNotifyingHost (0.0f);
        pumpMessages();
        EXPECT_EQ (DetachedWindows::find (*processor, GraphKind::metering), nullptr);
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

// The graph page beside the split column at the default and the largest size: tiles never overlap each
// other or the arrangement picker, and at the largest size every tile keeps its kind's minimum.
TEST (EditorGraphSlot, GraphPageWithTheSplitColumnAtTheDefaultAndLargestSizes)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = processor->getParameterTree();
    state.state.setProperty ("graph_layout_full",
                             "<GraphLayout><Graph kind=\"spectrogram\"/><Graph kind=\"spectrum\"/><Graph kind=\"waveform\"/></GraphLayout>", nullptr);
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"spectrum\"/><Graph kind=\"vectorscope\"/></GraphLayout>", nullptr);

    for (const auto size : { juce::Point<int> { 960, 780 }, juce::Point<int> { 2550, 2040 } })
    {
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, size.x, size.y);
        editor.setGraphPanelVisible (true);
        editor.setRightColumnOpen (true);
        pumpMessages();

        auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
        auto* inspector = dynamic_cast<GraphInspectorPanel*> (editor.findWorkspaceChild ("graphInspectorPanel"));
        ASSERT_NE (page, nullptr);
        ASSERT_NE (inspector, nullptr);
        ASSERT_TRUE (inspector->isVisible()) << size.toString();

        for (auto* panel : { page, &inspector->getGraphPanel() })
        {
            ASSERT_FALSE (panel->getTiles().empty()) << size.toString();
            std::vector<juce::Rectangle<int>> taken;

            if (auto* picker = panel->getMacroPicker(); picker != nullptr && picker->isVisible())
                taken.push_back (picker->getBounds());

            for (auto& tile : panel->getTiles())
            {
                for (const auto& other : taken)
                    EXPECT_FALSE (tile->getBounds().intersects (other)) << size.toString();
                taken.push_back (tile->getBounds());
            }

            if (size.x == 2550)
            {
                for (const auto& tile : panel->getLayoutResult().tiles)
                    EXPECT_FALSE (tile.belowMinimum) << size.toString() << " kind " << (int) tile.kind;
            }
        }

        saveScreenshot (editor, "editor_graph_page_split_" + juce::String (size.x) + "x" + juce::String (size.y));
    }

    processor.reset();
    pumpMessages();
}
