#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>

#if defined(__SSE2__) && defined(__x86_64__)
 #include <emmintrin.h>
 #define BRISOLAN_PAIR_VECTORS 1
#else
 #define BRISOLAN_PAIR_VECTORS 0
#endif

// Lock-free rings from the audio thread (the only writer) to the analysis views. Every payload field, or word
// of packed fields, is its own atomic and every consumer owns a read cursor; the writer never waits and never looks at the cursors.
//
// The writer marks a stretch of slots instead of each slot: before it touches them it announces how far the
// stream will reach (`claimed`), after them it publishes the new end (`published`). A reader copies a slot,
// then looks at the announcement: if the writer has begun the slot's next lap, the copy may be torn.
namespace SharedVisualization
{
struct MeterFrame
{
    float inputL = 0.0f, inputR = 0.0f, outputL = 0.0f, outputR = 0.0f, gainL = 0.0f, gainR = 0.0f;
};

// On reading, frameIndex is the frame's place in the stream (frames published before it), so the ring
// does not store it.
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

// One audio block of the timeline: the values every frame of it shares, the first frame's index and events,
// and how many frames it spans.
struct AdaptBlock
{
    AdaptSample first;
    uint32_t frameCount = 1;

    // The record of the block's frame `offset`: its own index, and the block's events on the first frame only.
    AdaptSample frame (uint32_t offset) const noexcept
    {
        auto sample = first;
        sample.frameIndex += offset;
        if (offset > 0)
            sample.eventCode = 0;
        return sample;
    }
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

// Two floats stored and read as one word: a slot of pairs takes half the stores of a slot of floats.
struct FloatPair
{
    static_assert (std::atomic<uint64_t>::is_always_lock_free);
    std::atomic<uint64_t> bits { 0 };

    static constexpr uint64_t pack (float first, float second) noexcept
    {
        return (uint64_t) std::bit_cast<uint32_t> (first) | ((uint64_t) std::bit_cast<uint32_t> (second) << 32);
    }

    void storeBits (uint64_t word) noexcept { bits.store (word, std::memory_order_relaxed); }
    void set (float first, float second) noexcept { storeBits (pack (first, second)); }

    void load (float& first, float& second) const noexcept
    {
        const auto word = bits.load (std::memory_order_relaxed);
        first = std::bit_cast<float> ((uint32_t) word);
        second = std::bit_cast<float> ((uint32_t) (word >> 32));
    }
};

// Samples 0 .. 3 of two channels as four packed pairs (the layout of FloatPair::pack), word j to
// `storeWord (j, word)`; each word goes straight from a register to its slot.
template <typename StoreWord>
inline void packFourPairs (const float* a, const float* b, StoreWord&& storeWord) noexcept
{
   #if BRISOLAN_PAIR_VECTORS
    const auto x = _mm_loadu_ps (a), y = _mm_loadu_ps (b);
    const auto low = _mm_castps_si128 (_mm_unpacklo_ps (x, y)), high = _mm_castps_si128 (_mm_unpackhi_ps (x, y));
    storeWord (0, (uint64_t) _mm_cvtsi128_si64 (low));
    storeWord (1, (uint64_t) _mm_cvtsi128_si64 (_mm_srli_si128 (low, 8)));
    storeWord (2, (uint64_t) _mm_cvtsi128_si64 (high));
    storeWord (3, (uint64_t) _mm_cvtsi128_si64 (_mm_srli_si128 (high, 8)));
   #else
    for (int j = 0; j < 4; ++j)
        storeWord (j, FloatPair::pack (a[j], b[j]));
   #endif
}

struct MeterFields
{
    using Payload = MeterFrame;
    FloatPair input, output, gain;

    void set (float iL, float iR, float oL, float oR, float gL, float gR) noexcept
    {
        input.set (iL, iR); output.set (oL, oR); gain.set (gL, gR);
    }

