/*
 * Checks the meter cards that carry a gain slider, in their column and row shapes: where bars,
 * labels, slider and arrow land, how typed text becomes decibels, and how the parameter and the
 * value label follow each other. Tests that need a gain build a GainTree first and hand the card a
 * pointer to its state, so the tree must outlive the card; locals are destroyed in reverse order,
 * which gives that. Bar levels come from fixed getters and the adaptive line's time from an
 * injected clock, so results depend only on bounds, parameter values and hand-set time.
 */
#include "ui/meters/MeterRowSectionWithSlider.h"
#include "ui/meters/MeterSectionWithSlider.h"
#include "ui/editor/EditorTestSupport.h"

#include "support/TreeProcessor.h"

#include <gtest/gtest.h>

namespace
{
using brisolan::test::TreeProcessor;

// The gains the meter cards bind to, with the processor's ranges.
struct GainTree
{
    GainTree() : state (processor, nullptr, "Parameters", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        // The three numbers are minimum, maximum and default. The maximum of 20 is what a typed
        // "99" is clamped to further down.
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "input", 1 }, "Input", -20.0f, 20.0f, 0.0f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "drive", 1 }, "Drive", 0.0f, 20.0f, 0.0f));
        return l;
    }

    // Must stay declared before the state, which is built on it: members are constructed in
    // declaration order and destroyed in reverse, so the tree never outlives its processor.
    TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// Copies one lambda into all six getter slots. It holds the level by value, so the getters stay
// usable after this function has returned.
MeterSectionBase::Getters constantGetters (float db)
{
    const auto g = [db] { return db; };
    return { g, g, g, g, g, g };
}

// Gives the value in the parameter's own range (-20 to 20), not as a normalised 0 to 1 value, so
// it can be compared directly with typed decibels.
float inputDb (GainTree& tree) { return editor_test::plainValue (tree.state, "input"); }
} // namespace

TEST (MeterSectionWithSlider, ColumnCardPutsTheSliderBetweenTheBars)
{
    GainTree tree;
    MeterSectionWithSlider card ("INPUT", constantGetters (-10.0f), &tree.state, "input", false, false);
    card.setBounds (0, 0, 101, 295);

    const auto& meter = card.getMeter();
    // The width of 101 splits into 48 + 5 + 48. The 20 px slider covers x 40 to 60, so it is wider
    // than the gap and overlaps the bars by 8 px on the left and 7 px on the right.
    EXPECT_EQ (meter.leftBarArea.getX(), 0);
    EXPECT_EQ (meter.leftBarArea.getRight(), 48);
    EXPECT_EQ (meter.rightBarArea.getX(), 53);
    EXPECT_EQ (meter.rightBarArea.getRight(), 101);
    EXPECT_EQ (card.getSlider()->getX(), 40);
    EXPECT_EQ (card.getSlider()->getRight(), 60);

    // Title band 20, value 18, gap 2, label band 25: the bars take the rest.
    EXPECT_EQ (card.getValueLabel().getBounds(), juce::Rectangle<int> (0, 20, 101, 18));
    EXPECT_EQ (meter.leftBarArea.getY(), 40);
    // The bands above end at 20 + 18 + 2 = 40, and 295 - 40 - 25 leaves 230. The bars therefore
    // stop at y = 270, exactly where the labels start.
    EXPECT_EQ (meter.leftBarArea.getHeight(), 230);
    EXPECT_EQ (meter.leftLabelArea, juce::Rectangle<int> (0, 270, 48, 25));
}

TEST (MeterSectionWithSlider, CaptionCardWithoutParameterShowsTitleBarsAndCaptionOnly)
{
    // A null tree with an empty parameter ID is the way to ask for a card without a gain: no
    // slider is made and the value label gets no room.
    MeterSectionWithSlider card ("INPUT", constantGetters (-3.0f), nullptr, {}, false, false, "True Peak");
    card.setBounds (0, 0, 101, 260);

    EXPECT_FALSE (card.hasSlider());
    EXPECT_TRUE (card.getValueLabel().getBounds().isEmpty());
    ASSERT_NE (card.getCaptionLabel(), nullptr);
    // The caption takes the whole bottom band, 260 - 25 = 235, which is why the per-channel label
    // areas are empty.
    EXPECT_EQ (card.getCaptionLabel()->getBounds(), juce::Rectangle<int> (0, 235, 101, 25));
    EXPECT_TRUE (card.getMeter().leftLabelArea.isEmpty());

    // A language change reaches the title of a card without a gain as well.
    const auto french = juce::String::fromUTF8 ("ENTRÉE");
    card.setTitle (french);
    // Even a forced update has no parameter to read here and must leave the new title standing.
    card.updateValueDisplay (true);
    EXPECT_EQ (card.getTitleLabel().getText(), french);
}

