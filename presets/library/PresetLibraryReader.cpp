#include "presets/library/PresetLibraryReader.h"

#include "presets/library/PresetListing.h"

PresetLibraryReader::PresetLibraryReader()
    : juce::Thread ("Preset library reader")
{
}

PresetLibraryReader::~PresetLibraryReader()
{
    stopThread (-1);
}

void PresetLibraryReader::start (const PresetLocations& where, Progress onProgress, std::function<void()> onFinished)
{
    if (reading.load())
        return;

    // A read that has ended may not have left its thread yet: it is waited for before its state is set again.
    stopThread (-1);
    locations = where;
    progress = std::move (onProgress);
    finished = std::move (onFinished);
    reading = true;
    startThread();
}

void PresetLibraryReader::run()
{
    PresetListing::readChangedFiles (locations, [this] { return threadShouldExit(); }, progress);
    reading = false;
    if (! threadShouldExit() && finished)
        finished();
}
