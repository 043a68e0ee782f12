#pragma once

#include "processor/chain/ChainMath.h"
#include "processor/chain/IxenSlidingMaxBank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

// The look-ahead ring of the eight multiband lanes (lane = 2 x band + channel), one channel per lane, with a
// write and a read position per lane. Storage is reserved once, at most at the fixed capacity; later length
// changes reuse it and go no longer than the reserved length. The ring is also the owner key of the lanes' detectors in the chain's sliding-maximum bank.
class MultibandLaneRing
{
public:
    static constexpr int numLanes = 8;
    static constexpr int capacity = 48000;

    void reserve (int length = capacity);         // allocates 8 x length (at most capacity); length = length
    bool setLength (int numSamples) noexcept;     // true when the length changed (cleared, positions zeroed)
    void clear() noexcept;                        // samples to 0 unless already clear
    void zeroPositions() noexcept;

    int getLength() const noexcept { return buffer.getNumSamples(); }
    int getNumChannels() const noexcept { return buffer.getNumChannels(); }
    bool hasLane (int lane) const noexcept { return lane < buffer.getNumChannels() && getLength() > 0; }
    const void* key() const noexcept { return &buffer; }

    // Preparation: the lanes' detectors in the bank, for windows up to `window`.
    void prewarmDetectors (IxenSlidingMaxBank& bank, int window) { detectors = bank.prewarm (key(), numLanes, window); }
    IxenSlidingMaxBank::Handle detectorHandle() const noexcept { return detectors; }

    // The value written `window` samples before the lane's next write (0 without the lane); moves the lane's
    // read position just past it.
    float readDelayed (int lane, int window) noexcept
    {
        const auto length = getLength();

        if (! hasLane (lane))
            return 0.0f;

        auto w = std::max (0, writePosition[(size_t) lane]);
        if (w >= length)
            w %= length;

        auto r = w + length - window;

        // A window of 1 to the length (every per-sample caller's) needs no division.
        if (window >= 1 && window <= length)
        {
            if (r >= length)
                r -= length;
        }
        else
        {
            r %= length;
            if (r < 0)
                r += length;
        }

        readPosition[(size_t) lane] = r + 1 < length ? r + 1 : 0;
        return buffer.getSample (lane, r);
    }

    // Stores a value at the lane's write position and advances it. With `wrapToStart` a position at or past
    // the end restarts at 0 (buffer defense).
    void write (int lane, float value, bool wrapToStart) noexcept
    {
        const auto length = getLength();

        if (! hasLane (lane))
            return;

        auto& position = writePosition[(size_t) lane];

        if (position < 0 || position >= length)
            position = wrapToStart || position < 0 ? 0 : position % length;

        buffer.setSample (lane, position, value);

        if (++position >= length)
            position = 0;
    }

    // The sliding maximum of the lane's last `window` values, from the bank, after a write.
    float bankPeak (IxenSlidingMaxBank& bank, int lane, int window, float value) noexcept
    {
        if (! hasLane (lane))
            return bank.feed (detectors, lane, window, value);

        return bank.feedRetained (detectors, lane, window, value, buffer.getReadPointer (lane), getLength(),
                                  writePosition[(size_t) lane]);
    }

    // One block's look-ahead plan, the same for every lane.
    struct Plan
    {
        int window = 1;               // look-ahead samples, within the ring's length
        bool ownFilter = false;       // shadow, warm-up or max-filter mode: the caller's own filter gives the peak
        bool wrapToStart = false;
    };

    Plan plan (int lookahead, bool shadow, bool warmingUp, bool maxFilterOn, bool bufferDefense) const noexcept;

    // One lane's look-ahead step: the delayed read, then the write and the ring's windowed peak. When the plan
    // leaves the peak to the caller's filter there is no peak; with the spread on the ring is fed all the same,
    // so its detector is current when warm-up ends.
    std::optional<float> step (IxenSlidingMaxBank& bank, const Plan& plan, int lane, float value, bool spreadOn) noexcept
    {
        readDelayed (lane, plan.window);

        if (plan.ownFilter && ! spreadOn)
            return std::nullopt;

        write (lane, value, plan.wrapToStart);
        const auto peak = bankPeak (bank, lane, plan.window, value);

        if (plan.ownFilter)
            return std::nullopt;

        return peak;
    }

