#include "platform/pacing/Tick.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/graphs/GraphPanel.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/waveform/WaveformComponent.h"
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include "GraphTestSupport.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace graph_test;

namespace
{
class WaveformComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WaveformGraphBuilder::registerBuilder();
        processor->prepareToPlay (48000.0, 512);
        setPlain ("inputLevelingEnabled", 1.0f);
        setPlain ("drive", 6.0f);
        backdrop.setSize (1400, 520);
    }

    void setPlain (const juce::String& id, float value)
    {
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    WaveformComponent& makeView (GraphContentFactory::Host host, juce::Rectangle<int> bounds)
    {
        views.push_back (GraphContentFactory::create (GraphKind::waveform, host, state, *processor));
        auto* view = dynamic_cast<WaveformComponent*> (views.back().get());
        EXPECT_NE (view, nullptr);
        view->getModel().setDrainClock (stillClock);
        backdrop.addAndMakeVisible (*view);
        view->setBounds (bounds);
        return *view;
    }

    // A programme with phrases, accents and a quiet passage: a few tones under a slow envelope with a
    // louder hit every 0.7 s.
    void play (double seconds, const std::function<void()>& afterBlock)
    {
        const int blocks = (int) std::ceil (seconds * 48000.0 / 512.0);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto t = (double) sampleClock++ / 48000.0;
                const auto v = phraseProgrammeSample (t, t > 3.0 && t < 4.2, 0.35);
                block.setSample (0, i, v);
                block.setSample (1, i, v * 0.9f);
            }
            processor->processBlock (block, midi);
            afterBlock();
        }
        tickWhileDraining (*processor, afterBlock);
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::vector<std::unique_ptr<juce::Component>> views;
    int64_t sampleClock = 0;
};
} // namespace

TEST_F (WaveformComponentTest, TileAndWindowViewsDrainTheirOwnCursorsAndEachSeeEveryFrame)
{
    auto& tile = makeView (GraphContentFactory::Host::tile, { 0, 0, 700, 300 });
    auto& window = makeView (GraphContentFactory::Host::window, { 700, 0, 700, 300 });
    EXPECT_EQ (tile.waveformCursor(), 2);
    EXPECT_EQ (tile.adaptCursor(), 3);
    EXPECT_EQ (window.waveformCursor(), 1);
    EXPECT_EQ (window.adaptCursor(), 1);

    play (2.0, [&] { Tick::stepTicksOf (tile); Tick::stepTicksOf (window); });
    const auto columns = (int) (188 * 512 / 1024);
    EXPECT_EQ (tile.getModel().getCount(), columns);
    EXPECT_EQ (window.getModel().getCount(), columns);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (2), 0);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (1), 0);
    EXPECT_EQ (processor->adaptTimelineBuffer.numAvailable (3), 0);

    // Disabled: nothing drains; enabling again skips the backlog.
    tile.setViewEnabled (false);
    play (0.5, [&] { Tick::stepTicksOf (tile); });
    EXPECT_EQ (tile.getModel().getCount(), columns);
    tile.setViewEnabled (true);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (2), 0);
    EXPECT_EQ (tile.getModel().getRecordsInColumn(), 0);
}

// The rings take frames only once a view reads them: a view opened after the programme has run, or after
// another view has closed, shows the programme whole from its opening on.
TEST_F (WaveformComponentTest, ViewsOpenedAfterTheProgrammeRanShowItFromTheirOpening)
{
    const auto columns = (int) (188 * 512 / 1024);
    play (1.0, [] {});
    EXPECT_EQ (waveformBacklog (*processor), 0);

    {
        auto& tile = makeView (GraphContentFactory::Host::tile, { 0, 0, 700, 300 });
        play (2.0, [&] { Tick::stepTicksOf (tile); });
        EXPECT_EQ (tile.getModel().getCount(), columns);
        EXPECT_GT (tile.getModel().getCount(), 0);
    }
    views.clear();

    play (0.5, [] {});
    auto& window = makeView (GraphContentFactory::Host::window, { 700, 0, 700, 300 });
    play (2.0, [&] { Tick::stepTicksOf (window); });
    EXPECT_EQ (window.getModel().getCount(), columns);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (1), 0);
}

