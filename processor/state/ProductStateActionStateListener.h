#pragma once

namespace ProductState
{
// Told when slot, copy, undo or redo availability may have changed. Called on the message thread.
struct ActionStateListener
{
    virtual ~ActionStateListener() = default;
    virtual void productStateActionStateChanged() = 0;
};
} // namespace ProductState
