// The built LV2 bundle in a host of the test's own (lilv, no audio device): a parameter the plug-in changes
// by itself reaches the host as a patch:Set in the control output, and blocks in which nothing changed
// report nothing.
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;
// A starvation net, not a figure the plug-in is held to: its message thread returns the reset within
// a few of its 30 ms rounds on any machine.
constexpr auto givesUpAfter = std::chrono::seconds (30);

struct UriMap
{
    std::vector<std::string> uris;

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UriMap*> (handle);
        for (size_t i = 0; i < self.uris.size(); ++i)
            if (self.uris[i] == uri)
                return (LV2_URID) (i + 1);
        self.uris.emplace_back (uri);
        return (LV2_URID) self.uris.size();
    }

    static const char* unmap (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        auto& self = *static_cast<UriMap*> (handle);
        return urid >= 1 && urid <= self.uris.size() ? self.uris[urid - 1].c_str() : nullptr;
    }
};

// One instance of the bundle with its ports connected: stereo audio, the control input and output.
class Lv2Instance
{
public:
    Lv2Instance()
    {
        world = lilv_world_new();
        auto* bundle = lilv_new_file_uri (world, nullptr, (std::string (brisolan::test::lv2BundleDirectory()) + "/").c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);

        auto* uri = lilv_new_uri (world, BRISOLAN_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        if (plugin == nullptr)
            return;

        const LV2_URID intType = map (LV2_ATOM__Int);
        const LV2_URID floatType = map (LV2_ATOM__Float);
        options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
                    { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
                    { LV2_OPTIONS_INSTANCE, 0, map ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType, &floatRate },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        features = { { LV2_URID__map, &mapFeature }, { LV2_URID__unmap, &unmapFeature },
                     { LV2_OPTIONS__options, options.data() }, { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
        featureList = { &features[0], &features[1], &features[2], &features[3], nullptr };

        instance = lilv_plugin_instantiate (plugin, rate, featureList.data());
        if (instance == nullptr)
            return;

        connectPorts();
        lilv_instance_activate (instance);
    }

    ~Lv2Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        lilv_world_free (world);
    }

    bool isReady() const { return instance != nullptr && controlIn != nullptr && controlOut != nullptr; }

    LV2_URID map (const char* uri) { return UriMap::map (&uriMap, uri); }

    // One block; `set` a parameter (by id) to a value with a patch:Set first. Gives the patch:Set values the
    // plug-in reported, by parameter URI.
    std::vector<std::pair<std::string, float>> run (const char* setId = nullptr, float value = 0.0f)
    {
        writeInput (setId, value);
        std::memset (controlOut, 0, sizeof (outputStorage));
        controlOut->atom.size = (uint32_t) (sizeof (outputStorage) - sizeof (LV2_Atom));
        controlOut->atom.type = map (LV2_ATOM__Chunk);
        lilv_instance_run (instance, blockSize);
        return readReports();
    }

    std::string parameterUri (const char* id) const { return std::string (BRISOLAN_LV2_URI) + ":" + id; }

private:
    void connectPorts()
    {
        auto* audioClass = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
        auto* inputClass = lilv_new_uri (world, LILV_URI_INPUT_PORT);
        auto* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);

        for (uint32_t p = 0; p < lilv_plugin_get_num_ports (plugin); ++p)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, p);
            const auto input = lilv_port_is_a (plugin, port, inputClass);
            if (lilv_port_is_a (plugin, port, audioClass))
                lilv_instance_connect_port (instance, p, audio[(size_t) (audioPorts++ % 4)].data());
            else if (lilv_port_is_a (plugin, port, atomClass))
            {
                auto* storage = input ? inputStorage : outputStorage;
                lilv_instance_connect_port (instance, p, storage);
                (input ? controlIn : controlOut) = reinterpret_cast<LV2_Atom_Sequence*> (storage);
            }
            else
                lilv_instance_connect_port (instance, p, &spareControl);
        }

        for (auto* node : { audioClass, inputClass, atomClass })
            lilv_node_free (node);
    }

    // The input sequence, empty or with one patch:Set of a float, written by hand (the SDK's forge is not
    // needed for one event).
    void writeInput (const char* setId, float value)
    {
        std::memset (inputStorage, 0, sizeof (inputStorage));
        controlIn->atom.type = map (LV2_ATOM__Sequence);
        controlIn->atom.size = sizeof (LV2_Atom_Sequence_Body);
        if (setId == nullptr)
            return;

        struct Property
        {
            LV2_Atom_Property_Body head;
            uint32_t body, pad;
        };
        struct SetEvent
        {
            LV2_Atom_Event event;
            LV2_Atom_Object_Body object;
            Property property, value;
        };
        static_assert (sizeof (Property) == 24 && sizeof (SetEvent) == 16 + 8 + 2 * 24);

        SetEvent set {};
        set.event.time.frames = 0;
        set.event.body = { (uint32_t) (sizeof (SetEvent) - sizeof (LV2_Atom_Event)), map (LV2_ATOM__Object) };
        set.object = { 0, map (LV2_PATCH__Set) };
        set.property.head = { map (LV2_PATCH__property), 0, { sizeof (uint32_t), map (LV2_ATOM__URID) } };
        set.property.body = map (parameterUri (setId).c_str());
        set.value.head = { map (LV2_PATCH__value), 0, { sizeof (float), map (LV2_ATOM__Float) } };
        std::memcpy (&set.value.body, &value, sizeof value);

        std::memcpy (inputStorage + sizeof (LV2_Atom_Sequence), &set, sizeof set);
        controlIn->atom.size += (uint32_t) sizeof set;
    }

