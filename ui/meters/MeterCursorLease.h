#pragma once

#include "processor/visualisation/SharedVisualization.h"

#include <juce_events/juce_events.h>

// A read cursor of a processor's meter ring held by one meter panel for its lifetime, so that no two
// panels ever advance the same cursor and split the frames between them. The editor's column and row ask
// for cursors 0 and 1; graph panels and windows get one of the spare cursors. Cursors 6 and 7 belong to
// the visualisation engine's metering threads and are never lent. Message thread only.
class MeterCursorLease
{
public:
    static constexpr int noCursor = -1;
    static constexpr int firstSpareCursor = 2;
    static constexpr int lastSpareCursor = 5;

    // The preferred cursor when it is free, else the first free spare one, else none.
    MeterCursorLease (SharedVisualization::SharedMeterBuffer& ring, int preferredCursor);
    ~MeterCursorLease();

    int getCursor() const noexcept { return cursor; }
    bool holdsCursor() const noexcept { return cursor != noCursor; }

    // Whether a cursor of the ring is lent now.
    static bool isLent (const SharedVisualization::SharedMeterBuffer& ring, int cursor);

private:
    const SharedVisualization::SharedMeterBuffer& ring;
    int cursor = noCursor;

    JUCE_DECLARE_NON_COPYABLE (MeterCursorLease)
};
