/*
 * Paints contact sheets of the stereo views for the eye: for each view kind, one PNG of graph
 * tiles and one of detached windows, a labelled cell per signal. The test builds a container,
 * feeds it synthetic frames and hands a snapshot to a Sheet, which is written out once after the
 * last signal. Assertions check only that containers and windows exist; no pixel is compared.
 */
#include "platform/pacing/Tick.h"
#include "StereoSignals.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphTile.h"
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"
#include "ui/visualisation/stereo/StereoFieldContainer.h"
#include "ui/visualisation/windows/DetachedGraphWindow.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include <gtest/gtest.h>

using namespace stereo_test;

namespace
{
const Signal shownSignals[] = { Signal::inPhase, Signal::antiPhase, Signal::leftOnly, Signal::rightOnly, Signal::noise };

// Plays 60 ticks of 128 frames, 7,680 in all, two whole tone cycles per tick. The source starts
// afresh on each call, so the tile and the window of a signal get the same frames.
void feed (StereoFieldContainer& container, Signal signal)
{
    SignalSource source (signal);
    double now = 1000.0;
    for (int tick = 0; tick < 60; ++tick)
    {
        for (int i = 0; i < 128; ++i)
        {
            const auto [l, r] = source.next();
            container.pushSample (l, r);
            container.addMeterFrame (l, r);
        }
        // The meters are given a counted time, 1033 to 2980 ms in steps of 33, that doesn't depend
        // on how fast the test runs.
        container.updateMeters (now += 33.0);
        // The polar sample view places its pushed points in its tick, so it is stepped by hand;
        // for other containers the cast gives null.
        if (auto* sample = dynamic_cast<SharedPolarSampleContainer*> (&container))
            Tick::stepTicksOf (sample->getView());
    }
}

// The signals in a sheet of three columns, the signal's name above each.
class Sheet
{
public:
    // Two rows of three cells, each under a 20 px label strip: 480 by 360 cells make a 1440 by 760
    // image.
    Sheet (int cellWidth, int cellHeight) : cellW (cellWidth), cellH (cellHeight),
        image (juce::Image::ARGB, cellWidth * 3, (cellHeight + 20) * 2, true), g (image)
    {
        g.fillAll (juce::Colour (0xFF101014));
    }

    void add (int column, const juce::Image& snapshot, const juce::String& label)
    {
        g.setColour (juce::Colours::white);
        g.setFont (14.0f);
        // Cells fill row by row: index 4 in a 480 by 360 sheet lands at x 480, y 380. Index 6
        // would fall below the image.
        const auto x = (column % 3) * cellW, y = (column / 3) * (cellH + 20);
        g.drawText (label, x, y, cellW, 20, juce::Justification::centred);
        g.drawImageAt (snapshot, x, y + 20);
    }

    void save (const juce::String& name)
    {
        const auto file = graph_test::screenshotFolder().getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        // FileOutputStream appends to an existing file, so an old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    int cellW, cellH;
    juce::Image image;
    // Draws into image, so it must stay declared after it: members are initialised in that order.
    juce::Graphics g;
};

// The graph panel's backdrop behind a tile.
class Backdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0B0B12)); }
};

class StereoScreenshots : public ::testing::TestWithParam<std::pair<GraphKind, bool>>
{
protected:
    StereoScreenshots() { brisolan::test::prepareX11ForWindows(); }
    // The processor goes first, then the messages its end may have posted are run within this
    // test.
    ~StereoScreenshots() override
    {
        processor.reset();
        graph_test::pumpMessages();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
};

// Serves as file name and as test name, so it must be unique per parameter and hold only letters,
// digits and underscores. threeD counts for the polar sample view alone.
juce::String kindName (GraphKind kind, bool threeD)
{
    if (kind == GraphKind::vectorscope)
        return "vectorscope";
    if (kind == GraphKind::polar_level)
        return "polar_level";
    return threeD ? "polar_sample_3d" : "polar_sample";
}
} // namespace

TEST_P (StereoScreenshots, EachSignalInATileAndInADetachedWindow)
{
    const auto [kind, threeD] = GetParam();
    auto& state = processor->getParameterTree();
    state.getParameter ("polar_sample_3d")->setValueNotifyingHost (threeD ? 1.0f : 0.0f);

    Sheet tiles (480, 360);
    Sheet windows (520, 400);
    int column = 0;
    for (auto signal : shownSignals)
    {
        {
            // Declared before the tile, so it outlives its child.
            Backdrop backdrop;
            backdrop.setSize (480, 360);
            auto content = GraphContentFactory::create (kind, GraphContentFactory::Host::tile, state, *processor);
            // Taken before content is moved into the tile; the move hands over ownership but
            // leaves the object where it is.
            auto* container = dynamic_cast<StereoFieldContainer*> (content.get());
            ASSERT_NE (container, nullptr);
            GraphTile tile (kind, kindName (kind, threeD), std::move (content));
            backdrop.addAndMakeVisible (tile);
            tile.setBounds (backdrop.getLocalBounds().reduced (6));
            // Must come before feed: a view that is off drops its frames.
            container->setGraphActive (true);
            feed (*container, signal);
            tiles.add (column, backdrop.createComponentSnapshot (backdrop.getLocalBounds()), signalName (signal));
        }
        {
            auto* w = dynamic_cast<IXENWindowing::DetachedGraphWindow*> (DetachedWindows::open (*processor, kind));
            ASSERT_NE (w, nullptr);
            w->setSize (520, 400);
            auto* container = dynamic_cast<StereoFieldContainer*> (w->getContainer());
            ASSERT_NE (container, nullptr);
            feed (*container, signal);
            // Eight steps of 0.14 bring the card to full fade. Only the first window shows it; the
            // other four leave the view uncovered.
            if (auto* sample = dynamic_cast<SharedPolarSampleContainer*> (container); sample != nullptr && threeD && column == 0)
                for (int i = 0; i < 8; ++i)   // the pointer rests on the view: the perspective card is up
                    sample->getView().stepPerspectiveCard (true);
            graph_test::pumpMessages();
            windows.add (column, w->createComponentSnapshot (w->getLocalBounds()), signalName (signal));
            DetachedWindows::close (*processor, kind);
            graph_test::pumpMessages();
        }
        ++column;
    }
    tiles.save ("stereo_tile_" + kindName (kind, threeD));
    windows.save ("stereo_window_" + kindName (kind, threeD));
}

INSTANTIATE_TEST_SUITE_P (Views, StereoScreenshots,
                          ::testing::Values (std::make_pair (GraphKind::vectorscope, false), std::make_pair (GraphKind::polar_level, false),
                                             std::make_pair (GraphKind::polar_sample, false), std::make_pair (GraphKind::polar_sample, true)),
                          [] (const auto& testInfo) { return kindName (testInfo.param.first, testInfo.param.second).toStdString(); });
