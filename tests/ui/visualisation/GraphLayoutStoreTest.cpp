#include "presets/library/PresetListing.h"
#include "presets/library/PresetService.h"
#include "platform/files/KeptFileLock.h"
#include "platform/files/QueuedFileWriter.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/FileSizeLimit.h"
#include "support/HostileTexts.h"
#include "support/LockHeldByAnotherProcess.h"
#include "support/LogRecorder.h"
#include "support/MessagePump.h"
#include "support/NotFiles.h"
#include "support/TestEnvironment.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace GraphLayout;

namespace
{
// Once what another process's lock held up is done: a test process of another suite may hold it a moment.
void settle()
{
    ASSERT_TRUE (brisolan::test::pumpUntil ([] { return ! Store::isWaitingForTheLock(); })) << "the lock was never free";
}

class GraphLayoutStoreTest : public ::testing::Test
{
protected:
    IXENLimiterAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getParameterTree();

    static GraphLayoutState layoutOf (PanelMode mode, std::vector<GraphKind> kinds)
    {
        GraphLayoutState s;
        s.mode = mode;
        for (auto k : kinds)
            s.graphs.push_back ({ k, hero, false, false, 1.0f, 0 });
        return s;
    }

    static GraphLayoutState read (const juce::String& text)
    {
        GraphLayoutState s;
        EXPECT_TRUE (parse (text.toStdString(), s)) << text;
        return s;
    }
};
} // namespace

TEST_F (GraphLayoutStoreTest, CommitWritesTheModePropertyAndTheUserDefault)
{
    EXPECT_TRUE (Store::loadInstance (state, split).isEmpty());
    const auto layout = layoutOf (split, { GraphKind::spectrum, GraphKind::waveform });
    Store::commit (state, layout);

    EXPECT_EQ (read (Store::loadInstance (state, split)), layout);
    EXPECT_TRUE (Store::loadInstance (state, full).isEmpty());
    EXPECT_EQ (read (Store::loadUserDefault (split)), layout);
    settle();
    EXPECT_TRUE (Store::getSettingsFile().existsAsFile());

    auto odd = layoutOf ((PanelMode) 7, { GraphKind::loudness });
    Store::commit (state, odd);
    EXPECT_TRUE (state.state.hasProperty ("graph_layout_full"));
    EXPECT_FALSE (Store::loadUserDefault (full).isEmpty());
}

TEST_F (GraphLayoutStoreTest, UserDefaultAndNewInstanceChoiceLiveInTheSettingsFile)
{
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    Store::setNewInstanceLayout (Store::empty);
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::empty);
    Store::setNewInstanceLayout (5);
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);

    Store::saveUserDefault (full, "<GraphLayout/>");
    settle();
    const auto modified = Store::getSettingsFile().getLastModificationTime();
    Store::clearUserDefault (split);   // no key: file untouched
    settle();
    EXPECT_EQ (Store::getSettingsFile().getLastModificationTime(), modified);
    Store::clearUserDefault (full);
    EXPECT_TRUE (Store::loadUserDefault (full).isEmpty());

    // A deleted state folder comes back with the next operation that opens the file.
    Store::getSettingsFile().getParentDirectory().deleteRecursively();
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    EXPECT_TRUE (Store::getSettingsFile().getParentDirectory().isDirectory());
}

// Two writers on the shared file each change their own key; neither may lose the other's.
TEST_F (GraphLayoutStoreTest, ConcurrentWritersKeepEachOthersKeys)
{
    std::thread a ([] { for (int i = 0; i < 40; ++i) Store::saveUserDefault (full, "<GraphLayout n=\"" + juce::String (i) + "\"/>"); });
    std::thread b ([] { for (int i = 0; i < 40; ++i) Store::saveUserDefault (split, "<GraphLayout m=\"" + juce::String (i) + "\"/>"); });
    a.join();
    b.join();
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout n=\"39\"/>");
    EXPECT_EQ (Store::loadUserDefault (split), "<GraphLayout m=\"39\"/>");
}

