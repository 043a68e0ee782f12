/*
 * Sets up the polar sample view and limits how often its meters repaint.
 */
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"

SharedPolarSampleContainer::SharedPolarSampleContainer (juce::AudioProcessorValueTreeState& state) : StereoFieldContainer (16, true)
{
    initialise (view, "Polar Sample");
    view.connectToParameters (state);
}

bool SharedPolarSampleContainer::repaintIfDue (double now)
{
    // A refused call leaves the moved areas adding up in the meters for the next repaint.
    if (! isVisible() || (now - lastRepaintMs) * 0.001 < 0.016)
        return false;
    repaintMeters();
    lastRepaintMs = now;
    return true;
}
