/*
 * Drives the honeycomb's flares from the meter snapshot. paint advances the smoothing once when
 * the animation phase changes and then hands the flares to the base class's paintFrame. Without a
 * snapshot, or while its values are not valid, the flares keep their last values, but the third
 * light is still drawn because the pointer passed on is not null.
 */
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"

#include "processor/visualisation/IXENVisualizationEngine.h"
#include "ui/constants/TemplateConstantsV2.h"

namespace
{
namespace B = TemplateConstantsV2::AtmosphericB;

const HexagonalGridBackground::Colours hexagonalGridGreyColours { &B::BASE, &B::RADIAL_LARGE,
                                                     { &B::OVERLAY_GRAD_1, &B::WAVY_SET_2, &B::RADIAL_UPPER_1, &B::DODGE_PRIMARY },
                                                     &B::RADIAL_MEDIUM_1, &B::RADIAL_ROAM };

// Rising values move 30 % of the way per step, falling ones 8 %.
float approach (float current, float target) noexcept
{
    // From -20 towards -10 one step reaches -17; from -10 towards -20 it only reaches -10.8.
    return current + (target - current) * (target > current ? 0.3f : 0.08f);
}
} // namespace

HexagonalGridBackgroundTesk::HexagonalGridBackgroundTesk (bool isStill) : HexagonalGridBackground (isStill, hexagonalGridGreyColours) {}

void HexagonalGridBackgroundTesk::updateLevels()
{
    if (levelSnapshot == nullptr)
        return;

    levelSnapshot->markRead();
    if (! levelSnapshot->valid.load())
        return;

    const auto level = (levelSnapshot->inputRmsL.load() + levelSnapshot->inputRmsR.load()) / 2.0f;
    smoothedLevelDb = approach (smoothedLevelDb, level);
    // Maps -20 to -6 dB linearly onto 0.1 to 0.4 and holds the ends; -13 dB gives 0.25.
    flares.levelGlow = smoothedLevelDb <= -20.0f ? 0.1f : (std::min (smoothedLevelDb, -6.0f) + 20.0f) * 0.3f / 14.0f + 0.1f;

    const auto reduction = (levelSnapshot->gainReductionPeakL.load() + levelSnapshot->gainReductionPeakR.load()) / 2.0f;
    smoothedReductionDb = approach (smoothedReductionDb, reduction);
    // Up to 0.01 dB the glow is off; above that it starts at about 0.1 and reaches 0.3 at 12 dB,
    // so 6 dB gives 0.2.
    flares.reductionGlow = smoothedReductionDb <= 0.01f ? 0.0f : std::min (smoothedReductionDb, 12.0f) * 0.20000002f / 12.0f + 0.1f;
    flares.reductionAmount = smoothedReductionDb < 0.0f ? 0.0f : std::min (smoothedReductionDb, 12.0f) / 12.0f;
}

void HexagonalGridBackgroundTesk::paint (juce::Graphics& g)
{
    // One step per frame: a frame may be drawn in several pieces.
    if (std::exchange (levelsPhase, animationPhase) != animationPhase || ! levelsStepped)
    {
        // The flag is for the first frame, whose phase may equal the initial levelsPhase of 0.
        levelsStepped = true;
        updateLevels();
    }

    paintFrame (g, &flares);
}
