// Starts the built application under the test's X display with its own HOME, quits it the two ways a
// user can, and checks what it left in the product's "state" folder.
#include "platform/files/KeptFiles.h"
#include "platform/files/PathConstants.h"
#include "platform/files/TextFile.h"
#include "platform/text/BoundedXml.h"
#include "fakes/HostileJson.h"
#include "presets/library/PresetDirectoryManager.h"
#include "presets/library/PresetLocations.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/locale/LocaleManager.h"
#include "ui/presets/PresetPanel.h"
#include "support/HostileTexts.h"
#include "support/NotFiles.h"
#include "support/PrivateXServer.h"
#include "support/X11TestDisplay.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

extern char** environ;

namespace
{
// Runs a helper tool, giving up after 20 seconds. The tool is waited for once its output has ended: the
// framework's child process reaps it only then, and a suite that ran thousands of tools unreaped held as many
// of the machine's process numbers, enough to leave other work unable to start a process.
juce::String run (const juce::StringArray& command)
{
    juce::StringArray limited { "timeout", "20" };
    limited.addArray (command);
    juce::ChildProcess child;

    if (! child.start (limited, juce::ChildProcess::wantStdOut))
        return {};

    const auto output = child.readAllProcessOutput().trim();
    child.waitForProcessToFinish (30000);
    return output;
}

// Sends the window manager's close request, as the title bar's close button does.
bool requestClose (const juce::String& windowId)
{
    auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (x11 == nullptr)
        return false;

    auto openDisplay = (Display* (*) (const char*)) dlsym (x11, "XOpenDisplay");
    auto internAtom = (Atom (*) (Display*, const char*, Bool)) dlsym (x11, "XInternAtom");
    auto sendEvent = (Status (*) (Display*, Window, Bool, long, XEvent*)) dlsym (x11, "XSendEvent");
    auto flush = (int (*) (Display*)) dlsym (x11, "XFlush");
    auto closeDisplay = (int (*) (Display*)) dlsym (x11, "XCloseDisplay");
    auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

    if (display == nullptr || internAtom == nullptr || sendEvent == nullptr || flush == nullptr || closeDisplay == nullptr)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) windowId.getLargeIntValue();
    event.xclient.message_type = internAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) internAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    const auto sent = sendEvent (display, event.xclient.window, False, NoEventMask, &event) != 0;
    flush (display);
    closeDisplay (display);
    return sent;
}

// Checks the condition every 50 ms until it holds or the time is up.
bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::Thread::sleep (50);
    }

    return true;
}

class RunningApp
{
public:
    RunningApp (const juce::File& home, const juce::File& errorLog)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
            if (juce::String (*entry).startsWith ("HOME=") == false)
                environment.emplace_back (*entry);

        environment.push_back ("HOME=" + home.getFullPathName().toStdString());
        std::vector<char*> envp;

        for (auto& entry : environment)
            envp.push_back (entry.data());

        envp.push_back (nullptr);

        std::string path = brisolan::test::standaloneAppPath();
        char* argv[] = { path.data(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 2, errorLog.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);

        if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = 0;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~RunningApp()
    {
        if (pid > 0)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    // The app's visible window, once it is on screen; empty when it does not appear within a minute (a start
    // on a loaded machine is slow). Other tests' windows may come and go meanwhile, which can make one
    // search fail, so it is repeated.
    juce::String waitForWindow()
    {
        waitFor ([this] { return pid <= 0 || findWindow(); }, 60000);
        return window;
    }

    // The window showing now: the framework makes a new one when the window changes its title bar, so a
    // window found while the app was starting may be gone.
    bool findWindow()
    {
        const auto ids = run ({ "xdotool", "search", "--all", "--onlyvisible", "--pid", juce::String (pid), "--name", "^Brisolan Limiter$" });
        window = juce::StringArray::fromLines (ids)[0].trim();
        return window.isNotEmpty();
    }

    // Where the window showing now is. A window found earlier may have been made again since (see findWindow):
    // it has no place to read, and the one showing now is found and read instead.
    juce::Point<int> windowPosition()
    {
        std::optional<juce::Point<int>> position;
        waitFor ([this, &position]
        {
            position = positionOf (window);
            return position.has_value() || (! findWindow() && pid <= 0);
        }, 60000);
        return position.value_or (juce::Point<int> { -1, -1 });
    }

    static std::optional<juce::Point<int>> positionOf (const juce::String& id)
    {
        juce::StringPairArray values;
        for (const auto& line : juce::StringArray::fromLines (run ({ "xdotool", "getwindowgeometry", "--shell", id })))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
        if (! values.containsKey ("X") || ! values.containsKey ("Y"))
            return std::nullopt;
        return juce::Point<int> { values["X"].getIntValue(), values["Y"].getIntValue() };
    }

    bool moveWindow (juce::Point<int> target)
    {
        // Sent again until it holds: a window still settling on a loaded machine may place itself after the first.
        return waitFor ([this, target]
        {
            if (! findWindow())
                return false;
            if (windowPosition() == target)
                return true;
            run ({ "xdotool", "windowmove", window, juce::String (target.x), juce::String (target.y) });
            return windowPosition() == target;
        }, 60000);
    }
    bool pressCloseButton() const { return requestClose (window); }
    void sendQuitSignal (int signal = SIGINT) const { kill (pid, signal); }

    // The exit status, 128 + the signal when a signal ended it, -1 when it did not end in time.
    int waitForExit (int timeoutMs = 20000)
    {
        int status = 0;

        if (! waitFor ([this, &status] { return waitpid (pid, &status, WNOHANG) == pid; }, timeoutMs))
            return -1;

        pid = 0;
        return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    }

    pid_t pid = 0;
    juce::String window;
};

class StandaloneApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";

        brisolan::test::prepareX11ForWindows();
        home = brisolan::test::makeTemporaryFolder ("app-home");
        stateFolder = home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER/state");
        errorLog = home.getChildFile ("stderr.txt");
    }

    juce::File stateFile (const juce::String& name) const { return stateFolder.getChildFile (name); }

    std::unique_ptr<juce::XmlElement> stateXml (const juce::String& name) const { return juce::parseXML (stateFile (name)); }

