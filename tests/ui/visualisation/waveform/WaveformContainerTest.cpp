/*
 * Runs the real processor and its waveform card together and checks the card through its models,
 * cached pictures and counters. The fixture pushes blocks through processBlock and steps the
 * card's ticks by hand, so records go from the processor's rings into the history model and the
 * timeline overlay, and snapshots then paint them. Where an effect may travel through the message
 * queue, a test pumps that queue before it looks. Three tests build a processor of their own,
 * since they need it unprepared, prepared again at another rate, or shared by several short-lived
 * cards.
 */
#include "platform/pacing/Tick.h"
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
    // Builds the card on a processor that is already prepared, because the card leaves the rings
    // of an unprepared one alone. The drain clock is replaced before the first tick, so that no
    // drain in these tests runs on the default one.
    void SetUp() override
    {
        // On before the preparation, which then prepares the leveling's analysis lanes at once.
        setPlain ("inputLevelingEnabled", 1.0f);
        processor->prepareToPlay (48000.0, 512);
        setPlain ("drive", 6.0f);
        backdrop.setSize (1400, 760);
        view = std::make_unique<WaveformContainer> (state, *processor);
        view->getModel().setDrainClock (stillClock);
        backdrop.addAndMakeVisible (*view);
        view->setBounds (backdrop.getLocalBounds());
    }

    // Takes the value in the parameter's own units and converts it, since setValueNotifyingHost
    // expects 0 to 1. An id the tree does not know is skipped without a failure, so a mistyped one
    // shows up, if at all, in a later expectation.
    void setPlain (const juce::String& id, float value)
    {
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Rounds up to whole blocks: 1 s is 93.75 blocks, so 94 run, and 12 s is exactly 1,125. One
    // tick follows each block, so the rings are read as they fill rather than in one go at the
    // end.
    void play (double seconds)
    {
        const int blocks = (int) std::ceil (seconds * 48000.0 / 512.0);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                // The clock is a member and carries on from call to call, so successive plays form
                // one continuous programme. The flag passed below is true between 6 and 7.2 s of
                // each 9 s cycle.
                const auto t = (double) sampleClock++ / 48000.0;
                const auto v = phraseProgrammeSample (t, std::fmod (t, 9.0) > 6.0 && std::fmod (t, 9.0) < 7.2, 0.25);
                block.setSample (0, i, v);
                block.setSample (1, i, v * 0.9f);
            }
            processor->processBlock (block, midi);
            Tick::stepTicksOf (*view);
        }
        // The last block's tick may leave records behind. These extra ticks let a test read its
        // counts with the rings drained.
        tickWhileDraining (*processor, [this] { Tick::stepTicksOf (*view); });
    }

    // The order matters: state refers into the processor, and members are destroyed in reverse, so
    // the view goes before the backdrop that holds it and the processor it reads.
    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    Backdrop backdrop;
    std::unique_ptr<WaveformContainer> view;
    int64_t sampleClock = 0;
};
} // namespace

