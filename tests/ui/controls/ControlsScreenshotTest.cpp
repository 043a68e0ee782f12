#include "ControlsTestSupport.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/controls/ControlPanel.h"
#include "ui/controls/LimiterSlotPanel.h"
#include "ui/controls/MultibandEditorPanel.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

// Paints the limiter slot panel with each limiter family in both passes, and the drive/reduction curve
// editor, over the editor's backdrop into build/<tree>/screenshots/, so the look can be reviewed.

namespace
{
using namespace controls_test;
namespace TC = TemplateConstantsV2;

// The editor's backdrop behind the panels: the theme background with a soft accent glow.
class Backdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat();
        g.setGradientFill ({ TC::CorePalette::DARK_BG, 0.0f, 0.0f, TC::CorePalette::DARK_PURPLE_BLACK, area.getRight(), area.getBottom(), false });
        g.fillRect (area);
        const auto glow = TC::CorePalette::ACCENT_PURPLE.withAlpha (0.18f);
        g.setGradientFill ({ glow, area.getWidth() * 0.2f, area.getHeight() * 0.2f, glow.withAlpha (0.0f), area.getWidth() * 0.8f,
                             area.getHeight() * 0.2f, true });
        g.fillRect (area);
    }
};

// The limiter slot panel over the backdrop at the main editor's default size.
struct SlotPanelAtDefaultSize
{
    explicit SlotPanelAtDefaultSize (LimiterTree& tree) : panel (tree.state)
    {
        backdrop.setSize (360, 770);
        backdrop.addAndMakeVisible (panel);
        panel.setBounds (15, 15, LimiterSlotPanel::preferredWidth (tree.state), 740);
        pumpMessages();
    }

    Backdrop backdrop;
    LimiterSlotPanel panel;
};

// Pixels inside `area` where two frames of the same size differ.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += first.getPixelColour (x, y) != second.getPixelColour (x, y) ? 1 : 0;

    return count;
}

// The panel painted over the backdrop: the frame differs from the backdrop alone over much of the panel,
// and the panel's title is drawn (pixels under its label change when the label is shown).
void expectPanelShown (juce::Component& backdrop, juce::Component& panel, juce::Label& title)
{
    const auto snapshot = [&backdrop] { return backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f); };

    panel.setVisible (false);
    const auto blank = snapshot();
    panel.setVisible (true);
    title.setVisible (false);
    const auto untitled = snapshot();
    title.setVisible (true);
    const auto frame = snapshot();

    const auto panelArea = panel.getBounds();
    EXPECT_GT (differingPixels (blank, frame, panelArea), panelArea.getWidth() * panelArea.getHeight() / 10);

    EXPECT_TRUE (title.getText().isNotEmpty());
    const auto titleArea = backdrop.getLocalArea (&title, title.getLocalBounds());
    EXPECT_GT (differingPixels (untitled, frame, titleArea), 20) << title.getText();
}

const char* const familyNames[] = { "ixen_pass1", "simple", "standard", "enhanced" };

// The two passes switched independently: each family is shown once in pass 1 and once in pass 2.
struct PassTypes
{
    int pass1, pass2;
};

class ControlsScreenshot : public ::testing::TestWithParam<PassTypes>
{
protected:
    void SetUp() override { loadEnglishTexts(); }
};

TEST_P (ControlsScreenshot, LimiterSlotPanelWithAFamilyInEachPass)
{
    const auto [pass1, pass2] = GetParam();
    LimiterTree tree;

    for (auto* id : { "pass2NavButton", "autoNavButton", "safetyNavButton", "enabledSimpleLimiter2Slot1", "tone", "isIxenMaxFilter" })
        tree.set (id, 1.0f);

    tree.set ("typeLimiter1Slot1", (float) pass1);
    tree.set ("typeLimiter2Slot1", (float) pass2);
    tree.set ("softSafetyAlgorithm", pass1 == 3 ? 1.0f : 0.0f);
    tree.set ("outputLevelingEnabled", pass1 % 2 == 0 ? 1.0f : 0.0f);
    tree.set ("maxFilterEnableLimiter2Slot1", 1.0f);

    Backdrop backdrop;
    // Tall enough that every column shows whole.
    backdrop.setSize (pass1 == 3 || pass2 == 3 ? 860 : 760, 1130);
    LimiterSlotPanel panel (tree.state);
    backdrop.addAndMakeVisible (panel);
    panel.setBounds (15, 15, backdrop.getWidth() - 30, backdrop.getHeight() - 30);
    pumpMessages();
    panel.resized();
    pumpMessages();

    expectPanelShown (backdrop, panel, panel.getTitleLabel());
    brisolan::test::saveScreenshot (backdrop, juce::String ("control_panel_pass1_") + familyNames[pass1] + "_pass2_" + familyNames[pass2]);
}

