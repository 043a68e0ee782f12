// brisolan_bench: the preset browser with a large library. 3000 presets in the 17 limiter groups (a third factory):
// reading the library from disk, building the preset table for a search text and a source filter, the
// browser's whole refresh (list plus all five tables), and one keystroke in the search field.

#include "presets/library/PresetListing.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/presets/PresetPanel.h"
#include "support/MessagePump.h"
#include "ui/presets/PresetTableBuilder.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int librarySize = 3000;

// The benchmarks build processors, which read and write the shared folder under the home folder: keep
// every one of them in a scratch home, never the user's.
struct ScratchHome
{
    ScratchHome()
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("brisolan_bench_home_" + juce::String (juce::Time::currentTimeMillis()));
};

const ScratchHome scratch;
const juce::File& scratchHome = scratch.folder;

const juce::StringArray words { "Warm", "Bright", "Club", "Broadcast", "Vocal", "Dense", "Gentle", "Loud", "Open", "Tight" };

const PresetLocations& library()
{
    static const PresetLocations locations = []
    {
        auto l = PresetLocations::underSharedDirectory (scratchHome.getChildFile ("library"));
        l.ensureDirectoriesExist();
        const auto groups = PresetDirectoryManager::getAllCategories();

        for (int i = 0; i < librarySize; ++i)
        {
            const auto group = i < librarySize / 2 ? juce::String ("FULL_STATE") : groups[(size_t) (i % (int) groups.size())];
            const auto factory = i % 3 == 0;
            const auto name = words[i % words.size()] + " " + words[(i / 7) % words.size()] + " " + juce::String (i);
            juce::XmlElement root ("Parameters");
            root.setAttribute ("name", name);
            root.setAttribute ("description", "");
            root.setAttribute ("category", group);
            root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
            root.setAttribute ("version", 1);
            root.writeTo (l.limiter.getDirectoryForGroup (group, factory).getChildFile (name.replace (" ", "_") + ".xml"));
        }

        return l;
    }();
    return locations;
}

void pump()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void listLibraryBenchmark (benchmark::State& state)
{
    const auto& locations = library();

    for (auto _ : state)
    {
        auto list = PresetListing::loadPresetList (locations);
        benchmark::DoNotOptimize (list.data());
    }

    state.counters["presets"] = (double) PresetListing::loadPresetList (locations).size();
}

void presetTableBenchmark (benchmark::State& state)
{
    const auto catalog = PresetListing::loadPresetList (library());
    PresetTableBuilder::Choice choice;
    choice.masterCategory = "LIMITER";
    choice.subcategory = "FULL_STATE";
    choice.searchText = state.range (0) != 0 ? "warm" : "";
    choice.source = (PresetTableBuilder::SourceFilter) state.range (1);
    size_t rows = 0;

    for (auto _ : state)
    {
        const auto table = PresetTableBuilder::presetRows (catalog, choice);
        rows = table.size();
        benchmark::DoNotOptimize (table.data());
    }

    state.counters["rows"] = (double) rows;
}

struct Browser
{
    Browser()
        : panel (processor.getParameterTree(), processor, library())
    {
        parent.setSize (1000, 600);
        parent.addAndMakeVisible (panel);
        panel.setBounds (parent.getLocalBounds());
        panel.show();
        pump();
    }

    IXENLimiterAudioProcessor processor;
    juce::Component parent;
    PresetPanel panel;
};

void browserRefreshBenchmark (benchmark::State& state)
{
    Browser browser;

    for (auto _ : state)
    {
        browser.panel.refreshPresetList();
        pump();
    }

    state.counters["table3_rows"] = (double) browser.panel.getRows (3).size();
}

void searchKeystrokeBenchmark (benchmark::State& state)
{
    Browser browser;
    const juce::String typed = "warm club";
    int i = 0;

    for (auto _ : state)
    {
        browser.panel.filterPresets (typed.substring (0, 1 + (i++ % typed.length())));
        pump();
    }
}
} // namespace

BENCHMARK (listLibraryBenchmark)->Unit (benchmark::kMillisecond);
BENCHMARK (presetTableBenchmark)->ArgNames ({ "search", "source" })->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 1, 2 })->Unit (benchmark::kMicrosecond);
BENCHMARK (browserRefreshBenchmark)->Unit (benchmark::kMillisecond);
BENCHMARK (searchKeystrokeBenchmark)->Unit (benchmark::kMicrosecond);
