#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A component and its controller made straight from the bundle's factory and connected, as a host not on the
// framework's hosting makes them, with no state handed between them: what such a host reads of a fresh
// instance.
class RawVst3Instance
{
public:
    struct Parameter
    {
        juce::uint32 id = 0;
        juce::String title;
        double normalised = 0.0, defaultNormalised = 0.0;
        int steps = 0;   // 0 for a continuous one
    };

    // Empty when the module could not be opened or either half not made.
    static std::unique_ptr<RawVst3Instance> create (const juce::File& bundle);
    ~RawVst3Instance();

    RawVst3Instance (const RawVst3Instance&) = delete;
    RawVst3Instance& operator= (const RawVst3Instance&) = delete;

    // Every parameter's info and the controller's normalised value, as getParamNormalized gives it.
    std::vector<Parameter> readParameters() const;
    // Hands the component's state to the controller, as hosts do after making the two.
    bool transferState();

    // What a host's component handler was told while the instance was set up for processing and activated.
    struct Activation
    {
        std::vector<juce::int32> restarts;      // the flags of each restartComponent call
        std::vector<bool> onActivatingThread;    // whether each came on the thread that activated the instance
        int edits = 0;                           // beginEdit, performEdit and endEdit calls
        std::vector<Parameter> readAtRestart;    // every value, read when told the values changed
    };

    // Sets the component up for processing and activates it, on this thread or on another of the host's (as a
    // host activating on its audio thread does), the host handing the controller its component handler on
    // this thread before that (`handlerFirst`) or after it. `dispatch` runs this thread's loop once, while the
    // host waits to be told to read the values; the handler is taken back before this returns.
    std::optional<Activation> activate (bool handlerFirst, bool onAnotherThread, const std::function<void()>& dispatch);

    // A host whose component handler, told of a new latency, waits for the next block of its audio thread (as a
    // host that deactivates and activates the instance there does), a wait bounded only to report a deadlock.
    // While blocks run, this thread gives the processor a new limiter type after a reset that takes a full
    // preparation, type after type until one changes the latency, running `dispatch` meanwhile.
    struct LatencyRestarts
    {
        int told = 0;                    // restartComponent calls with the latency's flag
        int withoutANextBlock = 0;       // of those, the ones whose wait saw no block come
        int offTheHandlersThread = 0;    // of those, the ones on another thread than the one that handed the handler over
    };
    std::optional<LatencyRestarts> waitForABlockWhenToldOfALatency (const std::function<void()>& dispatch);

    // Opens the editor's view in the X window `parent` at the host's content scale `scale`, then, `steps`
    // times, asks the view what it makes of a size (`start` first, when given, then the last answer) and gives
    // it that size, as a host does on each step of a resize: the view's size before the first step and
    // after each. `settle` runs before the first step unless `settleFirst` is false, as for a host that sizes
    // the view as it opens it. The host's frame gives the view the size it asks for, or, where `roundsOut`,
    // a pixel more each way, as a host rounding its window out does. After each step `settle` runs the
    // host's loop for the view to lay itself out and paint, and answers the most CPU time one of its calls took on this thread and the longest on the wall clock;
    // a step's figures are the larger of those and the view's own call's. Once the view has settled, `window`
    // is the size it was last given, the step's own or one it asked for since, and `taken` the size it reports.
    struct ResizeStep
    {
        juce::Point<int> size;
        double mostCpuMs = 0.0, longestMs = 0.0;
        juce::Point<int> window, taken;
    };
    struct CallFigures
    {
        double mostCpuMs = 0.0, longestMs = 0.0;
    };
    std::vector<ResizeStep> resizeInPlace (void* parent, float scale, int steps, std::optional<juce::Point<int>> start,
                                           const std::function<CallFigures()>& settle, bool settleFirst = true,
                                           bool roundsOut = false);

    // Sets the component up for processing, activates it and runs that many blocks of silence through it on
    // this thread, then deactivates it: what a host's loading thread does to settle a new instance.
    bool runBlocks (int count);

private:
    struct Halves;
    explicit RawVst3Instance (std::unique_ptr<Halves>);
    std::unique_ptr<Halves> halves;
};
