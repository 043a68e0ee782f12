/*
 * Runs the same edit on several kinds of value field: open the editor, double-click a digit, type
 * a number, press Return, then read what the owner holds. Each table entry has a factory that
 * builds a real control and returns its label with a function that reads the committed value, so
 * the one test at the end needs no knowledge of the control. Factories receive the processor
 * because some controls connect to its parameter tree.
 */
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/meters/MeterSectionWithSlider.h"
#include "ui/visualisation/spectrum/SpectrogramViewControlRow.h"
#include "ui/visualisation/stereo/PolarSampleComponent.h"
#include "ui/visualisation/waveform/ControlSliderRow.h"
#include "ui/widgets/RotaryKnobContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// A value field as its owner builds it, showing `shown`; `committed` reads what the owner took.
struct ValueField
{
    // Keeps the control alive: the label is a bare pointer into it and is valid only as long as
    // this is held.
    std::shared_ptr<juce::Component> owner;
    juce::Label* label = nullptr;
    // Reads the slider and not the label's text, so a number that was typed but never taken over
    // is noticed.
    std::function<double()> committed;
};

struct FieldCase
{
    const char* name;
    std::function<ValueField (IXENLimiterAudioProcessor&)> make;
    // The exact text, trailing zeros included, since the selection is compared with it.
    const char* shown;
    const char* typed;
    double expected;
};

juce::MouseEvent clickIn (juce::Component& target, juce::Point<int> at, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    // Press and current position are the same and the last argument says the mouse has not moved,
    // so this counts as a click and not a drag. The click count is what marks the second of two.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), juce::ModifierKeys::leftButtonModifier,
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at.toFloat(), now, clicks, false);
}

ValueField knob (double minimum, double maximum, int places, double value)
{
    auto k = std::make_shared<RotaryKnobContainer> ("RELEASE");
    // An interval of 0 leaves the value unrounded; the decimal places shape the text, so 169.7
    // shows as "169.70".
    k->setRange (minimum, maximum, 0.0);
    k->setDecimalPlaces (places);
    k->setValue (value);
    k->setSize (100, 125);
    // The accessor returns a const label, but the test has to open its editor. The reading
    // function holds its own share of the knob.
    return { k, const_cast<juce::Label*> (&k->getValueLabel()), [k] { return k->getSlider().getValue(); } };
}

