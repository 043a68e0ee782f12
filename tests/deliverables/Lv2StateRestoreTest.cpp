// The built LV2 in a host of the test's own on lilv, one that keeps each parameter's value as an LV2 host
// does: what it sent the plug-in in patch messages, then what the plug-in reported back from its runs. The
// plug-in processes with its parameters moved away from a state it saved, and that state is restored.
#include "support/TestFolders.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>
#include <lilv/lilv.h>
// The atom headers' iteration macros put their loop variable in parentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t restoreBlockSize = 512;

class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        uris.emplace_back (uri);
        return ids[uri] = (LV2_URID) uris.size();
    }

    const char* unmap (LV2_URID urid) const { return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr; }

    LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridMap*> (self)->map (uri); } };
    LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle self, LV2_URID urid) { return static_cast<UridMap*> (self)->unmap (urid); } };

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

struct Parameter
{
    std::string uri;
    float minimum = 0, maximum = 1, defaultValue = 0;
};

// The plug-in's saved state: each property as the plug-in stored it.
struct SavedState
{
    struct Property
    {
        std::vector<char> value;
        uint32_t type = 0, flags = 0;
    };
    std::map<uint32_t, Property> properties;

    bool operator== (const SavedState& other) const
    {
        if (properties.size() != other.properties.size())
            return false;
        for (const auto& [key, property] : properties)
        {
            const auto found = other.properties.find (key);
            if (found == other.properties.end() || found->second.value != property.value || found->second.type != property.type)
                return false;
        }
        return true;
    }
};

class Lv2Host
{
public:
    Lv2Host()
    {
        const auto bundle = juce::File (brisolan::test::lv2BundleDirectory()).getFullPathName() + "/";
        LilvNode* bundleUri = lilv_new_file_uri (world.get(), nullptr, bundle.toRawUTF8());
        lilv_world_load_specifications (world.get());
        lilv_world_load_bundle (world.get(), bundleUri);
        lilv_node_free (bundleUri);

        LilvNode* pluginUri = lilv_new_uri (world.get(), BRISOLAN_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), pluginUri);
        lilv_node_free (pluginUri);
        if (plugin != nullptr)
            readParameters();
        if (plugin == nullptr)
            return;

