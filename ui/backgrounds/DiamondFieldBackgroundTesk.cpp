/*
 * Hands the base class a table of pointers to grey colour constants; the base copies the pointers,
 * so the constants must outlive every background built here.
 */
#include "ui/backgrounds/DiamondFieldBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

const DiamondFieldBackground::Colours diamondFieldGreyColours { &B::BASE, { &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2, &B::RADIAL_LARGE, &B::RADIAL_SMALL }, nullptr, &B::RADIAL_MEDIUM_1, &B::RADIAL_MEDIUM_2 };
} // namespace

DiamondFieldBackgroundTesk::DiamondFieldBackgroundTesk (bool isStill) : DiamondFieldBackground (isStill, diamondFieldGreyColours) {}
