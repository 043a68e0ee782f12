#pragma once

namespace Theme
{
// Implemented by every themed component: re-read every colour taken from the colour slots (its own, its
// child controls' and its look-and-feels') and repaint.
class ThemeRefreshable
{
public:
    virtual ~ThemeRefreshable() = default;
    virtual void refreshThemeColours() = 0;
};
} // namespace Theme
