/*
 * Runs two limiter stages on the same difficult input, one frame at a time in one instance and
 * block by block in another, and demands identical gains. Each case describes settings, block
 * lengths and resets, and both instances receive these in the same order before every block. After
 * 6000 frames their internal state is compared, and then both go on frame by frame to expose
 * differences that the state snapshot does not list. The cases are built in one function and
 * combined with three choices of code path for the block form.
 */
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/StandardLimiterFamily.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// The IXEN and STANDARD stages' block form against the same stage run frame by frame: every gain equal bit for
// bit, and the state it leaves behind the same. The block form runs on its vector paths and on the plain forms
// other targets build; the frames always take the vector paths.
namespace
{
constexpr double blockTestRate = 48000.0;

// Silence, a loud sine, clicks, a quiet bed with subnormal values, and non-finite samples, different per channel.
std::vector<float> blockTestProgramme (int length, int channel)
{
    std::vector<float> x ((size_t) length, 0.0f);
    // Seeding by channel gives each channel its own noise while every run sees the same samples.
    std::mt19937 random (11u + (unsigned) channel);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < length; ++i)
    {
        // At 48000 Hz the left sine is at about 237 Hz and the right one at about 267 Hz, so the
        // channels drift apart and linking has something to act on.
        const auto phase = (double) i * (0.031 + 0.004 * channel);
        auto& v = x[(size_t) i];

        // The quiet section peaks at about 5.8e-39, below the smallest normal float of about
        // 1.18e-38. A path that flushed subnormals to zero would therefore differ from one that
        // keeps them.
        if (i < 300)
            v = 0.0f;
        else if (i < 2300)
            v = 2.5f * (float) std::sin (phase);
        else if (i < 3000)
            v = 1.0e-39f * (float) (i % 7) - 2.0e-40f;
        else
            v = 0.05f * noise (random) + (i % 97 < 2 ? (channel == 0 ? 3.0f : -1.7f) : 0.0f);
    }

    // Written after the loop, which would otherwise overwrite them. The channel offset makes the
    // faults overlap: frame 1001 has infinity on the left and NaN on the right. The programme must
    // be longer than 4101 samples.
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto at : { 1000, 1001, 2999, 3500, 4100 })
        x[(size_t) (at + channel)] = (at % 2 == 0) ? nan : (channel == 0 ? inf : -inf);

    return x;
}

// Bit patterns let NaN results be compared, since NaN never equals itself, and they tell -0.0 from
// 0.0.
std::uint32_t bitsOf (float f)
{
    std::uint32_t b;
    std::memcpy (&b, &f, sizeof b);
    return b;
}

enum class Family { ixen, standard };

// The defaults form a plain case with a short fixed look-ahead; each listed case changes only the
// few fields it is about.
struct BlockCase
{
    std::string name;
    Family family;
    DetectionMode mode;
    std::vector<int> blockLengths;       // taken in turn, round and round
    float link = 0.0f;
    bool maxFilterOn = false;
    bool bufferDefense = true;
    bool changeLookahead = false;        // a different look-ahead every block, up to beyond the ring
    int resetEvery = 0;                  // a reset before every n-th block
    // Look-aheads of more than this many frames occur on purpose when changeLookahead is set.
    int ringLength = 1472;
    float threshold = 0.5f;
    bool detectorFilterOn = false;       // IXEN
    // May only be set for the IXEN family, because the test then calls the stage through its ixen
    // pointer, which is null for the other family.
    std::optional<float> inputGain {};   // IXEN: the block form scales the input itself, the frames get the products
    bool autoAttack = false, autoRelease = false;   // STANDARD
    float attackMs = 0.2f;
    StandardLimiterFamily::CrestSource crestSource = StandardLimiterFamily::CrestSource::postInput;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo (const BlockCase& c, std::ostream* os) { *os << c.name; }

// One stage behind LimiterStage with the case's settings; `block` picks the settings of the n-th block.
struct StageUnderTest
{
    // Sets up the concrete family first and moves it into the base pointer last, because the setup
    // calls and the fields read later belong to the concrete type.
    StageUnderTest (const BlockCase& c) : settingsCase (c)
    {
        if (c.family == Family::ixen)
        {
            auto s = std::make_unique<IxenPassOneFamily> (bank, c.mode);
            s->reserve();
            s->setSampleRate (blockTestRate);
            s->ring.setLength (c.ringLength);
            s->ring.prewarmDetectors (bank, LookaheadRing::capacity);
            s->setUpMaxFilters (64, 48);
            // The plain pointer has to be taken before the move, which leaves s empty. It does not
            // own the stage.
            ixen = s.get();
            stage = std::move (s);
        }
        else
        {
            auto s = std::make_unique<StandardLimiterFamily> (bank, c.mode);
            s->reserve();
            s->setSampleRate (blockTestRate);
            s->ring.setLength (c.ringLength);
            s->ring.prewarmDetectors (bank, LookaheadRing::capacity);
            s->setUpMaxFilters (64, 48);
            standard = s.get();
            stage = std::move (s);
        }

        // Comes after the sample rate has been set on either branch, so that the smoothing is
        // designed for the test's rate.
        design();
    }