    juce::File home, stateFolder, errorLog;
};

using ParameterValues = std::map<juce::String, float>;

// "force_reset" is a momentary button: it always returns to off once its reset has been asked for. The
// editor puts its work areas into a fixed start layout when it opens and mirrors every one of them into its
// parameter, and a graph's window parameter says whether its window shows, which none does at start.
bool keepsItsValue (const juce::AudioProcessorParameter& parameter)
{
    static const juce::StringArray changing { "force_reset", "nav2_button", "nav3_button", "nav4_button", "nav5_button",
                                              "nav6_button", "nav7_button", "nav8_button", "waveformON",
                                              "graph_inspector_active", "lissajousButton", "loudnessWindowButton",
                                              "meteringWindowButton", "polarLevelButton", "polarSampleButton",
                                              "spectrogramButton", "spectrumButton", "waveformGraphButton" };
    auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter);
    return withId != nullptr && ! changing.contains (withId->paramID);
}

ParameterValues valuesOf (const IXENLimiterAudioProcessor& processor)
{
    ParameterValues values;

    for (auto* parameter : processor.getParameters())
        if (keepsItsValue (*parameter))
            values[dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID] = parameter->getValue();

    return values;
}

// The identifiers whose values differ, for a failure a reader can act on.
std::string differingValues (const ParameterValues& found, const ParameterValues& expected)
{
    std::string differing;

    for (const auto& [id, value] : expected)
        if (const auto it = found.find (id); it == found.end() || it->second != value)
            differing += id.toStdString() + " ";

    return differing;
}

// A processor state with every parameter moved off its default.
juce::MemoryBlock makeEditedState (ParameterValues& values)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();

    for (auto* parameter : processor->getParameters())
        if (keepsItsValue (*parameter))
            parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);

    values = valuesOf (*processor);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    return state;
}

ParameterValues parameterValuesOf (const juce::File& stateFile)
{
    juce::MemoryBlock state;
    stateFile.loadFileAsData (state);
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();

    if (state.getSize() > 0)
        processor->setStateInformation (state.getData(), (int) state.getSize());

    return valuesOf (*processor);
}
} // namespace

TEST_F (StandaloneApp, KeepsStateMuteAndWindowPositionAcrossRuns)
{
    ParameterValues edited;
    const auto state = makeEditedState (edited);
    ASSERT_TRUE (stateFolder.createDirectory());
    ASSERT_TRUE (stateFile ("plugin_state.bin").replaceWithData (state.getData(), state.getSize()) || state.isEmpty());
    ASSERT_TRUE (stateFile ("audio_device_state.xml").replaceWithText (R"(<?xml version="1.0"?><Settings shouldMuteInput="0"/>)"));

    {
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();

        const auto screenshot = juce::File (brisolan::test::buildDirectory()).getChildFile ("standalone-app-window.png");
        screenshot.deleteFile();
        EXPECT_TRUE (waitFor ([&]
        {
            if (app.findWindow())
                run ({ "import", "-window", app.window, screenshot.getFullPathName() });
            return screenshot.existsAsFile();
        }, 60000));

        ASSERT_TRUE (app.moveWindow ({ 64, 48 }));
        ASSERT_TRUE (app.pressCloseButton());
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
    }

    auto window = stateXml ("window_state.xml");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getIntAttribute ("windowX"), 64);
    EXPECT_EQ (window->getIntAttribute ("windowY"), 48);
    auto device = stateXml ("audio_device_state.xml");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getStringAttribute ("shouldMuteInput"), "0");
    EXPECT_EQ (differingValues (parameterValuesOf (stateFile ("plugin_state.bin")), edited), "");

    {
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        EXPECT_EQ (app.windowPosition(), juce::Point<int> (64, 48));

        app.sendQuitSignal();
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
    }

    window = stateXml ("window_state.xml");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getIntAttribute ("windowX"), 64);
    device = stateXml ("audio_device_state.xml");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getStringAttribute ("shouldMuteInput"), "0");
    EXPECT_EQ (differingValues (parameterValuesOf (stateFile ("plugin_state.bin")), edited), "");
}

class StandaloneAppDamagedState : public StandaloneApp, public ::testing::WithParamInterface<const char*>
{
};

TEST_P (StandaloneAppDamagedState, StartsWithDefaultsAndQuitsCleanly)
{
    const juce::String name (GetParam());
    ASSERT_TRUE (stateFolder.createDirectory());
    const auto truncated = name.endsWith (".xml") ? juce::String (R"(<?xml version="1.0"?><DEVICESETUP deviceType="ALSA" audioOutp)")
                                                  : juce::String ("VC2!\x7f\x01");
    ASSERT_TRUE (stateFile (name).replaceWithText (truncated));

    RunningApp app (home, errorLog);
    ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    app.sendQuitSignal();
    EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();

    const auto log = errorLog.loadFileAsString();
    EXPECT_FALSE (log.containsIgnoreCase ("assert")) << log;
    EXPECT_FALSE (log.containsIgnoreCase ("exception")) << log;

    if (name.endsWith (".xml"))
    {
        EXPECT_NE (stateXml (name), nullptr) << "rewritten whole at quit";
        EXPECT_EQ (stateFile (name + ".unreadable").loadFileAsString(), truncated);
    }
}

INSTANTIATE_TEST_SUITE_P (StateFiles, StandaloneAppDamagedState,
                          ::testing::Values ("window_state.xml", "audio_device_state.xml", "plugin_state.bin"),
                          [] (const auto& testInfo) { return juce::File::createLegalFileName (testInfo.param).replaceCharacter ('.', '_').toStdString(); });

// A log-out, a service manager or `kill` ends the app by a signal: it quits as from its window, writing its
// state. The state files are taken away while it runs, so what comes back was written from its memory.
class StandaloneAppSignals : public StandaloneApp, public ::testing::WithParamInterface<int>
{
};

