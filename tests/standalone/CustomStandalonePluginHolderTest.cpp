/*
 * Runs the standalone holder through starts, quits and device changes against a fake device and
 * real files in the state directory. Destroying a holder acts as quitting and writes the device
 * state, while the plugin state is written by an explicit savePluginState call; startNewRun then
 * brings a fresh journal, and the next makeHolder reads the files back. The journal lists the
 * processor's events in order, which lets the tests pin when it is prepared, loaded, released and
 * deleted. Other tests put damaged, unreadable or non-regular entries in place of the state files
 * and check that the holder starts with defaults, reports the problem and does not lose what was
 * there.
 */
#include "StandaloneFixture.h"

#include "standalone/StateFiles.h"
#include "support/ArbitraryTexts.h"
#include "support/FileSizeLimit.h"
#include "support/LogRecorder.h"
#include "support/NotFiles.h"

#include <gmock/gmock.h>

#include <unistd.h>

using ::testing::ElementsAre;

namespace
{
// Copies the first byte of each int, which on a little-endian machine is its low byte, so 250 is
// stored as the single byte 0xFA. Values are meant to lie between 0 and 255.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;

    for (auto v : values)
        block.append (&v, 1);

    return block;
}

juce::File stateFile (const juce::String& name)
{
    return PathConstants::getStateDirectory().getChildFile (name);
}
} // namespace

using CustomStandalonePluginHolderTest = StandaloneFixture;

