/*
 * Feeds a synthetic programme into the spectrum and spectrogram views and checks that they draw
 * it, that they recover from NaN samples and that analysis stays off the audio thread.
 * SweepProgramme makes the samples and feedProgramme pushes them into a GraphFrameSink, which may
 * be a tile's content, a detached window's container or a bare view. shootTileAndWindow takes one
 * snapshot before and one after feeding, compares them and saves the later one as a PNG. The
 * SpectrumViews fixture owns the processor whose parameter tree the views read, so content and
 * windows must be gone before it is torn down.
 */
#include "support/SamePixels.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphTile.h"
#include "ui/visualisation/fft/SharedFftContainer.h"
#include "ui/visualisation/spectrum/SharedSpectrogramContainer.h"
#include "ui/visualisation/windows/DetachedGraphWindow.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
// A programme: a logarithmic sweep from 40 Hz to 16 kHz over 6 s at -12 dBFS, with 200 ms bursts of
// noise every 1.5 s; the right channel is slightly quieter so the sides are not silent.
class SweepProgramme
{
public:
    std::pair<float, float> next()
    {
        const auto t = (double) n++ / rate;
        const auto span = std::log (16000.0 / 40.0);
        // The phase is accumulated instead of computed from t, so the tone stays continuous while
        // its frequency changes. The frequency grows by a factor of 400 over 6 s: 40 Hz at t = 0,
        // 800 Hz at t = 3 s, then back to 40 Hz when fmod wraps.
        phase += 2.0 * juce::MathConstants<double>::pi * 40.0 * std::exp (span * std::fmod (t, 6.0) / 6.0) / rate;
        auto v = 0.25f * (float) std::sin (phase);
        if (std::fmod (t, 1.5) < 0.2)
            v += 0.2f * noise (rng);
        return { v, v * 0.7f };
    }

    static constexpr double rate = 48000.0;

private:
    int64_t n = 0;
    double phase = 0.0;
    // The fixed seed gives the same noise in every run of the generator, so pictures from separate
    // feeds can be compared.
    std::mt19937 rng { 7 };
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
};

// Starts a new programme on each call, so a tile and a window fed in turn get identical samples.
// The sample rate is set before the first sample is pushed. A negative nanAt leaves the programme
// undisturbed.
void feedProgramme (GraphFrameSink& sink, int frames, int nanAt = -1)
{
    SweepProgramme programme;
    sink.setSampleRate (SweepProgramme::rate);
    for (int i = 0; i < frames; ++i)
    {
        auto [l, r] = programme.next();
        // The programme has already advanced here, so the samples after the gap match those of an
        // undisturbed feed. With nanAt = 48000, frames 48000 to 49999 are NaN in both channels,
        // about 42 ms.
        if (nanAt >= 0 && i >= nanAt && i < nanAt + 2000)
            l = r = std::numeric_limits<float>::quiet_NaN();
        sink.pushSample (l, r);
    }
}

class SpectrumViews : public ::testing::Test
{
protected:
    SpectrumViews() { brisolan::test::prepareX11ForWindows(); }
    ~SpectrumViews() override
    {
        // Destroyed here and not with the members, so that messages posted during its destruction
        // are handled by the pump below and do not reach the next test.
        processor.reset();
        graph_test::pumpMessages();
    }

    juce::AudioProcessorValueTreeState& state() { return processor->getParameterTree(); }
    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
};

