#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/waveform/WaveformContainer.h"

#include "../GraphTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace graph_test;

namespace
{
// The editor's waveform card on a real processor fed a synthesised programme with the adaptive input
// leveling on: tones under phrase envelopes, a louder hit every 0.7 s and a quiet passage.
class WaveformContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor->prepareToPlay (48000.0, 512);
        setPlain ("inputLevelingEnabled", 1.0f);
        setPlain ("drive", 6.0f);
        backdrop.setSize (1400, 760);
        view = std::make_unique<WaveformContainer> (state, *processor);
        backdrop.addAndMakeVisible (*view);
        view->setBounds (backdrop.getLocalBounds());
    }

    void setPlain (const juce::String& id, float value)
    {
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void play (double seconds)
    {
        const int blocks = (int) std::ceil (seconds * 48000.0 / 512.0);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto t = (double) sampleClock++ / 48000.0;
                const auto v = phraseProgrammeSample (t, std::fmod (t, 9.0) > 6.0 && std::fmod (t, 9.0) < 7.2, 0.25);
                block.setSample (0, i, v);
                block.setSample (1, i, v * 0.9f);
            }
            processor->processBlock (block, midi);
            view->tick();
        }
        tickWhileDraining (*processor, [this] { view->tick(); });
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::unique_ptr<WaveformContainer> view;
    int64_t sampleClock = 0;
};
} // namespace

TEST_F (WaveformContainerTest, EditorCardDrainsCursorZeroAndFeedsItsTimeline)
{
    EXPECT_EQ (view->waveformCursor(), 0);
    EXPECT_EQ (view->adaptCursor(), 0);
    auto* overlay = view->getOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), "IN");
    EXPECT_TRUE (view->getLayerButton (0).getTooltip().startsWith ("Input waveform display"));

    play (12.0);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (0), 0);
    EXPECT_EQ (processor->adaptTimelineBuffer.numAvailable (0), 0);
    EXPECT_GT (overlay->getModel().getHistoryColumnCount(), 400) << "one timeline column per 1,024 records";
    EXPECT_GT (view->getModel().getCount(), 500);

    // Layer buttons follow their parameters; waveformON off freezes the history and hides the timeline.
    setPlain ("waveformInputRaw", 1.0f);
    brisolan::test::pumpMessages();
    EXPECT_TRUE (view->getLayerButton (0).getToggleState());
    setPlain ("waveformON", 0.0f);
    brisolan::test::pumpMessages();
    const auto frozen = view->getModel().getCount();
    play (1.0);
    EXPECT_EQ (view->getModel().getCount(), frozen);
    EXPECT_FALSE (overlay->isVisible());
    setPlain ("waveformON", 1.0f);
    brisolan::test::pumpMessages();
    play (0.5);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_GT (view->getModel().getCount(), frozen);

    // Toolbar: pause and rewind move the view state; the reset restarts the leveling's timeline.
    view->getToolbar().onStepBack();
    EXPECT_TRUE (view->getModel().isPaused());
    EXPECT_TRUE (view->getToolbar().isPaused());
    EXPECT_TRUE (view->getToolbar().isForwardEnabled());
    view->getToolbar().onPauseToggled (false);
    EXPECT_FALSE (view->getModel().isPaused());
    const auto zoom = view->getModel().getVisibleSeconds();
    view->getToolbar().onZoomOut();
    EXPECT_NEAR (view->getModel().getVisibleSeconds(), zoom * 4.0 / 3.0, 1.0e-9);
    view->getToolbar().onReset();
    brisolan::test::pumpMessages();
    EXPECT_EQ (view->getModel().getCount(), 0);
    EXPECT_EQ (overlay->getModel().getHistoryColumnCount(), 0);
    EXPECT_NEAR (view->getModel().getVisibleSeconds(), 4.98, 1.0e-9) << "the editor card also restores the zoom";
}

TEST_F (WaveformContainerTest, FollowsLanguageAndTheme)
{
    LocaleStrings::setLanguageForAllParams (state, 1);
    view->localeChanged();
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xd0\x92\xd0\xa5")));
    EXPECT_EQ (view->getLayerButton (1).getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xd0\x92\xd0\xab\xd0\xa5")));
    EXPECT_EQ (view->getLayerButton (2).getButtonText(), "GR");
    LocaleStrings::setLanguageForAllParams (state, 0);
    view->localeChanged();
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), "IN");

    // A theme change redraws the cached pictures with the new colours.
    play (1.0);
    view->createComponentSnapshot (view->getLocalBounds());
    const auto before = view->getLayerImage().getFullRedraws();
    view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_EQ (view->getLayerImage().getFullRedraws(), before) << "nothing changed, nothing redrawn";
    Theme::ThemeManager::getInstance().sendSynchronousChangeMessage();
    view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_EQ (view->getLayerImage().getFullRedraws(), before + 1);
}

TEST_F (WaveformContainerTest, ScreenshotsOfTheViewTimelineStripAndEvidence)
{
    auto* overlay = view->getOverlay();
    ASSERT_NE (overlay, nullptr);
    // Long enough for the analysis lanes to engage (and usually for the session to finish).
    for (int chunk = 0; chunk < 40 && ! overlay->getModel().isAnalysisComplete(); ++chunk)
        play (3.0);
    overlay->setViewState (4.98, false, 0.0);

    int callouts = 0;
    for (const auto& c : view->getModel().getPeakCallouts())
        callouts += c.active ? 1 : 0;
    EXPECT_GE (callouts, 1);
    EXPECT_TRUE (overlay->getModel().isAnalysisComplete()) << "the programme ran an adaptive session to its end";

    // The timeline card, expanded with its advanced rows.
    overlay->expandCard();
    overlay->setAdvancedRowsShown (true);
    saveScreenshot (backdrop, "waveform_timeline_expanded_advanced");
    EXPECT_TRUE (overlay->getSliderRow (13).isVisible());

    overlay->setAdvancedRowsShown (false);
    saveScreenshot (backdrop, "waveform_timeline_expanded");

    // The collapsed strip under the waveform with its callouts and peak table.
    overlay->collapseCard();
    EXPECT_TRUE (overlay->getControlStripPanel().isVisible());
    EXPECT_FALSE (overlay->getEvidenceToggle().isVisible());
    saveScreenshot (backdrop, "waveform_view_collapsed_strip");

    // The evidence view of what the lanes measured so far.
    overlay->expandCard();
    overlay->setEvidenceShown (true);
    EXPECT_TRUE (overlay->getEvidenceView().isVisible());
    EXPECT_TRUE (overlay->getEvidenceView().hasPassSnapshot());
    saveScreenshot (backdrop, "waveform_timeline_evidence");
}
