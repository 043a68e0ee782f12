/*
 * Drives a composite level meter by hand, without a window or a timer, and checks its smoothing,
 * geometry, texts, colours and repaint requests. Readings enter through callbacks, a tick advances
 * the layers and stores the resulting look, and painting draws that stored look, so tests tick
 * first and then inspect the layers, the look or an image. Tests that change a reading in mid-run
 * let the callback capture a local variable by reference. Repaint tests first run enough ticks for
 * the look to settle, clear the recorder, and then count what one further change causes.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/meters/CompositeMeter.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
namespace TC = TemplateConstantsV2;
using Gui::CompositeMeter;

// The smoothing of a constant target after n paints, from a start value, with one coefficient.
float settled (float start, float target, double coefficient, int paints)
{
    // Each paint removes the fraction `coefficient` of the remaining distance, so (1 -
    // coefficient)^paints of the starting distance is left. From -100 towards 0 with a coefficient
    // of 0.5, two paints leave -25.
    return target + (start - target) * (float) std::pow (1.0 - coefficient, paints);
}

// Builds a meter whose three sources per channel share one callback: `primary` feeds the left
// channel and `right` the right one, which stays without a source by default. An inverted meter
// shows gain reduction on 0..20 dB, the other kind shows level on -100..+6 dB; the expected pixel
// positions in the tests depend on these ranges.
std::unique_ptr<CompositeMeter> makeMeter (std::function<float()> primary, bool inverted = false, bool horizontal = false,
                                           CompositeMeter::Mode mode = CompositeMeter::Stereo, std::function<float()> right = {})
{
    auto meter = std::make_unique<CompositeMeter> (mode, CompositeMeter::ChannelSources { primary, primary, primary },
                                                   CompositeMeter::ChannelSources { right, right, right }, true, inverted,
                                                   inverted, inverted ? 0.0f : -100.0f, inverted ? 20.0f : 6.0f, horizontal);
    meter->setBounds (0, 0, 120, 200);
    // The bars are 48 px wide with a 5 px gap, and each label sits directly under its bar, from y
    // 170 to 195. Pixel probes at x 24 therefore hit the middle of the left bar.
    meter->leftBarArea = { 0, 0, 48, 170 };
    meter->rightBarArea = { 53, 0, 48, 170 };
    meter->leftLabelArea = { 0, 170, 48, 25 };
    meter->rightLabelArea = { 53, 170, 48, 25 };
    return meter;
}

// One tick stands for one paint of the ballistics, at 60 a second: the fall test counts 12 of them
// as 200 ms.
void tickTimes (CompositeMeter& meter, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        meter.tick();
}

// Paints the look left by the last tick without advancing it. The image starts fully transparent,
// so the alpha of a pixel tells whether the meter drew there.
juce::Image paintImage (CompositeMeter& meter)
{
    juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
    juce::Graphics g (image);
    meter.paint (g);
    return image;
}
} // namespace

TEST (CompositeMeterBallistics, RiseFallAndHoldFollowTheirTimeConstants)
{
    CompositeMeter::MeterLayerState layer (-100.0f);
    // The coefficients come from the layer itself, so comparisons with settled() check the shape
    // of the curve but not its speed.
    const auto rise = layer.riseCoefficient, fall = layer.fallCoefficient;

    layer.advance (0.0f);
    EXPECT_NEAR (layer.smoothedDb, settled (-100.0f, 0.0f, rise, 1), 1.0e-3f);
    // On a rise the held value follows the smoothed one at once; it lags only on the way down.
    EXPECT_FLOAT_EQ (layer.heldDb, layer.smoothedDb);

    // Starts at 1 because the advance above was the first of the 30 paints.
    for (int i = 1; i < 30; ++i)
        layer.advance (0.0f);

    EXPECT_NEAR (layer.smoothedDb, 0.0f, 1.0e-3f);

    // 12 paints are 200 ms: the fall has covered 1 - 1/e of the way; the held value lags behind it.
    const auto heldBefore = layer.heldDb;

    for (int i = 0; i < 12; ++i)
        layer.advance (-100.0f);

    EXPECT_NEAR (layer.smoothedDb, settled (0.0f, -100.0f, fall, 12), 1.0e-2f);
    // A literal on purpose: -100 * (1 - 1/e) is about -63.2, which pins the real fall time even if
    // the layer's coefficient changes.
    EXPECT_NEAR (layer.smoothedDb, -63.2f, 0.1f);
    EXPECT_LT (layer.heldDb, heldBefore);
    EXPECT_GT (layer.heldDb, layer.smoothedDb);
}

TEST (CompositeMeterBallistics, AResetStartsEveryLayerAndReadoutFromTheBottom)
{
    auto level = 0.0f;
    auto meter = makeMeter ([&level] { return level; });

    tickTimes (*meter, 30);

    // Makes sure the readout has really climbed, since a reset of a meter still at the bottom
    // would prove nothing.
    ASSERT_GT (meter->getLeft().readoutLayer.shownDb, -1.0f);

    meter->resetBallistics();
    // The source must go silent before the next tick, or that tick would start lifting the layers
    // off the bottom again.
    level = -100.0f;

    for (const auto* channel : { &meter->getLeft(), &meter->getRight() })
        for (const auto* layer : { &channel->primaryLayer, &channel->secondaryLayer, &channel->readoutLayer })
        {
            EXPECT_FLOAT_EQ (layer->smoothedDb, -100.0f);
            EXPECT_FLOAT_EQ (layer->heldDb, -100.0f);
            EXPECT_FLOAT_EQ (layer->shownDb, -100.0f);
        }

    meter->tick();
    EXPECT_EQ (CompositeMeter::readoutText (meter->getLeft().readoutLayer), CompositeMeter::readoutText (CompositeMeter::MeterLayerState (-100.0f)));
}

TEST (CompositeMeterBallistics, ReadoutSamplesTheHeldValueOnEveryFifthPaint)
{
    CompositeMeter::MeterLayerState layer (-100.0f);
    std::vector<int> samplingPaints;
    auto lastShown = layer.shownDb;

    for (int paint = 1; paint <= 15; ++paint)
    {
        // Fifteen paints span three sampling periods. With a constant target the shown value could
        // repeat, and a sampling would then go unnoticed by the comparison below.
        layer.advance ((float) paint);   // a rising target, so every sample differs from the last

        if (layer.shownDb != lastShown)
            samplingPaints.push_back (paint);

        lastShown = layer.shownDb;
    }

    EXPECT_EQ (samplingPaints, (std::vector<int> { 5, 10, 15 }));
}

// Smoothing feeds each result into the next, so a single NaN let into the state would make every
// later value NaN too. The layer has to stay finite during the bad reading and still reach 0 dB
// within 20 ticks of good ones.
TEST (CompositeMeterBallistics, ANonNumberReadingDoesNotFreezeTheBar)
{
    auto reading = std::numeric_limits<float>::quiet_NaN();
    auto meter = makeMeter ([&reading] { return reading; });

    meter->tick();
    EXPECT_TRUE (std::isfinite (meter->getLeft().primaryLayer.smoothedDb));

    reading = 0.0f;

    tickTimes (*meter, 20);

    EXPECT_NEAR (meter->getLeft().primaryLayer.smoothedDb, 0.0f, 0.01f);
}

struct GeometryCase
{
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    bool inverted, horizontal;
    juce::Rectangle<int> barArea;
    float db;
    // The bar is inset by 2 px on each side, but the fill's length is a share of the whole area
    // length and is then limited to the inset bar. For -47 dB in a 100 px area the share is
    // 53/106, giving 50 px rather than 48, and the top is at 98 - 50 = 48.
    juce::Rectangle<float> expected;
};

class CompositeMeterGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P (CompositeMeterGeometry, FillsFromTheAnchorEndByTheWholeAreaLength)
{
    const auto& c = GetParam();
    // No tick runs here, so the empty source is enough: the rectangle follows from the level and
    // the area passed in.
    auto meter = makeMeter ({}, c.inverted, c.horizontal);
    const auto fill = meter->fillRectangleFor (c.db, c.barArea);

    EXPECT_NEAR (fill.getX(), c.expected.getX(), 1.0e-3f);
    EXPECT_NEAR (fill.getY(), c.expected.getY(), 1.0e-3f);
    EXPECT_NEAR (fill.getWidth(), c.expected.getWidth(), 1.0e-3f);
    EXPECT_NEAR (fill.getHeight(), c.expected.getHeight(), 1.0e-3f);
}

// Reduction bars lose 4.2 % of their inset length at the anchor end: 2 + 0.042 * 96 = 6.032 for
// the top. In the last row, 5 dB of 20 is a quarter of 100 px, so the 25 px fill ends at 2 + 96 *
// 0.958 = 93.968. The 9 dB row is above the range and stops at the full 96 px.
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

    // Both values are set together so that the layer is consistent, as if it had settled at this
    // level and been sampled.
    layer.smoothedDb = layer.shownDb = 9.0f;
    EXPECT_EQ (level->readoutColour (layer), TC::Meter::TEXT_POSITIVE);
    EXPECT_EQ (CompositeMeter::readoutText (layer), "9.0");

    layer.smoothedDb = layer.shownDb = -12.34f;
    EXPECT_EQ (level->readoutColour (layer), TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
    EXPECT_EQ (CompositeMeter::readoutText (layer), "-12.3");

    // Zero is the resting end of a reduction meter's range, so its readout hides there, as a level
    // meter's does at -100 dB.
    layer.smoothedDb = layer.shownDb = 0.0f;
    EXPECT_EQ (reduction->readoutColour (layer), TC::Meter::TEXT_HIDDEN);

    layer.smoothedDb = layer.shownDb = 3.0f;   // a reduction meter never turns red
    EXPECT_EQ (reduction->readoutColour (layer), TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
}

TEST (CompositeMeterReadout, ChannelLabelsRoundHalfAwayFromZeroAndHideSilence)
{
    // The silence limit is tested on the value before rounding: -99.0 reads "-inf", while -98.9 is
    // still above the limit and rounds to "-99". A NaN counts as silence.
    const std::pair<float, const char*> cases[] = { { -0.5f, "-1" }, { 2.5f, "3" }, { -7.2f, "-7" }, { -99.0f, "-inf" },
                                                     { -98.9f, "-99" }, { std::numeric_limits<float>::quiet_NaN(), "-inf" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (CompositeMeter::labelText (value), text) << value;

    auto level = makeMeter ({});
    auto reduction = makeMeter ({}, true);
    // The label's colour uses the same -99 dB limit as its text, so a level label reading "-inf"
    // is transparent. A reduction label hides at 0 instead.
    EXPECT_EQ (level->labelColour (-99.0f), TC::Button::TRANSPARENT_BG);
    EXPECT_EQ (level->labelColour (-3.0f), TC::Text::PRIMARY);
    EXPECT_EQ (reduction->labelColour (0.0f), TC::Button::TRANSPARENT_BG);
    EXPECT_EQ (reduction->labelColour (2.0f), TC::Text::PRIMARY);
}

TEST (CompositeMeterPaint, MonoPaintsTheLeftChannelOnly)
{
    int rightCalls = 0;
    // The right source counts its calls and returns a loud 0 dB, so reading it by mistake would
    // show both in the counter and in the right layer, which must stay at its starting -100.
    auto meter = makeMeter ([] { return -6.0f; }, false, false, CompositeMeter::Mono, [&rightCalls] { ++rightCalls; return 0.0f; });

    tickTimes (*meter, 5);
    paintImage (*meter);

    EXPECT_EQ (rightCalls, 0);
    EXPECT_FLOAT_EQ (meter->getRight().primaryLayer.smoothedDb, -100.0f);
    EXPECT_GT (meter->getLeft().primaryLayer.smoothedDb, -10.0f);
}

TEST (CompositeMeterPaint, ASteadyLevelFillsTheBarWithTheGradient)
{
    auto meter = makeMeter ([] { return 0.0f; });

    tickTimes (*meter, 30);
    const auto image = paintImage (*meter);

    // 0 dB on a -100..+6 range fills 100/106 of the 170 px bar: lit near the bottom, dark above the top.
    EXPECT_GT (image.getPixelAt (24, 150).getAlpha(), 150);
    // The fill is about 160 px high and ends at the inset bottom, y 168, so its top is near y 7.6:
    // row 20 is lit and row 3 is not.
    EXPECT_GT (image.getPixelAt (24, 20).getAlpha(), 150);
    EXPECT_EQ (image.getPixelAt (24, 3).getAlpha(), 0);
}

// The secondary layer is one coat of the gradient: it looks as the two it stands for (75 % then 90 %
// opaque), over the primary layer, in every orientation.
TEST (CompositeMeterPaint, TheSecondaryLayersOneCoatLooksAsItsTwo)
{
    for (const auto horizontal : { false, true })
        for (const auto inverted : { false, true })
        {
            SCOPED_TRACE (juce::String (horizontal ? "horizontal" : "vertical") + (inverted ? " inverted" : ""));
            // Both channels need the reading here, because the right bar is compared as well and
            // an empty fill would fail the check below.
            const auto reading = [inverted] { return inverted ? 7.3f : -17.3f; };
            auto meter = makeMeter (reading, inverted, horizontal, CompositeMeter::Stereo, reading);
            if (horizontal)
            {
                // The helper lays the bars out as columns, so rows need new areas before the first
                // tick computes the fills. The label areas stay at y 170, outside the 120 px high
                // component, and cannot disturb the comparison.
                meter->leftBarArea = { 0, 0, 170, 48 };
                meter->rightBarArea = { 0, 53, 170, 48 };
                meter->setBounds (0, 0, 200, 120);
            }
            tickTimes (*meter, 40);
            const auto image = paintImage (*meter);

            // The reference takes its fill rectangles from the meter's own look, so this test
            // judges colour and opacity, while the geometry cases judge position. Stacked coats of
            // 75 % and 90 % leave 0.25 * 0.10 = 2.5 % of what lies beneath, which is what a single
            // coat has to match.
            juce::Image expected (juce::Image::ARGB, meter->getWidth(), meter->getHeight(), true);
            {
                juce::Graphics g (expected);
                for (const auto* channel : { &meter->getLeft(), &meter->getRight() })
                {
                    const auto area = channel->look.barArea;
                    auto bar = juce::Rectangle<float> ((float) area.getX() + 2.0f, (float) area.getY() + 2.0f,
                                                       (float) area.getWidth() - 4.0f, (float) area.getHeight() - 4.0f);
                    // The same 4.2 % cut as in the geometry cases, taken from the right end of a
                    // row or the top of a column, where reduction starts.
                    if (inverted)
                        bar = horizontal ? bar.withWidth (bar.getWidth() - 0.042f * bar.getWidth())
                                         : bar.withTrimmedTop (0.042f * bar.getHeight());
                    const juce::Point<float> low = horizontal ? juce::Point<float> (bar.getX(), bar.getCentreY()) : juce::Point<float> (bar.getCentreX(), bar.getBottom());
                    const juce::Point<float> high = horizontal ? juce::Point<float> (bar.getRight(), bar.getCentreY()) : juce::Point<float> (bar.getCentreX(), bar.getY());
                    // The gradient runs over the whole bar, not over the fill, so a given pixel
                    // keeps its colour whatever the level. On an inverted meter it starts at the
                    // opposite end, where the reduction bar is anchored.
                    const auto start = inverted ? high : low, end = inverted ? low : high;
                    auto fill = [&] (juce::Rectangle<float> shape, juce::uint8 alpha)
                    {
                        juce::ColourGradient gradient (TC::Meter::GRADIENT_PURPLE.withAlpha (alpha), start, TC::Meter::GRADIENT_PINK.withAlpha (alpha), end, false);
                        gradient.addColour (0.5, TC::Meter::GRADIENT_MID.withAlpha (alpha));
                        g.setGradientFill (gradient);
                        g.fillRoundedRectangle (shape, 3.0f);
                    };
                    fill (channel->look.primary.fill, 0xBF);
                    fill (channel->look.secondary.fill, 0xBF);
                    fill (channel->look.secondary.fill, 0xE6);
                }
            }

            auto compared = 0, worst = 0;
            for (const auto* channel : { &meter->getLeft(), &meter->getRight() })
            {
                const auto fill = channel->look.primary.fill.getSmallestIntegerContainer();
                ASSERT_FALSE (fill.isEmpty());
                // Inside the fill, clear of the readout text and of the edges, where one coat and the two it stands
                // for blend a partly covered pixel slightly differently.
                const auto area = channel->look.barArea;
                // A column loses its bottom 30 px and a row its left 80 px, where the readout is
                // drawn; the further 3 px match the corner radius.
                const auto inner = fill.getIntersection (horizontal ? area.withTrimmedLeft (80) : area.withTrimmedBottom (30)).reduced (3);
                for (int y = inner.getY(); y < inner.getBottom(); ++y)
                    for (int x = inner.getX(); x < inner.getRight(); ++x, ++compared)
                    {
                        const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                        worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                            std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
                    }
            }
            // Guards against an empty or tiny intersection, for which `worst` would stay 0 and the
            // test would pass without comparing anything.
            EXPECT_GT (compared, 1000);
            // Two steps of 255 per channel allow for the rounding of 8-bit blending, which happens
            // once in the meter and twice in the reference.
            EXPECT_LE (worst, 2);
        }
}

struct RestCase
{
    const char* name;
    float reading;
    bool inverted;
};

class CompositeMeterAtRest : public ::testing::TestWithParam<RestCase> {};

// A settled meter must stop asking for repaints although its ticks go on. The 120 ticks after the
// clear include 24 readout samplings, so a readout that repainted on each sampling rather than on
// a change would be caught. The readings below the floor and the NaN must come to rest as well.
TEST_P (CompositeMeterAtRest, RepaintsNothingOnceItsLookSettled)
{
    const auto reading = GetParam().reading;
    auto meter = makeMeter ([reading] { return reading; }, GetParam().inverted);
    brisolan::test::RepaintRecorder repaints (*meter);

    tickTimes (*meter, 300);
    repaints.clear();
    tickTimes (*meter, 120);

    EXPECT_EQ (repaints.count(), 0);
}

INSTANTIATE_TEST_SUITE_P (Readings, CompositeMeterAtRest, ::testing::Values (
    RestCase { "level_at_the_floor", -100.0f, false },
    RestCase { "level_below_the_floor", -150.0f, false },
    RestCase { "level_not_a_number", std::numeric_limits<float>::quiet_NaN(), false },
    RestCase { "steady_level", -12.0f, false },
    RestCase { "reduction_at_zero", 0.0f, true },
    RestCase { "steady_reduction", 4.0f, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (CompositeMeterRepaint, AMovingLevelRepaintsOnlyAroundTheMovingEndOfItsOwnBar)
{
    auto level = -60.0f;
    auto meter = makeMeter ([&level] { return level; });
    brisolan::test::RepaintRecorder repaints (*meter);

    tickTimes (*meter, 300);
    repaints.clear();

    level = -54.0f;
    meter->tick();
    ASSERT_GT (repaints.count(), 0);

    // Besides the label and the readout text at the bottom, only a band around the bar's new top.
    const auto bar = meter->leftBarArea;
    // The strip from y 140 to 166, near the bottom of the bar, where the readout text is drawn
    // over the fill.
    const auto readoutText = bar.translated (0, -4).removeFromBottom (26);

    for (const auto& area : repaints.getAreas())
    {
        if (meter->leftLabelArea.contains (area) || readoutText.contains (area))
            continue;

        // The 6 dB step is worth under 10 px in total, so a band of less than 170 / 8 = 21 px is
        // enough for one tick. Requiring every other area to lie around the left bar also shows
        // that the right bar is left alone.
        EXPECT_TRUE (bar.expanded (1, 5).contains (area)) << area.toString();
        EXPECT_LT (area.getHeight(), bar.getHeight() / 8) << area.toString();
    }

    // What is drawn is what the tick computed: the lit bar reaches the new level's height.
    const auto image = paintImage (*meter);
    // No tick runs between the recorded repaints and this image, so the stored fill has to agree
    // with the painted pixels: lit 4 px below its top and empty 3 px above it.
    const auto top = meter->getLeft().look.primary.fill.getY();
    EXPECT_GT (image.getPixelAt (24, (int) top + 4).getAlpha(), 150);
    EXPECT_EQ (image.getPixelAt (24, (int) top - 3).getAlpha(), 0);
}

// The change has to be measured against the look last shown, not against the previous tick.
// Otherwise a slow drift would stay under the threshold on every tick and the bar would never move
// on screen.
TEST (CompositeMeterRepaint, SmallStepsAddUpAgainstWhatIsShownUntilTheyAreWorthARepaint)
{
    auto level = -50.0f;
    auto meter = makeMeter ([&level] { return level; });
    brisolan::test::RepaintRecorder repaints (*meter);

    tickTimes (*meter, 300);
    repaints.clear();
    const auto topBefore = meter->getLeft().look.primary.fill.getY();

    // 0.02 dB a tick moves the bar's top by 0.03 px, below a visible step each time.
    for (int i = 0; i < 60; ++i)
    {
        level += 0.02f;
        meter->tick();
    }

    const auto topWanted = meter->fillRectangleFor (meter->getLeft().primaryLayer.smoothedDb, meter->leftBarArea).getY();
    const auto topShown = meter->getLeft().look.primary.fill.getY();
    // The level rose by 60 * 0.02 = 1.2 dB, about 1.9 px on this bar; the 1.5 px bound leaves room
    // for the smoothing to lag behind.
    EXPECT_LT (topWanted, topBefore - 1.5f);
    EXPECT_NEAR (topShown, topWanted, CompositeMeter::visibleStepPx);

    // The bar was repainted around its top on the way up, not only its texts.
    int fillRepaints = 0;
    // Counts areas that overlap the rows around the bar's top, near y 88. The readout and label
    // areas start at about y 140 and are left out.
    for (const auto& area : repaints.getAreas())
        if (area.getY() < (int) topBefore + 6 && area.getBottom() > (int) topWanted - 2)
            ++fillRepaints;

    EXPECT_GE (fillRepaints, 10);
}

TEST (CompositeMeterRepaint, AReadoutOrLabelChangeRepaintsItsTextEvenWhenTheBarHardlyMoves)
{
    auto level = -20.0f;
    auto meter = makeMeter ([&level] { return level; });
    brisolan::test::RepaintRecorder repaints (*meter);

    tickTimes (*meter, 300);
    repaints.clear();

    // 0.02 dB moves the bar by 0.03 px, below a visible step; the label text stays "-20"; the readout
    // (one decimal) turns from -20.0 to "-20.0" as well: nothing to repaint yet.
    level = -19.98f;
    // Ten ticks contain two readout samplings, so the shown value does change here; the absence of
    // repaints means that the formatted text is compared, not the number.
    tickTimes (*meter, 10);
    EXPECT_EQ (repaints.count(), 0);

    // -19.4 dB: the readout becomes "-19.4" and the label "-19".
    level = -19.4f;
    tickTimes (*meter, 60);

    ASSERT_GT (repaints.count(), 0);
    EXPECT_TRUE (meter->getLeft().look.readout.text == "-19.4");
    EXPECT_EQ (meter->getLeft().look.label, "-19");

    // Touching the area is enough here, since a text may be repainted by a rectangle smaller or
    // larger than the one asked about.
    auto repainted = [&repaints] (juce::Rectangle<int> area)
    {
        for (const auto& r : repaints.getAreas())
            if (r.intersects (area))
                return true;
        return false;
    };

    EXPECT_TRUE (repainted (meter->leftLabelArea));
    EXPECT_TRUE (repainted (meter->leftBarArea.translated (0, -4).removeFromBottom (20)));
    EXPECT_FALSE (repainted (meter->rightBarArea));
}

TEST (CompositeMeterRepaint, ANewLayoutRepaintsTheOldAndTheNewBarAreas)
{
    // The level stays at the floor, so no fill or text moves and the repaints below can come only
    // from the changed area.
    auto meter = makeMeter ([] { return -100.0f; });
    brisolan::test::RepaintRecorder repaints (*meter);
    tickTimes (*meter, 10);
    repaints.clear();

    const auto before = meter->leftBarArea;
    // The new area lies inside the old one. The top 20 px belong to the old one alone and would
    // keep stale pixels if only the new area were repainted.
    meter->leftBarArea = { 0, 20, 48, 150 };
    meter->tick();

    // Joins the recorded areas first, because the meter may cover a bar with several smaller
    // repaints, none of which contains it alone.
    auto covered = [&repaints] (juce::Rectangle<int> area)
    {
        juce::RectangleList<int> all;
        for (const auto& r : repaints.getAreas())
            all.add (r);
        return all.containsRectangle (area);
    };

    EXPECT_TRUE (covered (before));
    EXPECT_TRUE (covered (meter->leftBarArea));
}
