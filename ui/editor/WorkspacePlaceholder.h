#pragma once

#include "ui/widgets/RoundedPanelBase.h"

// Holds the place of a workspace panel whose subsystem is not part of this build yet: an empty card (or,
// for the background, the theme's plain backdrop) at exactly the bounds the layout gives that panel, so
// that the frame, the routes and the size rules work unchanged when the real panel takes its place.
class WorkspacePlaceholder : public RoundedPanelBase
{
public:
    enum class Kind
    {
        card,
        backdrop
    };

    WorkspacePlaceholder (const juce::String& slotName, Kind kind);

    void paint (juce::Graphics&) override;

    Kind getKind() const noexcept { return kind; }

private:
    const Kind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkspacePlaceholder)
};
