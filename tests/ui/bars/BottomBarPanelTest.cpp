/*
 * Runs a real bottom bar against a real processor and checks its notices, language choice and
 * migration pill. State reaches the bar in two ways: atomics written by the processor are picked
 * up when a tick is stepped by hand, while parameter changes and clicks arrive through the message
 * queue and need pumping. A test that skips the matching step sees the old state. The locale is
 * shared by the whole process, so the fixture puts it back to English around each test.
 */
#include "BarsTestSupport.h"
#include "ui/bars/BottomBarPanel.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/presets/MigrationDialog.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace bars_test;

class BottomBarPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The processor has to exist first, because its tree holds the language parameter that is
        // set to English along with the locale.
        processor = makeProcessor();
        useEnglish (&tree());
    }

    void TearDown() override
    {
        // The bar was given references to the tree and the processor, so it goes first. The last
        // call passes no tree, since that died with the processor; it resets just the shared
        // locale for whatever test runs next.
        bar.reset();
        processor.reset();
        useEnglish();
    }

    BottomBarPanel& makeBar()
    {
        // Built on demand and not in SetUp, so that a test can prepare the processor first or,
        // like the one with two editors, do without a separate bar.
        bar = std::make_unique<BottomBarPanel> (tree(), *processor);
        bar->setSize (960, 40);
        return *bar;
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }

    // Declared before the bar so that, even without TearDown, reverse destruction order would end
    // the bar while the processor still lives.
    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<BottomBarPanel> bar;
};

//==============================================================================
struct ReasonCase
{
    int reason;
    const char* text;
};

class PeakDetectionNoticeText : public ::testing::TestWithParam<ReasonCase> {};

TEST_P (PeakDetectionNoticeText, NamesTheReasonInCapitals)
{
    // The text comes from a static function of the reason number, so no bar is needed. Reason 0
    // gives an empty text; a number without a wording of its own, such as 9, gives the bare
    // prefix.
    EXPECT_EQ (BottomBarPanel::peakDetectionNoticeText (GetParam().reason), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P (Reasons, PeakDetectionNoticeText, ::testing::Values (
    ReasonCase { 0, "" },
    ReasonCase { 1, "WINDOW PEAK DETECTION FORCED: ENHANCED SIDECHAIN AT 96 KHZ+" },
    ReasonCase { 2, "WINDOW PEAK DETECTION FORCED: STANDARD SIDECHAIN ABOVE 48 KHZ" },
    ReasonCase { 3, "WINDOW PEAK DETECTION FORCED: SAMPLE RATE ABOVE 196 KHZ" },
    ReasonCase { 4, "WINDOW PEAK DETECTION FORCED: LIMITER SETTLING TRANSITION" },
    ReasonCase { 9, "WINDOW PEAK DETECTION FORCED: " }));

TEST_F (BottomBarPanelTest, NoticesFollowTheProcessorAtEachTick)
{
    auto& bottomBar = makeBar();
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::peakDetectionNotice));

    // Written straight into the atomic, without playing audio. The bar does not react to the store
    // itself; the stepped tick reads it.
    processor->peakDetectionOverrideReason.store (4);
    Tick::stepTicksOf (bottomBar);
    EXPECT_TRUE (bottomBar.isNoticeShown (BottomBarPanel::peakDetectionNotice));
    // Being flagged as shown is not enough: the label must also have been given room by the
    // layout.
    EXPECT_TRUE (bottomBar.getNoticeLabel (BottomBarPanel::peakDetectionNotice).getWidth() > 0);

    processor->peakDetectionOverrideReason.store (0);
    Tick::stepTicksOf (bottomBar);
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::peakDetectionNotice));
    EXPECT_FALSE (bottomBar.getNoticeLabel (BottomBarPanel::peakDetectionNotice).isVisible());

    // Audio arriving with the input leveling on, as the audio thread records it.
    setPlain (tree(), "inputLevelingEnabled", 1.0f);
    auto& blocks = processor->getBlockStatistics();
    blocks.processedBlockCount.store (1);
    // Stamped before every tick, as a steady stream of blocks would, however long the test was held up.
    const auto tickWithAudioArriving = [&]
    {
        // Audio counts as arriving by the age of this stamp, so a stamp taken once at the start
        // could grow too old on a slow machine and hide the notice.
        blocks.lastBlockMillis.store (juce::Time::getMillisecondCounter());
        Tick::stepTicksOf (bottomBar);
    };
    auto& leveling = processor->getAdaptiveLeveling();
    leveling.adaptAnalysisArmed.store (false);   // turning the leveling on armed it
    // Stage 3 is an analysis under way and shows the notice; stage 5, set next, is a finished one
    // and hides it.
    leveling.adaptSlowStage.store (3);
    tickWithAudioArriving();
    EXPECT_TRUE (bottomBar.isNoticeShown (BottomBarPanel::adaptiveInputNotice));
    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::adaptiveInputNotice).getText(), "Adaptive Input Analyzing");

    leveling.adaptSlowStage.store (5);
    tickWithAudioArriving();
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::adaptiveInputNotice));

    // The stage is still 5 here, so the armed flag alone brings the notice back.
    leveling.adaptAnalysisArmed.store (true);
    tickWithAudioArriving();
    EXPECT_TRUE (bottomBar.isNoticeShown (BottomBarPanel::adaptiveInputNotice));

    // Five seconds without a block counts as no audio, although the leveling is on and the
    // analysis is still armed. This tick is stepped directly because the helper would refresh the
    // stamp.
    blocks.lastBlockMillis.store (juce::Time::getMillisecondCounter() - 5000);
    Tick::stepTicksOf (bottomBar);
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::adaptiveInputNotice)) << "armed, but no audio comes to analyse";
    leveling.adaptAnalysisArmed.store (false);
}

