#include "support/MessagePump.h"
#include "support/SilentServer.h"
#include "support/TestFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A host that closes a project deletes the plug-in's instances and may unload its library at once. Every
// job the plug-in started must be over by then: a thread that wakes later in unmapped code ends the host.
namespace
{
bool moduleIsLoaded (const std::string& fileName)
{
    struct Search
    {
        const std::string& name;
        bool found = false;
    } search { fileName, false };

    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        auto& s = *static_cast<Search*> (data);
        if (info->dlpi_name != nullptr && std::string (info->dlpi_name).find (s.name) != std::string::npos)
            s.found = true;
        return 0;
    }, &search);
    return search.found;
}

// Runs in the test's child process: returns the exit code.
int loadOpenCloseAndUnload()
{
    // Nothing here answers: the plug-in's version check, which its editor starts at once, waits on it.
    const brisolan::test::SilentServer server;
    if (! server.isRunning())
        return 2;
    setenv ("BRISOLAN_API_BASE_URL", ("https://127.0.0.1:" + juce::String (server.getPort()) + "/").toRawUTF8(), 1);

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::VST3PluginFormat* vst3 = nullptr;
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (auto* format = dynamic_cast<juce::VST3PluginFormat*> (formats.getFormat (i)))
            vst3 = format;

    juce::OwnedArray<juce::PluginDescription> types;
    const auto bundle = juce::File (brisolan::test::vst3BinaryDirectory()).getParentDirectory().getParentDirectory();
    vst3->findAllTypesForFile (types, bundle.getFullPathName());
    if (types.size() != 1)
        return 3;

    juce::String error;
    auto instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
    if (instance == nullptr)
        return 4;

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    if (editor == nullptr)
        return 5;
    editor->addToDesktop (0);
    editor->setVisible (true);

    const auto jobStarted = brisolan::test::pumpUntil ([&] { return server.connectionsTaken() > 0; }, 60000);

    editor.reset();
    instance.reset();
    brisolan::test::pumpQueue();

    // The last instance to go has aborted its jobs' requests and waited for the jobs.
    const auto requestsAborted = brisolan::test::pumpUntil ([&] { return server.connectionsClosedByClients() == server.connectionsTaken(); }, 20000);

    // The framework's hosting keeps the module until its clean-up, which unloads it.
    const auto moduleName = bundle.getFileNameWithoutExtension().toStdString() + ".so";
    const auto loadedBefore = moduleIsLoaded (moduleName);
    juce::DeletedAtShutdown::deleteAll();
    const auto unloaded = loadedBefore && ! moduleIsLoaded (moduleName);

    // Past the time-outs of every request the plug-in makes (the version check's 30 s, a download's 60 s):
    // a thread of the plug-in still waiting would wake in unmapped code meanwhile.
    juce::Thread::sleep (65000);

    std::fprintf (stderr, "job started: %d, requests aborted: %d, unloaded: %d\n", (int) jobStarted, (int) requestsAborted, (int) unloaded);
    return jobStarted && requestsAborted && unloaded ? 0 : 1;
}
} // namespace

TEST (PluginUnload, AnInstanceWithAJobUnderWayIsDeletedAndItsModuleUnloadedWithoutHarm)
{
    // The unload ends this process's use of the framework's hosting, so it runs in a child.
    ::testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::_Exit (loadOpenCloseAndUnload()), ::testing::ExitedWithCode (0), "");
}
