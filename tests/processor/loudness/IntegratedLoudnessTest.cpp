/*
 * Checks the gated integrated loudness on small hand-worked cases, then on a long random sequence
 * against a slow reference that rescans all its blocks after each addition. Both sides receive a
 * block's energy and loudness as separate values, and energyOf keeps the two consistent.
 */
#include "processor/loudness/IntegratedLoudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Inverts loudness = 10 * log10(energy) - 0.691, so a loudness of -0.691 gives an energy of 1.
double energyOf (double loudness) { return std::pow (10.0, (loudness + 0.691) / 10.0); }

// The gate computed the long way: rescan every block after each new one.
class RescanningIntegratedLoudness
{
public:
    void addBlock (double energy, double loudness)
    {
        blocks.push_back ({ energy, loudness });
        if (loudness > -70.0)
        {
            sum += energy;
            ++count;
            // The mean covers every block above -70, including those the relative gate drops. Ten
            // blocks at -20 and one at -40 average about -20.4, so the threshold is about -30.4
            // and the -40 block falls out.
            threshold = 10.0 * std::log10 (sum / count) - 0.691 - 10.0;
        }
        // Starts from nothing each time because the threshold moves both ways: a block dropped
        // earlier can pass again after quieter ones arrive.
        double passingSum = 0.0;
        int passing = 0;
        for (const auto& b : blocks)
            if (b.loudness > -70.0 && b.loudness > threshold)
            {
                passingSum += b.energy;
                ++passing;
            }
        if (passing > 0)
            integrated = 10.0 * std::log10 (passingSum / passing) - 0.691;
    }

    double integrated = -INFINITY;

private:
    struct Block
    {
        double energy, loudness;
    };
    std::vector<Block> blocks;
    double sum = 0.0, threshold = INFINITY;
    int count = 0;
};
} // namespace

TEST (IntegratedLoudness, UndefinedUntilABlockPassesTheAbsoluteGate)
{
    IntegratedLoudness gate;
    EXPECT_EQ (gate.getIntegrated(), -INFINITY);
    gate.addBlock (energyOf (-70.0), -70.0);   // equal to the gate: excluded
    gate.addBlock (0.0, -INFINITY);
    gate.addBlock (NAN, NAN);
    EXPECT_EQ (gate.getIntegrated(), -INFINITY);
    EXPECT_EQ (gate.getRelativeThreshold(), INFINITY);

    gate.addBlock (energyOf (-69.99), -69.99);
    EXPECT_NEAR (gate.getIntegrated(), -69.99, 1e-9);
}

TEST (IntegratedLoudness, RelativeGateDropsBlocksTenBelowTheMean)
{
    IntegratedLoudness gate;
    for (int i = 0; i < 50; ++i)
    {
        gate.addBlock (energyOf (-65.0), -65.0);
        gate.addBlock (energyOf (-72.0), -72.0);   // below the absolute gate
    }
    // The -72 blocks lie above this relative threshold, so only the absolute gate keeps them out
    // of the mean.
    EXPECT_NEAR (gate.getRelativeThreshold(), -75.0, 1e-9);
    EXPECT_NEAR (gate.getIntegrated(), -65.0, 1e-9);

    IntegratedLoudness mixed;
    for (int i = 0; i < 10; ++i)
        mixed.addBlock (energyOf (-20.0), -20.0);
    mixed.addBlock (energyOf (-40.0), -40.0);   // more than 10 LU below: gated out
    EXPECT_NEAR (mixed.getIntegrated(), -20.0, 1e-9);
}

TEST (IntegratedLoudness, MatchesAFullRescanAfterEveryBlock)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> level (-85.0, 0.0);
    std::uniform_int_distribution<int> kind (0, 9);
    IntegratedLoudness gate;
    RescanningIntegratedLoudness reference;
    // Blocks 1000-1999, 3000-3999 and 5000-5999 have their random levels shifted down by 30, to
    // between -115 and -30, so the run crosses both gates many times.
    for (int i = 0; i < 6000; ++i)
    {
        // clusters of equal values and long quiet stretches besides random levels
        const auto l = kind (random) < 3 ? -23.0 : (i / 1000 % 2 == 1 ? level (random) - 30.0 : level (random));
        gate.addBlock (energyOf (l), l);
        reference.addBlock (energyOf (l), l);
        ASSERT_NEAR (gate.getIntegrated(), reference.integrated, 1e-9) << "block " << i;
    }
}
