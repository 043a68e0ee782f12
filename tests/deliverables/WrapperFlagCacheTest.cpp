#include <juce_audio_processors/juce_audio_processors.h>

#include <bit>

// The flag cache the plug-in wrappers are built with (see cmake/framework): it only looks at the words it
// has marked, so it must still hand over every flag exactly once, also while another thread keeps setting
// them. This executable hosts plug-ins with the framework's own flag cache, whose layout differs: the copy
// under test lives in a namespace of its own, so the two definitions never meet.
namespace wrapper
{
#include "framework/juce_audio_processors/utilities/juce_FlagCache.h"
}

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace
{
// Three bits per item, as the LV2 wrapper uses: eight items to a word.
using WrapperFlags = wrapper::juce::FlagCache<3>;

std::map<size_t, uint32_t> takeAll (WrapperFlags& flags)
{
    std::map<size_t, uint32_t> taken;
    flags.ifSet ([&] (size_t index, uint32_t bits) { taken[index] |= bits; });
    return taken;
}
} // namespace

TEST (WrapperFlagCache, EachSetFlagIsHandedOverOnceWithItsBits)
{
    struct Case
    {
        const char* what;
        size_t numItems;
        std::vector<std::pair<size_t, uint32_t>> sets;
        std::map<size_t, uint32_t> expected;
    };

    const Case cases[] {
        { "nothing set", 263, {}, {} },
        { "the first item", 263, { { 0, 1 } }, { { 0, 1 } } },
        { "the last item of a word and the first of the next", 263, { { 7, 2 }, { 8, 4 } }, { { 7, 2 }, { 8, 4 } } },
        { "two sets of one item add up", 263, { { 12, 1 }, { 12, 4 } }, { { 12, 5 } } },
        { "the last item of a partly used word", 263, { { 262, 7 } }, { { 262, 7 } } },
        { "items far apart", 263, { { 3, 1 }, { 130, 2 }, { 200, 4 } }, { { 3, 1 }, { 130, 2 }, { 200, 4 } } },
        // 64 words of eight items share one summary word; these items lie in the first, second and third.
        { "items under different summary words", 1100, { { 1099, 1 }, { 511, 2 }, { 512, 4 }, { 5, 1 } },
          { { 5, 1 }, { 511, 2 }, { 512, 4 }, { 1099, 1 } } },
    };

    for (const auto& c : cases)
    {
        WrapperFlags flags (c.numItems);
        for (const auto& [index, bits] : c.sets)
            flags.set (index, bits);

        EXPECT_EQ (takeAll (flags), c.expected) << c.what;
        EXPECT_TRUE (takeAll (flags).empty()) << c.what << ": handed over twice";
    }
}

TEST (WrapperFlagCache, ValuesRideWithTheirFlags)
{
    wrapper::juce::FlaggedFloatCache<1> cache (40);
    cache.setValue (3, 0.25f);   // a value alone is no change
    cache.setValueAndBits (33, 0.75f, 1);

    std::map<size_t, float> changed;
    cache.ifSet ([&] (size_t index, float value, uint32_t) { changed[index] = value; });

    EXPECT_EQ (changed, (std::map<size_t, float> { { 33, 0.75f } }));
    EXPECT_FLOAT_EQ (cache.get (3), 0.25f);
}

// A writer thread sets every item once, in an order that sweeps the words back and forth, while the
// audio thread's poll runs; a flag set between a poll's read and its exchange must not be lost.
TEST (WrapperFlagCache, NoFlagIsLostWhileAnotherThreadSetsThem)
{
    constexpr size_t numItems = 263;
    constexpr int rounds = 50;

    for (int round = 0; round < rounds; ++round)
    {
        WrapperFlags flags (numItems);
        std::atomic<bool> polling { false }, written { false };
        std::thread writer ([&]
        {
            while (! polling)
                std::this_thread::yield();

            for (size_t i = 0; i < numItems; ++i)
                flags.set ((i * 37) % numItems, 1u + (uint32_t) (i % 7));
            written = true;
        });

        std::map<size_t, uint32_t> taken;
        polling = true;
        while (! written)
            for (const auto& [index, bits] : takeAll (flags))
                taken[index] |= bits;

        writer.join();
        for (const auto& [index, bits] : takeAll (flags))
            taken[index] |= bits;

        ASSERT_EQ (taken.size(), numItems) << "round " << round;
        for (size_t i = 0; i < numItems; ++i)
            ASSERT_EQ (taken[(i * 37) % numItems], 1u + (uint32_t) (i % 7)) << "item " << (i * 37) % numItems;
    }
}
