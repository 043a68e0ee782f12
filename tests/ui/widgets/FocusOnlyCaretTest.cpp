#include "ui/widgets/FocusOnlyCaret.h"

#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"
#include "ui/account/TransparentTextEditor.h"
#include "ui/widgets/AppDesLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

// The carets of the interface's text editors blink, on the window's frames, only while their editor has the
// keyboard focus: a field that is not focused, or is hidden with its dialog, wakes nothing. Once a field has
// the focus the test delivers no more window events and runs the frames itself, on a test clock: another
// window on the display taking the focus (tests run side by side on one display) would stop the caret, as it
// should.

namespace
{
FocusOnlyCaret* caretOf (juce::Component& editor)
{
    for (auto* c : editor.getChildren())
    {
        if (auto* caret = dynamic_cast<FocusOnlyCaret*> (c))
            return caret;
        if (auto* inner = caretOf (*c))
            return inner;
    }

    return nullptr;
}
} // namespace

TEST (FocusOnlyCaret, BlinksOnlyWhileItsEditorHasTheFocus)
{
    if (! brisolan::test::hasDisplay())
        GTEST_SKIP() << "needs a display";

    brisolan::test::prepareX11ForWindows();
    brisolan::test::ManualPacerClock clock;
    AppDesLookAndFeel look;
    juce::Component window;
    window.setLookAndFeel (&look);
    window.setSize (240, 120);

    // A plain editor under the panels' look-and-feel, and the account dialogs' field with its own.
    juce::TextEditor plain;
    TransparentTextEditor field ("field", 0);
    plain.setBounds (10, 10, 200, 30);
    field.setBounds (10, 60, 200, 30);
    window.addAndMakeVisible (plain);
    window.addAndMakeVisible (field);
    window.addToDesktop (0);
    window.setVisible (true);
    brisolan::test::pumpMessages();

    for (auto* editor : { (juce::TextEditor*) &plain, (juce::TextEditor*) &field })
    {
        auto* caret = caretOf (*editor);
        ASSERT_NE (caret, nullptr) << editor->getName();
        EXPECT_FALSE (caret->isBlinking()) << "no editor has the focus yet";
        EXPECT_FALSE (caret->isVisible());
    }

    plain.grabKeyboardFocus();
    ASSERT_TRUE (plain.hasKeyboardFocus (false));
    auto* plainCaret = caretOf (plain);
    EXPECT_TRUE (plainCaret->isBlinking());
    EXPECT_TRUE (plainCaret->isVisible());
    const auto blinkOnce = [&clock, plainCaret]
    {
        clock.advance (FocusOnlyCaret::blinkPeriodMs + 1.0);
        Tick::stepTicksOf (*plainCaret);
    };
    blinkOnce();
    EXPECT_FALSE (plainCaret->isVisible()) << "it blinks on the frames";
    blinkOnce();
    EXPECT_TRUE (plainCaret->isVisible());
    EXPECT_FALSE (caretOf (field)->isBlinking());

    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_FALSE (caretOf (plain)->isBlinking()) << "the editor that lost the focus stops its caret";
    EXPECT_FALSE (caretOf (plain)->isVisible());
    EXPECT_TRUE (caretOf (field)->isBlinking());

    // A field hidden with its dialog gives the focus away, and its caret stops.
    field.setVisible (false);
    EXPECT_FALSE (field.hasKeyboardFocus (false));
    EXPECT_FALSE (caretOf (field)->isBlinking());

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