TEST_F (WaveformComponentTest, ProgrammeWithAdaptiveLevelingShowsLayersCalloutsAndPeakTable)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 1400, 520 });
    view.setSampleRate (48000.0);
    play (7.0, [&] { Tick::stepTicksOf (view); });

    const auto& model = view.getModel();
    EXPECT_GT (model.getCount(), 300);
    int callouts = 0;
    for (const auto& c : model.getPeakCallouts())
        callouts += c.active ? 1 : 0;
    EXPECT_GE (callouts, 1);
    const auto ranks = view.getPeakTable().computeRanks();
    EXPECT_GT (ranks.longTerm[0], -30.0f);
    EXPECT_GE (ranks.longTerm[0], ranks.longTerm[1]);

    view.repaint();
    saveScreenshot (backdrop, "waveform_tile_programme");

    // Paused and scrolled back: the picture stops following the audio.
    view.getModel().stepBack();
    view.getModel().stepBack();
    EXPECT_TRUE (view.getModel().isPaused());
    const auto countBefore = view.getModel().getCount();
    play (0.5, [&] { Tick::stepTicksOf (view); });
    EXPECT_EQ (view.getModel().getCount(), countBefore);
    saveScreenshot (backdrop, "waveform_tile_paused");
}

TEST_F (WaveformComponentTest, WheelOverTheAxisStripNarrowsTheRangeThroughTheParameter)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 700, 300 });
    EXPECT_FLOAT_EQ (view.getModel().getFloorDb(), -16.0f);
    auto* zone = view.getComponentAt (10, 150);
    ASSERT_NE (zone, nullptr);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -10.0f;
    zone->mouseWheelMove (mouseAt (*zone, { 10, 150 }, { 10, 150 }), wheel);
    pumpMessages();
    const auto expectedValue = WaveformYAxis::wheelValue (2.0, -10.0f);
    EXPECT_NEAR (state.getParameter ("waveform_y_range")->convertFrom0to1 (state.getParameter ("waveform_y_range")->getValue()),
                 expectedValue, 0.01);
    EXPECT_NEAR (view.getModel().getFloorDb(), WaveformYAxis::valueToFloor (expectedValue), 0.1f);
}

TEST_F (WaveformComponentTest, PeakTableCollapsesToItsTab)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 520, 260 });
    view.setSampleRate (48000.0);
    play (3.0, [&] { Tick::stepTicksOf (view); });
    auto& table = view.getPeakTable();
    saveScreenshot (backdrop, "waveform_tile_small");
    const auto area = table.getToggleArea();
    ASSERT_FALSE (area.isEmpty());
    table.mouseDown (mouseAt (table, area.getCentre(), area.getCentre()));
    EXPECT_TRUE (table.isCollapsed());
    saveScreenshot (backdrop, "waveform_tile_table_collapsed");
    EXPECT_EQ (table.getToggleArea(), juce::Rectangle<int> (65, 40, 22, 42));
}

TEST_F (WaveformComponentTest, PeakTableFollowsTheLanguage)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 1400, 520 });
    view.setSampleRate (48000.0);
    play (1.5, [&] { Tick::stepTicksOf (view); });
    auto& table = view.getPeakTable();
    EXPECT_GT (table.computeRanks().shortTerm[0], WaveformPeakTableComponent::noValue) << "the table has peaks to show";
    const auto tablePicture = [&table] { return table.createComponentSnapshot (table.tableArea()); };
    const auto english = tablePicture();

    LocaleStrings::setLanguageForAllParams (state, 4); // German
    table.localeChanged();
    EXPECT_FALSE (brisolan::test::samePixels (tablePicture(), english)) << "the row titles are drawn in German";
    saveScreenshot (backdrop, "waveform_tile_peak_table_de");

    LocaleStrings::setLanguageForAllParams (state, 0);
    table.localeChanged();
    EXPECT_TRUE (brisolan::test::samePixels (tablePicture(), english)) << "and in English again";
}

// The opaque surface over the plot's inside paints what the view itself paints there when the surface is
// away (the plot clipped to its rounded outline, the outline drawn whole), also after the history scrolled
// on; the fades split at the surface's edge may round one step apart.
TEST_F (WaveformComponentTest, ThePlotSurfacePaintsWhatTheViewPaintsWithoutIt)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 1400, 520 });
    view.setSampleRate (48000.0);
    auto& surface = const_cast<juce::Component&> (view.getPlotSurface());
    const auto paintView = [&view]
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        return image;
    };
    const auto largestStep = [] (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                for (const auto step : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                    largest = std::max (largest, std::abs (step));
            }
        return largest;
    };
    for (const auto seconds : { 6.0, 0.3 })
    {
        play (seconds, [&] { Tick::stepTicksOf (view); });
        ASSERT_TRUE (surface.isVisible());
        const auto withSurface = paintView();
        surface.setVisible (false);
        const auto withoutSurface = paintView();
        surface.setVisible (true);
        // The surface's sides come from pictures composed apart: one more rounding step at most.
        EXPECT_LE (largestStep (withSurface, withoutSurface), 2) << "after " << seconds << " s more";
    }
}