TEST (MeterSectionWithSlider, TypedTextIsReadAsDecibels)
{
    // A comma counts as the decimal point, and blanks or a unit around the number are ignored.
    // Reading stops at a sign inside the text, so "1-2" gives 1. Text without a digit gives no
    // value at all, not 0, so the caller can tell a slip from a typed zero.
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "-3,5", -3.5 }, { " 4.25dB ", 4.25 }, { "1-2", 1.0 }, { "+6", 6.0 },
        { "-", std::nullopt }, { "+", std::nullopt }, { ".", std::nullopt }, { "dB", std::nullopt }, { "", std::nullopt }
    };

    for (const auto& [typed, expected] : cases)
    {
        const auto parsed = MeterSectionBase::parseTypedValue (typed);
        // Has to be an ASSERT: if a number was expected but none parsed, the dereference below
        // would read an empty optional.
        ASSERT_EQ (parsed.has_value(), expected.has_value()) << typed;

        if (expected)
        {
            EXPECT_DOUBLE_EQ (*parsed, *expected) << typed;
        }
    }
}

TEST (MeterSectionWithSlider, CommittedTextSetsTheParameterClampedAndIsRewritten)
{
    GainTree tree;
    MeterSectionWithSlider card ("INPUT", constantGetters (-10.0f), &tree.state, "input", false, false);
    card.setBounds (0, 0, 101, 295);
    auto& label = card.getValueLabel();

    // The synchronous notification runs the label's listeners before setText returns, so the
    // parameter can be checked on the next line without pumping messages.
    label.setText ("-3,5", juce::sendNotificationSync);
    EXPECT_NEAR (inputDb (tree), -3.5f, 1.0e-3f);
    EXPECT_EQ (label.getText(), "-3.5");

    // No number can be read from this, so the parameter keeps -3.5 and the label is rewritten from
    // it instead of keeping the stray sign.
    label.setText ("-", juce::sendNotificationSync);
    EXPECT_NEAR (inputDb (tree), -3.5f, 1.0e-3f);
    EXPECT_EQ (label.getText(), "-3.5");

    // Above the range: 99 becomes 20, and the label shows the value that was stored, with one
    // decimal, not the text that was typed.
    label.setText ("99", juce::sendNotificationSync);
    EXPECT_NEAR (inputDb (tree), 20.0f, 1.0e-3f);
    EXPECT_EQ (label.getText(), "20.0");

    // The parameter moved elsewhere reaches the label at once.
    editor_test::setPlain (tree.state, "input", -7.0f);
    EXPECT_EQ (label.getText(), "-7.0");
}

TEST (MeterSectionWithSlider, AnOpenEditorIsNeverOverwritten)
{
    GainTree tree;
    MeterSectionWithSlider card ("INPUT", constantGetters (-10.0f), &tree.state, "input", false, false);
    card.setBounds (0, 0, 101, 295);
    auto& label = card.getValueLabel();

    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    // False suppresses the change message, so the text stands in the editor like an entry that is
    // still uncommitted.
    label.getCurrentTextEditor()->setText ("12", false);

    editor_test::setPlain (tree.state, "input", 5.0f);
    // Forcing the update makes this the strictest case: the parameter is now 5, yet the open
    // editor must keep its 12.
    card.updateValueDisplay (true);
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "12");

    // False means the edit is not discarded, so closing commits the text. The 12 then replaces the
    // 5 set in the meantime.
    label.hideEditor (false);
    EXPECT_NEAR (inputDb (tree), 12.0f, 1.0e-3f);
    EXPECT_EQ (label.getText(), "12.0");
}

