#pragma once

#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The picture of a live (animated) background style, installed on the style by its container. The style
// fills the whole editor behind everything, so a frame of it at full resolution, and every repaint of
// anything above it, would cost the message thread the style's whole drawing again. Instead:
//
// - a frame is drawn once into an image at a reduced resolution, and stretched once into a picture of the
//   style's full size, which every paint draws unscaled: a stretched draw of the whole window at each
//   paint would cost more than the style itself; repaints of other components over the background only
//   draw from that picture;
// - new frames are let through at the style's own 10 per second while something else on screen moves
//   (a repaint of a noticeable part of the background that is not the style's own), and at a slower rate
//   while nothing else does;
// - a frame that comes due while the message thread is running late is skipped, once.
//
// A frame the style asks for before it is due is held back and delivered when it is due, paced with the
// rest of the message thread's work.
class BackgroundFrameCache : public juce::CachedComponentImage
{
public:
    struct Pacing
    {
        double activeIntervalMs = 100.0;  // while something else moves
        double idleIntervalMs = 500.0;    // while nothing else does: each frame redraws the whole window
        double largePixels = 2.0e6;       // above this picture size the idle interval grows with it,
        double largeIdleGrowth = 1.5;     // up to this factor
        double motionHoldMs = 1500.0;     // how long one sign of other motion keeps the active rate
        double motionShare = 0.04;        // a repaint from elsewhere of at least this share of the area is motion
        double lateMs = 60.0;             // a held-back frame delivered this late is skipped
        double maxRenderPixels = 480000.0;
        float maxRenderScale = 0.5f;
    };

    using Clock = std::function<double()>; // milliseconds

    explicit BackgroundFrameCache (juce::Component& style);
    BackgroundFrameCache (juce::Component& style, Pacing pacing, Clock clock);
    ~BackgroundFrameCache() override;

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override;

    // The fraction of the style's size (in physical pixels) at which a frame of w x h is drawn.
    static float renderScaleFor (int width, int height, const Pacing&) noexcept;

    double currentIntervalMs() const noexcept;
    int getRenderedFrames() const noexcept { return renderedFrames; }
    int getSkippedFrames() const noexcept { return skippedFrames; }
    const juce::Image& getFrame() const noexcept { return frame; }
    const juce::Image& getPicture() const noexcept { return picture; }

    // Stretches `from` over the whole of `to`, filtered bilinearly: both of one format, or an opaque ARGB
    // `from` into an RGB `to`.
    static void stretchInto (const juce::Image& from, juce::Image& to);

    // True when every pixel of an ARGB image is fully opaque.
    static bool isOpaque (const juce::Image& argb);

    // The work of the hold-back timer: delivers a held-back frame once it is due. Public for tests.
    void deliverHeldFrame();

private:
    void holdUntilDue (double now);
    bool skipsLateFrame (double now);
    void renderFrame (juce::Point<int> pictureSize);

    juce::Component& style;
    const Pacing pacing;
    const Clock clock;

    juce::Image frame, picture;
    bool stale = true;
    bool held = false;
    bool skippedLast = false;
    double nextFrameAt = 0.0;
    double lastOtherMotionAt = -1.0e12;
    int renderedFrames = 0, skippedFrames = 0;
    Tick holdBack { style, [this] { deliverHeldFrame(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundFrameCache)
};