    void store (const MeterFrame& f) noexcept { set (f.inputL, f.inputR, f.outputL, f.outputR, f.gainL, f.gainR); }
    void clear() noexcept { store (MeterFrame {}); }

    void load (MeterFrame& f) const noexcept
    {
        input.load (f.inputL, f.inputR); output.load (f.outputL, f.outputR); gain.load (f.gainL, f.gainR);
    }

    // slots[k] takes sample k of every channel; without gain channels (gL == nullptr) the gains are 1.
    static void storeRun (MeterFields* slots, int length, const float* iL, const float* iR, const float* oL, const float* oR,
                          const float* gL, const float* gR) noexcept
    {
        constexpr auto unity = FloatPair::pack (1.0f, 1.0f);
        int k = 0;

        for (; k + 4 <= length; k += 4)
        {
            auto* four = slots + k;
            packFourPairs (iL + k, iR + k, [four] (int j, uint64_t word) { four[j].input.storeBits (word); });
            packFourPairs (oL + k, oR + k, [four] (int j, uint64_t word) { four[j].output.storeBits (word); });

            if (gL == nullptr)
                for (int j = 0; j < 4; ++j)
                    four[j].gain.storeBits (unity);
            else
                packFourPairs (gL + k, gR + k, [four] (int j, uint64_t word) { four[j].gain.storeBits (word); });
        }

        for (; k < length; ++k)
            slots[k].set (iL[k], iR[k], oL[k], oR[k], gL == nullptr ? 1.0f : gL[k], gL == nullptr ? 1.0f : gR[k]);
    }
};

struct StereoFields
{
    using Payload = StereoFrame;
    FloatPair samples;

    void set (float l, float r) noexcept { samples.set (l, r); }
    void store (const StereoFrame& f) noexcept { set (f.left, f.right); }
    void clear() noexcept { store (StereoFrame {}); }
    void load (StereoFrame& f) const noexcept { samples.load (f.left, f.right); }

    // slots[k] takes sample k of both channels.
    static void storeRun (StereoFields* slots, int length, const float* left, const float* right) noexcept
    {
        int k = 0;

        for (; k + 4 <= length; k += 4)
        {
            auto* four = slots + k;
            packFourPairs (left + k, right + k, [four] (int j, uint64_t word) { four[j].samples.storeBits (word); });
        }

        for (; k < length; ++k)
            slots[k].set (left[k], right[k]);
    }
};

// Two 32-bit values, or four bytes and a 32-bit value, stored and read as one word, as FloatPair does.
struct Word
{
    std::atomic<uint64_t> bits { 0 };

    void store (uint64_t word) noexcept { bits.store (word, std::memory_order_relaxed); }
    uint64_t load() const noexcept { return bits.load (std::memory_order_relaxed); }

    template <typename T>
    static constexpr uint32_t bitsOf (T value) noexcept
    {
        static_assert (sizeof (T) == 4);
        return std::bit_cast<uint32_t> (value);
    }

    template <typename T>
    static constexpr uint64_t pack (T low, T high) noexcept
    {
        return (uint64_t) bitsOf (low) | ((uint64_t) bitsOf (high) << 32);
    }

    template <typename T>
    static T low (uint64_t word) noexcept { return std::bit_cast<T> ((uint32_t) word); }

    template <typename T>
    static T high (uint64_t word) noexcept { return std::bit_cast<T> ((uint32_t) (word >> 32)); }
};

// A timeline entry in thirteen words, each stored once per block.
struct AdaptFields
{
    using Payload = AdaptBlock;
    Word values, valueAndPhase, frameIndex;
    std::array<Word, 6> laneReadouts;
    Word eventAndDecision, terminationAndSource, flagsAndEvaluations, frameCount;