INSTANTIATE_TEST_SUITE_P (Families, ControlsScreenshot,
                          ::testing::Values (PassTypes { 0, 1 }, PassTypes { 1, 2 }, PassTypes { 2, 3 }, PassTypes { 3, 0 }),
                          [] (const auto& testInfo)
                          {
                              return std::string ("pass1_") + familyNames[testInfo.param.pass1] + "_pass2_" + familyNames[testInfo.param.pass2];
                          });

TEST (ControlsScreenshotTest, LimiterSlotPanelAtTheEditorsDefaultSize)
{
    loadEnglishTexts();
    LimiterTree tree;
    SlotPanelAtDefaultSize shown (tree);

    expectPanelShown (shown.backdrop, shown.panel, shown.panel.getTitleLabel());
    brisolan::test::saveScreenshot (shown.backdrop, "control_panel_default");
}

TEST (ControlsScreenshotTest, CurveEditorWithTheOperatingPoint)
{
    loadEnglishTexts();
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    const auto setPlain = [&state] (const char* id, float value)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    setPlain ("tone", 1.0f);
    setPlain ("drive", 9.5f);

    for (const auto& [mode, name] : { std::pair { 0, "ixen_pass1" }, std::pair { 2, "standard" } })
    {
        // The operating point as the audio thread publishes it for a block of this type.
        setPlain ("typeLimiter1Slot1", (float) mode);
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        ASSERT_TRUE (processor.driveCurvePublished.load());
        ASSERT_EQ (processor.driveCurveType.load(), mode);

        Backdrop backdrop;
        backdrop.setSize (560, 330);
        MultibandEditorPanel panel (state, &processor);
        backdrop.addAndMakeVisible (panel);
        panel.setTopLeftPosition (30, 15);
        panel.switchToCurveType ((DriveReductionMode) mode);
        panel.getActiveEditor().getTypeButton (mode).triggerClick();
        EXPECT_NEAR (processor.driveCurveReduction.load(), panel.getActiveEditor().getInterpolatedReduction (9.5f), 1.0e-4f);
        pumpMessages();
        panel.getActiveEditor().pollPendingWork();

        brisolan::test::saveScreenshot (backdrop, juce::String ("curve_editor_") + name);
    }

    state.getParameter ("useMathFunctions")->setValueNotifyingHost (1.0f);
    Backdrop backdrop;
    backdrop.setSize (560, 330);
    MultibandEditorPanel panel (state, &processor);
    backdrop.addAndMakeVisible (panel);
    panel.setTopLeftPosition (30, 15);
    pumpMessages();
    brisolan::test::saveScreenshot (backdrop, "curve_editor_math");
    processor.releaseResources();
}
} // namespace

// The limiter controls scrolled half-way each way their bars allow: the header dropdowns and every
// column move with the scroll.
namespace
{
void scrollHalfWay (ControlScrollView& view)
{
    view.stopHint();
    for (auto* bar : { &view.getHorizontalScrollBar(), &view.getVerticalScrollBar() })
        bar->setCurrentRangeStart ((bar->getMaximumRangeLimit() - bar->getCurrentRangeSize()) / 2.0);
    pumpMessages();
}
} // namespace

// In the main editor at its default size every column fits beside, so the panel scrolls only downwards.
TEST (ControlsScreenshotTest, TheLimiterControlsScrolledHalfWayInTheDefaultEditor)
{
    loadEnglishTexts();
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
    editor.setBounds (0, 0, 960, 780);
    pumpMessages();

    ControlPanel* panel = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            if (panel == nullptr && (panel = dynamic_cast<ControlPanel*> (child)) == nullptr)
                find (*child);
    };
    find (editor);
    ASSERT_NE (panel, nullptr);
    ASSERT_TRUE (panel->isVisible() && ! panel->getBounds().isEmpty());

    scrollHalfWay (panel->getScrollView());
    EXPECT_GT (panel->getScrollView().getOffset().y, 0);
    brisolan::test::saveScreenshotOnDarkBackground (editor, "control_panel_scrolled_half_way_960x780");
}

TEST (ControlsScreenshotTest, TheNarrowestLimiterControlsWithEverySlotScrolledHalfWayBothWays)
{
    loadEnglishTexts();
    LimiterTree tree;
    for (auto* id : { "globalNavButton", "pass2NavButton", "safetyNavButton" })
        tree.set (id, 1.0f);
    tree.set ("controlPanelWidthIncrement", 0.0f);
    SlotPanelAtDefaultSize shown (tree);

    auto& view = shown.panel.getControlPanel().getScrollView();
    scrollHalfWay (view);
    EXPECT_GT (view.getOffset().x, 0);
    EXPECT_GT (view.getOffset().y, 0);
    brisolan::test::saveScreenshot (shown.backdrop, "control_panel_scrolled_half_way_narrowest");
}
