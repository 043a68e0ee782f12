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
