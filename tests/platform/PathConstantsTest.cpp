/*
 * Checks that the product's folder paths lie beneath the test environment's temporary home, and
 * that the state folder exists once it is asked for.
 */
#include "platform/PathConstants.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST (PathConstants, FoldersLiveUnderTheTemporaryHome)
{
    const auto home = brisolan::test::temporaryHome();
    EXPECT_EQ (PathConstants::getProductDirectory(), home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER"));
    EXPECT_EQ (PathConstants::getSharedDirectory(), home.getChildFile ("Music/brisolan/shared"));
    EXPECT_FALSE (PathConstants::getProductDirectory().exists());

    // Comes after the check above, since creating state also creates the product folder around it.
    PathConstants::ensureStateDirectoryExists();
    EXPECT_TRUE (home.getChildFile ("Music/brisolan/product/BRISOLAN_LIMITER/state").isDirectory());
}
