#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// The app must come up under a display and stay up until it is told to close.
TEST (Deliverables, StandaloneAppStartsAndStaysUp)
{
    if (! brisolan::test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { BRISOLAN_STANDALONE_PATH }, juce::ChildProcess::wantStdErr));

    juce::Thread::sleep (5000);
    EXPECT_TRUE (app.isRunning()) << app.readAllProcessOutput();

    ASSERT_TRUE (app.kill());
    EXPECT_TRUE (app.waitForProcessToFinish (10000));
}
