/*
 * Drives a VST3 plug-in directly through its own interfaces, as a host would, so that the caller
 * decides the order, thread and moment of the calls. create() makes the component and the
 * controller, connects them and keeps them in one Halves, which the other methods work on.
 * activate() and waitForABlockWhenToldOfALatency() lend the controller a handler that lives on
 * their stack and take it back before they return. These two and runBlocks() set the component
 * inactive again, so they can follow one another. Notices that the plug-in sends through the
 * message loop arrive only while the caller's dispatch or settle function runs it.
 */
#include "RawVst3Instance.h"

#include "support/ThreadCpuTime.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Limits the framework's header to the SDK's declarations; without it the header also includes SDK
// source files.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace Steinberg;

// Owns whatever create() has obtained so far. Every pointer starts null and the destructor tests
// each one, so create() can return at any step and what it already holds is given back.
struct RawVst3Instance::Halves
{
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;

    // Tears down in the reverse of the order of making. The module goes last, because the code
    // behind all the other pointers, their release() included, lies in it.
    ~Halves()
    {
        // create() connects the two points right after it has checked both, so both being set
        // means there is a connection to undo. This comes before terminate(), while both sides
        // still work.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : { componentPoint, controllerPoint })
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
        if (module != nullptr)
            dlclose (module);
    }
};

namespace
{
// The first class of the factory's that is of the category.
bool findClass (IPluginFactory& factory, const char* category, TUID cid)
{
    // An entry whose info cannot be read is passed over rather than ending the search. cid is
    // written only when the result is true.
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info;
        if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
        {
            std::memcpy (cid, info.cid, sizeof (TUID));
            return true;
        }
    }
    return false;
}

// Looks for Contents/<architecture>-linux/<name>.so inside the bundle and takes the first match.
// With no match it returns a File that names nothing.
juce::File moduleOf (const juce::File& bundle)
{
    for (const auto& folder : bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux"))
        for (const auto& library : folder.findChildFiles (juce::File::findFiles, false, "*.so"))
            return library;
    return {};
}
} // namespace

std::unique_ptr<RawVst3Instance> RawVst3Instance::create (const juce::File& bundle)
{
    auto halves = std::make_unique<Halves>();
    // The framework's hosting has opened and entered the module already: this only takes another hold on it.
    halves->module = dlopen (moduleOf (bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (halves->module == nullptr)
        return {};
    using FactoryEntry = IPluginFactory* (PLUGIN_API*) ();
    // The factory function is looked up by name because the module is opened at run time and not
    // linked. It hands over a reference, which Halves releases.
    const auto entry = reinterpret_cast<FactoryEntry> (dlsym (halves->module, "GetPluginFactory"));
    halves->factory = entry != nullptr ? entry() : nullptr;
    if (halves->factory == nullptr)
        return {};

    TUID componentClass {}, controllerClass {};
    // The controller is made from a class of its own, so a plug-in whose component is also its
    // controller, with no controller class in the factory, gives no instance.
    if (! findClass (*halves->factory, kVstAudioEffectClass, componentClass)
        || ! findClass (*halves->factory, kVstComponentControllerClass, controllerClass))
        return {};
    if (halves->factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &halves->component) != kResultOk
        || halves->factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &halves->controller) != kResultOk)
        return {};
    if (halves->component->initialize (nullptr) != kResultOk || halves->controller->initialize (nullptr) != kResultOk)
        return {};

    // The results are not looked at: the pointers start null, and the check below reads success
    // from them.
    halves->component->queryInterface (Vst::IConnectionPoint::iid, (void**) &halves->componentPoint);
    halves->controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &halves->controllerPoint);
    if (halves->componentPoint == nullptr || halves->controllerPoint == nullptr)
        return {};
    // Each side is told of its peer separately, since a connection point sends only to the one it
    // was given. One call alone would leave messages flowing in one direction.
    halves->componentPoint->connect (halves->controllerPoint);
    halves->controllerPoint->connect (halves->componentPoint);
    return std::unique_ptr<RawVst3Instance> (new RawVst3Instance (std::move (halves)));
}

RawVst3Instance::RawVst3Instance (std::unique_ptr<Halves> made) : halves (std::move (made)) {}

// Defaulted here and not in the class, because destroying the unique_ptr needs the full definition
// of Halves, which only this file has.
RawVst3Instance::~RawVst3Instance() = default;

