/*
 * Opens, finds and closes the detached windows, which the processor owns in one slot per graph
 * kind, and keeps each kind's button parameter in step with its window. open fills an empty slot
 * and turns the parameter on; close turns it off and empties the slot. Writing a parameter can
 * call listeners that open or close windows in turn, so both functions look at the slot again
 * afterwards. A window closed from inside its own callback moves to a second list on the processor
 * and is deleted later.
 */
#include "ui/visualisation/windows/DetachedWindows.h"

#include "platform/WindowPlacement.h"
#include "platform/pacing/MessageThreadCall.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/visualisation/windows/VectorscopeWindow.h"
#include "ui/visualisation/windows/PolarSampleWindow.h"
#include "ui/visualisation/windows/PolarLevelWindow.h"
#include "ui/visualisation/windows/FFTWindow.h"
#include "ui/visualisation/windows/SpectrogramWindow.h"
#include "ui/visualisation/windows/WaveformWindow.h"
#include "ui/visualisation/windows/MeteringWindow.h"
#include "ui/visualisation/windows/LoudnessMeterWindow.h"

namespace DetachedWindows
{
namespace
{
std::unique_ptr<IXENWindowing::DetachedGraphWindow> build (GraphKind kind, IXENLimiterAudioProcessor& processor)
{
    using namespace IXENWindowing;
    auto& state = processor.getParameterTree();
    switch (kind)
    {
        case GraphKind::vectorscope:  return std::make_unique<VectorscopeWindow> (processor, state);
        case GraphKind::polar_sample: return std::make_unique<PolarSampleWindow> (processor, state);
        case GraphKind::polar_level:  return std::make_unique<PolarLevelWindow> (processor, state);
        case GraphKind::spectrum:     return std::make_unique<FFTWindow> (processor, state);
        case GraphKind::spectrogram:  return std::make_unique<SpectrogramWindow> (processor, state);
        case GraphKind::waveform:     return std::make_unique<WaveformWindow> (processor, state);
        case GraphKind::metering:     return std::make_unique<MeteringWindow> (processor, state);
        case GraphKind::loudness:
        case GraphKind::mobile:
        // Loudness shares its case with the fallback, so a kind without a case of its own also
        // gets the loudness window.
        default:                      return std::make_unique<LoudnessMeterWindow> (processor, state);
    }
}

// Guards the array index, so it must come before any use of detachedWindows[kind].
bool validKind (GraphKind kind) { return kind >= 0 && kind < IXENLimiterAudioProcessor::numDetachedWindowKinds; }

// A new window opens on the display of the window it belongs to, over that window, and where it would
// hide a window already showing, or be hidden by it, it steps aside.
void placeNewWindow (IXENLimiterAudioProcessor& processor, IXENWindowing::DetachedGraphWindow& window, const juce::Component* owner)
{
    // The active editor may be null as well, when no editor is open.
    if (owner == nullptr)
        owner = processor.getActiveEditor();

    WindowPlacement::Request request;
    // Size and limits are read from the window as it stands, so setupWindowProperties must have
    // run before.
    request.size = { window.getWidth(), window.getHeight() };
    request.limits = WindowPlacement::limitsOf (window.getConstrainer());
    request.owner = WindowPlacement::ownerBoundsOf (owner);
    request.frame = WindowPlacement::knownFrame (&window);
    // Hidden windows do not count as obstacles, and neither does the window being placed.
    for (auto& other : processor.detachedWindows)
        if (other != nullptr && other.get() != &window && other->isVisible())
            request.openWindows.push_back (other->getBounds());
    WindowPlacement::apply (window, request);
}

void setButtonParameter (IXENLimiterAudioProcessor& processor, const juce::String& id, bool on)
{
    // An unknown id is ignored. A parameter already within 0.01 of its target is not written, so
    // the host and listeners hear of real changes only, and a listener that answers with the same
    // state starts no loop.
    if (auto* p = processor.getParameterTree().getParameter (id))
        if (std::abs (p->getValue() - (on ? 1.0f : 0.0f)) > 0.01f)
            p->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
} // namespace

const char* buttonParameterFor (GraphKind kind)
{
    return IXENWindowing::DetachedGraphWindow::specFor (kind).buttonParameter;
}

// Answers from the parameter, not from the slot, so it can be true while no window exists.
bool showsInWindow (IXENLimiterAudioProcessor& processor, GraphKind kind)
{
    if (! validKind (kind))
        return false;
    auto* p = processor.getParameterTree().getParameter (buttonParameterFor (kind));
    return p != nullptr && p->getValue() > 0.5f;
}

void closeAndTurnOff (IXENLimiterAudioProcessor& processor, GraphKind kind)
{
    if (! validKind (kind))
        return;
    close (processor, kind);
    // close returns early when there is no window and then leaves the parameter as it was, so it
    // is turned off here for that case too.
    setButtonParameter (processor, buttonParameterFor (kind), false);
}

void matchButtonParametersToWindows (IXENLimiterAudioProcessor& processor)
{
    for (int k = 0; k < IXENLimiterAudioProcessor::numDetachedWindowKinds; ++k)
    {
        const auto* window = find (processor, (GraphKind) k);
        // A window that exists but is hidden counts as off.
        setButtonParameter (processor, buttonParameterFor ((GraphKind) k), window != nullptr && window->isVisible());
    }
}

juce::TopLevelWindow* find (IXENLimiterAudioProcessor& processor, GraphKind kind)
{
    // The processor keeps ownership; the pointer is good only until the window is closed.
    return validKind (kind) ? processor.detachedWindows[(size_t) kind].get() : nullptr;
}

juce::TopLevelWindow* open (IXENLimiterAudioProcessor& processor, GraphKind kind, const juce::Component* owner)
{
    if (! validKind (kind))
        return nullptr;

    auto& slot = processor.detachedWindows[(size_t) kind];
    // A window already in the slot is reused: it is only shown and brought to the front, and keeps
    // its place and size.
    if (slot == nullptr)
    {
        auto window = build (kind, processor);
        // The content comes first, because setting it can resize the window; the size rules
        // follow, and placement then reads the final size and constrainer.
        window->createContentComponent();
        window->setupWindowProperties();
        placeNewWindow (processor, *window, owner);
        window->startDataTicks();
        auto* raw = window.get();
        slot = std::move (window);
        // Both callbacks are hooked after the build, so nothing the window does while it is set up
        // can reach the parameter or close it through them.
        raw->onParameterChange = [&processor] (const juce::String& id, bool state) { setButtonParameter (processor, id, state); };
        raw->onClose = [&processor, kind] { close (processor, kind); };
    }

    auto* window = slot.get();
    window->setVisible (true);
    window->toFront (true);
    if (auto* p = processor.getParameterTree().getParameter (buttonParameterFor (kind)))
        if (p->getValue() < 0.99f)
            p->setValueNotifyingHost (1.0f);
    // The slot is read again because a listener of the parameter may have closed the window just
    // now; the caller then gets null, not a dangling pointer.
    return processor.detachedWindows[(size_t) kind].get();
}

void close (IXENLimiterAudioProcessor& processor, GraphKind kind)
{
    if (! validKind (kind) || processor.detachedWindows[(size_t) kind] == nullptr)
        return;

    // The parameter goes off while the window is still in its slot. If a listener calls close in
    // reply, that inner call finds the parameter at 0, skips this write and takes the window out
    // itself.
    if (auto* p = processor.getParameterTree().getParameter (buttonParameterFor (kind)))
        if (p->getValue() > 0.01f)
            p->setValueNotifyingHost (0.0f);

    // A listener of the parameter may have closed the window meanwhile.
    auto window = std::move (processor.detachedWindows[(size_t) kind]);
    if (window == nullptr)
        return;

    auto* graphWindow = dynamic_cast<IXENWindowing::DetachedGraphWindow*> (window.get());
    if (graphWindow == nullptr || ! graphWindow->isInsideOwnCallback())
        return;   // deleted here, on leaving this scope

    // Closing from inside the window's own callback: hide it now, delete it once the callback returned. The instance
    // keeps it meanwhile, not the posted call: when nothing can be posted any more, it goes with the instance rather
    // than at once, inside its callback.
    graphWindow->detachFromProcessor();
    // Comes after the detach, so that visibilityChanged finds no callback and does not report the
    // hide as a parameter change.
    graphWindow->setVisible (false);
    auto* raw = window.get();
    processor.retiredDetachedWindows.push_back (std::move (window));
    // The slot is already empty, so an open before this call runs builds a new window instead of
    // reviving the retired one.
    MessageThreadCall::later ([alive = processor.getAliveFlag(), &processor, raw]
    {
        // The flag is captured by value and outlives the processor, so it must be checked before
        // the captured reference is used.
        if (! alive->load())
            return;
        auto& retired = processor.retiredDetachedWindows;
        // `raw` is only compared, not followed, so nothing happens if the window has already left
        // the list.
        retired.erase (std::remove_if (retired.begin(), retired.end(), [raw] (auto& w) { return w.get() == raw; }), retired.end());
    });
}
} // namespace DetachedWindows