// A configuration that forces window peak detection (the ENHANCED family at 96 kHz), played past the warm-up
// its choice started: the notice names the reason the chain publishes, and goes when the family changes.
TEST_F (BottomBarPanelTest, ThePeakDetectionNoticeFollowsTheChainOfAPlayingProcessor)
{
    auto& bottomBar = makeBar();
    // Runs silent audio through the processor as fast as it will go, rounding up to whole blocks:
    // 2 seconds are 192000 samples or 375 blocks, 0.1 second is 9600 samples or 19 blocks.
    const auto play = [this] (double seconds)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int done = 0; done < (int) (seconds * 96000.0); done += 512)
        {
            // processBlock writes its output into the same buffer, so without clearing, each block
            // would feed the previous output back in.
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
    };

    setPlain (tree(), "typeLimiter1Slot1", 3.0f);
    // The rate and block size are set on the base class before prepareToPlay, as a host does, so
    // that code asking the processor for its sample rate sees 96 kHz too.
    processor->setRateAndBufferSizeDetails (96000.0, 512);
    processor->prepareToPlay (96000.0, 512);
    play (2.0);
    Tick::stepTicksOf (bottomBar);
    EXPECT_TRUE (bottomBar.isNoticeShown (BottomBarPanel::peakDetectionNotice));
    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::peakDetectionNotice).getText(),
               "WINDOW PEAK DETECTION FORCED: ENHANCED SIDECHAIN AT 96 KHZ+");

    setPlain (tree(), "typeLimiter1Slot1", 0.0f);
    // Long enough for the chain to take up the new family, but short of the end of the transition
    // this starts, so the notice names the transition instead of the old reason.
    play (0.1);
    Tick::stepTicksOf (bottomBar);
    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::peakDetectionNotice).getText(),
               "WINDOW PEAK DETECTION FORCED: LIMITER SETTLING TRANSITION");

    // Two more seconds outlast the transition, and with the other family at 96 kHz no reason is
    // left to show.
    play (2.0);
    Tick::stepTicksOf (bottomBar);
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::peakDetectionNotice));
    processor->releaseResources();
}

TEST (BottomBarAdaptiveNotice, ShowsOnlyAnAnalysisThatCanRun)
{
    // The rows follow one rule: leveling on and audio arriving are both required, and then an
    // armed flag, an active flag or a running stage is enough. The last three rows each lack one
    // of the two requirements and stay hidden whatever the flags say.
    struct Case
    {
        const char* what;
        bool levelingOn, audio;
        int stage;
        bool armed, active, shown;
    };
    for (const auto& c : { Case { "armed with audio", true, true, 0, true, false, true },
                           Case { "active with audio", true, true, 0, false, true, true },
                           Case { "in a stage with audio", true, true, 3, false, false, true },
                           Case { "decided", true, true, 5, false, false, false },
                           Case { "armed without audio", true, false, 0, true, false, false },
                           Case { "in a stage without audio", true, false, 3, false, true, false },
                           Case { "left armed after the leveling went off (commit)", false, true, 3, true, true, false } })
        EXPECT_EQ (BottomBarPanel::adaptiveAnalysisShown (c.levelingOn, c.audio, c.stage, c.armed, c.active), c.shown) << c.what;
}

