#include "ui/bars/UserManualWindowOwner.h"

UserManualWindowOwner::~UserManualWindowOwner()
{
    *alive = false;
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
    std::weak_ptr<bool> ownerAlive = alive;
    auto closeRequested = [this, ownerAlive]
    {
        juce::MessageManager::callAsync ([this, ownerAlive]
        {
            if (auto stillAlive = ownerAlive.lock(); stillAlive != nullptr && *stillAlive)
                close();
        });
    };

    window = makeWindow (languageCode.isNotEmpty() ? languageCode : juce::String ("en"), std::move (closeRequested));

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
