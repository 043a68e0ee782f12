/*
 * Hands its polar level view to the shared container, in the wide layout with a 33 ms meter tick.
 */
#include "ui/visualisation/stereo/SharedPolarLevelContainer.h"

SharedPolarLevelContainer::SharedPolarLevelContainer (juce::AudioProcessorValueTreeState&) : StereoFieldContainer (33, true)
{
    initialise (view, "Polar Level");
}
