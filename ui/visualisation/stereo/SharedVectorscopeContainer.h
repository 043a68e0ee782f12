/*
 * Passes each frame and the active switch straight to the vectorscope it owns; title, meters and
 * layout come from the base class.
 */
#pragma once

#include "ui/visualisation/stereo/StereoFieldContainer.h"
#include "ui/visualisation/stereo/VectorscopeComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The vectorscope ("Lissajous") with its correlation and balance meters.
class SharedVectorscopeContainer : public StereoFieldContainer
{
public:
    explicit SharedVectorscopeContainer (juce::AudioProcessorValueTreeState&);

    void setGraphActive (bool on) override { view.setActive (on); }
    bool isGraphActive() const override { return view.isActive(); }
    void pushSample (float left, float right) override { view.pushSample (left, right); }

    VectorscopeComponent& getView() noexcept { return view; }

private:
    // The base class holds a plain pointer to this member, so the view must stay in place as long
    // as the container is used.
    VectorscopeComponent view;
};
