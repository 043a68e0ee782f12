// brisolan_bench: the preset browser with a large library of 20, 2,000 and 20,000 user presets in the 17
// limiter groups (half of them full-state presets, each file a full-state preset as the program writes it): reading the library from disk, building the preset table
// for a search text and a source filter, the browser's start (built as the editor builds it, nothing read
// before), one open of the browser and its whole refresh (list plus all five tables) with the library read,
// one keystroke in the search field, and one save of a full-state preset over an existing one.
// The whole editor's start as a new process of the application has it (nothing of the library read), first
// with no preset current, then as the second start after a load (the state names the preset loaded last),
// the first preset load after a first start and a later one, also over a library of 5,000 presets of which
// one in ten is damaged (cut short, about 10 MB of them).

#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetFolderListing.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetSaver.h"
#include "presets/library/PresetTracking.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/editor/MasterEditor.h"
#include "ui/presets/PresetLoadHooks.h"
#include "ui/presets/PresetPanel.h"
#include "support/MessagePump.h"
#include "support/X11TestDisplay.h"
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

// A library's own home: the editor finds it where the program looks, under the home folder.
juce::File homeOf (int size, int damagedEvery)
{
    return scratchHome.getChildFile ("home_" + juce::String (size) + (damagedEvery > 0 ? "_damaged" : ""));
}

PresetLocations makeLibrary (int size, int damagedEvery)
{
    auto l = PresetLocations::underSharedDirectory (homeOf (size, damagedEvery).getChildFile ("Music/brisolan/shared"));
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
        const auto file = l.limiter.getDirectoryForGroup (group, false).getChildFile (name.replace (" ", "_") + ".xml");

        // A damaged file: a preset twice over, cut off inside an element (some 20 kB).
        if (damagedEvery > 0 && i % damagedEvery == damagedEvery - 1)
        {
            const auto text = root.toString();
            file.replaceWithText ((text + text).substring (0, text.length() * 3 / 2));
        }
        else
        {
            root.writeTo (file);
        }
    }
    return l;
}

const PresetLocations& library (int size, int damagedEvery = 0)
{
    static std::map<std::pair<int, int>, PresetLocations> made;
    const auto key = std::make_pair (size, damagedEvery);
    if (const auto found = made.find (key); found != made.end())
        return found->second;
    return made.emplace (key, makeLibrary (size, damagedEvery)).first->second;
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

// The editor of a new process of the application over one library: the program's folders are that
// library's, nothing of it has been read, and the state is the one saved at the last quit.
struct ApplicationStart
{
    ApplicationStart (int size, int damagedEvery, bool presetLoadedBefore)
        : locations (library (size, damagedEvery))
    {
        setenv ("HOME", homeOf (size, damagedEvery).getFullPathName().toRawUTF8(), 1);
        PresetDirectoryManager::resetInstance();
        forgetWhatWasRead();
        processor = std::make_unique<IXENLimiterAudioProcessor>();

        if (presetLoadedBefore)
        {
            const auto file = firstFullStatePreset();
            PresetTracking::markCurrent (processor->getParameterTree().state, PresetFolderListing::displayNameFor (file), "FULL_STATE", file);
        }
    }

    ~ApplicationStart()
    {
        editor.reset();
        pump();
        processor.reset();
        setenv ("HOME", scratchHome.getFullPathName().toRawUTF8(), 1);
        PresetDirectoryManager::resetInstance();
    }

    juce::File firstFullStatePreset (int index = 0) const
    {
        auto files = locations.limiter.getDirectoryForGroup ("FULL_STATE", false).findChildFiles (juce::File::findFiles, false, "*.xml");
        files.sort();
        return files[index % files.size()];
    }

    // Until the window could show: the editor built, on the desktop and painted once, what it posted run.
    void openWindow()
    {
        brisolan::test::prepareX11ForWindows();
        editor.reset (dynamic_cast<MasterEditor*> (processor->createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        benchmark::DoNotOptimize (editor->createComponentSnapshot (editor->getLocalBounds(), false));
        brisolan::test::pumpQueue (2);
    }

    // A full-state load from the browser, as a click on LOAD makes it.
    bool load (int index)
    {
        const auto file = firstFullStatePreset (index);
        const auto hooks = PresetLoadHooks::forProcessor (*processor);
        const auto loaded = PresetLoader::load ({ file, "FULL_STATE", PresetFolderListing::displayNameFor (file), false },
                                                processor->getParameterTree(), hooks).success;
        brisolan::test::pumpQueue (2);
        return loaded;
    }

    const PresetLocations& locations;
    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<MasterEditor> editor;
};

// args: presets, damaged (one in that many files, 0 none), preset (whether one was loaded before the quit).
void applicationStartBenchmark (benchmark::State& state)
{
    const auto size = (int) state.range (0), damagedEvery = (int) state.range (1);
    const auto presetLoadedBefore = state.range (2) != 0;

    std::unique_ptr<ApplicationStart> start;

    for (auto _ : state)
    {
        state.PauseTiming();
        start.reset();
        start = std::make_unique<ApplicationStart> (size, damagedEvery, presetLoadedBefore);
        state.ResumeTiming();
        start->openWindow();
    }
}

// args: presets, damaged, load (0 the first after a start with no preset current, 1 a later one).
void presetLoadBenchmark (benchmark::State& state)
{
    const auto size = (int) state.range (0), damagedEvery = (int) state.range (1);
    const auto later = state.range (2) != 0;
    bool loaded = true;
    int index = 1;

    std::unique_ptr<ApplicationStart> start;

    for (auto _ : state)
    {
        state.PauseTiming();
        start.reset();
        start = std::make_unique<ApplicationStart> (size, damagedEvery, false);
        start->openWindow();
        if (later)
            loaded = start->load (index++) && loaded;
        state.ResumeTiming();
        loaded = start->load (index++) && loaded;
    }

    state.counters["loaded"] = loaded ? 1.0 : 0.0;
}

void librarySizes (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName ("presets");
    for (const auto size : { 20, 2000, 20000 })
        benchmark->Arg (size);
}

// Each library size and the damaged library, with the third argument off and on.
void libraryCases (benchmark::internal::Benchmark* benchmark, const char* third)
{
    benchmark->ArgNames ({ "presets", "damaged", third });
    for (const auto on : { 0, 1 })
    {
        for (const auto size : { 20, 2000, 20000 })
            benchmark->Args ({ size, 0, on });
        benchmark->Args ({ 5000, 10, on });
    }
}

void startCases (benchmark::internal::Benchmark* benchmark) { libraryCases (benchmark, "preset"); }
void loadCases (benchmark::internal::Benchmark* benchmark) { libraryCases (benchmark, "later"); }
} // namespace

BENCHMARK (listLibraryBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (presetTableBenchmark)->ArgNames ({ "presets", "search", "source" })->Args ({ 20000, 0, 0 })->Args ({ 20000, 1, 0 })->Args ({ 20000, 1, 2 })->Unit (benchmark::kMicrosecond);
BENCHMARK (browserStartBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (browserOpenBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (browserRefreshBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (searchKeystrokeBenchmark)->Apply (librarySizes)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetSaveBenchmark)->Apply (librarySizes)->Unit (benchmark::kMillisecond);
BENCHMARK (applicationStartBenchmark)->Apply (startCases)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (presetLoadBenchmark)->Apply (loadCases)->Unit (benchmark::kMillisecond)->Iterations (3);