TEST_F (BottomBarPanelTest, ThePlayerNoticeFollowsItsParameterFromAnyThread)
{
    auto& bottomBar = makeBar();
    // The join guarantees that the parameter has changed before the next line, which then proves
    // that the bar waits for the message thread instead of touching its labels from the calling
    // thread.
    std::thread ([this] { setPlain (tree(), "demoPlayerEnabled", 1.0f); }).join();
    EXPECT_FALSE (bottomBar.isNoticeShown (BottomBarPanel::audioPlayerNotice));
    EXPECT_TRUE (pumpUntil ([&] { return bottomBar.isNoticeShown (BottomBarPanel::audioPlayerNotice); }));
    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::audioPlayerNotice).getText(), "Internal Audio Player Enabled");

    // This change is still undelivered when the bar is destroyed. Pumping afterwards runs whatever
    // was queued, which must not reach the deleted bar; the test passes by getting through it.
    std::thread ([this] { setPlain (tree(), "demoPlayerEnabled", 0.0f); }).join();
    bar.reset();
    pumpMessages();
}

TEST_F (BottomBarPanelTest, ALanguageChangeRewritesTheShownNoticesButKeepsThePeakTextEnglish)
{
    auto& bottomBar = makeBar();
    setPlain (tree(), "demoPlayerEnabled", 1.0f);
    // The peak notice needs the stepped tick and the player notice the pumped messages, so both
    // are done before the language changes.
    processor->peakDetectionOverrideReason.store (2);
    Tick::stepTicksOf (bottomBar);
    pumpMessages();

    bottomBar.chooseLanguage (5);   // DEUTSCH
    pumpMessages();

    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::audioPlayerNotice).getText(),
               LocaleManager::getInstance().getString ("bottombar_internal_audio_player_enabled"));
    // Guards the comparison above, which would also hold if the locale had stayed English and both
    // sides gave the same English text.
    EXPECT_NE (bottomBar.getNoticeLabel (BottomBarPanel::audioPlayerNotice).getText(), "Internal Audio Player Enabled");
    EXPECT_EQ (bottomBar.getNoticeLabel (BottomBarPanel::peakDetectionNotice).getText(),
               "WINDOW PEAK DETECTION FORCED: STANDARD SIDECHAIN ABOVE 48 KHZ");
    processor->peakDetectionOverrideReason.store (0);
}

//==============================================================================
TEST_F (BottomBarPanelTest, ChoosingALanguageSetsTheParameterAndTheLocale)
{
    auto& bottomBar = makeBar();
    // Menu items count from 1 and languages from 0, so item 5 is stored as 4. Result 0 stands for
    // a dismissed menu, and 8 lies past the last of the seven languages; both leave the parameter
    // as it was.
    bottomBar.chooseLanguage (5);
    pumpMessages();

    EXPECT_FLOAT_EQ (plainValue (tree(), "current_language"), 4.0f);
    EXPECT_EQ (LocaleManager::getInstance().getCurrentLanguage(), "de");
    EXPECT_EQ (bottomBar.getSelectedLanguageIndex(), 4);

    bottomBar.chooseLanguage (0);   // dismissed
    bottomBar.chooseLanguage (8);   // no such item
    EXPECT_FLOAT_EQ (plainValue (tree(), "current_language"), 4.0f);
}

TEST_F (BottomBarPanelTest, AHostChangingTheLanguageParameterSwitchesTheLocale)
{
    auto& bottomBar = makeBar();
    // Set from another thread, as a host may do with automation; the selected index follows once
    // the message thread has run.
    std::thread ([this] { setPlain (tree(), "current_language", 2.0f); }).join();
    EXPECT_TRUE (pumpUntil ([&] { return bottomBar.getSelectedLanguageIndex() == 2; }));
    pumpMessages();

    EXPECT_EQ (bottomBar.getSelectedLanguageIndex(), 2);
    EXPECT_EQ (LocaleManager::getInstance().getCurrentLanguage(), "jp");
}