const FieldCase fieldCases[] {
    { "release knob", [] (IXENLimiterAudioProcessor&) { return knob (1.0, 1000.0, 2, 169.7); }, "169.70", "5", 5.0 },
    { "attack knob", [] (IXENLimiterAudioProcessor&) { return knob (0.0, 100.0, 3, 0.02); }, "0.020", "2", 2.0 },
    { "meter card",
      [] (IXENLimiterAudioProcessor& p)
      {
          const auto g = [] { return -100.0f; };
          auto card = std::make_shared<MeterSectionWithSlider> ("INPUT", MeterSectionBase::Getters { g, g, g, g, g, g }, &p.getParameterTree(),
                                                                "input", false, false);
          card->setBounds (0, 0, 101, 295);
          // Sent synchronously, so listeners have run before the label's text is read.
          card->getSlider()->setValue (-6.5, juce::sendNotificationSync);
          return ValueField { card, &card->getValueLabel(), [card] { return card->getSlider()->getValue(); } };
      },
      "-6.5", "5", 5.0 },
    { "adaptive strip row",
      [] (IXENLimiterAudioProcessor&)
      {
          // Static, so that it outlives the row, which leaves this function inside the returned
          // field.
          static juce::LookAndFeel_V4 look;
          auto row = std::make_shared<ControlSliderRow> ("HOLD", look);
          row->slider.setRange (0.0, 100.0, 0.1);
          row->slider.setValue (12.5);
          row->updateValueText();
          row->setSize (120, 30);
          return ValueField { row, &row->valueLabel, [row] { return row->slider.getValue(); } };
      },
      "12.5", "5", 5.0 },
    { "spectrogram view row",
      [] (IXENLimiterAudioProcessor&)
      {
          // Outlives its row for the same reason as the look-and-feel above.
          static MiniSliderLnF look;
          auto row = std::make_shared<SpectrogramViewControlRow> ("Yaw", look);
          row->getSlider().setRange (-180.0, 180.0, 0.1);
          row->getSlider().setValue (-60.0);
          row->updateValueText();
          row->setSize (200, 40);
          return ValueField { row, &row->getValueLabel(), [row] { return row->getSlider().getValue(); } };
      },
      "-60.0", "5", 5.0 },
    { "polar sample perspective row",
      [] (IXENLimiterAudioProcessor& p)
      {
          auto view = std::make_shared<PolarSampleComponent>();
          view->setSize (400, 300);
          view->connectToParameters (p.getParameterTree());
          // The row is found by its position in the panel, so reordering the panel's children
          // would make this pick another one.
          auto* pitchRow = view->getPerspectivePanel()->getChildComponent (1);
          juce::Label* value = nullptr;
          juce::Slider* slider = nullptr;
          for (auto* child : pitchRow->getChildren())
          {
              // The row's caption may be a label too; being editable on a single click is what
              // tells the value apart.
              if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->isEditableOnSingleClick())
                  value = l;
              if (auto* s = dynamic_cast<juce::Slider*> (child))
                  slider = s;
          }
          return ValueField { view, value, [slider] { return slider->getValue(); } };
      },
      "18.0", "5", 5.0 },
};
} // namespace

// A double-click on a value, like a single click, selects all of it, so what is typed replaces the whole
// value: the framework's editor took the second click as a word and stopped the word at the decimal mark.
TEST (ValueFieldLabel, ADoubleClickSelectsTheWholeValueInEveryValueField)
{
    // Declared before the fields, so it is destroyed after the controls connected to its
    // parameters.
    IXENLimiterAudioProcessor processor;
    for (const auto& c : fieldCases)
    {
        auto field = c.make (processor);
        ASSERT_NE (field.label, nullptr) << c.name;
        auto& label = *field.label;
        ASSERT_EQ (label.getText(), c.shown) << c.name;

        // The first click opens the editor (as the label's own click does) with the value selected; the second
        // lands on the editor as the second of two clicks, on the first digit of the value.
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << c.name;
        EXPECT_EQ (editor->getHighlightedText(), c.shown) << c.name << ", after one click";
        // Zeros are skipped, so the click lands past a minus sign or decimal mark: index 1 in
        // "-6.5", index 3 in "0.020". Selecting only the word under the mouse would then miss part
        // of the value.
        const auto digit = juce::String (c.shown).indexOfAnyOf ("123456789");
        // Two pixels to the right of the caret position puts the click on the digit itself, not on
        // its edge.
        const auto at = editor->getCaretRectangleForCharIndex (digit).getCentre() + juce::Point<int> (2, 0);
        // Press, release and double-click arrive in the order in which the framework delivers them
        // for a second click.
        editor->mouseDown (clickIn (*editor, at, 2));
        editor->mouseUp (clickIn (*editor, at, 2));
        editor->mouseDoubleClick (clickIn (*editor, at, 2));
        EXPECT_EQ (editor->getHighlightedText(), c.shown) << c.name << ", after a double-click";

        // The typed text replaces the selection only: with just the 6 of "-6.5" selected, typing 5
        // would give -5.5 and not 5.
        editor->insertTextAtCaret (c.typed);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // Lets messages posted on Return run before the editor is expected to be gone.
        brisolan::test::pumpMessages();
        EXPECT_EQ (label.getCurrentTextEditor(), nullptr) << c.name;
        EXPECT_NEAR (field.committed(), c.expected, 1e-9) << c.name << " shows " << label.getText();
    }
}
