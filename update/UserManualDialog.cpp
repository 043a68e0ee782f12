/*
 * Shows the HTML user manual inside a web view, with a language box, a search field and a button
 * that hands the page to the system browser. For a chosen language it finds a page, adds a search
 * script to its head, writes the result to a display copy and sends the view to that file. A
 * search never calls into the page: it navigates to the same file with a new address fragment,
 * which the script reads. The browser route makes a separate copy on a queued writer and uses
 * nothing of the dialog once queued. The constructor and destructor pair the listener
 * registration, look-and-feel links and display copy.
 */
#include "update/UserManualDialog.h"

#include "platform/ExternalOpener.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/files/KeptFiles.h"
#include "platform/files/QueuedFileWriter.h"
#include "platform/files/TextFile.h"
#include "platform/WebViewLibraries.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/dialogs/NoticeWindow.h"
#include "update/ManualCopies.h"
#include "update/RetiringWebViews.h"

#include <BinaryData.h>

namespace
{
juce::String manualText (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// Entry i is the display name for entry i of languageCodes(), so both lists must keep the same
// order and length. The constructor loops over the codes and indexes this array with the same i,
// so a code added without a name would read past the end. The names are UTF-8 bytes, hence the
// CharPointer_UTF8 where they are used.
const char* const languageNames[] = { "ENGLISH (EN)", "РУССКИЙ (RU)", "日本語 (JP)", "PORTUGUÊS (PT)",
                                      "DEUTSCH (DE)", "ESPAÑOL (ES)", "FRANÇAIS (FR)" };

const juce::String onlineManualAddress { "https://brisolan.audio/manual/limiter" };
} // namespace

// The position in this list doubles as the item index in the language box. selectLanguage()
// ignores a code that is not in it.
const juce::StringArray& UserManualDialog::languageCodes()
{
    static const juce::StringArray codes { "en", "ru", "jp", "pt", "de", "es", "fr" };
    return codes;
}

// Compares original file names, because the resource names in the binary data are identifiers and
// not file names. For "de" it looks for "BrisolanLimiter_UserManual_de.html". The result is empty
// when no resource has that name, which callers take as not found.
juce::String UserManualDialog::builtInManual (const juce::String& code)
{
    const auto wanted = "BrisolanLimiter_UserManual_" + code + ".html";
    for (int i = 0; i < BrisolanBinaryData::namedResourceListSize; ++i)
    {
        const auto* name = BrisolanBinaryData::namedResourceList[i];
        if (wanted != BrisolanBinaryData::getNamedResourceOriginalFilename (name))
            continue;
        int size = 0;
        const auto* data = BrisolanBinaryData::getNamedResource (name, size);
        return juce::String::fromUTF8 (data, size);
    }
    return {};
}

// Always gives something to show: a real manual if one is found, otherwise the notice page with a
// link to the online manual.
juce::String UserManualDialog::getManualContentForLanguage (const juce::String& code)
{
    if (auto page = installedOrBuiltInManual (code); page.isNotEmpty())
        return page;

    return notInstalledPage (code);
}

// The order of the search is: kept page in the wanted language, kept English page, built-in page
// in the wanted language, built-in English page. For "de", an installed English page is therefore
// used before the built-in German one. An empty result means that none of the four was there. It
// uses no dialog state, which lets the writer's job in handToSystemBrowser() call it.
juce::String UserManualDialog::installedOrBuiltInManual (const juce::String& code)
{
    // A copy that is not valid text counts as missing.
    if (const auto page = TextFile::read (KeptFiles::manualPage (code)))
        return *page;

    // For "en" the read just above was already this file, so it is not tried twice.
    if (code != "en")
        if (const auto english = TextFile::read (KeptFiles::manualPage ("en")))
            return *english;

    // No installer places the manual on this platform: the program carries its own copy.
    for (const auto& c : { code, juce::String ("en") })
        if (auto page = builtInManual (c); page.isNotEmpty())
            return page;

    return {};
}

// Builds the complete notice page from the current theme colours. It contains a closing head tag,
// so withSearchScript() can add the script to it as to a real manual.
juce::String UserManualDialog::notInstalledPage (const juce::String& code)
{
    namespace T = TemplateConstantsV2;
    const auto hex = [] (juce::Colour c) { return T::toCssHex (c); };
    const auto blue = T::Status::LINK_BLUE;
    // The hover shade scales red, green and blue by the same factor, keeps alpha, and truncates: a
    // channel of 255 becomes 221.
    const auto hover = juce::Colour ((juce::uint8) (blue.getRed() * 0.86956525f), (juce::uint8) (blue.getGreen() * 0.86956525f),
                                     (juce::uint8) (blue.getBlue() * 0.86956525f), blue.getAlpha());
    // The path is shown in the page, so its markup characters are escaped further down. The
    // ampersand has to be replaced first: done last, it would turn an already escaped "&lt;" into
    // "&amp;lt;".
    const auto expected = KeptFiles::manualPage (code);
    const auto product = juce::String ("Brisolan Limiter");

    juce::String page;
    page << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << product << " User Manual</title>\n<style>\n"
         << "body { font-family: -apple-system, sans-serif; padding: 40px; max-width: 800px; margin: 0 auto; background: "
         << hex (T::CorePalette::DARK_BG) << "; color: " << hex (T::Text::PRIMARY) << "; }\n"
         << ".notice { background: " << hex (T::CorePalette::DARK_BG_RAISED) << "; border: 2px solid " << hex (blue)
         << "; padding: 20px; border-radius: 8px; }\n"
         << "h1 { color: " << hex (T::Text::PRIMARY) << "; }\n"
         << "p { line-height: 1.6; }\n"
         << "a.btn { display: inline-block; background: " << hex (blue) << "; color: " << hex (T::Text::PRIMARY)
         << "; padding: 12px 24px; border-radius: 6px; text-decoration: none; font-weight: 600; margin-top: 10px; }\n"
         << "a.btn:hover { background: " << hex (hover) << "; }\n"
         << "</style>\n</head>\n<body>\n<h1>" << product << " User Manual</h1>\n<div class=\"notice\">\n"
         << "<h2>Manual Not Installed</h2>\n"
         << "<p>The local user manual was not found. This can happen if the application was not installed using the official installer.</p>\n"
         << "<p>You can view the manual online:</p>\n"
         << "<a class=\"btn\" href=\"" << onlineManualAddress << "\" target=\"_blank\">Open Manual Online</a>\n"
         << "<p style=\"margin-top: 20px; color: " << hex (T::Text::SECONDARY) << ";\">Expected path: <code>"
         << expected.getFullPathName().replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;") << "</code></p>\n"
         << "</div>\n</body>\n</html>\n";
    return page;
}

// The script first turns old marks back into text, then collects the text nodes under
// .docs-content, or the body without one, before changing any, since replacing nodes during the
// walk would disturb the walker. Each node with a match is replaced by a span of text and mark
// pieces. The count is of nodes, not matches: "Gain and gain" in one node, searched for "gain",
// gets two marks and counts 1. A match of zero length moves lastIndex on by hand, or the loop
// would never end.
juce::String UserManualDialog::pageScript()
{
    // The script sits in the head, so it usually runs while the body is still being parsed; it
    // then waits for DOMContentLoaded before reading the fragment. Later searches arrive through
    // hashchange. The pattern for the fragment must stay in step with searchFragment():
    // "#search-3=low%20cut" searches for "low cut".
    return R"SCRIPT(<script>
(function () {
  function clearHighlights() {
    var marks = document.querySelectorAll('mark');
    for (var i = 0; i < marks.length; ++i) {
      var mark = marks[i], parent = mark.parentNode;
      parent.replaceChild(document.createTextNode(mark.textContent), mark);
      parent.normalize();
    }
  }
  function searchManual(term) {
    if (!term) { clearHighlights(); return; }
    clearHighlights();
    var root = document.querySelector('.docs-content') || document.body;
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
    var nodes = [];
    while (walker.nextNode()) nodes.push(walker.currentNode);
    var pattern = new RegExp(term, 'gi');
    var count = 0;
    nodes.forEach(function (node) {
      var text = node.nodeValue;
      pattern.lastIndex = 0;
      if (!pattern.test(text)) return;
      pattern.lastIndex = 0;
      var span = document.createElement('span'), last = 0, m;
      while ((m = pattern.exec(text)) !== null) {
        if (m[0].length === 0) { pattern.lastIndex++; continue; }
        span.appendChild(document.createTextNode(text.slice(last, m.index)));
        var mark = document.createElement('mark');
        mark.textContent = m[0];
        span.appendChild(mark);
        last = m.index + m[0].length;
      }
      span.appendChild(document.createTextNode(text.slice(last)));
      node.parentNode.replaceChild(span, node);
      ++count;
    });
    if (count > 0) {
      var first = document.querySelector('mark');
      if (first) first.scrollIntoView({ behavior: 'smooth', block: 'center' });
    }
    return count;
  }
  window.juceSearchManual = searchManual;
  // The program hands a search over as the address fragment "#search-<n>=<term>".
  function searchFromFragment() {
    var match = /^#search-\d+=(.*)$/.exec(window.location.hash);
    if (match) searchManual(decodeURIComponent(match[1]));
  }
  window.addEventListener('hashchange', searchFromFragment);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', searchFromFragment);
  else searchFromFragment();
})();
</script>)SCRIPT";
}

