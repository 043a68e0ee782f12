// The real editor in every language at its smallest sizes, the split column open: every text the editor
// paints shows whole, inside the component that paints it and clear of a pill's round ends, and none ends in
// an ellipsis.
#include "platform/pacing/Tick.h"
#include "ui/controls/ControlPanel.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/presets/CustomPresetSaveDialog.h"
#include "ui/presets/PresetPanel.h"
#include "ui/visualisation/waveform/SummaryReadout.h"
#include "ui/visualisation/waveform/WaveformComponent.h"
#include "ui/visualisation/waveform/WaveformPeakTableComponent.h"
#include "ui/visualisation/waveform/WaveformTransportToolbar.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/ScrollingNameLabel.h"


#include "ui/visualisation/GraphTestSupport.h"
#include "support/GlyphRecorder.h"
#include "support/ManualPacerClock.h"
#include "support/Screenshots.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

namespace
{
const char* const languageCodes[] = { "en", "ru", "jp", "pt", "de", "es", "fr" };

void showLanguage (IXENLimiterAudioProcessor& processor, int index)
{
    auto* parameter = processor.getParameterTree().getParameter ("current_language");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    LocaleManager::getInstance().loadLocale (languageCodes[index]);
    editor_test::pumpMessages();
}

// Steps the library drawer's slide on the pacer's test clock until it is all in.
bool slideLibraryIn (brisolan::test::ManualPacerClock& clock, LibraryPanel& library)
{
    editor_test::pumpMessages();

    for (int step = 0; library.getVisibleFraction() < 1.0f && step < 200; ++step)
    {
        clock.advance (DrawerSlide::stepPeriodMs);
        Tick::stepTicksOf (library);
    }

    editor_test::pumpMessages();
    return library.isShowing() && library.getVisibleFraction() >= 1.0f;
}

// A navigation card's description is one line, shortened with an ellipsis where the card is narrow (its
// expanded card shows it whole).
bool isCardDescription (const juce::String& run)
{
    for (const auto* key : { "navigationpanel_graphs_description", "navigationpanel_limiter_description", "navigationpanel_adaptive_drive_description" })
    {
        const auto whole = LocaleManager::getInstance().getString (key).removeCharacters (" ");
        const auto shown = run.upToLastOccurrenceOf ("...", false, false);
        if (shown.isNotEmpty() && whole.startsWith (shown))
            return true;
    }
    return false;
}

// Texts whose own words end in dots (a field's placeholder), so the dots are no ellipsis.
bool endsInItsOwnDots (const juce::String& run)
{
    for (const auto* key : { "presetpanel_search_placeholder", "presetdialog_enter_description" })
        if (LocaleManager::getInstance().getString (key).removeCharacters (" ") == run)
            return true;
    return false;
}

// The painted texts that are cut by their component's edge or shortened with an ellipsis. A row that a list
// has scrolled partly out of view is cut at one edge, above or below: that is no label cut; a box too low for
// its centred text cuts it at both.
juce::StringArray cutTexts (juce::Component& root)
{
    // A name wider than its cell scrolls through it as a ticker. A pill's label keeps clear of its round ends.
    juce::StringArray tickers;
    struct Pill { juce::Rectangle<float> bounds, pill; };
    std::vector<Pill> pills;
    // The limiter panel's content scrolls: it shows up to the strip of its vertical bar, and what lies past
    // that edge is reached by scrolling, where the panel can scroll sideways.
    std::vector<float> scrollEdges;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* ticker = dynamic_cast<ScrollingNameLabel*> (&c))
            tickers.add (ticker->getText().removeCharacters (" "));
        if (auto* panel = dynamic_cast<ControlPanel*> (&c))
            if (auto& bar = panel->getScrollView().getVerticalScrollBar(); bar.isVisible())
                if (const auto& sideways = panel->getScrollView().getHorizontalScrollBar();
                    sideways.getCurrentRange().getEnd() < sideways.getMaximumRangeLimit())
                    scrollEdges.push_back ((float) root.getLocalArea (&bar, bar.getLocalBounds()).getX() - 2.0f);
        if (auto* pill = dynamic_cast<HorizontalButton*> (&c))
            pills.push_back ({ root.getLocalArea (pill, pill->getLocalBounds()).toFloat(), root.getLocalArea (pill, pill->getPillArea()) });
        for (auto* child : c.getChildren())
            if (child->isVisible())
                visit (*child);
    };
    visit (root);
    // A run drawn under the clip of a pill button is that button's label.
    const auto pastItsPill = [&pills] (const brisolan::test::GlyphRecorder::Run& run)
    {
        for (const auto& [bounds, pill] : pills)
            if (bounds.expanded (0.5f).contains (run.clip) && pill.contains (run.ink.getCentre()))
                return run.ink.getX() < pill.getX() + 3.0f || run.ink.getRight() > pill.getRight() - 3.0f;
        return false;
    };

    juce::StringArray cut;
    for (const auto& run : brisolan::test::paintedRuns (root))
    {
        if (isCardDescription (run.text) || endsInItsOwnDots (run.text) || tickers.contains (run.text))
            continue;
        const auto atScrollEdge = std::any_of (scrollEdges.begin(), scrollEdges.end(), [&run] (float edge) { return std::abs (run.clip.getRight() - edge) < 1.0f; });
        const auto sideways = run.ink.getX() < run.clip.getX() - 0.5f || (run.ink.getRight() > run.clip.getRight() + 0.5f && ! atScrollEdge);
        const auto scrolledRow = run.ink.getY() >= run.clip.getY() - 1.0f || run.ink.getBottom() <= run.clip.getBottom() + 1.0f;
        const auto ellipsis = run.text.contains (juce::String::charToString ((juce::juce_wchar) 0x2026)) || run.text.endsWith ("...");
        if (ellipsis || sideways || (run.cut && ! scrolledRow && ! atScrollEdge) || pastItsPill (run))
            cut.add (run.text + " " + run.ink.toString() + " in " + run.clip.toString());
    }
    return cut;
}
} // namespace