TEST_P (StandaloneAppSignals, EndTheAppAsANormalQuitThatWritesItsState)
{
    ParameterValues edited;
    const auto state = makeEditedState (edited);
    const juce::Point<int> position { 96, 72 };
    ASSERT_TRUE (stateFolder.createDirectory());
    ASSERT_TRUE (stateFile ("plugin_state.bin").replaceWithData (state.getData(), state.getSize()) || state.isEmpty());
    ASSERT_TRUE (stateFile ("audio_device_state.xml").replaceWithText (R"(<?xml version="1.0"?><Settings shouldMuteInput="0"/>)"));
    ASSERT_TRUE (stateFile ("window_state.xml").replaceWithText (R"(<?xml version="1.0"?><WindowState windowX="96" windowY="72"/>)"));

    for (const auto signal : { GetParam(), SIGTERM })
    {
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        EXPECT_EQ (app.windowPosition(), position) << "the window comes back where it was";
        for (const auto* name : { "plugin_state.bin", "window_state.xml", "audio_device_state.xml" })
            ASSERT_TRUE (stateFile (name).deleteFile()) << name;

        app.sendQuitSignal (signal);
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();

        auto window = stateXml ("window_state.xml");
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (juce::Point<int> (window->getIntAttribute ("windowX"), window->getIntAttribute ("windowY")), position);
        auto device = stateXml ("audio_device_state.xml");
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getStringAttribute ("shouldMuteInput"), "0");
        EXPECT_EQ (differingValues (parameterValuesOf (stateFile ("plugin_state.bin")), edited), "");
    }
}

INSTANTIATE_TEST_SUITE_P (Signals, StandaloneAppSignals, ::testing::Values (SIGTERM, SIGINT, SIGHUP),
                          [] (const auto& testInfo) { return std::string (sigabbrev_np (testInfo.param)); });

// Each hostile text in each file the product keeps, as the product lists them (state, data and shared
// folders' files, a user preset of each kind, a manual page, a cached copy and a font link): the app
// starts, shows its window and quits with status 0; the file is kept as it was, at its place or renamed
// aside, or (a state document the reader takes) is rewritten whole; and nothing is copied (the home holds
// no more bytes than it was given and its own).
namespace
{
enum class Wrap
{
    none,
    inStateForm,    // as the processor's own blob wraps its XML
    insideItsRoot   // inside the document element the product's own file has, where a reader may look first
};

// The cache folder the fonts are linked in lasts as long as the test process (TestMain): what a test put
// there goes with the test.
struct RemovedOutsideHome
{
    const juce::File home, file;

    ~RemovedOutsideHome()
    {
        if (! file.isAChildOf (home))
            file.deleteFile();
    }
};

struct KeptFileCase
{
    KeptFiles::Entry entry;
    juce::String pathBelowHome;
    Wrap wrap;
    size_t text;            // in the hostile texts of the file's form
    std::string name;
};

void PrintTo (const KeptFileCase& c, std::ostream* out)
{
    *out << c.pathBelowHome << (c.wrap == Wrap::inStateForm ? " in the state blob's form" : c.wrap == Wrap::insideItsRoot ? " inside its root" : "");
}

bool takesJson (KeptFiles::Form form)
{
    return form == KeptFiles::Form::json;
}

std::vector<KeptFileCase> keptFileCases()
{
    std::vector<std::string> xmlNames, jsonNames;

    for (const auto& shape : brisolan::test::hostileXmlShapes())
        xmlNames.push_back (shape.name);

    for (const auto& text : brisolan::test::hostileJsonTexts())
        jsonNames.push_back (text.name);

    std::vector<KeptFileCase> cases;
    const auto home = PathConstants::getHomeDirectory();

    for (const auto& entry : KeptFiles::all())
    {
        for (const auto wrap : { Wrap::none, Wrap::inStateForm, Wrap::insideItsRoot })
        {
            if ((wrap == Wrap::inStateForm && entry.form != KeptFiles::Form::stateBlob)
                || (wrap == Wrap::insideItsRoot && entry.rootTag == nullptr))
                continue;

            const auto& names = takesJson (entry.form) ? jsonNames : xmlNames;
            const auto* infix = wrap == Wrap::inStateForm ? "_wrapped_" : wrap == Wrap::insideItsRoot ? "_inside_its_root_" : "_";

            for (size_t i = 0; i < names.size(); ++i)
                cases.push_back ({ entry, entry.file.getRelativePathFrom (home), wrap, i, entry.name + std::string (infix) + names[i] });
        }
    }

    return cases;
}

std::string wrappedState (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

std::string hostileBytes (const KeptFileCase& c)
{
    if (takesJson (c.entry.form))
        return brisolan::test::hostileJsonTexts()[c.text].bytes();

    auto text = brisolan::test::hostileXmlShapes()[c.text].text().bytes;

    switch (c.wrap)
    {
        case Wrap::inStateForm:
            return wrappedState (text);
        case Wrap::insideItsRoot:
            return "<" + std::string (c.entry.rootTag) + ">" + text + "</" + c.entry.rootTag + ">";
        case Wrap::none:
            break;
    }

    return text;
}

// Whether the product's reader takes the bytes as a document, as an XML state file is then rewritten.
bool isTakenAsXml (const std::string& bytes)
{
    const auto text = OutsideText::fromBytes (bytes.data(), bytes.size());
    return text.has_value() && BoundedXml::read (*text).root != nullptr;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Where a refused file may have gone: renamed aside, beside it.
std::vector<juce::File> keptAsideCopies (const juce::File& file)
{
    std::vector<juce::File> found;

    for (const auto& sibling : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + ".*",
                                                                         juce::File::FollowSymlinks::no))
        if (sibling.getFileName().startsWith (file.getFileName() + ".unreadable") || sibling.getFileName().startsWith (file.getFileName() + ".bak"))
            found.push_back (sibling);

    return found;
}

juce::int64 bytesBelow (const juce::File& folder, const juce::File& except)
{
    juce::int64 total = 0;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        if (file != except && ! file.isSymbolicLink())
            total += file.getSize();

    return total;
}

// A few megabytes of the app's own: the state, the fonts' cache, the migration's records.
constexpr juce::int64 ownBytes = 8 << 20;

class StandaloneAppHostileFile : public StandaloneApp, public ::testing::WithParamInterface<KeptFileCase>
{
};

// Puts the case's bytes where the product keeps the file, below the given home; the file.
juce::File placeHostileFile (const KeptFileCase& c, const juce::File& home, const std::string& bytes)
{
    const auto file = home.getChildFile (c.pathBelowHome);
    EXPECT_TRUE (file.getParentDirectory().createDirectory());
    EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    return file;
}

// The hostile file is renamed aside, left as it was or (an XML document the product takes) rewritten whole;
// a preset, a page, a copy or a link is never rewritten, a log only appended to; nothing was copied.
void expectTheFileKept (const KeptFileCase& c, const juce::File& file, const std::string& bytes, const juce::File& home, const juce::File& except)
{
    const juce::MemoryBlock original (bytes.data(), bytes.size());
    const auto kept = keptAsideCopies (file);
    const auto keptAside = std::any_of (kept.begin(), kept.end(), [&] (const juce::File& f) { return bytesOf (f) == original; });
    const auto keptInPlace = bytesOf (file) == original;

    switch (c.entry.form)
    {
        case KeptFiles::Form::preset:
        case KeptFiles::Form::installedPage:
        case KeptFiles::Form::copy:
        case KeptFiles::Form::link:
            EXPECT_TRUE (keptInPlace) << "a preset, a page, a copy or a link is never rewritten";
            break;
        case KeptFiles::Form::appendedLines:
        {
            const auto now = bytesOf (file);
            EXPECT_TRUE (now.getSize() >= original.getSize() && std::memcmp (now.getData(), original.getData(), original.getSize()) == 0)
                << "only appended to";
            break;
        }
        case KeptFiles::Form::xml:
            if (! keptAside && ! keptInPlace && isTakenAsXml (bytes))
            {
                EXPECT_NE (TextFile::parseXml (file), nullptr) << "taken, and rewritten whole at quit";
                break;
            }
            [[fallthrough]];
        case KeptFiles::Form::stateBlob:
        case KeptFiles::Form::json:
            EXPECT_TRUE (keptAside || keptInPlace) << "kept as it was";
            break;
    }

    EXPECT_LE (bytesBelow (home, except), (juce::int64) original.getSize() + ownBytes) << "nothing was copied";
}
} // namespace

TEST_P (StandaloneAppHostileFile, StartsShowsItsWindowAndKeepsTheFile)
{
    const auto& c = GetParam();
    const auto bytes = hostileBytes (c);
    const auto file = placeHostileFile (c, home, bytes);
    const RemovedOutsideHome cleanUp { home, file };
    ASSERT_FALSE (HasFailure());

    RunningApp app (home, errorLog);
    ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    app.sendQuitSignal();
    EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();

    expectTheFileKept (c, file, bytes, home, errorLog);
}

INSTANTIATE_TEST_SUITE_P (KeptFiles, StandaloneAppHostileFile, ::testing::ValuesIn (keptFileCases()),
                          [] (const auto& testInfo) { return testInfo.param.name; });

// The same files in place while, in this process, an editor is made for a processor as a host makes it,
// and the preset browser lists the library and loads one preset of it: nothing crashes, the preset
// loads, and the hostile file is kept as the start and quit keep it.
namespace
{
class InProcessHostileFile : public ::testing::TestWithParam<KeptFileCase>
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        LocaleManager::getInstance().loadLocale ("en");
    }
};

