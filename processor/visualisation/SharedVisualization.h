#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// Lock-free rings from the audio thread (the only writer) to the analysis views. Every slot starts with
// a sequence word (odd while the writer is inside the slot), every payload field is its own atomic, and
// every consumer owns a read cursor. The writer never waits and never looks at the cursors.
namespace SharedVisualization
{
struct MeterFrame
{
    float inputL = 0.0f, inputR = 0.0f, outputL = 0.0f, outputR = 0.0f, gainL = 0.0f, gainR = 0.0f;
};

struct WaveformFrame : MeterFrame
{
    int64_t frameIndex = 0;
};

struct StereoFrame
{
    float left = 0.0f, right = 0.0f;
};

struct AdaptSample
{
    float value1 = 0.0f, value2 = 0.0f, value3 = 0.0f;
    float phase = 3.0f; // 0 ramp, 1 hold, 2 monitor, 3 other
    uint64_t frameIndex = 0;
    std::array<float, 12> laneReadouts {};
    int32_t eventCode = 0, decision = 0, terminationReason = 0, timelineSource = 0;
    uint8_t analysisActive = 0, laneBWarming = 0, laneBRamping = 0;
    uint32_t evaluationCount = 0;
    uint8_t active = 0;
};

namespace detail
{
template <typename T>
struct Field
{
    std::atomic<T> value { T {} };
    void store (T v) noexcept { value.store (v, std::memory_order_relaxed); }
    T load() const noexcept { return value.load (std::memory_order_relaxed); }
};

struct MeterFields
{
    Field<float> inputL, inputR, outputL, outputR, gainL, gainR;

    void store (const MeterFrame& f) noexcept
    {
        inputL.store (f.inputL); inputR.store (f.inputR); outputL.store (f.outputL);
        outputR.store (f.outputR); gainL.store (f.gainL); gainR.store (f.gainR);
    }

    void load (MeterFrame& f) const noexcept
    {
        f.inputL = inputL.load(); f.inputR = inputR.load(); f.outputL = outputL.load();
        f.outputR = outputR.load(); f.gainL = gainL.load(); f.gainR = gainR.load();
    }
};

struct WaveformFields : MeterFields
{
    Field<int64_t> frameIndex;

    void store (const WaveformFrame& f) noexcept { MeterFields::store (f); frameIndex.store (f.frameIndex); }
    void load (WaveformFrame& f) const noexcept { MeterFields::load (f); f.frameIndex = frameIndex.load(); }
};

struct StereoFields
{
    Field<float> left, right;

    void store (const StereoFrame& f) noexcept { left.store (f.left); right.store (f.right); }
    void load (StereoFrame& f) const noexcept { f.left = left.load(); f.right = right.load(); }
};

struct AdaptFields
{
    Field<float> value1, value2, value3, phase;
    Field<uint64_t> frameIndex;
    std::array<Field<float>, 12> laneReadouts;
    Field<int32_t> eventCode, decision, terminationReason, timelineSource;
    Field<uint8_t> analysisActive, laneBWarming, laneBRamping;
    Field<uint32_t> evaluationCount;
    Field<uint8_t> active;

    void store (const AdaptSample& s) noexcept
    {
        value1.store (s.value1); value2.store (s.value2); value3.store (s.value3); phase.store (s.phase);
        frameIndex.store (s.frameIndex);
        for (size_t i = 0; i < laneReadouts.size(); ++i)
            laneReadouts[i].store (s.laneReadouts[i]);
        eventCode.store (s.eventCode); decision.store (s.decision);
        terminationReason.store (s.terminationReason); timelineSource.store (s.timelineSource);
        analysisActive.store (s.analysisActive); laneBWarming.store (s.laneBWarming); laneBRamping.store (s.laneBRamping);
        evaluationCount.store (s.evaluationCount); active.store (s.active);
    }

    void load (AdaptSample& s) const noexcept
    {
        s.value1 = value1.load(); s.value2 = value2.load(); s.value3 = value3.load(); s.phase = phase.load();
        s.frameIndex = frameIndex.load();
        for (size_t i = 0; i < laneReadouts.size(); ++i)
            s.laneReadouts[i] = laneReadouts[i].load();
        s.eventCode = eventCode.load(); s.decision = decision.load();
        s.terminationReason = terminationReason.load(); s.timelineSource = timelineSource.load();
        s.analysisActive = analysisActive.load(); s.laneBWarming = laneBWarming.load(); s.laneBRamping = laneBRamping.load();
        s.evaluationCount = evaluationCount.load(); s.active = active.load();
    }
};

template <typename Fields, typename Payload>
struct Slot
{
    std::atomic<uint32_t> sequence { 0 };
    Fields fields;

    void write (const Payload& payload) noexcept
    {
        writeOver (sequence.load (std::memory_order_relaxed), payload);
    }