// The match on the closing head tag is case-sensitive. A page without exactly that tag comes back
// unchanged and does not react to searches.
juce::String UserManualDialog::withSearchScript (const juce::String& content)
{
    return content.replace ("</head>", "\n" + pageScript() + "\n</head>");
}

// Writes the form that searchFromFragment() in the page script parses. The sequence number carries
// no meaning for the script; it only makes one address differ from the next.
juce::String UserManualDialog::searchFragment (const juce::String& term, int sequence)
{
    // Every byte outside the unreserved set is %-escaped, so any term arrives unchanged through
    // decodeURIComponent.
    juce::String escaped;
    // Works on the UTF-8 bytes, not on characters, because decodeURIComponent expects escaped
    // UTF-8. "é" is the two bytes C3 A9 and becomes "%C3%A9"; a space becomes "%20".
    const auto utf8 = term.toStdString();
    for (const auto byte : utf8)
    {
        const auto c = (unsigned char) byte;
        // The limit of 0x80 keeps bytes of multi-byte characters out of this branch, even if the
        // letter test accepts them. They must be escaped.
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            escaped << (char) c;
        else if (c == '-' || c == '_' || c == '.' || c == '~')
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return "#search-" + juce::String (sequence) + "=" + escaped;
}

//==============================================================================
UserManualDialog::UserManualDialog (const juce::String& languageCode)
{
    lookAndFeel.refreshThemeColours();

    closeButton.setStateTexts (manualText ("manual_close"), manualText ("manual_close"));
    openBrowserButton.setStateTexts (manualText ("manual_open_browser"), manualText ("manual_open_browser"));
    searchButton.setStateTexts (manualText ("manual_search"), manualText ("manual_search"));
    languageLabel.setText (manualText ("manual_language_label"), juce::dontSendNotification);
    currentLanguage = languageCode;
    // Paired with removeLocaleListener() in the destructor.
    LocaleManager::getInstance().addLocaleListener (this);

    WebViewLibraries::keepLoaded();
    webView = std::make_unique<ManualWebView>();
    addAndMakeVisible (*webView);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (openBrowserButton);
    addAndMakeVisible (searchField);
    addAndMakeVisible (searchButton);
    addAndMakeVisible (languageBox);
    addAndMakeVisible (languageLabel);

    searchField.setMultiLine (false);
    searchField.setJustification (juce::Justification::centredLeft);
    searchField.setIndents (12, 0);
    // The cast picks the withAlpha overload that takes 0 to 255 and not the one that takes a
    // fraction: 0x80 is 128 of 255, about half opaque.
    searchField.setTextToShowWhenEmpty (manualText ("manual_search_placeholder"), TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0x80));
    searchField.onReturnKey = [this] { performSearch (searchField.getText()); };

    for (auto* button : { &closeButton, &openBrowserButton, &searchButton })
    {
        button->setClickingTogglesState (false);
        button->setFontHeight (12.0f);
    }
    closeButton.setSubtleStyle (true);
    openBrowserButton.setSubtleStyle (true);

    // These two controls refer to the dialog's own look-and-feel object without owning it, so the
    // destructor has to detach them.
    searchField.setLookAndFeel (&lookAndFeel);
    languageBox.setLookAndFeel (&lookAndFeel);
    languageLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xCC));

    applyThemeColours();

    languageBox.clear (juce::dontSendNotification);
    // Item ids start at 1 because a ComboBox reserves id 0 for no selection. The rest of the code
    // works with indexes, which start at 0.
    for (int i = 0; i < languageCodes().size(); ++i)
        languageBox.addItem (juce::String (juce::CharPointer_UTF8 (languageNames[i])), i + 1);
    // A code that is not listed gives -1, which is raised to 0, so the box shows English. The page
    // lookup falls back to English as well.
    languageBox.setSelectedItemIndex (std::max (0, languageCodes().indexOf (currentLanguage)), juce::dontSendNotification);

    languageBox.onChange = [this] { languageChosen(); };
    closeButton.onClick = [this] { closeWindow(); };
    openBrowserButton.onClick = [this] { openInBrowser(); };
    searchButton.onClick = [this] { performSearch (searchField.getText()); };

    loadManualForLanguage (currentLanguage);
    // Comes last so that the resized() it triggers lays out controls and a web view that already
    // exist.
    setSize (1000, 700);
}