// A user full-state preset beside whatever the case put in the library.
juce::File writeAPlainPreset()
{
    const auto file = PresetDirectoryManager::getInstance().getDirectoryForGroup ("FULL_STATE", false).getChildFile ("Plain.xml");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<Parameters name=\"Plain\" category=\"FULL_STATE\" parameterGroupId=\"FULL_STATE\" preset_uuid=\""
                          + juce::Uuid().toDashedString() + "\"><PARAM id=\"threshold\" value=\"-4\"/></Parameters>");
    return file;
}

// Selects the named preset in the browser's tables, as a click on its category and row does; false when not listed.
bool selectPreset (PresetPanel& panel, const juce::String& name)
{
    for (int category = 0; category < (int) panel.getRows (1).size(); ++category)
    {
        panel.cellClickedForTable (1, category);

        for (int sub = 0; sub < (int) panel.getRows (2).size(); ++sub)
        {
            panel.cellClickedForTable (2, sub);
            const auto& rows = panel.getRows (3);

            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].kind == PresetPanel::TableRow::Kind::Preset && rows[i].info.name == name)
                {
                    panel.cellClickedForTable (3, (int) i);
                    return true;
                }
        }
    }

    return false;
}
} // namespace

TEST_P (InProcessHostileFile, OpensTheEditorListsAndLoadsAPresetAndKeepsTheFile)
{
    const auto& c = GetParam();
    const auto home = PathConstants::getHomeDirectory();
    const auto bytes = hostileBytes (c);
    const auto file = placeHostileFile (c, home, bytes);
    const RemovedOutsideHome cleanUp { home, file };
    ASSERT_FALSE (HasFailure());
    writeAPlainPreset();

    {
        IXENLimiterAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        brisolan::test::pumpMessages();

        PresetPanel panel (processor.getParameterTree(), processor, PresetLocations::forSystem());
        juce::Component parent;
        parent.setBounds (0, 0, 1000, 600);
        parent.addAndMakeVisible (panel);
        panel.setBounds (parent.getLocalBounds());
        panel.show();
        panel.refreshPresetList();
        EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return ! panel.isReadingLibrary(); })) << "the library is read";

        ASSERT_TRUE (selectPreset (panel, "Plain")) << "the library lists its good preset";
        panel.loadSelectedPreset();
        brisolan::test::pumpMessages();
        auto* threshold = processor.getParameterTree().getParameter ("threshold");
        EXPECT_FLOAT_EQ (threshold->convertFrom0to1 (threshold->getValue()), -4.0f) << "the preset loaded";

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        brisolan::test::pumpMessages();
    }

    expectTheFileKept (c, file, bytes, home, {});
}

INSTANTIATE_TEST_SUITE_P (KeptFiles, InProcessHostileFile, ::testing::ValuesIn (keptFileCases()),
                          [] (const auto& testInfo) { return testInfo.param.name; });

