/*
 * Tests the loudness panel from its text formatting up to readings that come from a running
 * processor. Cards are checked alone with injected getters and a hand-set clock, and the whole
 * panel is checked for layout, language changes and shown values. For readings, EnabledPanel stops
 * the panel's own ticking and the tests step it, so the number of ticks is exact. Values then
 * travel from the processor through a tick into the input and output display arrays, which the
 * tests read by index.
 */
#include "ui/editor/EditorTestSupport.h"
#include "ui/locale/LocaleManager.h"
#include "ui/meters/LoudnessMeterContainer.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace
{
using editor_test::makeProcessor;

// The keyed texts the cards show come from the English table.
class LoudnessTexts : public ::testing::Environment
{
public:
    void SetUp() override { LocaleManager::getInstance().initialize ("en"); }
};

// Registration happens while statics are initialised, so SetUp runs before the first test. The
// variable exists just to make that call; GoogleTest owns the environment and deletes it.
const auto* const loudnessTexts = ::testing::AddGlobalTestEnvironment (new LoudnessTexts());

// Hands back the state it was given, so EnabledPanel can switch the parameter on inside a member
// initialiser, before the panel is built.
juce::AudioProcessorValueTreeState& withLoudnessOn (juce::AudioProcessorValueTreeState& state)
{
    editor_test::setPlain (state, "loudnessMeterEnabled", 1.0f);
    return state;
}

// A metering panel on a fresh processor with loudness metering on; the tests step its tick themselves.
struct EnabledPanel
{
    EnabledPanel() { panel.stopTicking(); }

    // The order matters: the panel refers to the processor and the state, and members are
    // destroyed in reverse, so the processor goes last. Tests also unpack these four members by
    // position, so adding or moving one breaks their structured bindings.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = makeProcessor();
    juce::AudioProcessorValueTreeState& state = withLoudnessOn (processor->getParameterTree());
    LoudnessMeterContainer panel { "Loudness", *processor, state };
    editor_test::Parent parent { panel, { 0, 0, 600, 260 } };
};
} // namespace

