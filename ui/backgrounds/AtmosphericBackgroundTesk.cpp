/*
 * Hands a second colour table to AtmosphericBackground, which does all the drawing and ticking.
 */
#include "ui/backgrounds/AtmosphericBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

// Has to keep the field order of Colours, as the entries are matched by position.
const AtmosphericBackground::Colours atmosphericGreyColours {
    &B::BASE,
    { &B::RADIAL_LARGE, &B::RADIAL_MEDIUM_1, &B::RADIAL_SMALL, &B::RADIAL_ROAM, &B::RADIAL_UPPER_1, &B::RADIAL_UPPER_2 },
    &B::RADIAL_MEDIUM_2,
    { &B::DODGE_PRIMARY, &B::DODGE_SECONDARY },
    &B::OVERLAY_GRAD_1,
    &B::OVERLAY_GRAD_2,
    { &B::WAVY_SET_0, &B::WAVY_SET_1, &B::WAVY_SET_2 }
};
} // namespace

AtmosphericBackgroundTesk::AtmosphericBackgroundTesk (bool isStill)
    : AtmosphericBackground (isStill, atmosphericGreyColours)
{
}