TEST_F (WaveformContainerTest, EditorCardDrainsCursorZeroAndFeedsItsTimeline)
{
    // numAvailable counts for one reader's cursor, so the checks on cursor 0 further down say
    // something about this card only while these two hold.
    EXPECT_EQ (view->waveformCursor(), 0);
    EXPECT_EQ (view->adaptCursor(), 0);
    auto* overlay = view->getOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), "IN");
    EXPECT_TRUE (view->getLayerButton (0).getTooltip().startsWith ("Input waveform display"));

    play (12.0);
    EXPECT_EQ (processor->waveformBuffer.numAvailable (0), 0);
    EXPECT_EQ (processor->adaptTimelineBuffer.numAvailable (0), 0);
    // 12 s is 1,125 blocks of 512, or 576,000 samples. At one record per sample that fills 562
    // columns of 1,024, so the bound of 400 leaves some slack.
    EXPECT_GT (overlay->getModel().getHistoryColumnCount(), 400) << "one timeline column per 1,024 records";
    EXPECT_GT (view->getModel().getCount(), 500);

    // Layer buttons follow their parameters; waveformON off freezes the history and hides the timeline.
    setPlain ("waveformInputRaw", 1.0f);
    // The button is looked at after the queue has run, since the parameter change may reach the
    // card as a message.
    brisolan::test::pumpMessages();
    EXPECT_TRUE (view->getLayerButton (0).getToggleState());
    setPlain ("waveformON", 0.0f);
    brisolan::test::pumpMessages();
    // Taken after the pump, once the switch has come into effect. The second of programme that
    // follows is still processed, yet it must not add a column.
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
    // The toolbar's callbacks are called directly, with no mouse event. Stepping back has to pause
    // the model and the toolbar alike, and forward becomes available because the view now trails
    // the newest column.
    EXPECT_TRUE (view->getModel().isPaused());
    EXPECT_TRUE (view->getToolbar().isPaused());
    EXPECT_TRUE (view->getToolbar().isForwardEnabled());
    view->getToolbar().onPauseToggled (false);
    EXPECT_FALSE (view->getModel().isPaused());
    const auto zoom = view->getModel().getVisibleSeconds();
    view->getToolbar().onZoomOut();
    // One step out widens the span by a third: from 4.98 s it would go to 6.64 s. The reset below
    // has to undo this step too, which is why the last expectation names the span again.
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
    // The expected labels are UTF-8 bytes written as escapes. juce::String takes a plain char
    // literal as ASCII, so they have to go through CharPointer_UTF8 for the comparison to hold.
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xd0\x92\xd0\xa5")));
    EXPECT_EQ (view->getLayerButton (1).getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xd0\x92\xd0\xab\xd0\xa5")));
    EXPECT_EQ (view->getLayerButton (2).getButtonText(), "GR");
    LocaleStrings::setLanguageForAllParams (state, 0);
    view->localeChanged();
    EXPECT_EQ (view->getLayerButton (0).getButtonText(), "IN");

    // A theme change redraws the cached pictures with the new colours.
    play (1.0);
    view->createComponentSnapshot (view->getLocalBounds());
    // The first snapshot may draw the picture in full, so the count is taken after it. From there
    // a second snapshot must add nothing, and the one after the theme message exactly one.
    const auto before = view->getLayerImage().getFullRedraws();
    view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_EQ (view->getLayerImage().getFullRedraws(), before) << "nothing changed, nothing redrawn";
    Theme::ThemeManager::getInstance().sendSynchronousChangeMessage();
    // sendSynchronousChangeMessage calls its listeners before it returns, so no pump is needed
    // ahead of this snapshot.
    view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_EQ (view->getLayerImage().getFullRedraws(), before + 1);
}

TEST_F (WaveformContainerTest, ScreenshotsOfTheViewTimelineStripAndEvidence)
{
    // The loop below stops as soon as the analysis is complete and gives up after 40 chunks, about
    // 120 s of programme. A session that does not end therefore fails an expectation further down
    // instead of hanging the test.
    auto* overlay = view->getOverlay();
    ASSERT_NE (overlay, nullptr);
    // Long enough for the analysis lanes to engage (and usually for the session to finish).
    for (int chunk = 0; chunk < 40 && ! overlay->getModel().isAnalysisComplete(); ++chunk)
        play (3.0);
    // 4.98 is the span in seconds that the first test finds on the card after a reset.
    overlay->setViewState (4.98, false, 0.0);

    int callouts = 0;
    for (const auto& c : view->getModel().getPeakCallouts())
        callouts += c.active ? 1 : 0;
    // A lower bound rather than an exact number, since how many callouts are active depends on the
    // peaks the last seconds happened to hold.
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
    // The toggle goes away with the collapsed card, so the card is expanded again below before the
    // evidence is switched on.
    EXPECT_FALSE (overlay->getEvidenceToggle().isVisible());
    saveScreenshot (backdrop, "waveform_view_collapsed_strip");

    // The evidence view of what the lanes measured so far.
    overlay->expandCard();
    overlay->setEvidenceShown (true);
    EXPECT_TRUE (overlay->getEvidenceView().isVisible());
    EXPECT_TRUE (overlay->getEvidenceView().hasPassSnapshot());
    saveScreenshot (backdrop, "waveform_timeline_evidence");
}

