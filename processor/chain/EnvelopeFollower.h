#pragma once

// One channel's envelope with the coefficients it moves by; the caller owns one per channel or lane.
struct EnvelopeFollower
{
    float envelope = 0.0f;
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
};
