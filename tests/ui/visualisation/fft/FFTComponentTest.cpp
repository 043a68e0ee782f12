#include "support/RepaintRecorder.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/fft/FFTComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A spectrum plot from a roomy window down to a tile far below its minimum: no axis label touches another,
// the top and floor levels and both ends of the frequency axis stay labelled while the plot is at least its
// tile's minimum, and the row above the plot never lays one control over another or outside the view.
TEST (FFTComponent, SmallPlotsThinTheirLabelsAndControls)
{
    struct Case { int w, h; bool ends; };
    const Case cases[] = { { 700, 400, true }, { 328, 150, true }, { 300, 120, false }, { 240, 96, false }, { 160, 80, false } };

    for (const auto& c : cases)
    {
        const auto name = juce::String (c.w) + "x" + juce::String (c.h);
        FFTComponent fft;
        fft.setSize (c.w, c.h);
        const auto labels = fft.axisLabels (fft.getPlotBounds());

        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE (labels[i].textBox.intersects (labels[j].textBox)) << name << " " << labels[i].text << " / " << labels[j].text;

        if (c.ends)
        {
            for (const auto* text : { "0", "-100", "20", "20k" })
                EXPECT_TRUE (std::any_of (labels.begin(), labels.end(), [text] (const auto& l) { return l.text == text; })) << name << " " << text;
        }

        std::vector<juce::Component*> controls;
        for (auto* child : fft.getChildren())
            if (child->isVisible() && dynamic_cast<juce::Label*> (child) == nullptr)
                controls.push_back (child);
        EXPECT_TRUE (fft.getViewButton (0).isVisible()) << name;
        for (size_t i = 0; i < controls.size(); ++i)
        {
            EXPECT_TRUE (fft.getLocalBounds().contains (controls[i]->getBounds())) << name;
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE (controls[i]->getBounds().intersects (controls[j]->getBounds()))
                    << name << " " << controls[i]->getBounds().toString() << " / " << controls[j]->getBounds().toString();
        }
    }
}


// The curves repaint in bands, each from the highest to the lowest point any curve had or has in it: a later
// paint changes nothing outside them. A frame analysed after the tick and before the paint is taken by the
// paint, which asks to repaint where that frame moved the curves.
TEST (FFTComponent, APaintChangesOnlyWhatTheTickOrThePaintAskedToRepaint)
{
    FFTComponent view;
    view.setSize (700, 400);
    view.setSampleRate (48000.0);
    view.setEnabled (true);
    brisolan::test::RepaintRecorder repaints (view);
    auto picture = graph_test::paintWhole (view);
    int64_t n = 0;
    const auto feed = [&] (int step)
    {
        const auto hz = 150.0 * std::pow (1.35, step % 16);
        for (int i = 0; i < 768; ++i, ++n)
        {
            const auto v = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) n / 48000.0);
            view.pushSample (v, 0.6f * v);
        }
    };
    int repainted = 0;
    for (int step = 0; step < 40; ++step)
    {
        repaints.clear();
        feed (step);
        view.timerCallback();
        if (step % 5 == 4)
            feed (step + 7); // a frame the paint takes
        auto next = graph_test::paintWhole (view);
        repainted += repaints.count() > 0 ? 1 : 0;
        EXPECT_EQ (graph_test::changesOutside (picture, next, repaints.getAreas()), 0) << "step " << step;
        picture = next;
    }
    EXPECT_GT (repainted, 15) << "the sweep moves the curves at most steps: " << repainted;
}
