// The diagnostics drawer: the performance panel's texts and colour rules, its figures read from a running
// processor, its reset buttons, and the drawer's wiring in the editor with "nav4_button".
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/navigation/OptimizationPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/RightSlidePanelHost.h"

#include "support/ManualPacerClock.h"
#include "support/TestFrameWindow.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Panel = OptimizationPanel;
using Editor = IXENLimiterAudioProcessorEditorV2;
namespace Colours = TemplateConstantsV2;

// Blocks of a 1 kHz sine at the given gain, as a host would deliver them.
void runSineBlocks (IXENLimiterAudioProcessor& processor, int blocks, float gain)
{
    // The two channels and 512 samples here, and the 48000 Hz in the phase step below, match what
    // the tests pass to prepareToPlay. A test that prepares the processor with other figures
    // cannot use this helper unchanged.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // The phase lives outside the block loop, so the sine runs on across block borders. 512
    // samples hold 512 / 48 = 10.67 periods, so starting each block at zero would put a jump at
    // the borders.
    double phase = 0.0;

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto x = gain * (float) std::sin (phase);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            // One period is 48000 / 1000 = 48 samples, so sample 12 lies a quarter period in,
            // where the sine reaches its full height. A gain of 0.5 therefore gives a block peak
            // of 0.5, up to rounding, which the status line prints as In:0.500.
            phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
        }
        // processBlock works in place and may replace the samples, so both channels are filled
        // anew before each call.
        processor.processBlock (buffer, midi);
    }
}

// When this test program started, give or take the order of static initialisation.
const juce::uint32 stallTestProgramStart = juce::Time::getMillisecondCounter();

// The primary text colour set for one test (a light theme has dark text).
struct ScopedPrimaryText
{
    // The initialiser of saved runs before this body, so the old colour is kept before it is
    // overwritten. The destructor puts it back even when a failed assertion leaves the test early;
    // the colour is global and would otherwise leak into later tests.
    explicit ScopedPrimaryText (juce::Colour c) { Colours::Text::PRIMARY = c; }
    ~ScopedPrimaryText() { Colours::Text::PRIMARY = saved; }
    juce::Colour saved = Colours::Text::PRIMARY;
};
} // namespace