// Reads the values from the controller, not from the component, so the result shows what a host's
// interface would show. Values and defaults are normalized to 0..1. A step count of 0 means
// continuous, and n means n + 1 discrete values.
std::vector<RawVst3Instance::Parameter> RawVst3Instance::readParameters() const
{
    std::vector<Parameter> parameters;
    auto& controller = *halves->controller;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        // A parameter without info is left out, so a position in the result need not be the
        // controller's index. Later calls go by the id.
        if (controller.getParameterInfo (i, info) != kResultOk)
            continue;
        parameters.push_back ({ info.id, juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)),
                                controller.getParamNormalized (info.id), info.defaultNormalizedValue, info.stepCount });
    }
    return parameters;
}

bool RawVst3Instance::transferState()
{
    MemoryStream stream;
    // Writing leaves the stream's position at the end. Without going back to the start the
    // controller would find nothing to read.
    if (halves->component->getState (&stream) != kResultOk || stream.seek (0, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return false;
    // The framework's wrapper takes the processor's values and then answers with its base class's "not
    // implemented", as hosts that look at the answer at all only warn of.
    const auto answer = halves->controller->setComponentState (&stream);
    return answer == kResultOk || answer == kNotImplemented;
}

namespace
{
// A host's component handler that only records what it is told, reading every value when told they changed.
// The instance tells it on its own message thread, which may be another than the host's.
class RecordingHandler : public Vst::IComponentHandler
{
public:
    explicit RecordingHandler (const RawVst3Instance& instanceToRead) : instance (instanceToRead) {}
    virtual ~RecordingHandler() = default;

    tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (wanted, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
        {
            // A successful query hands out a reference, which the caller gives back with
            // release().
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    // Owned by the test's call, which takes it back from the controller before it goes.
    uint32 PLUGIN_API addRef() override { return ++references; }
    // Only counts and never deletes, as the object lives on the stack of the method that made it.
    uint32 PLUGIN_API release() override { return --references; }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return edit(); }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return edit(); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return edit(); }

    // Keeps restarts and onActivatingThread in step, one entry each per call. readAtRestart holds
    // the values of the latest values restart only. They are read with the lock held, and the
    // mutex is not recursive, so reading parameters must not lead back into this handler.
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        const std::scoped_lock lock (mutex);
        told.restarts.push_back (flags);
        told.onActivatingThread.push_back (std::this_thread::get_id() == activatingThread);
        if ((flags & Vst::kParamValuesChanged) != 0)
            told.readAtRestart = instance.readParameters();
        return kResultOk;
    }

    // Has to come before setActive(), so that a restart sent from within that call is compared
    // with the right thread. Until then the id is that of no thread, and a restart counts as
    // coming from another one.
    void activatesOn (std::thread::id thread)
    {
        const std::scoped_lock lock (mutex);
        activatingThread = thread;
    }

    // Runs the host's loop until told to read the values (a starvation net bounds it); what it was told.
    RawVst3Instance::Activation waitForValuesRestart (const std::function<void()>& dispatch)
    {
        for (int call = 0; call < 1500; ++call)
        {
            {
                // The lock covers just the look at the list. dispatch() may deliver
                // restartComponent() on this very thread, which takes the same mutex and would
                // deadlock if it were still held.
                const std::scoped_lock lock (mutex);
                if (std::any_of (told.restarts.begin(), told.restarts.end(), [] (auto f) { return (f & Vst::kParamValuesChanged) != 0; }))
                    break;
            }
            dispatch();
        }
        // Running out of the 1500 calls is not reported separately: the copy then simply holds no
        // restart with the values flag.
        const std::scoped_lock lock (mutex);
        return told;
    }

private:
    // Counts each call and not each gesture: a begin, one value and an end add 3.
    tresult edit()
    {
        const std::scoped_lock lock (mutex);
        ++told.edits;
        return kResultOk;
    }

    RawVst3Instance::Activation told;
    std::thread::id activatingThread;
    std::mutex mutex;

    const RawVst3Instance& instance;
    uint32 references = 1;
};
} // namespace

// handlerFirst decides whether the controller has its handler before activation or gets it only
// afterwards. onAnotherThread moves just setActive() to a thread of its own. The result is empty
// when there is no processor or when setup or activation fails.
std::optional<RawVst3Instance::Activation> RawVst3Instance::activate (bool handlerFirst, bool onAnotherThread, const std::function<void()>& dispatch)
{
    Vst::IAudioProcessor* processor = nullptr;
    if (halves->component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk || processor == nullptr)
        return std::nullopt;
    RecordingHandler handler (*this);
    if (handlerFirst)
        halves->controller->setComponentHandler (&handler);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
    bool active = processor->setupProcessing (setup) == kResultOk;
    const auto activateHere = [&]
    {
        handler.activatesOn (std::this_thread::get_id());
        // A failed setup leaves active false, and setActive (true) is then skipped.
        active = active && halves->component->setActive (true) == kResultOk;
    };
    // The join ends activation before the next step, so the order chosen by handlerFirst holds
    // here too, and the thread's write to active can be read without a lock.
    if (onAnotherThread)
        std::thread (activateHere).join();
    else
        activateHere();
    if (! handlerFirst)
        halves->controller->setComponentHandler (&handler);
    // A copy, taken before deactivation, so restarts caused by setActive (false) are not in the
    // result.
    const auto told = handler.waitForValuesRestart (dispatch);
    halves->component->setActive (false);
    // The handler is about to leave scope, and the controller must not keep a pointer to it.
    halves->controller->setComponentHandler (nullptr);
    processor->release();
    return active ? std::optional<Activation> (told) : std::nullopt;
}

namespace
{
// Told of a new latency, it waits for the audio thread's next block before it answers.
class BlockWaitingHandler final : public RecordingHandler
{
public:
    using RecordingHandler::RecordingHandler;

    // Blocks the notifying thread until the block count rises, for at most 30 seconds. If the
    // plug-in held something here that its process() needs, no block could finish and
    // withoutANextBlock would count it. A block already under way at the call is enough once it
    // finishes.
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        if ((flags & Vst::kLatencyChanged) != 0 && blocksRunning)
        {
            std::unique_lock lock (blocksLock);
            ++latency.told;
            if (std::this_thread::get_id() != handedOverOn)
                ++latency.offTheHandlersThread;
            const auto before = blocks;
            // Waiting gives up blocksLock, which blockDone() needs in order to count. The
            // predicate keeps a spurious wake-up from passing as a block.
            if (! blockCame.wait_for (lock, std::chrono::seconds (30), [&] { return blocks > before; }))
                ++latency.withoutANextBlock;
        }
        // blocksLock is free again by now, so the base class takes its own mutex without holding
        // both.
        return RecordingHandler::restartComponent (flags);
    }

    void blockDone()
    {
        {
            const std::scoped_lock lock (blocksLock);
            ++blocks;
        }
        blockCame.notify_all();
    }

    RawVst3Instance::LatencyRestarts restarts()
    {
        const std::scoped_lock lock (blocksLock);
        return latency;
    }

    // Set when the handler is constructed, so it must be made on the thread where the restarts are
    // expected.
    const std::thread::id handedOverOn = std::this_thread::get_id();
    // Told of a latency while activated, before blocks run, it answers at once.
    std::atomic<bool> blocksRunning { false };

private:
    std::mutex blocksLock;
    std::condition_variable blockCame;
    long blocks = 0;
    RawVst3Instance::LatencyRestarts latency;
};

constexpr int silentBlockSize = 256;

// One stereo block of silence in and out, as a host hands it to the component.
struct SilentBlock
{
    // Sets no parameter change queues, so parameter changes do not travel with these blocks and
    // have to go through the controller.
    SilentBlock()
    {
        in.numChannels = out.numChannels = 2;
        in.channelBuffers32 = inputs;
        out.channelBuffers32 = outputs;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = silentBlockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
    }

    // A copy's pointers would still lead into the original's samples and buses.
    SilentBlock (const SilentBlock&) = delete;
    SilentBlock& operator= (const SilentBlock&) = delete;

    // Four channels in one run of 1024 floats: inputs at 0 and 256, outputs at 512 and 768. It is
    // declared before the pointer arrays because their initialisers read its address.
    std::vector<float> samples = std::vector<float> ((size_t) silentBlockSize * 4, 0.0f);
    float* inputs[2] { samples.data(), samples.data() + silentBlockSize };
    float* outputs[2] { samples.data() + 2 * silentBlockSize, samples.data() + 3 * silentBlockSize };
    Vst::AudioBusBuffers in, out;
    Vst::ProcessData data;
};

// A host's audio thread: blocks through the component, one after another.
class ProcessingThread
{
public:
    ProcessingThread (Vst::IAudioProcessor& p, BlockWaitingHandler& h) : processor (p), handler (h), thread ([this] { run(); }) {}

    // Returns only after the last block has finished, so process() is not running once the object
    // is gone.
    ~ProcessingThread()
    {
        stopping = true;
        thread.join();
    }

private:
    void run()
    {
        SilentBlock block;
        while (! stopping)
        {
            processor.process (block.data);
            handler.blockDone();
            // Blocks follow each other without real-time pacing; yielding gives the other threads
            // a turn.
            std::this_thread::yield();
        }
    }

    Vst::IAudioProcessor& processor;
    BlockWaitingHandler& handler;
    std::atomic<bool> stopping { false };
    // Declared last, so that the references and the stop flag exist before run() starts using
    // them.
    std::thread thread;
};

// Returns null for a continuous parameter too, because the caller divides by the step count. The
// pointer leads into the given vector, which must outlive it.
const RawVst3Instance::Parameter* titled (const std::vector<RawVst3Instance::Parameter>& parameters, const char* title)
{
    const auto found = std::find_if (parameters.begin(), parameters.end(), [title] (const auto& p) { return p.title == title; });
    return found != parameters.end() && found->steps > 0 ? &*found : nullptr;
}
} // namespace

