/*
 * open() reuses a live window, whatever language code it is then given, and otherwise asks the
 * factory for a new one; close() serves callers, the destructor and the window's own posted
 * request alike.
 */
#include "ui/bars/UserManualWindowOwner.h"

#include "platform/pacing/MessageThreadCall.h"

UserManualWindowOwner::~UserManualWindowOwner()
{
    close();
}

void UserManualWindowOwner::open (const juce::String& languageCode)
{
    if (window != nullptr)
    {
        window->setVisible (true);
        window->toFront (true);
        return;
    }

    if (! makeWindow)
        return;

    // The window asks to close from inside its own click handling: delete it after that has returned.
    auto closeRequested = [weak = juce::WeakReference<UserManualWindowOwner> (this)]
    {
        MessageThreadCall::post (weak, [] (UserManualWindowOwner& owner) { owner.close(); });
    };

    window = makeWindow (languageCode.isNotEmpty() ? languageCode : juce::String ("en"), std::move (closeRequested));

    // The factory may return null: nothing is shown then, and the next open() tries again.
    if (window != nullptr)
    {
        window->setVisible (true);
        window->toFront (true);
    }
}

void UserManualWindowOwner::close()
{
    window.reset();
}
