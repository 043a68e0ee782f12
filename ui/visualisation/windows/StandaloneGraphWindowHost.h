#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The frame of a detached graph window: a dark backdrop with a rounded card on top that holds the view
// container. The host never owns the container; its window deletes the host first.
class StandaloneGraphWindowHost : public juce::Component,
                                  public Theme::ThemeRefreshable
{
public:
    explicit StandaloneGraphWindowHost (juce::Component* container);
    ~StandaloneGraphWindowHost() override;

    juce::Component* getContainer() const noexcept { return content.getComponent(); }
    RoundedPanelBase& getCard() noexcept { return card; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void refreshThemeColours() override;

private:
    RoundedPanelBase card;
    juce::Component::SafePointer<juce::Component> content;
};