UserManualDialog::~UserManualDialog()
{
    RetiringWebViews::retire (std::move (webView));
    // The view has been sent to a blank page: the copy it showed is no longer read.
    displayCopy.deleteFile();
    // After this the locale manager, which outlives the dialog, no longer calls into it.
    LocaleManager::getInstance().removeLocaleListener (this);
    // Detached by hand so that neither control still refers to lookAndFeel when the members are
    // destroyed, whatever their order.
    searchField.setLookAndFeel (nullptr);
    languageBox.setLookAndFeel (nullptr);
}

// The address is recorded even when there is no view to send to it.
void UserManualDialog::navigate (const juce::String& address)
{
    shownAddress = address;
    if (webView != nullptr)
        webView->goToURL (address);
}

// Used for the first page and for each change of language. The content is prepared in full before
// the old copy is deleted.
void UserManualDialog::loadManualForLanguage (const juce::String& code)
{
    const auto content = withSearchScript (getManualContentForLanguage (code));
    // The view goes to the new copy at once, so the previous one is done with.
    displayCopy.deleteFile();
    displayCopy = ManualCopies::write (code, "temp", content);
    // The numbers need to differ only between searches within one loaded copy, so counting starts
    // again with each new one.
    searchSequence = 0;

    // If the copy could not be written there is no file to show, and a small error page is passed
    // inside the address itself. performSearch() checks for the same file and does nothing in that
    // state.
    if (displayCopy.existsAsFile())
        navigate (juce::URL (displayCopy).toString (false));
    else
        navigate ("data:text/html;charset=utf-8,<html><body><h1>Manual Load Error</h1><p>Could not load manual content for language: "
                  + juce::URL::addEscapeChars (code, true) + "</p></body></html>");
}

