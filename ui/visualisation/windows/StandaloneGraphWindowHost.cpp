#include "ui/visualisation/windows/StandaloneGraphWindowHost.h"

#include "ui/constants/TemplateConstantsV2.h"

StandaloneGraphWindowHost::StandaloneGraphWindowHost (juce::Component* container) : content (container)
{
    card.setBorderThickness (1.4f);
    card.setMobileBacking (true);
    card.setThemeTintFill (true, 0.8f, 0.3f);
    card.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (card);
    if (container != nullptr)
        card.addAndMakeVisible (container);
}

StandaloneGraphWindowHost::~StandaloneGraphWindowHost()
{
    if (auto* c = content.getComponent())
        card.removeChildComponent (c);
}

void StandaloneGraphWindowHost::resized()
{
    card.setBounds (6, 6, std::max (getWidth() - 12, 0), std::max (getHeight() - 12, 0));
    if (auto* c = content.getComponent())
        c->setBounds (card.getLocalBounds());
}

void StandaloneGraphWindowHost::paint (juce::Graphics& g)
{
    g.fillAll (TemplateConstantsV2::CorePalette::NEAR_BLACK);
}

void StandaloneGraphWindowHost::refreshThemeColours()
{
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (content.getComponent()))
        themed->refreshThemeColours();
    card.repaint();
    repaint();
}
