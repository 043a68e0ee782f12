#include "standalone/SingleAppProcess.h"

#include "support/MessagePump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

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
