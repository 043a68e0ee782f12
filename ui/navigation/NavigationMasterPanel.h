#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"

class NavigationPanel;
class NowPlayingStatusPanel;

// The rounded container of the editor's left navigation column: the navigation panel above the now-playing
// strip. It also holds the editor's window-button panel, which it keeps hidden. It owns none of them.
class NavigationMasterPanel : public RoundedPanelBase,
                              public Theme::ThemeRefreshable
{
public:
    NavigationMasterPanel();
    ~NavigationMasterPanel() override;

    void setNavigationPanel (NavigationPanel* panel);
    void setWindowButtonPanel (juce::Component* panel);
    void setNowPlayingPanel (NowPlayingStatusPanel* panel);

    NavigationPanel* getNavigationPanel() const noexcept { return navigationPanel; }
    NowPlayingStatusPanel* getNowPlayingPanel() const noexcept { return nowPlayingPanel; }

    void resized() override;
    void refreshThemeColours() override;

    static constexpr int nowPlayingHeight = 46, nowPlayingGap = 4;

private:
    NavigationPanel* navigationPanel = nullptr;
    juce::Component* windowButtonPanel = nullptr;
    NowPlayingStatusPanel* nowPlayingPanel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationMasterPanel)
};