TEST_F (WaveformContainerTest, BackgroundPictureIsRebuiltOnlyWhenWhatItShowsChanged)
{
    // A snapshot paints the card into an image at once. The scale multiplies the pixel size, so
    // the test can play a high-density display without having one.
    const auto paint = [this] (float scale) { view->createComponentSnapshot (view->getLocalBounds(), true, scale); };
    paint (1.0f);
    EXPECT_EQ (view->getBackgroundImage().getWidth(), 1400);
    EXPECT_EQ (view->getBackgroundImage().getHeight(), 760);
    const auto first = view->getBackgroundRebuilds();
    paint (1.0f);
    EXPECT_EQ (view->getBackgroundRebuilds(), first) << "a repaint without a change reuses the picture";

    // The text in what goes into the failure message, as the five changes share the same two
    // expectations and could not be told apart otherwise.
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up and none is undone. The card stays at 1200 by 700 after the size entry,
    // which is why the last paint, at scale 2, expects 2400 by 1400.
    const Change changes[] = {
        { "background style", [this] { setPlain ("backgroundStyle", 7.0f); } },
        { "theme", [] { Theme::ThemeManager::getInstance().sendSynchronousChangeMessage(); } },
        { "floor", [this] { setPlain ("waveform_y_range", 6.0f); } },
        { "size", [this] { view->setSize (1200, 700); } },
        { "graph off, the plot's inside drawn too", [this] { setPlain ("waveformON", 0.0f); } },
    };
    for (const auto& change : changes)
    {
        const auto before = view->getBackgroundRebuilds();
        change.apply();
        brisolan::test::pumpMessages();
        paint (1.0f);
        // Exactly one more: none would mean a stale picture, and two would mean work done twice
        // for a single change.
        EXPECT_EQ (view->getBackgroundRebuilds(), before + 1) << change.what;
        paint (1.0f);
        EXPECT_EQ (view->getBackgroundRebuilds(), before + 1) << change.what << ", then reused";
    }

    paint (2.0f);
    EXPECT_EQ (view->getBackgroundImage().getWidth(), 2400) << "pixel scale 2 draws at twice the size";
    EXPECT_EQ (view->getBackgroundImage().getHeight(), 1400);
}

TEST_F (WaveformContainerTest, CardShowsTheMotifOfTheBackgroundStyle)
{
    // Six pairs of styles 11 apart share their result: 0 and 11, 1 and 12, 6 and 17, 7 and 18, 9
    // and 20, 10 and 21. The styles without a motif are pinned as well, so that none of them picks
    // up a shape by accident.
    const std::pair<int, WaveformContainer::Motif> motifs[] = {
        { 0, WaveformContainer::Motif::circle },   { 9, WaveformContainer::Motif::circle },   { 11, WaveformContainer::Motif::circle },
        { 20, WaveformContainer::Motif::circle },  { 1, WaveformContainer::Motif::diamond },  { 12, WaveformContainer::Motif::diamond },
        { 6, WaveformContainer::Motif::rings },    { 17, WaveformContainer::Motif::rings },   { 7, WaveformContainer::Motif::hexagon },
        { 18, WaveformContainer::Motif::hexagon }, { 2, WaveformContainer::Motif::none },     { 10, WaveformContainer::Motif::none },
        { 21, WaveformContainer::Motif::none },    { 26, WaveformContainer::Motif::none },
    };
    for (const auto& [style, motif] : motifs)
        EXPECT_EQ (WaveformContainer::motifFor (style), motif) << "style " << style;

    // Too narrow for a plot: the card and its motif only (centre (35, 150), motif radius about 30 px).
    view->setSize (70, 300);
    // juce::Image shares its pixels between copies of the handle, so createCopy is needed: without
    // it, a later repaint into the same image could change a picture already taken.
    const auto pictureOf = [this] (int style)
    {
        setPlain ("backgroundStyle", (float) style);
        view->createComponentSnapshot (view->getLocalBounds());
        return view->getBackgroundImage().createCopy();
    };
    const auto grain = pictureOf (10), scanlines = pictureOf (2), orbs = pictureOf (0), diamonds = pictureOf (1), rings = pictureOf (6),
               hexagons = pictureOf (7);
    EXPECT_TRUE (view->getLayerImage().isEmpty()) << "no plot is drawn";

    // The two pictures have to agree in all 21,000 pixels. That also makes the grain picture a
    // fair reference for the probes below, where a pixel that differs from it counts as covered by
    // a motif.
    int differences = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 70; ++x)
            differences += grain.getPixelAt (x, y) != scanlines.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differences, 0) << "styles without a motif leave the base and its gradient alone";

    struct Probe
    {
        const char* where;
        juce::Point<int> at;
        bool orbs, diamonds, rings, hexagons; // whether each style's motif covers the point
    };
    // Offsets are from the centre (35, 150) with a radius of 30. Point (52, 167) is 17 px off both
    // ways: 24 px away, so inside the circle and the hexagon, whose flat sides are about 26 px
    // out, but 17 + 17 = 34 puts it outside the diamond. Point (53, 150) is 18 px to the side,
    // where a ring runs, while the centre itself lies in the gap of the rings.
    const Probe probes[] = {
        { "centre", { 35, 150 }, true, true, false, true },
        { "inside the circle and the hexagon, outside the diamond", { 52, 167 }, true, false, false, true },
        { "on the inner ring", { 53, 150 }, true, true, true, true },
        { "far from the centre", { 35, 20 }, false, false, false, false },
    };
    const auto differs = [&grain] (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y) != grain.getPixelAt (p.x, p.y); };
    for (const auto& probe : probes)
    {
        EXPECT_EQ (differs (orbs, probe.at), probe.orbs) << probe.where;
        EXPECT_EQ (differs (diamonds, probe.at), probe.diamonds) << probe.where;
        EXPECT_EQ (differs (rings, probe.at), probe.rings) << probe.where;
        EXPECT_EQ (differs (hexagons, probe.at), probe.hexagons) << probe.where;
    }

    // On the dark backdrop: the narrow card, and a small one with its plot and with the graph off.
    backdrop.setSize (500, 300);
    setPlain ("backgroundStyle", 7.0f);
    view->setBounds (5, 0, 70, 300);
    saveScreenshot (backdrop, "waveform_card_motif_narrow_hexagons");
    setPlain ("backgroundStyle", 0.0f);
    // The same card moves to the right part of the backdrop: 80 + 420 fills its width of 500
    // exactly.
    view->setBounds (80, 0, 420, 300);
    saveScreenshot (backdrop, "waveform_card_motif_orbs");
    setPlain ("waveformON", 0.0f);
    brisolan::test::pumpMessages();
    saveScreenshot (backdrop, "waveform_card_motif_orbs_graph_off");
}

