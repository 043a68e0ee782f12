#pragma once

// Asked by layouts how tall a component must be to show its content at a given width.
class PreferredHeightComponent
{
public:
    virtual ~PreferredHeightComponent() = default;
    virtual int getPreferredHeightForWidth (int width) const = 0;
};
