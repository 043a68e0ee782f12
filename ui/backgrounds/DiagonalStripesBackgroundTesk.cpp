/*
 * Passes the grey colour table to the inherited stripes painter and adds nothing else.
 */
#include "ui/backgrounds/DiagonalStripesBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

// RADIAL_UPPER_2 fills three roles here: the second glow, the first stripe slot and the hatch.
const DiagonalStripesBackground::Colours diagonalStripesGreyColours { &B::BASE, &B::RADIAL_LARGE, &B::RADIAL_UPPER_2, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2, &B::RADIAL_SMALL, &B::RADIAL_LARGE }, &B::RADIAL_UPPER_2, &B::RADIAL_MEDIUM_1, &B::RADIAL_MEDIUM_2 };
} // namespace

DiagonalStripesBackgroundTesk::DiagonalStripesBackgroundTesk (bool isStill) : DiagonalStripesBackground (isStill, diagonalStripesGreyColours) {}
