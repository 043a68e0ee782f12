#include "standalone/SingleAppProcess.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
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

// In the abstract namespace (a first byte of zero): no file, so nothing is left behind.
Address addressOf (const juce::File& folder)
{
    const auto name = SingleAppProcess::nameOf (folder);
    Address address;
    address.address.sun_family = AF_UNIX;
    std::memcpy (address.address.sun_path + 1, name.data(), name.size());
    address.length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

int newSocket()
{
    return ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Any user may take a name of this namespace: only a process of this user counts as the home's.
bool isThisUsers (int connection)
{
    ucred peer {};
    socklen_t length = sizeof (peer);
    return ::getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

enum class Holder
{
    none,
    thisUsers,     // asked
    anotherUsers,
    unknown        // its queue of requests is full, so its user cannot be learnt: never taken as this user's
};

// A connection is the request; nothing is sent.
Holder askHolder (const Address& address)
{
    const auto connection = newSocket();

    if (connection < 0)
        return Holder::none;

    auto holder = Holder::none;

    if (::connect (connection, address.get(), address.length) == 0)
        holder = isThisUsers (connection) ? Holder::thisUsers : Holder::anotherUsers;
    else if (errno == EAGAIN)
        holder = Holder::unknown;

    ::close (connection);
    return holder;
}
} // namespace

// Made from the folder's device and inode, so every way to one home meets: a link, another spelling, a bind
// mount. The folder is made first, so a start before it existed and one after meet too; where it cannot be
// made, its nearest existing parent and the rest of the path stand in. Hashed, as a path may be longer than
// an address holds.
std::string SingleAppProcess::nameOf (const juce::File& productFolder)
{
    if (! productFolder.isDirectory())
        productFolder.createDirectory();

    auto existing = productFolder;
    while (! existing.isDirectory() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();

    struct stat info {};
    if (::stat (existing.getFullPathName().toRawUTF8(), &info) != 0)
        return ("brisolan-limiter-app-" + juce::String::toHexString (productFolder.getFullPathName().hashCode64())).toStdString();

    const auto identity = juce::String ((juce::uint64) info.st_dev) + ":" + juce::String ((juce::uint64) info.st_ino) + "/"
                        + productFolder.getRelativePathFrom (existing);
    return ("brisolan-limiter-app-" + juce::String::toHexString (identity.hashCode64())).toStdString();
}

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

        if (const auto holder = askHolder (address); holder != Holder::none)
        {
            if (holder == Holder::thisUsers)
                return nullptr;

            break;
        }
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
        asked = asked || isThisUsers (connection);
        ::close (connection);
    }

    if (asked && onAnotherStart)
        onAnotherStart();
}
