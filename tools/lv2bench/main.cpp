// brisolan_lv2bench: the cost of an LV2 plug-in's run() as a host would call it. Runs one instance over a
// generated stereo pink noise buffer (48 kHz unless told) in blocks of the given size and prints one line:
// ns per sample and channel and ns per block, of the fastest of a few passes after one untimed pass.
// With --memory it times nothing: it makes the given number of instances, runs each for ten blocks and
// prints the process's resident memory before the first and after the last.
//
//   brisolan_lv2bench [--block N] [--seconds S] [--passes P] [--rate R] [--set symbol=value]...
//                     [--memory [--instances N]] <plugin URI>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Options
{
    std::string uri;
    std::map<std::string, float> settings;
    int block = 512, passes = 5, instances = 1;
    double seconds = 10.0, rate = 48000.0;
    bool memory = false;
};

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "brisolan_lv2bench: %s\n", message.c_str());
    std::exit (2);
}

Options parseArguments (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const auto next = [&]
        {
            if (i + 1 >= argc)
                fail ("missing value after " + arg);
            return std::string (argv[++i]);
        };

        if (arg == "--block")
            options.block = std::atoi (next().c_str());
        else if (arg == "--passes")
            options.passes = std::max (1, std::atoi (next().c_str()));
        else if (arg == "--seconds")
            options.seconds = std::atof (next().c_str());
        else if (arg == "--rate")
            options.rate = std::atof (next().c_str());
        else if (arg == "--memory")
            options.memory = true;
        else if (arg == "--instances")
            options.instances = std::max (1, std::atoi (next().c_str()));
        else if (arg == "--set")
        {
            const auto assignment = next();
            const auto equals = assignment.find ('=');
            if (equals == std::string::npos)
                fail ("--set wants symbol=value, got " + assignment);
            options.settings[assignment.substr (0, equals)] = std::strtof (assignment.c_str() + equals + 1, nullptr);
        }
        else if (arg.rfind ("--", 0) == 0)
            fail ("unknown option " + arg);
        else
            options.uri = arg;
    }

    if (options.uri.empty())
        fail ("usage: brisolan_lv2bench [--block N] [--seconds S] [--passes P] [--rate R] [--set symbol=value]... [--memory [--instances N]] <plugin URI>");
    if (options.block < 1 || options.block > 8192)
        fail ("block size out of range");
    if (! (options.seconds > 0.0 && options.rate > 0.0))
        fail ("length and rate must be positive");
    return options;
}

// Pink noise (a sum of three one-pole filtered white noises), about -12 dBFS RMS.
std::vector<float> makePinkNoise (size_t numFrames, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> white (-1.0f, 1.0f);
    std::vector<float> samples (numFrames);
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    for (auto& s : samples)
    {
        const auto w = white (random);
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        s = 0.25f * (b0 + b1 + b2 + w * 0.1848f);
    }
    return samples;
}