std::optional<RawVst3Instance::LatencyRestarts> RawVst3Instance::waitForABlockWhenToldOfALatency (const std::function<void()>& dispatch)
{
    const auto parameters = readParameters();
    const auto* reset = titled (parameters, "Reset Level");
    const auto* type = titled (parameters, "Limiter 1 Type");
    Vst::IAudioProcessor* processor = nullptr;
    if (reset == nullptr || type == nullptr || halves->component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk
        || processor == nullptr)
        return std::nullopt;
    BlockWaitingHandler handler (*this);
    halves->controller->setComponentHandler (&handler);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, silentBlockSize, 48000.0 };
    // The chain stops at the first failure. The calls that undo it further down are made in either
    // case.
    const auto active = processor->setupProcessing (setup) == kResultOk && halves->component->setActive (true) == kResultOk
                     && processor->setProcessing (true) == kResultOk;
    if (active)
    {
        // The inner scope joins the audio thread before processing is switched off and the
        // component deactivated.
        const ProcessingThread audio (*processor, handler);
        handler.blocksRunning = true;
        // The reset's full preparation runs on the message thread, this one; the net only bounds a type that
        // does not change the latency.
        for (int step = 1; step <= std::min (5, type->steps) && handler.restarts().told == 0; ++step)
        {
            // Asks for step 3 as a normalized value: with 4 steps 3/4 = 0.75, with 2 steps 1.5
            // limited to 1.0. It is set again for each type tried.
            halves->controller->setParamNormalized (reset->id, std::min (1.0, 3.0 / reset->steps));
            // With 4 steps the types tried are 0.25, 0.5, 0.75 and 1.0, ending at the first one
            // that brings a latency notice.
            halves->controller->setParamNormalized (type->id, (double) step / type->steps);
            for (int call = 0; call < 500 && handler.restarts().told == 0; ++call)
                dispatch();
        }
    }
    processor->setProcessing (false);
    halves->component->setActive (false);
    halves->controller->setComponentHandler (nullptr);
    processor->release();
    // An activated run without any latency notice still gives a result, with told at 0. Only a
    // failed start gives none.
    return active ? std::optional<LatencyRestarts> (handler.restarts()) : std::nullopt;
}