namespace
{
// Another process holding the settings file's lock, as an instance in another host does while it writes.
class OtherProcessHoldingTheLock : public brisolan::test::LockHeldByAnotherProcess
{
public:
    OtherProcessHoldingTheLock()
        : LockHeldByAnotherProcess (KeptFileLock::lockFileFor (Store::getSettingsFile()).getFullPathName().toStdString())
    {
    }
};

// What the settings file holds for `key`, as read straight from it.
juce::String valueInTheFile (const juce::String& key)
{
    if (const auto xml = juce::parseXML (Store::getSettingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");
    return {};
}

// A user default saved, once it is in the file and the store knows it: a test process of another suite may hold
// the lock for a moment.
void saveToTheFile (PanelMode mode, const juce::String& layout)
{
    Store::saveUserDefault (mode, layout);
    ASSERT_TRUE (brisolan::test::pumpUntil ([mode, layout]
    {
        return valueInTheFile (Store::propertyFor (mode)) == layout && ! Store::isWaitingForTheLock();
    }));
}

// The settings file as another process writes it: replaced whole, with a layout of its own for `key`.
void writeAsAnotherProcess (const juce::String& key, const juce::String& layout)
{
    const auto file = Store::getSettingsFile();
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == key)
            value->setAttribute ("val", layout);
    ASSERT_TRUE (file.replaceWithText (xml->toString()));
}
} // namespace

// The file is read once and kept: reads again come from what was read, until another process writes it.
TEST_F (GraphLayoutStoreTest, TheFileIsReadOnceUntilAnotherProcessWritesIt)
{
    saveToTheFile (full, "<GraphLayout a=\"1\"/>");
    const auto reads = Store::fileActivity().reads;
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout a=\"1\"/>");
        EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    }
    EXPECT_EQ (Store::fileActivity().reads, reads);

    // The same size, written whole by another process.
    writeAsAnotherProcess ("graph_layout_full", "<GraphLayout a=\"2\"/>");
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout a=\"2\"/>");
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout a=\"2\"/>");
    EXPECT_EQ (Store::fileActivity().reads, reads + 1);
}

// While another process holds the lock, this one reads without it and keeps its change until the lock is
// free: its reads see the change at once, and the file then holds both processes' keys.
TEST_F (GraphLayoutStoreTest, ALockHeldByAnotherProcessHoldsUpNoReadOrWrite)
{
    saveToTheFile (full, "<GraphLayout a=\"1\"/>");
    OtherProcessHoldingTheLock other;
    ASSERT_TRUE (other.holding);
    writeAsAnotherProcess ("graph_layout_full", "<GraphLayout a=\"2\"/>");

    const auto lockAttempts = Store::fileActivity().lockAttempts;
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout a=\"2\"/>");
    EXPECT_EQ (Store::fileActivity().lockAttempts, lockAttempts) << "a read of a readable file takes no lock";

    Store::saveUserDefault (split, "<GraphLayout b=\"1\"/>");
    EXPECT_EQ (Store::loadUserDefault (split), "<GraphLayout b=\"1\"/>");
    EXPECT_EQ (valueInTheFile ("graph_layout_split"), "") << "written while another process held the lock";

    other.release();
    EXPECT_TRUE (brisolan::test::pumpUntil ([] { return valueInTheFile ("graph_layout_split") == "<GraphLayout b=\"1\"/>"; }))
        << "never written once the lock was free";
    EXPECT_EQ (valueInTheFile ("graph_layout_full"), "<GraphLayout a=\"2\"/>") << "the other process's key was kept";
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout a=\"2\"/>");
}

// A write that fails on a full disk is not taken as saved: the change stays shown and owed, and the next
// write (here another change's) carries it into the file with its own.
TEST_F (GraphLayoutStoreTest, AChangeAFullDiskDidNotTakeIsWrittenWithTheNext)
{
    saveToTheFile (full, "<GraphLayout a=\"1\"/>");
    const auto before = Store::getSettingsFile().loadFileAsString();
    {
        const brisolan::test::LogRecorder log;
        const brisolan::test::ScopedFileSizeLimit noRoom (0);
        Store::saveUserDefault (split, "<GraphLayout b=\"1\"/>");
        QueuedFileWriter::flush();
        EXPECT_TRUE (log.lineWith (Store::getSettingsFile().getFullPathName()).contains ("not saved"));
    }
    EXPECT_EQ (Store::getSettingsFile().loadFileAsString(), before);
    EXPECT_EQ (Store::loadUserDefault (split), "<GraphLayout b=\"1\"/>");
    EXPECT_TRUE (Store::isWaitingForTheLock()) << "the change is no longer owed";

    Store::saveUserDefault (full, "<GraphLayout a=\"2\"/>");
    QueuedFileWriter::flush();
    EXPECT_EQ (valueInTheFile ("graph_layout_full"), "<GraphLayout a=\"2\"/>");
    EXPECT_EQ (valueInTheFile ("graph_layout_split"), "<GraphLayout b=\"1\"/>") << "the change the full disk refused was lost";
}