TEST (LoudnessQuadValueSection, ValueTextHidesSilenceAndNonNumbers)
{
    // The floor is compared before rounding: -99.0 gives dashes, but -98.96 is above it and prints
    // as "-99.0". Small negatives that round to zero lose their sign, so -0.04 reads "0.0" while
    // -0.05 reads "-0.1".
    const std::pair<float, const char*> cases[] = { { -99.0f, "---" }, { -98.96f, "-99.0" }, { 0.0f, "0.0" }, { -23.44f, "-23.4" },
                                                     { -0.04f, "0.0" }, { -0.0f, "0.0" }, { -0.05f, "-0.1" }, { 0.06f, "0.1" },
                                                     { std::numeric_limits<float>::infinity(), "---" },
                                                     { std::numeric_limits<float>::quiet_NaN(), "---" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (LoudnessQuadValueSection::valueText (value), text) << value;
}

TEST (LoudnessQuadValueSection, ShowsStartTextsAndRefreshesAtMostEvery100Ms)
{
    float momentary = -14.0f;
    juce::uint32 nowMs = 5000;
    LoudnessQuadValueSection card ("INPUT", [&momentary] { return momentary; }, {}, {}, {});
    // The card reads the time through this reference, so changing nowMs moves its clock without
    // any waiting.
    card.setClock ([&nowMs] { return nowMs; });
    editor_test::Parent parent (card, { 0, 0, 101, 300 });

    EXPECT_EQ (card.getValueLabel (0).getText(), "---");
    EXPECT_EQ (card.getValueLabel (3).getText(), "0.0");
    EXPECT_EQ (card.getNameLabel (1).getText(), "Short Term");
    EXPECT_EQ (card.getUnitLabel (3).getText(), "LU");

    card.updateValueDisplay();
    EXPECT_EQ (card.getValueLabel (0).getText(), "-14.0");

    momentary = -20.0f;
    // The steps add up: the clock stands at 5040 and then at 5099, 99 ms after the refresh at
    // 5000. The 1 ms added after the loop makes it 100 and lets the new value through.
    for (const auto step : { 40u, 59u })
    {
        nowMs += step;
        card.updateValueDisplay();
        EXPECT_EQ (card.getValueLabel (0).getText(), "-14.0") << "held " << step << " ms into the 100 ms";
    }

    nowMs += 1;
    card.updateValueDisplay();
    EXPECT_EQ (card.getValueLabel (0).getText(), "-20.0");
    EXPECT_EQ (card.getValueLabel (1).getText(), "---");   // no getter: the row keeps its value

    // The counter wraps after 49 days; the throttle still counts 100 ms across the wrap.
    nowMs = 0xFFFFFFF0u;
    // Far more than 100 ms have passed, so this refreshes and moves the throttle's start to 16 ms
    // before the wrap.
    card.updateValueDisplay();
    momentary = -30.0f;
    // The counter wraps to 34 here, and unsigned subtraction still gives 50 ms. The next step
    // reaches 84, which is 100 ms after the refresh.
    nowMs += 50;
    card.updateValueDisplay();
    EXPECT_EQ (card.getValueLabel (0).getText(), "-20.0");
    nowMs += 50;
    card.updateValueDisplay();
    EXPECT_EQ (card.getValueLabel (0).getText(), "-30.0");
}

TEST (LoudnessQuadValueSection, RowsOfA101By300CardAndTheirTooltips)
{
    LoudnessQuadValueSection card ("DELTA", {}, {}, {}, {});
    card.setBounds (0, 0, 101, 300);

    // Below the 22 px heading 278 px remain. A quarter rounds down to 69, and the last row takes
    // the rest: 278 - 3 * 69 = 71.
    const int rowHeights[] = { 69, 69, 69, 71 };
    auto y = 22;

    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (card.getHoverArea (row).getBounds(), juce::Rectangle<int> (0, y, 101, rowHeights[row])) << row;
        EXPECT_EQ (card.getNameLabel (row).getBounds(), juce::Rectangle<int> (0, y, 101, 18)) << row;
        EXPECT_EQ (card.getValueLabel (row).getBounds(), juce::Rectangle<int> (0, y + 18, 101, 22)) << row;
        EXPECT_EQ (card.getUnitLabel (row).getBounds(), juce::Rectangle<int> (0, y + 40, 101, 14)) << row;
        EXPECT_EQ (card.getHoverArea (row).getTooltip(), LoudnessQuadValueSection::rowTooltips[row]);
        // Both start as true, so the check below can pass only if the label really reports that it
        // ignores clicks. The label lies within the hover area that carries the tooltip and must
        // let the mouse through to it.
        bool self = true, children = true;
        card.getValueLabel (row).getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        y += rowHeights[row];
    }
}

TEST (LoudnessMeterContainerLayout, ColumnsThenTheButtonColumn)
{
    auto processor = makeProcessor();
    LoudnessMeterContainer panel ("Loudness", *processor, processor->getParameterTree());

    panel.setBounds (0, 0, 600, 260);
    // Columns are 101 px wide with 6 px between them, hence steps of 107. The fifth ends at 529,
    // and the buttons start 5 px further on.
    const int xs[] = { 0, 107, 214, 321, 428 };
    juce::Component* columns[] = { &panel.getInputCard(), &panel.getInputTruePeak(), &panel.getOutputCard(),
                                   &panel.getOutputTruePeak(), &panel.getDeltaCard() };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (columns[i]->getBounds(), juce::Rectangle<int> (xs[i], 0, 101, 260)) << i;

    EXPECT_EQ (panel.getEnableToggle().getBounds(), juce::Rectangle<int> (534, 0, 30, 40));
    EXPECT_EQ (panel.getResetButton().getBounds(), juce::Rectangle<int> (534, 40, 30, 40));

    // Too narrow for all columns: the third starts at 214 and is cut to 300 - 214 = 86 px, the
    // fourth gets no width, and the buttons are pushed to the right edge.
    panel.setBounds (0, 0, 300, 260);
    EXPECT_EQ (panel.getInputCard().getWidth(), 101);
    EXPECT_EQ (panel.getInputTruePeak().getWidth(), 101);
    EXPECT_EQ (panel.getOutputCard().getWidth(), 86);
    EXPECT_EQ (panel.getOutputTruePeak().getWidth(), 0);
    EXPECT_EQ (panel.getResetButton().getX(), 300);
}

TEST (LoudnessMeterContainerReadings, NonNumbersBecomeTheStartValueOfTheirField)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    EXPECT_FLOAT_EQ (LoudnessMeterContainer::guardReading (1, nan), -60.0f);
    EXPECT_FLOAT_EQ (LoudnessMeterContainer::guardReading (3, -inf), 0.0f);
    EXPECT_FLOAT_EQ (LoudnessMeterContainer::guardReading (5, inf), -100.0f);
    // A finite value passes unchanged, even one as low as -100.
    EXPECT_FLOAT_EQ (LoudnessMeterContainer::guardReading (2, -100.0f), -100.0f);
}

