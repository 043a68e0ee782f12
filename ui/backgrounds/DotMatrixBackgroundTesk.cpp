/*
 * Feeds the dot matrix painter a grey set of colour slots, in which one slot serves as both second
 * glow and first dot colour.
 */
#include "ui/backgrounds/DotMatrixBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

const DotMatrixBackground::Colours dotMatrixGreyColours { &B::BASE, &B::RADIAL_LARGE, &B::RADIAL_UPPER_2, &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2 };
} // namespace

DotMatrixBackgroundTesk::DotMatrixBackgroundTesk (bool isStill) : DotMatrixBackground (isStill, dotMatrixGreyColours) {}
