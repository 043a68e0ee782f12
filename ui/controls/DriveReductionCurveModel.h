#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

// Which limiter type's drive/reduction curve is meant; the order is the limiter type order.
enum class DriveReductionMode : int
{
    IxenPass1 = 0,
    Simple = 1,
    Standard = 2,
    Enhanced = 3
};

// One limiter type's drive/reduction curve as the curve editor keeps it: six points, of which the end
// drives are fixed at 0 and 20 dB, cached in atomic slots so that a parameter listener on any thread can
// store into them and the message thread can read them without a lock. No component and no parameter
// tree: the editor feeds values in and applies the parameter writes a point move asks for.
class DriveReductionCurveModel
{
public:
    static constexpr int numPoints = 6;
    static constexpr int numSlots = 10;
    static constexpr float minDrive = 0.0f;
    static constexpr float maxDrive = 20.0f;
    static constexpr float minPointGap = 0.5f;

    struct Point
    {
        float drive = 0.0f;
        float reduction = 0.0f;
    };

    // One parameter a point move writes: its identifier and its real (not normalised) value.
    struct Write
    {
        juce::String parameterId;
        float value = 0.0f;
    };

    explicit DriveReductionCurveModel (DriveReductionMode initialMode);

    DriveReductionMode getMode() const noexcept { return (DriveReductionMode) mode.load(); }
    void setMode (DriveReductionMode newMode) noexcept { mode.store ((int) newMode); }

    // Refills every slot of the current mode from a reader of real parameter values.
    void load (const std::function<float (const juce::String& parameterId)>& readRealValue);

    // Stores a parameter's real value into its slot when the identifier belongs to the current mode's
    // cached points; returns whether it did. Any thread: compares strings and stores one atomic.
    bool store (const juce::String& parameterId, float realValue) noexcept;

    float getSlot (int slot) const noexcept { return cache[(size_t) slot].load (std::memory_order_relaxed); }
    Point getPoint (int index) const noexcept;
    std::array<Point, numPoints> getPoints() const noexcept;

    // The curve's value at a drive, from the cached points.
    float getInterpolatedReduction (float drive) const noexcept { return interpolate (getPoints(), drive); }

    // Moves point index (0..5) to a proposed drive and reduction (already limited to the curve's ranges),
    // keeping the inner drives ordered and apart; updates the cache and returns the parameters to write.
    std::vector<Write> movePoint (int index, float proposedDrive, float proposedReduction);

    // The points in parameter order for one mode: the identifier of point n's drive or reduction.
    static juce::String parameterId (DriveReductionMode, int point, bool drive);
    static juce::String prefixFor (DriveReductionMode);

    // The forty identifiers an editor listens to: every cached slot of all four curves.
    static const juce::StringArray& listenedParameterIds();

    // Catmull-Rom through the six points; the end values outside 0..20 dB, 0 where no segment holds the drive.
    static float interpolate (const std::array<Point, numPoints>& points, float drive) noexcept;

    // The analytic drive/reduction function of each limiter type.
    static float analytic (DriveReductionMode, float drive) noexcept;

    // A drive (0..20 dB) or a reduction (-1..1) as the parameter's normalised value, limited to 0..1.
    static float toNormalised (bool isDrive, float value) noexcept;

private:
    static int slotForPoint (int point, bool drive) noexcept;

    std::atomic<int> mode;
    std::array<std::atomic<float>, numSlots> cache;
    std::array<std::array<juce::String, numSlots>, 4> slotIds;

    JUCE_DECLARE_NON_COPYABLE (DriveReductionCurveModel)
};