// Where a file the product keeps is expected, something that is no file: a named pipe (which blocked the
// start), a link to /dev/zero (which spun a core and filled the disk with a copy) or a link to a file whose
// read fails. The app starts, shows its window and quits with status 0; what was there is renamed aside or
// left as it was, never opened for reading nor copied.
namespace
{
struct NotAFileCase
{
    KeptFiles::Entry entry;
    juce::String pathBelowHome;
    brisolan::test::NotFile notFile;
};

void PrintTo (const NotAFileCase& c, std::ostream* out)
{
    *out << c.pathBelowHome << " as " << c.notFile.name;
}

std::vector<NotAFileCase> notAFileCases()
{
    std::vector<NotAFileCase> cases;

    for (const auto& entry : KeptFiles::all())
        for (const auto& notFile : brisolan::test::notFiles())
            cases.push_back ({ entry, entry.file.getRelativePathFrom (PathConstants::getHomeDirectory()), notFile });

    return cases;
}

class StandaloneAppNotAFile : public StandaloneApp, public ::testing::WithParamInterface<NotAFileCase>
{
};
} // namespace

TEST_P (StandaloneAppNotAFile, StartsShowsItsWindowAndRenamesItAsideUnopened)
{
    const auto& c = GetParam();
    const auto file = home.getChildFile (c.pathBelowHome);
    const RemovedOutsideHome cleanUp { home, file };
    ASSERT_TRUE (c.notFile.make (file));

    RunningApp app (home, errorLog);
    ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    app.sendQuitSignal();
    EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();

    const auto kept = keptAsideCopies (file);
    const auto keptAside = std::any_of (kept.begin(), kept.end(), [&] (const juce::File& f) { return brisolan::test::isSameKindAs (c.notFile, f); });
    EXPECT_TRUE (keptAside || brisolan::test::isSameKindAs (c.notFile, file) || brisolan::test::isRegularFileItself (file))
        << "renamed aside, left as it was, or (a lock, a log) replaced by the product's own";
    EXPECT_LE (bytesBelow (home, errorLog), ownBytes) << "nothing was copied";
}

INSTANTIATE_TEST_SUITE_P (KeptFiles, StandaloneAppNotAFile, ::testing::ValuesIn (notAFileCases()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.entry.name) + "_" + testInfo.param.notFile.name; });

// A saved state the app cannot read: it starts with its defaults, says so once in a notice naming the
// folder, and the user's file is renamed aside untouched instead of being written over at quit.
TEST_F (StandaloneApp, AStateItCannotReadIsKeptAndTheUserIsTold)
{
    ParameterValues edited;
    const auto state = makeEditedState (edited);
    ASSERT_TRUE (stateFolder.createDirectory());
    const auto saved = stateFile ("plugin_state.bin");
    ASSERT_TRUE (saved.replaceWithData (state.getData(), state.getSize()));

    // As root, a file without read permission still reads: a failing read stands in for it there.
    const auto asRoot = ::geteuid() == 0;

    if (asRoot)
    {
        ASSERT_TRUE (saved.deleteFile());
        ASSERT_TRUE (brisolan::test::makeLinkToFailingRead (saved));
    }
    else
    {
        ASSERT_EQ (::chmod (saved.getFullPathName().toRawUTF8(), 0), 0);
    }

    {
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        EXPECT_TRUE (waitFor ([&]
        {
            return run ({ "xdotool", "search", "--all", "--onlyvisible", "--pid", juce::String (app.pid), "--name", "^Saved State Not Read$" }).isNotEmpty();
        }, 60000)) << "the notice shows";
        app.sendQuitSignal();
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
    }

    const auto log = errorLog.loadFileAsString();
    EXPECT_TRUE (log.contains (saved.getFullPathName() + ": cannot be read (")) << log;
    const auto kept = stateFile ("plugin_state.bin.unreadable");

    if (asRoot)
    {
        EXPECT_TRUE (kept.isSymbolicLink());
    }
    else
    {
        ASSERT_EQ (::chmod (kept.getFullPathName().toRawUTF8(), 0644), 0);
        EXPECT_EQ (bytesOf (kept), state) << "the user's state, as it was";
    }

    EXPECT_TRUE (brisolan::test::isRegularFileItself (saved)) << "the session's state is saved beside it";
}
// A file someone else wrote, in a place the app reads at start or on its first screen: the app opens with
// what it can read and quits normally, and the file stays as it was.
struct HostileJsonFile
{
    const char* name;
    const char* path;            // below the home folder
    bool withMigrationPending;   // a file in the retired preset folder, so the start asks whether the user is signed in
};

class StandaloneAppHostileJsonFile : public StandaloneApp, public ::testing::WithParamInterface<HostileJsonFile>
{
};

