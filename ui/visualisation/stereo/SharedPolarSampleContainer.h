#pragma once

#include "ui/visualisation/stereo/PolarSampleComponent.h"
#include "ui/visualisation/stereo/StereoFieldContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The polar sample view (flat or 3D) with its correlation and balance meters. It ticks every 16 ms but
// repaints at most once per 16 ms of the monotonic clock, and not while hidden.
class SharedPolarSampleContainer : public StereoFieldContainer
{
public:
    explicit SharedPolarSampleContainer (juce::AudioProcessorValueTreeState&);

    void setGraphActive (bool on) override { view.setActive (on); }
    bool isGraphActive() const override { return view.isActive(); }
    void pushSample (float left, float right) override { view.pushSample (left, right, 0.0f); }

    PolarSampleComponent& getView() noexcept { return view; }

    // The repaint rule at a given monotonic time; true when it repainted.
    bool repaintIfDue (double nowMs);

protected:
    void repaintAfterTick() override { repaintIfDue (nowMs()); }

private:
    PolarSampleComponent view;
    double lastRepaintMs = 0.0;
};
