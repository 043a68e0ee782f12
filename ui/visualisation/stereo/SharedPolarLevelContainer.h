/*
 * Forwards frames and the active switch to the one view it owns, while the base class lays that
 * view out and runs the meters around it.
 */
#pragma once

#include "ui/visualisation/stereo/PolarLevelComponent.h"
#include "ui/visualisation/stereo/StereoFieldContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The polar level view with its correlation and balance meters.
class SharedPolarLevelContainer : public StereoFieldContainer
{
public:
    explicit SharedPolarLevelContainer (juce::AudioProcessorValueTreeState&);

    void setGraphActive (bool on) override { view.setActive (on); }
    bool isGraphActive() const override { return view.isActive(); }
    void pushSample (float left, float right) override { view.pushSample (left, right); }

    PolarLevelComponent& getView() noexcept { return view; }

private:
    // Built after the base class, so the base gets its pointer to it from initialise in the
    // constructor body.
    PolarLevelComponent view;
};
