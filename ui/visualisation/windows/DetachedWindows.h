#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <juce_gui_basics/juce_gui_basics.h>

class IXENLimiterAudioProcessor;

// The open and close operations of the processor's detached windows, one pair per graph kind. Opening
// builds the window on first use, places it near the window of `owner` (a component of the editor; the
// processor's editor when null) beside the windows already showing, shows it, raises it and sets its
// button parameter to 1; closing sets the
// parameter to 0 and deletes the window. A window closed from inside one of its own callbacks is hidden at
// once and deleted once that callback has returned. Message thread only.
namespace DetachedWindows
{
juce::TopLevelWindow* open (IXENLimiterAudioProcessor& processor, GraphKind kind, const juce::Component* owner = nullptr);
void close (IXENLimiterAudioProcessor& processor, GraphKind kind);
juce::TopLevelWindow* find (IXENLimiterAudioProcessor& processor, GraphKind kind);
const char* buttonParameterFor (GraphKind kind);
// The one state that says a graph shows in its window: the kind's button parameter is on. While it is, no
// graph panel shows a tile of the kind.
bool showsInWindow (IXENLimiterAudioProcessor& processor, GraphKind kind);
// Closes the kind's window, and turns its parameter off also when no window is held (a state loaded
// without an editor can leave it on).
void closeAndTurnOff (IXENLimiterAudioProcessor& processor, GraphKind kind);
// Sets each kind's button parameter to whether its window is held and shown. A project saved while a window
// showed still claims it when it is loaded again, but no window opens with it.
void matchButtonParametersToWindows (IXENLimiterAudioProcessor& processor);

inline juce::TopLevelWindow* openVectorscopeWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::vectorscope); }
inline juce::TopLevelWindow* openPolarSampleWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::polar_sample); }
inline juce::TopLevelWindow* openPolarLevelWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::polar_level); }
inline juce::TopLevelWindow* openFFTWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::spectrum); }
inline juce::TopLevelWindow* openSpectrogramWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::spectrogram); }
inline juce::TopLevelWindow* openWaveformWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::waveform); }
inline juce::TopLevelWindow* openMeteringWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::metering); }
inline juce::TopLevelWindow* openLoudnessMeterWindow (IXENLimiterAudioProcessor& p) { return open (p, GraphKind::loudness); }
} // namespace DetachedWindows