TEST (PaintedLabelsFit, EveryLanguageAtTheSmallestSizesUnderSplit)
{
    brisolan::test::prepareX11ForWindows();
    // The pacer on a clock only the test moves: however slow a language's first paints, no paced work waits.
    brisolan::test::ManualPacerClock clock;
    auto processor = editor_test::makeProcessor();
    // The split column with two tiles, so their buttons (and the polar sample view's pills) are painted too,
    // and with none, so its selector bar shows every graph's button.
    const char* const splitLayouts[] = { "<GraphLayout mode=\"split\"><Graph kind=\"vectorscope\"/><Graph kind=\"spectrum\"/></GraphLayout>",
                                         "<GraphLayout mode=\"split\"><Graph kind=\"polar_sample\"/><Graph kind=\"polar_level\"/></GraphLayout>",
                                         "<GraphLayout mode=\"split\"></GraphLayout>" };
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 } };
    for (int language = 0; language < (int) std::size (languageCodes); ++language)
    {
        for (const auto size : sizes)
        for (int layout = 0; layout < (int) std::size (splitLayouts); ++layout)
        {
            processor->getParameterTree().state.setProperty ("graph_layout_split", splitLayouts[layout], nullptr);
            IXENLimiterAudioProcessorEditorV2 editor (*processor, processor->getParameterTree());
            editor.setBounds (0, 0, size.x, size.y);
            showLanguage (*processor, language);
            editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
            editor.setRightColumnOpen (true);
            editor_test::pumpMessages();
            const auto name = juce::String (languageCodes[language]) + "_" + juce::String (size.x) + "x" + juce::String (size.y)
                              + (layout > 0 ? "_layout" + juce::String (layout) : juce::String());
            brisolan::test::saveScreenshot (editor, "labels_split_limiter_" + name);
            auto cut = cutTexts (editor);
            EXPECT_TRUE (cut.isEmpty()) << name << ", limiter:\n" << cut.joinIntoString ("\n");
            if (layout > 0)
                continue;

            editor.togglePresetsPage();
            auto* library = editor.getLibraryPanel();
            ASSERT_TRUE (slideLibraryIn (clock, *library)) << name;
            brisolan::test::saveScreenshot (editor, "labels_split_browser_" + name);
            cut = cutTexts (editor);
            EXPECT_TRUE (cut.isEmpty()) << name << ", browser:\n" << cut.joinIntoString ("\n");

            auto* browser = editor.getPresetPanel();
            browser->getSaveButton().triggerClick();
            editor_test::pumpMessages();
            ASSERT_NE (browser->getSaveDialog(), nullptr) << name;
            brisolan::test::saveScreenshot (editor, "labels_split_save_dialog_" + name);
            cut = cutTexts (editor);
            EXPECT_TRUE (cut.isEmpty()) << name << ", save dialog:\n" << cut.joinIntoString ("\n");
            browser->getSaveDialog()->cancelButton.triggerClick();
            editor_test::pumpMessages();
        }
    }
    LocaleManager::getInstance().loadLocale ("en");
}

