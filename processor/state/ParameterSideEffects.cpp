#include "processor/state/ParameterSideEffects.h"

#include <array>
#include <string_view>
#include <utility>

namespace
{
enum class Effect
{
    none,
    adaptiveSettings,
    stageOneType,
    stageTwoType,
    stageTwoEnabled,
    tone,
    simpleStageOneLookahead,
    forceReset,
    maxFilterSize,
    safetyEnabled,
    outputLeveling,
    inputLeveling
};

constexpr std::array<std::pair<std::string_view, Effect>, 21> effectTable { {
    { "adaptTargetPercent", Effect::adaptiveSettings },
    { "adaptAccelThreshold", Effect::adaptiveSettings },
    { "adaptGrEngagementDb", Effect::adaptiveSettings },
    { "adaptGrEngagementEvals", Effect::adaptiveSettings },
    { "adaptVelocityFloor", Effect::adaptiveSettings },
    { "adaptWeightA1Momentary", Effect::adaptiveSettings },
    { "adaptWeightBRms", Effect::adaptiveSettings },
    { "adaptWeightBMomentary", Effect::adaptiveSettings },
    { "adaptWeightCRms", Effect::adaptiveSettings },
    { "adaptWeightCMomentary", Effect::adaptiveSettings },
    { "typeLimiter1Slot1", Effect::stageOneType },
    { "typeLimiter2Slot1", Effect::stageTwoType },
    { "enabledSimpleLimiter2Slot1", Effect::stageTwoEnabled },
    { "tone", Effect::tone },
    { "lookaheadSimpleLimiter1Slot1", Effect::simpleStageOneLookahead },
    { "force_reset", Effect::forceReset },
    { "ixenMaxFilterBufferLength", Effect::maxFilterSize },
    { "ixenMaxFilterHoldSamples", Effect::maxFilterSize },
    { "safety_enabled", Effect::safetyEnabled },
    { "outputLevelingEnabled", Effect::outputLeveling },
    { "inputLevelingEnabled", Effect::inputLeveling },
} };

Effect effectOf (const juce::String& parameterId) noexcept
{
    const std::string_view id (parameterId.toRawUTF8(), parameterId.getNumBytesAsUTF8());

    for (const auto& [name, effect] : effectTable)
        if (name == id)
            return effect;

    return Effect::none;
}
} // namespace

ParameterSideEffects::ParameterSideEffects (juce::AudioProcessorValueTreeState& parameters, ChainRequests& requestsToRaise,
                                            std::atomic<bool>& sessionArmed)
    : requests (requestsToRaise),
      levelingSessionArmed (sessionArmed),
      resetLevel (parameters.getRawParameterValue ("reset_level")),
      inputLevelingEnabled (parameters.getRawParameterValue ("inputLevelingEnabled"))
{
}

void ParameterSideEffects::requestReset (bool hard) noexcept
{
    const auto depth = resetLevel != nullptr ? resetLevelFrom ((int) resetLevel->load()) : resetFull;

    if (hard)
        requests.requestHardReset (depth, isOn (inputLevelingEnabled));
    else
        requests.requestReset (depth, isOn (inputLevelingEnabled));
}

ParameterSideEffects::FollowUp ParameterSideEffects::apply (const juce::String& parameterId, float newValue,
                                                            double sampleRate) noexcept
{
    const bool turnedOn = newValue > 0.5f;

    switch (effectOf (parameterId))
    {
        case Effect::adaptiveSettings:
            requests.markAdaptiveSettingsChanged();
            break;

        case Effect::stageOneType:
            requests.markMultibandLanesForReset();
            requests.requestWarmup();
            requestReset (false);
            break;

        case Effect::stageTwoType:
            requests.requestWarmup();
            requestReset (false);
            break;

        case Effect::stageTwoEnabled:
            // The processing mode is chosen again by the parameter refresh below.
            if (turnedOn)
                requests.requestWarmup();
            break;

        case Effect::tone:
            requests.markMultibandLanesForReset();
            if (turnedOn)
                requests.requestWarmup();
            requests.requestCrossoverRefresh();
            requestReset (false);
            requests.requestSimpleSidechainReset();
            break;

        case Effect::simpleStageOneLookahead:
            requests.setSimpleStageOneLookahead (newValue, sampleRate);
            break;

        case Effect::forceReset:
            if (turnedOn)
            {
                requestReset (true);
                return FollowUp::returnForceResetToOff;
            }
            break;

        case Effect::maxFilterSize:
            requests.requestMaxFilterClear();
            break;

        case Effect::safetyEnabled:
            if (turnedOn)
                requests.requestWarmup();
            requests.requestSafetyReset();
            break;

        case Effect::outputLeveling:
            if (turnedOn)
                requests.requestWarmup();
            break;

        case Effect::inputLeveling:
            if (! turnedOn)
                requests.requestLevelingAnalysisEnd();
            else if (isOn (inputLevelingEnabled))
                levelingSessionArmed.exchange (true);
            break;

        case Effect::none:
            break;
    }

    requests.requestParameterRefresh();
    return FollowUp::none;
}
