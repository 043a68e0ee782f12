#include "platform/WindowPlacement.h"
#include "support/MessagePump.h"
#include "support/ScopedNoDisplays.h"
#include "support/Screenshots.h"
#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/windows/DetachedGraphWindow.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/visualisation/windows/WindowRectangles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace graph_test;

// Where graph windows open: over the editor's window and beside one another, never hiding one another
// whole, in the order a user opens them; and with the desktop reporting no display, at the default place.
namespace
{
const GraphKind everyKind[] = { GraphKind::vectorscope, GraphKind::polar_sample, GraphKind::polar_level, GraphKind::spectrum,
                                GraphKind::spectrogram, GraphKind::waveform, GraphKind::metering, GraphKind::loudness };

// The size each window opens at, on a display with room for it.
juce::Point<int> openingSize (GraphKind kind)
{
    switch (kind)
    {
        case GraphKind::spectrum:    return { 532, 400 };
        case GraphKind::spectrogram: return { 900, 560 };
        case GraphKind::waveform:    return { 800, 400 };
        case GraphKind::metering:    return { 335, 370 };
        case GraphKind::loudness:    return { 580, 300 };
        case GraphKind::vectorscope:
        case GraphKind::polar_sample:
        case GraphKind::polar_level:
        case GraphKind::mobile:
        default:                     return { 800, 600 };
    }
}

class DetachedWindowPlacement : public ::testing::Test
{
protected:
    DetachedWindowPlacement() { brisolan::test::prepareX11ForWindows(); }

    ~DetachedWindowPlacement() override
    {
        for (auto kind : everyKind)
            DetachedWindows::close (*processor, kind);
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();
        editor.reset();
        processor.reset();
        pumpMessages();
    }

    // The editor in a desktop window of its own at the screen's top-left corner, away from its centre.
    void openEditor (juce::Point<int> size, bool graphsRoute)
    {
        editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, state);
        editor->setBounds (0, 0, size.x, size.y);
        if (graphsRoute)
            editor->setGraphPanelVisible (true);
        else
            editor->setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        editor->setRightColumnOpen (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        editor->setTopLeftPosition ({ 0, 0 });
        pumpMessages();
    }

    GraphPanel& page() { return *dynamic_cast<GraphPanel*> (editor->findWorkspaceChild ("graphPanel")); }
    GraphPanel& inspector() { return dynamic_cast<GraphInspectorPanel*> (editor->findWorkspaceChild ("graphInspectorPanel"))->getGraphPanel(); }
    juce::TopLevelWindow* window (GraphKind kind) { return DetachedWindows::find (*processor, kind); }
    bool showing (GraphKind kind) { return window (kind) != nullptr && window (kind)->isVisible(); }

    // Clicks the graph buttons of the panel in turn; the bounds of the windows that opened, in that order.
    std::vector<juce::Rectangle<int>> clickInTurn (GraphPanel& panel, std::initializer_list<GraphKind> kinds, std::vector<GraphKind>& opened)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (auto kind : kinds)
        {
            panel.getGraphButton (kind).triggerClick();
            pumpMessages();
            if (showing (kind))
            {
                opened.push_back (kind);
                bounds.push_back (window (kind)->getBounds());
            }
        }
        return bounds;
    }

    // The editor and the windows over it, as the screen shows them, for a person to look at.
    void saveDesktopPicture (const std::vector<GraphKind>& opened, const juce::String& name)
    {
        auto area = editor->getScreenBounds();
        for (auto kind : opened)
            area = area.getUnion (window (kind)->getBounds());
        juce::Image picture (juce::Image::RGB, area.getRight(), area.getBottom(), true);
        juce::Graphics g (picture);
        g.drawImageAt (editor->createComponentSnapshot (editor->getLocalBounds()), editor->getScreenX(), editor->getScreenY());
        for (auto kind : opened)
        {
            auto* w = window (kind);
            g.drawImageAt (w->createComponentSnapshot (w->getLocalBounds()), w->getX(), w->getY());
            g.setColour (juce::Colours::white);
            g.drawRect (w->getBounds(), 2);
            g.drawText (w->getName(), w->getBounds().removeFromTop (24).reduced (6, 0), juce::Justification::centredLeft);
        }
        brisolan::test::saveScreenshotImage (picture, name);
    }

    void expectNearTheEditor (const std::vector<GraphKind>& opened)
    {
        const auto editorBounds = editor->getScreenBounds();
        for (auto kind : opened)
            EXPECT_TRUE (editorBounds.contains (window (kind)->getBounds().getCentre()))
                << window (kind)->getName() << " at " << window (kind)->getBounds().toString() << ", the editor at " << editorBounds.toString();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<IXENLimiterAudioProcessorEditorV2> editor;
};
} // namespace

