#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Stands in for an analysis view that is not built yet: a plain surface with the view's title. It takes
// the frames its feeder hands it, so the tile, window and drain around it work as they will for the view.
class GraphPlaceholderView : public juce::Component,
                             public GraphFrameSink,
                             public Theme::ThemeRefreshable
{
public:
    explicit GraphPlaceholderView (const juce::String& title);

    void setGraphActive (bool shouldBeActive) override;
    bool isGraphActive() const override { return active; }
    void pushSample (float left, float right) override;
    void setSampleRate (double rate) override { sampleRate = rate; }

    int64_t getFramesReceived() const noexcept { return framesReceived; }
    double getSampleRate() const noexcept { return sampleRate; }
    const juce::String& getTitle() const noexcept { return title; }

    void paint (juce::Graphics&) override;
    void refreshThemeColours() override { repaint(); }

private:
    juce::String title;
    bool active = false;
    int64_t framesReceived = 0;
    double sampleRate = 44100.0;
};