TEST_P (StandaloneAppHostileJsonFile, OpensAndQuitsNormallyAndKeepsTheFile)
{
    const auto& place = GetParam();

    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        home.getChildFile ("Music").deleteRecursively();
        const auto file = home.getChildFile (place.path);
        ASSERT_TRUE (hostile.writeTo (file));

        if (place.withMigrationPending)
        {
            const auto old = home.getChildFile ("Music/brisolan/shared/preset/Limiter/USER/SOFT_COLUMN/a.xml");
            ASSERT_TRUE (old.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (old.replaceWithText (R"(<?xml version="1.0"?><PRESET name="a" preset_uuid="u-1" version="1"/>)"));
        }

        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        app.sendQuitSignal();
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();

        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes) && bytes == hostile.asData()) << "the file stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P (Files, StandaloneAppHostileJsonFile,
                          ::testing::Values (HostileJsonFile { "token_file", "Music/brisolan/product/BRISOLAN_LIMITER/data/token_data.json", true },
                                             HostileJsonFile { "colour_theme_file", "Music/brisolan/product/BRISOLAN_LIMITER/state/color_theme.json", false }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// One application process per home. A second start on the home of a running one quits at once, writes
// nothing, and the running one asks the desktop to bring its window forward; what the first writes at its
// quit is its own. A first one killed leaves nothing behind that stops the next start.
namespace
{
// The requests to bring a window forward (the desktop's _NET_ACTIVE_WINDOW messages to the root window)
// that reach the display from the moment this is made: a connection of the test's own listens for them,
// as a window manager does.
class WindowActivations
{
public:
    WindowActivations()
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        auto openDisplay = x11 != nullptr ? (Display* (*) (const char*)) dlsym (x11, "XOpenDisplay") : nullptr;
        auto internAtom = x11 != nullptr ? (Atom (*) (Display*, const char*, Bool)) dlsym (x11, "XInternAtom") : nullptr;
        auto selectInput = x11 != nullptr ? (int (*) (Display*, Window, long)) dlsym (x11, "XSelectInput") : nullptr;
        auto defaultRoot = x11 != nullptr ? (Window (*) (Display*)) dlsym (x11, "XDefaultRootWindow") : nullptr;
        auto sync = x11 != nullptr ? (int (*) (Display*, Bool)) dlsym (x11, "XSync") : nullptr;
        pending = x11 != nullptr ? (int (*) (Display*)) dlsym (x11, "XPending") : nullptr;
        nextEvent = x11 != nullptr ? (int (*) (Display*, XEvent*)) dlsym (x11, "XNextEvent") : nullptr;
        closeDisplay = x11 != nullptr ? (int (*) (Display*)) dlsym (x11, "XCloseDisplay") : nullptr;

        if (openDisplay == nullptr || internAtom == nullptr || selectInput == nullptr || defaultRoot == nullptr || sync == nullptr
            || pending == nullptr || nextEvent == nullptr || closeDisplay == nullptr || (display = openDisplay (nullptr)) == nullptr)
            return;

        activeWindow = internAtom (display, "_NET_ACTIVE_WINDOW", False);
        selectInput (display, defaultRoot (display), SubstructureNotifyMask);
        sync (display, False);
    }

    ~WindowActivations()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool isListening() const { return display != nullptr; }

    // The windows asked for so far, once each.
    const juce::StringArray& windows()
    {
        while (display != nullptr && pending (display) > 0)
        {
            XEvent event {};
            nextEvent (display, &event);

            if (event.type == ClientMessage && event.xclient.message_type == activeWindow)
                asked.addIfNotAlreadyThere (juce::String ((juce::int64) event.xclient.window));
        }

        return asked;
    }

private:
    Display* display = nullptr;
    Atom activeWindow = 0;
    int (*pending) (Display*) = nullptr;
    int (*nextEvent) (Display*, XEvent*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    juce::StringArray asked;
};

// Every file below the folder with its bytes.
std::map<juce::String, juce::MemoryBlock> filesBelow (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        files[file.getRelativePathFrom (folder)] = bytesOf (file);

    return files;
}
} // namespace

TEST_F (StandaloneApp, ASecondStartOnTheHomeBringsTheFirstForwardAndWritesNothing)
{
    RunningApp first (home, errorLog);
    ASSERT_TRUE (first.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    ASSERT_TRUE (first.moveWindow ({ 64, 48 }));

    WindowActivations activations;
    ASSERT_TRUE (activations.isListening());
    const auto before = filesBelow (stateFolder);

    const auto secondLog = home.getChildFile ("second-stderr.txt");
    {
        RunningApp second (home, secondLog);
        EXPECT_EQ (second.waitForExit (60000), 0) << secondLog.loadFileAsString();
    }

    EXPECT_TRUE (secondLog.loadFileAsString().contains ("is already running for " + home.getFullPathName())) << secondLog.loadFileAsString();
    EXPECT_TRUE (filesBelow (stateFolder) == before) << "the second start wrote nothing of the home's";

    // Starvation nets only: the request is on its way once the second start has ended.
    EXPECT_TRUE (waitFor ([&] { return errorLog.loadFileAsString().contains ("the window is brought forward"); }, 60000))
        << errorLog.loadFileAsString();
    EXPECT_TRUE (waitFor ([&] { return first.findWindow() && activations.windows().contains (first.window); }, 60000))
        << "asked for: " << activations.windows().joinIntoString (" ") << ", the first's window: " << first.window;
    EXPECT_EQ (first.windowPosition(), juce::Point<int> (64, 48));

    ASSERT_TRUE (first.pressCloseButton());
    EXPECT_EQ (first.waitForExit(), 0) << errorLog.loadFileAsString();
    EXPECT_EQ (errorLog.loadFileAsString().indexOf ("the window is brought forward"),
               errorLog.loadFileAsString().lastIndexOf ("the window is brought forward")) << "once, for the one start";

    const auto window = stateXml ("window_state.xml");
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (juce::Point<int> (window->getIntAttribute ("windowX"), window->getIntAttribute ("windowY")), juce::Point<int> (64, 48));
}

TEST_F (StandaloneApp, AFirstStartThatWasKilledDoesNotStopTheNext)
{
    {
        RunningApp killed (home, errorLog);
        ASSERT_TRUE (killed.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        killed.sendQuitSignal (SIGKILL);
        EXPECT_EQ (killed.waitForExit(), 128 + SIGKILL);
    }

    RunningApp next (home, errorLog);
    ASSERT_TRUE (next.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    next.sendQuitSignal();
    EXPECT_EQ (next.waitForExit(), 0) << errorLog.loadFileAsString();
    EXPECT_NE (stateXml ("window_state.xml"), nullptr);
}

namespace
{
// A display of the test's own with a window manager on it (openbox, which frames every window with a title
// bar and borders and tells their size in _NET_FRAME_EXTENTS), so windows meet a frame as on a desktop.
// The test's helper tools and the apps it starts use it: DISPLAY names it for the test's length.
class WindowManagerDisplay
{
public:
    WindowManagerDisplay()
    {
        if (server.display().isEmpty())
        {
            failure = "no X server of the test's own could be started";
            return;
        }
        setenv ("DISPLAY", server.display().toRawUTF8(), 1);

        const auto log = brisolan::test::temporaryHome().getNonexistentChildFile ("openbox", ".txt").getFullPathName();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, log.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string manager = "openbox", noSession = "--sm-disable";
        char* managerArgs[] = { manager.data(), noSession.data(), nullptr };
        if (posix_spawnp (&managerPid, "openbox", &actions, nullptr, managerArgs, environ) != 0)
            managerPid = 0;
        posix_spawn_file_actions_destroy (&actions);

        juce::String rootSays;
        running = managerPid > 0 && waitFor ([&rootSays] { return (rootSays = run ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" })).contains ("window id"); }, 60000);
        if (running)
            return;
        // An openbox that ended is reaped here, and its number is not signalled again.
        const auto ended = managerPid <= 0 || waitpid (managerPid, nullptr, WNOHANG) == managerPid;
        if (ended)
            managerPid = 0;
        failure = "openbox on " + server.display() + (ended ? " ended and" : " runs but") + " did not manage the display; the root window's last word: \""
                + rootSays + "\"; openbox said: " + juce::File (log).loadFileAsString();
    }

    ~WindowManagerDisplay()
    {
        if (managerPid > 0)
        {
            kill (managerPid, SIGTERM);
            waitpid (managerPid, nullptr, 0);
        }
    }

    bool running = false;
    juce::String failure;

private:
    brisolan::test::PrivateXServer server;
    pid_t managerPid = 0;
};

struct Frame
{
    juce::Rectangle<int> client, outer;
};

// A window's own bounds and its frame's, as the X server and the window manager tell them.
std::optional<Frame> frameOf (const juce::String& window)
{
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines (run ({ "xwininfo", "-id", window })))
        values.set (line.upToFirstOccurrenceOf (":", false, false).trim(), line.fromFirstOccurrenceOf (":", false, false).trim());
    const auto extents = juce::StringArray::fromTokens (run ({ "xprop", "-id", window, "_NET_FRAME_EXTENTS" })
                                                            .fromFirstOccurrenceOf ("=", false, false), ",", {});
    if (! values.containsKey ("Absolute upper-left X") || extents.size() != 4)
        return std::nullopt;
    const juce::Rectangle<int> client (values["Absolute upper-left X"].getIntValue(), values["Absolute upper-left Y"].getIntValue(),
                                       values["Width"].getIntValue(), values["Height"].getIntValue());
    const juce::BorderSize<int> frame (extents[2].trim().getIntValue(), extents[0].trim().getIntValue(),
                                       extents[3].trim().getIntValue(), extents[1].trim().getIntValue());
    return Frame { client, frame.addedTo (client) };
}

// The window manager's word on a window: "Normal" or "Iconic" (minimised), empty for a window it does not
// manage.
juce::String windowState (const juce::String& window)
{
    return run ({ "xprop", "-id", window, "WM_STATE" }).fromFirstOccurrenceOf ("window state:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
}

// A window's frame once the window manager has framed and shown it (its state Normal, its frame's extents
// told) and the frame is as `wanted`: the test waits for what it expects to see, not for a stretch in which
// nothing changed; on a busy machine a frame is told before the window manager has moved it where it goes.
// A window that never gets there is given up on after a starvation net: the last frame seen, for the test to
// report.
std::optional<Frame> settledFrame (const std::function<juce::String()>& window, const std::function<bool (const Frame&)>& wanted)
{
    std::optional<Frame> now;
    waitFor ([&]
    {
        const auto id = window();
        now = id.isNotEmpty() && windowState (id) == "Normal" ? frameOf (id) : std::nullopt;
        return now.has_value() && now->outer != now->client && wanted (*now);
    }, 60000);
    return now;
}

std::optional<Frame> settledFrameOf (RunningApp& app, const std::function<bool (const Frame&)>& wanted = [] (const Frame&) { return true; })
{
    return settledFrame ([&app] { return app.findWindow() ? app.window : juce::String(); }, wanted);
}
} // namespace

// Under a window manager the window comes back where its frame was and as large as it was, start after start,
// whether its size was the editor's own or one the window manager gave it.
TEST_F (StandaloneApp, UnderAWindowManagerComesBackWhereAndAsLargeAsItWas)
{
    WindowManagerDisplay wm;
    ASSERT_TRUE (wm.running) << wm.failure;

    std::optional<Frame> first;
    {
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        run ({ "xdotool", "windowsize", app.window, "1100", "850" });
        first = settledFrameOf (app, [] (const Frame& frame) { return frame.client.getWidth() == 1100 && frame.client.getHeight() == 850; });
        ASSERT_TRUE (first.has_value() && first->client.getWidth() == 1100);
        ASSERT_TRUE (app.pressCloseButton());
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
    }

    for (int start = 2; start <= 4; ++start)
    {
        SCOPED_TRACE ("start " + std::to_string (start));
        RunningApp app (home, errorLog);
        ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
        const auto now = settledFrameOf (app, [&] (const Frame& frame)
        {
            return frame.outer.getPosition() == first->outer.getPosition() && frame.client.getWidth() == 1100 && frame.client.getHeight() == 850;
        });
        ASSERT_TRUE (now.has_value());
        EXPECT_EQ (now->outer.getPosition(), first->outer.getPosition())
            << "the frame at " << now->outer.getPosition().toString() << ", first at " << first->outer.getPosition().toString();
        EXPECT_EQ (now->client.getWidth(), 1100);
        EXPECT_EQ (now->client.getHeight(), 850);
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 1920, 1080).contains (now->outer)) << now->outer.toString();
        ASSERT_TRUE (app.pressCloseButton());
        EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
    }
}

namespace
{
juce::String visibleWindowNamed (const juce::String& name)
{
    return juce::StringArray::fromLines (run ({ "xdotool", "search", "--all", "--onlyvisible", "--name", "^" + name + "$" }))[0].trim();
}

// A click at a point of the window's own area, as a user's.
void clickAt (const juce::String& window, juce::Point<int> at)
{
    run ({ "xdotool", "mousemove", "--window", window, juce::String (at.x), juce::String (at.y), "click", "1" });
}
} // namespace

// The user's steps under a window manager: GRAPHS, then VECTOR, P.SAMPLE and P.LEVEL, then OPEN on the
// right-hand tile twice (the second OPEN moves under the pointer, which the user nudges by a pixel). Each
// graph window opens with its whole frame on the screen; the second one minimised from its title bar leaves
// the main window showing, and shown again it is kept above the main window once more.
TEST_F (StandaloneApp, UnderAWindowManagerGraphWindowsOpenWhollyOnTheScreenAndMinimiseAlone)
{
    WindowManagerDisplay wm;
    ASSERT_TRUE (wm.running) << wm.failure;
    const juce::Rectangle<int> screen (0, 0, 1920, 1080);

    RunningApp app (home, errorLog);
    ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    ASSERT_TRUE (settledFrameOf (app).has_value());
    const auto main = app.window;

    // Places in the editor at its first size (960 x 780): the navigation's GRAPHS, the graph buttons, and
    // OPEN on the top right-hand tile once three graphs are shown.
    clickAt (main, { 40, 187 });
    for (const auto x : { 251, 342, 434 })
        clickAt (main, { x, 73 });

    std::map<juce::String, Frame> opened;
    for (const auto* name : { "P.SAMPLE", "P.LEVEL" })
    {
        SCOPED_TRACE (name);
        // A click that came while the editor was still laying out the tiles after the last window opened meets
        // no OPEN: the user, seeing nothing, nudges and clicks again. Three nudges stay within a few pixels, so
        // a click refused until the pointer has gone far still fails here.
        juce::String window;
        for (int attempt = 0; attempt < 3 && window.isEmpty(); ++attempt)
        {
            run ({ "xdotool", "mousemove_relative", "1", "0" });
            clickAt (main, { 885, 124 });
            waitFor ([&] { return (window = visibleWindowNamed (name)).isNotEmpty(); }, 20000);
        }
        ASSERT_TRUE (window.isNotEmpty()) << errorLog.loadFileAsString();
        const auto frame = settledFrame ([&window] { return window; }, [&screen] (const Frame& f) { return screen.contains (f.outer); });
        ASSERT_TRUE (frame.has_value()) << "the window manager never showed the window";
        EXPECT_TRUE (screen.contains (frame->outer)) << "the frame at " << frame->outer.toString();
        opened[name] = *frame;
    }
    EXPECT_NE (opened["P.SAMPLE"].outer.getPosition(), opened["P.LEVEL"].outer.getPosition()) << "the second steps aside";

    const auto level = visibleWindowNamed ("P.LEVEL");
    run ({ "xdotool", "windowminimize", level });
    EXPECT_TRUE (waitFor ([&] { return windowState (level) == "Iconic"; }, 60000)) << windowState (level);
    EXPECT_TRUE (waitFor ([&] { return windowState (main) == "Normal"; }, 60000)) << "the main window is " << windowState (main);
    EXPECT_TRUE (waitFor ([&] { return windowState (visibleWindowNamed ("P.SAMPLE")) == "Normal"; }, 60000))
        << "the first graph window is " << windowState (visibleWindowNamed ("P.SAMPLE"));

    run ({ "xdotool", "windowactivate", level });
    EXPECT_TRUE (waitFor ([&] { return windowState (level) == "Normal"; }, 60000)) << windowState (level);
    EXPECT_TRUE (waitFor ([&] { return run ({ "xprop", "-id", level, "WM_TRANSIENT_FOR" }).contains ("window id"); }, 60000))
        << "kept above the main window again";

    ASSERT_TRUE (app.pressCloseButton());
    EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
}

// A graph window minimised while another window is the active one, as a taskbar minimises it, goes alone:
// the main window stays shown, and the graph window is still kept above it.
TEST_F (StandaloneApp, UnderAWindowManagerAGraphWindowMinimisedWhileAnotherIsActiveGoesAlone)
{
    WindowManagerDisplay wm;
    ASSERT_TRUE (wm.running) << "needs Xvfb and openbox";
    RunningApp app (home, errorLog);
    ASSERT_TRUE (app.waitForWindow().isNotEmpty()) << errorLog.loadFileAsString();
    ASSERT_TRUE (settledFrameOf (app).has_value());
    const auto main = app.window;

    // GRAPHS, P.SAMPLE alone, then OPEN on its tile, at the editor's first size; a click that met the tile
    // still being laid out is made again a pixel aside.
    clickAt (main, { 40, 187 });
    clickAt (main, { 342, 73 });
    juce::String graph;
    for (int attempt = 0; attempt < 3 && graph.isEmpty(); ++attempt)
    {
        clickAt (main, { 885 + attempt, 124 });
        waitFor ([&] { return (graph = visibleWindowNamed ("P.SAMPLE")).isNotEmpty(); }, 20000);
    }
    ASSERT_TRUE (graph.isNotEmpty()) << errorLog.loadFileAsString();
    ASSERT_TRUE (waitFor ([&] { return windowState (graph) == "Normal"; }, 60000));

    // The window manager's stacking, bottom to top, holds the graph window above the main window even while
    // the main window is the active one.
    const auto graphAboveMain = [&]
    {
        const auto stacking = juce::StringArray::fromTokens (run ({ "xprop", "-root", "_NET_CLIENT_LIST_STACKING" })
                                                                 .fromFirstOccurrenceOf ("#", false, false), ",", {});
        auto indexOf = [&stacking] (const juce::String& window)
        {
            for (int i = 0; i < stacking.size(); ++i)
                if (stacking[i].trim().getHexValue64() == window.getLargeIntValue())
                    return i;
            return -1;
        };
        return indexOf (main) >= 0 && indexOf (graph) > indexOf (main);
    };
    run ({ "xdotool", "windowactivate", main });
    ASSERT_TRUE (waitFor ([&] { return run ({ "xdotool", "getactivewindow" }).trim() == main; }, 60000));
    EXPECT_TRUE (graphAboveMain());
    run ({ "xdotool", "windowminimize", graph });
    ASSERT_TRUE (waitFor ([&] { return windowState (graph) == "Iconic"; }, 60000)) << windowState (graph);
    // The window manager minimises a window and whatever goes with it in one step: by now the main window
    // would be minimised too.
    EXPECT_EQ (windowState (main), "Normal");

    run ({ "xdotool", "windowactivate", graph });
    EXPECT_TRUE (waitFor ([&] { return windowState (graph) == "Normal"; }, 60000)) << windowState (graph);
    run ({ "xdotool", "windowactivate", main });
    ASSERT_TRUE (waitFor ([&] { return run ({ "xdotool", "getactivewindow" }).trim() == main; }, 60000));
    EXPECT_TRUE (graphAboveMain()) << "kept above the main window again";

    ASSERT_TRUE (app.pressCloseButton());
    EXPECT_EQ (app.waitForExit(), 0) << errorLog.loadFileAsString();
}
