#include "standalone/SingleAppProcess.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
struct Address
{
    sockaddr_un address {};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*> (&address); }
};

// The folder's name in the abstract namespace (a first byte of zero): no file, so nothing is left behind.
// Made from the path with its links resolved, so two ways to one home meet; hashed, as a path may be longer
// than an address holds.
Address addressOf (const juce::File& folder)
{
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical (folder.getFullPathName().toStdString(), error);
    const auto path = error ? folder.getFullPathName() : juce::String (resolved.string());
    const auto name = "brisolan-limiter-app-" + juce::String::toHexString (path.hashCode64());

    Address address;
    address.address.sun_family = AF_UNIX;
    std::memcpy (address.address.sun_path + 1, name.toRawUTF8(), name.getNumBytesAsUTF8());
    address.length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.getNumBytesAsUTF8());
    return address;
}

int newSocket()
{
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// A connection is the request; nothing is sent. True when a process listens under the name, also one whose
// queue of requests is full.
bool askHolder (const Address& address)
{
    const auto connection = newSocket();

    if (connection < 0)
        return false;

    const auto connected = ::connect (connection, address.get(), address.length) == 0 || errno == EAGAIN;
    ::close (connection);
    return connected;
}
} // namespace

std::unique_ptr<SingleAppProcess> SingleAppProcess::claim (const juce::File& productFolder, std::function<void()> onAnotherStart)
{
    const auto address = addressOf (productFolder);

    // A holder that ends between the refused name and the request frees the name: it is tried again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto listening = newSocket();

        if (listening < 0)
            break;

        if (::bind (listening, address.get(), address.length) == 0)
        {
            if (::listen (listening, 16) == 0)
                return std::unique_ptr<SingleAppProcess> (new SingleAppProcess (listening, std::move (onAnotherStart)));

            ::close (listening);
            break;
        }

        const auto refused = errno;
        ::close (listening);

        if (refused != EADDRINUSE)
            break;

        if (askHolder (address))
            return nullptr;
    }

    return std::unique_ptr<SingleAppProcess> (new SingleAppProcess (-1, {}));
}

SingleAppProcess::SingleAppProcess (int listening, std::function<void()> onAnotherStartToUse)
    : listener (listening), onAnotherStart (std::move (onAnotherStartToUse))
{
#if JUCE_LINUX
    if (listener >= 0)
        juce::LinuxEventLoop::registerFdCallback (listener, [this] (int) { answerRequests(); });
#endif
}

SingleAppProcess::~SingleAppProcess()
{
    if (listener < 0)
        return;

#if JUCE_LINUX
    juce::LinuxEventLoop::unregisterFdCallback (listener);
#endif
    ::close (listener);
}

void SingleAppProcess::answerRequests()
{
    auto asked = false;

    for (int connection; (connection = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
    {
        ::close (connection);
        asked = true;
    }

    if (asked && onAnotherStart)
        onAnotherStart();
}