TEST (MeterSectionWithSlider, AdaptiveLineIsThrottledAndDisappearsWhenLevelingStops)
{
    GainTree tree;
    MeterSectionWithSlider card ("DRIVE", constantGetters (0.0f), &tree.state, "drive", true, true);
    juce::uint32 nowMs = 5000;
    // The lambda reads nowMs by reference, so adding to the variable is all it takes to move the
    // card's time.
    card.setClock ([&nowMs] { return nowMs; });
    card.setBounds (0, 0, 101, 295);

    bool leveling = true;
    float drive = 2.5f;
    card.setAdaptiveReadout ([&leveling] { return leveling; }, [&drive] { return drive; });
    card.updateValueDisplay (true);
    EXPECT_TRUE (card.getAdaptiveLabel().isVisible());
    EXPECT_EQ (card.getAdaptiveLabel().getText(), "A 2.5");
    EXPECT_EQ (card.getAdaptiveLabel().getBounds(), juce::Rectangle<int> (0, 37, 101, 12));

    drive = 3.0f;
    // The last update was at 5000, so at 5099 only 99 ms have passed and the new drive value must
    // wait.
    nowMs += 99;
    card.updateValueDisplay (false);
    EXPECT_EQ (card.getAdaptiveLabel().getText(), "A 2.5") << "held within 100 ms of the last update";

    // At 5100 exactly 100 ms have passed, which is already enough: the limit itself counts as
    // elapsed.
    nowMs += 1;
    card.updateValueDisplay (false);
    EXPECT_EQ (card.getAdaptiveLabel().getText(), "A 3.0");

    // A forced update is never held.
    drive = 3.5f;
    nowMs += 10;
    card.updateValueDisplay (true);
    EXPECT_EQ (card.getAdaptiveLabel().getText(), "A 3.5");

    leveling = false;
    // The forced update at 5110 restarted the hold. 120 ms later it is over, so an ordinary
    // refresh picks up the end of leveling.
    nowMs += 120;
    card.refreshMeter();
    EXPECT_FALSE (card.getAdaptiveLabel().isVisible());
    EXPECT_TRUE (card.getAdaptiveLabel().getBounds().isEmpty());

    // An inactive card neither updates its line nor its bars.
    leveling = true;
    card.setMeterActive (false);
    // Time moves past the hold again, so only the inactive state can be the reason why the line
    // stays hidden although leveling is back on.
    nowMs += 120;
    card.refreshMeter();
    EXPECT_FALSE (card.getAdaptiveLabel().isVisible());
}

TEST (MeterSectionWithSlider, LayoutArrowAppearsOnlyWithACallback)
{
    GainTree tree;
    MeterSectionWithSlider card ("DRIVE", constantGetters (0.0f), &tree.state, "drive", true, true);
    card.setBounds (0, 0, 101, 295);
    int clicks = 0;

    card.setRowToggleCallback ([&clicks] { ++clicks; });
    ASSERT_TRUE (card.getLayoutArrow().isVisible());
    // 77 + 24 = 101, so the arrow ends flush with the card's right edge; its y of -2 lets it reach
    // above the card.
    EXPECT_EQ (card.getLayoutArrow().getBounds(), juce::Rectangle<int> (77, -2, 24, 24));
    EXPECT_FALSE (card.getLayoutArrow().pointsUp());
    // JUCE delivers triggerClick through the message queue, so the count changes only once
    // messages are pumped.
    card.getLayoutArrow().getButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_EQ (clicks, 1);

    // An empty function takes the callback away, and the arrow goes with it.
    card.setRowToggleCallback ({});
    EXPECT_FALSE (card.getLayoutArrow().isVisible());
}

TEST (MeterRowSectionWithSlider, RowCardLaysBarsUnderTheTitleLineAndDropsTheAdaptiveLineFirst)
{
    GainTree tree;
    MeterRowSectionWithSlider card ("DRIVE", constantGetters (0.0f), &tree.state, "drive", true, true);
    card.setAdaptiveReadout ([] { return true; }, [] { return 2.5f; });
    card.setRowDismissCallback ([] {});
    card.setBounds (0, 0, 400, 80);
    card.updateValueDisplay (true);

    const auto& meter = card.getMeter();
    // Labels fill the first 43 px and the bars the remaining 357. The bars cover y 25 to 45 and 49
    // to 69; the slider, y 35 to 59, is centred on the same middle line, 47.
    EXPECT_EQ (meter.leftBarArea, juce::Rectangle<int> (43, 25, 357, 20));
    EXPECT_EQ (meter.rightBarArea, juce::Rectangle<int> (43, 49, 357, 20));
    EXPECT_EQ (meter.leftLabelArea, juce::Rectangle<int> (0, 25, 43, 20));
    EXPECT_EQ (card.getSlider()->getBounds(), juce::Rectangle<int> (65, 35, 335, 24));
    EXPECT_EQ (card.getLayoutArrow().getBounds(), juce::Rectangle<int> (373, -2, 24, 24));
    EXPECT_TRUE (card.getLayoutArrow().pointsUp());
    EXPECT_GT (card.getAdaptiveLabel().getWidth(), 0);

    // Just too narrow for title, value and adaptive line: the adaptive line goes, the title keeps its width.
    const auto width = [] (const juce::Label& label) { return (int) std::ceil (label.getFont().getStringWidthFloat (label.getText())); };
    const auto titleW = width (card.getTitleLabel()) + 10;
    const auto usable = titleW + width (card.getValueLabel()) + 15;
    card.setSize (usable + 32 + 30, 80);
    EXPECT_EQ (card.getAdaptiveLabel().getWidth(), 0);
    EXPECT_EQ (card.getTitleLabel().getWidth(), titleW);

    // The adaptive line is already at width 0, so the next 10 px are taken from the title.
    card.setSize (usable + 32 + 30 - 10, 80);
    EXPECT_EQ (card.getTitleLabel().getWidth(), titleW - 10);
}
