/*
 * Ties a meter window's lifetime to two shared objects: the static registry of windows by kind,
 * and the theme manager's listener list. The constructor joins both and the destructor leaves
 * both. A theme message runs refreshThemeColours, which walks the content tree. Minimising and
 * reactivating are passed on to ChildWindowHelper.
 */
#include "ui/visualisation/windows/WindowingFramework.h"

#include "platform/ChildWindowHelper.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeManager.h"

namespace IXENWindowing
{
std::map<IXENMeterWindow::WindowType, std::vector<IXENMeterWindow*>> IXENMeterWindow::activeWindows;

namespace
{
// Refreshes a component before its children, depth first, and repaints those without theme support
// too.
void refreshWindowContentTree (juce::Component* component)
{
    if (component == nullptr)
        return;
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (component))
        themed->refreshThemeColours();
    component->repaint();
    for (auto* child : component->getChildren())
        refreshWindowContentTree (child);
}
} // namespace

IXENMeterWindow::IXENMeterWindow (const juce::String& title, WindowType type, int width, int height)
    : juce::DocumentWindow (title, TemplateConstantsV2::CorePalette::NEAR_BLACK, juce::DocumentWindow::allButtons, true),
      windowType (type)
{
    setResizable (true, true);
    setUsingNativeTitleBar (true);
    setSize (width, height);
    // The registry holds raw pointers and owns nothing; the destructor must take this one out
    // again.
    activeWindows[type].push_back (this);
    Theme::ThemeManager::getInstance().addChangeListener (this);
    // The qualified name makes plain that no override in a derived class runs during construction.
    IXENMeterWindow::refreshThemeColours();
}

IXENMeterWindow::~IXENMeterWindow()
{
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    // Looked up with find, since operator[] would insert an empty list for a missing kind.
    if (auto found = activeWindows.find (windowType); found != activeWindows.end())
    {
        auto& list = found->second;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
        // Dropping empty lists means that a kind present in the registry has at least one window.
        if (list.empty())
            activeWindows.erase (found);
    }
}

juce::Colour IXENMeterWindow::getLiveWindowBackgroundColour() const
{
    return findColour (juce::ResizableWindow::backgroundColourId);
}

void IXENMeterWindow::refreshThemeColours()
{
    const auto colour = getLiveWindowBackgroundColour();
    setColour (juce::ResizableWindow::backgroundColourId, colour);
    if (auto* content = getContentComponent())
        refreshWindowContentTree (content);
    repaint();
}

void IXENMeterWindow::resized()
{
    juce::DocumentWindow::resized();
    // Replaces the bounds the base class has just given the content, so that it fills the whole
    // client area.
    if (auto* content = getContentComponent())
        content->setBounds (0, 0, getWidth(), getHeight());
}

void IXENMeterWindow::closeButtonPressed()
{
    // Only hides: the window stays registered until it is deleted.
    setVisible (false);
}

void IXENMeterWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // Minimised while it was the active window, it was minimised by its own user; the editor's window
    // minimised by its user takes this one along while that one is active.
    if (auto* peer = getPeer(); peer != nullptr && ! isActiveWindow() && peer->isMinimised())
        ChildWindowHelper::windowMinimisedByItsUser (this);
    else if (isActiveWindow())
        ChildWindowHelper::windowShownAgain (this);
}

void IXENMeterWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &Theme::ThemeManager::getInstance())
        refreshThemeColours();
}
} // namespace IXENWindowing