// An empty term is ignored, so the highlights of the previous search stay.
void UserManualDialog::performSearch (const juce::String& term)
{
    if (webView == nullptr || term.isEmpty() || ! displayCopy.existsAsFile())
        return;
    // Only the fragment changes, so the view keeps the loaded page and fires hashchange. Without
    // the rising number, searching for "gain" twice would give the same address and no event; with
    // it the fragments are "#search-1=gain" and "#search-2=gain".
    navigate (juce::URL (displayCopy).toString (false) + searchFragment (term, ++searchSequence));
}

// Does nothing for the language already shown, which avoids a reload, or for a code not in the
// list.
void UserManualDialog::selectLanguage (const juce::String& code)
{
    if (code == currentLanguage || ! languageCodes().contains (code))
        return;
    currentLanguage = code;
    // Sent without notification, since onChange would lead back here through languageChosen().
    languageBox.setSelectedItemIndex (languageCodes().indexOf (code), juce::dontSendNotification);
    loadManualForLanguage (code);
}

void UserManualDialog::languageChosen()
{
    // The index is -1 when nothing is selected.
    const auto index = languageBox.getSelectedItemIndex();
    if (index < 0 || index >= languageCodes().size())
        return;
    selectLanguage (languageCodes()[index]);
}

void UserManualDialog::closeWindow()
{
    // As the window's own close button: the window it is in decides what closing means.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}

void UserManualDialog::openInBrowser()
{
    handToSystemBrowser (currentLanguage);
}

// Returns true as soon as the job is queued, so the result does not say that a browser opened.
// Failures show up later as notices. The page is handed over without the search script.
bool UserManualDialog::handToSystemBrowser (const juce::String& code)
{
    // The page is read and its copy made on the kept files' writer, off the message thread (the page the
    // program carries is paged in from its file); the opener is given the copy once it is there.
    const auto copy = ManualCopies::nameFor (code, "browser");
    // The lambdas capture values only and not the dialog, so it may be closed before they run. The
    // notice page is built here, ahead of the job. The "browser" copy is separate from the "temp"
    // one and is not deleted with the dialog, as the browser may still be reading it.
    QueuedFileWriter::queue (copy, [copy, code, fallback = notInstalledPage (code)]
    {
        const auto page = installedOrBuiltInManual (code);
        return ManualCopies::make (copy, page.isNotEmpty() ? page : fallback);
    }, [copy, code] (const juce::Result& made)
    {
        if (made.failed())
        {
            NoticeWindow::show (manualText ("manual_not_available_title"),
                                manualText ("manual_not_available_message").replace ("{language}", code));
            return;
        }

        // The opener's own failure (it found no browser) is known only once it has exited.
        ExternalOpener::openLocal (copy, [copy] (bool opened)
        {
            // The page is written: the user can still open it by hand.
            if (! opened)
                NoticeWindow::show (manualText ("manual_open_error_title"),
                                          manualText ("manual_browser_failed_message").replace ("{path}", "\n" + copy.getFullPathName()));
        });
    });
    return true;
}

// The controls store the colours they are given, so a theme change reaches them only by setting
// each again.
void UserManualDialog::applyThemeColours()
{
    namespace T = TemplateConstantsV2;
    lookAndFeel.refreshThemeColours();
    searchField.setColour (juce::TextEditor::backgroundColourId, T::DialogOverlay::COMBO_FILL);
    searchField.setColour (juce::TextEditor::textColourId, T::Text::PRIMARY);
    searchField.setColour (juce::TextEditor::highlightedTextColourId, T::Text::PRIMARY);
    searchField.setColour (juce::CaretComponent::caretColourId, T::Text::PRIMARY);
    searchField.setColour (juce::TextEditor::outlineColourId, T::Button::TRANSPARENT_BG);
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, T::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
    // The placeholder's colour is stored together with its text, so both are passed again here and
    // in localeChanged().
    searchField.setTextToShowWhenEmpty (manualText ("manual_search_placeholder"), T::Text::PRIMARY.withAlpha ((juce::uint8) 0x80));
    languageBox.setColour (juce::ComboBox::backgroundColourId, T::DialogOverlay::COMBO_FILL);
    languageBox.setColour (juce::ComboBox::textColourId, T::Text::PRIMARY);
    languageBox.setColour (juce::ComboBox::arrowColourId, T::DialogOverlay::COMBO_ARROW);
    languageLabel.setColour (juce::Label::textColourId, T::Text::PRIMARY.withAlpha ((juce::uint8) 0xCC));
}

// The buttons keep colours of their own and are refreshed separately from the controls in
// applyThemeColours().
void UserManualDialog::refreshThemeColours()
{
    applyThemeColours();
    for (auto* button : { &closeButton, &openBrowserButton, &searchButton })
        button->refreshThemeColours();
    repaint();
}

// Updates the labels only. The manual keeps the language chosen in the box, whatever the interface
// language becomes.
void UserManualDialog::localeChanged()
{
    // Components may be changed only on the message thread. A call from another thread posts this
    // method again and returns; the second run passes the check.
    if (! MessageThreadCheck::isMessageThread())
    {
        MessageThreadCall::post (*this, [] (UserManualDialog& self) { self.localeChanged(); });
        return;
    }

    closeButton.setStateTexts (manualText ("manual_close"), manualText ("manual_close"));
    openBrowserButton.setStateTexts (manualText ("manual_open_browser"), manualText ("manual_open_browser"));
    searchButton.setStateTexts (manualText ("manual_search"), manualText ("manual_search"));
    languageLabel.setText (manualText ("manual_language_label"), juce::dontSendNotification);
    searchField.setTextToShowWhenEmpty (manualText ("manual_search_placeholder"), TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0x80));
    repaint();
}

