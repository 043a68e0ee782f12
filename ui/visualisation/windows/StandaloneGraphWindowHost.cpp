/*
 * Stacks a background, a card and the caller's container, and keeps the card told of what lies
 * beneath it. The background and the card are children of the host, while the container is a child
 * of the card. A theme change or a new parent hands the card its underlay again.
 */
#include "ui/visualisation/windows/StandaloneGraphWindowHost.h"

#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/constants/TemplateConstantsV2.h"

StandaloneGraphWindowHost::StandaloneGraphWindowHost (juce::Component* container, juce::AudioProcessorValueTreeState* state)
    : content (container)
{
    setOpaque (true);

    if (state != nullptr)
    {
        background = std::make_unique<DynamicBackgroundContainer> (*state, true);
        background->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*background);
    }

    card.setBorderThickness (1.4f);
    card.setMobileBacking (true);
    card.setThemeTintFill (true, 0.8f, 0.3f);
    // The card itself ignores the mouse, but the container inside it still receives clicks.
    card.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (card);
    if (container != nullptr)
        card.addAndMakeVisible (container);
    card.setUnderlay (background.get(), backdropColour());
    card.onPaintStart = [this]
    {
        if (onPaintStart)
            onPaintStart();
    };
}

StandaloneGraphWindowHost::~StandaloneGraphWindowHost()
{
    // The safe pointer is null if the container has already been deleted.
    if (auto* c = content.getComponent())
        card.removeChildComponent (c);
}

void StandaloneGraphWindowHost::resized()
{
    if (background != nullptr)
        background->setBounds (getLocalBounds());

    // Leaves a margin of 6 on each side: a 400 x 300 host gives a 388 x 288 card. Below 12 the
    // size stops at 0.
    card.setBounds (6, 6, std::max (getWidth() - 12, 0), std::max (getHeight() - 12, 0));
    if (auto* c = content.getComponent())
        c->setBounds (card.getLocalBounds());
}

// Without a background the host's own dark backdrop; with one, the window's colour, which the window no
// longer paints under the host.
juce::Colour StandaloneGraphWindowHost::backdropColour() const
{
    if (background == nullptr)
        return TemplateConstantsV2::CorePalette::NEAR_BLACK;
    return findColour (juce::ResizableWindow::backgroundColourId, true);
}

void StandaloneGraphWindowHost::paint (juce::Graphics& g)
{
    if (onPaintStart)
        onPaintStart();

    g.fillAll (backdropColour());
}

void StandaloneGraphWindowHost::parentHierarchyChanged()
{
    // The backdrop colour can be inherited from a parent, so a new parent may change it.
    card.setUnderlay (background.get(), backdropColour());
    card.onPaintStart = [this]
    {
        if (onPaintStart)
            onPaintStart();
    };
}

void StandaloneGraphWindowHost::refreshThemeColours()
{
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (content.getComponent()))
        themed->refreshThemeColours();
    if (background != nullptr)
        background->refreshThemeColours();
    card.setUnderlay (background.get(), backdropColour());
    // The card's body colours are not among the inputs it compares, so the image has to be dropped
    // explicitly.
    card.invalidateComposite();
    card.repaint();
    repaint();
}