TEST (LoudnessMeterContainerReadings, ShownValuesGlideToTheReadingInSixTicks)
{
    EnabledPanel fixture;
    auto& [processor, state, panel, parent] = fixture;

    // The processor publishes its reset values while nothing runs: -100 loudness, 0 range.
    std::vector<float> integrated;

    // Six ticks cover the 40 units from -60 to -100, about 6.67 per tick, so the first shows
    // -66.67. The seventh proves that the value then stays exactly on the reading.
    for (int i = 0; i < 7; ++i)
    {
        Tick::stepTicksOf (panel);
        integrated.push_back (panel.getInputDisplay()[2]);
    }

    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (integrated[(size_t) i], -60.0f - 40.0f * (float) (i + 1) / 6.0f, 1.0e-3f) << i;

    EXPECT_FLOAT_EQ (integrated[6], -100.0f);
    EXPECT_FLOAT_EQ (panel.getInputDisplay()[3], 0.0f);

    // Disabled, the shown values freeze where they are.
    panel.reset();
    // One tick after the reset a glide of six would still be under way, so the four ticks below
    // would move the value if disabling did not freeze it.
    Tick::stepTicksOf (panel);
    const auto frozen = panel.getOutputDisplay()[0];
    editor_test::setPlain (state, "loudnessMeterEnabled", 0.0f);

    for (int i = 0; i < 4; ++i)
        Tick::stepTicksOf (panel);

    EXPECT_FLOAT_EQ (panel.getOutputDisplay()[0], frozen);
}

// A quiet programme with a single inter-sample over in one batch runs through the processor while the
// panel reads every third block: the over shows at once at its full height, and the bar falls back after.
TEST (LoudnessMeterContainerReadings, ASingleInterSampleOverReachesTheTruePeakBars)
{
    EnabledPanel fixture;
    auto& [processor, state, panel, parent] = fixture;
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    std::vector<float> signal (48000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.01f * (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * (double) i / 48000.0);
    // A sine at a quarter of the sample rate, shifted by 45 degrees, is sampled at 1.4 * 0.707 =
    // 0.99 each time and misses its crests of 1.4. The burst sits in block 40, which the panel
    // does not read itself; its next tick comes after block 42, so the peak has to be held until
    // then.
    for (int i = 0; i < 8; ++i)   // samples of 0.99 whose waveform between them rises above full scale
        signal[(size_t) (40 * 512 + 100 + i)] = 1.4f * (float) std::sin (juce::MathConstants<double>::halfPi * i + juce::MathConstants<double>::pi / 4.0);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 512);
    auto highestShown = -1000.0f;
    for (int start = 0; start + 512 <= (int) signal.size(); start += 512)
    {
        // Refilled for each block, as processBlock works in place on the buffer.
        block.copyFrom (0, 0, signal.data() + start, 512);
        block.copyFrom (1, 0, signal.data() + start, 512);
        processor->processBlock (block, midi);
        const auto end = juce::Time::getMillisecondCounter() + 20000;
        // Waits until less than two blocks are queued, so the worker keeps up with a loop that
        // runs faster than real time. The deadline turns a stuck worker into a failure instead of
        // a hang.
        while (processor->getLoudnessQueuedSamples() >= 1024)
        {
            ASSERT_LT (juce::Time::getMillisecondCounter(), end) << "the loudness worker never took the queued samples";
            juce::Thread::sleep (1);
        }

        if ((start / 512) % 3 == 0)
        {
            Tick::stepTicksOf (panel);
            highestShown = std::max (highestShown, panel.getInputDisplay()[4]);
        }
    }
    processor->releaseResources();

    EXPECT_GT (highestShown, 1.5f);   // 0.99 as samples, about +2.4 dBTP between them
    EXPECT_EQ (panel.getInputDisplay()[4], panel.getInputDisplay()[5]);
    // The sine alone peaks at 0.01, or -40 dB, so the bar must have fallen most of the way back by
    // the last tick.
    EXPECT_LT (panel.getInputDisplay()[4], -20.0f);
}