// Several rows set a lower-ranking condition as well, so they check the order of the cases and not
// just their texts: the silence latch wins over a stall, a closed device over a stall, a stall
// over overruns, a silent run over spikes, and an overrun over dropouts.
TEST (OptimizationPanelRules, StatusLineTextsAndColoursTakeTheFirstMatchingCase)
{
    // Fields not set here keep the defaults of StatusInputs. The "ok" row changes nothing and
    // expects the OK line, so those defaults have to mean an open device, a recent block and no
    // events.
    const auto base = []
    {
        Panel::StatusInputs in;
        in.blocksProcessed = 1234;
        in.totalSilentBlocks = 7;
        in.inputPeak = 0.5f;
        in.outputPeak = 0.25f;
        return in;
    };

    struct Case
    {
        const char* name;
        // Applied to a fresh set of base inputs, so a row lists just the fields that differ from
        // the healthy state.
        std::function<void (Panel::StatusInputs&)> change;
        juce::String text;
        juce::Colour colour;
    };

    // Both limits are strict: 500 ms without a block and 100 silent blocks in a row still give the
    // OK line, while 501 and 101 are reported. The pairs of rows around each limit would catch a
    // change from "more than" to "at least".
    const Case cases[] = {
        { "ok", [] (auto&) {}, "OK | Blk:1234 In:0.500 Out:0.250 TSil:7", Colours::Status::SUCCESS },
        { "latched silence beats a stall",
          [] (auto& in)
          {
              in.silenceLatched = true;
              in.latchedBlock = 99;
              // The latched input peak prints with three decimals and the output peak with five,
              // so 0.123456 becomes 0.123 while 0.00001 stays visible. The figures after "Now:"
              // are the live peaks from the base, 0.5 and 0.25.
              in.latchedInputPeak = 0.123456f;
              in.latchedOutputPeak = 0.00001f;
              // Ten times the stall limit, and the latched event must still be the one named.
              in.millisSinceLastBlock = 5000;
          },
          "GLITCH Blk99 In:0.123 Out:0.00001 | Now:0.50/0.25", Colours::Status::DIAGNOSTIC },
        { "no device open is no stall", [] (auto& in) { in.deviceOpen = false; in.millisSinceLastBlock = 5000; },
          "Audio Status: NO DEVICE OPEN", Colours::Text::PRIMARY },
        { "stall", [] (auto& in) { in.millisSinceLastBlock = 501; in.overruns = 3; }, "STALL! No audio for 501ms", Colours::Status::DANGER },
        { "500 ms is no stall yet", [] (auto& in) { in.millisSinceLastBlock = 500; },
          "OK | Blk:1234 In:0.500 Out:0.250 TSil:7", Colours::Status::SUCCESS },
        { "silent run", [] (auto& in) { in.consecutiveSilentBlocks = 101; in.spikes = 1; },
          "SILENT! 101 blocks, In:0.5000 Out:0.2500", Colours::Status::DANGER },
        { "100 silent blocks are not reported", [] (auto& in) { in.consecutiveSilentBlocks = 100; },
          "OK | Blk:1234 In:0.500 Out:0.250 TSil:7", Colours::Status::SUCCESS },
        { "overrun", [] (auto& in) { in.overruns = 1; in.dropouts = 4; }, "Audio Status: GLITCH DETECTED | Blk:1234 Silent:7",
          Colours::Status::DANGER },
        { "high load", [] (auto& in) { in.highLoad = true; }, "Audio Status: GLITCH DETECTED | Blk:1234 Silent:7", Colours::Status::DANGER },
        { "spike", [] (auto& in) { in.spikes = 2; }, "Audio Status: ISSUES DETECTED | Blk:1234 Silent:7", Colours::Status::WARNING },
        { "dropout", [] (auto& in) { in.dropouts = 1; }, "Audio Status: ISSUES DETECTED | Blk:1234 Silent:7", Colours::Status::WARNING },
    };

    for (const auto& c : cases)
    {
        auto in = base();
        c.change (in);
        const auto line = Panel::describeStatus (in);
        EXPECT_EQ (line.text, c.text) << c.name;
        EXPECT_EQ (line.colour, c.colour) << c.name;
    }
}

