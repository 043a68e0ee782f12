#pragma once

#include "update/UserManualDialog.h"

#include <functional>
#include <memory>

// The desktop window of the user manual. Owned by whoever opens it (one per editor, kept by the bottom
// menu's owner): its close buttons report through `closeRequested`, and the owner deletes the window after
// that call has returned. A window opened without such a callback deletes itself, posted.
class UserManualWindow : public juce::DocumentWindow
{
public:
    UserManualWindow (const juce::String& interfaceLanguage, std::function<void()> closeRequested);
    ~UserManualWindow() override;

    void closeButtonPressed() override;

    UserManualDialog& getDialog() const { return *dialog; }

    // Shows the window and brings it to the front with keyboard focus.
    void showAndBringToFront();

    // Whether this process may host the web view. The framework runs it in a child made by fork(): the
    // application re-executes itself cleanly, but inside a plug-in host the child would be a copy of the
    // host's process, so plug-ins show the manual in the system browser instead. So does the application
    // while the desktop reports no display: the framework's web view reads the primary display while it
    // is being built.
    static bool canEmbedWebView();

    // What the bottom menu calls. Standalone with the web engine: a new window for the interface language
    // (not yet shown). Otherwise: writes the browser copy, hands it to the system browser (or tells the
    // user where the page is when no browser starts) and returns nothing.
    static std::unique_ptr<juce::DocumentWindow> open (const juce::String& interfaceLanguage, std::function<void()> closeRequested);

    // The browser path of open(): the browser copy of the language, handed to the system. True when handed over.
    static bool openInSystemBrowser (const juce::String& language);

private:
    std::function<void()> closeRequested;
    UserManualDialog* dialog = nullptr;
    std::unique_ptr<UserManualDialog> pendingDialog;

    JUCE_DECLARE_NON_COPYABLE (UserManualWindow)
};