    // The events of the output sequence, and of each patch:Set its property and value, walked by hand: each
    // event and each property is padded to eight bytes.
    static uint32_t padded (uint32_t size) { return (size + 7u) & ~7u; }

    std::vector<std::pair<std::string, float>> readReports()
    {
        std::vector<std::pair<std::string, float>> reports;
        if (controlOut->atom.type != map (LV2_ATOM__Sequence))
            return reports;

        const auto* bytes = reinterpret_cast<const uint8_t*> (&controlOut->body);
        const auto end = controlOut->atom.size;
        for (uint32_t at = sizeof (LV2_Atom_Sequence_Body); at + sizeof (LV2_Atom_Event) <= end;)
        {
            const auto* event = reinterpret_cast<const LV2_Atom_Event*> (bytes + at);
            at += padded ((uint32_t) sizeof (LV2_Atom_Event) + event->body.size);
            if (event->body.type != map (LV2_ATOM__Object) || event->body.size < sizeof (LV2_Atom_Object_Body))
                continue;

            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != map (LV2_PATCH__Set))
                continue;

            const auto* properties = reinterpret_cast<const uint8_t*> (&object->body);
            std::string name;
            auto value = -1.0f;
            for (uint32_t p = sizeof (LV2_Atom_Object_Body); p + sizeof (LV2_Atom_Property_Body) <= object->atom.size;)
            {
                const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*> (properties + p);
                p += padded ((uint32_t) sizeof (LV2_Atom_Property_Body) + property->value.size);
                const auto* body = reinterpret_cast<const uint8_t*> (&property->value) + sizeof (LV2_Atom);
                if (property->key == map (LV2_PATCH__property) && property->value.type == map (LV2_ATOM__URID))
                {
                    LV2_URID urid = 0;
                    std::memcpy (&urid, body, sizeof urid);
                    const auto* uri = UriMap::unmap (&uriMap, urid);
                    name = uri != nullptr ? uri : "";
                }
                else if (property->key == map (LV2_PATCH__value) && property->value.type == map (LV2_ATOM__Float))
                {
                    std::memcpy (&value, body, sizeof value);
                }
            }
            reports.emplace_back (name, value);
        }
        return reports;
    }

    UriMap uriMap;
    LV2_URID_Map mapFeature { &uriMap, UriMap::map };
    LV2_URID_Unmap unmapFeature { &uriMap, UriMap::unmap };
    int32_t block = blockSize;
    float floatRate = (float) rate;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featureList;

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;

    std::array<std::vector<float>, 4> audio { std::vector<float> (blockSize), std::vector<float> (blockSize),
                                              std::vector<float> (blockSize), std::vector<float> (blockSize) };
    int audioPorts = 0;
    float spareControl = 0.0f;
    alignas (8) uint8_t inputStorage[8192] {};
    alignas (8) uint8_t outputStorage[65536] {};
    LV2_Atom_Sequence* controlIn = nullptr;
    LV2_Atom_Sequence* controlOut = nullptr;
};
} // namespace

TEST (Lv2ParameterReports, APlugInSideChangeReachesTheHostAndQuietBlocksReportNothing)
{
    Lv2Instance lv2;
    ASSERT_TRUE (lv2.isReady());

    // The first blocks may report the values the instance started with; then nothing moves.
    for (int i = 0; i < 20; ++i)
        lv2.run();
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (lv2.run().empty()) << "block " << i << " reported a change no one made";

    // The host's own setting is not echoed back; the plug-in returns "force_reset" to off by itself.
    lv2.run ("force_reset", 1.0f);
    const auto started = std::chrono::steady_clock::now();
    auto returned = false;
    while (! returned && std::chrono::steady_clock::now() - started < givesUpAfter)
    {
        for (const auto& [uri, value] : lv2.run())
            returned = returned || (uri == lv2.parameterUri ("force_reset") && value == 0.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    EXPECT_TRUE (returned) << "the plug-in's return of force_reset to off never reached the host";

    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (lv2.run().empty()) << "block " << i << " after the report repeated it";
}
