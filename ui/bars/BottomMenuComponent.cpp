/*
 * Keeps the menu button, its arrow and the popup card in one open or closed state. A click on the
 * button switches its toggle and leads to setOpen; a click on the arrow switches the same toggle,
 * so both take one path. A close request from the card goes through close, which resets all three
 * without notifying. An open card does not follow the button by itself: updatePopupPosition must
 * run after a move.
 */
#include "ui/bars/BottomMenuComponent.h"
#include "platform/pacing/MessageThreadCall.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

BottomMenuComponent::BottomMenuComponent (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor)
    : parameterTree (state)
{
    LocaleManager::getInstance().addLocaleListener (this);

    menuButton = std::make_unique<HorizontalButton> ("bottomMenu");
    menuButton->setClickingTogglesState (true);
    menuButton->addListener (this);

    arrow = std::make_unique<ArrowButtonComponent>();
    arrow->setDirection (ArrowButtonComponent::Direction::Up);
    arrow->getButton().addListener (this);

    addAndMakeVisible (*menuButton);
    addAndMakeVisible (*arrow);

    popup = std::make_unique<BottomMenuPopup> (state, processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone);
    popup->setVisible (false);
    popup->onClose = [safeThis = juce::Component::SafePointer<BottomMenuComponent> (this)]
    {
        if (safeThis != nullptr)
            safeThis->close();
    };

    setBorderThickness (1.4f);
    // Comes last because applyLocale uses the button and the popup unchecked.
    localeChanged();
}

BottomMenuComponent::~BottomMenuComponent()
{
    LocaleManager::getInstance().removeLocaleListener (this);
    popup->onClose = nullptr;
    popup.reset();
    arrow.reset();
    menuButton.reset();
}

void BottomMenuComponent::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto bh = std::min (H, 30);
    const auto y = (H - bh) / 2;
    menuButton->setBounds (0, y, W, bh);
    // In an 80 by 40 area the button starts at y 5 and the arrow at 56, 10, with 4 px left at its
    // right.
    arrow->setBounds (W - 24, y + (bh - 20) / 2, 20, 20);
    arrow->toFront (false);
}

void BottomMenuComponent::refreshThemeColours()
{
    menuButton->refreshThemeColours();
    popup->refreshThemeColours();
    arrow->repaint();
    repaint();
}

void BottomMenuComponent::localeChanged()
{
    MessageThreadCall::run (*this, [] (BottomMenuComponent& self) { self.applyLocale(); });
}

void BottomMenuComponent::applyLocale()
{
    // The button toggles, so its text is given for both states.
    const auto text = LocaleStrings::getLocalizedText (LocaleStrings::bottommenu_menu, parameterTree);
    menuButton->setStateTexts (text, text);
    popup->localeChanged();
}

void BottomMenuComponent::setOpen (bool shouldBeOpen)
{
    // Must be set before updatePopupPosition, which does nothing while open is false.
    open = shouldBeOpen;
    arrow->setDirection (open ? ArrowButtonComponent::Direction::Down : ArrowButtonComponent::Direction::Up);
    arrow->repaint();

    if (open)
    {
        updatePopupPosition();
        popup->setVisible (true);
        popup->toFront (true);
    }
    else
    {
        popup->setVisible (false);
    }
}

// For the arrow, the synchronous notification comes back here as a click of menuButton, and that
// second call does the opening or closing.
void BottomMenuComponent::buttonClicked (juce::Button* button)
{
    if (button == menuButton.get())
        setOpen (menuButton->getToggleState());
    else if (button == &arrow->getButton())
        menuButton->setToggleState (! menuButton->getToggleState(), juce::sendNotificationSync);
}

void BottomMenuComponent::close()
{
    open = false;
    // Sent without notification, which would otherwise lead back through buttonClicked to setOpen.
    menuButton->setToggleState (false, juce::dontSendNotification);
    arrow->setDirection (ArrowButtonComponent::Direction::Up);
    arrow->repaint();
    popup->setVisible (false);
}

void BottomMenuComponent::updatePopupPosition()
{
    if (! open || popup == nullptr)
        return;

    juce::Component* target = nullptr;

    // The bar's parent is preferred as the card's parent, since a child of the bar would be
    // clipped to the bar's height.
    if (auto* parent = getParentComponent())
        target = parent->getParentComponent();

    if (target == nullptr)
        target = getTopLevelComponent();

    if (popup->getParentComponent() != target)
    {
        popup->setVisible (true);
        target->addAndMakeVisible (*popup);
    }

    const auto r = target->getLocalArea (this, getLocalBounds());
    const auto height = popup->getPopupHeight();
    // The card goes above when it fits with a 4 px gap: at height 300, a button at y 500 puts it
    // at 196, while one at y 200 puts it below.
    const auto y = r.getY() >= height + 4 ? r.getY() - height - 4 : r.getBottom() + 4;
    popup->setBounds (r.getX(), y, BottomMenuPopup::popupWidth, height);
}