        instance = lilv_plugin_instantiate (plugin, sampleRate, features);
        if (instance == nullptr)
            return;
        connectPorts();
        lilv_instance_activate (instance);
    }

    ~Lv2Host()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    std::string describe() const
    {
        return std::string (plugin == nullptr ? "no plug-in" : instance == nullptr ? "no instance" : "an instance") + ", "
             + std::to_string (parameters.size()) + " parameters, " + (inputPort != nullptr ? "an" : "no") + " input and "
             + (outputPort != nullptr ? "an" : "no") + " output atom port";
    }

    bool isRunning() const { return instance != nullptr && ! parameters.empty() && inputPort != nullptr && outputPort != nullptr; }

    // The value the host shows for a parameter.
    float valueOf (const Parameter& parameter) { return values.at (urids.map (parameter.uri.c_str())); }

    // Sends a value in a patch message with the next run, as a host does for a user's edit.
    void send (const Parameter& parameter, float value)
    {
        pending.emplace_back (urids.map (parameter.uri.c_str()), value);
        values[urids.map (parameter.uri.c_str())] = value;
    }

    void run (int blocks)
    {
        for (int block = 0; block < blocks; ++block)
        {
            writeInput();
            outputPort->atom.size = (uint32_t) (outputStorage.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
            outputPort->atom.type = urids.map (LV2_ATOM__Chunk);
            lilv_instance_run (instance, restoreBlockSize);
            readOutput();
        }
    }

    SavedState save()
    {
        SavedState saved;
        const auto* state = stateInterface();
        const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t flags)
        {
            const auto* bytes = static_cast<const char*> (value);
            static_cast<SavedState*> (handle)->properties[key] = { std::vector<char> (bytes, bytes + size), type, flags };
            return LV2_STATE_SUCCESS;
        };
        if (state != nullptr)
            state->save (lilv_instance_get_handle (instance), store, &saved, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
        return saved;
    }

    // Restores between runs, on the thread that runs the plug-in, as hosts without a worker for it do.
    bool restore (const SavedState& saved)
    {
        const auto* state = stateInterface();
        const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
        {
            const auto& properties = static_cast<const SavedState*> (handle)->properties;
            const auto found = properties.find (key);
            if (found == properties.end())
                return nullptr;
            *size = found->second.value.size();
            *type = found->second.type;
            *flags = found->second.flags;
            return found->second.value.data();
        };
        return state != nullptr
            && state->restore (lilv_instance_get_handle (instance), retrieve, const_cast<SavedState*> (&saved), 0, features) == LV2_STATE_SUCCESS;
    }

    std::vector<Parameter> parameters;

private:
    struct WorldFree
    {
        void operator() (LilvWorld* world) const { lilv_world_free (world); }
    };

    const LV2_State_Interface* stateInterface() const
    {
        return static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    }

    float numberOf (const LilvNode* subject, const char* predicateUri, float fallback)
    {
        LilvNode* predicate = lilv_new_uri (world.get(), predicateUri);
        LilvNode* value = lilv_world_get (world.get(), subject, predicate, nullptr);
        const auto number = value != nullptr && lilv_node_is_float (value) ? lilv_node_as_float (value)
                          : value != nullptr && lilv_node_is_int (value)   ? (float) lilv_node_as_int (value)
                                                                           : fallback;
        lilv_node_free (value);
        lilv_node_free (predicate);
        return number;
    }

    void readParameters()
    {
        LilvNode* writable = lilv_new_uri (world.get(), LV2_PATCH__writable);
        LilvNodes* nodes = lilv_plugin_get_value (plugin, writable);
        LILV_FOREACH (nodes, i, nodes)
        {
            const auto* node = lilv_nodes_get (nodes, i);
            Parameter parameter { lilv_node_as_uri (node), numberOf (node, LV2_CORE__minimum, 0.0f), numberOf (node, LV2_CORE__maximum, 1.0f), 0.0f };
            parameter.defaultValue = numberOf (node, LV2_CORE__default, parameter.minimum);
            values[urids.map (parameter.uri.c_str())] = parameter.defaultValue;
            parameters.push_back (parameter);
        }
        lilv_nodes_free (nodes);
        lilv_node_free (writable);
    }

    void connectPorts()
    {
        LilvNode* audioClass = lilv_new_uri (world.get(), LV2_CORE__AudioPort);
        LilvNode* controlClass = lilv_new_uri (world.get(), LV2_CORE__ControlPort);
        LilvNode* inputClass = lilv_new_uri (world.get(), LV2_CORE__InputPort);
        LilvNode* atomClass = lilv_new_uri (world.get(), LV2_ATOM__AtomPort);
        const auto numPorts = lilv_plugin_get_num_ports (plugin);
        controls.assign (numPorts, 0.0f);
        std::vector<float> defaults (numPorts, 0.0f);
        lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
        audio.reserve (numPorts);

        for (uint32_t index = 0; index < numPorts; ++index)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, index);
            const auto input = lilv_port_is_a (plugin, port, inputClass);
            if (lilv_port_is_a (plugin, port, audioClass))
                lilv_instance_connect_port (instance, index, audio.emplace_back (restoreBlockSize, 0.0f).data());
            else if (lilv_port_is_a (plugin, port, controlClass))
            {
                // The enabled and free-wheeling ports at their defaults: on, in real time.
                controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
                lilv_instance_connect_port (instance, index, &controls[index]);
            }
            else if (lilv_port_is_a (plugin, port, atomClass))
            {
                auto& storage = input ? inputStorage : outputStorage;
                storage.assign (16384, 0);
                (input ? inputPort : outputPort) = reinterpret_cast<LV2_Atom_Sequence*> (storage.data());
                lilv_instance_connect_port (instance, index, storage.data());
            }
            else
                lilv_instance_connect_port (instance, index, nullptr);
        }

        for (auto* node : { audioClass, controlClass, inputClass, atomClass })
            lilv_node_free (node);
    }

    void writeInput()
    {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &urids.mapFeature);
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputStorage.data()), inputStorage.size() * sizeof (uint64_t));
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        for (const auto& [property, value] : pending)
        {
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, property);
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &object);
        }
        lv2_atom_forge_pop (&forge, &sequence);
        pending.clear();
    }

    void readOutput()
    {
        const auto patchSet = urids.map (LV2_PATCH__Set), propertyKey = urids.map (LV2_PATCH__property);
        const auto valueKey = urids.map (LV2_PATCH__value);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
        LV2_ATOM_SEQUENCE_FOREACH (outputPort, event)
#pragma GCC diagnostic pop
        {
            if (event->body.type != urids.map (LV2_ATOM__Object))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != patchSet)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);
            if (property != nullptr && value != nullptr && value->type == floatType)
                values[reinterpret_cast<const LV2_Atom_URID*> (property)->body] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }
    }

    std::unique_ptr<LilvWorld, WorldFree> world { lilv_world_new() };
    UridMap urids;
    const int32_t maxBlock = (int32_t) restoreBlockSize;
    const float rate = (float) sampleRate;
    const LV2_URID intType = urids.map (LV2_ATOM__Int), floatType = urids.map (LV2_ATOM__Float);
    const LV2_Options_Option options[3] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType, &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &urids.mapFeature }, unmapFeature { LV2_URID__unmap, &urids.unmapFeature };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[5] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> inputStorage, outputStorage;
    LV2_Atom_Sequence* inputPort = nullptr;
    LV2_Atom_Sequence* outputPort = nullptr;
    std::vector<std::pair<LV2_URID, float>> pending;
    std::map<LV2_URID, float> values;
};