namespace
{
// The texts that labels and buttons were given, which a run's line break can be held against.
juce::StringArray givenTexts (juce::Component& root)
{
    juce::StringArray texts;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            texts.add (label->getText());
        if (auto* button = dynamic_cast<juce::Button*> (&c))
            texts.add (button->getButtonText());
        for (auto* child : c.getChildren())
            if (child->isVisible())
                visit (*child);
    };
    visit (root);
    return texts;
}

// Whether a given text breaks between head and tail at a space: the runs carry no spaces, so the break is
// looked for in the text the component was given.
bool breaksAtASpace (const juce::StringArray& texts, const juce::String& head, const juce::String& tail)
{
    for (const auto& text : texts)
    {
        const auto at = text.removeCharacters (" \n").indexOf (head + tail);
        if (at < 0)
            continue;
        auto seen = 0;
        for (auto i = 0; i < text.length(); ++i)
        {
            if (juce::CharacterFunctions::isWhitespace (text[i]))
                continue;
            if (++seen == at + head.length())
                return i + 1 < text.length() && juce::CharacterFunctions::isWhitespace (text[i + 1]);
        }
    }
    return false;
}

// Painted words broken over lines: a line of a component ending in a letter whose next line, in the same face
// and at the same left edge, goes on with a letter where the text has no space.
juce::StringArray brokenWords (juce::Component& root)
{
    juce::StringArray broken;
    const auto texts = givenTexts (root);
    const auto runs = brisolan::test::paintedRuns (root);
    for (const auto& run : runs)
        for (const auto& below : runs)
            if (&run != &below && run.clip == below.clip && run.height == below.height && run.text.length() >= 2
                && below.ink.getY() >= run.ink.getBottom() - 1.0f && below.ink.getY() < run.ink.getBottom() + run.ink.getHeight()
                && std::abs (below.ink.getX() - run.ink.getX()) < 2.0f
                && juce::CharacterFunctions::isLetter (run.text.getLastCharacter()) && juce::CharacterFunctions::isLetter (below.text[0])
                && ! breaksAtASpace (texts, run.text, below.text))
                broken.add (run.text + "/" + below.text + " at " + run.ink.toString());
    return broken;
}

// Texts laid over another component's text, or over a button or the waveform's transport toolbar they do not
// belong to.
juce::StringArray overlappingTexts (juce::Component& root)
{
    std::vector<juce::Rectangle<float>> buttons;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<WaveformTransportToolbar*> (&c) != nullptr)
            buttons.push_back (root.getLocalArea (&c, c.getLocalBounds()).toFloat());
        for (auto* child : c.getChildren())
            if (child->isVisible())
                visit (*child);
    };
    visit (root);

    juce::StringArray overlapping;
    const auto runs = brisolan::test::paintedRuns (root);
    // A text painted twice in one place, under and on a surface that covers it, reads as one.
    const auto samePicture = [] (const auto& a, const auto& b) { return a.text == b.text && a.ink == b.ink; };
    for (size_t i = 0; i < runs.size(); ++i)
    {
        for (size_t j = i + 1; j < runs.size(); ++j)
            if (runs[i].clip != runs[j].clip && ! samePicture (runs[i], runs[j]) && runs[i].ink.reduced (1.0f).intersects (runs[j].ink.reduced (1.0f)))
                overlapping.add (runs[i].text + " " + runs[i].ink.toString() + " over " + runs[j].text + " " + runs[j].ink.toString());
        for (const auto& button : buttons)
            if (! button.expanded (0.5f).contains (runs[i].clip) && ! runs[i].clip.contains (button) && runs[i].ink.reduced (1.0f).intersects (button))
                overlapping.add (runs[i].text + " " + runs[i].ink.toString() + " over a button or toolbar at " + button.toString());
    }
    return overlapping;
}

// The adaptive strip's readouts that are on screen but do not paint both their lines whole: the state word and
// the drive in dB.
juce::StringArray incompleteReadouts (juce::Component& root)
{
    std::vector<SummaryReadout*> readouts;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* readout = dynamic_cast<SummaryReadout*> (&c))
        {
            auto visible = root.getLocalArea (readout, readout->getLocalBounds());
            for (auto* p = readout->getParentComponent(); p != nullptr && p != &root; p = p->getParentComponent())
                visible = visible.getIntersection (root.getLocalArea (p, p->getLocalBounds()));
            if (! visible.isEmpty())
                readouts.push_back (readout);
        }
        for (auto* child : c.getChildren())
            if (child->isVisible())
                visit (*child);
    };
    visit (root);

    juce::StringArray incomplete;
    const auto runs = brisolan::test::paintedRuns (root);
    const auto stateWord = LocaleManager::getInstance().getString ("ramptimeline_phase_hold").removeCharacters (" ");
    for (auto* readout : readouts)
    {
        const auto area = root.getLocalArea (readout, readout->getLocalBounds()).toFloat().expanded (0.5f);
        juce::StringArray shown;
        for (const auto& run : runs)
            if (area.contains (run.clip) && ! run.cut)
                shown.add (run.text);
        if (! shown.contains (stateWord) || ! shown.joinIntoString ("|").endsWith ("dB"))
            incomplete.add ("readout at " + area.toString() + " shows [" + shown.joinIntoString ("|") + "]");
    }
    return incomplete;
}

