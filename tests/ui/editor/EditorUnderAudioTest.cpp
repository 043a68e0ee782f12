#include "fakes/FakeAudioDevice.h"
#include "support/RepaintRecorder.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/meters/LoudnessMeterContainer.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/meters/MeterRowWithSliders.h"

#include "standalone/CustomStandaloneFilterWindow.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <thread>

// The editor as the standalone application shows it, on a real processor fed by a device thread with a
// known sine, on the test display.

namespace
{
constexpr float sinePeak = 0.1f;   // -20 dBFS: a 1 kHz stereo sine at this peak reads -20 LUFS
const auto sinePeakDb = juce::Decibels::gainToDecibels (sinePeak);

juce::File editorScreenshotFolder()
{
    return juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots");
}

// The component as the screen shows it, over the theme's background for panels that are translucent.
void saveEditorScreenshot (juce::Component& component, const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (TemplateConstantsV2::CorePalette::DARK_BG);
        g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    }

    const auto file = editorScreenshotFolder().getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// The standalone window over a real processor and a fake device whose thread plays a 1 kHz sine.
class RunningStandalone
{
public:
    using BlockObserver = std::function<void (IXENLimiterAudioProcessor&, const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out)>;

    explicit RunningStandalone (BlockObserver observerToUse = {})
        : observer (std::move (observerToUse))
    {
        CustomStandalonePluginHolder::Options options {
            [] { return std::make_unique<IXENLimiterAudioProcessor>(); },
            [] (juce::AudioDeviceManager& manager)
            {
                manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (std::vector<FakeDeviceSpec> { { "Fake Stereo", 2, 2 } }));
            }
        };

        window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::black, std::move (options));
        window->getPluginHolder()->getShouldMuteInput().setValue (false);
        editor_test::pumpMessages();
    }

    ~RunningStandalone()
    {
        stopAudio();
        window.reset();
        editor_test::pumpMessages();
    }

    IXENLimiterAudioProcessor& processor() { return *dynamic_cast<IXENLimiterAudioProcessor*> (window->getPluginHolder()->getProcessor()); }
    MasterEditor* editor() { return dynamic_cast<MasterEditor*> (window->getContentComponent()); }
    FakeAudioDevice* device() { return dynamic_cast<FakeAudioDevice*> (window->getPluginHolder()->getDeviceManager().getCurrentAudioDevice()); }

    void startAudio()
    {
        running = true;
        audio = std::thread ([this]
        {
            auto* fake = device();
            const auto rate = fake->getCurrentSampleRate();
            const auto blockSize = fake->getCurrentBufferSizeSamples();
            juce::AudioBuffer<float> input (2, blockSize), output (2, blockSize);
            double phase = 0.0;

            while (running)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto x = peak.load() * (float) std::sin (phase);
                    input.setSample (0, i, x);
                    input.setSample (1, i, x);
                    phase = std::fmod (phase + juce::MathConstants<double>::twoPi * 1000.0 / rate, juce::MathConstants<double>::twoPi);
                }

                output.clear();
                fake->runBlock (input, output);

                if (observer)
                    observer (processor(), input, output);

                blocks.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::microseconds ((int) (0.8e6 * blockSize / rate)));
            }
        });
    }

    void stopAudio()
    {
        running = false;

        if (audio.joinable())
            audio.join();
    }

    // Lets the message loop run while the device plays.
    void play (int milliseconds) { editor_test::pumpFor (milliseconds); }

    // Plays until the condition holds; false when it never did.
    bool playUntil (const std::function<bool()>& condition) { return brisolan::test::pumpUntil (condition); }

    // Lets the device play at least this many more blocks.
    bool playBlocks (int count)
    {
        const auto target = blocks.load() + count;
        return playUntil ([this, target] { return blocks.load() >= target; });
    }

    std::unique_ptr<CustomStandaloneFilterWindow> window;
    std::atomic<int> blocks { 0 };
    std::atomic<float> peak { sinePeak };   // the sine's peak, which a test may change while it plays

private:
    BlockObserver observer;
    std::thread audio;
    std::atomic<bool> running { false };
};

float shownPeak (MeterPanelBase& panel, int section)
{
    MeterSectionBase* sections[] = { &panel.getInputSection(), &panel.getOutputSection(), &panel.getDriveSection() };
    return sections[section]->getMeter().getLeft().readoutLayer.shownDb;
}

class EditorUnderAudio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs the test display";

        brisolan::test::prepareX11ForWindows();
    }
};
} // namespace

