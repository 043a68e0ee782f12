// The real editor in each language: no title that the interface upper-cases is left half in small letters,
// with the control panel and the settings drawer saved as screenshots for a person to look at.
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"

#include "support/GlyphRecorder.h"
#include "support/ManualPacerClock.h"
#include "support/Screenshots.h"
#include "ui/navigation/SettingsGeneralPanel.h"
#include "ui/widgets/RoundedDropDownContainer.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
struct ShownLanguage
{
    const char* code;
    int index;   // of the "current_language" parameter
};

// The editor on the pacer's test clock, which only the test moves: the first paints of a language, however
// slow, make no paced work wait, and the settings drawer's slide is stepped on that clock.
class LanguageDrawerFixture : public editor_test::EditorDrawerFixture
{
protected:
    void TearDown() override { LocaleManager::getInstance().loadLocale ("en"); }

    bool openSettingsDrawer()
    {
        editor->openSettingsGeneralDrawer();
        editor_test::pumpMessages();
        auto* host = editor->getDrawerHost (Editor::Drawer::generalSettings);

        for (int step = 0; host != nullptr && host->isAnimating() && step < 200; ++step)
        {
            clock.advance (DrawerSlide::stepPeriodMs);
            Tick::stepTicksOf (*host);
        }

        editor_test::pumpMessages();
        return settled (Editor::Drawer::generalSettings);
    }

    brisolan::test::ManualPacerClock clock;
};

class UpperCaseInEveryLanguage : public LanguageDrawerFixture, public ::testing::WithParamInterface<ShownLanguage>
{
protected:

    // Labels whose Latin letters are all capitals but which still hold a small letter of another script:
    // what the locale-dependent upper-casing left behind.
    static juce::StringArray halfUpperCased (juce::Component& root)
    {
        juce::StringArray found;
        const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && c.isVisible())
            {
                const auto text = label->getText();
                if (text.isNotEmpty() && text == text.toUpperCase() && LocaleCase::toUpper (text) != text && text.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
                    found.add (text);
            }
            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (root);
        return found;
    }
};
} // namespace

TEST_P (UpperCaseInEveryLanguage, TheControlPanelAndTheSettingsDrawerShowWholeCapitals)
{
    std::setlocale (LC_ALL, "C");
    const auto& language = GetParam();
    auto* parameter = processor->getParameterTree().getParameter ("current_language");
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) language.index));
    LocaleManager::getInstance().loadLocale (language.code);
    editor_test::pumpMessages();

    EXPECT_TRUE (halfUpperCased (*editor).isEmpty()) << halfUpperCased (*editor).joinIntoString (" | ");
    brisolan::test::saveScreenshotOnDarkBackground (*editor, juce::String ("editor_") + language.code);

    ASSERT_TRUE (openSettingsDrawer());
    EXPECT_TRUE (halfUpperCased (*editor).isEmpty()) << halfUpperCased (*editor).joinIntoString (" | ");
    brisolan::test::saveScreenshotOnDarkBackground (*editor, juce::String ("editor_settings_drawer_") + language.code);
}

INSTANTIATE_TEST_SUITE_P (Languages, UpperCaseInEveryLanguage,
                          ::testing::Values (ShownLanguage { "fr", 6 }, ShownLanguage { "es", 5 }, ShownLanguage { "pt", 3 }, ShownLanguage { "de", 4 }, ShownLanguage { "ru", 1 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.code); });

namespace
{
// What the settings drawer must paint in each language, written out here: its title, its two sections, the
// volume slider card's title, the drop-down's shown value (off) and its menu's first entry (on); and two of
// the navigation cards' titles.
struct PaintedLanguage
{
    const char* code;
    int index;
    const char* expected[5];
    const char* menuEntry;
    const char* cards[2];  // the navigation cards of the adaptive drive and of the graphs
};

class PaintedCapitals : public LanguageDrawerFixture, public ::testing::WithParamInterface<PaintedLanguage> {};

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \n");
}
} // namespace

