/*
 * Opens the main editor on a prepared processor, enters and leaves the adaptive-input view, and
 * checks that the card's timeline follows. Between the two it plays a short tone and ticks the
 * card by hand, so that the history fills and the screenshot has content.
 */
#include "platform/pacing/Tick.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/visualisation/waveform/WaveformContainer.h"

#include "../GraphTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// The main editor's input route shows the waveform card; the adaptive-input view expands its timeline and
// leaving it collapses the timeline again.
TEST (WaveformEditorCard, AdaptiveInputViewExpandsAndCollapsesTheTimeline)
{
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    processor->prepareToPlay (48000.0, 512);
    IXENLimiterAudioProcessorEditorV2 editor (*processor, state);
    editor.setBounds (0, 0, 1280, 820);

    auto* card = dynamic_cast<WaveformContainer*> (editor.findWorkspaceChild ("waveformContainer"));
    ASSERT_NE (card, nullptr);
    auto* overlay = card->getOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->getModel().isCollapsed());

    // Switched off first, so that opening the view has to turn the graph back on rather than find
    // it on.
    editor_test::setPlain (state, "waveformON", 0.0f);
    brisolan::test::pumpMessages();
    editor.openWaveformAdaptInput();
    EXPECT_TRUE (card->isVisible());
    EXPECT_TRUE (editor_test::isOn (state, "waveformON"));
    EXPECT_TRUE (overlay->isGraphEnabled());
    EXPECT_FALSE (overlay->getModel().isCollapsed());
    EXPECT_GT (card->getWidth(), 300);

    // A little programme so the card has something to show.
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // 600 blocks of 512 are 307,200 samples, or 6.4 s. The tone's level swings between 0.3 * 0.2 =
    // 0.06 and 0.3, which gives the waveform a visible shape.
    for (int b = 0; b < 600; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto t = (double) (b * 512 + i) / 48000.0;
            const auto v = (float) (0.3 * (0.6 + 0.4 * std::sin (t * 1.7)) * std::sin (juce::MathConstants<double>::twoPi * 180.0 * t));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        processor->processBlock (block, midi);
        Tick::stepTicksOf (*card);
    }
    EXPECT_GT (card->getModel().getCount(), 200);
    graph_test::saveScreenshot (editor, "waveform_editor_input_route");

    // Leaving collapses the timeline but must keep the card itself on screen.
    editor.setAdaptGainInPanelVisible (false);
    EXPECT_TRUE (overlay->getModel().isCollapsed());
    EXPECT_TRUE (card->isVisible());
}