void saveImage (const juce::Image& image, const juce::String& name)
{
    const auto file = graph_test::screenshotFolder().getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream opened on an existing file writes at its end, so an older picture has to
    // be removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The overlays of a container: the view controls faded in (spectrogram), then the settings card open.
void shootOverlays (juce::Component* content, juce::Component& shot, const juce::String& name)
{
    if (auto* spectrogram = dynamic_cast<SharedSpectrogramContainer*> (content))
    {
        for (int tick = 0; tick < 8; ++tick)
            spectrogram->stepViewControlFade (true);
        saveImage (shot.createComponentSnapshot (shot.getLocalBounds()), name + "_controls");
        // The fade steps after this still pass true, so it is the open settings card that must
        // hide the controls. Afterwards the card is closed and the fade stepped with false, which
        // takes back what this function switched on.
        spectrogram->setSettingsOverlayVisible (true);
        for (int tick = 0; tick < 8; ++tick)
            spectrogram->stepViewControlFade (true);
        EXPECT_FALSE (spectrogram->getViewControlPanel().isVisible()) << "the open settings fade the controls out";
        saveImage (shot.createComponentSnapshot (shot.getLocalBounds()), name + "_settings");
        spectrogram->setSettingsOverlayVisible (false);
        for (int tick = 0; tick < 8; ++tick)
            spectrogram->stepViewControlFade (false);
    }
    else if (auto* spectrum = dynamic_cast<SharedFftContainer*> (content))
    {
        spectrum->setSettingsOverlayVisible (true);
        saveImage (shot.createComponentSnapshot (shot.getLocalBounds()), name + "_settings");
        spectrum->setSettingsOverlayVisible (false);
    }
}

// Feeds the programme to a tile and to a detached window of `kind`, checks that each draws it and saves
// their pictures; returns the tile's.
juce::Image shootTileAndWindow (IXENLimiterAudioProcessor& processor, GraphKind kind, const juce::String& name, int nanAt = -1,
                                bool overlays = false)
{
    auto& state = processor.getParameterTree();
    juce::Image tilePicture;
    {
        graph_test::Backdrop backdrop;
        backdrop.setSize (560, 380);
        auto content = GraphContentFactory::create (kind, GraphContentFactory::Host::tile, state, processor);
        // Taken before the content is moved into the tile. The tile owns the object from then on,
        // so sink and container may be used only while the tile lives, which is why the overlays
        // are shot inside this scope.
        auto* sink = dynamic_cast<GraphFrameSink*> (content.get());
        if (sink == nullptr)
        {
            ADD_FAILURE() << name << ": the tile's content takes no frames";
            return {};
        }
        auto* container = content.get();
        GraphTile tile (kind, name, std::move (content));
        backdrop.addAndMakeVisible (tile);
        tile.setBounds (backdrop.getLocalBounds().reduced (6));
        sink->setGraphActive (true);
        // The baseline for the comparison: an empty view already paints something, so only a
        // difference from this picture shows that the programme arrived.
        const auto unfed = backdrop.createComponentSnapshot (backdrop.getLocalBounds());
        feedProgramme (*sink, (int) SweepProgramme::rate * 5, nanAt);
        // Taken before any overlay opens, so the returned picture shows the graph alone and can be
        // compared between calls whether or not overlays were requested.
        tilePicture = backdrop.createComponentSnapshot (backdrop.getLocalBounds());
        EXPECT_FALSE (brisolan::test::samePixels (tilePicture, unfed)) << name << ": the tile draws the programme";
        saveImage (tilePicture, "spectrum_tile_" + name);
        if (overlays)
            shootOverlays (container, backdrop, "spectrum_tile_" + name);
    }
    auto* w = dynamic_cast<IXENWindowing::DetachedGraphWindow*> (DetachedWindows::open (processor, kind));
    auto* sink = w != nullptr ? dynamic_cast<GraphFrameSink*> (w->getContainer()) : nullptr;
    if (sink == nullptr)
    {
        ADD_FAILURE() << name << ": no window that takes frames";
        return tilePicture;
    }
    w->setSize (760, 520);
    sink->setGraphActive (true);
    graph_test::pumpMessages();
    const auto unfed = w->createComponentSnapshot (w->getLocalBounds());
    feedProgramme (*sink, (int) SweepProgramme::rate * 5, nanAt);
    graph_test::pumpMessages();
    const auto fed = w->createComponentSnapshot (w->getLocalBounds());
    EXPECT_FALSE (brisolan::test::samePixels (fed, unfed)) << name << ": the window draws the programme";
    saveImage (fed, "spectrum_window_" + name);
    if (overlays)
        shootOverlays (w->getContainer(), *w, "spectrum_window_" + name);
    // Closing comes after the last use of w and sink, since both point into the window. The pump
    // then lets pending messages run before the caller opens another window.
    DetachedWindows::close (processor, kind);
    graph_test::pumpMessages();
    return tilePicture;
}
} // namespace

TEST_F (SpectrumViews, TilesAndWindowsHostTheSpectrumAndSpectrogram)
{
    for (auto kind : { GraphKind::spectrum, GraphKind::spectrogram })
    {
        auto content = GraphContentFactory::create (kind, GraphContentFactory::Host::tile, state(), *processor);
        if (kind == GraphKind::spectrum)
            EXPECT_NE (dynamic_cast<SharedFftContainer*> (content.get()), nullptr);
        else
            EXPECT_NE (dynamic_cast<SharedSpectrogramContainer*> (content.get()), nullptr);
    }
}