// The painted glyphs, read back, against capitals written in the test: an upper-casing that leaves accented
// or Cyrillic letters small fails here whatever the labels hold.
TEST_P (PaintedCapitals, TheCardsTheSettingsDrawerAndItsMenuPaintWholeCapitals)
{
    std::setlocale (LC_ALL, "C");
    const auto& language = GetParam();
    auto* parameter = processor->getParameterTree().getParameter ("current_language");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) language.index));
    LocaleManager::getInstance().loadLocale (language.code);
    editor_test::pumpMessages();

    const auto editorPainted = withoutSpaces (brisolan::test::paintedTexts (*editor).joinIntoString (""));
    for (const auto* expected : language.cards)
        EXPECT_TRUE (editorPainted.contains (withoutSpaces (juce::String::fromUTF8 (expected)))) << juce::String::fromUTF8 (expected) << " not in " << editorPainted;

    ASSERT_TRUE (openSettingsDrawer());
    auto* settings = editor->getSettingsGeneralPanel();
    ASSERT_NE (settings, nullptr);
    const auto painted = withoutSpaces (brisolan::test::paintedTexts (*settings).joinIntoString (""));
    for (const auto* expected : language.expected)
        EXPECT_TRUE (painted.contains (withoutSpaces (juce::String::fromUTF8 (expected)))) << juce::String::fromUTF8 (expected) << " not in " << painted;

    auto* dropDown = settings->getDropDown (SettingsGeneralPanel::volumeSlider);
    ASSERT_NE (dropDown, nullptr);
    juce::Image image (juce::Image::ARGB, 240, 30, true);
    brisolan::test::GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        dropDown->getDropDownLookAndFeel().drawPopupMenuItem (g, { 0, 0, 240, 30 }, false, true, false, false, false,
                                                              dropDown->getComboBox().getItemText (0), {}, nullptr, nullptr);
    }
    EXPECT_EQ (recorder.texts().joinIntoString (""), withoutSpaces (juce::String::fromUTF8 (language.menuEntry)));
}

INSTANTIATE_TEST_SUITE_P (Languages, PaintedCapitals,
    ::testing::Values (
        PaintedLanguage { "en", 0, { "SETTINGS", "PREFERENCES", "SYSTEM", "ALWAYS SHOW VOLUME SLIDER", "OFF" }, "ON", { "ADAPTIVE DRIVE", "GRAPHS" } },
        PaintedLanguage { "ru", 1, { "НАСТРОЙКИ", "ПРЕДПОЧТЕНИЯ", "СИСТЕМА", "ВСЕГДА ПОКАЗЫВАТЬ РЕГУЛЯТОР ГРОМКОСТИ", "ВЫКЛ" }, "ВКЛ", { "АДАПТИВНЫЙ DRIVE", "ГРАФИКИ" } },
        PaintedLanguage { "jp", 2, { "設定", "環境設定", "システム", "音量スライダーを常に表示", "オフ" }, "オン", { "アダプティブドライブ", "グラフ" } },
        PaintedLanguage { "pt", 3, { "CONFIGURAÇÕES", "PREFERÊNCIAS", "SISTEMA", "SEMPRE MOSTRAR O CONTROLE DE VOLUME", "DESLIGADO" }, "LIGADO", { "DRIVE ADAPTATIVO", "GRÁFICOS" } },
        PaintedLanguage { "de", 4, { "EINSTELLUNGEN", "VOREINSTELLUNGEN", "SYSTEM", "LAUTSTÄRKEREGLER IMMER ANZEIGEN", "AUS" }, "EIN", { "ADAPTIVER DRIVE", "GRAFIKEN" } },
        PaintedLanguage { "es", 5, { "AJUSTES", "PREFERENCIAS", "SISTEMA", "MOSTRAR SIEMPRE EL CONTROL DE VOLUMEN", "DESACTIVADO" }, "ACTIVADO", { "DRIVE ADAPTATIVO", "GRÁFICOS" } },
        PaintedLanguage { "fr", 6, { "RÉGLAGES", "PRÉFÉRENCES", "SYSTÈME", "TOUJOURS AFFICHER LE CURSEUR DE VOLUME", "DÉSACTIVÉ" }, "ACTIVÉ", { "DRIVE ADAPTATIF", "GRAPHIQUES" } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.code); });