// What waits for another process's lock when the process ends (flush is what its end runs) is written then,
// once the lock is free within a moment; one held throughout is logged as not saved.
TEST_F (GraphLayoutStoreTest, AChangeWaitingForTheLockIsWrittenAtTheEnd)
{
    saveToTheFile (full, "<GraphLayout a=\"1\"/>");
    {
        OtherProcessHoldingTheLock other;
        ASSERT_TRUE (other.holding);
        Store::saveUserDefault (split, "<GraphLayout b=\"1\"/>");
        const brisolan::test::LogRecorder log;
        Store::flush();
        EXPECT_TRUE (log.lineWith (Store::getSettingsFile().getFullPathName()).contains ("not saved"));
        EXPECT_EQ (valueInTheFile ("graph_layout_split"), "");
    }

    Store::flush();   // no message was handled meanwhile: only the end's flush wrote it
    EXPECT_EQ (valueInTheFile ("graph_layout_split"), "<GraphLayout b=\"1\"/>");
    EXPECT_EQ (valueInTheFile ("graph_layout_full"), "<GraphLayout a=\"1\"/>");
    EXPECT_FALSE (Store::isWaitingForTheLock());
}

// A layout committed by a panel is saved as a graph-layout preset, listed under its panel, read back
// and applied to another instance, which then holds the same layout.
TEST_F (GraphLayoutStoreTest, GraphLayoutPresetsAreSavedListedAndApplied)
{
    const auto shared = brisolan::test::makeTemporaryFolder ("shared");
    const auto locations = PresetLocations::underSharedDirectory (shared);
    locations.ensureDirectoriesExist();

    auto layout = layoutOf (full, { GraphKind::spectrogram, GraphKind::vectorscope, GraphKind::spectrum });
    layout.graphs[1].locked = true;
    layout.graphs[1].lockedPx = 240;
    layout.setDivider (heroColumnBands, bandHeight, 310);
    Store::commit (state, layout);

    const auto saved = PresetService::saveGraphsPreset (locations, "Wide", {}, PresetLocations::GraphPanel::full, state);
    ASSERT_TRUE (saved.succeeded()) << saved.errorMessage;

    const auto list = PresetListing::loadPresetList (locations);
    const auto listed = std::find_if (list.begin(), list.end(), [] (const PresetInfo& p) { return p.name == "Wide"; });
    ASSERT_NE (listed, list.end());
    EXPECT_EQ (listed->category, "GRAPHS_FULL");

    const auto readBack = PresetService::readGraphsPresetLayout (juce::File (listed->filePath));
    ASSERT_TRUE (readBack.success) << readBack.errorMessage;

    IXENLimiterAudioProcessor other;
    auto& otherState = other.getParameterTree();
    ASSERT_TRUE (Store::applyPresetLayout (otherState, split, readBack.layoutText));
    auto expected = layout;
    expected.mode = split;   // the panel the preset is applied to decides the mode
    EXPECT_EQ (read (Store::loadInstance (otherState, split)), expected);
    EXPECT_EQ (read (Store::loadUserDefault (split)), expected);

    EXPECT_FALSE (Store::applyPresetLayout (otherState, full, "no layout here"));
    EXPECT_TRUE (Store::loadInstance (otherState, full).isEmpty());
}

// The settings file as earlier builds wrote it, through the framework's properties file: the layouts as
// child elements of their VALUE, the choice as an attribute. Its keys read as they were.
TEST_F (GraphLayoutStoreTest, ASettingsFileOfEarlierBuildsIsRead)
{
    auto layout = layoutOf (full, { GraphKind::spectrum, GraphKind::loudness });
    layout.setDivider (heroColumnBands, columnWidth, 222);

    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile earlier (Store::getSettingsFile(), options);
        earlier.setValue ("graph_layout_full", juce::String (serialize (layout)));
        earlier.setValue ("new_instance_layout", 1);
        ASSERT_TRUE (earlier.save());
    }

    ASSERT_TRUE (Store::getSettingsFile().loadFileAsString().contains ("<GraphLayout version=")) << "the layout as an element";
    EXPECT_EQ (read (Store::loadUserDefault (full)), layout);
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::empty);

    Store::saveUserDefault (split, "<GraphLayout/>");
    EXPECT_EQ (read (Store::loadUserDefault (full)), layout) << "kept through a save";
    EXPECT_EQ (Store::loadUserDefault (split), "<GraphLayout/>");
}

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

