#pragma once

// Makes the graph panel's waveform tile and the detached waveform window host the waveform view.
namespace WaveformGraphBuilder
{
void registerBuilder();
} // namespace WaveformGraphBuilder
