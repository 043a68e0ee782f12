#include "ui/backgrounds/BackgroundTestSupport.h"
#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/visualisation/windows/StandaloneGraphWindowHost.h"
#include "support/ImageDrawRecorder.h"

#include <gtest/gtest.h>

// A detached window's card is painted opaque, from one picture of what lies under it and its own body. It
// must show what the window showed when the background and a plain card were painted one over the other:
// after a new background style and after a theme change too.

namespace
{
using namespace background_test;

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    auto largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}

struct HostInWindow
{
    HostInWindow()
    {
        window.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF101018));
        window.setSize (400, 300);
        window.addAndMakeVisible (host);
        host.setBounds (window.getLocalBounds());
    }

    juce::Image shown() { return host.createComponentSnapshot (host.getLocalBounds()); }

    // The stack as it was painted: the window's colour, the background, a plain card with the host's settings.
    juce::Image stacked()
    {
        juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (window.findColour (juce::ResizableWindow::backgroundColourId));
        host.getBackground()->paintEntireComponent (g, false);

        RoundedPanelBase plain;
        plain.setBorderThickness (1.4f);
        plain.setMobileBacking (true);
        plain.setThemeTintFill (true, 0.8f, 0.3f);
        plain.setSize (host.getCard().getWidth(), host.getCard().getHeight());
        g.setOrigin (host.getCard().getPosition());
        plain.paintEntireComponent (g, false);
        return image;
    }

    BackgroundTree tree;
    juce::Component view;
    StandaloneGraphWindowHost host { &view, &tree.state };
    juce::Component window;
};
} // namespace

TEST (GraphWindowCard, ShowsWhatTheBackgroundAndAPlainCardShowedAlsoAfterTheStyleOrTheThemeChanged)
{
    HostInWindow fixture;
    ASSERT_TRUE (fixture.host.getCard().isOpaque());
    const auto first = fixture.shown();
    EXPECT_LE (largestChannelDifference (first, fixture.stacked()), 2);

    auto* background = fixture.host.getBackground();
    fixture.tree.setStyle (7);
    // The new style shows at once as a reduced picture, then sharpens in bands drawn in place.
    ASSERT_TRUE (pumpUntil ([&] { return background->getCurrentStyleIndex() == 7 && background->isSnapshotSharp(); }));
    const auto restyled = fixture.shown();
    EXPECT_GT (largestChannelDifference (restyled, first), 16) << "the new style shows";
    EXPECT_LE (largestChannelDifference (restyled, fixture.stacked()), 2);

    const auto before = background->getSnapshotVersion();
    applyTheme (lightSeeds());
    fixture.host.refreshThemeColours(); // as the window does on a theme change
    ASSERT_TRUE (pumpUntil ([&] { return background->getSnapshotVersion() != before && background->isSnapshotSharp(); }));
    EXPECT_LE (largestChannelDifference (fixture.shown(), fixture.stacked()), 2);
}

// A view's repaint, as small as a few dots, copies only that part of the card's picture: the whole picture
// would make the renderer set up a clip as large as the card for every frame.
TEST (GraphWindowCard, AViewsRepaintCopiesOnlyThePartOfThePictureUnderIt)
{
    HostInWindow fixture;
    auto& card = fixture.host.getCard();
    const auto whole = fixture.shown();

    const auto paint = brisolan::test::paintRecorded (card, { 120, 80, 16, 12 });
    ASSERT_FALSE (paint.drawn.empty());
    EXPECT_LE (paint.largestDrawnArea(), 16 * 12);
    EXPECT_EQ (paint.image.getPixelAt (128, 86), whole.getPixelAt (128 + card.getX(), 86 + card.getY()));
}