    // As the chain's parameter application does after a reset.
    void design()
    {
        // Exactly one of the two pointers is set, and the rest of the struct relies on that to
        // choose the family.
        if (ixen != nullptr)
            ixen->designButterworthSmoothingFilter (2000.0f);
        else
            standard->designSmoothing (0.1f);
    }

    void reset()
    {
        stage->reset();
        design();
    }

    void applySettings (int block)
    {
        // The lengths are taken in turn by block number. 1472 equals the default ring length and
        // 5000 goes beyond it; with a ring of 50 frames only 33 and 1 still fit.
        static const int lookaheads[] = { 33, 1, 1472, 5000, 200, 58 };
        const auto lookahead = settingsCase.changeLookahead ? lookaheads[block % 6] : 33;
        const auto& c = settingsCase;

        if (ixen != nullptr)
        {
            // The leading members are filled by position, so reordering them in Settings would
            // silently change what the cases test.
            IxenPassOneFamily::Settings s { c.threshold, c.link, c.attackMs, 20.0f, lookahead };
            s.detectorFilterOn = c.detectorFilterOn;
            s.maxFilterOn = c.maxFilterOn;
            s.bufferDefense = c.bufferDefense;
            ixen->setBlockSettings (s);
        }
        else
        {
            StandardLimiterFamily::Settings s { c.threshold, c.link, 0.999f, c.attackMs, 9.0f, lookahead };
            s.crestSource = c.crestSource;
            s.maxFilterOn = c.maxFilterOn;
            s.autoAttack = c.autoAttack;
            s.autoRelease = c.autoRelease;
            s.bufferDefense = c.bufferDefense;
            standard->setBlockSettings (s);
        }
    }

    // The state a later frame depends on, as bit patterns.
    std::vector<std::uint32_t> state() const
    {
        // Both instances of a case have the same ring length, so their vectors have the same size
        // and can be compared element by element.
        std::vector<std::uint32_t> out;
        const auto add = [&out] (float f) { out.push_back (bitsOf (f)); };
        const auto& ring = ixen != nullptr ? ixen->ring : standard->ring;
        const auto& followers = ixen != nullptr ? ixen->followers : standard->followers;
        const auto& levels = ixen != nullptr ? ixen->detectorLevels : standard->detectorLevels;

        for (int c = 0; c < 2; ++c)
        {
            // Positions are compared as well as contents: equal samples at shifted positions would
            // still give different later gains.
            out.push_back ((std::uint32_t) ring.writePosition[(size_t) c]);
            out.push_back ((std::uint32_t) ring.readPosition[(size_t) c]);
            for (int i = 0; i < ring.getLength(); ++i)
                add (ring.sample (c, i));
            add (followers[(size_t) c].envelope);
            add (followers[(size_t) c].attackCoeff);
            add (followers[(size_t) c].releaseCoeff);
            add (levels[(size_t) c]);

            // The crest detector and the smoothing filter's memory are read for the STANDARD
            // family only. A difference in something not listed here can still show in the frames
            // run after the comparison.
            if (standard != nullptr)
            {
                add (standard->crestPeakSquare[(size_t) c]);
                add (standard->crestMeanSquare[(size_t) c]);
                const auto& f = standard->smoothing[(size_t) c];
                for (auto v : { f.x1, f.x2, f.y1, f.y2 })
                    add (v);
            }
        }

        out.push_back ((std::uint32_t) (ixen != nullptr ? ixen->warmupCounter : standard->warmupCounter));
        return out;
    }

