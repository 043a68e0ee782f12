#include "processor/state/ProductStateHistory.h"

#include <algorithm>

namespace ProductState
{
void History::restart (Row row)
{
    rows.clear();
    productStateHistoryIndex = -1;

    if (row.isPresent())
    {
        rows.push_back (std::move (row));
        productStateHistoryIndex = 0;
    }
}

bool History::commit (Row row)
{
    if (productStateHistoryIndex >= 0 && productStateHistoryIndex < size()
        && rows[(size_t) productStateHistoryIndex].holdsSameStateAs (row))
        return false;

    rows.erase (rows.begin() + std::clamp (productStateHistoryIndex + 1, 0, size()), rows.end());
    rows.push_back (std::move (row));

    while (size() > maxProductStateHistoryRows)
        rows.pop_front();

    productStateHistoryIndex = size() - 1;
    return true;
}

const Row* History::stepBack()
{
    if (! canUndo())
        return nullptr;

    return &rows[(size_t) --productStateHistoryIndex];
}

const Row* History::stepForward()
{
    if (! canRedo())
        return nullptr;

    return &rows[(size_t) ++productStateHistoryIndex];
}
} // namespace ProductState