// The limits differ in kind. The load colour changes on reaching 50 and 80, whereas the peak and
// the mean change only above 80 and 70, so a peak of exactly 80 keeps the plain text colour.
TEST (OptimizationPanelRules, ValueColoursFollowTheirThresholds)
{
    // An ordered comparison with NaN is false, so a rule built from "below 50" and "below 80"
    // falls through to its last case. The row expects that outcome, red: a load that is no number
    // must not look healthy.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        juce::Colour (*rule) (double);
        double value;
        juce::Colour expected;
        const char* name;
    } cases[] = {
        { Panel::cpuLoadColour, 49.9, Colours::Status::SUCCESS, "load 49.9" },
        { Panel::cpuLoadColour, 50.0, Colours::Status::WARNING, "load 50" },
        { Panel::cpuLoadColour, 79.9, Colours::Status::WARNING, "load 79.9" },
        { Panel::cpuLoadColour, 80.0, Colours::Status::DANGER, "load 80" },
        { Panel::cpuLoadColour, nan, Colours::Status::DANGER, "load NaN" },
        { Panel::peakCpuColour, 80.0, Colours::Text::PRIMARY, "peak 80" },
        { Panel::peakCpuColour, 80.1, Colours::Status::DANGER, "peak 80.1" },
        { Panel::averageCpuColour, 70.0, Colours::Text::PRIMARY, "mean 70" },
        { Panel::averageCpuColour, 70.1, Colours::Status::WARNING, "mean 70.1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.rule (c.value), c.expected) << c.name;

    EXPECT_EQ (Panel::countColour (0), Colours::Text::PRIMARY);
    EXPECT_EQ (Panel::countColour (1), Colours::Status::DANGER);
}

// The milliseconds come from the first sample count: 96 / 48000 s = 2.00 ms. The second count is
// the target, and it is added after an arrow only when it differs from the first.
TEST (OptimizationPanelRules, LatencyLineNamesItsPartsAndAPendingTarget)
{
    EXPECT_EQ (Panel::formatLatency (48000.0, 96, 96, { 0, 96, 0, 0 }), "2.00ms  96 smp  (conv 0 + lim 96 + peq 0 + cf 0)");
    // While a change is pending, the parts in brackets already add up to the target of 128, but
    // the milliseconds and the leading count still give the 96 samples in force.
    EXPECT_EQ (Panel::formatLatency (48000.0, 96, 128, { 0, 128, 0, 0 }), "2.00ms  96 smp  (conv 0 + lim 128 + peq 0 + cf 0) -> 128");
    // Without a sample rate there is no way to turn samples into time, so a dash replaces the
    // whole line, pending target included.
    EXPECT_EQ (Panel::formatLatency (0.0, 96, 128, { 0, 128, 0, 0 }), "-");
}

TEST (OptimizationPanelRules, StatusColoursAreMadeReadableOnEitherTheme)
{
    struct Case
    {
        const char* what;
        juce::Colour text, status, expected;
    };
    // The primary text colour decides which theme the rule assumes: white text means a dark
    // background, dark grey text a light one.
    const auto white = juce::Colour (0xFFFFFFFFu), darkText = juce::Colour (0xFF202020u);
    const auto orange = juce::Colour (0xFFFFA500u), green = juce::Colour (0xFF008000u), dimGreen = juce::Colour (0x80006000u);
    // On a light theme the hue stays, the saturation is at least 0.45 and the brightness drops to
    // 0.38. Orange is fully saturated, so only its brightness changes before 18 percent of the
    // text colour is mixed in. The dim green has a brightness of 96 / 255 = 0.376, already below
    // that, so its row expects no darkening.
    const auto darkened = juce::Colour (orange.getHue(), juce::jmax (orange.getSaturation(), 0.45f), 0.38f, 1.0f);

    for (const auto& c : {
             Case { "dark theme, bright warning: unchanged", white, orange, orange },
             Case { "dark theme, pure red: unchanged", white, juce::Colour (0xFFFF0000u), juce::Colour (0xFFFF0000u) },
             Case { "dark theme, dark success green: lifted", white, green, juce::Colour (0xFF00CC00u) },
             Case { "light theme, bright warning: darkened and mixed", darkText, orange, darkened.interpolatedWith (darkText, 0.18f) },
             Case { "light theme, dim green: opaque and mixed", darkText, dimGreen, dimGreen.withAlpha (1.0f).interpolatedWith (darkText, 0.18f) },
         })
    {
        ScopedPrimaryText theme (c.text);
        // Comparing the hex strings makes a failure print both colours in readable form.
        EXPECT_EQ (Panel::getContrastingMetricColour (c.status).toString(), c.expected.toString()) << c.what;
    }
}

// The processor is fresh for each test and not yet prepared. Panels are locals of the test bodies,
// so they are destroyed before the processor they refer to.
class OptimizationPanelProcessorTest : public ::testing::Test
{
protected:
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
};

TEST_F (OptimizationPanelProcessorTest, AnUnpreparedProcessorShowsNoLatencyAndNarrowLayoutSurvivesATinyPanel)
{
    Panel panel (processor->getParameterTree(), *processor);
    // The figures are read directly here; the panel is on no window, so no frame would trigger a
    // reading.
    panel.updateMetricsDisplay();
    EXPECT_EQ (panel.getValueLabel (Panel::latency).getText(), "-");
    EXPECT_EQ (panel.getStatusLabel().getText(), "Audio Status: NO DEVICE OPEN");
    EXPECT_EQ (panel.getValueLabel (Panel::latency).findColour (juce::Label::textColourId), Colours::Text::PRIMARY);

    // A panel this small has less room than the layout needs. The status row must then shrink to
    // nothing and the value column must not get a negative width.
    panel.setSize (20, 10);
    EXPECT_EQ (panel.getStatusLabel().getHeight(), 0);
    EXPECT_GE (panel.getValueLabel (Panel::cpuLoad).getWidth(), 0);
}

TEST_F (OptimizationPanelProcessorTest, ReadsTheFiguresOnItsWindowsFramesOnlyWhileItShows)
{
    // Destruction runs in reverse order of declaration: the window goes first, then the panel it
    // shows, and the clock last, so neither of them outlives the time source.
    brisolan::test::ManualPacerClock clock;
    Panel panel (processor->getParameterTree(), *processor);
    brisolan::test::TestFrameWindow window (panel, { 0, 0, 396, 600 });
    const auto& ticker = panel.getUpdateTicker();
    EXPECT_TRUE (ticker.isRunning());
    EXPECT_EQ (ticker.getPeriodMs(), Panel::updatePeriodMs);
    // This text is the marker for "no new reading". The processor changes below, so as long as the
    // label keeps this text, the panel has not read it again.
    const auto unread = panel.getStatusLabel().getText();
    ASSERT_EQ (unread, "Audio Status: NO DEVICE OPEN");

    // Blocks arrive: the next reading names them in the status line.
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    runSineBlocks (*processor, 4, 0.5f);

    // One millisecond short of the period, so this frame must come and go without a reading.
    clock.advance (Panel::updatePeriodMs - 1);
    window.frame();
    EXPECT_EQ (panel.getStatusLabel().getText(), unread) << "not yet due";

    // With the full period added the reading is overdue, so the unchanged text can only be due to
    // the hidden state.
    panel.setVisible (false);
    clock.advance (Panel::updatePeriodMs);
    window.frame();
    EXPECT_EQ (panel.getStatusLabel().getText(), unread) << "a hidden panel reads nothing";

    panel.setVisible (true);
    clock.advance (Panel::updatePeriodMs);
    window.frame();
    // The block count is looked for anywhere in the line because a slow machine may cause an
    // overrun or a spike. The OK, GLITCH DETECTED and ISSUES DETECTED lines all contain "Blk:" and
    // the count.
    EXPECT_TRUE (panel.getStatusLabel().getText().contains ("Blk:4")) << panel.getStatusLabel().getText();
    processor->releaseResources();
}

// Machines run for days: before any audio, the stall counts from the program's start, not the machine's.
TEST (OptimizationPanelStall, BeforeAnyAudioTheStallCountsFromTheProgramsStart)
{
    auto processor = editor_test::makeProcessor();
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    // Prepared but given no block: this is the state in which there is no last block to count the
    // stall from.
    processor->prepareToPlay (48000.0, 512);
    Panel panel (processor->getParameterTree(), *processor);

    // The status names a stall only after 500 ms without a block, counted on the program's real clock from its start:
    // both bounds hold however late the test gets to read it.
    while (juce::Time::getMillisecondCounter() - stallTestProgramStart <= 600)
        juce::Thread::sleep (20);

    panel.updateMetricsDisplay();
    const auto status = panel.getStatusLabel().getText();
    ASSERT_TRUE (status.startsWith ("STALL! No audio for ")) << status;
    // What follows "for " is a number with "ms" attached, such as "612ms"; getLargeIntValue reads
    // the leading digits and stops at the letters.
    const auto millis = status.fromFirstOccurrenceOf ("for ", false, false).getLargeIntValue();
    EXPECT_GT (millis, 500) << status;
    // The upper bound separates the two starting points: a count from the machine's start would
    // normally be far above the test program's age plus one second. The subtraction is done in 32
    // unsigned bits, so it stays right if the counter wraps, and is widened afterwards.
    EXPECT_LE (millis, (juce::int64) (juce::Time::getMillisecondCounter() - stallTestProgramStart) + 1000) << status;
    processor->releaseResources();
}

TEST_F (OptimizationPanelProcessorTest, ShowsTheRunningProcessorsFiguresAndResetsTheRightCounters)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    editor_test::setPlain (processor->getParameterTree(), "nav4_button", 1.0f);
    runSineBlocks (*processor, 40, 0.5f);

    Panel panel (processor->getParameterTree(), *processor);
    panel.setSize (396, 600);
    panel.updateMetricsDisplay();

    auto& blocks = processor->getBlockStatistics();
    // The expected text is built from the processor's own count, not from the 40 blocks sent, so
    // the check compares the panel with its source. No block runs between the reading and these
    // comparisons.
    const auto blockCount = (juce::int64) blocks.processedBlockCount.load();
    EXPECT_GE (blockCount, 40);
    const auto status = panel.getStatusLabel().getText();
    EXPECT_TRUE (status.contains ("Blk:" + juce::String (blockCount))) << status;
    // The sum of the three unsigned counters is zero only if each is zero. Together with the
    // overload flag this tells whether the OK line can be expected at all.
    const auto eventFree = blocks.dropoutCount.load() + blocks.clipCount.load() + blocks.overrunCount.load() == 0
                        && ! processor->getLoadStatistics().cpuOverload.load();
    if (eventFree)   // a loaded test machine may overrun a block; the figures are still the processor's
    {
        EXPECT_TRUE (status.startsWith ("OK | Blk:" + juce::String (blockCount) + " In:0.500")) << status;
    }
    EXPECT_EQ (panel.getValueLabel (Panel::cpuLoad).getText(), juce::String (processor->getLoadStatistics().cpuLoadPercent.load(), 1) + "%");
    EXPECT_GT (processor->getLoadStatistics().lastBlockProcessingMs.load(), 0.0);
    EXPECT_TRUE (panel.getValueLabel (Panel::blockTime).getText().endsWith ("ms"));
    EXPECT_TRUE (panel.getValueLabel (Panel::latency).getText().contains (" smp  (conv 0 + lim "));
    const auto meterDrops = (juce::int64) processor->getLoudnessDroppedBlocks();
    EXPECT_EQ (panel.getValueLabel (Panel::meterDrops).getText(), juce::String (meterDrops));

    brisolan::test::saveScreenshotOnDarkBackground (panel, "optimization_panel_running");

    // Events as the audio thread records them.
    blocks.dropoutCount = 2;
    blocks.clipCount = 1;
    blocks.overrunCount = 3;
    blocks.overrunDetected = true;
    // The latch outranks the overruns set above, so the status line must name block 12 and not the
    // general glitch text.
    blocks.silenceWithInputLatched = true;
    blocks.silenceEventBlockIndex = 12;
    blocks.silentBlockCount = 5;
    processor->getLoadStatistics().cpuLoadPeakPercent = 91.0;

    panel.updateMetricsDisplay();
    EXPECT_EQ (panel.getValueLabel (Panel::overruns).getText(), "3");
    EXPECT_EQ (panel.getValueLabel (Panel::overruns).findColour (juce::Label::textColourId), Colours::Status::DANGER);
    EXPECT_TRUE (panel.getStatusLabel().getText().startsWith ("GLITCH Blk12"));

    // triggerClick posts the click instead of running it, so messages have to be pumped before the
    // counters are checked.
    panel.getGlitchResetButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_EQ (blocks.dropoutCount.load() + blocks.clipCount.load() + blocks.overrunCount.load(), 0u);
    EXPECT_FALSE (blocks.overrunDetected.load());
    EXPECT_TRUE (blocks.silenceWithInputLatched.load()) << "the glitch reset leaves the silence latch";
    EXPECT_EQ (processor->getLoadStatistics().cpuLoadPeakPercent.load(), 91.0);

    // The second button clears what the first one left: the silence latch, the silent block count
    // and the peak load, here 91.
    panel.getCpuResetButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (blocks.silenceWithInputLatched.load());
    EXPECT_EQ (blocks.silentBlockCount.load(), 0u);
    EXPECT_EQ (processor->getLoadStatistics().cpuLoadPeakPercent.load(), 0.0);
    EXPECT_EQ ((juce::int64) blocks.processedBlockCount.load(), blockCount) << "blocks processed keep running";

    panel.updateMetricsDisplay();
    // The latched line writes "Blk12" without a colon, so finding "Blk:" shows that the latch no
    // longer decides the text.
    EXPECT_TRUE (panel.getStatusLabel().getText().contains ("Blk:"));
    processor->releaseResources();
}

