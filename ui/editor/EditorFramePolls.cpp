/*
 * Runs two message-thread polls from frame tickers while the object lives, each at its own period,
 * and tells both polls when the frames end.
 */
#include "ui/editor/EditorFramePolls.h"

EditorFramePolls::EditorFramePolls (juce::Component& editor, DeferredWorkPoller& deferredWorkToRun)
    : deferredWork (deferredWorkToRun),
      deferredWorkFrames (editor, [this] { deferredWork.frame(); }),
      relayFrames (editor, [this] { relayPoll->frame(); })
{
    deferredWorkFrames.start (deferredWork.getPeriodMs());
    relayFrames.start (ParameterRelayPoll::intervalMs);
}

EditorFramePolls::~EditorFramePolls()
{
    // Both tickers stop before either poll is told, so neither gets a frame from here after
    // framesStopped.
    deferredWorkFrames.stop();
    relayFrames.stop();
    deferredWork.framesStopped();
    relayPoll->framesStopped();
}
