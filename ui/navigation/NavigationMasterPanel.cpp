/*
 * Stacks the panels it is given: the now-playing strip at the bottom and the navigation panel in
 * the space above it. The setters store a plain pointer and lay out again. resized reads the
 * navigation panel's rail mode, so it has to run again when that mode changes, which
 * NavigationPanel::setRailMode sees to.
 */
#include "ui/navigation/NavigationMasterPanel.h"

#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/NowPlayingStatusPanel.h"

NavigationMasterPanel::NavigationMasterPanel()
{
    setBorderThickness (1.4f);
    setMobileBacking (true);
}

NavigationMasterPanel::~NavigationMasterPanel()
{
    // The editor owns the panels and may destroy them after this container; release them as children first.
    removeAllChildren();
}

void NavigationMasterPanel::setNavigationPanel (NavigationPanel* panel)
{
    navigationPanel = panel;

    if (panel != nullptr)
        addAndMakeVisible (*panel);

    resized();
}

void NavigationMasterPanel::setWindowButtonPanel (juce::Component* panel)
{
    windowButtonPanel = panel;

    if (panel != nullptr)
        panel->setVisible (false);
}

void NavigationMasterPanel::setNowPlayingPanel (NowPlayingStatusPanel* panel)
{
    nowPlayingPanel = panel;

    if (panel != nullptr)
        addAndMakeVisible (*panel);

    resized();
}

void NavigationMasterPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto remaining = h;

    // The 50 px rail has no room for a readable track line.
    const auto rail = navigationPanel != nullptr && navigationPanel->isRailMode();

    if (nowPlayingPanel != nullptr && rail)
    {
        nowPlayingPanel->setVisible (false);
    }
    else if (nowPlayingPanel != nullptr)
    {
        // At a height of 400 the strip takes 46 px from y = 354, and after the gap of 4 the
        // navigation panel gets 350. A lower container gives the strip all it has.
        const auto n = std::min (h, nowPlayingHeight);
        nowPlayingPanel->setBounds (0, h - n, std::max (w, 0), n);
        nowPlayingPanel->setVisible (h > 0);
        remaining = h - n;

        if (remaining > 0)
            remaining = std::max (remaining - nowPlayingGap, 0);
    }

    if (navigationPanel != nullptr)
    {
        navigationPanel->setBounds (0, 0, std::max (w, 0), remaining);
        navigationPanel->setVisible (true);
    }

    if (windowButtonPanel != nullptr)
        windowButtonPanel->setVisible (false);
}

void NavigationMasterPanel::refreshThemeColours()
{
    // dynamic_cast turns a null pointer into null, so a panel that was not set is skipped.
    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (navigationPanel))
        themed->refreshThemeColours();

    if (auto* themed = dynamic_cast<Theme::ThemeRefreshable*> (nowPlayingPanel))
        themed->refreshThemeColours();

    repaint();
}