    // The entry of `frameCount` frames that `s` stands for, starting at frame `firstFrame`.
    void store (const AdaptSample& s, uint64_t firstFrame, uint32_t frames) noexcept
    {
        values.store (Word::pack (s.value1, s.value2));
        valueAndPhase.store (Word::pack (s.value3, s.phase));
        frameIndex.store (firstFrame);
        for (size_t i = 0; i < laneReadouts.size(); ++i)
            laneReadouts[i].store (Word::pack (s.laneReadouts[2 * i], s.laneReadouts[2 * i + 1]));
        eventAndDecision.store (Word::pack (s.eventCode, s.decision));
        terminationAndSource.store (Word::pack (s.terminationReason, s.timelineSource));
        const auto flags = (uint32_t) s.analysisActive | ((uint32_t) s.laneBWarming << 8) | ((uint32_t) s.laneBRamping << 16)
                         | ((uint32_t) s.active << 24);
        flagsAndEvaluations.store (Word::pack (flags, s.evaluationCount));
        frameCount.store (frames);
    }

    void store (const AdaptBlock& b) noexcept { store (b.first, b.first.frameIndex, b.frameCount); }
    void clear() noexcept { store (AdaptBlock {}); }

    void load (AdaptBlock& b) const noexcept
    {
        auto& s = b.first;
        const auto v = values.load(), vp = valueAndPhase.load();
        s.value1 = Word::low<float> (v); s.value2 = Word::high<float> (v);
        s.value3 = Word::low<float> (vp); s.phase = Word::high<float> (vp);
        s.frameIndex = frameIndex.load();
        for (size_t i = 0; i < laneReadouts.size(); ++i)
        {
            const auto pair = laneReadouts[i].load();
            s.laneReadouts[2 * i] = Word::low<float> (pair);
            s.laneReadouts[2 * i + 1] = Word::high<float> (pair);
        }
        const auto ed = eventAndDecision.load(), ts = terminationAndSource.load(), fe = flagsAndEvaluations.load();
        s.eventCode = Word::low<int32_t> (ed); s.decision = Word::high<int32_t> (ed);
        s.terminationReason = Word::low<int32_t> (ts); s.timelineSource = Word::high<int32_t> (ts);
        const auto flags = Word::low<uint32_t> (fe);
        s.analysisActive = (uint8_t) flags; s.laneBWarming = (uint8_t) (flags >> 8);
        s.laneBRamping = (uint8_t) (flags >> 16); s.active = (uint8_t) (flags >> 24);
        s.evaluationCount = Word::high<uint32_t> (fe);
        b.frameCount = (uint32_t) frameCount.load();
    }
};

inline void stampPosition (MeterFrame&, int64_t) noexcept {}
inline void stampPosition (StereoFrame&, int64_t) noexcept {}
inline void stampPosition (AdaptBlock&, int64_t) noexcept {}
inline void stampPosition (WaveformFrame& f, int64_t position) noexcept { f.frameIndex = position; }

// Asks a ring to be built without its slots, which provideSlots() adds later.
struct WithoutSlots {};

template <typename Fields, int Capacity, int NumCursors>
class Ring
{
public:
    static_assert (Capacity > 1 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");
    static constexpr int capacity = Capacity;
    static constexpr int numCursors = NumCursors;
    using FieldsType = Fields;

    Ring() { provideSlots(); }

    // Until its slots come, the ring takes no frames: writes do nothing and readers find none waiting.
    explicit Ring (WithoutSlots) noexcept {}

    // Not the audio thread, one caller at a time: gives the ring its slots, once; the writer fills them from
    // its next write on. They stay until the ring goes, so the writer never meets them freed.
    void provideSlots()
    {
        if (ownedSlots != nullptr)
            return;
        ownedSlots = std::make_unique<Slots>();
        for (auto& slot : *ownedSlots)
            slot.clear();
        slots.store (ownedSlots.get(), std::memory_order_release);
    }

    bool hasSlots() const noexcept { return slots.load (std::memory_order_acquire) != nullptr; }

    // Writer only: `count` new frames, frame i written by `writeFrame (i, fields)`. Of a block longer than the
    // ring only the newest `capacity` frames are written; the stream still counts them all.
    template <typename WriteFrame>
    void write (int count, WriteFrame&& writeFrame) noexcept
    {
        writeRuns (count, [&writeFrame] (int first, Fields* run, int length)
        {
            for (int k = 0; k < length; ++k)
                writeFrame (first + k, run[k]);
        });
    }

    // As write(), a run of consecutive slots at a time (at most two runs): `writeRun (first, slots, length)`
    // writes frames first .. first + length - 1 to slots[0 .. length - 1].
    template <typename WriteRun>
    void writeRuns (int count, WriteRun&& writeRun) noexcept
    {
        auto* const base = slots.load (std::memory_order_acquire);
        if (count <= 0 || base == nullptr)
            return;

        const auto start = published.load (std::memory_order_relaxed);
        claimed.store (start + count, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);

        const auto skipped = std::max (0, count - Capacity);
        const auto length = count - skipped;
        const auto firstSlot = (int) ((start + skipped) & mask);
        const auto firstRun = std::min (length, Capacity - firstSlot);

        writeRun (skipped, base->data() + firstSlot, firstRun);
        if (firstRun < length)
            writeRun (skipped + firstRun, base->data(), length - firstRun);

        published.store (start + count, std::memory_order_release);
    }

    // Writer only: asks for the slots of the next `count` frames ahead of their writes, so that other work
    // hides their trip from memory. Changes nothing a reader sees.
    void prefetchNext (int count) const noexcept
    {
        const auto* const ownSlots = slots.load (std::memory_order_relaxed);
        if (ownSlots == nullptr)
            return;

        const auto* base = reinterpret_cast<const char*> (ownSlots->data());
        const auto first = (size_t) (published.load (std::memory_order_relaxed) & mask) * sizeof (Fields);
        const auto end = first + (size_t) std::clamp (count, 0, Capacity) * sizeof (Fields);

        for (auto offset = first & ~(size_t) 63; offset < end; offset += 64)
            __builtin_prefetch (base + offset % sizeof (Slots), 1, 3);
    }

    void push (const typename Fields::Payload& payload) noexcept
    {
        write (1, [&payload] (int, Fields& slot) { slot.store (payload); });
    }

    int numAvailable (int cursor) const noexcept
    {
        const auto r = readIndex[(size_t) cursor].load (std::memory_order_relaxed);
        return (getWriteIndex() - r) & mask;
    }

    // One retry, then give up: the consumer decides what a torn slot means. A slot reads as the newest frame
    // it holds, so a consumer lapped by the writer reads newer frames.
    template <typename Payload>
    bool tryRead (int slotIndex, Payload& destination) const noexcept
    {
        const auto* const base = slots.load (std::memory_order_acquire);
        if (base == nullptr)
            return false;

        const auto index = slotIndex & mask;

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const auto end = published.load (std::memory_order_acquire);
            const auto position = end - Capacity + ((index - (int) (end & mask)) & mask);
            (*base)[(size_t) index].load (destination);
            std::atomic_thread_fence (std::memory_order_acquire);

            if (claimed.load (std::memory_order_relaxed) <= position + Capacity)
            {
                stampPosition (destination, position);
                return true;
            }
        }
        return false;
    }

