#include "ui/constants/TemplateConstantsV2.h"
#include "ui/meters/CompositeMeter.h"

#include <gtest/gtest.h>

namespace
{
namespace TC = TemplateConstantsV2;
using Gui::CompositeMeter;

// The smoothing of a constant target after n paints, from a start value, with one coefficient.
float settled (float start, float target, double coefficient, int paints)
{
    return target + (start - target) * (float) std::pow (1.0 - coefficient, paints);
}

std::unique_ptr<CompositeMeter> makeMeter (std::function<float()> primary, bool inverted = false, bool horizontal = false,
                                           CompositeMeter::Mode mode = CompositeMeter::Stereo, std::function<float()> right = {})
{
    auto meter = std::make_unique<CompositeMeter> (mode, CompositeMeter::ChannelSources { primary, primary, primary },
                                                   CompositeMeter::ChannelSources { right, right, right }, true, inverted,
                                                   inverted, inverted ? 0.0f : -100.0f, inverted ? 20.0f : 6.0f, horizontal);
    meter->setBounds (0, 0, 120, 200);
    meter->leftBarArea = { 0, 0, 48, 170 };
    meter->rightBarArea = { 53, 0, 48, 170 };
    meter->leftLabelArea = { 0, 170, 48, 25 };
    meter->rightLabelArea = { 53, 170, 48, 25 };
    return meter;
}

void paintOnce (CompositeMeter& meter)
{
    juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
    juce::Graphics g (image);
    meter.paint (g);
}
} // namespace

TEST (CompositeMeterBallistics, RiseFallAndHoldFollowTheirTimeConstants)
{
    CompositeMeter::MeterLayerState layer (-100.0f);
    const auto rise = layer.riseCoefficient, fall = layer.fallCoefficient;

    layer.advance (0.0f);
    EXPECT_NEAR (layer.smoothedDb, settled (-100.0f, 0.0f, rise, 1), 1.0e-3f);
    EXPECT_FLOAT_EQ (layer.heldDb, layer.smoothedDb);

    for (int i = 1; i < 30; ++i)
        layer.advance (0.0f);

    EXPECT_NEAR (layer.smoothedDb, 0.0f, 1.0e-3f);

    // 12 paints are 200 ms: the fall has covered 1 - 1/e of the way; the held value lags behind it.
    const auto heldBefore = layer.heldDb;

    for (int i = 0; i < 12; ++i)
        layer.advance (-100.0f);

    EXPECT_NEAR (layer.smoothedDb, settled (0.0f, -100.0f, fall, 12), 1.0e-2f);
    EXPECT_NEAR (layer.smoothedDb, -63.2f, 0.1f);
    EXPECT_LT (layer.heldDb, heldBefore);
    EXPECT_GT (layer.heldDb, layer.smoothedDb);
}

TEST (CompositeMeterBallistics, AResetStartsEveryLayerAndReadoutFromTheBottom)
{
    auto level = 0.0f;
    auto meter = makeMeter ([&level] { return level; });

    for (int i = 0; i < 30; ++i)
        paintOnce (*meter);

    ASSERT_GT (meter->getLeft().readoutLayer.shownDb, -1.0f);

    meter->resetBallistics();
    level = -100.0f;

    for (const auto* channel : { &meter->getLeft(), &meter->getRight() })
        for (const auto* layer : { &channel->primaryLayer, &channel->secondaryLayer, &channel->readoutLayer })
        {
            EXPECT_FLOAT_EQ (layer->smoothedDb, -100.0f);
            EXPECT_FLOAT_EQ (layer->heldDb, -100.0f);
            EXPECT_FLOAT_EQ (layer->shownDb, -100.0f);
        }

    paintOnce (*meter);
    EXPECT_EQ (CompositeMeter::readoutText (meter->getLeft().readoutLayer), CompositeMeter::readoutText (CompositeMeter::MeterLayerState (-100.0f)));
}

TEST (CompositeMeterBallistics, ReadoutSamplesTheHeldValueOnEveryFifthPaint)
{
    CompositeMeter::MeterLayerState layer (-100.0f);
    std::vector<int> samplingPaints;
    auto lastShown = layer.shownDb;

    for (int paint = 1; paint <= 15; ++paint)
    {
        layer.advance ((float) paint);   // a rising target, so every sample differs from the last

        if (layer.shownDb != lastShown)
            samplingPaints.push_back (paint);

        lastShown = layer.shownDb;
    }

    EXPECT_EQ (samplingPaints, (std::vector<int> { 5, 10, 15 }));
}

TEST (CompositeMeterBallistics, ANonNumberReadingDoesNotFreezeTheBar)
{
    auto reading = std::numeric_limits<float>::quiet_NaN();
    auto meter = makeMeter ([&reading] { return reading; });

    paintOnce (*meter);
    EXPECT_TRUE (std::isfinite (meter->getLeft().primaryLayer.smoothedDb));

    reading = 0.0f;

    for (int i = 0; i < 20; ++i)
        paintOnce (*meter);

    EXPECT_NEAR (meter->getLeft().primaryLayer.smoothedDb, 0.0f, 0.01f);
}

struct GeometryCase
{
    const char* name;
    bool inverted, horizontal;
    juce::Rectangle<int> barArea;
    float db;
    juce::Rectangle<float> expected;
};

class CompositeMeterGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P (CompositeMeterGeometry, FillsFromTheAnchorEndByTheWholeAreaLength)
{
    const auto& c = GetParam();
    auto meter = makeMeter ({}, c.inverted, c.horizontal);
    const auto fill = meter->fillRectangleFor (c.db, c.barArea);

