#pragma once

#include "processor/visualisation/SharedVisualization.h"

#include <algorithm>
#include <limits>

class StereoRunningWindows;

// What a graph view offers its feeders (the graph drain and the detached windows): it can be switched on
// and off, and takes one stereo frame of the processed output at a time. Views that drain their own rings
// (the waveform) only take the switch and the sample rate.
class GraphFrameSink
{
public:
    virtual ~GraphFrameSink() = default;

    virtual void setGraphActive (bool shouldBeActive) = 0;
    virtual bool isGraphActive() const = 0;
    virtual void pushSample (float left, float right) = 0;
    virtual void setSampleRate (double) {}

    // The correlation and balance windows of a stereo-field view, fed after each frame; null for others.
    virtual StereoRunningWindows* getStereoWindows() { return nullptr; }
    // The same frame for a stereo-field view's correlation and balance meters, after pushSample.
    virtual void addMeterFrame (float, float) {}

    // Takes up to `limit` frames of a stereo ring at `cursor` into this view, oldest first; stops at an empty
    // cursor or a slot torn while it was read.
    template <typename Ring>
    void drain (Ring& ring, int cursor, int limit = std::numeric_limits<int>::max())
    {
        const auto n = std::min (ring.numAvailable (cursor), limit);
        for (int i = 0; i < n; ++i)
        {
            if (ring.numAvailable (cursor) == 0)
                return;
            SharedVisualization::StereoFrame frame;
            if (! ring.tryRead (ring.readPosition (cursor), frame))
                return;
            ring.advance (cursor);
            pushSample (frame.left, frame.right);
            addMeterFrame (frame.left, frame.right);
        }
    }
};
