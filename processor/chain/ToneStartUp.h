#pragma once

// Where the multiband path stands after "tone" was switched on: the first two frames fold the band gains
// to their smallest, from the third on the bands are reconstructed; with "tone" off it is idle.
enum class ToneStartUp : int
{
    idle = 0,
    firstFrame = 1,
    secondFrame = 2,
    running = 3
};