    BlockCase settingsCase;
    // Declared before stage so that it is destroyed after it, as the stage is constructed with
    // this bank.
    IxenSlidingMaxBank bank;
    std::unique_ptr<LimiterStage> stage;
    IxenPassOneFamily* ixen = nullptr;
    StandardLimiterFamily* standard = nullptr;
};

// These become the two flags of ScopedVectorPaths: vector is true and true, baselineVector is true
// and false, plain is false and false.
enum class BlockPaths { vector, baselineVector, plain };

class IxenStandardBlockForm : public ::testing::TestWithParam<std::tuple<BlockCase, BlockPaths>> {};

TEST_P (IxenStandardBlockForm, GivesTheGainsAndStateOfFrameAfterFrame)
{
    const auto& [c, paths] = GetParam();
    // The first 6000 frames are compared block against frame, and the last 1500 frame against
    // frame.
    constexpr int length = 6000, tail = 1500;
    const auto left = blockTestProgramme (length + tail, 0), right = blockTestProgramme (length + tail, 1);
    // Each instance has its own bank and ring, so neither run can affect the other.
    StageUnderTest frames (c), blocks (c);
    std::vector<float> blockGains[2] = { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };

    int start = 0;
    for (int block = 0; start < length; ++block)
    {
        // The last block is cut to what is left: with blocks of 512 the twelfth has 6000 - 5632 =
        // 368 frames.
        const auto n = std::min (c.blockLengths[(size_t) block % c.blockLengths.size()], length - start);

        // With resetEvery at 3 the resets come before blocks 2, 5, 8 and so on, counting from 0.
        // They precede applySettings, so a block starts with its settings applied to a stage that
        // has just been reset.
        if (c.resetEvery > 0 && block % c.resetEvery == c.resetEvery - 1)
        {
            frames.reset();
            blocks.reset();
        }

        frames.applySettings (block);
        blocks.applySettings (block);
        {
            // The braces limit the chosen paths to the block call. The reference frames below must
            // run outside this scope, or both sides would use the same forms.
            const brisolan::test::ScopedVectorPaths blockPaths (paths != BlockPaths::plain, paths == BlockPaths::vector);
            // The scaled form belongs to the IXEN family and not to the LimiterStage interface,
            // hence the call through the concrete pointer.
            if (c.inputGain.has_value())
                blocks.ixen->processScaledBlock (left.data() + start, right.data() + start, *c.inputGain, n,
                                                 blockGains[0].data() + start, blockGains[1].data() + start);
            else
                blocks.stage->processBlock (left.data() + start, right.data() + start, n, blockGains[0].data() + start,
                                            blockGains[1].data() + start);
        }

        const auto gain = c.inputGain.value_or (1.0f);
        for (int i = start; i < start + n; ++i)
        {
            // The frame form gets products computed here, so the block form's own scaling has to
            // round to the same floats, including for NaN and infinite samples.
            const auto expected = c.inputGain.has_value() ? frames.stage->processFrame (left[(size_t) i] * gain, right[(size_t) i] * gain)
                                                          : frames.stage->processFrame (left[(size_t) i], right[(size_t) i]);
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (bitsOf (blockGains[ch][(size_t) i]), bitsOf (expected.gain (0, ch)))
                    << "frame " << i << " channel " << ch << " (block " << block << " of " << n << " frames)";
        }

        start += n;
    }

    // Has to come before the tail, which moves both states on.
    ASSERT_EQ (blocks.state(), frames.state());

    // The state left behind carries on alike frame by frame, through a change of settings too.
    frames.applySettings (1);
    // Block number 1 selects a look-ahead of 1 where look-aheads change and 33 elsewhere, so the
    // switch may happen with a filled ring.
    blocks.applySettings (1);
    // Both instances now run the same code on the same unscaled input, so a mismatch here can only
    // come from state left by the blocks.
    for (int i = length; i < length + tail; ++i)
    {
        const auto expected = frames.stage->processFrame (left[(size_t) i], right[(size_t) i]);
        const auto actual = blocks.stage->processFrame (left[(size_t) i], right[(size_t) i]);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (bitsOf (actual.gain (0, ch)), bitsOf (expected.gain (0, ch))) << "frame " << i << " channel " << ch;
    }
}

// Gives 16 cases to each family, plus 7 for IXEN and 5 for STANDARD, which makes 44 in all.
std::vector<BlockCase> blockCases()
{
    using CS = StandardLimiterFamily::CrestSource;
    // One round covers 1894 frames, so the 6000 frames take a little over three rounds and the
    // lengths meet the programme's sections at different offsets.
    const std::vector<int> mixed { 1, 7, 512, 3, 100, 16, 255, 1000 };
    std::vector<BlockCase> cases;

    for (const auto family : { Family::ixen, Family::standard })
    {
        const std::string prefix = family == Family::ixen ? "Ixen" : "Standard";
        // Starts from the defaults and lets the caller change them. The family prefix keeps names
        // unique, which GoogleTest requires within a suite.
        const auto add = [&] (std::string name, auto&& adjust)
        {
            BlockCase c { prefix + name, family, DetectionMode::live, mixed };
            adjust (c);
            cases.push_back (c);
        };

        add ("SingleFrames", [] (BlockCase& c) { c.blockLengths = { 1 }; });
        add ("SevenFrames", [] (BlockCase& c) { c.blockLengths = { 7 }; });
        add ("FullBlocks", [] (BlockCase& c) { c.blockLengths = { 512 }; });
        add ("MixedBlocks", [] (BlockCase&) {});
        add ("Linked", [] (BlockCase& c) { c.link = 0.7f; });
        add ("FullyLinked", [] (BlockCase& c) { c.link = 1.0f; c.blockLengths = { 512 }; });
        add ("MaxFilter", [] (BlockCase& c) { c.maxFilterOn = true; });
        add ("NoBufferDefense", [] (BlockCase& c) { c.bufferDefense = false; c.changeLookahead = true; });
        add ("LookaheadChanges", [] (BlockCase& c) { c.changeLookahead = true; });
        add ("ResetsAndWarmUp", [] (BlockCase& c) { c.resetEvery = 3; c.changeLookahead = true; });
        // The blocks are one frame shorter than the ring, equal to it, one frame longer and over
        // ten times as long, so writing a whole block before reading would overwrite samples still
        // needed.
        add ("ShortRingLongBlocks", [] (BlockCase& c) { c.ringLength = 50; c.changeLookahead = true; c.blockLengths = { 512, 49, 50, 51, 1 }; });
        add ("Shadow", [] (BlockCase& c) { c.mode = DetectionMode::shadow; c.resetEvery = 4; c.changeLookahead = true; });
        add ("ShadowFullBlocks", [] (BlockCase& c) { c.mode = DetectionMode::shadow; c.bufferDefense = false; c.blockLengths = { 512 }; });
        add ("ZeroThreshold", [] (BlockCase& c) { c.threshold = 0.0f; });
        add ("NegativeThreshold", [] (BlockCase& c) { c.threshold = -0.5f; c.blockLengths = { 5, 512 }; });
        add ("ZeroAttack", [] (BlockCase& c) { c.attackMs = 0.0f; c.resetEvery = 5; });

        if (family == Family::ixen)
        {
            add ("DetectorFilter", [] (BlockCase& c) { c.detectorFilterOn = true; c.resetEvery = 4; });
            add ("DetectorFilterLinkedShadow", [] (BlockCase& c) { c.detectorFilterOn = true; c.link = 0.5f; c.mode = DetectionMode::shadow; });
            add ("ScaledInput", [] (BlockCase& c) { c.inputGain = 1.7f; });
            add ("ScaledInputLookaheadChanges", [] (BlockCase& c) { c.inputGain = 0.3f; c.changeLookahead = true; c.resetEvery = 3; });
            add ("ScaledInputShortRing", [] (BlockCase& c) { c.inputGain = 2.0f; c.ringLength = 50; c.changeLookahead = true; c.blockLengths = { 512, 49, 50, 51, 1 }; });
            // Input peaks of about 3.05 become 3.05e38, just under the float maximum of about
            // 3.4e38. The finite samples stay finite after scaling, so any overflow arises later,
            // in the filter.
            add ("ScaledInputOverflowsDetectorFilter", [] (BlockCase& c) { c.inputGain = 1.0e38f; c.detectorFilterOn = true; });
            // Zero times infinity is NaN and zero times a negative sample is -0.0, so even this
            // silent case has bit patterns to get right.
            add ("ScaledInputByZero", [] (BlockCase& c) { c.inputGain = 0.0f; c.blockLengths = { 16 }; });
        }
        else
        {
            add ("AutoTimes", [] (BlockCase& c) { c.autoAttack = c.autoRelease = true; });
            add ("AutoAttackPreInputLinked", [] (BlockCase& c) { c.autoAttack = true; c.crestSource = CS::preInput; c.link = 0.6f; });
            add ("AutoReleaseZeroAttack", [] (BlockCase& c) { c.autoRelease = true; c.attackMs = 0.0f; c.resetEvery = 4; });
            add ("AutoTimesZeroAttackPreInput", [] (BlockCase& c) { c.autoAttack = c.autoRelease = true; c.attackMs = 0.0f; c.crestSource = CS::preInput; });
            add ("PreInputShadowMaxFilter", [] (BlockCase& c) { c.crestSource = CS::preInput; c.mode = DetectionMode::shadow; c.maxFilterOn = true; });
        }
    }

    return cases;
}

std::string blockCaseName (const ::testing::TestParamInfo<std::tuple<BlockCase, BlockPaths>>& info)
{
    const auto& [c, paths] = info.param;
    switch (paths)
    {
        case BlockPaths::vector:         return c.name + "_VectorPaths";
        case BlockPaths::baselineVector: return c.name + "_BaselineVectorPaths";
        // Leaves the switch for the return below. A new enumerator without its own case would also
        // end there and produce a duplicate test name.
        case BlockPaths::plain:          break;
    }

    return c.name + "_PlainForms";
}

// Every case runs on all three path choices, which makes 44 x 3 = 132 tests.
INSTANTIATE_TEST_SUITE_P (Cases, IxenStandardBlockForm,
                          ::testing::Combine (::testing::ValuesIn (blockCases()), ::testing::Values (BlockPaths::vector, BlockPaths::baselineVector, BlockPaths::plain)),
                          blockCaseName);
} // namespace
