// The built VST3's editor view at a host's content scale, resized as a host resizes it: tools/vst3host asks the
// view what it makes of a size and gives it the answer, step after step. A size within the editor's limits is
// kept as asked. (The framework's 7.0.5 wrapper rounded each answer up to the next whole pixel after scaling it
// back, so under a scale such as 1.3 or 1.75 the window grew by a pixel a step for some steps.) Each step,
// the view's layout and repaint at its new size, is held to the CPU time the walk allows a dispatch call of the
// host's message thread, for as many more pixels as the view now has than the walked editor's 960 x 780: a
// whole repaint costs about the same per pixel at any size. Its longest call on the wall clock is printed
// beside it.
#include "deliverables/RunningVst3Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

TEST (HostedEditor, AVst3EditorAtAHostsContentScaleKeepsASizeWithinItsLimitsAsAsked)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-scale");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;

    juce::String figures;
    for (const auto scale : { 1.25, 1.3, 1.5, 1.7, 1.75, 2.0 })
    {
        // Some 1000 x 700 of the editor's own pixels, well within its limits, and one more pixel of the host's:
        // at a scale of 2 on the tests' display (1600 px high) that is as high as the editor may be there.
        const auto width = juce::roundToInt (scale * 1000.0) + 1, height = juce::roundToInt (scale * 700.0) + 1;
        SCOPED_TRACE ("at a scale of " + juce::String (scale).toStdString() + ", " + std::to_string (width) + " x " + std::to_string (height));
        host.child.send ("resize " + juce::String (scale) + " 10 " + juce::String (width) + " " + juce::String (height));
        const auto cpuBoundMs = brisolan::test::Vst3Host::mostCpuPerDispatchMs * width * height / (960.0 * 780.0);
        const auto sizes = host.linesUpTo ("resize", "resize steps");
        ASSERT_TRUE (sizes.has_value()) << host.stop ("the host did not resize the view");
        ASSERT_EQ (sizes->size(), 11);
        for (int step = 1; step < sizes->size(); ++step)
        {
            const auto words = juce::StringArray::fromTokens ((*sizes)[step], " ", {});
            ASSERT_EQ (words.size(), 5) << (*sizes)[step];
            EXPECT_EQ (words.joinIntoString (" ", 0, 3), "size " + juce::String (width) + " " + juce::String (height)) << "step " << step;
            const auto cpuMs = words[3].getDoubleValue();
            figures << "resize at " << juce::String (scale) << " to " << width << " x " << height << ", step " << step << ": most CPU "
                    << words[3] << " ms (bound " << juce::String (cpuBoundMs, 1) << "), longest " << words[4] << " ms\n";
            EXPECT_LE (cpuMs, cpuBoundMs)
                << "step " << step << " of the resize took " << cpuMs << " ms of the host's message thread's CPU time in one call (" << words[4]
                << " ms on the wall clock)";
        }
    }
    running.folder.getChildFile ("resize.txt").replaceWithText (figures);
    std::cout << figures;

    EXPECT_TRUE (running.quits());
}

// A size that is no whole number of the editor's own pixels at the host's scale, given once the view has
// settled or as the host opens it: once the view has laid itself out, the editor covers the host's window,
// the size it was last given (the host's or one it asked for), to the last pixel. Some hosts round their
// window out to their own pixels and answer a size the view asks for (as it does where the display's limits
// reach it as it opens) with a pixel more: the editor had stayed at what it asked, and a strip of a pixel of
// the host's window beside it was left unpainted.
TEST (HostedEditor, AVst3EditorAtAHostsContentScaleCoversTheWindowItWasGiven)
{
    brisolan::test::RunningVst3Host running ("hosted-vst3-fill");
    ASSERT_EQ (running.start(), "");
    auto& host = running.host;

    struct Case
    {
        double scale;
        int width, height;
    };
    // The last, at a scale of 2, is higher than the tests' display (1600 px) holds the editor.
    const Case cases[] = { { 1.5, 1441, 1160 }, { 1.5, 1441, 1231 }, { 1.25, 1201, 1001 }, { 1.75, 1681, 1401 }, { 1.0, 1201, 901 }, { 2.0, 1921, 1601 } };

    for (const auto* how : { "settled", "early", "settled out", "early out" })
    {
        for (const auto& [scale, width, height] : cases)
        {
            SCOPED_TRACE (juce::String (how).toStdString() + " at a scale of " + juce::String (scale).toStdString() + ", " + std::to_string (width) + " x "
                          + std::to_string (height));
            host.child.send ("fill " + juce::String (scale) + " " + juce::String (width) + " " + juce::String (height) + " " + how);
            const auto lines = host.linesUpTo ("fill", "fill done");
            ASSERT_TRUE (lines.has_value()) << host.stop ("the host did not size the view");
            ASSERT_EQ (lines->size(), 3);
            const auto window = juce::StringArray::fromTokens ((*lines)[1], " ", {});
            const auto taken = juce::StringArray::fromTokens ((*lines)[2], " ", {});
            ASSERT_EQ (window.size(), 3) << (*lines)[1];
            ASSERT_EQ (taken.size(), 3) << (*lines)[2];
            const auto report = (*lines).joinIntoString (", ");
            for (const auto axis : { 1, 2 })
            {
                EXPECT_GE (taken[axis].getIntValue(), window[axis].getIntValue()) << "the editor ends short of the host's window: " << report;
                // No more than the editor's last pixel reaching past the window.
                EXPECT_LE (taken[axis].getIntValue(), window[axis].getIntValue() + (int) std::ceil (scale)) << report;
            }
        }
    }

    EXPECT_TRUE (running.quits());
}