    // write() for a writer that knows the slot's (even) sequence word, which spares it reading the slot:
    // a ring much larger than the caches would otherwise wait for each slot's line to arrive.
    void writeOver (uint32_t s, const Payload& payload) noexcept
    {
        sequence.store (s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        fields.store (payload);
        sequence.store (s + 2, std::memory_order_release);
    }

    // One retry, then give up: the consumer decides what a torn slot means.
    bool tryRead (Payload& destination) const noexcept
    {
        const auto a = sequence.load (std::memory_order_acquire);
        if ((a & 1u) == 0)
        {
            fields.load (destination);
            std::atomic_thread_fence (std::memory_order_acquire);
            if (sequence.load (std::memory_order_relaxed) == a)
                return true;
        }

        const auto c = sequence.load (std::memory_order_acquire);
        if ((c & 1u) != 0)
            return false;
        fields.load (destination);
        std::atomic_thread_fence (std::memory_order_acquire);
        const auto d = sequence.load (std::memory_order_relaxed);
        return d == c;
    }
};

template <typename SlotType, typename Payload, int Capacity, int NumCursors>
class Ring
{
public:
    static constexpr int capacity = Capacity;
    static constexpr int numCursors = NumCursors;
    using PayloadType = Payload;

    Ring() noexcept { reset(); }

    void push (const Payload& payload) noexcept
    {
        const auto index = writeIndex.load (std::memory_order_relaxed);
        __builtin_prefetch (&slots[(size_t) ((index + prefetchDistance) % Capacity)], 1);
        slots[(size_t) index].writeOver (lapSequence, payload);

        if (index + 1 == Capacity)
            lapSequence += 2;

        writeIndex.store ((index + 1) % Capacity, std::memory_order_release);
    }

    int numAvailable (int cursor) const noexcept
    {
        const auto w = writeIndex.load (std::memory_order_acquire);
        const auto r = readIndex[(size_t) cursor].load (std::memory_order_relaxed);
        return (w - r + Capacity) % Capacity;
    }

    bool tryRead (int slotIndex, Payload& destination) const noexcept
    {
        return slots[(size_t) slotIndex].tryRead (destination);
    }

    int readPosition (int cursor) const noexcept { return readIndex[(size_t) cursor].load (std::memory_order_relaxed); }

    void advance (int cursor) noexcept
    {
        auto& r = readIndex[(size_t) cursor];
        r.store ((r.load (std::memory_order_relaxed) + 1) % Capacity, std::memory_order_release);
    }

    // Drops all but the newest `count` (at most the capacity) frames waiting for a cursor.
    void keepNewest (int cursor, int count) noexcept
    {
        const auto w = writeIndex.load (std::memory_order_acquire);
        readIndex[(size_t) cursor].store ((w - count + Capacity) % Capacity, std::memory_order_release);
    }

    void skipToWrite (int cursor) noexcept
    {
        readIndex[(size_t) cursor].store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }

    static constexpr int cursorFor (int consumer) noexcept
    {
        return (consumer >= 1 && consumer < NumCursors) ? consumer : 0;
    }

    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }

    // Rewrites every slot with a default payload and rewinds every index. Construction only.
    void reset() noexcept
    {
        // Every slot moves on to one common sequence word, from which the writer counts whole laps.
        uint32_t newest = 0;
        for (const auto& slot : slots)
            newest = std::max (newest, slot.sequence.load (std::memory_order_relaxed) & ~1u);

        const Payload empty {};
        for (auto& slot : slots)
            slot.writeOver (newest, empty);
        lapSequence = newest + 2;
        writeIndex.store (0);
        for (auto& r : readIndex)
            r.store (0);
    }

private:
    // Slots written this far ahead are asked for early, so the writer does not stall on each new line.
    static constexpr int prefetchDistance = std::max (1, 1024 / (int) sizeof (SlotType));

    std::array<SlotType, (size_t) Capacity> slots;
    uint32_t lapSequence = 0;   // writer only: the sequence word of every slot of the current lap
    std::atomic<int32_t> writeIndex { 0 };
    std::array<std::atomic<int32_t>, (size_t) NumCursors> readIndex {};
};
} // namespace detail

using MeterSlot = detail::Slot<detail::MeterFields, MeterFrame>;
using WaveformSlot = detail::Slot<detail::WaveformFields, WaveformFrame>;
using StereoSlot = detail::Slot<detail::StereoFields, StereoFrame>;

class SharedMeterBuffer : public detail::Ring<MeterSlot, MeterFrame, 65536, 8> {};
class SharedWaveformBuffer : public detail::Ring<WaveformSlot, WaveformFrame, 262144, 5> {};

namespace detail
{
struct AtomicAdaptSlot : Slot<AdaptFields, AdaptSample>
{
    bool load (AdaptSample& destination) const noexcept { return tryRead (destination); }
};
} // namespace detail

class SharedAdaptTimelineBuffer : public detail::Ring<detail::AtomicAdaptSlot, AdaptSample, 262144, 4>
{
public:
    using AdaptSample = SharedVisualization::AdaptSample;
    using AtomicAdaptSlot = detail::AtomicAdaptSlot;

    enum Consumer { editorWaveform = 0, detachedWaveform = 1, graphTileWaveform = 3 };
};

class SharedFFTBuffer : public detail::Ring<StereoSlot, StereoFrame, 8192, 5>
{
public:
    enum Consumer { detachedSpectrum = 0, grainBackground = 1, spectrumTile = 2, detachedSpectrogram = 3, spectrogramTile = 4 };
};

class SharedVectorscopeBuffer : public detail::Ring<StereoSlot, StereoFrame, 8192, 2> {};
class SharedPolarSampleBuffer : public detail::Ring<StereoSlot, StereoFrame, 8192, 3> {};
class SharedPolarLevelBuffer : public detail::Ring<StereoSlot, StereoFrame, 8192, 3> {};
} // namespace SharedVisualization
