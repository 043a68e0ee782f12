/*
 * Hands a grey colour table to AuroraBandsBackground, which does the drawing.
 */
#include "ui/backgrounds/AuroraBandsBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

// Not a one-to-one copy of the themed pairs: the third band, for instance, uses two radial slots
// instead of a wavy and a radial one.
const AuroraBandsBackground::Colours auroraBandsGreyColours { &B::BASE, &B::RADIAL_MEDIUM_2, &B::RADIAL_SMALL, { { &B::RADIAL_LARGE, &B::RADIAL_MEDIUM_2 }, { &B::RADIAL_MEDIUM_2, &B::RADIAL_UPPER_1 }, { &B::RADIAL_ROAM, &B::RADIAL_UPPER_2 }, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY }, { &B::DODGE_SECONDARY, &B::RADIAL_SMALL } } };
} // namespace

AuroraBandsBackgroundTesk::AuroraBandsBackgroundTesk (bool isStill) : AuroraBandsBackground (isStill, auroraBandsGreyColours) {}
