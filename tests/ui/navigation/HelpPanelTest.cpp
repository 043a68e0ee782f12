// The help strip, the graph inspector card and the diagnostics panels' walkthrough targets, alone and as the
// editor builds them.
#include "support/Screenshots.h"
#include "ui/navigation/HelpPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/GraphInspectorPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/TooltipRelay.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/navigation/OptimizationPanel.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <gtest/gtest.h>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
// Has to match the text the panel shows without a tooltip letter for letter.
const juce::String standingHint { "Hover over any parameter to see detailed information." };

// A bare component that carries a tooltip, standing in for a real control when the relay is
// tested.
class WithTooltip : public juce::Component, public juce::SettableTooltipClient {};
} // namespace

class HelpPanelTest : public ::testing::Test
{
protected:
    // Built anew for each test. As a fixture member it outlives the panels and editors in the test
    // bodies, which are given references to it.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    juce::AudioProcessorValueTreeState& state() { return processor->getParameterTree(); }
};

TEST_F (HelpPanelTest, ShowsTheStandingHintUntilATooltipIsRelayedAndLaysOutBesideItsHeading)
{
    HelpPanel panel (state());
    auto& area = panel.getTextArea();
    EXPECT_EQ (area.getText(), standingHint);
    EXPECT_TRUE (area.isReadOnly());
    EXPECT_FALSE (area.isCaretVisible());
    EXPECT_EQ (panel.getBorderThickness(), 1.4f);
    EXPECT_EQ (panel.getHeading(), "HELP");

    panel.showTooltip ("Sets the ceiling.");
    EXPECT_EQ (area.getText(), "Sets the ceiling.");
    EXPECT_EQ (area.findColour (juce::TextEditor::textColourId), TemplateConstantsV2::Text::PRIMARY);
    // Empty text is the signal that no tooltip applies, so it brings the hint back instead of
    // leaving the strip blank.
    panel.showTooltip ({});
    EXPECT_EQ (area.getText(), standingHint);

    // Text starts at x = 95 and stops 10 px before the right edge: 400 - 95 - 10 = 295. Height
    // loses 3 px at top and bottom, 60 - 6 = 54. When the panel is too small, x is limited to the
    // panel's width and the sizes stop at 0 instead of going negative.
    const struct { int w, h; juce::Rectangle<int> text; } cases[] = {
        { 400, 60, { 95, 3, 295, 54 } },
        { 90, 60, { 90, 3, 0, 54 } },    // narrower than 95: no room for text
        { 400, 4, { 95, 3, 295, 0 } },
    };
    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        EXPECT_EQ (area.getBounds(), c.text) << c.w << "x" << c.h;
    }

    // The last case left the text area without height, so the panel needs a real size again before
    // the picture is taken.
    panel.setSize (400, 60);
    panel.showTooltip ("Ceiling: the highest level the output may reach after limiting.");
    brisolan::test::saveScreenshotOnDarkBackground (panel, "help_panel");
}

TEST_F (HelpPanelTest, TheEditorsRelayWritesIntoTheHelpPanelEvenWhileItIsHidden)
{
    Editor editor (*processor, state());
    editor.setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    auto* help = editor.getHelpPanel();
    ASSERT_NE (help, nullptr);
    EXPECT_FALSE (help->isVisible()) << "the start layout hides it";

    WithTooltip control;
    control.setTooltip ("Output ceiling");
    editor.addAndMakeVisible (control);
    // The help panel is hidden at this point and must take the text all the same.
    editor.getTooltipRelay()->relayFrom (&control);
    EXPECT_EQ (help->getTextArea().getText(), "Output ceiling");

    // Nothing is relayed between here and the text check below, so the text can only be the one
    // stored while the panel was hidden.
    editor.setHelpPanelVisible (true);
    EXPECT_TRUE (help->isVisible());
    EXPECT_GT (help->getHeight(), 0);
    EXPECT_EQ (help->getTextArea().getText(), "Output ceiling") << "shown the moment it appears";

    // Passing no source returns the strip to its hint. It comes before the control is removed, so
    // the relay is switched away while the control is still part of the editor.
    editor.getTooltipRelay()->relayFrom (nullptr);
    EXPECT_EQ (help->getTextArea().getText(), standingHint);
    editor.removeChildComponent (&control);
}