// Two editors are open (as two plug-in instances of one host process); a choice in the first one's bottom bar
// reaches the keyed texts of every panel of both, and the compiled-in texts of the first.
TEST_F (BottomBarPanelTest, ALanguageChosenInTheBottomBarReachesEveryOpenPanel)
{
    // Declared before the editors, so it is destroyed after the second one, which refers to it.
    auto other = makeProcessor();
    IXENLimiterAudioProcessorEditorV2 first (*processor, tree());
    IXENLimiterAudioProcessorEditorV2 second (*other, other->getParameterTree());
    pumpMessages();

    first.getBottomBar()->chooseLanguage (7);   // FRANÇAIS
    pumpMessages();

    for (auto* editor : { &first, &second })
    {
        // These texts are looked up by key in the shared locale, so both editors turn French
        // although the choice was made in one.
        EXPECT_EQ (editor->getTopBar()->getTitleLabel().getText(), "LIMITEUR");
        EXPECT_EQ (editor->getBottomBar()->getMigratePill().getButtonText(), "MIGRER");
        EXPECT_EQ (editor->getBottomBar()->getMenu().getPopup().getSettingsEntry().getButtonText(), juce::String::fromUTF8 ("R\xc3\x89GLAGES"));
    }

    // The texts checked from here on depend on the instance's own language parameter, which
    // changed just for the first processor. The second therefore still says ACCOUNT.
    EXPECT_EQ (first.getBottomBar()->getMenu().getPopup().getAccountEntry().getButtonText(), "COMPTE");
    EXPECT_EQ (first.getTopBar()->getCategoryLabels()[first.getTopBar()->getCategoryIds().indexOf ("SIMPLE_L1")], "Simple, passe 1");
    EXPECT_EQ (first.getTopBar()->getPresetPill().getName(), juce::String::fromUTF8 ("Pr\xc3\xa9r\xc3\xa9glage"));
    EXPECT_EQ (first.getBottomBar()->getMenu().getMenuButton().getButtonText(), "MENU");
    EXPECT_EQ (second.getBottomBar()->getMenu().getPopup().getAccountEntry().getButtonText(), "ACCOUNT")
        << "the second instance keeps its own language parameter";
}

//==============================================================================
TEST_F (BottomBarPanelTest, TheMigrationPillShowsWaitingAndDoneStatesAndOpensTheDialog)
{
    auto& bottomBar = makeBar();
    auto& registry = processor->getMigrationRegistry();
    ASSERT_FALSE (registry.definitions.empty());
    EXPECT_FALSE (bottomBar.getMigratePill().isVisible());
    const auto languageBefore = bottomBar.getLanguageButton().getBounds();

    // The reference stays valid because the test adds to the sessions and not to the definitions,
    // whose growth could move the element.
    auto& definition = registry.definitions.back();
    const auto originalMode = definition.mode;
    definition.mode = 1;
    // Two runs carrying 2 and 3 changes: the tooltip below says 2, so it counts the runs and not
    // the 5 changes in them.
    registry.sessions.push_back ({ definition.id, 2, 0, 0, {} });
    registry.sessions.push_back ({ definition.id, 3, 0, 0, {} });
    // The records went straight into the vector, so the bar hears of them through this call. No
    // pump follows: the pill must be up to date when it returns.
    registry.notify();

    EXPECT_TRUE (bottomBar.getMigratePill().isVisible());
    EXPECT_EQ (bottomBar.getMigratePill().getButtonText(), "MIGRATED");
    EXPECT_TRUE (bottomBar.getMigratePill().isPulsing());
    EXPECT_EQ (bottomBar.getMigratePill().getTooltip(), "2 change(s) were applied automatically. Click for details.");
    // Measured with the same bold 12 px font, because the width of the text differs between
    // machines. With the 50 px floor the pill is at least 78 px wide.
    const auto textWidth = juce::roundToInt (juce::Font (12.0f, juce::Font::bold).getStringWidthFloat ("MIGRATED"));
    EXPECT_EQ (bottomBar.getMigratePill().getWidth(), std::max (textWidth, 50) + 28);
    EXPECT_EQ (bottomBar.getLanguageButton().getBounds(), languageBefore);

    // The dialog opens inside the bar's parent, so the bar needs one. The parent does not own the
    // bar, which the fixture deletes later.
    juce::Component parent;
    parent.setSize (960, 600);
    parent.addAndMakeVisible (bottomBar);

    // triggerClick posts the click, so the dialog exists only after pumping. Its removal after
    // close() is awaited in the same way.
    bottomBar.getMigratePill().triggerClick();
    pumpMessages();
    auto* dialog = bottomBar.getMigrationDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), &parent);
    EXPECT_EQ (dialog->getBounds().getCentre(), parent.getLocalBounds().getCentre());
    EXPECT_LE (dialog->getHeight(), 600 - 32);
    EXPECT_FALSE (bottomBar.getMigratePill().isVisible()) << "opening the dialog marks the changes as seen";

    dialog->close();
    pumpMessages();
    EXPECT_EQ (bottomBar.getMigrationDialog(), nullptr);

    definition.mode = originalMode;
    // Detaches the bar before the local parent is destroyed at the end of the test.
    parent.removeChildComponent (&bottomBar);
}
} // namespace
