#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/windows/GraphWindowCard.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DynamicBackgroundContainer;

// The frame of a detached graph window: a still background (the chosen background style, or a dark
// backdrop without a parameter tree) with a rounded card on top that holds the view container. The host
// covers its window whole, so the window paints nothing under it; the card holds in one picture what lies
// under it. The host never owns the container; its window deletes the host first.
class StandaloneGraphWindowHost : public juce::Component,
                                  public Theme::ThemeRefreshable
{
public:
    explicit StandaloneGraphWindowHost (juce::Component* container, juce::AudioProcessorValueTreeState* state = nullptr);
    ~StandaloneGraphWindowHost() override;

    juce::Component* getContainer() const noexcept { return content.getComponent(); }
    GraphWindowCard& getCard() noexcept { return card; }
    DynamicBackgroundContainer* getBackground() const noexcept { return background.get(); }

    void resized() override;
    void paint (juce::Graphics&) override;
    void refreshThemeColours() override;
    void parentHierarchyChanged() override;

    // Called as a paint of the host or of its card begins: the framework skips the paint of what they cover.
    std::function<void()> onPaintStart;

private:
    juce::Colour backdropColour() const;

    std::unique_ptr<DynamicBackgroundContainer> background;
    GraphWindowCard card;
    juce::Component::SafePointer<juce::Component> content;
};
