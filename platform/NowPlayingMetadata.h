#pragma once

#include <juce_graphics/juce_graphics.h>

// One record of what the system's media player is playing.
struct NowPlayingMetadata
{
    juce::String title;
    juce::String artist;
    juce::String album;
    juce::String bundleId;
    juce::Image artwork;
    double duration = 0.0;
    double elapsed = 0.0;
    bool playing = false;
};