    int readPosition (int cursor) const noexcept { return readIndex[(size_t) cursor].load (std::memory_order_relaxed); }

    void advance (int cursor) noexcept
    {
        auto& r = readIndex[(size_t) cursor];
        r.store ((r.load (std::memory_order_relaxed) + 1) & mask, std::memory_order_release);
    }

    // Drops all but the newest `count` (at most the capacity) frames waiting for a cursor.
    void keepNewest (int cursor, int count) noexcept
    {
        readIndex[(size_t) cursor].store ((getWriteIndex() - count) & mask, std::memory_order_release);
    }

    void skipToWrite (int cursor) noexcept { readIndex[(size_t) cursor].store (getWriteIndex(), std::memory_order_release); }

    int getWriteIndex() const noexcept { return (int) (published.load (std::memory_order_acquire) & mask); }

    // Frames published since the ring has had its slots.
    int64_t getFramesWritten() const noexcept { return published.load (std::memory_order_acquire); }

private:
    static constexpr int mask = Capacity - 1;
    using Slots = std::array<Fields, (size_t) Capacity>;

    std::unique_ptr<Slots> ownedSlots;
    std::atomic<Slots*> slots { nullptr };
    alignas (64) std::atomic<int64_t> claimed { 0 };
    std::atomic<int64_t> published { 0 };
    alignas (64) std::array<std::atomic<int32_t>, (size_t) NumCursors> readIndex {};
};

// Some of a ring's cursors, lent to one kind of consumer under its own numbers 0 .. NumCursors - 1. A group
// made on its own owns a ring of its own (tests and tools); the processor's groups share its rings.
template <typename RingType, int FirstCursor, int NumCursors>
class CursorGroup
{
public:
    static constexpr int capacity = RingType::capacity;
    static constexpr int numCursors = NumCursors;
    static_assert (FirstCursor >= 0 && FirstCursor + NumCursors <= RingType::numCursors, "the cursors exist");

