/*
 * Feeds known stereo signals through the three containers and their meters and checks the
 * readings, the smoothing, the layouts and the repaint rate. Frames only enter a meter's window;
 * the shown value moves towards the target in the updates that follow. The tests pass the time in
 * as a number, so each step of the smoothing can be worked out exactly. The last test goes the
 * whole way instead, from the processor's buffer through a detached window's drain to the view and
 * the meters.
 */
#include "StereoSignals.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/stereo/SharedPolarLevelContainer.h"
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"
#include "ui/visualisation/stereo/SharedVectorscopeContainer.h"
#include "ui/visualisation/windows/DetachedGraphWindow.h"
#include "ui/visualisation/windows/DetachedWindows.h"

#include <gtest/gtest.h>

using namespace stereo_test;

namespace
{
// The tolerances are those of the signal itself; the test adds 1e-6 for the target and 1e-3 for
// the shown value, which is still closing in on it.
struct MeterCase
{
    Signal signal;
    float correlation, correlationTolerance;
    float balance, balanceTolerance;
};

// Expected readings once the windows are full and the shown values have settled.
const MeterCase meterCases[] = {
    { Signal::inPhase,    1.0f,  1.0e-4f, 0.0f,  1.0e-4f },
    { Signal::antiPhase, -1.0f,  1.0e-4f, 0.0f,  1.0e-4f },
    { Signal::leftOnly,   0.0f,  0.0f,   -1.0f,  1.0e-4f },   // no right energy: the correlation has no denominator
    { Signal::rightOnly,  0.0f,  0.0f,    1.0f,  1.0e-4f },
    { Signal::quadrature, 0.0f,  1.0e-3f, 0.0f,  1.0e-3f },   // 90° apart over whole cycles
    { Signal::noise,      0.0f,  0.15f,   0.0f,  0.15f },     // independent noise: about 1/sqrt(512) off zero
};

// Feeds a container as the graph drain does, 33 ms per batch of 64 frames, for two seconds.
void feedAndSettle (StereoFieldContainer& container, Signal signal)
{
    SignalSource source (signal);
    double now = 1000.0;
    // 60 batches of 64 make 3840 frames, several times the 512 of a window, and 1980 ms of
    // smoothing.
    for (int tick = 0; tick < 60; ++tick)
    {
        for (int i = 0; i < 64; ++i)
        {
            const auto [l, r] = source.next();
            container.pushSample (l, r);
            container.addMeterFrame (l, r);
        }
        container.updateMeters (now += 33.0);
    }
}

// The processor owns the parameter tree the containers are built on. As a member of the fixture it
// outlives the containers, which are locals of the test body.
class StereoMeterReadings : public ::testing::TestWithParam<MeterCase>
{
protected:
    juce::UndoManager undo;
    IXENLimiterAudioProcessor processor;
};
} // namespace

TEST_P (StereoMeterReadings, EachContainerSettlesOnTheExpectedCorrelationAndBalance)
{
    const auto c = GetParam();
    auto& state = processor.getParameterTree();
    SharedVectorscopeContainer scope (state);
    SharedPolarSampleContainer sample (state);
    SharedPolarLevelContainer level (state);
    // The casts give the list one element type; a braced list of three different pointer types
    // would not compile here.
    for (StereoFieldContainer* container : { (StereoFieldContainer*) &scope, (StereoFieldContainer*) &sample, (StereoFieldContainer*) &level })
    {
        SCOPED_TRACE (signalName (c.signal));
        feedAndSettle (*container, c.signal);
        EXPECT_NEAR (container->getPolarityDisplay().targetCorrelation(), c.correlation, c.correlationTolerance + 1.0e-6f);
        EXPECT_NEAR (container->getPolarityDisplay().getCorrelation(), c.correlation, c.correlationTolerance + 1.0e-3f);
        EXPECT_NEAR (container->getBalanceDisplay().targetBalance(), c.balance, c.balanceTolerance + 1.0e-6f);
        EXPECT_NEAR (container->getBalanceDisplay().getBalance(), c.balance, c.balanceTolerance + 1.0e-3f);
    }
}

