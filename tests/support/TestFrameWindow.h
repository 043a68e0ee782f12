#pragma once

#include "platform/pacing/FrameSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brisolan::test
{
// A window whose display frames the test gives by hand (frame()), for the ticks of the views it holds.
class TestFrameWindow : public juce::Component,
                        public FrameSource::Holder
{
public:
    TestFrameWindow() = default;

    // Holds `child` at `bounds`, as the editor_test parent does.
    TestFrameWindow (juce::Component& child, juce::Rectangle<int> bounds)
    {
        setBounds (bounds.withZeroOrigin());
        addAndMakeVisible (child);
        child.setBounds (bounds);
    }

    FrameSource& getFrameSource() noexcept override { return frames; }
    void frame() { frames.frame(); }

private:
    FrameSource frames { *this };
};
} // namespace brisolan::test