    CursorGroup() : owned (std::make_unique<RingType>()), ring (*owned) {}
    explicit CursorGroup (RingType& shared) noexcept : ring (shared) {}

    void push (const typename RingType::FieldsType::Payload& payload) noexcept { ring.push (payload); }

    int numAvailable (int cursor) const noexcept { return ring.numAvailable (FirstCursor + cursor); }

    template <typename Payload>
    bool tryRead (int slotIndex, Payload& destination) const noexcept { return ring.tryRead (slotIndex, destination); }

    int readPosition (int cursor) const noexcept { return ring.readPosition (FirstCursor + cursor); }
    void advance (int cursor) noexcept { ring.advance (FirstCursor + cursor); }
    void keepNewest (int cursor, int count) noexcept { ring.keepNewest (FirstCursor + cursor, count); }
    void skipToWrite (int cursor) noexcept { ring.skipToWrite (FirstCursor + cursor); }
    int getWriteIndex() const noexcept { return ring.getWriteIndex(); }

    static constexpr int cursorFor (int consumer) noexcept
    {
        return (consumer >= 1 && consumer < NumCursors) ? consumer : 0;
    }

    RingType& getRing() noexcept { return ring; }

private:
    std::unique_ptr<RingType> owned;
    RingType& ring;
};
} // namespace detail

// Every processed or bypassed frame: input, output and gain. The waveform views and the meters read the
// same frames through cursors of their own.
using FrameRing = detail::Ring<detail::MeterFields, 262144, 13>;
// The output of every processed frame, for the spectrum, the vectorscope and the polar views.
using StereoRing = detail::Ring<detail::StereoFields, 8192, 13>;

class SharedWaveformBuffer : public detail::CursorGroup<FrameRing, 0, 5>
{
public:
    using CursorGroup::CursorGroup;
};

class SharedMeterBuffer : public detail::CursorGroup<FrameRing, 5, 8>
{
public:
    using CursorGroup::CursorGroup;
};

class SharedFFTBuffer : public detail::CursorGroup<StereoRing, 0, 5>
{
public:
    using CursorGroup::CursorGroup;
    enum Consumer { detachedSpectrum = 0, grainBackground = 1, spectrumTile = 2, detachedSpectrogram = 3, spectrogramTile = 4 };
};

class SharedVectorscopeBuffer : public detail::CursorGroup<StereoRing, 5, 2>
{
public:
    using CursorGroup::CursorGroup;
};

class SharedPolarSampleBuffer : public detail::CursorGroup<StereoRing, 7, 3>
{
public:
    using CursorGroup::CursorGroup;
};

class SharedPolarLevelBuffer : public detail::CursorGroup<StereoRing, 10, 3>
{
public:
    using CursorGroup::CursorGroup;
};

// The adaptive timeline: one entry per audio block. A cursor walks the frames of each entry before it moves
// to the next, so a consumer takes one record per frame as it takes one waveform frame per frame.
class SharedAdaptTimelineBuffer
{
public:
    using AdaptSample = SharedVisualization::AdaptSample;
    static constexpr int capacity = 65536;   // entries
    static constexpr int numCursors = 4;

