/*
 * Decides whether the user manual opens in its own desktop window or in the system browser, and
 * runs that window until it closes. open() either returns a new window, which the caller keeps and
 * shows itself, or hands the page to the browser and returns null. The constructor builds the
 * dialog, then places the window. Closing hides it and leaves the deletion to the owner's
 * callback, or posts it when there is none.
 */
#include "update/UserManualWindow.h"

#include "platform/WebViewLibraries.h"
#include "platform/pacing/MessageThreadCall.h"
#include "platform/WindowPlacement.h"
#include "ui/constants/TemplateConstantsV2.h"

UserManualWindow::UserManualWindow (const juce::String& interfaceLanguage, std::function<void()> onCloseRequested)
    : juce::DocumentWindow ("Brisolan Limiter - User Manual", TemplateConstantsV2::CorePalette::DARK_BG, juce::DocumentWindow::allButtons),
      closeRequested (std::move (onCloseRequested))
{
    const auto language = interfaceLanguage.isEmpty() ? juce::String ("en") : interfaceLanguage;

    pendingDialog = std::make_unique<UserManualDialog> ("en");
    dialog = pendingDialog.get();
    // From here the window owns the dialog; `dialog` remains a plain pointer to it, valid until
    // the destructor clears the content.
    setContentOwned (pendingDialog.release(), true);

    setResizable (true, true);
    setUsingNativeTitleBar (true);
    setResizeLimits (800, 600, 1400, 1000);

    // Opened from a click in the editor's window, which is then the active one.
    WindowPlacement::Request placement;
    // The starting size of 1000 x 700 lies within the limits set above, 800 x 600 to 1400 x 1000.
    placement.size = { 1000, 700 };
    placement.limits = WindowPlacement::limitsOf (getConstrainer());
    placement.owner = WindowPlacement::ownerBoundsOf (juce::TopLevelWindow::getActiveTopLevelWindow());
    placement.frame = WindowPlacement::knownFrame (this);
    WindowPlacement::apply (*this, placement);

    // The dialog was built in English, so "en" or an empty interface language needs no switch.
    if (language != dialog->getCurrentLanguage())
        dialog->selectLanguage (language);
}

UserManualWindow::~UserManualWindow()
{
    pendingDialog.reset();
    clearContentComponent();
}

void UserManualWindow::closeButtonPressed()
{
    setVisible (false);
    if (closeRequested)
    {
        closeRequested();
        return;
    }

    // Called from a click inside this window: the deletion waits until that click has returned.
    MessageThreadCall::deleteLater (std::unique_ptr<UserManualWindow> (this));
}

void UserManualWindow::showAndBringToFront()
{
    setVisible (true);
    toFront (true);
}

bool UserManualWindow::canEmbedWebView()
{
    return juce::JUCEApplicationBase::isStandaloneApp() && WindowPlacement::primary (WindowPlacement::desktopDisplays()) != nullptr;
}

bool UserManualWindow::openInSystemBrowser (const juce::String& language)
{
    return UserManualDialog::handToSystemBrowser (language.isEmpty() ? juce::String ("en") : language);
}

std::unique_ptr<juce::DocumentWindow> UserManualWindow::open (const juce::String& interfaceLanguage, std::function<void()> closeRequested)
{
    // Without the web engine the window's view would stay empty: the page goes to the browser instead.
    if (! canEmbedWebView() || ! WebViewLibraries::areAvailable())
    {
        openInSystemBrowser (interfaceLanguage);
        return nullptr;
    }
    return std::make_unique<UserManualWindow> (interfaceLanguage, std::move (closeRequested));
}
