// Stands in for the framework's juce_FlagCache.h in the plug-in format wrappers (their include path puts
// this folder first). The wrappers poll the cache for parameters the processor changed on every audio
// block; the framework's version exchanges every word of it, one locked instruction per eight or 32
// parameters, though nearly always no flag is set. This one also keeps a bit per word that says the word
// may hold a flag: an idle poll reads one summary word, and only a marked word is exchanged. A setter
// raises the word's flag before its mark, so a poll that finds a mark finds the flag, and a flag whose mark
// came too late for one poll is found by the next. The interface is the framework's, so the wrappers
// compile unchanged. Like the original, the file has no include guard: each wrapper unit includes it once.

#include <bit>

#if ! DOXYGEN

namespace juce
{

template <size_t requiredFlagBitsPerItem>
class FlagCache
{
    using FlagType = uint32_t;

public:
    FlagCache() = default;

    explicit FlagCache (size_t items)
        : flags (divCeil (items, groupsPerWord)),
          marks (divCeil (flags.size(), wordsPerMark))
    {
        clear();
    }

    void set (size_t index, FlagType bits)
    {
        const auto flagIndex = index / groupsPerWord;
        jassert (flagIndex < flags.size());
        const auto groupIndex = index - (flagIndex * groupsPerWord);
        flags[flagIndex].fetch_or (moveToGroupPosition (bits, groupIndex), std::memory_order_acq_rel);
        marks[flagIndex / wordsPerMark].fetch_or (MarkType { 1 } << (flagIndex % wordsPerMark), std::memory_order_release);
    }

    // Calls the callback for every item with flags set, in the order of the items, and clears them.
    template <typename Callback>
    void ifSet (Callback&& callback)
    {
        for (size_t markIndex = 0; markIndex < marks.size(); ++markIndex)
        {
            if (marks[markIndex].load (std::memory_order_relaxed) == 0)
                continue;

            for (auto marked = marks[markIndex].exchange (0, std::memory_order_acq_rel); marked != 0; marked &= marked - 1)
                takeWord (markIndex * wordsPerMark + (size_t) std::countr_zero (marked), callback);
        }
    }

    void clear()
    {
        std::fill (flags.begin(), flags.end(), 0);
        std::fill (marks.begin(), marks.end(), 0);
    }

private:
    using MarkType = uint64_t;

    template <typename Callback>
    void takeWord (size_t flagIndex, Callback& callback)
    {
        const auto prevFlags = flags[flagIndex].exchange (0, std::memory_order_acq_rel);

        for (size_t group = 0; group < groupsPerWord; ++group)
            if (const auto masked = moveFromGroupPosition (prevFlags, group); masked != 0)
                callback ((flagIndex * groupsPerWord) + group, masked);
    }

    static constexpr FlagType moveToGroupPosition (FlagType ungrouped, size_t groupIndex)
    {
        return (ungrouped & groupMask) << (groupIndex * bitsPerFlagGroup);
    }

    static constexpr FlagType moveFromGroupPosition (FlagType grouped, size_t groupIndex)
    {
        return (grouped >> (groupIndex * bitsPerFlagGroup)) & groupMask;
    }

    static constexpr size_t nextPowerOfTwo (size_t value)
    {
        size_t result = 1;
        while (result < value)
            result *= 2;
        return result;
    }

    static constexpr size_t divCeil (size_t a, size_t b)
    {
        return (a / b) + ((a % b) != 0);
    }

    static constexpr size_t bitsPerFlagGroup = nextPowerOfTwo (requiredFlagBitsPerItem);
    static constexpr size_t groupsPerWord = (8 * sizeof (FlagType)) / bitsPerFlagGroup;
    static constexpr FlagType groupMask = ((FlagType) 1 << requiredFlagBitsPerItem) - 1;
    static constexpr size_t wordsPerMark = 8 * sizeof (MarkType);

    std::vector<std::atomic<FlagType>> flags;
    std::vector<std::atomic<MarkType>> marks;   // bit w of mark m: word 64 m + w may hold a flag
};

template <size_t requiredFlagBitsPerItem>
class FlaggedFloatCache
{
public:
    FlaggedFloatCache() = default;

    explicit FlaggedFloatCache (size_t sizeIn)
        : values (sizeIn),
          flags (sizeIn)
    {
        std::fill (values.begin(), values.end(), 0.0f);
    }

    size_t size() const noexcept { return values.size(); }

    void setValue (size_t index, float value)
    {
        jassert (index < size());
        values[index].store (value, std::memory_order_relaxed);
    }

    void setBits (size_t index, uint32_t bits) { flags.set (index, bits); }

    void setValueAndBits (size_t index, float value, uint32_t bits)
    {
        setValue (index, value);
        setBits (index, bits);
    }

    float get (size_t index) const noexcept
    {
        jassert (index < size());
        return values[index].load (std::memory_order_relaxed);
    }

    // Calls the callback for every entry changed since the last call.
    template <typename Callback>
    void ifSet (Callback&& callback)
    {
        flags.ifSet ([this, &callback] (size_t groupIndex, uint32_t bits)
        {
            callback (groupIndex, values[groupIndex].load (std::memory_order_relaxed), bits);
        });
    }

private:
    std::vector<std::atomic<float>> values;
    FlagCache<requiredFlagBitsPerItem> flags;
};

} // namespace juce

#endif
