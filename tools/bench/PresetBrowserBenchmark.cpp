// brisolan_bench: the preset browser with a large library of 20, 2,000 and 20,000 user presets in the 17
// limiter groups (half of them full-state presets, each file a full-state preset as the program writes it): reading the library from disk, building the preset table
// for a search text and a source filter, the browser's start (built as the editor builds it, nothing read
// before), one open of the browser and its whole refresh (list plus all five tables) with the library read,
// one keystroke in the search field, and one save of a full-state preset over an existing one.

#include "presets/library/PresetListing.h"
#include "presets/library/PresetSaver.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/presets/PresetPanel.h"
#include "support/MessagePump.h"
#include "ui/presets/PresetTableBuilder.h"

#if __has_include("presets/library/PresetFileCache.h")
#include "presets/library/PresetFileCache.h"
#define BRISOLAN_BENCH_PRESET_FILE_CACHE 1
#endif

#include <benchmark/benchmark.h>

#include <map>

namespace
{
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

// A full-state preset as the program writes it, every parameter in it: the library's files are copies of it.
std::unique_ptr<juce::XmlElement> writtenPreset()
{
    IXENLimiterAudioProcessor processor;
    const auto locations = PresetLocations::underSharedDirectory (scratchHome.getChildFile ("model"));
    locations.ensureDirectoriesExist();
    juce::File written;
    PresetSaver::save ({ "Model", "FULL_STATE", "", true }, processor.getParameterTree(), locations, {},
                       [&written] (const PresetSaver::Outcome& outcome) { written = outcome.result.file; });
    auto root = juce::parseXML (written);
    jassert (root != nullptr);
    return root;
}

PresetLocations makeLibrary (int size)
{
    auto l = PresetLocations::underSharedDirectory (scratchHome.getChildFile ("library_" + juce::String (size)));
    l.ensureDirectoriesExist();
    const auto groups = PresetDirectoryManager::getAllCategories();
    static const auto model = writtenPreset();

    for (int i = 0; i < size; ++i)
    {
        const auto group = i < size / 2 ? juce::String ("FULL_STATE") : groups[(size_t) (i % (int) groups.size())];
        const auto name = words[i % words.size()] + " " + words[(i / 7) % words.size()] + " " + juce::String (i);
        auto root = *model;
        root.setAttribute ("name", name);
        root.setAttribute ("description", "");
        root.setAttribute ("category", group);
        root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
        root.setAttribute ("version", 1);
        root.writeTo (l.limiter.getDirectoryForGroup (group, false).getChildFile (name.replace (" ", "_") + ".xml"));
    }
    return l;
}

const PresetLocations& library (int size)
{
    static std::map<int, PresetLocations> made;
    if (const auto found = made.find (size); found != made.end())
        return found->second;
    return made.emplace (size, makeLibrary (size)).first->second;
}

void forgetWhatWasRead()
{
#if BRISOLAN_BENCH_PRESET_FILE_CACHE
    PresetFileCache::shared().clear();
#endif
}

void pump()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void listLibraryBenchmark (benchmark::State& state)
{
    const auto& locations = library ((int) state.range (0));

    for (auto _ : state)
    {
        auto list = PresetListing::loadPresetList (locations);
        benchmark::DoNotOptimize (list.data());
    }

    state.counters["presets"] = (double) PresetListing::loadPresetList (locations).size();
}

void presetTableBenchmark (benchmark::State& state)
{
    const auto catalog = PresetListing::loadPresetList (library ((int) state.range (0)));
    PresetTableBuilder::Choice choice;
    choice.masterCategory = "LIMITER";
    choice.subcategory = "FULL_STATE";
    choice.searchText = state.range (1) != 0 ? "warm" : "";
    choice.source = (PresetTableBuilder::SourceFilter) state.range (2);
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
    explicit Browser (int size, bool waitForLibrary = true)
        : panel (processor.getParameterTree(), processor, library (size))
    {
        parent.setSize (1000, 600);
        parent.addAndMakeVisible (panel);
        panel.setBounds (parent.getLocalBounds());
        if (waitForLibrary)
            waitUntilRead();
    }

    void waitUntilRead()
    {
        pump();
#if BRISOLAN_BENCH_PRESET_FILE_CACHE
        while (panel.isReadingLibrary())
        {
            juce::Thread::sleep (1);
            pump();
        }
#endif
    }

    void open()
    {
        panel.show();
        pump();
    }

    IXENLimiterAudioProcessor processor;
    juce::Component parent;
    PresetPanel panel;
};

// What the editor's construction pays for its browser, with nothing of the library read before.
void browserStartBenchmark (benchmark::State& state)
{
    IXENLimiterAudioProcessor processor;
    const auto& locations = library ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        forgetWhatWasRead();
        state.ResumeTiming();
        auto panel = std::make_unique<PresetPanel> (processor.getParameterTree(), processor, locations);
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        panel.reset();
        pump();
        state.ResumeTiming();
    }
}

// One open of the browser after the first, its tables filled when the call returns.
void browserOpenBenchmark (benchmark::State& state)
{
    Browser browser ((int) state.range (0));
    browser.open();

    for (auto _ : state)
    {
        state.PauseTiming();
        browser.panel.hide();
        browser.panel.setVisible (false);
        pump();
        state.ResumeTiming();
        browser.open();
    }

    state.counters["table3_rows"] = (double) browser.panel.getRows (3).size();
}

void browserRefreshBenchmark (benchmark::State& state)
{
    Browser browser ((int) state.range (0));
    browser.open();

    for (auto _ : state)
    {
        browser.panel.refreshPresetList();
        pump();
    }

    state.counters["table3_rows"] = (double) browser.panel.getRows (3).size();
}

void searchKeystrokeBenchmark (benchmark::State& state)
{
    Browser browser ((int) state.range (0));
    browser.open();
    const juce::String typed = "warm club";
    int i = 0;

    for (auto _ : state)
    {
        browser.panel.filterPresets (typed.substring (0, 1 + (i++ % typed.length())));
        pump();
    }
}

// A full-state save over the preset of the same name, the library already listed once (the browser was open).
void presetSaveBenchmark (benchmark::State& state)
{
    IXENLimiterAudioProcessor processor;
    const auto& locations = library ((int) state.range (0));
    PresetListing::loadPresetList (locations);
    const PresetSaver::Request request { "Bench Save", "FULL_STATE", "", true };
    const auto overwrite = [] (const juce::String&, PresetSaver::Kind, std::function<void (bool)> answer) { answer (true); };
    bool saved = true;

    for (auto _ : state)
        PresetSaver::save (request, processor.getParameterTree(), locations, overwrite,
                           [&saved] (const PresetSaver::Outcome& outcome) { saved = saved && outcome.succeeded(); });

    state.counters["saved"] = saved ? 1.0 : 0.0;
}

void librarySizes (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName ("presets");
    for (const auto size : { 20, 2000, 20000 })
        benchmark->Arg (size);
}
} // namespace

BENCHMARK (listLibraryBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (presetTableBenchmark)->ArgNames ({ "presets", "search", "source" })->Args ({ 20000, 0, 0 })->Args ({ 20000, 1, 0 })->Args ({ 20000, 1, 2 })->Unit (benchmark::kMicrosecond);
BENCHMARK (browserStartBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (browserOpenBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (browserRefreshBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (searchKeystrokeBenchmark)->Apply (librarySizes)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetSaveBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