    SharedAdaptTimelineBuffer() = default;
    explicit SharedAdaptTimelineBuffer (detail::WithoutSlots none) noexcept : ring (none) {}

    // As the ring's own: not the audio thread, one caller at a time.
    void provideSlots() { ring.provideSlots(); }

    enum Consumer { editorWaveform = 0, detachedWaveform = 1, graphTileWaveform = 3 };

    // Writer only: a block of `frameCount` frames whose first frame is `first`.
    void pushBlock (const AdaptSample& first, int frameCount) noexcept { pushBlock (first, first.frameIndex, frameCount); }

    // As above, with the first frame's index in place of the record's.
    void pushBlock (const AdaptSample& first, uint64_t firstFrame, int frameCount) noexcept
    {
        if (frameCount > 0)
            ring.writeRuns (1, [&] (int, detail::AdaptFields* slot, int) { slot->store (first, firstFrame, (uint32_t) frameCount); });
    }

    void push (const AdaptSample& sample) noexcept { pushBlock (sample, 1); }

    // Entries the cursor has not finished.
    int numAvailable (int cursor) const noexcept { return ring.numAvailable (cursor); }
    int readPosition (int cursor) const noexcept { return ring.readPosition (cursor); }
    // The frame of the cursor's entry it reads next.
    uint32_t readOffset (int cursor) const noexcept { return offsets[(size_t) cursor].load (std::memory_order_relaxed); }

    bool tryRead (int slotIndex, AdaptBlock& destination) const noexcept { return ring.tryRead (slotIndex, destination); }

    // One frame on through the cursor's entry of `entryFrames` frames; after its last frame, or with an entry
    // of 0 frames (one that could not be read), on to the next entry.
    void advance (int cursor, uint32_t entryFrames) noexcept
    {
        auto& offset = offsets[(size_t) cursor];
        const auto next = offset.load (std::memory_order_relaxed) + 1;
        if (next < entryFrames)
        {
            offset.store (next, std::memory_order_relaxed);
            return;
        }
        offset.store (0, std::memory_order_relaxed);
        ring.advance (cursor);
    }

    // Reads the cursor's next frame record and moves the cursor one frame on. False when nothing waits, or
    // when the entry is torn: then the cursor moves on to the next entry.
    bool takeFrame (int cursor, AdaptSample& destination) noexcept
    {
        if (numAvailable (cursor) <= 0)
            return false;

        AdaptBlock block;
        const auto whole = tryRead (readPosition (cursor), block);
        if (whole)
            destination = block.frame (readOffset (cursor));
        advance (cursor, whole ? block.frameCount : 0u);
        return whole;
    }

    void skipToWrite (int cursor) noexcept
    {
        offsets[(size_t) cursor].store (0, std::memory_order_relaxed);
        ring.skipToWrite (cursor);
    }

    int getWriteIndex() const noexcept { return ring.getWriteIndex(); }

    static constexpr int cursorFor (int consumer) noexcept
    {
        return (consumer >= 1 && consumer < numCursors) ? consumer : 0;
    }

    using RingType = detail::Ring<detail::AdaptFields, capacity, numCursors>;
    RingType& getRing() noexcept { return ring; }

private:
    RingType ring;
    std::array<std::atomic<uint32_t>, (size_t) numCursors> offsets {};
};
} // namespace SharedVisualization
