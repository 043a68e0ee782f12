#pragma once

// Answers whether the editor is laid out for a small screen. This editor has no compact layout.
class CompactLayoutProvider
{
public:
    virtual ~CompactLayoutProvider() = default;
    virtual bool isCompactMode() const = 0;
};
