#pragma once

// Implemented by everything that shows keyed texts. An implementer registers itself with
// LocaleManager::addLocaleListener in its constructor and unregisters first thing in its destructor.
class LocaleListener
{
public:
    virtual ~LocaleListener() = default;

    // Called on the message thread after the language has changed.
    virtual void localeChanged() = 0;
};