TEST (LoudnessMeterContainerReadings, ResetAsksTheProcessorAndRestartsTheShownValues)
{
    EnabledPanel fixture;
    auto& [processor, state, panel, parent] = fixture;

    // More ticks than the six of a glide, so the shown value has arrived at the reading before the
    // reset.
    for (int i = 0; i < 10; ++i)
        Tick::stepTicksOf (panel);

    ASSERT_FLOAT_EQ (panel.getInputDisplay()[0], -100.0f);

    panel.getResetButton().getButton().triggerClick();
    // triggerClick posts its click as a message, so nothing is reset until the queue has run.
    editor_test::pumpMessages();

    EXPECT_EQ (panel.getInputDisplay(), LoudnessMeterContainer::startFigures);
    EXPECT_EQ (panel.getOutputDisplay(), LoudnessMeterContainer::startFigures);
    EXPECT_FALSE (panel.getResetButton().getButton().getToggleState());
    EXPECT_FLOAT_EQ (processor->getLoudnessReading (2), -100.0f);
    EXPECT_FLOAT_EQ (processor->getLoudnessReading (3), 0.0f);
}

TEST (LoudnessMeterContainerReadings, TimerFollowsVisibilityAndTitlesFollowTheLanguage)
{
    auto processor = makeProcessor();
    LoudnessMeterContainer panel ("Loudness", *processor, processor->getParameterTree());
    EXPECT_TRUE (panel.isTicking());

    // A JUCE component starts out invisible. Showing it first makes the following setVisible
    // (false) a real change that the panel is told about.
    panel.setVisible (true);
    panel.setVisible (false);
    EXPECT_FALSE (panel.isTicking());
    panel.setVisible (true);
    EXPECT_TRUE (panel.isTicking());

    // Without a parent a language change is ignored; with one it relabels every card.
    LocaleManager::getInstance().loadLocale ("de");
    editor_test::pumpMessages();
    EXPECT_EQ (panel.getDeltaCard().getTitleLabel().getText(), "DELTA");

    editor_test::Parent parent (panel, { 0, 0, 600, 260 });
    LocaleManager::getInstance().loadLocale ("fr");
    editor_test::pumpMessages();
    EXPECT_EQ (panel.getInputCard().getTitleLabel().getText(), juce::String::fromUTF8 ("ENTRÉE"));
    EXPECT_EQ (panel.getInputTruePeak().getTitleLabel().getText(), juce::String::fromUTF8 ("ENTRÉE"));
    EXPECT_EQ (panel.getInputTruePeak().getCaption(), juce::String::fromUTF8 ("Crête réelle"));
    // The LocaleManager is shared by the whole test program, so English is put back for the tests
    // that follow.
    LocaleManager::getInstance().loadLocale ("en");
    editor_test::pumpMessages();
}

TEST (LoudnessMeterContainerReadings, WithoutSignalTheTruePeakColumnsShowTheFloorText)
{
    // Also with metering off, as a new instance starts: the columns are not left empty.
    for (const auto metering : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (metering);
        EnabledPanel fixture;
        // EnabledPanel has switched metering on, so the second pass turns it off again here.
        editor_test::setPlain (fixture.state, "loudnessMeterEnabled", metering);
        auto& panel = fixture.panel;
        Tick::stepTicksOf (panel);
        editor_test::pumpMessages();

        for (auto* column : { &panel.getInputTruePeak(), &panel.getOutputTruePeak() })
            for (const auto* channel : { &column->getMeter().getLeft(), &column->getMeter().getRight() })
            {
                EXPECT_TRUE (channel->look.readout.textShown);
                EXPECT_EQ (channel->look.readout.text, "-inf");
                EXPECT_GT (channel->look.readout.colour.getAlpha(), 0xC0);
            }
        brisolan::test::saveScreenshotOnDarkBackground (panel, metering > 0.5f ? "loudness_panel_without_signal" : "loudness_panel_metering_off");
    }
}