void UserManualDialog::paint (juce::Graphics& g)
{
    g.fillAll (TemplateConstantsV2::CorePalette::DARK_BG);
}

// Lays out a top strip of up to 40 pixels with the web view below it. At 1000 by 700 the usable
// width is 980, the controls are 30 high and the view is 980 by 650 at (10, 40). The max and min
// calls keep sizes from going negative in a tiny window.
void UserManualDialog::resized()
{
    const auto usable = std::max (0, getWidth() - 20);
    const auto strip = std::min (getHeight(), 40);
    const auto y = 5, h = std::max (0, strip - 10);

    auto right = 10 + usable;
    auto remaining = usable;
    // Both helpers draw on the same remaining width, so the right and left groups cannot overlap.
    // A null component just consumes a gap. The right group is served first: at a width of 300 the
    // search button shrinks to 60 and the field, label and box get 0.
    auto takeRight = [&] (juce::Component* c, int width)
    {
        const auto w = std::min (width, remaining);
        right -= w;
        remaining -= w;
        if (c != nullptr)
            c->setBounds (right, y, w, h);
    };
    // At a width of 1000, Close starts at 910, the browser button at 780 and Search at 690,
    // leaving 670 for the left group.
    takeRight (&closeButton, 80);
    takeRight (nullptr, 10);
    takeRight (&openBrowserButton, 120);
    takeRight (nullptr, 10);
    takeRight (&searchButton, 80);
    takeRight (nullptr, 10);

    auto x = 10;
    auto takeLeft = [&] (juce::Component* c, int width)
    {
        const auto w = std::min (width, remaining);
        if (c != nullptr)
            c->setBounds (x, y, w, h);
        x += w;
        remaining -= w;
    };
    // At the same width the field spans 10 to 210, the label 220 to 290 and the language box 295
    // to 445.
    takeLeft (&searchField, 200);
    takeLeft (nullptr, 10);
    takeLeft (&languageLabel, 70);
    takeLeft (nullptr, 5);
    takeLeft (&languageBox, 150);

    if (webView != nullptr)
        webView->setBounds (10, strip, usable, std::max (0, (getHeight() - strip) - 10));
}
