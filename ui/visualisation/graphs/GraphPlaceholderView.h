#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/graphs/StereoRunningWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Stands in for an analysis view that is not built yet: a plain surface with the view's title. It takes
// the frames its feeder hands it, so the tile, window and drain around it work as they will for the view.
class GraphPlaceholderView : public juce::Component,
                             public GraphFrameSink,
                             public Theme::ThemeRefreshable
{
public:
    // stereoField: the view stands for a vectorscope or polar view and keeps correlation and balance windows.
    GraphPlaceholderView (const juce::String& title, bool stereoField = false);

    void setGraphActive (bool shouldBeActive) override;
    bool isGraphActive() const override { return active; }
    void pushSample (float left, float right) override;
    void setSampleRate (double rate) override { sampleRate = rate; }
    StereoRunningWindows* getStereoWindows() override { return stereoField ? &stereoWindows : nullptr; }
    void addMeterFrame (float left, float right) override
    {
        if (stereoField)
            stereoWindows.push (left, right);
    }

    int64_t getFramesReceived() const noexcept { return framesReceived; }
    double getSampleRate() const noexcept { return sampleRate; }
    const juce::String& getTitle() const noexcept { return title; }

    void paint (juce::Graphics&) override;
    void refreshThemeColours() override { repaint(); }

private:
    juce::String title;
    bool stereoField = false;
    StereoRunningWindows stereoWindows;
    bool active = false;
    int64_t framesReceived = 0;
    double sampleRate = 44100.0;
};
