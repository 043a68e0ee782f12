/*
 * Keeps one table for the whole process, mapping each ring to the set of its lent cursors. A lease
 * marks its bit when constructed and clears it when destroyed.
 */
#include "ui/meters/MeterCursorLease.h"

#include <bitset>
#include <map>

namespace
{
using LentCursors = std::map<const void*, std::bitset<8>>;

LentCursors& lentCursors()
{
    static LentCursors lent;
    return lent;
}

bool isUsable (int cursor, int preferred) noexcept
{
    return cursor >= 0 && cursor <= MeterCursorLease::lastSpareCursor && (cursor == preferred || cursor >= MeterCursorLease::firstSpareCursor);
}
} // namespace

MeterCursorLease::MeterCursorLease (SharedVisualization::SharedMeterBuffer& ringToUse, int preferredCursor)
    : ring (ringToUse)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& lent = lentCursors()[&ring];

    // A preference outside 0 to 5, or one already lent, falls through to the spare search. If 0 is
    // taken, the result is the first free cursor from 2 to 5.
    if (isUsable (preferredCursor, preferredCursor) && ! lent.test ((size_t) preferredCursor))
        cursor = preferredCursor;

    for (int candidate = firstSpareCursor; cursor == noCursor && candidate <= lastSpareCursor; ++candidate)
        if (! lent.test ((size_t) candidate))
            cursor = candidate;

    if (cursor != noCursor)
        lent.set ((size_t) cursor);
}

MeterCursorLease::~MeterCursorLease()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& all = lentCursors();
    const auto entry = all.find (&ring);

    if (entry == all.end())
        return;

    if (cursor != noCursor)
        entry->second.reset ((size_t) cursor);

    // Dropping the empty entry keeps the address of a ring that is gone from staying in the table.
    if (entry->second.none())
        all.erase (entry);
}

bool MeterCursorLease::isLent (const SharedVisualization::SharedMeterBuffer& ring, int cursor)
{
    const auto& all = lentCursors();
    const auto entry = all.find (&ring);
    return entry != all.end() && cursor >= 0 && cursor < 8 && entry->second.test ((size_t) cursor);
}
