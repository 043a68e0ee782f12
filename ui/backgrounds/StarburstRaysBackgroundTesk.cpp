/*
 * Supplies the grey colour pointers to the shared starburst painter; the rays, their motion and
 * the closing dark overlay all come from the base class as they are.
 */
#include "ui/backgrounds/StarburstRaysBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

const StarburstRaysBackground::Colours starburstRaysGreyColours { &B::BASE, &B::RADIAL_UPPER_2, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2, &B::RADIAL_SMALL }, &B::RADIAL_SMALL, &B::RADIAL_MEDIUM_1, &B::RADIAL_MEDIUM_2 };
} // namespace

StarburstRaysBackgroundTesk::StarburstRaysBackgroundTesk (bool isStill) : StarburstRaysBackground (isStill, starburstRaysGreyColours) {}