// The order beside the limiter panel at 960 x 780, where the inspector is full with two graphs:
// LOUD, then WAVEFORM, then METERING open as windows over the editor, and none hides another.
TEST_F (DetachedWindowPlacement, LoudThenWaveformThenMeteringOpenOverTheEditorNoneHidingAnother)
{
    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/></GraphLayout>", nullptr);
    openEditor ({ 960, 780 }, false);

    std::vector<GraphKind> opened;
    const auto bounds = clickInTurn (inspector(), { GraphKind::loudness, GraphKind::waveform, GraphKind::metering }, opened);
    ASSERT_EQ (opened, (std::vector<GraphKind> { GraphKind::loudness, GraphKind::waveform, GraphKind::metering }));
    EXPECT_TRUE (window_test::noneHidesAnother (bounds));
    expectNearTheEditor (opened);
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ (bounds[i].getBottomRight() - bounds[i].getPosition(), openingSize (opened[i])) << (int) opened[i];
    saveDesktopPicture (opened, "placement_split_loud_waveform_metering_960x780");
}

// Every graph asked for in turn: those that do not fit open as windows (on the graph page at 960 x 780
// from the sixth graph on, beside the limiter panel from the third), each over the editor, none hiding
// another.
TEST_F (DetachedWindowPlacement, GraphsThatDoNotFitOpenOverTheEditorNoneHidingAnother)
{
    struct Case { const char* name; bool graphsRoute; };
    for (const auto c : { Case { "page", true }, Case { "split", false } })
    {
        SCOPED_TRACE (c.name);
        openEditor ({ 960, 780 }, c.graphsRoute);
        auto& panel = c.graphsRoute ? page() : inspector();

        std::vector<GraphKind> opened;
        const auto bounds = clickInTurn (panel, { GraphKind::vectorscope, GraphKind::polar_sample, GraphKind::polar_level, GraphKind::spectrum,
                                                  GraphKind::spectrogram, GraphKind::waveform, GraphKind::metering, GraphKind::loudness },
                                         opened);
        EXPECT_GE (opened.size(), c.graphsRoute ? 2u : 5u);
        EXPECT_TRUE (window_test::noneHidesAnother (bounds));
        expectNearTheEditor (opened);
        saveDesktopPicture (opened, juce::String ("placement_all_graphs_") + c.name + "_960x780");

        for (auto kind : everyKind)
            DetachedWindows::closeAndTurnOff (*processor, kind);
        editor->removeFromDesktop();
        editor.reset();
        pumpMessages();
    }
}

// A window's title is the name its graph button shows, in each language.
TEST_F (DetachedWindowPlacement, AWindowIsTitledAsItsGraphButtonInEveryLanguage)
{
    openEditor ({ 2550, 1500 }, true);
    for (int language = 0; language < LocaleStrings::numLanguages; ++language)
    {
        LocaleStrings::setLanguageForAllParams (state, language);
        brisolan::test::pumpMessages();
        for (auto kind : everyKind)
        {
            const auto shown = page().getGraphButton (kind).getButtonText();
            ASSERT_TRUE (shown.isNotEmpty());
            auto* w = DetachedWindows::open (*processor, kind);
            ASSERT_NE (w, nullptr);
            EXPECT_EQ (w->getName(), shown) << "language " << language << ", kind " << (int) kind;
            DetachedWindows::closeAndTurnOff (*processor, kind);
        }
    }
    LocaleStrings::setLanguageForAllParams (state, 0);
}

// The desktop reports no display: every graph window opens, alone at the default place and its own
// size, and together stepped down and to the right, none hiding another. A click on a graph button that
// opens a window, the way the fault was met, opens it too.
TEST_F (DetachedWindowPlacement, EveryGraphWindowOpensWhileTheDesktopReportsNoDisplay)
{
    brisolan::test::ScopedNoDisplays noDisplays;
    ASSERT_TRUE (juce::Desktop::getInstance().getDisplays().displays.isEmpty());

    for (auto kind : everyKind)
    {
        auto* w = DetachedWindows::open (*processor, kind);
        ASSERT_NE (w, nullptr) << (int) kind;
        EXPECT_TRUE (w->isVisible());
        EXPECT_EQ (w->getBounds(), juce::Rectangle<int> (WindowPlacement::defaultTopLeft.x, WindowPlacement::defaultTopLeft.y,
                                                         openingSize (kind).x, openingSize (kind).y))
            << (int) kind;
        DetachedWindows::close (*processor, kind);
    }

    std::vector<juce::Rectangle<int>> bounds;
    for (auto kind : everyKind)
        bounds.push_back (DetachedWindows::open (*processor, kind)->getBounds());
    EXPECT_TRUE (window_test::noneHidesAnother (bounds));
    for (auto kind : everyKind)
        DetachedWindows::closeAndTurnOff (*processor, kind);

    state.state.setProperty ("graph_layout_split",
                             "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"polar_sample\"/></GraphLayout>", nullptr);
    editor = std::make_unique<IXENLimiterAudioProcessorEditorV2> (*processor, state);
    editor->setBounds (0, 0, 960, 780);
    editor->setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
    editor->setRightColumnOpen (true);
    pumpMessages();
    inspector().getGraphButton (GraphKind::loudness).triggerClick();
    pumpMessages();
    ASSERT_TRUE (showing (GraphKind::loudness));
    EXPECT_EQ (window (GraphKind::loudness)->getPosition(), WindowPlacement::defaultTopLeft);
    saveScreenshot (*window (GraphKind::loudness), "placement_no_display_loudness");
}