// The process's resident set in kB, from the kernel's status of it.
long residentKilobytes()
{
    std::FILE* status = std::fopen ("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets (line, sizeof line, status) != nullptr)
        if (std::strncmp (line, "VmRSS:", 6) == 0)
            kilobytes = std::atol (line + 6);
    std::fclose (status);
    return kilobytes;
}

// The host's call of the plug-in, in a function of its own: an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect=*runPlugin*).
[[gnu::noinline]] void runPlugin (LilvInstance* instance, uint32_t numFrames)
{
    lilv_instance_run (instance, numFrames);
}

// The URI map the plug-ins ask for: a URI's id is its place in the list, from 1.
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

// An atom sequence port's buffer: an empty sequence for inputs, free space for outputs, reset every block.
struct AtomPort
{
    uint32_t index = 0;
    bool input = true;
    std::vector<uint64_t> storage = std::vector<uint64_t> (1024);

    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (storage.data()); }

    void reset (LV2_URID sequenceType, LV2_URID chunkType)
    {
        sequence()->atom.size = input ? (uint32_t) sizeof (LV2_Atom_Sequence_Body)
                                      : (uint32_t) (storage.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
        sequence()->atom.type = input ? sequenceType : chunkType;
        sequence()->body.unit = 0;
        sequence()->body.pad = 0;
    }
};
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseArguments (argc, argv);

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    LilvNode* uriNode = lilv_new_uri (world, options.uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
    if (plugin == nullptr)
        fail ("no plug-in " + options.uri);

    UriMap uriMap;
    LV2_URID_Map mapFeature { &uriMap, UriMap::map };
    LV2_URID_Unmap unmapFeature { &uriMap, UriMap::unmap };
    const auto block = (int32_t) options.block;
    const float rate = (float) options.rate;
    const LV2_URID intType = UriMap::map (&uriMap, LV2_ATOM__Int), floatType = UriMap::map (&uriMap, LV2_ATOM__Float);
    const LV2_Options_Option optionList[] = {
        { LV2_OPTIONS_INSTANCE, 0, UriMap::map (&uriMap, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, UriMap::map (&uriMap, LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, UriMap::map (&uriMap, LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, UriMap::map (&uriMap, "http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType, &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapF { LV2_URID__map, &mapFeature }, unmapF { LV2_URID__unmap, &unmapFeature };
    const LV2_Feature optionsF { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (optionList) };
    const LV2_Feature boundedF { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapF, &unmapF, &optionsF, &boundedF, nullptr };

    LilvNode* audioClass = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
    LilvNode* controlClass = lilv_new_uri (world, LILV_URI_CONTROL_PORT);
    LilvNode* inputClass = lilv_new_uri (world, LILV_URI_INPUT_PORT);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    const LV2_URID sequenceType = UriMap::map (&uriMap, LV2_ATOM__Sequence), chunkType = UriMap::map (&uriMap, LV2_ATOM__Chunk);

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> defaults (numPorts, 0.0f);
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    // One instance with its ports connected to buffers of its own.
    struct Instance
    {
        LilvInstance* plugin = nullptr;
        std::vector<float> controls;
        std::vector<float*> audioInputs, audioOutputs;
        std::vector<AtomPort> atomPorts;
        std::vector<std::vector<float>> audioBuffers;
    };

    const auto makeInstance = [&]
    {
        auto made = std::make_unique<Instance>();
        made->plugin = lilv_plugin_instantiate (plugin, options.rate, features);
        if (made->plugin == nullptr)
            fail ("the plug-in did not instantiate");

        made->controls.assign (numPorts, 0.0f);
        made->audioBuffers.reserve (numPorts);

        for (uint32_t p = 0; p < numPorts; ++p)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
            const bool input = lilv_port_is_a (plugin, port, inputClass);

            if (lilv_port_is_a (plugin, port, audioClass))
            {
                auto& buffer = made->audioBuffers.emplace_back ((size_t) options.block);
                lilv_instance_connect_port (made->plugin, p, buffer.data());
                (input ? made->audioInputs : made->audioOutputs).push_back (buffer.data());
            }
            else if (lilv_port_is_a (plugin, port, controlClass))
            {
                const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
                const auto set = options.settings.find (symbol);
                made->controls[p] = set != options.settings.end() ? set->second : (std::isnan (defaults[p]) ? 0.0f : defaults[p]);
                lilv_instance_connect_port (made->plugin, p, &made->controls[p]);
            }
            else if (lilv_port_is_a (plugin, port, atomClass))
            {
                made->atomPorts.push_back ({ p, input });
            }
            else
            {
                lilv_instance_connect_port (made->plugin, p, nullptr);
            }
        }

        for (auto& atom : made->atomPorts)
        {
            atom.reset (sequenceType, chunkType);
            lilv_instance_connect_port (made->plugin, atom.index, atom.sequence());
        }

        if (made->audioInputs.size() != 2 || made->audioOutputs.size() != 2)
            fail ("the plug-in is not stereo in and out");
        return made;
    };

    const auto numFrames = (size_t) (options.seconds * options.rate) / (size_t) options.block * (size_t) options.block;
    const std::vector<float> programme[2] = { makePinkNoise (numFrames, 1), makePinkNoise (numFrames, 2) };

    // The copy-in of a block is a host's work too.
    const auto runBlock = [&] (Instance& instance, size_t start)
    {
        for (int c = 0; c < 2; ++c)
            std::memcpy (instance.audioInputs[(size_t) c], programme[c].data() + start, sizeof (float) * (size_t) options.block);
        for (auto& atom : instance.atomPorts)
            atom.reset (sequenceType, chunkType);
        runPlugin (instance.plugin, (uint32_t) options.block);
    };

    const auto freeInstance = [] (Instance& instance)
    {
        lilv_instance_deactivate (instance.plugin);
        lilv_instance_free (instance.plugin);
    };

    if (options.memory)
    {
        const auto before = residentKilobytes();
        std::vector<std::unique_ptr<Instance>> instances;
        for (int i = 0; i < options.instances; ++i)
        {
            auto& instance = *instances.emplace_back (makeInstance());
            lilv_instance_activate (instance.plugin);
            for (size_t b = 0; b < 10 && b * (size_t) options.block < numFrames; ++b)
                runBlock (instance, b * (size_t) options.block);
        }
        const auto after = residentKilobytes();
        std::printf ("%s rate %.0f, %d instance(s): resident %.1f MB before, %.1f MB after, %.1f MB per instance\n",
                     options.uri.c_str(), options.rate, options.instances, before / 1024.0, after / 1024.0,
                     (after - before) / 1024.0 / options.instances);
        for (auto& instance : instances)
            freeInstance (*instance);
    }
    else
    {
        auto instance = makeInstance();
        lilv_instance_activate (instance->plugin);

        // One pass over the buffer, timed whole: a clock read per block would weigh on small blocks. The
        // fastest of a few passes is the least disturbed by other load.
        const auto runPass = [&]
        {
            const auto began = std::chrono::steady_clock::now();
            for (size_t start = 0; start < numFrames; start += (size_t) options.block)
                runBlock (*instance, start);
            return std::chrono::steady_clock::now() - began;
        };

        runPass();   // warm caches and let the plug-in settle
        auto elapsed = runPass();
        for (int pass = 1; pass < options.passes; ++pass)
            elapsed = std::min (elapsed, runPass());

        freeInstance (*instance);

        const auto ns = (double) elapsed.count();
        std::printf ("%s block %d: %.2f ns per sample and channel, %.1f ns per block\n", options.uri.c_str(), options.block,
                     ns / ((double) numFrames * 2.0), ns / ((double) numFrames / options.block));
    }

    for (auto* node : { uriNode, audioClass, controlClass, inputClass, atomClass })
        lilv_node_free (node);
    lilv_world_free (world);
    return 0;
}