// The signal's name becomes part of the test's name, so it has to be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P (Signals, StereoMeterReadings, ::testing::ValuesIn (meterCases),
                          [] (const auto& testInfo) { return std::string (signalName (testInfo.param.signal)); });

TEST (StereoMeters, SmoothingStepsFollowTheTimeConstants)
{
    SharedMetering::PolarityLineDisplay polarity;
    SharedMetering::StereoBalanceDisplay balance;
    // Equal channels set a correlation target of 1, left alone a balance target of -1. Both shown
    // values start at 0, so each has a full change ahead.
    for (int i = 0; i < 600; ++i)
    {
        polarity.addFrame (0.5f, 0.5f);
        balance.addFrame (0.5f, 0.0f);
    }
    // First update after construction: a 16 ms step; a full change uses the shortest time constants.
    polarity.update (5000.0);
    balance.update (5000.0);
    // With 28 ms the first step reaches about 0.435, with 18 ms the balance reaches about -0.589.
    EXPECT_NEAR (polarity.getCorrelation(), 1.0f - std::exp (-16.0f / 28.0f), 1.0e-5f);
    EXPECT_NEAR (balance.getBalance(), -(1.0f - std::exp (-16.0f / 18.0f)), 1.0e-5f);

    // No new frames: nothing moves.
    const auto held = polarity.getCorrelation();
    polarity.update (5033.0);
    EXPECT_EQ (polarity.getCorrelation(), held);

    // A two-second gap counts as 100 ms.
    polarity.addFrame (0.5f, 0.5f);
    polarity.update (7000.0);
    const auto diff = 1.0f - held;
    // The time constant falls from 260 ms for a tiny difference to 28 ms from a difference of 0.5
    // on. Here diff is about 0.565, so tau is 28 and the value ends near 0.984; the uncapped gap
    // would have taken it to 1.
    const auto tau = std::max (1.0f, 260.0f - 232.0f * std::min (1.0f, 2.0f * diff));
    EXPECT_NEAR (polarity.getCorrelation(), held + diff * (1.0f - std::exp (-100.0f / tau)), 1.0e-5f);
}

TEST (StereoMeters, NonFiniteSamplesCountAsZeroAndSilenceReturnsToZero)
{
    IXENLimiterAudioProcessor processor;
    SharedVectorscopeContainer scope (processor.getParameterTree());
    const auto inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 300; ++i)
    {
        scope.pushSample (0.5f, 0.5f);
        scope.addMeterFrame (0.5f, 0.5f);
    }
    // A single NaN in a sum makes the whole sum NaN. Counted as zero, the frame adds nothing and
    // the correlation of the 300 equal frames stays at 1.
    scope.pushSample (inf, nan);
    scope.addMeterFrame (inf, nan);
    EXPECT_TRUE (std::isfinite (scope.getPolarityDisplay().targetCorrelation()));
    EXPECT_NEAR (scope.getPolarityDisplay().targetCorrelation(), 1.0f, 1.0e-6f);

    double now = 100.0;
    // The first ticks still see the 0.5 frames and raise the shown correlation before the silence
    // pushes them out.
    for (int tick = 0; tick < 200; ++tick)
    {
        for (int i = 0; i < 64; ++i)
            scope.addMeterFrame (0.0f, 0.0f);
        scope.updateMeters (now += 16.0);
    }
    // Compared exactly: after some 3 s at 260 ms an exponential approach alone would still leave a
    // few millionths, so the value has to land on zero itself.
    EXPECT_EQ (scope.getPolarityDisplay().getCorrelation(), 0.0f);
    EXPECT_EQ (scope.getBalanceDisplay().getBalance(), 0.0f);
}

