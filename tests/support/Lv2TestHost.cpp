/*
 * Loads one LV2 plug-in from its bundle with lilv and drives it block by block as a host would.
 * The constructor maps the URIs, builds the options and features, finds the plug-in, reads its
 * parameters, instantiates it, connects its ports and activates it. Parameter changes are queued
 * by send(), written as patch:Set events into the input atom buffer by the next run(), and the
 * plug-in's own patch:Set events from that block come back as reports. All identifiers on both
 * sides go through the one URID map, so numbers in the buffers, the options and the saved state
 * agree. run(), save() and restore() need a live instance.
 */
#include "support/Lv2TestHost.h"

#include "support/TestFolders.h"

// The atom headers' iteration macros put their loop variable in parentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/patch/patch.h>

#include <cmath>

namespace brisolan::test
{
namespace
{
// Counted in 64-bit words, which gives the buffers the 8-byte alignment atoms need: 16384 words
// are 131072 bytes for each direction.
constexpr size_t atomPortWords = 16384;
} // namespace

// Equal sizes plus every key here found there mean the same set of keys, so no second pass the
// other way is needed. Value bytes and type decide; the flags are not compared.
bool Lv2TestHost::SavedState::operator== (const SavedState& other) const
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

// A new URI gets the count of URIs after it is added, so the first is 1, the second 2, and 0 stays
// free as LV2's "no URID". A URI seen before keeps its number.
LV2_URID Lv2TestHost::UridMap::map (const char* uri)
{
    const auto found = ids.find (uri);
    if (found != ids.end())
        return found->second;
    uris.emplace_back (uri);
    return ids[uri] = (LV2_URID) uris.size();
}

// The number less one is the index into the list. 0 and numbers never handed out give null, which
// readOutput() checks for.
const char* Lv2TestHost::UridMap::unmap (LV2_URID urid) const
{
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

Lv2TestHost::Lv2TestHost()
{
    const auto intType = urids.map (LV2_ATOM__Int), floatType = urids.map (LV2_ATOM__Float);
    // Each option holds the address of its value, not the value. Minimum and maximum block length
    // point at the same number, and the zeroed entry ends the array.
    options = { { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, urids.map ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType, &rate },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    featureStorage = { { LV2_URID__map, &urids.mapFeature }, { LV2_URID__unmap, &urids.unmapFeature },
                       { LV2_OPTIONS__options, options.data() }, { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
    // LV2 takes a null-terminated array of pointers, and these point into featureStorage, which
    // must therefore not grow or move afterwards: save() and restore() hand over the same array.
    for (const auto& feature : featureStorage)
        features.push_back (&feature);
    features.push_back (nullptr);

    // A bundle URI has to end in a slash, as lilv resolves the bundle's own files against it.
    LilvNode* bundle = lilv_new_file_uri (world.get(), nullptr, (std::string (lv2BundleDirectory()) + "/").c_str());
    lilv_world_load_specifications (world.get());
    lilv_world_load_bundle (world.get(), bundle);
    lilv_node_free (bundle);

    LilvNode* pluginUri = lilv_new_uri (world.get(), BRISOLAN_LV2_URI);
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), pluginUri);
    lilv_node_free (pluginUri);
    // The plug-in belongs to the world and is not freed here. Stopping early, here or when there
    // is no instance, leaves describe() to tell how far loading came.
    if (plugin == nullptr)
        return;

    readParameters();
    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
    if (instance == nullptr)
        return;
    // Ports are connected before the first run, and activation is paired with the deactivation in
    // the destructor.
    connectPorts();
    lilv_instance_activate (instance);
}

Lv2TestHost::~Lv2TestHost()
{
    if (instance == nullptr)
        return;
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

// For a failed test's message, for example "an instance, 3 parameters, an input and an output atom
// port".
std::string Lv2TestHost::describe() const
{
    return std::string (plugin == nullptr ? "no plug-in" : instance == nullptr ? "no instance" : "an instance") + ", "
         + std::to_string (writableParameters.size()) + " parameters, " + (controlIn != nullptr ? "an" : "no") + " input and "
         + (controlOut != nullptr ? "an" : "no") + " output atom port";
}

std::string Lv2TestHost::parameterUri (const char* id)
{
    return std::string (BRISOLAN_LV2_URI) + ":" + id;
}

// Only queues the change: the plug-in sees it in the next run(), in the order of the calls.
void Lv2TestHost::send (const std::string& uri, float value)
{
    pending.emplace_back (urids.map (uri.c_str()), value);
}

std::vector<Lv2TestHost::Report> Lv2TestHost::run()
{
    writeInput();
    // Before the run the output atom states its capacity, as LV2 asks: 131072 bytes less the 8 of
    // the atom header, so 131064. The plug-in replaces size and type when it writes a sequence.
    controlOut->atom.size = (uint32_t) (outputStorage.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
    controlOut->atom.type = urids.map (LV2_ATOM__Chunk);
    lilv_instance_run (instance, blockSize);
    return readOutput();
}

Lv2TestHost::SavedState Lv2TestHost::save()
{
    SavedState saved;
    // A C callback cannot capture, so the SavedState travels as the handle. The bytes are copied
    // because the plug-in's pointer need only hold during the call; a key stored twice keeps the
    // last value.
    const auto store = [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t flags)
    {
        const auto* bytes = static_cast<const char*> (value);
        static_cast<SavedState*> (handle)->properties[key] = { std::vector<char> (bytes, bytes + size), type, flags };
        return LV2_STATE_SUCCESS;
    };
    // A plug-in without the state interface gives an empty state here, while restore() answers
    // false.
    if (const auto* state = stateInterface())
        state->save (lilv_instance_get_handle (instance), store, &saved, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    return saved;
}

bool Lv2TestHost::restore (const SavedState& saved)
{
    // Null tells the plug-in that the key was not saved. Otherwise the pointer leads straight into
    // the saved state, which outlives the restore call.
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
    const auto* state = stateInterface();
    // The const_cast only fits the handle's type; the callback reads the state as const.
    return state != nullptr
        && state->restore (lilv_instance_get_handle (instance), retrieve, const_cast<SavedState*> (&saved), 0, features.data()) == LV2_STATE_SUCCESS;
}

const LV2_State_Interface* Lv2TestHost::stateInterface() const
{
    return static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
}

float Lv2TestHost::numberOf (const LilvNode* subject, const char* predicateUri, float fallback)
{
    LilvNode* predicate = lilv_new_uri (world.get(), predicateUri);
    LilvNode* value = lilv_world_get (world.get(), subject, predicate, nullptr);
    // Turtle writes 1 as an integer and 1.0 as a decimal, so both kinds are read. A missing value
    // or one of another type gives the fallback.
    const auto number = value != nullptr && lilv_node_is_float (value) ? lilv_node_as_float (value)
                      : value != nullptr && lilv_node_is_int (value)   ? (float) lilv_node_as_int (value)
                                                                       : fallback;
    lilv_node_free (value);
    lilv_node_free (predicate);
    return number;
}

void Lv2TestHost::readParameters()
{
    LilvNode* writable = lilv_new_uri (world.get(), LV2_PATCH__writable);
    LilvNodes* nodes = lilv_plugin_get_value (plugin, writable);
    LILV_FOREACH (nodes, i, nodes)
    {
        const auto* node = lilv_nodes_get (nodes, i);
        Parameter parameter { lilv_node_as_uri (node), numberOf (node, LV2_CORE__minimum, 0.0f), numberOf (node, LV2_CORE__maximum, 1.0f), 0.0f };
        // The default falls back to the minimum: a parameter stating only a minimum of 0.5 ranges
        // from 0.5 to 1 and starts at 0.5.
        parameter.defaultValue = numberOf (node, LV2_CORE__default, parameter.minimum);
        writableParameters.push_back (parameter);
    }
    lilv_nodes_free (nodes);
    lilv_node_free (writable);
}

void Lv2TestHost::connectPorts()
{
    LilvNode* audioClass = lilv_new_uri (world.get(), LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri (world.get(), LV2_CORE__ControlPort);
    LilvNode* inputClass = lilv_new_uri (world.get(), LV2_CORE__InputPort);
    LilvNode* atomClass = lilv_new_uri (world.get(), LV2_ATOM__AtomPort);
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // Sized once before the loop, since the plug-in keeps the address of each element; resizing
    // later would leave its ports pointing at freed memory.
    controls.assign (numPorts, 0.0f);
    std::vector<float> defaults (numPorts, 0.0f);
    // lilv gives NaN for a port that states no default, hence the check below.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
    audio.reserve (numPorts);

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto input = lilv_port_is_a (plugin, port, inputClass);
        if (lilv_port_is_a (plugin, port, audioClass))
            lilv_instance_connect_port (instance, index, audio.emplace_back (blockSize, 0.0f).data());
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            // The enabled and free-wheeling ports at their defaults: on, in real time.
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            auto& storage = input ? inputStorage : outputStorage;
            storage.assign (atomPortWords, 0);
            (input ? controlIn : controlOut) = reinterpret_cast<LV2_Atom_Sequence*> (storage.data());
            lilv_instance_connect_port (instance, index, storage.data());
        }
        else
            lilv_instance_connect_port (instance, index, nullptr);
    }

    for (auto* node : { audioClass, controlClass, inputClass, atomClass })
        lilv_node_free (node);
}

void Lv2TestHost::writeInput()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.mapFeature);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputStorage.data()), inputStorage.size() * sizeof (uint64_t));
    LV2_Atom_Forge_Frame sequence;
    // The head is written even when nothing is pending, so the plug-in finds a valid empty
    // sequence and not the last block's events.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    for (const auto& [property, value] : pending)
    {
        LV2_Atom_Forge_Frame object;
        // All changes fall on the block's first frame. One takes 72 bytes: 8 of time, 16 of object
        // header, and 24 each for property and value.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, property);
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        // Frames close innermost first: each object before the sequence that holds it.
        lv2_atom_forge_pop (&forge, &object);
    }
    lv2_atom_forge_pop (&forge, &sequence);
    // Each change is sent in one block only.
    pending.clear();
}

std::vector<Lv2TestHost::Report> Lv2TestHost::readOutput()
{
    std::vector<Report> reports;
    // Still the chunk type set by run() when the plug-in wrote no sequence, so there is nothing to
    // read.
    if (controlOut->atom.type != urids.map (LV2_ATOM__Sequence))
        return reports;

    const auto objectType = urids.map (LV2_ATOM__Object), patchSet = urids.map (LV2_PATCH__Set);
    const auto propertyKey = urids.map (LV2_PATCH__property), valueKey = urids.map (LV2_PATCH__value);
    const auto uridType = urids.map (LV2_ATOM__URID), floatType = urids.map (LV2_ATOM__Float);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
    LV2_ATOM_SEQUENCE_FOREACH (controlOut, event)
#pragma GCC diagnostic pop
    {
        // The size check comes before the cast, as otype lies in the object's body.
        if (event->body.type != objectType || event->body.size < sizeof (LV2_Atom_Object_Body))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != patchSet)
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // Finds the keys in whatever order they were written and leaves the pointer null for one
        // that is absent; the 0 ends the list.
        lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);
        // Added before the fields are checked, so a patch:Set without a readable property or a
        // float value still counts as a report, with that field left as it was initialised.
        auto& report = reports.emplace_back();
        if (property != nullptr && property->type == uridType)
            if (const auto* uri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body))
                report.uri = uri;
        if (value != nullptr && value->type == floatType)
            report.value = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
    return reports;
}
} // namespace brisolan::test
