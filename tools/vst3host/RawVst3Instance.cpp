#include "RawVst3Instance.h"

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <dlfcn.h>

#include <cstring>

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