class OptimizationDrawerTest : public ::testing::Test
{
protected:
    // The processor is prepared but has processed nothing, and the editor is given its default
    // size without being put on a window.
    void SetUp() override
    {
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
        editor->setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
        editor_test::pumpMessages();
    }

    // False while the drawer has not been built, so a wait for it does not end too early. It is
    // true at both ends of the slide, open or closed, so it says nothing about which one was
    // reached.
    bool settled() const
    {
        auto* host = editor->getDrawerHost (Editor::Drawer::diagnostics);
        return host != nullptr && ! host->isAnimating();
    }

    bool nav4() { return editor_test::isOn (processor->getParameterTree(), "nav4_button"); }

    // Declared before the editor, so it is destroyed after it; the editor refers to the processor
    // and its parameters.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    std::unique_ptr<Editor> editor;
};

TEST_F (OptimizationDrawerTest, OpeningBuildsOnceMirrorsNav4AndOtherDrawersCloseIt)
{
    EXPECT_EQ (editor->getDrawerHost (Editor::Drawer::diagnostics), nullptr);
    editor->hideOptimizationDataDrawer();
    EXPECT_EQ (editor->getDrawerHost (Editor::Drawer::diagnostics), nullptr) << "closing before any opening builds nothing";

    // The parameter is checked before any message is pumped: it has to switch with the call
    // itself, not at the end of the slide.
    editor->toggleOptimizationDataDrawer();
    EXPECT_TRUE (nav4()) << "on from the start of the opening";
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled(); }));

    auto* panel = editor->getOptimizationDataPanel();
    ASSERT_NE (panel, nullptr);
    // This pointer is used again after closing and reopening, which works because the drawer is
    // hidden and shown, not rebuilt.
    auto* host = editor->getDrawerHost (Editor::Drawer::diagnostics);
    EXPECT_EQ (host->getWidth(), 420);
    EXPECT_EQ (host->getY(), 40);
    EXPECT_EQ (host->getRight(), editor->getWidth());
    EXPECT_EQ (panel->getTitleLabel().getText(), "OPTIMIZATION DATA");
    EXPECT_EQ (panel->getPerformancePanel().getY(), 58);
    // The editor is on no window here: the test steps the panel's tick.
    ASSERT_TRUE (brisolan::test::pumpUntil ([panel]
    {
        // No block has been processed yet, so repeated readings must turn into a stall once 500 ms
        // have passed. The wait pumps messages and takes one reading per round.
        Tick::stepTicksOf (panel->getPerformancePanel());
        return panel->getPerformancePanel().getStatusLabel().getText().startsWith ("STALL");
    })) << "the status never named the stall";
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "optimization_drawer_before_audio");

    // The label still shows the stall at this point. Opening the open drawer again must replace it
    // without waiting for the next tick.
    runSineBlocks (*processor, 20, 0.5f);
    editor->openOptimizationDataDrawer();
    EXPECT_EQ (editor->getOptimizationDataPanel(), panel) << "a second opening reuses the drawer";
    EXPECT_TRUE (panel->getPerformancePanel().getStatusLabel().getText().contains ("Blk:" + juce::String ((juce::int64) processor->getBlockStatistics().processedBlockCount.load())))
        << "refreshed at once";
    editor_test::pumpFor (150);
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "optimization_drawer_open");

    // isShown turns false as soon as the closing begins, whereas isVisible stays true during the
    // slide. That is why the visibility is checked further down, after the drawer has settled.
    editor->openSettingsGeneralDrawer();
    EXPECT_FALSE (nav4()) << "off as soon as another drawer opens";
    EXPECT_FALSE (host->isShown());

    editor->openOptimizationDataDrawer();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled(); }));
    panel->getCloseButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (nav4());
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled(); }));
    EXPECT_FALSE (host->isVisible());
}

TEST_F (OptimizationDrawerTest, AnEditorBuiltWhileNav4IsOnStartsWithTheDrawerClosed)
{
    editor->openOptimizationDataDrawer();
    EXPECT_TRUE (nav4());
    editor.reset();
    EXPECT_FALSE (nav4()) << "a closed editor leaves no drawer open";

    // Set while no editor exists, as restored state could leave it. The new editor has to clear
    // the parameter instead of opening the drawer to match it.
    editor_test::setPlain (processor->getParameterTree(), "nav4_button", 1.0f);
    editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
    EXPECT_FALSE (nav4());
    EXPECT_EQ (editor->getDrawerHost (Editor::Drawer::diagnostics), nullptr);
}

TEST_F (OptimizationDrawerTest, AnOpeningPostedFromAnotherThreadAfterTheEditorWentDoesNothing)
{
    // The join guarantees that the call has returned before the editor is destroyed, so what
    // remains is the work it posted. That work is delivered by the pumping after the reset, when
    // its target is gone.
    std::thread ([this] { editor->openOptimizationDataDrawer(); }).join();
    editor.reset();
    editor_test::pumpMessages();
    EXPECT_FALSE (nav4());
}