TEST_F (HelpPanelTest, GraphInspectorCardHoldsItsSplitGraphInsideA5PixelMargin)
{
    GraphInspectorPanel card (state(), *processor);
    EXPECT_EQ (card.getBorderThickness(), 1.4f);
    EXPECT_EQ (card.getCornerRadius(), 15.0f);

    // The margin is taken from both sides: 600 - 10 = 590 and 400 - 10 = 390. At 8 x 3 the margins
    // exceed the card, and the graph gets an empty area instead of a negative size.
    const struct { int w, h; juce::Rectangle<int> content; } cases[] = {
        { 600, 400, { 5, 5, 590, 390 } }, { 8, 3, { 5, 5, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        card.setSize (c.w, c.h);
        EXPECT_EQ (card.getGraphPanel().getBounds(), c.content);
    }
    EXPECT_TRUE (card.getGraphPanel().isVisible());

    // The second half looks at the inspector that the editor builds, not at the card made above.
    Editor editor (*processor, state());
    editor.setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    // Route, right column and the panel itself are all switched on before the inspector is looked
    // up and measured.
    editor.setActiveMainRoute (Editor::graphs);
    editor.setRightColumnOpen (true);
    editor.setGraphInspectorPanelVisible (true);
    // Lets the message loop run, so that work posted by the calls above can finish before the
    // inspector is checked.
    editor_test::pumpFor (100);
    auto* inspector = editor.findWorkspaceChild ("graphInspectorPanel");
    ASSERT_NE (inspector, nullptr);
    // A hidden or zero-width inspector has to fail the test; without this branch the run could
    // pass with an empty picture.
    if (inspector->isVisible() && inspector->getWidth() > 0)
        brisolan::test::saveScreenshotOnDarkBackground (*inspector, "graph_inspector");
    else
        ADD_FAILURE() << "the inspector is not on screen in the graphs route";
}

TEST_F (HelpPanelTest, DiagnosticsPanelsRegisterTheirWalkthroughTargetsAndTheEditorsStripIsTheWidePanel)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    OptimizationDataPanel drawer (state(), *processor);
    drawer.setSize (420, 700);

    TargetRegistry registry;
    drawer.registerDemoTargets (registry);
    // Together with the five IDs each being found below, a size of 5 rules out any additional
    // target.
    EXPECT_EQ (registry.size(), 5u);
    for (const auto* id : { "panel.optimizationData", "button.optimizationData.close", "panel.optimization",
                            "button.optimization.resetGlitch", "button.optimization.resetCpu" })
        EXPECT_NE (registry.find (id), nullptr) << id;

    int closes = 0;
    drawer.onCloseRequested = [&closes] { ++closes; };
    // Calls the registered action directly, with no click, so the callback is counted before the
    // next line and needs no message pump.
    registry.find ("button.optimizationData.close")->action();
    EXPECT_EQ (closes, 1);

    // Starts from a count other than zero, so the 0 checked below can only come from the reset.
    processor->getBlockStatistics().dropoutCount.store (5);
    registry.find ("button.optimization.resetGlitch")->action();
    // The button's click arrives as a posted message, so the counter is cleared only after the
    // queue has run.
    editor_test::pumpMessages (1);
    EXPECT_EQ (processor->getBlockStatistics().dropoutCount.load(), 0u) << "the target presses the real button";

    Editor editor (*processor, state());
    editor.setBounds (0, 0, EditorSizeRules::defaultWidth, EditorSizeRules::defaultHeight);
    auto* strip = editor.getOptimizationPanel();
    ASSERT_NE (strip, nullptr);
    // The lookup by name and the getter must lead to the same object, not to two panels showing
    // the same figures.
    EXPECT_EQ (editor.findWorkspaceChild ("optimizationPanel"), strip);
    EXPECT_FALSE (strip->isVisible()) << "the figures are shown in their drawer";
    // Opening the drawer must not bring the strip out as well.
    editor.openOptimizationDataDrawer();
    EXPECT_FALSE (strip->isVisible());
}