// A value well away from `value`, of the few a discrete parameter takes: the end of the range further from it.
float farFrom (const Parameter& parameter, float value)
{
    return std::abs (parameter.maximum - value) >= std::abs (value - parameter.minimum) ? parameter.maximum : parameter.minimum;
}

// Runs the host's blocks in stretches, leaving the plug-in's own thread time to answer between them.
void process (Lv2Host& host)
{
    for (int stretch = 0; stretch < 20; ++stretch)
    {
        host.run (10);
        juce::Thread::sleep (10);
    }
}

std::map<std::string, float> shownValues (Lv2Host& host)
{
    std::map<std::string, float> shown;
    for (const auto& parameter : host.parameters)
        shown[parameter.uri] = host.valueOf (parameter);
    return shown;
}

void moveEveryParameter (Lv2Host& host)
{
    for (const auto& parameter : host.parameters)
        host.send (parameter, farFrom (parameter, host.valueOf (parameter)));
}

void expectShown (Lv2Host& host, const std::map<std::string, float>& expected)
{
    for (const auto& parameter : host.parameters)
        EXPECT_NEAR (host.valueOf (parameter), expected.at (parameter.uri), 1.0e-4 * (parameter.maximum - parameter.minimum))
            << parameter.uri << " is not back at its saved value";
}
} // namespace

// A host restores a state into the instance that ran on with other values (a project's state, a preset),
// or into a new instance (a host rebuilding the plug-in for another sample rate).
TEST (Lv2State, AStateRestoredAfterProcessingBringsBackEveryParameterTheHostShows)
{
    Lv2Host host;
    ASSERT_TRUE (host.isRunning()) << "the LV2 bundle did not load in lilv, or has no parameters or patch ports: " << host.describe();

    host.run (4);
    const auto savedAtDefaults = host.save();
    ASSERT_FALSE (savedAtDefaults.properties.empty());
    const auto shownAtDefaults = shownValues (host);

    moveEveryParameter (host);
    process (host);
    const auto savedMoved = host.save();
    const auto shownMoved = shownValues (host);

    {
        SCOPED_TRACE ("restored into the same instance");
        ASSERT_TRUE (host.restore (savedAtDefaults));
        process (host);
        expectShown (host, shownAtDefaults);
        EXPECT_TRUE (host.save() == savedAtDefaults) << "the state saved after the restore differs from the one restored";
    }
    {
        SCOPED_TRACE ("restored into a new instance");
        Lv2Host rebuilt;
        ASSERT_TRUE (rebuilt.isRunning());
        rebuilt.run (4);
        ASSERT_TRUE (rebuilt.restore (savedMoved));
        process (rebuilt);
        expectShown (rebuilt, shownMoved);
        EXPECT_TRUE (rebuilt.save() == savedMoved) << "the state saved after the restore differs from the one restored";
    }
}
