/*
 * Supplies the grey colour table; the painting itself is inherited unchanged.
 */
#include "ui/backgrounds/BokehBlurBackgroundTesk.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

// The nullptr is the vignette's centre: the painter then starts that gradient from transparent
// black instead of a palette colour.
const BokehBlurBackground::Colours bokehBlurGreyColours { &B::BASE, &B::RADIAL_MEDIUM_2, { &B::RADIAL_LARGE, &B::RADIAL_ROAM, &B::RADIAL_UPPER_1, &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::WAVY_SET_2, &B::RADIAL_SMALL, &B::RADIAL_UPPER_2, &B::DODGE_SECONDARY, &B::RADIAL_SMALL }, nullptr, &B::RADIAL_MEDIUM_1 };
} // namespace

BokehBlurBackgroundTesk::BokehBlurBackgroundTesk (bool isStill) : BokehBlurBackground (isStill, bokehBlurGreyColours) {}
