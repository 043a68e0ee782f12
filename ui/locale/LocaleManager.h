#pragma once

#include "ui/locale/LocaleListener.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

// The process-wide source of every keyed interface text. It holds the texts of the current language,
// read from one of the seven embedded tables ("en", "ru", "jp", "pt", "de", "es", "fr"), an optional
// fallback table read from "locales/en.json" beside the bundle, and the listeners to tell when the
// language changes. Lookups may come from any thread; loading and listener calls belong to the
// message thread.
class LocaleManager
{
public:
    static LocaleManager& getInstance();

    // Reads the fallback file when the code is not the fallback code, then loads the code.
    void initialize (const juce::String& languageCode);

    // Switches to the embedded table of the code (compared ignoring case). An unknown code or a table
    // that does not parse changes nothing; a successful load tells the listeners asynchronously.
    void loadLocale (const juce::String& languageCode);

    // The text of the key, or the key in square brackets when no table holds it.
    juce::String getString (const juce::String& key) const;

    // Always the text of "copyright_notice"; the argument is not looked up.
    juce::String getProductCopyrightString (const juce::String& key) const;

    juce::String getCurrentLanguage() const;

    void addLocaleListener (LocaleListener* listener);
    void removeLocaleListener (LocaleListener* listener);

    // Back to the state of a new process (no table read, "en" current), then to the embedded table of the
    // code when one is given, telling no listener. The listeners stay.
    void reset (const juce::String& languageCode = {});

private:
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
    };
    using StringMap = std::unordered_map<juce::String, juce::String, StringHash>;

    LocaleManager();

    void initializeWithFallbackFolder (const juce::String& languageCode, const juce::File& folder);
    bool loadTable (const juce::String& languageCode, const char* data, int size);
    static bool parseLocaleString (const juce::String& text, StringMap& target);
    // The string members of a parsed table; false, target untouched, when it is no object.
    static bool readStrings (const juce::var& parsed, StringMap& target);
    void notifyLocaleChanged();
    void tellListeners();

    StringMap currentStrings;
    StringMap fallbackStrings;
    juce::String currentLanguage { "en" };
    const juce::String fallbackLanguage { "en" };
    std::vector<LocaleListener*> listeners;
    juce::CriticalSection stringsLock;
    juce::CriticalSection listenersLock;

    friend struct LocaleManagerTestAccess;
    JUCE_DECLARE_WEAK_REFERENCEABLE (LocaleManager)
    JUCE_DECLARE_NON_COPYABLE (LocaleManager)
};