TEST_F (WaveformContainerTest, CalloutChipsAreRenderedOnceForEachText)
{
    auto& model = view->getModel();
    // Feeds the model directly, past the processor and the rings, so the peaks are exact.
    // Repeating one frame for a whole column gives that column a single level. The ramp tops out
    // at 0.1 + 0.0002 * 299, about 0.16, well below either peak used here.
    const auto addColumns = [&model] (int columns, int peakAt, float peak)
    {
        SharedVisualization::MeterFrame frame;
        frame.gainL = frame.gainR = 1.0f;
        for (int c = 0; c < columns; ++c)
        {
            // A slow ramp, so that only the peak is a local maximum.
            frame.outputL = frame.outputR = c == peakAt ? peak : 0.1f + 0.0002f * (float) c;
            for (int i = 0; i < WaveformHistoryModel::framesPerColumn; ++i)
                model.addFrame (frame);
        }
        model.updatePeakCallouts (48000.0 / WaveformHistoryModel::framesPerColumn);
    };
    const auto paint = [this] { view->createComponentSnapshot (view->getLocalBounds()); };
    // Builds the text expected on the three chips from the model, with an empty string for an
    // inactive callout. A level of 0.5 is 20 * log10 (0.5) = -6.02 dB and reads -6.0 dB, and 0.45
    // is -6.94 dB and reads -6.9 dB.
    const auto texts = [&model]
    {
        std::array<juce::String, 3> shown;
        for (size_t i = 0; i < 3; ++i)
            if (model.getPeakCallouts()[i].active)
                shown[i] = juce::String (model.getPeakCallouts()[i].peakDb, 1) + " dB";
        return shown;
    };

    addColumns (300, 270, 0.5f);
    paint();
    const auto firstTexts = texts();
    // Searched for in all three places, since the test does not fix which slot a peak lands in.
    ASSERT_NE (std::find (firstTexts.begin(), firstTexts.end(), "-6.0 dB"), firstTexts.end());
    paint();
    std::array<int, 3> renders {};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (view->getCalloutChip (i).text, firstTexts[(size_t) i]);
        EXPECT_EQ (view->getCalloutChip (i).renders, firstTexts[(size_t) i].isEmpty() ? 0 : 1) << "an unchanged text is not rendered again";
        renders[(size_t) i] = view->getCalloutChip (i).renders;
    }

    // The first peak ages out; the next one differs by a digit and takes its place.
    addColumns (300, 270, 0.45f);
    paint();
    // Of 600 columns the first peak is number 270, now 329 behind the newest, and the second is
    // number 570.
    const auto secondTexts = texts();
    ASSERT_NE (std::find (secondTexts.begin(), secondTexts.end(), "-6.9 dB"), secondTexts.end());
    int changed = 0;
    for (int i = 0; i < 3; ++i)
    {
        // A slot is rendered again only for a new text that is not empty. Going from -6.0 dB to
        // -6.9 dB takes its count from 1 to 2, while a slot that keeps its text or loses it stays
        // at 1.
        const auto rerendered = ! secondTexts[(size_t) i].isEmpty() && secondTexts[(size_t) i] != firstTexts[(size_t) i];
        changed += rerendered ? 1 : 0;
        EXPECT_EQ (view->getCalloutChip (i).renders, renders[(size_t) i] + (rerendered ? 1 : 0)) << "chip " << i;
    }
    // Without this, the loop above would also pass if no text had changed at all.
    EXPECT_GE (changed, 1);
    saveScreenshot (backdrop, "waveform_card_callouts");

    // A theme change drops the chips; the next paint renders them afresh.
    Theme::ThemeManager::getInstance().sendSynchronousChangeMessage();
    // The images have to be gone as soon as the message is sent, before the next paint.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (view->getCalloutChip (i).image.isValid());
    paint();
    // The count starts again with the dropped chips, so a slot that had been rendered twice reads
    // 1 here, not 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (view->getCalloutChip (i).renders, secondTexts[(size_t) i].isEmpty() ? 0 : 1);

    // A reset clears the callouts.
    view->resetWaveformData();
    brisolan::test::pumpMessages();
    for (const auto& callout : model.getPeakCallouts())
        EXPECT_FALSE (callout.active);
}

