/*
 * Hands the grey colour table to the inherited rings painter.
 */
#include "ui/backgrounds/ConcentricRingsBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

// Each glow shares its colour with a ring family: the first with family 0, the second with family
// 1.
const ConcentricRingsBackground::Colours concentricRingsGreyColours { &B::BASE, &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2 } };
} // namespace

ConcentricRingsBackgroundTesk::ConcentricRingsBackgroundTesk (bool isStill) : ConcentricRingsBackground (isStill, concentricRingsGreyColours) {}
