#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/WindowButtonPanel.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

// When the editor closes, each detached window's parameter is left saying whether a window is really
// open, so a project saved afterwards claims no window that is not there.
TEST (WindowButtonPanel, ClosingReconcilesEachWindowParameterWithItsWindow)
{
    if (! brisolan::test::hasDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";

    brisolan::test::prepareX11ForWindows();
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    const auto parameter = [&state] (GraphKind kind) { return state.getParameter (DetachedWindows::buttonParameterFor (kind)); };

    // Claimed open by a loaded project, but no window was ever built for it.
    parameter (GraphKind::loudness)->setValueNotifyingHost (1.0f);

    // Held but hidden: hiding turned its parameter off, and a project loaded while no editor was open
    // turned it on again without showing the window.
    auto* hidden = DetachedWindows::open (*processor, GraphKind::waveform);
    ASSERT_NE (hidden, nullptr);
    hidden->setVisible (false);
    parameter (GraphKind::waveform)->setValueNotifyingHost (1.0f);

    auto panel = std::make_unique<WindowButtonPanel> (state, *processor);
    ASSERT_EQ (DetachedWindows::find (*processor, GraphKind::loudness), nullptr);
    ASSERT_NE (DetachedWindows::open (*processor, GraphKind::metering), nullptr);
    editor_test::pumpMessages();
    ASSERT_EQ (DetachedWindows::find (*processor, GraphKind::waveform), hidden);
    ASSERT_FALSE (hidden->isVisible());
    ASSERT_GT (parameter (GraphKind::waveform)->getValue(), 0.5f);

    panel.reset();
    editor_test::pumpMessages();

    struct Expected
    {
        GraphKind kind;
        float value;
    };

    for (const auto& [kind, value] : { Expected { GraphKind::metering, 1.0f }, Expected { GraphKind::loudness, 0.0f },
                                       Expected { GraphKind::waveform, 0.0f }, Expected { GraphKind::spectrum, 0.0f } })
        EXPECT_FLOAT_EQ (parameter (kind)->getValue(), value) << (int) kind;

    EXPECT_NE (DetachedWindows::find (*processor, GraphKind::metering), nullptr) << "a shown window stays open";
    processor.reset();
    editor_test::pumpMessages();
}
