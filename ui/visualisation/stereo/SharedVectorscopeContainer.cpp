/*
 * Hands its vectorscope to the shared container, in the square layout.
 */
#include "ui/visualisation/stereo/SharedVectorscopeContainer.h"

SharedVectorscopeContainer::SharedVectorscopeContainer (juce::AudioProcessorValueTreeState&) : StereoFieldContainer (33, false)
{
    initialise (view, "Lissajous");
}
