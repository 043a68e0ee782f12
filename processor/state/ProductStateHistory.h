#pragma once

#include "processor/state/ProductStateRow.h"

#include <deque>

namespace ProductState
{
// The labelled edit history, oldest row first. The index names the row that equals the live state.
class History
{
public:
    explicit History (int maxRows = 40) : maxProductStateHistoryRows (maxRows) {}

    // Starts over with this row alone (no row at all when it is not present).
    void restart (Row row);

    // Appends a row after the current one, dropping the redo tail and the oldest rows beyond the cap.
    // A row that holds the same state as the current one changes nothing; returns false then.
    bool commit (Row row);

    bool canUndo() const noexcept { return productStateHistoryIndex > 0 && productStateHistoryIndex < size(); }
    bool canRedo() const noexcept { return productStateHistoryIndex >= 0 && productStateHistoryIndex + 1 < size(); }

    // Moves the index one row back or forward and returns the row there; null when that is not possible.
    const Row* stepBack();
    const Row* stepForward();

    int size() const noexcept { return (int) rows.size(); }
    int getIndex() const noexcept { return productStateHistoryIndex; }
    int getMaxRows() const noexcept { return maxProductStateHistoryRows; }
    const Row& getRow (int index) const { return rows.at ((size_t) index); }

private:
    std::deque<Row> rows;
    int maxProductStateHistoryRows;
    int productStateHistoryIndex = -1;
};
} // namespace ProductState
