#include "ui/locale/LocaleManager.h"

#include "platform/files/TextFile.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/text/OutsideText.h"
#include "ui/locale/LocaleJsonData.h"
#include "ui/locale/LocaleTypeface.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>

namespace
{
struct EmbeddedTable
{
    const char* code;
    const char* data;
    const int& size;
};

const std::array<EmbeddedTable, 7>& embeddedTables()
{
    static const std::array<EmbeddedTable, 7> tables { {
        { "en", LocaleJsonData::en_json, LocaleJsonData::en_jsonSize },
        { "ru", LocaleJsonData::ru_json, LocaleJsonData::ru_jsonSize },
        { "jp", LocaleJsonData::jp_json, LocaleJsonData::jp_jsonSize },
        { "pt", LocaleJsonData::pt_json, LocaleJsonData::pt_jsonSize },
        { "de", LocaleJsonData::de_json, LocaleJsonData::de_jsonSize },
        { "es", LocaleJsonData::es_json, LocaleJsonData::es_jsonSize },
        { "fr", LocaleJsonData::fr_json, LocaleJsonData::fr_jsonSize },
    } };
    return tables;
}

const EmbeddedTable* findEmbeddedTable (const juce::String& languageCode)
{
    for (const auto& table : embeddedTables())
        if (languageCode.equalsIgnoreCase (table.code))
            return &table;
    return nullptr;
}
} // namespace

LocaleManager& LocaleManager::getInstance()
{
    static LocaleManager instance;
    return instance;
}

LocaleManager::LocaleManager() = default;

void LocaleManager::initialize (const juce::String& languageCode)
{
    // The editor calls this while it is built, which is also the moment the interface font must
    // cover every language. A plug-in's editor may be built by a thread that holds the message manager's
    // lock before the message thread has moved to the host's thread: that counts too.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        LocaleTypeface::installAsDefault();

    const auto bundleFolder = juce::File::getSpecialLocation (juce::File::currentApplicationFile).getParentDirectory();
    initializeWithFallbackFolder (languageCode, bundleFolder.getChildFile ("locales"));
}

void LocaleManager::initializeWithFallbackFolder (const juce::String& languageCode, const juce::File& folder)
{
    const juce::ScopedLock lock (stringsLock);

    if (languageCode != fallbackLanguage)
    {
        const auto file = folder.getChildFile (fallbackLanguage + ".json");

        // Beside the bundle, where anyone may have put it: read as outside text.
        if (file.existsAsFile())
            readStrings (TextFile::parseJson (file, OutsideText::maxFileBytes), fallbackStrings);
    }

    loadLocale (languageCode);
}

void LocaleManager::loadLocale (const juce::String& languageCode)
{
    if (const auto* table = findEmbeddedTable (languageCode))
        loadTable (languageCode, table->data, table->size);
}

bool LocaleManager::loadTable (const juce::String& languageCode, const char* data, int size)
{
    const juce::ScopedLock lock (stringsLock);

    StringMap loaded;

    if (! parseLocaleString (juce::String::createStringFromData (data, size), loaded))
        return false;

    currentStrings = std::move (loaded);
    currentLanguage = languageCode;
    notifyLocaleChanged();
    return true;
}

bool LocaleManager::parseLocaleString (const juce::String& text, StringMap& target)
{
    // The compiled-in tables are the product's own text.
    return text.isNotEmpty() && readStrings (juce::JSON::parse (text), target);
}

bool LocaleManager::readStrings (const juce::var& parsed, StringMap& target)
{
    auto* object = parsed.getDynamicObject();

    if (object == nullptr)
        return false;

    target.clear();

    for (const auto& member : object->getProperties())
        if (member.value.isString())
            target[member.name.toString()] = member.value.toString();

    return true;
}

juce::String LocaleManager::getString (const juce::String& key) const
{
    const juce::ScopedLock lock (stringsLock);

    if (const auto found = currentStrings.find (key); found != currentStrings.end())
        return found->second;

    if (currentLanguage != fallbackLanguage)
        if (const auto found = fallbackStrings.find (key); found != fallbackStrings.end())
            return found->second;

    return "[" + key + "]";
}

juce::String LocaleManager::getProductCopyrightString (const juce::String&) const
{
    return getString ("copyright_notice");
}

juce::String LocaleManager::getCurrentLanguage() const
{
    const juce::ScopedLock lock (stringsLock);
    return currentLanguage;
}

void LocaleManager::reset (const juce::String& languageCode)
{
    const juce::ScopedLock lock (stringsLock);
    currentStrings.clear();
    fallbackStrings.clear();
    currentLanguage = fallbackLanguage;

    if (const auto* table = findEmbeddedTable (languageCode))
        if (parseLocaleString (juce::String::createStringFromData (table->data, table->size), currentStrings))
            currentLanguage = languageCode;
}

void LocaleManager::addLocaleListener (LocaleListener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock lock (listenersLock);

    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void LocaleManager::removeLocaleListener (LocaleListener* listener)
{
    const juce::ScopedLock lock (listenersLock);

    if (const auto found = std::find (listeners.begin(), listeners.end(), listener); found != listeners.end())
        listeners.erase (found);
}

void LocaleManager::notifyLocaleChanged()
{
    // Dropped, like any posted message, when there is no message manager or it is shutting down.
    MessageThreadCall::post (*this, [] (LocaleManager& manager) { manager.tellListeners(); });
}

void LocaleManager::tellListeners()
{
    // The lock stays held so that a listener being removed on another thread waits for the walk.
    // The walk goes over a snapshot: a listener may add or remove listeners from its callback, and
    // one removed meanwhile is not called.
    const juce::ScopedLock lock (listenersLock);
    const auto snapshot = listeners;

    for (auto* listener : snapshot)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->localeChanged();
}