TEST (WaveformContainerGate, DrainsOnlyOnceTheVisualisationEngineRuns)
{
    // Not on the fixture, whose SetUp already prepares the processor.
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    Backdrop backdrop;
    backdrop.setSize (600, 300);
    WaveformContainer view (processor->getParameterTree(), *processor);
    view.getModel().setDrainClock (stillClock);
    backdrop.addAndMakeVisible (view);
    view.setBounds (backdrop.getLocalBounds());

    // Writes default frames straight into the ring, so that it can be filled while the processor
    // is still unprepared.
    const auto push = [&processor] (int frames)
    {
        for (int i = 0; i < frames; ++i)
            processor->waveformBuffer.push (SharedVisualization::WaveformFrame {});
    };
    push (3000);
    Tick::stepTicksOf (view);
    EXPECT_EQ (view.getModel().getCount(), 0) << "an unprepared processor's rings are left alone";
    EXPECT_EQ (processor->waveformBuffer.numAvailable (view.waveformCursor()), 3000);

    // Preparing is what separates the two halves: the same push that was left waiting above is now
    // drained.
    processor->prepareToPlay (48000.0, 512);
    push (3000);
    tickWhileDraining (*processor, [&view] { Tick::stepTicksOf (view); });
    EXPECT_EQ (processor->waveformBuffer.numAvailable (view.waveformCursor()), 0);
    // Default frames count as well, so silence still moves the history on.
    EXPECT_GE (view.getModel().getCount(), 2);
}

// The deferred-scroll check of every waveform view ticks every 8 ms on a thread of its own from the moment
// the view's base is built. Cards built and taken down while it ticks (as every editor open and close does)
// must leave that thread nothing of the card to read while a constructor or destructor runs: a fault only
// the thread sanitizer sees, so this runs in its tree too.
TEST (WaveformContainerLifetime, CardsAreBuiltAndTakenDownWhileTheirScrollCheckTicks)
{
    // The processor outlives the six cards, and each card is destroyed at the end of its round. 25
    // ms leaves room for about three ticks of 8 ms.
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();

    for (int round = 0; round < 6; ++round)
    {
        auto card = std::make_unique<WaveformContainer> (processor->getParameterTree(), *processor);
        juce::Thread::sleep (25);   // a few ticks between construction and teardown; no outcome waits on them
        card->setVisible (false);
        card->setVisible (true);    // hidden and shown again: the check stops and starts on the message thread
        juce::Thread::sleep (25);
        EXPECT_TRUE (card->isGraphActive());
    }
}