TEST_F (EditorUnderAudio, StandaloneWindowShowsTheEditorWithTheFramesTheAudioThreadPublishes)
{
    std::atomic<float> outputPeak { 0.0f };
    RunningStandalone app ([&outputPeak] (IXENLimiterAudioProcessor&, const auto&, const auto& out)
    {
        outputPeak = std::max (outputPeak.load(), out.getMagnitude (0, 0, out.getNumSamples()));
    });

    auto* editor = app.editor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (editor->isShowing());
    auto* main = editor->getMainEditor();
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (editor->getWidth(), 960);
    EXPECT_EQ (editor->getHeight(), 780);

    app.startAudio();
    auto& row = *main->getMeterRow();
    const auto settled = [] (MeterPanelBase& panel) { return std::abs (shownPeak (panel, 0) - sinePeakDb) < 0.15f; };
    // Input and output readouts both at rest on what the device played.
    const auto showsTheSine = [&] (MeterPanelBase& panel)
    {
        return settled (panel) && std::abs (shownPeak (panel, 1) - juce::Decibels::gainToDecibels (outputPeak.load())) < 0.5f;
    };
    ASSERT_TRUE (app.playUntil ([&] { return app.blocks.load() > 20 && showsTheSine (row); }))
        << "the row never settled on the sine";

    // The row's readouts settle on the sine's peak; the output shows what the limiter let through.
    EXPECT_NEAR (shownPeak (row, 0), sinePeakDb, 0.15f);
    EXPECT_NEAR (row.getFeed().get (MeterValueFeed::input + MeterValueFeed::rightPrimary), sinePeakDb, 0.15f);
    EXPECT_NEAR (shownPeak (row, 1), juce::Decibels::gainToDecibels (outputPeak.load()), 0.5f);

    saveEditorScreenshot (*editor, "editor_default_960x780");

    // The column form of the meters.
    row.getDriveSection().getLayoutArrow().getButton().triggerClick();
    auto& column = *main->getMeterContainer();
    EXPECT_TRUE (app.playUntil ([&] { return column.isShowing() && showsTheSine (column); })) << "the column never settled on the sine";
    EXPECT_NEAR (shownPeak (column, 0), sinePeakDb, 0.15f);
    saveEditorScreenshot (*editor, "editor_default_meter_column");
    column.getDriveSection().getLayoutArrow().getButton().triggerClick();

    // The smallest window.
    editor->setSize (900, 560);
    EXPECT_TRUE (app.playUntil ([&] { return row.isShowing() && showsTheSine (row); })) << "the row never settled at the smallest size";
    EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, 0, 900, 560));
    EXPECT_TRUE (row.isShowing());
    EXPECT_NEAR (shownPeak (row, 0), sinePeakDb, 0.15f);
    saveEditorScreenshot (*editor, "editor_minimum_900x560");
}

TEST_F (EditorUnderAudio, LoudnessPanelShowsTheSinesLoudness)
{
    RunningStandalone app;
    auto& processor = app.processor();
    editor_test::setPlain (processor.getParameterTree(), "loudnessMeterEnabled", 1.0f);

    // The loudness panel as the graph page's tile holds it, beside the editor.
    juce::DocumentWindow tile ("Loudness", juce::Colours::black, 0);
    LoudnessMeterContainer panel ("Loudness", processor, processor.getParameterTree());
    panel.setSize (600, 260);
    tile.setContentNonOwned (&panel, true);
    tile.setVisible (true);

    app.startAudio();
    // The card's text refreshes at most every 100 ms, so it may trail the glide by one refresh.
    const auto labelShowsReading = [&]
    {
        return panel.getInputCard().getValueLabel (0).getText() == juce::String (panel.getInputDisplay()[0], 1);
    };
    // The output's momentary loudness settles too (the limiter barely touches the sine), for the picture.
    const auto settled = app.playUntil ([&]
    {
        return std::abs (panel.getInputDisplay()[0] + 20.0f) < 0.5f && std::abs (panel.getInputDisplay()[4] - sinePeakDb) < 0.3f
            && std::abs (panel.getOutputDisplay()[0] - panel.getInputDisplay()[0]) < 0.5f && labelShowsReading();
    });
    saveEditorScreenshot (panel, "loudness_panel");

    ASSERT_GT (processor.getLoudnessReading (0), -99.0f) << "the processor publishes no loudness reading";

    ASSERT_TRUE (settled) << "the panel never settled on the sine's loudness";
    EXPECT_NEAR (panel.getInputDisplay()[0], -20.0f, 0.5f);     // momentary
    EXPECT_NEAR (panel.getInputDisplay()[4], sinePeakDb, 0.3f);  // true peak, left
    EXPECT_TRUE (labelShowsReading()) << panel.getInputCard().getValueLabel (0).getText();

    tile.clearContentComponent();
}