namespace
{
// A host's frame around an editor's view: a size the view asks for is given to it at once.
class ResizingFrame : public IPlugFrame
{
public:
    tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (wanted, IPlugFrame::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
        {
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    // Owned by the call that uses it, which takes it back from the view before it goes.
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;
        // Only the right and bottom edges move: a request for 400 by 300 with a margin of 1 is
        // given 401 by 301. The view's own rectangle stays as it was.
        ViewRect given (newSize->left, newSize->top, newSize->right + margin, newSize->bottom + margin);
        // Noted before onSize(), so if the view asks again from within that call, the later
        // request is the one that remains.
        lastGiven = given;
        return view->onSize (&given);
    }

    // The size the view last asked for and was given.
    std::optional<ViewRect> lastGiven;
    // Pixels more than asked that the frame gives the view, as a host whose window sits at half a pixel of
    // its own and is rounded out.
    int margin = 0;

private:
    uint32 references = 1;
};
} // namespace

// On success returns steps + 1 entries: the opening size with zero times, then one per step.
// Without a view, or when attaching or reading the size fails, the list is empty.
std::vector<RawVst3Instance::ResizeStep> RawVst3Instance::resizeInPlace (void* parent, float scale, int steps, std::optional<juce::Point<int>> start,
                                                                        const std::function<CallFigures()>& settle, bool settleFirst, bool roundsOut)
{
    std::vector<ResizeStep> sizes;
    auto* view = halves->controller->createView (Vst::ViewType::kEditor);
    if (view == nullptr)
        return sizes;
    ResizingFrame frame;
    frame.margin = roundsOut ? 1 : 0;
    // Set before attaching, so that a size the view asks for while it attaches already finds a
    // frame.
    view->setFrame (&frame);
    if (view->attached (parent, kPlatformTypeX11EmbedWindowID) == kResultOk)
    {
        IPlugViewContentScaleSupport* scaling = nullptr;
        // Scaling is optional: a view without this interface goes on at its own scale. It is set
        // before the size is read.
        if (view->queryInterface (IPlugViewContentScaleSupport::iid, (void**) &scaling) == kResultOk && scaling != nullptr)
        {
            scaling->setContentScaleFactor (scale);
            scaling->release();
        }
        ViewRect size;
        if (view->getSize (&size) == kResultOk)
        {
            if (settleFirst)
                settle();
            sizes.push_back ({ { size.getWidth(), size.getHeight() }, 0.0, 0.0, { size.getWidth(), size.getHeight() }, { size.getWidth(), size.getHeight() } });
            // Replaces only the size the steps begin with; the first entry keeps the one the view
            // opened at.
            if (start.has_value())
                size = ViewRect (0, 0, start->x, start->y);
            for (int step = 0; step < steps; ++step)
            {
                // Cleared for each step, so that a step in which the view asks for nothing reports
                // the size handed to it and not an earlier request.
                frame.lastGiven.reset();
                const auto startedAt = juce::Time::getMillisecondCounterHiRes();
                const auto cpuBefore = brisolan::test::threadCpuMs();
                // The view may alter size in place, and the altered size goes into the next step.
                // Repeated steps therefore show whether the constraint settles or keeps moving the
                // size.
                view->checkSizeConstraint (&size);
                view->onSize (&size);
                const auto cpu = brisolan::test::threadCpuMs() - cpuBefore;
                const auto length = juce::Time::getMillisecondCounterHiRes() - startedAt;
                const auto after = settle();
                ViewRect taken;
                view->getSize (&taken);
                const auto window = frame.lastGiven.value_or (size);
                // The times are the larger of this call and what settle() reports, not their sum:
                // 4 ms here and 9 ms there give 9. The last two pairs are the size the frame gave
                // and the size the view says it has.
                sizes.push_back ({ { size.getWidth(), size.getHeight() }, std::max (cpu, after.mostCpuMs), std::max (length, after.longestMs),
                                   { window.getWidth(), window.getHeight() }, { taken.getWidth(), taken.getHeight() } });
            }
        }
        view->removed();
    }
    // The frame lives on this stack, so the view lets go of it before its own reference is
    // released.
    view->setFrame (nullptr);
    view->release();
    return sizes;
}

// Runs the blocks on the calling thread, reusing one buffer. A failed block does not stop the run,
// but the result is true only if all of them succeeded; a count of 0 just tests activation.
bool RawVst3Instance::runBlocks (int count)
{
    Vst::IAudioProcessor* processor = nullptr;
    if (halves->component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk || processor == nullptr)
        return false;
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, silentBlockSize, 48000.0 };
    const auto active = processor->setupProcessing (setup) == kResultOk && halves->component->setActive (true) == kResultOk
                     && processor->setProcessing (true) == kResultOk;
    SilentBlock block;
    int processed = 0;
    for (int i = 0; active && i < count; ++i)
        processed += processor->process (block.data) == kResultOk ? 1 : 0;
    processor->setProcessing (false);
    halves->component->setActive (false);
    processor->release();
    return active && processed == count;
}