// Plays the processor a loud programme, its hits near full scale, and lets every waveform view of the editor
// take it on a still drain clock, so that the views show their peak callouts and tables as with a signal.
void playLoudProgramme (IXENLimiterAudioProcessor& processor, juce::Component& editor, int64_t& sampleClock)
{
    std::vector<WaveformComponent*> views;
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* view = dynamic_cast<WaveformComponent*> (&c))
            views.push_back (view);
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (editor);
    for (auto* view : views)
        view->getModel().setDrainClock (graph_test::stillClock);
    const auto step = [&views]
    {
        for (auto* view : views)
            Tick::stepTicksOf (*view);
    };

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 300; ++b)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto v = graph_test::phraseProgrammeSample ((double) sampleClock++ / 48000.0, false, 0.9);
            block.setSample (0, i, v);
            block.setSample (1, i, v * 0.9f);
        }
        processor.processBlock (block, midi);
        step();
    }
    graph_test::tickWhileDraining (processor, step);
}

// Gives every waveform view's peak table a second of loud columns, so that it shows its numbers.
void feedPeakTables (juce::Component& c)
{
    if (auto* table = dynamic_cast<WaveformPeakTableComponent*> (&c))
        for (int column = 0; column < 64; ++column)
            table->pushColumn (-1.0f - 0.1f * (float) (column % 7));
    for (auto* child : c.getChildren())
        feedPeakTables (*child);
}
} // namespace

// The graph page with the waveform and the metering tile, whole and in the split column, at the default and
// the smallest window in every language: no text is cut, broken over lines or laid over another.
TEST (PaintedLabelsFit, EveryLanguageOnTheWaveformAndMeteringGraphs)
{
    brisolan::test::prepareX11ForWindows();
    brisolan::test::ManualPacerClock clock;
    auto processor = editor_test::makeProcessor();
    processor->prepareToPlay (48000.0, 512);
    int64_t sampleClock = 0;
    const auto layout = juce::String ("<GraphLayout mode=\"split\"><Graph kind=\"waveform\"/><Graph kind=\"metering\"/></GraphLayout>");
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 } };
    for (int language = 0; language < (int) std::size (languageCodes); ++language)
    for (const auto size : sizes)
    for (const auto split : { false, true })
    {
        // A closing editor keeps its layouts in the state: each editor starts from the two graphs again.
        processor->getParameterTree().state.setProperty ("graph_layout_full", layout, nullptr);
        processor->getParameterTree().state.setProperty ("graph_layout_split", layout, nullptr);
        auto master = std::unique_ptr<MasterEditor> (dynamic_cast<MasterEditor*> (processor->createEditor()));
        ASSERT_NE (master, nullptr);
        master->setBounds (0, 0, size.x, size.y);
        auto& editor = *master->getMainEditor();
        showLanguage (*processor, language);
        if (split)
            editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
        else
            editor.setGraphPanelVisible (true);
        editor.setRightColumnOpen (split);
        editor_test::pumpMessages();
        playLoudProgramme (*processor, editor, sampleClock);
        feedPeakTables (editor);
        editor_test::pumpMessages();
        const auto name = juce::String (languageCodes[language]) + "_" + juce::String (size.x) + "x" + juce::String (size.y) + (split ? "_split" : "_graphs");
        brisolan::test::saveScreenshot (editor, "labels_waveform_metering_" + name);
        const auto cut = cutTexts (editor);
        EXPECT_TRUE (cut.isEmpty()) << name << ", cut:\n" << cut.joinIntoString ("\n");
        const auto broken = brokenWords (editor);
        EXPECT_TRUE (broken.isEmpty()) << name << ", broken:\n" << broken.joinIntoString ("\n");
        const auto overlapping = overlappingTexts (editor);
        EXPECT_TRUE (overlapping.isEmpty()) << name << ", overlapping:\n" << overlapping.joinIntoString ("\n");
        const auto readouts = incompleteReadouts (editor);
        EXPECT_TRUE (readouts.isEmpty()) << name << ", readout:\n" << readouts.joinIntoString ("\n");
    }
    LocaleManager::getInstance().loadLocale ("en");
}