// The edge fades cover all three layers at their own strength: with the gain-reduction layer on (whose
// zero line is drawn just before them) they are as dark as with it off, away from anything that layer draws.
TEST_F (WaveformComponentTest, TheEdgeFadesKeepTheirStrengthWhateverLayersShow)
{
    auto& view = makeView (GraphContentFactory::Host::tile, { 0, 0, 900, 400 });
    view.setSampleRate (48000.0);
    play (2.0, [&] { Tick::stepTicksOf (view); });
    const auto pixelsAtTheEdges = [&view]
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        // Rows just under the plot's top, above the zero line, in both fades and in the middle.
        const auto plot = view.plotArea();
        const auto y = plot.getY() + 20;
        return std::array { image.getPixelAt (plot.getX() + 2, y), image.getPixelAt (plot.getRight() - 3, y) };
    };
    auto& gainReduction = view.getLayerButton (2);
    gainReduction.setToggleState (true, juce::sendNotificationSync);
    const auto withZeroLine = pixelsAtTheEdges();
    gainReduction.setToggleState (false, juce::sendNotificationSync);
    const auto withoutIt = pixelsAtTheEdges();
    for (size_t i = 0; i < withZeroLine.size(); ++i)
        EXPECT_EQ (withZeroLine[i].toString(), withoutIt[i].toString()) << (i == 0 ? "left fade" : "right fade");
}


namespace
{
WaveformComponent* findWaveformView (juce::Component& root)
{
    if (auto* view = dynamic_cast<WaveformComponent*> (&root))
        return view;
    for (auto* child : root.getChildren())
        if (auto* view = findWaveformView (*child))
            return view;
    return nullptr;
}

// The plot lies wholly above the adaptive control strip, and its scale runs from the top of the range to
// the floor inside it: no level is drawn where the strip lies.
void expectThePlotClearOfTheStrip (WaveformComponent& view, const juce::String& name)
{
    auto* overlay = view.getOverlay();
    ASSERT_NE (overlay, nullptr) << name;
    auto& strip = overlay->getControlStripPanel();
    ASSERT_TRUE (strip.isVisible() && ! strip.getBounds().isEmpty()) << name << ": the strip shows";
    const auto stripInView = view.getLocalArea (&strip, strip.getLocalBounds());
    const auto plot = view.plotArea();
    EXPECT_FALSE (plot.intersects (stripInView)) << name << ": plot " << plot.toString() << ", strip " << stripInView.toString();
    EXPECT_GE (plot.getHeight(), 80) << name;
    EXPECT_FALSE (view.getPlotSurface().getBounds().intersects (stripInView)) << name;
}
} // namespace

// The detached window at 800 x 400 and the waveform tile among seven graphs in the editor at 2550 x 2040:
// the control strip had lain over the plot's lowest dB, where a programme's peaks and their callouts were
// drawn under and over HOLD, TARGET, BEND, GR COUNT and MAX DB. The plot now takes the room above the strip.
TEST_F (WaveformComponentTest, ThePlotTakesTheRoomTheControlStripLeaves)
{
    brisolan::test::prepareX11ForWindows();
    auto* window = DetachedWindows::open (*processor, GraphKind::waveform);
    ASSERT_NE (window, nullptr);
    window->setSize (800, 400);
    auto* inWindow = findWaveformView (*window);
    ASSERT_NE (inWindow, nullptr);
    inWindow->getModel().setDrainClock (stillClock);
    inWindow->setSampleRate (48000.0);
    play (7.0, [&] { Tick::stepTicksOf (*inWindow); });
    pumpMessages();
    saveScreenshot (*window, "waveform_window_800x400");
    expectThePlotClearOfTheStrip (*inWindow, "window");
    DetachedWindows::close (*processor, GraphKind::waveform);
    pumpMessages();

    {
        IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
        editor.setBounds (0, 0, 2550, 2040);
        editor.setGraphPanelVisible (true);
        pumpMessages();
        auto* page = dynamic_cast<GraphPanel*> (editor.findWorkspaceChild ("graphPanel"));
        ASSERT_NE (page, nullptr);
        for (int k = 1; k < 8; ++k)
            page->getGraphButton ((GraphKind) k).onClick();
        pumpMessages();
        ASSERT_TRUE (page->showsTile (GraphKind::waveform));
        auto* inTile = dynamic_cast<WaveformComponent*> (page->findTile (GraphKind::waveform)->getContent());
        ASSERT_NE (inTile, nullptr);
        inTile->getModel().setDrainClock (stillClock);
        inTile->setSampleRate (48000.0);
        play (7.0, [&] { Tick::stepTicksOf (*inTile); });
        pumpMessages();
        saveScreenshot (*page->findTile (GraphKind::waveform), "waveform_tile_of_seven_2550x2040");
        expectThePlotClearOfTheStrip (*inTile, "tile");
    }
    for (int k = 0; k < 8; ++k)
        DetachedWindows::close (*processor, (GraphKind) k);
    pumpMessages();
}
