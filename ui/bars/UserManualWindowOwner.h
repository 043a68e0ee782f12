#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Keeps the one user-manual window of an editor: the first open builds it, a later open brings it to the
// front, its close button (reported through the callback the factory receives) deletes it once the click has
// returned, and the owner's destruction closes it, so no manual window outlives its editor.
class UserManualWindowOwner
{
public:
    using Factory = std::function<std::unique_ptr<juce::DocumentWindow> (const juce::String& languageCode,
                                                                          std::function<void()> closeRequested)>;

    UserManualWindowOwner() = default;
    ~UserManualWindowOwner();

    // Builds the window; while unset, opening does nothing.
    Factory makeWindow;

    void open (const juce::String& languageCode);
    void close();

    juce::DocumentWindow* getWindow() const noexcept { return window.get(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;

    JUCE_DECLARE_NON_COPYABLE (UserManualWindowOwner)
    JUCE_DECLARE_WEAK_REFERENCEABLE (UserManualWindowOwner)
};
