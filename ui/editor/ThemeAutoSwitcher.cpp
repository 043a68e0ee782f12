/*
 * Clears the pending flags and count at once when a tree is attached, and through a queued message
 * when its mode property changes or its state is replaced.
 */
#include "ui/editor/ThemeAutoSwitcher.h"

#include "ui/constants/ThemeAutoSwitch.h"
#include "ui/theme/ThemeManager.h"

ThemeAutoSwitcher& ThemeAutoSwitcher::getInstance()
{
    static ThemeAutoSwitcher instance;
    return instance;
}

ThemeAutoSwitcher::~ThemeAutoSwitcher()
{
    *alive = false;
    detachInternal();
}

void ThemeAutoSwitcher::attach (juce::AudioProcessorValueTreeState& tree)
{
    if (attachedTree == &tree)
    {
        bringToRest();
        return;
    }

    // The old tree must still exist here, because detachInternal() reaches its state through
    // attachedTree to remove the listener.
    detachInternal();
    attachedTree = &tree;
    attachedTree->state.addListener (this);
    Theme::ThemeManager::getInstance().addChangeListener (this);
    seedCopy = Theme::ThemeManager::getInstance().getSeeds();
    bringToRest();
}

void ThemeAutoSwitcher::detachInternal()
{
    if (attachedTree != nullptr)
    {
        attachedTree->state.removeListener (this);
        Theme::ThemeManager::getInstance().removeChangeListener (this);
        attachedTree = nullptr;
    }

    pendingApply = pendingSave = false;
    pendingCount = 0;
}

void ThemeAutoSwitcher::bringToRest()
{
    pendingApply = pendingSave = false;
    pendingCount = 0;
}

void ThemeAutoSwitcher::postRest()
{
    // The message can run after this object is gone, so it holds its own share of the flag that
    // the destructor turns false and tests it before touching any member.
    juce::MessageManager::callAsync ([this, stillAlive = alive]
    {
        if (*stillAlive)
            bringToRest();
    });
}

void ThemeAutoSwitcher::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (attachedTree != nullptr && tree == attachedTree->state && property == ThemeAutoSwitch::kModeProperty)
        postRest();
}