    EXPECT_NEAR (fill.getX(), c.expected.getX(), 1.0e-3f);
    EXPECT_NEAR (fill.getY(), c.expected.getY(), 1.0e-3f);
    EXPECT_NEAR (fill.getWidth(), c.expected.getWidth(), 1.0e-3f);
    EXPECT_NEAR (fill.getHeight(), c.expected.getHeight(), 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Bars, CompositeMeterGeometry, ::testing::Values (
    GeometryCase { "level_minus_47", false, false, { 0, 0, 10, 100 }, -47.0f, { 2.0f, 48.0f, 6.0f, 50.0f } },
    GeometryCase { "level_over_range_fills_the_bar", false, false, { 0, 0, 10, 100 }, 9.0f, { 2.0f, 2.0f, 6.0f, 96.0f } },
    GeometryCase { "level_floor_gives_nothing", false, false, { 0, 0, 10, 100 }, -100.0f, { 2.0f, 98.0f, 6.0f, 0.0f } },
    GeometryCase { "reduction_hangs_from_the_top", true, false, { 0, 0, 10, 100 }, 10.0f, { 2.0f, 6.032f, 6.0f, 50.0f } },
    GeometryCase { "reduction_of_zero_draws_nothing", true, false, { 0, 0, 10, 100 }, 0.0f, { 2.0f, 6.032f, 6.0f, 0.0f } },
    GeometryCase { "row_level_from_the_left", false, true, { 43, 0, 200, 20 }, -47.0f, { 45.0f, 2.0f, 100.0f, 16.0f } },
    GeometryCase { "row_reduction_from_the_right", true, true, { 0, 0, 100, 20 }, 5.0f, { 2.0f + 96.0f * 0.958f - 25.0f, 2.0f, 25.0f, 16.0f } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (CompositeMeterReadout, ColourAndTextFollowTheShownValue)
{
    auto level = makeMeter ({});
    auto reduction = makeMeter ({}, true);

    CompositeMeter::MeterLayerState layer (-100.0f);
    EXPECT_EQ (level->readoutColour (layer), TC::Meter::TEXT_HIDDEN);

    layer.smoothedDb = layer.shownDb = 9.0f;
    EXPECT_EQ (level->readoutColour (layer), TC::Meter::TEXT_POSITIVE);
    EXPECT_EQ (CompositeMeter::readoutText (layer), "9.0");

    layer.smoothedDb = layer.shownDb = -12.34f;
    EXPECT_EQ (level->readoutColour (layer), TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
    EXPECT_EQ (CompositeMeter::readoutText (layer), "-12.3");

    layer.smoothedDb = layer.shownDb = 0.0f;
    EXPECT_EQ (reduction->readoutColour (layer), TC::Meter::TEXT_HIDDEN);

    layer.smoothedDb = layer.shownDb = 3.0f;   // a reduction meter never turns red
    EXPECT_EQ (reduction->readoutColour (layer), TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
}

TEST (CompositeMeterReadout, ChannelLabelsRoundHalfAwayFromZeroAndHideSilence)
{
    const std::pair<float, const char*> cases[] = { { -0.5f, "-1" }, { 2.5f, "3" }, { -7.2f, "-7" }, { -99.0f, "-inf" },
                                                     { -98.9f, "-99" }, { std::numeric_limits<float>::quiet_NaN(), "-inf" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (CompositeMeter::labelText (value), text) << value;

    auto level = makeMeter ({});
    auto reduction = makeMeter ({}, true);
    EXPECT_EQ (level->labelColour (-99.0f), TC::Button::TRANSPARENT_BG);
    EXPECT_EQ (level->labelColour (-3.0f), TC::Text::PRIMARY);
    EXPECT_EQ (reduction->labelColour (0.0f), TC::Button::TRANSPARENT_BG);
    EXPECT_EQ (reduction->labelColour (2.0f), TC::Text::PRIMARY);
}

TEST (CompositeMeterPaint, MonoPaintsTheLeftChannelOnly)
{
    int rightCalls = 0;
    auto meter = makeMeter ([] { return -6.0f; }, false, false, CompositeMeter::Mono, [&rightCalls] { ++rightCalls; return 0.0f; });

    for (int i = 0; i < 5; ++i)
        paintOnce (*meter);

    EXPECT_EQ (rightCalls, 0);
    EXPECT_FLOAT_EQ (meter->getRight().primaryLayer.smoothedDb, -100.0f);
    EXPECT_GT (meter->getLeft().primaryLayer.smoothedDb, -10.0f);
}

TEST (CompositeMeterPaint, ASteadyLevelFillsTheBarWithTheGradient)
{
    auto meter = makeMeter ([] { return 0.0f; });

    for (int i = 0; i < 30; ++i)
        paintOnce (*meter);

    juce::Image image (juce::Image::ARGB, meter->getWidth(), meter->getHeight(), true);
    {
        juce::Graphics g (image);
        meter->paint (g);
    }

    // 0 dB on a -100..+6 range fills 100/106 of the 170 px bar: lit near the bottom, dark above the top.
    EXPECT_GT (image.getPixelAt (24, 150).getAlpha(), 150);
    EXPECT_GT (image.getPixelAt (24, 20).getAlpha(), 150);
    EXPECT_EQ (image.getPixelAt (24, 3).getAlpha(), 0);
}
