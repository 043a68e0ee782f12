// The real editor in every language at its smallest sizes, the split column open: every text the editor
// paints shows whole, inside the component that paints it, and none ends in an ellipsis.
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/locale/LocaleManager.h"

#include "support/GlyphRecorder.h"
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

// The painted texts that are cut by their component's edge or shortened with an ellipsis.
juce::StringArray cutTexts (juce::Component& root)
{
    juce::StringArray cut;
    for (const auto& run : brisolan::test::paintedRuns (root))
    {
        if (isCardDescription (run.text))
            continue;
        if (run.cut || run.text.contains (juce::String::charToString ((juce::juce_wchar) 0x2026)) || run.text.endsWith ("..."))
            cut.add (run.text + " " + run.ink.toString() + " in " + run.clip.toString());
    }
    return cut;
}
} // namespace

TEST (PaintedLabelsFit, EveryLanguageAtTheSmallestSizesUnderSplit)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = editor_test::makeProcessor();
    const juce::Point<int> sizes[] = { { 900, 560 }, { 960, 780 } };
    for (int language = 0; language < (int) std::size (languageCodes); ++language)
    {
        for (const auto size : sizes)
        {
            IXENLimiterAudioProcessorEditorV2 editor (*processor, processor->getParameterTree());
            editor.setBounds (0, 0, size.x, size.y);
            showLanguage (*processor, language);
            editor.setActiveMainRoute (IXENLimiterAudioProcessorEditorV2::limiter);
            editor.setRightColumnOpen (true);
            editor_test::pumpMessages();
            const auto name = juce::String (languageCodes[language]) + "_" + juce::String (size.x) + "x" + juce::String (size.y);
            brisolan::test::saveScreenshot (editor, "labels_split_limiter_" + name);
            const auto cut = cutTexts (editor);
            EXPECT_TRUE (cut.isEmpty()) << name << ":\n" << cut.joinIntoString ("\n");
        }
    }
    LocaleManager::getInstance().loadLocale ("en");
}
