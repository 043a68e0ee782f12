#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brisolan::test
{
// The built LV2 bundle in a host of the tests' own on lilv, with no audio device: one instance with stereo audio,
// its control ports at their defaults and the control input and output atom sequences connected. The host
// sends patch:Set messages, reads the plug-in's patch:Set reports and saves and restores the plug-in's state
// through its state interface, all on the calling thread.
class Lv2TestHost
{
public:
    static constexpr uint32_t blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    // A parameter as the bundle's description gives it.
    struct Parameter
    {
        std::string uri;
        float minimum = 0, maximum = 1, defaultValue = 0;
    };

    // One patch:Set the plug-in sent; no value when it carried none as a float.
    struct Report
    {
        std::string uri;
        std::optional<float> value;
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

        // The same properties with the same values and types; the flags are the host's business.
        bool operator== (const SavedState& other) const;
    };

    Lv2TestHost();
    ~Lv2TestHost();
    Lv2TestHost (const Lv2TestHost&) = delete;
    Lv2TestHost& operator= (const Lv2TestHost&) = delete;

    bool isRunning() const { return instance != nullptr && controlIn != nullptr && controlOut != nullptr; }
    std::string describe() const;

    const std::vector<Parameter>& parameters() const { return writableParameters; }
    // The URI of the parameter with the given id.
    static std::string parameterUri (const char* id);

    // Queues a patch:Set of a parameter (by URI) for the start of the next block, as a host does for a user's edit.
    void send (const std::string& uri, float value);
    // One block; the patch:Set reports the plug-in wrote in it, in order.
    std::vector<Report> run();

    SavedState save();
    // Restores between blocks, on the thread that runs the plug-in, as hosts without a worker for it do.
    bool restore (const SavedState& saved);

private:
    class UridMap
    {
    public:
        LV2_URID map (const char* uri);
        const char* unmap (LV2_URID urid) const;

        LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridMap*> (self)->map (uri); } };
        LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle self, LV2_URID urid) { return static_cast<UridMap*> (self)->unmap (urid); } };

    private:
        std::map<std::string, LV2_URID> ids;
        std::vector<std::string> uris;
    };

    struct WorldFree
    {
        void operator() (LilvWorld* world) const { lilv_world_free (world); }
    };

    void readParameters();
    float numberOf (const LilvNode* subject, const char* predicateUri, float fallback);
    void connectPorts();
    void writeInput();
    std::vector<Report> readOutput();
    const LV2_State_Interface* stateInterface() const;

    std::unique_ptr<LilvWorld, WorldFree> world { lilv_world_new() };
    UridMap urids;
    const int32_t maxBlock = (int32_t) blockSize;
    const float rate = (float) sampleRate;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStorage;
    std::vector<const LV2_Feature*> features;

    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<Parameter> writableParameters;
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> inputStorage, outputStorage;
    LV2_Atom_Sequence* controlIn = nullptr;
    LV2_Atom_Sequence* controlOut = nullptr;
    std::vector<std::pair<LV2_URID, float>> pending;
};
} // namespace brisolan::test
