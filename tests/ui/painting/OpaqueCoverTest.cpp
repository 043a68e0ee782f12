#include "ui/painting/OpaqueCover.h"

#include <gtest/gtest.h>

namespace
{
// A backdrop that notes which of the probed points its clip still reaches once the covered parts are out.
struct Backdrop : juce::Component
{
    std::vector<juce::Point<int>> probes;
    std::vector<bool> reached;
    void paint (juce::Graphics& g) override
    {
        OpaqueCover::excludeCovered (g, *this);
        reached.clear();
        for (const auto p : probes)
            reached.push_back (g.clipRegionIntersects ({ p.x, p.y, 1, 1 }));
    }
};

struct Plain : juce::Component
{
};

struct Solid : juce::Component
{
    Solid() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
} // namespace

// The framework leaves out of a backdrop's paint only its own opaque children and opaque siblings: an
// opaque plot inside a see-through page above it must be left out too, but nothing that is see-through
// itself, hidden, turned or inside a see-through parent.
TEST (OpaqueCover, ABackdropLeavesOutWhatOpaqueComponentsAboveItCover)
{
    Plain window;
    window.setSize (400, 300);
    Backdrop backdrop;
    Plain page, faded, turnedHolder;
    Solid plot, fadedPlot, hiddenPlot, turnedPlot, outsideParent;
    window.addAndMakeVisible (backdrop);
    window.addAndMakeVisible (page);
    window.addAndMakeVisible (faded);
    backdrop.setBounds (window.getLocalBounds());
    page.setBounds (0, 0, 200, 300);
    page.addAndMakeVisible (plot);
    plot.setBounds (20, 20, 100, 100);
    page.addChildComponent (hiddenPlot);
    hiddenPlot.setBounds (20, 200, 50, 50);
    page.addAndMakeVisible (outsideParent);
    outsideParent.setBounds (180, 20, 100, 50); // sticks out of the page, clipped by it
    page.addAndMakeVisible (turnedHolder);
    turnedHolder.setBounds (120, 200, 60, 60);
    turnedHolder.addAndMakeVisible (turnedPlot);
    turnedPlot.setBounds (0, 0, 60, 60);
    turnedPlot.setTransform (juce::AffineTransform::rotation (0.3f));
    faded.setBounds (250, 150, 100, 100);
    faded.setAlpha (0.5f);
    faded.addAndMakeVisible (fadedPlot);
    fadedPlot.setBounds (0, 0, 100, 100);

    const std::vector<std::pair<juce::Point<int>, bool>> cases {
        { { 70, 70 }, false },   // under the opaque plot inside the page
        { { 150, 70 }, true },   // under the page only
        { { 190, 40 }, false },  // under the part of a plot inside its page
        { { 230, 40 }, true },   // under the part the page clips away
        { { 40, 220 }, true },   // under a hidden plot
        { { 150, 230 }, true },  // under a turned plot
        { { 300, 200 }, true },  // under an opaque plot inside a see-through parent
    };
    for (const auto& [point, _] : cases)
        backdrop.probes.push_back (point);
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (image);
    window.paintEntireComponent (g, true);
    ASSERT_EQ (backdrop.reached.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (backdrop.reached[i], cases[i].second) << "at " << cases[i].first.toString();
}