TEST_F (CustomStandalonePluginHolderTest, FirstStartMutesTheInputAndPreparesForTheDefaultDevice)
{
    auto holder = makeHolder();

    EXPECT_TRUE (PathConstants::getStateDirectory().isDirectory());
    EXPECT_TRUE (isMuted (*holder));
    ASSERT_NE (deviceOf (*holder), nullptr);
    EXPECT_EQ (deviceOf (*holder)->getName(), "Fake Stereo");
    EXPECT_EQ (holder->getProcessor()->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    // The processor is prepared, released and prepared again even with nothing to load; a saved
    // state would arrive between the first preparation and the release.
    EXPECT_THAT (journal->events, ElementsAre ("prepare 44100 512", "release", "prepare 44100 512"));
    EXPECT_TRUE (holder->getStateFileProblems().isEmpty());
}

TEST_F (CustomStandalonePluginHolderTest, PluginStateIsLoadedBeforeTheLastPreparation)
{
    journal->stateToSave = bytes ({ 1, 2, 3, 250 });
    // The temporary holder lives until the end of this statement, so the first run has both saved
    // and quit before the next one starts.
    makeHolder()->savePluginState();

    startNewRun();
    auto holder = makeHolder();

    EXPECT_EQ (journal->loadedState, bytes ({ 1, 2, 3, 250 }));
    // The order matters: a state set after the last preparation would leave the processor prepared
    // for its old settings when audio begins.
    EXPECT_THAT (journal->events, ElementsAre ("prepare 44100 512", "set state", "release", "prepare 44100 512"));
}

TEST_F (CustomStandalonePluginHolderTest, SavedStateIsExactlyTheProcessorsBytes)
{
    // Zero bytes at the start and in the middle, and 255 at the end, would expose a save that
    // treats the state as text or stops at a terminator.
    journal->stateToSave = bytes ({ 0, 'V', 'C', '2', '!', 0, 255 });
    makeHolder()->savePluginState();

    juce::MemoryBlock onDisk;
    ASSERT_TRUE (stateFile ("plugin_state.bin").loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, journal->stateToSave);
}

TEST_F (CustomStandalonePluginHolderTest, InputMuteIsKeptWhenNoDeviceWasChosen)
{
    {
        // The inner scope ends the holder's life, and its destruction writes the file read below;
        // there is no explicit save call for the device state.
        auto holder = makeHolder();
        holder->getShouldMuteInput() = false;
    }

    auto saved = readStateXml ("audio_device_state.xml");
    ASSERT_NE (saved, nullptr);
    // Without a chosen device there is no setup element to write, so the mute is stored under a
    // different root and has to be read back from there too.
    EXPECT_FALSE (saved->hasTagName ("DEVICESETUP"));
    EXPECT_EQ (saved->getStringAttribute ("shouldMuteInput"), "0");

    startNewRun();
    auto holder = makeHolder();
    EXPECT_FALSE (isMuted (*holder));
    EXPECT_EQ (deviceOf (*holder)->getName(), "Fake Stereo");
}

TEST_F (CustomStandalonePluginHolderTest, ChosenDeviceAndMuteSurviveARestart)
{
    {
        auto holder = makeHolder();
        auto setup = holder->getDeviceManager().getAudioDeviceSetup();
        setup.outputDeviceName = setup.inputDeviceName = "Fake Other";
        // The second argument marks the device as the user's choice. The device manager yields a
        // setup to save only for a chosen device, not for one it opened by default.
        ASSERT_TRUE (holder->getDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
        holder->getShouldMuteInput() = false;
    }

    const auto text = stateFile ("audio_device_state.xml").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    // Pins the line endings of the written file along with its content, so a change of writer or
    // format options shows up here.
    EXPECT_TRUE (text.contains ("\r\n"));

    auto saved = readStateXml ("audio_device_state.xml");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("DEVICESETUP"));
    EXPECT_EQ (saved->getStringAttribute ("audioOutputDeviceName"), "Fake Other");
    EXPECT_EQ (saved->getStringAttribute ("shouldMuteInput"), "0");

    startNewRun();
    auto holder = makeHolder();
    EXPECT_EQ (deviceOf (*holder)->getName(), "Fake Other");
    EXPECT_FALSE (isMuted (*holder));
}

namespace
{
// Takes one text from the shared list per instance and uses it as the name of a fake device.
class CustomStandalonePluginHolderDeviceName : public StandaloneFixture,
                                               public ::testing::WithParamInterface<brisolan::test::ArbitraryText>
{
};
} // namespace

// A device named by the text, chosen with the input unmuted: the setup is written at quit and read at the
// next start as XML carries the name, that device opens again when the name came back whole, and the file
// is written again from what was read, read again equal and written again to the same bytes.
TEST_P (CustomStandalonePluginHolderDeviceName, TheChosenDeviceReadsBackAndWritesTheSameBytes)
{
    const auto name = GetParam().text();
    // What the name becomes after passing through XML; it can differ from the name itself, so the
    // saved attribute is compared with this form and not with the original.
    const auto carried = brisolan::test::asXmlCarriesIt (name);
    // The default device stays in the list beside the named one, so there is still something to
    // open when the saved name matches no device.
    devices = { { "Fake Stereo", 2, 2 }, { name, 2, 2 } };

    {
        auto holder = makeHolder();
        auto setup = holder->getDeviceManager().getAudioDeviceSetup();
        setup.outputDeviceName = setup.inputDeviceName = name;
        holder->getDeviceManager().setAudioDeviceSetup (setup, true);
        holder->getShouldMuteInput() = false;
    }

    const auto file = stateFile ("audio_device_state.xml");
    const auto first = StateFiles::readXml (file);
    ASSERT_NE (first.root, nullptr) << first.problem;
    EXPECT_EQ (first.root->getStringAttribute ("audioOutputDeviceName"), carried);
    EXPECT_EQ (first.root->getStringAttribute ("shouldMuteInput"), "0");
    // The file as the first quit left it, kept as the reference for the bytes written by the later
    // runs.
    const auto written = file.loadFileAsString();

    // The first pass reads the file of the original run, the second reads the one written by the
    // first pass. A change that appears only on rewriting therefore has two chances to show.
    for (int run = 0; run < 2; ++run)
    {
        startNewRun();
        auto holder = makeHolder();
        EXPECT_TRUE (holder->getStateFileProblems().isEmpty());
        EXPECT_FALSE (isMuted (*holder));
        // A name altered by XML no longer matches the listed device, and an empty name selects
        // none, so for these nothing is expected about which device opens.
        if (carried == name && name.isNotEmpty())
        {
            EXPECT_EQ (deviceOf (*holder)->getName(), name);
        }
    }

    EXPECT_EQ (file.loadFileAsString(), written);
    const auto again = StateFiles::readXml (file);
    ASSERT_NE (again.root, nullptr);
    // With false the order of the attributes counts as well, not just their names and values.
    EXPECT_TRUE (again.root->isEquivalentTo (first.root.get(), false));
}

INSTANTIATE_TEST_SUITE_P (Texts, CustomStandalonePluginHolderDeviceName, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST_F (CustomStandalonePluginHolderTest, ASavedDeviceThatIsGoneFallsBackToTheDefaultAndStaysRemembered)
{
    writeStateFile ("audio_device_state.xml",
                    R"(<?xml version="1.0"?><DEVICESETUP deviceType="Fake" audioOutputDeviceName="Unplugged" audioInputDeviceName="Unplugged" shouldMuteInput="0"/>)");

    // Builds a holder and destroys it at once: a complete start and quit in which the user changes
    // nothing, so whatever the file holds afterwards came from the save at quit.
    makeHolder().reset();

    auto saved = readStateXml ("audio_device_state.xml");
    ASSERT_NE (saved, nullptr);
    // The default device was opened in its place, yet the file must still name the missing one, so
    // plugging it in again is enough to get it back at a later start.
    EXPECT_EQ (saved->getStringAttribute ("audioOutputDeviceName"), "Unplugged");
    EXPECT_EQ (saved->getStringAttribute ("shouldMuteInput"), "0");
}

// A well-formed document of another root still gives its mute (the device is the default one), and is kept
// aside with the notice any unusable state file gets, so the save at quit does not write over it.
TEST_F (CustomStandalonePluginHolderTest, AnotherRootStillSuppliesTheMuteButOpensTheDefaultDeviceAndIsKeptAside)
{
    // Names an available device on purpose: if the holder took the setup from a foreign root,
    // \"Fake Other\" would open and the check for \"Fake Stereo\" would fail.
    const juce::String other (R"(<OldSetup audioOutputDeviceName="Fake Other" shouldMuteInput="0"/>)");
    writeStateFile ("audio_device_state.xml", other);

    auto holder = makeHolder();
    EXPECT_FALSE (isMuted (*holder));
    EXPECT_EQ (deviceOf (*holder)->getName(), "Fake Stereo");
    ASSERT_EQ (holder->getStateFileProblems().size(), 1);
    EXPECT_TRUE (holder->getStateFileProblems()[0].contains ("kept as audio_device_state.xml.unreadable")) << holder->getStateFileProblems()[0];
    EXPECT_EQ (stateFile ("audio_device_state.xml.unreadable").loadFileAsString(), other);

    holder.reset();
    // Checked again after the quit, since that is when the new device state is written and could
    // have reached the copy set aside.
    EXPECT_EQ (stateFile ("audio_device_state.xml.unreadable").loadFileAsString(), other);
    auto rewritten = readStateXml ("audio_device_state.xml");
    ASSERT_NE (rewritten, nullptr);
    EXPECT_EQ (rewritten->getStringAttribute ("shouldMuteInput"), "0");
}

// One unusable state file and whether the holder has to tell the user about it.
struct DamagedFile
{
    const char* name;
    const char* file;
    const char* content; // nullptr: a folder of that name
    // False for the empty plugin state, which counts as having nothing saved; an empty device file
    // is reported, because it is not a readable XML document.
    bool reported;
};

class CustomStandalonePluginHolderDamagedFile : public StandaloneFixture, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P (CustomStandalonePluginHolderDamagedFile, StartsWithDefaultsAndKeepsTheDamagedFile)
{
    const auto& c = GetParam();
    const auto target = stateFile (c.file);

    if (c.content == nullptr)
    {
        PathConstants::ensureStateDirectoryExists();
        ASSERT_TRUE (target.createDirectory());
    }
    else
    {
        writeStateFile (c.file, c.content);
    }

    auto holder = makeHolder();

    EXPECT_TRUE (isMuted (*holder));
    ASSERT_NE (deviceOf (*holder), nullptr);
    EXPECT_EQ (deviceOf (*holder)->getName(), "Fake Stereo");
    // There is no \"set state\" among the events, so neither an empty plugin state nor a folder in
    // its place leads to a load call.
    EXPECT_THAT (journal->events, ElementsAre ("prepare 44100 512", "release", "prepare 44100 512"));
    EXPECT_EQ (holder->getStateFileProblems().size(), c.reported ? 1 : 0);

    // A folder has no text to compare, so for those rows only the number of problems is checked.
    if (c.reported && c.content != nullptr)
    {
        const auto kept = target.getSiblingFile (juce::String (c.file) + ".unreadable");
        EXPECT_EQ (kept.loadFileAsString(), c.content);
        EXPECT_TRUE (holder->getStateFileProblems()[0].contains (c.file));
    }

    holder.reset();

    // Only the device state is rewritten by destruction alone; this test never calls
    // savePluginState, so the plugin state rows have no new file to look at. The default mute is
    // written as \"1\".
    if (c.content != nullptr && juce::String (c.file) == "audio_device_state.xml")
    {
        auto rewritten = readStateXml (c.file);
        ASSERT_NE (rewritten, nullptr);
        EXPECT_EQ (rewritten->getStringAttribute ("shouldMuteInput"), "1");
    }
}

INSTANTIATE_TEST_SUITE_P (StateFiles, CustomStandalonePluginHolderDamagedFile, ::testing::Values (
    DamagedFile { "truncated_device_xml", "audio_device_state.xml", R"(<?xml version="1.0"?><DEVICESETUP deviceType="Fake" audioOutp)", true },
    DamagedFile { "binary_device_xml", "audio_device_state.xml", "\x01\x02garbage\x7f", true },
    DamagedFile { "empty_device_xml", "audio_device_state.xml", "", true },
    DamagedFile { "device_xml_is_a_folder", "audio_device_state.xml", nullptr, true },
    DamagedFile { "empty_plugin_state", "plugin_state.bin", "", false },
    DamagedFile { "plugin_state_is_a_folder", "plugin_state.bin", nullptr, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// What stands in the place of a state file may be no file at all: it is refused without being opened or
// copied (a pipe would block the start, a device would fill the memory or the disk), renamed aside as it
// is, and the save at quit writes a file in its place.
class CustomStandalonePluginHolderNotAFile : public StandaloneFixture,
                                             public ::testing::WithParamInterface<std::tuple<const char*, brisolan::test::NotFile>>
{
};

// Each kind of entry is tried in place of both state files, so the refusal cannot depend on which
// of the two readers meets it.
TEST_P (CustomStandalonePluginHolderNotAFile, IsRefusedUnopenedAndRenamedAside)
{
    const auto& [name, notFile] = GetParam();
    PathConstants::ensureStateDirectoryExists();
    const auto target = stateFile (name);
    // The entry must exist before the holder does, since the state files are read while the holder
    // is being built.
    ASSERT_TRUE (notFile.make (target));

    auto holder = makeHolder();

    ASSERT_EQ (holder->getStateFileProblems().size(), 1);
    const auto problem = holder->getStateFileProblems()[0];
    EXPECT_TRUE (problem.contains (target.getFullPathName())) << problem;
    // Two ways to be refused: an entry that still counts as a regular file once links are followed
    // passes the type check and fails on reading, while the others are turned away by their type.
    EXPECT_TRUE (problem.contains (notFile.isRegularAfterLinks ? "Input/output error" : "is not a regular file")) << problem;
    EXPECT_TRUE (problem.contains ("kept as " + juce::String (name) + ".unreadable")) << problem;
    EXPECT_TRUE (journal->loadedState.isEmpty());

    const auto kept = target.getSiblingFile (juce::String (name) + ".unreadable");
    EXPECT_TRUE (brisolan::test::isSameKindAs (notFile, kept)) << "renamed as it was, not copied";

    // Gives the processor something to save, so that the explicit save covers plugin_state.bin and
    // the destruction below covers audio_device_state.xml. Whichever name the instance uses, a
    // regular file must then stand there.
    journal->stateToSave = bytes ({ 7, 8 });
    holder->savePluginState();
    holder.reset();
    EXPECT_TRUE (brisolan::test::isRegularFileItself (target));
}

INSTANTIATE_TEST_SUITE_P (StateFiles, CustomStandalonePluginHolderNotAFile,
                          ::testing::Combine (::testing::Values ("plugin_state.bin", "audio_device_state.xml"),
                                              ::testing::ValuesIn (brisolan::test::notFiles())),
                          [] (const auto& testInfo)
                          {
                              // Test names may hold only letters, digits and underscores, so the
                              // dot is replaced: plugin_state.bin becomes plugin_state_bin,
                              // followed by the kind of entry.
                              return juce::String (std::get<0> (testInfo.param)).replaceCharacter ('.', '_').toStdString() + "_"
                                   + std::get<1> (testInfo.param).name;
                          });

// A state the holder cannot read and cannot rename aside stays exactly as it is: the save at quit
// writes nothing over it.
TEST_F (CustomStandalonePluginHolderTest, AnUnreadableStateThatCannotBeSetAsideIsNeverWrittenOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom neither a missing read permission nor a read-only folder stops";

    journal->stateToSave = bytes ({ 1, 2, 3 });
    makeHolder()->savePluginState();
    const auto target = stateFile ("plugin_state.bin");
    const auto folder = target.getParentDirectory();
    // Two separate obstacles are set up. Mode 0 on the file stops it from being read, and 0555 on
    // the folder stops it from being renamed, because renaming needs write permission on the
    // folder and not on the file.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    startNewRun();
    // Differs from the saved bytes in content and length, so even a partial overwrite would show
    // in the final comparison.
    journal->stateToSave = bytes ({ 9, 9, 9, 9 });
    auto holder = makeHolder();
    ASSERT_EQ (holder->getStateFileProblems().size(), 1);
    EXPECT_TRUE (holder->getStateFileProblems()[0].contains ("Permission denied")) << holder->getStateFileProblems()[0];
    EXPECT_TRUE (holder->getStateFileProblems()[0].contains ("not be written over")) << holder->getStateFileProblems()[0];
    holder->savePluginState();
    holder.reset();

    // Permissions are given back before the comparison, as the test itself could not read the file
    // otherwise, and the folder becomes writable again for whatever runs next.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0644), 0);
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (target.loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, bytes ({ 1, 2, 3 }));
}

// A failed save loses the session's state but not silently: the holder logs where and why.
TEST_F (CustomStandalonePluginHolderTest, AFailedSaveIsLoggedWithItsReason)
{
    // The holder is built before the folder is put in place. In the other order the start would
    // find the folder, report it and rename it aside, and the save would then succeed.
    auto holder = makeHolder();
    const auto target = stateFile ("plugin_state.bin");
    ASSERT_TRUE (target.createDirectory() && target.getChildFile ("inside").replaceWithText ("x")) << "nothing can replace a folder that holds a file";

    struct Capture final : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } capture;

    // The recorder is installed for this one save, so the single line expected below can come from
    // nothing the start logged. It lives on the stack and must be uninstalled before the test
    // returns.
    juce::Logger::setCurrentLogger (&capture);
    holder->savePluginState();
    juce::Logger::setCurrentLogger (nullptr);

    ASSERT_EQ (capture.lines.size(), 1);
    EXPECT_TRUE (capture.lines[0].startsWith (target.getFullPathName() + ": not saved (")) << capture.lines[0];
}

TEST_F (CustomStandalonePluginHolderTest, ADamagedPluginStateIsHandedOverUnchanged)
{
    // Whether the bytes make sense is the processor's call; the holder only passes them on.
    writeStateFile ("plugin_state.bin", "VC2!\x10 truncated");

    auto holder = makeHolder();
    EXPECT_EQ (journal->loadedState.toString(), "VC2!\x10 truncated");
}

namespace
{
// A second audio callback: the device manager hands the device's own output buffers only to its first
// callback, so this one sees them exactly when the holder is no longer registered.
struct OutputProbe final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        // Only the address is kept, for comparison with the buffer the test passed to the device;
        // the samples are not touched. Without outputs it becomes null.
        firstOutput = numOutputs > 0 ? outputs[0] : nullptr;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    const float* firstOutput = nullptr;
};
} // namespace

TEST_F (CustomStandalonePluginHolderTest, ProcessorIsDeletedOnlyAfterTheDeviceCanNoLongerReachIt)
{
    // Declared before the holder so that it is destroyed after it: the holder's device manager
    // keeps a plain pointer to the probe, which is not removed by hand.
    OutputProbe probe;
    auto holder = makeHolder();
    auto* device = deviceOf (*holder);
    ASSERT_NE (device, nullptr);
    // Registered after the holder, so it is second in line and gets the device's own buffers only
    // once the holder has left.
    holder->getDeviceManager().addAudioCallback (&probe);

    // Starts as true so that the test fails if the deletion hook never runs.
    bool holderRegisteredAtDeletion = true;

    journal->onDestroy = [&]
    {
        device->announceStart (48000.0, 256); // a restart now must not prepare the dying processor
        juce::AudioBuffer<float> in (2, 16), out (2, 16);
        in.clear();
        device->runBlock (in, out);
        // If the probe received the address of out's first channel, it was the first callback and
        // the holder had already gone. Another address means the holder was still ahead of it.
        holderRegisteredAtDeletion = probe.firstOutput != out.getReadPointer (0);
    };

    holder.reset();

    EXPECT_FALSE (holderRegisteredAtDeletion);
    const auto destroying = std::find (journal->events.begin(), journal->events.end(), "destroying");
    ASSERT_NE (destroying, journal->events.end());
    // The two events must be neighbours: a \"prepare 48000 256\" between them would mean the
    // restart in the hook had reached the processor during its deletion.
    EXPECT_EQ (*std::next (destroying), "destroyed");
}

TEST_F (CustomStandalonePluginHolderTest, AReplacedProcessorIsNotUsedUntilPrepared)
{
    auto holder = makeHolder();
    auto* device = deviceOf (*holder);
    // Keeps hold of the first processor's journal, because startNewRun puts a new one in its place
    // and the replacement processor reports there.
    auto first = journal;

    startNewRun();
    holder->createProcessor();

    EXPECT_THAT (first->events, ElementsAre ("prepare 44100 512", "release", "prepare 44100 512", "release", "destroying", "destroyed"));

    juce::AudioBuffer<float> in (2, 512), out (2, 512);
    in.clear();
    // The device is still running from before the replacement, but the new processor has not been
    // prepared, so the block must pass it by.
    device->runBlock (in, out);
    EXPECT_EQ (journal->blocks, 0);

    // The start announcement is what prepares the new processor; from then on blocks reach it.
    device->announceStart (48000.0, 512);
    device->runBlock (in, out);
    EXPECT_EQ (journal->blocks, 1);
}

// A device start announced after the holder already prepared for 44100 Hz and 512 samples.
struct Restart
{
    const char* name;
    double sampleRate;
    int blockSize;
    bool preparesAgain;
};

class CustomStandalonePluginHolderRestart : public StandaloneFixture, public ::testing::WithParamInterface<Restart>
{
};

TEST_P (CustomStandalonePluginHolderRestart, PreparesAgainOnlyWhenTheSettingsChanged)
{
    const auto& c = GetParam();
    auto holder = makeHolder();
    // Drops the events of the start itself, so the list below holds only what the announcement
    // caused.
    journal->events.clear();

    deviceOf (*holder)->announceStart (c.sampleRate, c.blockSize);

    // The rate is cut to a whole number as in the journal: 44101.5 Hz with 512 samples is expected
    // as \"prepare 44101 512\", preceded by the release of the old preparation.
    if (c.preparesAgain)
        EXPECT_THAT (journal->events, ElementsAre ("release", "prepare " + std::to_string ((int) c.sampleRate) + " " + std::to_string (c.blockSize)));
    else
        EXPECT_TRUE (journal->events.empty());
}

// The rates are compared with a tolerance of about one hertz: 44100.9 is 0.9 away from 44100 and
// changes nothing, while 44101.5 is 1.5 away and prepares again. The block size has to match
// exactly.
INSTANTIATE_TEST_SUITE_P (Devices, CustomStandalonePluginHolderRestart, ::testing::Values (
    Restart { "same_settings", 44100.0, 512, false },
    Restart { "rate_within_one_hertz", 44100.9, 512, false },
    Restart { "rate_more_than_one_hertz_off", 44101.5, 512, true },
    Restart { "new_rate", 48000.0, 512, true },
    Restart { "new_block_size", 44100.0, 256, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (CustomStandalonePluginHolderTest, AStoppedDeviceReleasesTheProcessor)
{
    auto holder = makeHolder();
    journal->events.clear();

    holder->getDeviceManager().closeAudioDevice();

    EXPECT_THAT (journal->events, ElementsAre ("release"));
}

// Quitting with 4, 8 or 12 KB left on the disk (the file size limit, set around the one save): the state the
// user had stays byte for byte, the log says why the new one was not kept, and the next start loads it.
TEST_F (CustomStandalonePluginHolderTest, AStateSavedOnAFullDiskKeepsTheWholeOldOneAndSaysWhy)
{
    // At 13681 bytes the state is larger than the biggest limit of 12288, so the save runs out of
    // room in each round. The bytes repeat every 23 letters, A to W for the old state and a to w
    // for the new one, so the two share no byte value and any mixture is noticed.
    const auto patterned = [] (char first)
    {
        juce::MemoryBlock block (13681);
        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) (first + (char) (i % 23));
        return block;
    };

    journal->stateToSave = patterned ('A');
    makeHolder()->savePluginState();
    const auto target = stateFile ("plugin_state.bin");

    for (const rlim_t room : { 4096u, 8192u, 12288u })
    {
        SCOPED_TRACE (room);
        startNewRun();
        journal->stateToSave = patterned ('a');
        // Each round starts from the old state on disk, which the previous failed save must have
        // left whole.
        auto holder = makeHolder();
        const brisolan::test::LogRecorder log;
        {
            // The inner braces lift the limit right after the save, so the checks and the device
            // state written when the holder is destroyed are not affected by it.
            const brisolan::test::ScopedFileSizeLimit limit (room);
            holder->savePluginState();
        }
        EXPECT_TRUE (log.lineWith (target.getFullPathName()).contains ("File too large")) << log.all().joinIntoString ("\n");

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (target.loadFileAsData (onDisk));
        EXPECT_TRUE (onDisk == patterned ('A')) << onDisk.getSize() << " bytes";
        // The failed save must also clean up after itself: a partly written hidden file would go
        // on taking up space on a disk that is already full.
        EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".plugin_state*").size(), 0);
    }

    startNewRun();
    auto holder = makeHolder();
    // The last start runs without a limit and shows that the old state is not merely present but
    // still accepted and handed to the processor.
    EXPECT_TRUE (journal->loadedState == patterned ('A'));
    EXPECT_TRUE (holder->getStateFileProblems().isEmpty());
}

// A kill during the save at quit leaves the writer's hidden temporary beside the state: the next start removes
// it, and nothing else of the folder.
TEST_F (CustomStandalonePluginHolderTest, TheTemporaryAKilledSaveLeftIsRemovedAtTheNextStart)
{
    makeHolder()->savePluginState();
    startNewRun();
    // The leftover belongs to window_state.xml and not to the plugin state saved above, so its
    // removal cannot rest on a new save of the same file replacing it.
    const auto left = stateFile (".window_state.xml.brisolan-save-5f3a9c1e00000000");
    const auto foreign = stateFile ("notes.txt");
    ASSERT_TRUE (left.replaceWithText ("<WindowState x=") && foreign.replaceWithText ("mine"));

    auto holder = makeHolder();
    EXPECT_FALSE (left.exists());
    // An ordinary file and a finished state file sit in the same folder; both must survive, which
    // rules out a cleanup that simply empties it.
    EXPECT_TRUE (foreign.existsAsFile());
    EXPECT_TRUE (stateFile ("plugin_state.bin").existsAsFile());
}
