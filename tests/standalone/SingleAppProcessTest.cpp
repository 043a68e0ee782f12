#include "standalone/SingleAppProcess.h"

#include "support/MessagePump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class SingleAppProcessTest : public ::testing::Test
{
protected:
    juce::File home = brisolan::test::makeTemporaryFolder ("single-app");
    juce::File product = home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER");
    int asked = 0;

    std::unique_ptr<SingleAppProcess> claimCounting() { return SingleAppProcess::claim (product, [this] { ++asked; }); }
};
} // namespace

// A second start on the home is refused and the first is asked once for each; a start on another home is
// not, and once the holder is gone the home is free again.
TEST_F (SingleAppProcessTest, OneHolderPerHomeAskedByEveryLaterStart)
{
    auto first = claimCounting();
    ASSERT_NE (first, nullptr);

    int askedOfSecond = 0;
    EXPECT_EQ (SingleAppProcess::claim (product, [&askedOfSecond] { ++askedOfSecond; }), nullptr);
    // A starvation net only: the request is on its way once the call above has returned.
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return asked == 1; }, 30000));

    EXPECT_EQ (SingleAppProcess::claim (product, {}), nullptr);
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return asked == 2; }, 30000));

    const auto elsewhere = SingleAppProcess::claim (brisolan::test::makeTemporaryFolder ("other-home").getChildFile ("product"), {});
    EXPECT_NE (elsewhere, nullptr);
    brisolan::test::pumpMessages();
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (askedOfSecond, 0);

    first.reset();
    EXPECT_NE (claimCounting(), nullptr);
}

// Two ways to one home (a link to it) meet at one holder, also before the product folder exists.
TEST_F (SingleAppProcessTest, ALinkToTheHomeIsTheSameHome)
{
    const auto link = brisolan::test::makeTemporaryFolder ("linked").getChildFile ("home");
    ASSERT_TRUE (home.createSymbolicLink (link, true));

    const auto first = claimCounting();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (SingleAppProcess::claim (link.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER"), {}), nullptr);
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return asked == 1; }, 30000));
}

// Any user may take a name of the namespace: one another user holds does not stop this user's start, whether
// its holder listens or keeps its queue full (a backlog of none and one request of its own never accepted),
// where no peer can be asked for its user.
TEST_F (SingleAppProcessTest, ANameAnotherUserHoldsDoesNotStopThisUsersStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs a process as another user, which needs root";

    const auto name = SingleAppProcess::nameOf (product);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy (address.sun_path + 1, name.data(), name.size());
    const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size());

    for (const auto fullQueue : { false, true })
    {
        SCOPED_TRACE (fullQueue ? "a full queue" : "listening");
        int ready[2];
        ASSERT_EQ (::pipe (ready), 0);
        const auto child = ::fork();
        ASSERT_GE (child, 0);

        // Only calls that are safe in a copy of a process with many threads.
        if (child == 0)
        {
            const auto listening = ::socket (AF_UNIX, SOCK_STREAM, 0);
            const auto own = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::setgid (65534) != 0 || ::setuid (65534) != 0 || ::bind (listening, (const sockaddr*) &address, length) != 0
                || ::listen (listening, fullQueue ? 0 : 4) != 0
                || (fullQueue && ::connect (own, (const sockaddr*) &address, length) != 0)
                || ::write (ready[1], "r", 1) != 1)
                ::_exit (1);
            ::pause();
            ::_exit (0);
        }

        ::close (ready[1]);
        char byte = 0;
        const auto bound = ::read (ready[0], &byte, 1) == 1;
        ::close (ready[0]);

        if (bound)
        {
            EXPECT_NE (claimCounting(), nullptr) << "taken for this user's running process";

            const auto connection = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            const auto answer = ::connect (connection, (const sockaddr*) &address, length) == 0 ? 0 : errno;
            EXPECT_EQ (answer, fullQueue ? EAGAIN : 0) << "the other user's holder is not the one it was";
            ::close (connection);
        }

        ::kill (child, SIGKILL);
        ::waitpid (child, nullptr, 0);
        EXPECT_TRUE (bound);
    }
}

// The same home reached through a bind mount (in a mount namespace of a child's own, so nothing else sees
// it) is the same home: the later start there is refused.
TEST_F (SingleAppProcessTest, AHomeReachedThroughABindMountIsTheSameHome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounts, which needs root";

    const auto first = claimCounting();
    ASSERT_NE (first, nullptr);
    const auto mountPoint = brisolan::test::makeTemporaryFolder ("bound");
    const auto homePath = home.getFullPathName().toStdString();
    const auto mountPath = mountPoint.getFullPathName().toStdString();
    const auto boundProduct = mountPoint.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER");

    const auto child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        if (::unshare (CLONE_NEWNS) != 0 || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount (homePath.c_str(), mountPath.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit (2);
        ::_exit (SingleAppProcess::claim (boundProduct, {}) == nullptr ? 0 : 1);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    ASSERT_TRUE (WIFEXITED (status));
    if (WEXITSTATUS (status) == 2)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ (WEXITSTATUS (status), 0) << "a second full process ran on the same home";
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return asked == 1; }, 30000));
}