TEST_F (EditorUnderAudio, OpeningAndClosingTheEditorRepeatedlyWhileAudioRuns)
{
    auto processor = editor_test::makeProcessor();
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    // The host's own lock, as the framework's player holds one: its audio callback runs the block under it
    // (and the processor's callback lock inside), and it holds it to release and prepare the processor, so
    // that no block runs meanwhile. No host calls releaseResources under the processor's callback lock.
    juce::CriticalSection hostLock;
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto x = 0.5f * (float) std::sin (phase);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
                phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
            }

            {
                const juce::ScopedLock host (hostLock);
                const juce::ScopedLock lock (processor->getCallbackLock());
                processor->processBlock (buffer, midi);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // Twelve cycles give each of the three open times with a host release during the close, and each with
    // and without a message pass after the delete.
    for (int i = 0; i < 12; ++i)
    {
        auto* editor = processor->createEditorIfNeeded();
        ASSERT_NE (dynamic_cast<MasterEditor*> (editor), nullptr) << i;

        {
            juce::DocumentWindow window ("Brisolan Limiter", juce::Colours::black, 0);
            window.setContentNonOwned (editor, true);
            window.setVisible (true);
            editor_test::pumpFor (20 + (i % 3) * 15);

            // A host releasing the processor while the editor closes: the meters' reset must find them or nothing.
            if (i % 4 == 3)
            {
                const juce::ScopedLock host (hostLock);
                processor->releaseResources();
                processor->prepareToPlay (48000.0, 512);
            }

            window.clearContentComponent();
        }

        processor->editorBeingDeleted (editor);
        delete editor;

        if (i % 2 == 0)
            editor_test::pumpMessages();
    }

    running = false;
    audio.join();
    editor_test::pumpFor (300);

    EXPECT_EQ (MasterEditor::getMostRecentEditor(), nullptr);
    processor->releaseResources();
    editor_test::pumpMessages();
}

// While a sine that jumps in level plays on the default page with the input unmuted, the only things that
// move are the meters: every repaint the editor asks for lies inside the row's bars, and together they cover
// a small part of what repainting the whole bars at every tick did.
TEST_F (EditorUnderAudio, WhilePlayingOnlyTheMeterBarsRepaint)
{
    RunningStandalone app;
    auto* main = app.editor() != nullptr ? app.editor()->getMainEditor() : nullptr;
    ASSERT_NE (main, nullptr);

    // The harness unmuted the holder's value directly; through the window the top bar hears of it too and
    // stops the muted input's ripple.
    app.window->setMuteInput (true);
    app.window->setMuteInput (false);
    app.startAudio();
    auto& row = *main->getMeterRow();
    ASSERT_TRUE (app.playUntil ([&] { return std::abs (shownPeak (row, 0) - sinePeakDb) < 0.15f; })) << "the row never settled on the sine";
    // The still background is drawn sharp in paced bands after the editor opens and then shown whole, once:
    // on a slow thread that can come after the meters have settled.
    auto* background = main->getBackgroundContainer();
    ASSERT_NE (background, nullptr);
    ASSERT_TRUE (app.playUntil ([background] { return background->isSnapshotSharp() && ! background->hasPendingWork(); }))
        << "the background never finished its picture";
    app.play (500);

    juce::RectangleList<int> bars;
    for (auto* section : { &row.getInputSection(), &row.getOutputSection(), &row.getDriveSection() })
        bars.add (main->getLocalArea (&section->getMeter(), section->getMeter().getLocalBounds()));

    const auto blocksBefore = app.blocks.load();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    brisolan::test::RepaintRecorder repaints (*main);

    // The level jumps between -20 and -32 dBFS every 100 ms (or every few blocks when the device runs late),
    // so bars, readouts and labels all move.
    for (int step = 0; step < 10; ++step)
    {
        app.peak = step % 2 == 0 ? 0.025f : sinePeak;
        app.play (100);
        ASSERT_TRUE (app.playBlocks (2)) << "the device stopped playing";
    }

    ASSERT_TRUE (app.playUntil ([&] { return repaints.count() > 0; })) << "the meters never repainted";
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    ASSERT_GT (app.blocks.load(), blocksBefore + 10);

    ASSERT_GT (repaints.count(), 0);

    for (const auto& area : repaints.getAreas())
        EXPECT_TRUE (bars.containsRectangle (area)) << area.toString();

    // Before repaints followed changes, each tick repainted the three whole meters.
    double wholeMetersPerSecond = 0.0;
    for (const auto& bar : bars)
        wholeMetersPerSecond += 60.0 * bar.getWidth() * bar.getHeight();

    const auto repaintedPerSecond = (double) repaints.pixels() / seconds;
    RecordProperty ("repaintedPixelsPerSecond", juce::String (repaintedPerSecond, 0).toStdString());
    RecordProperty ("wholeMeterPixelsPerSecond", juce::String (wholeMetersPerSecond, 0).toStdString());
    // A real-time measurement with the audio it plays: a busy machine paints fewer frames, never more.
    EXPECT_LT (repaintedPerSecond, 0.5 * wholeMetersPerSecond);
}
