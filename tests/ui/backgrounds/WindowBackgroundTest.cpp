#include "BackgroundTestSupport.h"

#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/visualisation/windows/StandaloneGraphWindowHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;

// A detached graph window shows the chosen style as a still picture behind its card, whatever the
// animation switch says.
TEST (WindowBackground, GraphWindowHostShowsAStillBackgroundBehindItsCard)
{
    BackgroundTree tree;
    tree.setPaused (false);
    juce::Component view;
    StandaloneGraphWindowHost host (&view, &tree.state);
    host.setSize (400, 300);

    auto* background = host.getBackground();
    ASSERT_NE (background, nullptr);
    EXPECT_EQ (host.getIndexOfChildComponent (background), 0);
    EXPECT_LT (host.getIndexOfChildComponent (background), host.getIndexOfChildComponent (&host.getCard()));
    EXPECT_EQ (background->getBounds(), host.getLocalBounds());
    EXPECT_TRUE (background->isSnapshotMode());
    EXPECT_EQ (background->getSnapshotImage().getWidth(), 400);

    StandaloneGraphWindowHost bare (&view);
    EXPECT_EQ (bare.getBackground(), nullptr);
}
} // namespace
