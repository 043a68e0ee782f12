#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "update/ManualDialogLookAndFeel.h"
#include "update/ManualWebView.h"

#include <juce_gui_extra/juce_gui_extra.h>

// The manual reader: search field, language drop-down and buttons along the top, the page in a web view
// below. The page is a private copy of the manual with a search script; a search reaches that script
// through the address fragment ("#search-<n>=<term>"), which the page reads when it changes.
class UserManualDialog : public juce::Component,
                         public Theme::ThemeRefreshable,
                         private LocaleListener
{
public:
    explicit UserManualDialog (const juce::String& languageCode);
    ~UserManualDialog() override;

    static const juce::StringArray& languageCodes();

    // The page of a language: the installed manual of that language or English, else the manual built
    // into the program (that language or English), else the not-installed page.
    static juce::String getManualContentForLanguage (const juce::String& code);
    // The installed page of the language (or English), else the program's own copy; empty when neither is
    // there. It reads files only, so the kept files' writer can fetch it.
    static juce::String installedOrBuiltInManual (const juce::String& code);
    static juce::String builtInManual (const juce::String& code);
    static juce::String notInstalledPage (const juce::String& code);
    static juce::String pageScript();
    static juce::String withSearchScript (const juce::String& content);

    // The address fragment that carries a search to the page.
    static juce::String searchFragment (const juce::String& term, int sequence);

    void loadManualForLanguage (const juce::String& code);
    void performSearch (const juce::String& term);
    void selectLanguage (const juce::String& code);  // as a drop-down choice does
    void openInBrowser();

    // Has the browser copy of a language written by the kept files' writer and, once it is there, hands it to
    // the system on the message thread; when that fails (also later, when the opener exits with an error), a
    // notice says why, with the page's path when the page was written. True when the copy is on its way.
    static bool handToSystemBrowser (const juce::String& code);

    void refreshThemeColours() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // For tests.
    const juce::String& getCurrentLanguage() const noexcept { return currentLanguage; }
    const juce::File& getDisplayCopy() const noexcept { return displayCopy; }
    const juce::String& getShownAddress() const noexcept { return shownAddress; }
    juce::ComboBox& getLanguageBox() noexcept { return languageBox; }
    juce::TextEditor& getSearchField() noexcept { return searchField; }
    HorizontalButton& getSearchButton() noexcept { return searchButton; }
    HorizontalButton& getCloseButton() noexcept { return closeButton; }
    juce::WebBrowserComponent* getWebView() noexcept { return webView.get(); }

private:
    void localeChanged() override;
    void applyThemeColours();
    void languageChosen();
    void closeWindow();
    void navigate (const juce::String& address);

    ManualDialogLookAndFeel lookAndFeel;
    std::unique_ptr<ManualWebView> webView;
    HorizontalButton closeButton { "manualClose" };
    HorizontalButton openBrowserButton { "manualOpenBrowser" };
    juce::TextEditor searchField;
    HorizontalButton searchButton { "manualSearch" };
    juce::ComboBox languageBox;
    juce::Label languageLabel;
    juce::String currentLanguage;
    juce::File displayCopy;
    juce::String shownAddress;
    int searchSequence = 0;

    JUCE_DECLARE_NON_COPYABLE (UserManualDialog)
};
