// The real editor in each language: no title that the interface upper-cases is left half in small letters,
// with the control panel and the settings drawer saved as screenshots for a person to look at.
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
struct ShownLanguage
{
    const char* code;
    int index;   // of the "current_language" parameter
};

class UpperCaseInEveryLanguage : public editor_test::EditorDrawerFixture, public ::testing::WithParamInterface<ShownLanguage>
{
protected:
    void TearDown() override { LocaleManager::getInstance().loadLocale ("en"); }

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

    editor->openSettingsGeneralDrawer();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::generalSettings); }));
    EXPECT_TRUE (halfUpperCased (*editor).isEmpty()) << halfUpperCased (*editor).joinIntoString (" | ");
    brisolan::test::saveScreenshotOnDarkBackground (*editor, juce::String ("editor_settings_drawer_") + language.code);
}

INSTANTIATE_TEST_SUITE_P (Languages, UpperCaseInEveryLanguage,
                          ::testing::Values (ShownLanguage { "fr", 6 }, ShownLanguage { "es", 5 }, ShownLanguage { "pt", 3 }, ShownLanguage { "de", 4 }, ShownLanguage { "ru", 1 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.code); });
