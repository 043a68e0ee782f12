#include "BackgroundTestSupport.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/backgrounds/ScanlinesBackground.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;
using Editor = IXENLimiterAudioProcessorEditorV2;

class EditorBackgroundTest : public ::testing::Test
{
protected:
    Editor& open()
    {
        editor = std::make_unique<Editor> (*processor, state);
        editor->setBounds (0, 0, 960, 780);
        return *editor;
    }

    void setStyle (BackgroundStyle style) { brisolan::test::setPlain (state, "backgroundStyle", (float) style); }
    void setPaused (bool paused) { state.getParameter ("bgAnimationPaused")->setValueNotifyingHost (paused ? 1.0f : 0.0f); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<Editor> editor;
};

TEST_F (EditorBackgroundTest, BackgroundFillsTheEditorBehindTheWorkspaceAndGetsTheAudioSources)
{
    auto& e = open();
    auto* container = e.getBackgroundContainer();
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.getIndexOfChildComponent (container), 0);
    EXPECT_TRUE (container->isSnapshotMode()); // a new instance starts paused

    setStyle (BackgroundStyle::GrainB);
    ASSERT_TRUE (settle (*container));
    auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (container->getBackground());
    ASSERT_NE (grain, nullptr);
    EXPECT_EQ (grain->sampleRing, &processor->fftBuffer);
    EXPECT_FLOAT_EQ (grain->glowIntensity, 0.38f); // the processor's engine, and so its meter snapshot, exists
}

TEST_F (EditorBackgroundTest, HiddenEditorAnimatesNothing)
{
    setStyle (BackgroundStyle::Scanlines);
    setPaused (false);
    auto& e = open();
    e.addToDesktop (0);
    e.setVisible (true);

    auto* style = dynamic_cast<ScanlinesBackground*> (e.getBackgroundContainer()->getBackground());
    ASSERT_NE (style, nullptr);
    ASSERT_TRUE (pumpUntil ([style] { return style->getAnimationPhase() > 0.0f; }));

    e.setVisible (false);
    const auto frozen = style->getAnimationPhase();
    ASSERT_TRUE (pumpUntil ([style] { return style->getTickIntervalMs() == BackgroundStyleBase::hiddenCheckIntervalMs; }))
        << "the hidden editor's background never dropped to its slow check";
    pumpFor (700);   // a slow check or so
    EXPECT_EQ (style->getAnimationPhase(), frozen);
    EXPECT_EQ (style->getTickIntervalMs(), BackgroundStyleBase::hiddenCheckIntervalMs);

    setPaused (true);
    ASSERT_TRUE (settle (*e.getBackgroundContainer()));
    EXPECT_EQ (style->getTickIntervalMs(), 0);
    e.removeFromDesktop();
}
} // namespace