TEST_F (WaveformContainerTest, ScrollingPlotRepaintsNothingBehindIt)
{
    // Counts how often the component behind the card is painted. JUCE skips a component's own
    // paint when opaque children cover the whole clip, and this test protects that saving.
    struct CountingBackdrop : juce::Component
    {
        int paints = 0;
        void paint (juce::Graphics&) override { ++paints; }
    };
    CountingBackdrop behind;
    behind.setSize (1400, 760);
    // Adding the view here takes it out of the fixture's backdrop, as a component has one parent
    // at a time.
    behind.addAndMakeVisible (*view);
    play (1.0);

    const auto& surface = view->getPlotSurface();
    const auto plot = view->plotArea();
    ASSERT_TRUE (surface.isVisible());
    EXPECT_TRUE (surface.isOpaque());
    EXPECT_EQ (surface.getBounds(), plot.reduced (0, 15)) << "clear of the plot's rounded corners";

    // The clip equals the surface's bounds, so the surface covers it completely; a larger clip
    // could reach the backdrop and be counted. The image starts out transparent, so an opaque
    // pixel in the middle shows that the plot was really drawn.
    const auto paintPlot = [&behind, plot]
    {
        juce::Image image (juce::Image::ARGB, 1400, 760, true);
        juce::Graphics g (image);
        g.reduceClipRegion (plot.reduced (0, 15));
        behind.paintEntireComponent (g, true);
        return image;
    };
    const auto picture = paintPlot();
    EXPECT_EQ (behind.paints, 0) << "the editor's backdrop is not painted again under the plot";
    const auto middle = plot.getCentre();
    EXPECT_TRUE (picture.getPixelAt (middle.x, middle.y).isOpaque());

    // Graph off or too small for a plot: no surface, the picture behind shows through.
    setPlain ("waveformON", 0.0f);
    brisolan::test::pumpMessages();
    Tick::stepTicksOf (*view);
    EXPECT_FALSE (surface.isVisible());
    paintPlot();
    // The same clip now reaches the backdrop, which also shows that the counter works and that the
    // zero above meant something.
    EXPECT_EQ (behind.paints, 1);
    setPlain ("waveformON", 1.0f);
    brisolan::test::pumpMessages();
    Tick::stepTicksOf (*view);
    EXPECT_TRUE (surface.isVisible());
    // The resize alone has to hide the surface, with no tick in between.
    view->setSize (70, 300);
    EXPECT_FALSE (surface.isVisible());
    // Hands the view back to the fixture before the local backdrop goes out of scope.
    backdrop.addAndMakeVisible (*view);
}

// Every time figure of the card derives from its column rate, so it must follow the processor's rate when
// the device changes it, and when the editor was opened before the processor was prepared at all.
TEST (WaveformContainerRateTest, ColumnRateFollowsTheProcessorsCurrentRate)
{
    // One case raises the rate, one lowers it, and one opens the card before the processor has
    // been prepared.
    struct Case
    {
        double rateAtOpening; // 0: not prepared yet
        double rateAfter;
    };
    for (const auto& c : { Case { 48000.0, 96000.0 }, Case { 96000.0, 44100.0 }, Case { 0.0, 44100.0 } })
    {
        SCOPED_TRACE (juce::String (c.rateAtOpening) + " -> " + juce::String (c.rateAfter));
        IXENLimiterAudioProcessor processor;
        const auto prepare = [&processor] (double rate)
        {
            // In JUCE, prepareToPlay does not itself change what getSampleRate returns; this call
            // does. A host makes both, so the test does too.
            processor.setRateAndBufferSizeDetails (rate, 512);
            processor.prepareToPlay (rate, 512);
        };
        if (c.rateAtOpening > 0.0)
            prepare (c.rateAtOpening);

        Backdrop backdrop;
        backdrop.setSize (900, 400);
        WaveformContainer view (processor.getParameterTree(), processor);
        backdrop.addAndMakeVisible (view);
        view.setBounds (backdrop.getLocalBounds());

        // Before preparation the card has to assume 48 kHz. The third case then moves to 44.1 kHz,
        // so a card that stayed on this assumption would fail.
        const auto opened = c.rateAtOpening > 0.0 ? c.rateAtOpening : 48000.0;
        EXPECT_DOUBLE_EQ (view.getColumnRate(), opened / WaveformHistoryModel::framesPerColumn);

        prepare (c.rateAfter);
        // One tick has to be enough for the open card to take up the new rate; it is not built
        // again.
        Tick::stepTicksOf (view);
        EXPECT_DOUBLE_EQ (view.getColumnRate(), c.rateAfter / WaveformHistoryModel::framesPerColumn);
        processor.releaseResources();
    }
}