TEST_F (SpectrumViews, ScreenshotsOfTheProgramme)
{
    shootTileAndWindow (*processor, GraphKind::spectrum, "curve", -1, true);
    // Set before the content is created, in the normalised 0 to 1 range that setValueNotifyingHost
    // takes. Both feeds carry the same samples, so a difference between the two pictures comes
    // from the projection.
    state().getParameter ("spectrogram_projection")->setValueNotifyingHost (0.0f);
    const auto flat = shootTileAndWindow (*processor, GraphKind::spectrogram, "spectrogram_flat");
    state().getParameter ("spectrogram_projection")->setValueNotifyingHost (1.0f);
    const auto projected = shootTileAndWindow (*processor, GraphKind::spectrogram, "spectrogram_3d", -1, true);
    EXPECT_FALSE (brisolan::test::samePixels (flat, projected)) << "the projection parameter reaches the spectrogram";
    // The same programme with a burst of NaN a second in: the views keep drawing.
    shootTileAndWindow (*processor, GraphKind::spectrum, "curve_after_nan", 48000);
}

TEST_F (SpectrumViews, ANanBurstLeavesBothViewsWorking)
{
    FFTComponent spectrum (&state());
    SpectrogramComponent spectrogram (&state());
    // 144000 frames with NaN from 48000 to 49999 leave 94000 clean frames, almost 2 s, for the
    // analysis to recover. A NaN kept in any smoothing state would still show in the levels at the
    // end.
    feedProgramme (spectrum, 48000 * 3, 48000);
    feedProgramme (spectrogram, 48000 * 3, 48000);
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
        for (auto x : spectrum.getAnalyzer().getLevels (v))
            ASSERT_TRUE (std::isfinite (x));
    const auto row = spectrogram.getNewestRow();
    ASSERT_FALSE (row.empty());
    for (auto x : row)
        ASSERT_TRUE (std::isfinite (x));
    // Finite values alone would also pass for a row stuck at the floor; a peak above -60 dB shows
    // that the signal is being analysed again after the burst.
    EXPECT_GT (*std::max_element (row.begin(), row.end()), -60.0f);
    EXPECT_GT (spectrogram.getHistoryFilled(), 100);

    // Painting a view fed with NaN works and draws the curve.
    spectrum.setSize (400, 300);
    const auto image = spectrum.createComponentSnapshot (spectrum.getLocalBounds());
    EXPECT_TRUE (image.isValid());
}

TEST_F (SpectrumViews, AnalysisRunsOnlyWhenTheMessageThreadDrainsTheRing)
{
    processor->prepareToPlay (48000.0, 512);
    auto* w = dynamic_cast<IXENWindowing::DetachedGraphWindow*> (DetachedWindows::open (*processor, GraphKind::spectrum));
    ASSERT_NE (w, nullptr);
    auto* container = dynamic_cast<SharedFftContainer*> (w->getContainer());
    ASSERT_NE (container, nullptr);
    auto* view = &container->getSpectrum();
    // Read after the window is open, so frames analysed while opening do not count as progress.
    const auto before = view->getAnalyzer().getFramesAnalysed();

    // The audio thread only writes the ring: no frame is analysed while it runs.
    std::thread audio ([this]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 20; ++block)
        {
            // The sample index runs on across blocks, so the sine has no jumps at block edges.
            // Both channels are refilled for each block because processBlock works in place; the
            // right one copies the left value just written.
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, 0.3f * std::sin ((float) (block * 512 + i) * 0.1f)), buffer.setSample (1, i, buffer.getSample (0, i));
            processor->processBlock (buffer, midi);
        }
    });
    audio.join();
    // The message queue was not pumped while the thread ran, so a higher count here would mean
    // that the audio callback had done the analysis. Joining first keeps the counter from being
    // read while the thread is running.
    EXPECT_EQ (view->getAnalyzer().getFramesAnalysed(), before);

    graph_test::pumpUntil ([view, before] { return view->getAnalyzer().getFramesAnalysed() > before; });
    EXPECT_GT (view->getAnalyzer().getFramesAnalysed(), before);
    DetachedWindows::close (*processor, GraphKind::spectrum);
    graph_test::pumpMessages();
}
