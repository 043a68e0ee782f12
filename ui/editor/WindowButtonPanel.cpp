/*
 * Runs a two-part toggle whose state lives in the pill: a click on the arrow is turned into a
 * click on the pill, and the pill's click shows or hides the popup. The popup is owned here but
 * becomes a child of the top-level component, so its position is converted into that component's
 * coordinates. Closing the popup from inside also hides this whole panel.
 */
#include "ui/editor/WindowButtonPanel.h"

#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/windows/DetachedWindows.h"

WindowButtonPanel::WindowButtonPanel (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& owner)
    : apvts (state), processor (owner)
{
    LocaleManager::getInstance().addLocaleListener (this);

    pill = std::make_unique<HorizontalButton> ("GRAPHS");
    pill->setStateTexts ("GRAPHS", "GRAPHS");
    pill->setClickingTogglesState (true);
    pill->addListener (this);
    addAndMakeVisible (*pill);

    arrow = std::make_unique<ArrowButtonComponent>();
    arrow->setDirection (ArrowButtonComponent::Direction::Down);
    arrow->getButton().addListener (this);
    addAndMakeVisible (*arrow);

    popup = std::make_unique<GraphButtonPopup> (state, owner);
    popup->setVisible (false);
    // The callback holds a weak reference, so a close request that comes after the panel is gone
    // does nothing.
    juce::WeakReference<WindowButtonPanel> weak (this);
    popup->onCloseRequested = [weak]
    {
        if (auto* panel = weak.get())
            panel->resetToHidden();
    };

    setBorderThickness (1.4f);
    setLookAndFeel (&lookAndFeel);
    refreshThemeColours();
}

WindowButtonPanel::~WindowButtonPanel()
{
    DetachedWindows::matchButtonParametersToWindows (processor);
    LocaleManager::getInstance().removeLocaleListener (this);
    pill->removeListener (this);
    arrow->getButton().removeListener (this);
    popup->onCloseRequested = nullptr;
    if (auto* parent = popup->getParentComponent())
        parent->removeChildComponent (popup.get());
    // The look-and-feel is a member and is destroyed before the component base, so the base must
    // let go of it here.
    setLookAndFeel (nullptr);
}

void WindowButtonPanel::resetToHidden()
{
    popupShown = false;
    // Without a notification buttonClicked() does not run, so the popup, the arrow and the flag
    // are set by hand here.
    pill->setToggleState (false, juce::dontSendNotification);
    arrow->setDirection (ArrowButtonComponent::Direction::Down);
    arrow->repaint();
    popup->setVisible (false);
    setVisible (false);
}

void WindowButtonPanel::resized()
{
    // The pill is centred in the height left by 5 px margins: at 200 x 60, w is 190 and top is 10,
    // so the pill covers y 15 to 45 and the arrow sits at x 171, y 20, inside its right end.
    const auto w = std::max (0, getWidth() - 10), h = std::max (0, getHeight() - 10);
    const auto top = std::max (0, (h - 30) / 2);
    pill->setBounds (5, 5 + top, w, 30);
    arrow->setBounds (w - 19, 10 + top, 20, 20);
    arrow->toFront (false);
}

void WindowButtonPanel::placePopup()
{
    auto* parent = popup->getParentComponent();
    if (parent == nullptr)
        return;
    const auto local = parent->getLocalArea (this, getLocalBounds());
    const auto p = parent->getWidth();
    // The popup goes 4 px to the right if its 200 px fit: in a 1000 px parent a right edge of 300
    // gives x 304, while 900 falls back to 800. Its height of 238 px ends 4 px above the panel
    // unless the top is clamped to 0.
    auto x = local.getRight() + 204 <= p ? local.getRight() + 4 : (p > 200 ? p - 200 : 0);
    popup->setBounds (x, std::max (0, local.getY() - 242), 200, 238);
}

void WindowButtonPanel::buttonClicked (juce::Button* button)
{
    if (button == &arrow->getButton())
    {
        // The synchronous notification calls this method again with the pill as the button, and
        // that inner call does the showing or hiding.
        pill->setToggleState (! pill->getToggleState(), juce::sendNotificationSync);
        return;
    }
    if (button != pill.get())
        return;

    popupShown = pill->getToggleState();
    arrow->setDirection (popupShown ? ArrowButtonComponent::Direction::Up : ArrowButtonComponent::Direction::Down);
    arrow->repaint();
    if (! popupShown)
    {
        popup->setVisible (false);
        return;
    }
    auto* top = getTopLevelComponent();
    if (popup->getParentComponent() != top && top != this)
        top->addAndMakeVisible (*popup);
    placePopup();
    popup->setVisible (true);
    popup->toFront (true);
}

void WindowButtonPanel::localeChanged()
{
    const auto text = LocaleStrings::getLocalizedText (LocaleStrings::navigationpanel_column1, apvts);
    pill->setStateTexts (text, text);
    repaint();
}

void WindowButtonPanel::refreshThemeColours()
{
    pill->refreshThemeColours();
    popup->refreshThemeColours();
    repaint();
}