TEST (StereoMeters, ContainerLayouts)
{
    IXENLimiterAudioProcessor processor;
    SharedVectorscopeContainer scope (processor.getParameterTree());
    scope.setBounds (0, 0, 400, 300);
    // The height gives the square its side: 300 - 28 above - 8 gap - 36 balance meter = 228. With
    // the gap of 8 and the 40 px polarity meter the block is 276 wide, and (400 - 276) / 2 = 62
    // centres it.
    EXPECT_EQ (scope.getView().getBounds(), juce::Rectangle<int> (62, 28, 228, 228));
    EXPECT_EQ (scope.getPolarityDisplay().getBounds(), juce::Rectangle<int> (298, 28, 40, 228));
    EXPECT_EQ (scope.getBalanceDisplay().getBounds(), juce::Rectangle<int> (62, 264, 228, 36));
    EXPECT_EQ (scope.getTitleLabel().getText(), "Lissajous");

    SharedPolarLevelContainer level (processor.getParameterTree());
    level.setBounds (0, 0, 400, 300);
    // The half disc is twice as wide as high, so here the width decides: 400 - 40 - 8 = 352, and
    // 176 high. The 52 px left of the 228 are split, which puts the top at 28 + 26 = 54.
    EXPECT_EQ (level.getView().getBounds(), juce::Rectangle<int> (0, 54, 352, 176));
    EXPECT_EQ (level.getPolarityDisplay().getBounds(), juce::Rectangle<int> (360, 54, 40, 176));

    level.setBounds (0, 0, 40, 60);   // too small: the view collapses, the meters keep their fixed size
    EXPECT_TRUE (level.getView().getBounds().isEmpty());
    EXPECT_EQ (level.getBalanceDisplay().getHeight(), 36);
}

TEST (StereoMeters, PolarSampleContainerRepaintsAtMostEvery16MsAndNotWhileHidden)
{
    IXENLimiterAudioProcessor processor;
    SharedPolarSampleContainer sample (processor.getParameterTree());
    sample.setVisible (true);
    EXPECT_TRUE (sample.repaintIfDue (10000.0));
    EXPECT_FALSE (sample.repaintIfDue (10010.0));
    // 16 ms after the repaint at 10000: the refused call at 10010 did not restart the interval.
    EXPECT_TRUE (sample.repaintIfDue (10016.0));
    sample.setVisible (false);
    // Long overdue by now, so only being hidden can refuse it.
    EXPECT_FALSE (sample.repaintIfDue (20000.0));
}

// The detached window's drain hands every frame to the view and to both meters.
TEST (StereoMeters, DetachedWindowDrainFeedsViewAndMeters)
{
    brisolan::test::prepareX11ForWindows();
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto* w = dynamic_cast<IXENWindowing::DetachedGraphWindow*> (DetachedWindows::open (*processor, GraphKind::polar_level));
    ASSERT_NE (w, nullptr);
    auto* container = dynamic_cast<SharedPolarLevelContainer*> (w->getContainer());
    ASSERT_NE (container, nullptr);
    SignalSource source (Signal::antiPhase);
    for (int i = 0; i < 1024; ++i)
    {
        const auto [l, r] = source.next();
        processor->polarLevelBuffer.push ({ l, r });
    }
    // Called directly, so the drain runs here and the checks need not wait for a timer.
    w->updateFromSharedData();
    EXPECT_TRUE (container->getView().isActive());
    EXPECT_NEAR (container->getPolarityDisplay().targetCorrelation(), -1.0f, 1.0e-5f);
    int valid = 0;
    for (const auto& e : container->getView().getHistory())
        valid += e.valid ? 1 : 0;
    // 1024 frames went in and 512 entries are valid, so the history is full and has dropped the
    // older half.
    EXPECT_EQ (valid, 512);
    // The window is closed while the processor it was opened for still exists; the messages left
    // over are pumped only after both are done with.
    DetachedWindows::close (*processor, GraphKind::polar_level);
    processor.reset();
    graph_test::pumpMessages();
}
