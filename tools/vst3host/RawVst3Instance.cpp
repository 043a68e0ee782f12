#include "RawVst3Instance.h"

#include "support/ThreadCpuTime.h"

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace Steinberg;

struct RawVst3Instance::Halves
{
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;

    ~Halves()
    {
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
    const auto entry = reinterpret_cast<FactoryEntry> (dlsym (halves->module, "GetPluginFactory"));
    halves->factory = entry != nullptr ? entry() : nullptr;
    if (halves->factory == nullptr)
        return {};

    TUID componentClass {}, controllerClass {};
    if (! findClass (*halves->factory, kVstAudioEffectClass, componentClass)
        || ! findClass (*halves->factory, kVstComponentControllerClass, controllerClass))
        return {};
    if (halves->factory->createInstance (componentClass, Vst::IComponent::iid, (void**) &halves->component) != kResultOk
        || halves->factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &halves->controller) != kResultOk)
        return {};
    if (halves->component->initialize (nullptr) != kResultOk || halves->controller->initialize (nullptr) != kResultOk)
        return {};

    halves->component->queryInterface (Vst::IConnectionPoint::iid, (void**) &halves->componentPoint);
    halves->controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &halves->controllerPoint);
    if (halves->componentPoint == nullptr || halves->controllerPoint == nullptr)
        return {};
    halves->componentPoint->connect (halves->controllerPoint);
    halves->controllerPoint->connect (halves->componentPoint);
    return std::unique_ptr<RawVst3Instance> (new RawVst3Instance (std::move (halves)));
}

RawVst3Instance::RawVst3Instance (std::unique_ptr<Halves> made) : halves (std::move (made)) {}

RawVst3Instance::~RawVst3Instance() = default;

std::vector<RawVst3Instance::Parameter> RawVst3Instance::readParameters() const
{
    std::vector<Parameter> parameters;
    auto& controller = *halves->controller;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller.getParameterInfo (i, info) != kResultOk)
            continue;
        parameters.push_back ({ info.id, juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)),
                                controller.getParamNormalized (info.id), info.defaultNormalizedValue });
    }
    return parameters;
}

bool RawVst3Instance::transferState()
{
    MemoryStream stream;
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

    tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (wanted, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
        {
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    // Owned by the test's call, which takes it back from the controller before it goes.
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return edit(); }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return edit(); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return edit(); }

    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        {
            const std::scoped_lock lock (mutex);
            told.restarts.push_back (flags);
            if ((flags & Vst::kParamValuesChanged) != 0)
                told.readAtRestart = instance.readParameters();
        }
        toldSomething.notify_all();
        return kResultOk;
    }

    // Waits a while for a restart telling it to read the values; what it was told.
    RawVst3Instance::Activation waitForValuesRestart()
    {
        std::unique_lock lock (mutex);
        toldSomething.wait_for (lock, std::chrono::seconds (20), [this]
        {
            return std::any_of (told.restarts.begin(), told.restarts.end(), [] (auto f) { return (f & Vst::kParamValuesChanged) != 0; });
        });
        return told;
    }

private:
    tresult edit()
    {
        const std::scoped_lock lock (mutex);
        ++told.edits;
        return kResultOk;
    }

    RawVst3Instance::Activation told;
    std::mutex mutex;
    std::condition_variable toldSomething;

    const RawVst3Instance& instance;
    uint32 references = 1;
};
} // namespace

std::optional<RawVst3Instance::Activation> RawVst3Instance::activate (bool handlerFirst)
{
    Vst::IAudioProcessor* processor = nullptr;
    if (halves->component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk || processor == nullptr)
        return std::nullopt;
    RecordingHandler handler (*this);
    if (handlerFirst)
        halves->controller->setComponentHandler (&handler);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
    const auto active = processor->setupProcessing (setup) == kResultOk && halves->component->setActive (true) == kResultOk;
    if (! handlerFirst)
        halves->controller->setComponentHandler (&handler);
    const auto told = handler.waitForValuesRestart();
    halves->component->setActive (false);
    halves->controller->setComponentHandler (nullptr);
    processor->release();
    return active ? std::optional<Activation> (told) : std::nullopt;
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
        ViewRect given (newSize->left, newSize->top, newSize->right + margin, newSize->bottom + margin);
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

std::vector<RawVst3Instance::ResizeStep> RawVst3Instance::resizeInPlace (void* parent, float scale, int steps, std::optional<juce::Point<int>> start,
                                                                        const std::function<CallFigures()>& settle, bool settleFirst, bool roundsOut)
{
    std::vector<ResizeStep> sizes;
    auto* view = halves->controller->createView (Vst::ViewType::kEditor);
    if (view == nullptr)
        return sizes;
    ResizingFrame frame;
    frame.margin = roundsOut ? 1 : 0;
    view->setFrame (&frame);
    if (view->attached (parent, kPlatformTypeX11EmbedWindowID) == kResultOk)
    {
        IPlugViewContentScaleSupport* scaling = nullptr;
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
            if (start.has_value())
                size = ViewRect (0, 0, start->x, start->y);
            for (int step = 0; step < steps; ++step)
            {
                frame.lastGiven.reset();
                const auto startedAt = juce::Time::getMillisecondCounterHiRes();
                const auto cpuBefore = brisolan::test::threadCpuMs();
                view->checkSizeConstraint (&size);
                view->onSize (&size);
                const auto cpu = brisolan::test::threadCpuMs() - cpuBefore;
                const auto length = juce::Time::getMillisecondCounterHiRes() - startedAt;
                const auto after = settle();
                ViewRect taken;
                view->getSize (&taken);
                const auto window = frame.lastGiven.value_or (size);
                sizes.push_back ({ { size.getWidth(), size.getHeight() }, std::max (cpu, after.mostCpuMs), std::max (length, after.longestMs),
                                   { window.getWidth(), window.getHeight() }, { taken.getWidth(), taken.getHeight() } });
            }
        }
        view->removed();
    }
    view->setFrame (nullptr);
    view->release();
    return sizes;
}
