#include "platform/ExternalOpener.h"

#include "platform/pacing/MessageThreadCall.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ExternalOpener
{
namespace
{
juce::CriticalSection& launcherLock()
{
    static juce::CriticalSection lock;
    return lock;
}

Launcher& currentLauncher()
{
    static Launcher launcher;
    return launcher;
}

juce::File findOnSearchPath (const juce::String& program)
{
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The program's words as execve takes them. Made before fork: between fork and exec only async-signal-safe
// calls run.
struct CommandLine
{
    explicit CommandLine (const juce::StringArray& arguments)
    {
        for (const auto& argument : arguments)
            words.push_back (argument.toStdString());
        for (auto& word : words)
            argv.push_back (word.data());
        argv.push_back (nullptr);
    }

    CommandLine (const CommandLine&) = delete;
    CommandLine& operator= (const CommandLine&) = delete;

    std::vector<std::string> words;
    std::vector<char*> argv;
};

// In a forked child before exec: the standard streams read and write /dev/null, every other descriptor closes.
void leaveOnlyQuietStreams (int devNull)
{
    if (devNull >= 0)
        for (const auto stream : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
            dup2 (devNull, stream);
    close_range (STDERR_FILENO + 1, ~0u, 0);
}

// Started without a shell, from a child that exits at once, so that the opener (which may live as long as
// the browser it starts) belongs to the system: this process reaps the short-lived child on the spot and
// leaves no thread behind that would wait for the opener, or outlive a plug-in that is unloaded.
bool launchXdgOpen (const juce::StringArray& arguments)
{
    const auto program = findOnSearchPath (arguments[0]).getFullPathName().toStdString();
    if (program.empty())
        return false;

    const CommandLine command (arguments);

    const auto devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    const auto child = fork();

    if (child == 0)
    {
        const auto grandchild = fork();
        if (grandchild == 0)
        {
            leaveOnlyQuietStreams (devNull);

            // The opener starts with default signal handling whatever the host has set up.
            struct sigaction defaultAction {};
            defaultAction.sa_handler = SIG_DFL;
            for (const auto number : { SIGTERM, SIGPIPE, SIGINT })
                sigaction (number, &defaultAction, nullptr);
            sigset_t none;
            sigemptyset (&none);
            sigprocmask (SIG_SETMASK, &none, nullptr);

            execve (program.c_str(), command.argv.data(), environ);
            _exit (127);
        }
        _exit (grandchild > 0 ? 0 : 1);
    }

    if (devNull >= 0)
        ::close (devNull);
    if (child < 0)
        return false;

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

// As launchXdgOpen, but the child that hands the opener to the system first starts a watcher, which waits
// up to exitWaitSeconds for the opener's exit and writes its verdict to a pipe: '0' exited well, '1' failed.
// An opener still running then (a browser it waits for) counts as started: the watcher dies by its alarm
// and the pipe closes empty. Returns the pipe's non-blocking read end, or -1 when nothing was started.
constexpr unsigned exitWaitSeconds = 5;

int launchWatchedXdgOpen (const juce::StringArray& arguments)
{
    const auto program = findOnSearchPath (arguments[0]).getFullPathName().toStdString();
    if (program.empty())
        return -1;

    const CommandLine command (arguments);

    int verdict[2];
    if (pipe2 (verdict, O_CLOEXEC) != 0)
        return -1;
    const auto devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    const auto child = fork();

    if (child == 0)
    {
        const auto watcher = fork();
        if (watcher == 0)
        {
            struct sigaction defaultAction {};
            defaultAction.sa_handler = SIG_DFL;
            for (const auto number : { SIGTERM, SIGPIPE, SIGINT, SIGALRM, SIGCHLD })
                sigaction (number, &defaultAction, nullptr);
            sigset_t none;
            sigemptyset (&none);
            sigprocmask (SIG_SETMASK, &none, nullptr);

            const auto opener = fork();
            if (opener == 0)
            {
                leaveOnlyQuietStreams (devNull);
                execve (program.c_str(), command.argv.data(), environ);
                _exit (127);
            }

            ::close (verdict[0]);
            char answer = '1';
            if (opener > 0)
            {
                alarm (exitWaitSeconds);
                int status = 0;
                pid_t waited;
                while ((waited = waitpid (opener, &status, 0)) < 0 && errno == EINTR)
                {
                }
                answer = waited == opener && WIFEXITED (status) && WEXITSTATUS (status) == 0 ? '0' : '1';
            }
            [[maybe_unused]] const auto written = write (verdict[1], &answer, 1);
            _exit (0);
        }
        _exit (watcher > 0 ? 0 : 1);
    }

    ::close (verdict[1]);
    if (devNull >= 0)
        ::close (devNull);

    int status = 0;
    bool started = child > 0;
    while (started && waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            started = false;
    if (! started || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
    {
        ::close (verdict[0]);
        return -1;
    }

    fcntl (verdict[0], F_SETFL, fcntl (verdict[0], F_GETFL) | O_NONBLOCK);
    return verdict[0];
}

// Reads the watcher's verdict on the message thread without waiting for it: looked at again every 50 ms
// until it is there, for at most a few seconds past the watcher's own limit.
void awaitVerdict (int pipe, std::function<void (bool)> whenKnown, juce::uint32 giveUpAt)
{
    char answer = 0;
    const auto got = read (pipe, &answer, 1);
    const auto pending = got < 0 && (errno == EAGAIN || errno == EINTR);

    if (pending && juce::Time::getMillisecondCounter() < giveUpAt)
    {
        juce::Timer::callAfterDelay (50, [pipe, whenKnown = std::move (whenKnown), giveUpAt]() mutable
        {
            awaitVerdict (pipe, std::move (whenKnown), giveUpAt);
        });
        return;
    }

    ::close (pipe);
    // Closed empty: the opener was still running when the watcher stopped waiting.
    const auto opened = got == 1 ? answer == '0' : got == 0 || pending;
    if (whenKnown)
        whenKnown (opened);
}

bool hasUnsafeCharacters (const juce::String& address)
{
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x21 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029)
            return true;
        if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return true;
    }
    return false;
}

// Hands an address already judged safe to xdg-open (or to the launcher a test put in its place).
bool launch (const juce::String& address)
{
    Launcher launcher;
    {
        const juce::ScopedLock sl (launcherLock());
        launcher = currentLauncher();
    }

    const juce::StringArray arguments { "xdg-open", address };
    return launcher ? launcher (arguments) : launchXdgOpen (arguments);
}

} // namespace

juce::String supportAddress()
{
    return "support@brisolan.audio";
}

bool isAcceptable (const juce::String& address)
{
    if (address.isEmpty() || hasUnsafeCharacters (address))
        return false;

    if (address.startsWithIgnoreCase ("https://"))
    {
        const auto authority = address.substring (8).upToFirstOccurrenceOf ("/", false, false)
                                                   .upToFirstOccurrenceOf ("?", false, false)
                                                   .upToFirstOccurrenceOf ("#", false, false);
        return authority.isNotEmpty() && ! authority.containsChar ('@');
    }

    if (address.startsWithIgnoreCase ("mailto:"))
        return address.substring (7).upToFirstOccurrenceOf ("?", false, false).equalsIgnoreCase (supportAddress());

    return false;
}

bool open (const juce::String& address)
{
    return isAcceptable (address) && launch (address);
}

namespace
{
// The file:// form escapes spaces and control characters but keeps quotes, which a folder such as
// /home/o'neil may hold: they are escaped here, so no address is left that a launcher could misread.
juce::String localAddress (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return {};

    const auto address = juce::URL (fileOrFolder).toString (false)
                             .replace ("'", "%27").replace ("\"", "%22").replace ("`", "%60")
                             .replace ("\\", "%5C").replace ("<", "%3C").replace (">", "%3E");
    return address.startsWith ("file://") && ! hasUnsafeCharacters (address) ? address : juce::String();
}
} // namespace

bool openLocal (const juce::File& fileOrFolder)
{
    const auto address = localAddress (fileOrFolder);
    return address.isNotEmpty() && launch (address);
}

void openLocal (const juce::File& fileOrFolder, std::function<void (bool opened)> whenKnown)
{
    const auto tell = [&whenKnown] (bool opened)
    {
        MessageThreadCall::later ([whenKnown = std::move (whenKnown), opened] { if (whenKnown) whenKnown (opened); });
    };

    const auto address = localAddress (fileOrFolder);
    if (address.isEmpty())
        return tell (false);

    Launcher launcher;
    {
        const juce::ScopedLock sl (launcherLock());
        launcher = currentLauncher();
    }
    const juce::StringArray arguments { "xdg-open", address };
    if (launcher)
        return tell (launcher (arguments));

    const auto pipe = launchWatchedXdgOpen (arguments);
    if (pipe < 0)
        return tell (false);
    awaitVerdict (pipe, std::move (whenKnown), juce::Time::getMillisecondCounter() + (exitWaitSeconds + 5) * 1000);
}

void setLauncher (Launcher launcher)
{
    const juce::ScopedLock sl (launcherLock());
    currentLauncher() = std::move (launcher);
}
} // namespace ExternalOpener