juce::File keptAside()
{
    return Store::getSettingsFile().getSiblingFile ("graph_layout.settings.unreadable");
}

// After any start, a choice made is saved and read back.
void expectTheNextSaveToHold()
{
    Store::setNewInstanceLayout (Store::empty);
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::empty);
    settle();
    EXPECT_TRUE (brisolan::test::isRegularFileItself (Store::getSettingsFile()));
}

struct HostileSettings
{
    brisolan::test::HostileXmlShape shape;
    bool insideProperties;   // inside the file's own root, as the framework's reader met it
};

void PrintTo (const HostileSettings& c, std::ostream* out)
{
    *out << (c.insideProperties ? "inside <PROPERTIES>: " : "") << c.shape.name;
}

class GraphLayoutStoreHostileFile : public GraphLayoutStoreTest, public ::testing::WithParamInterface<HostileSettings>
{
};

std::vector<HostileSettings> hostileSettings()
{
    std::vector<HostileSettings> cases;

    for (const auto& shape : brisolan::test::hostileXmlShapes())
    {
        cases.push_back ({ shape, false });
        cases.push_back ({ shape, true });
    }

    return cases;
}
} // namespace

// Each hostile text as the settings file, as it stands and inside <PROPERTIES>: the editor opens with the
// defaults, the file is read as settings or renamed aside as it was, and the next save writes a whole one.
TEST_P (GraphLayoutStoreHostileFile, GivesTheDefaultsAndKeepsTheFileAside)
{
    const auto& [shape, insideProperties] = GetParam();
    const auto text = shape.text();
    const auto bytes = insideProperties ? "<PROPERTIES>" + text.bytes + "</PROPERTIES>" : text.bytes;
    const auto file = Store::getSettingsFile();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    const juce::MemoryBlock original (bytes.data(), bytes.size());

    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    EXPECT_TRUE (Store::loadUserDefault (full).isEmpty());
    settle();

    if (keptAside().exists())
    {
        EXPECT_EQ (bytesOf (keptAside()), original);
        EXPECT_FALSE (file.exists());
    }
    else
    {
        EXPECT_TRUE (insideProperties) << "only a settings root is taken";
        EXPECT_EQ (bytesOf (file), original);
    }

    expectTheNextSaveToHold();
}

INSTANTIATE_TEST_SUITE_P (Texts, GraphLayoutStoreHostileFile, ::testing::ValuesIn (hostileSettings()),
                          [] (const auto& testInfo)
                          {
                              return std::string (testInfo.param.insideProperties ? "inside_properties_" : "") + testInfo.param.shape.name;
                          });

// A byte-order mark that contradicts the encoding the declaration names is read as the file-based reader
// reads any kept text: refused, the file kept aside, the defaults used.
TEST_F (GraphLayoutStoreTest, AMarkContradictingTheDeclaredEncodingIsRefused)
{
    const std::string settings = "<PROPERTIES><VALUE name=\"new_instance_layout\" val=\"1\"/></PROPERTIES>";
    const std::pair<const char*, std::string> cases[] = {
        { "utf8_mark_declared_utf16", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + settings },
        { "utf8_mark_declared_latin1", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + settings },
    };

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        keptAside().deleteFile();
        const auto file = Store::getSettingsFile();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
        settle();
        EXPECT_EQ (bytesOf (keptAside()), juce::MemoryBlock (bytes.data(), bytes.size()));
    }
}

class GraphLayoutStoreNotAFile : public GraphLayoutStoreTest, public ::testing::WithParamInterface<brisolan::test::NotFile>
{
};

TEST_P (GraphLayoutStoreNotAFile, GivesTheDefaultsAndRenamesItAside)
{
    const auto& notFile = GetParam();
    ASSERT_TRUE (notFile.make (Store::getSettingsFile()));

    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    settle();
    EXPECT_TRUE (brisolan::test::isSameKindAs (notFile, keptAside()));
    expectTheNextSaveToHold();
}

INSTANTIATE_TEST_SUITE_P (Kinds, GraphLayoutStoreNotAFile, ::testing::ValuesIn (brisolan::test::notFiles()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