    // step() for every lane at once, values[lane] in. The delayed read only where `delayed` asks for it (as
    // readDelayed gives it, without moving the unused read position). True when the ring gives the peaks;
    // they are then in `peaks`.
    bool stepLanes (IxenSlidingMaxBank& bank, const Plan& plan, const std::array<float, numLanes>& values,
                    std::array<float, numLanes>& peaks, bool spreadOn, std::array<float, numLanes>* delayed = nullptr) noexcept
    {
        if (plan.ownFilter && ! spreadOn)
            return false;

        const auto length = getLength();

        if (length <= 0 || getNumChannels() < numLanes)
        {
            for (int lane = 0; lane < numLanes; ++lane)
            {
                if (delayed != nullptr)
                    (*delayed)[(size_t) lane] = readDelayed (lane, plan.window);

                write (lane, values[(size_t) lane], plan.wrapToStart);
                peaks[(size_t) lane] = bankPeak (bank, lane, plan.window, values[(size_t) lane]);
            }

            return ! plan.ownFilter;
        }

        auto* const* lanes = buffer.getArrayOfWritePointers();
        auto* laneDetectors = bank.detectorsOf (detectors, numLanes);

        for (int lane = 0; lane < numLanes; ++lane)
        {
            const auto value = values[(size_t) lane];
            auto& position = writePosition[(size_t) lane];

            // readDelayed's index for a window within the length, which the plan's always is.
            if (delayed != nullptr)
            {
                auto w = std::max (0, position);
                if (w >= length)
                    w %= length;

                const auto r = w + length - plan.window;
                (*delayed)[(size_t) lane] = lanes[lane][r >= length ? r - length : r];
            }

            if (position < 0 || position >= length)
                position = plan.wrapToStart || position < 0 ? 0 : position % length;

            lanes[lane][position] = value;

            if (++position >= length)
                position = 0;

            // The bank's own test for a detector whose window is current, then the plain push.
            if (laneDetectors != nullptr)
            {
                auto& detector = laneDetectors[lane];
                const auto detectorCapacity = detector.getCapacity();

                if (detectorCapacity >= 1 && std::clamp (std::min (plan.window, length), 1, detectorCapacity) == detector.getWindow())
                {
                    peaks[(size_t) lane] = detector.push (value);
                    continue;
                }
            }

            peaks[(size_t) lane] = bankPeak (bank, lane, plan.window, value);
        }

        return ! plan.ownFilter;
    }

    // Whether stepLanes would take the plain push of every lane's own detector for frame after frame of this
    // plan: the ring gives the peaks, every write position is inside the ring and every detector's window is
    // current. Then stepLaneRun gives for a run of frames what stepLanes gives frame by frame.
    bool takesRuns (IxenSlidingMaxBank& bank, const Plan& plan) noexcept
    {
        const auto length = getLength();

        if (plan.ownFilter || length <= 0 || getNumChannels() < numLanes)
            return false;

        auto* laneDetectors = bank.detectorsOf (detectors, numLanes);
        if (laneDetectors == nullptr)
            return false;

        for (int lane = 0; lane < numLanes; ++lane)
        {
            const auto position = writePosition[(size_t) lane];
            const auto& detector = laneDetectors[lane];
            const auto detectorCapacity = detector.getCapacity();

            if (position < 0 || position >= length || detectorCapacity < 1
                || std::clamp (std::min (plan.window, length), 1, detectorCapacity) != detector.getWindow())
                return false;
        }

        return true;
    }

    // One lane's values of `numFrames` frames into the ring and its detector, the peaks into `peaks`; only
    // where takesRuns holds.
    void stepLaneRun (IxenSlidingMaxBank& bank, int lane, const float* values, int numFrames, float* peaks) noexcept
    {
        auto& position = writePosition[(size_t) lane];
        position = ChainMath::copyIntoRing (buffer.getWritePointer (lane), getLength(), position, values, numFrames);
        bank.detectorsOf (detectors, numLanes)[lane].pushRun (values, numFrames, peaks);
    }

    float sample (int lane, int index) const noexcept { return buffer.getSample (lane, index); }
    const float* getReadPointer (int lane) const noexcept { return buffer.getReadPointer (lane); }

    std::array<int, numLanes> writePosition {};
    std::array<int, numLanes> readPosition {};

private:
    juce::AudioBuffer<float> buffer;
    int reservedLength = 0;
    IxenSlidingMaxBank::Handle detectors;
};
