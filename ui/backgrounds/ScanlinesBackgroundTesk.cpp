/*
 * Supplies the grey colour pointers to the shared scanline painter; geometry, motion and the final
 * dark overlay all come from the base class unchanged.
 */
#include "ui/backgrounds/ScanlinesBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

const ScanlinesBackground::Colours scanlinesGreyColours { &B::BASE, &B::RADIAL_LARGE, &B::RADIAL_UPPER_2, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2 }, &B::RADIAL_SMALL };
} // namespace

ScanlinesBackgroundTesk::ScanlinesBackgroundTesk (bool isStill) : ScanlinesBackground (isStill, scanlinesGreyColours) {}
