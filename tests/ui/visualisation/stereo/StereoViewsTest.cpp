#include "platform/pacing/Tick.h"
#include "StereoSignals.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/ManualPacerClock.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/stereo/PolarLevelComponent.h"
#include "ui/visualisation/stereo/PolarSampleComponent.h"
#include "ui/visualisation/stereo/SharedPolarLevelContainer.h"
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"
#include "ui/visualisation/stereo/SharedVectorscopeContainer.h"
#include "ui/visualisation/stereo/VectorscopeComponent.h"

#include "ui/visualisation/stereo/StereoFieldDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
const auto qnan = std::numeric_limits<float>::quiet_NaN();
const auto inf = std::numeric_limits<float>::infinity();
} // namespace

TEST (VectorscopeView, DotPositionsAndSizes)
{
    const auto r = 100.0f;
    struct Case { float x, y, ex, ey; };
    for (const auto& c : { Case { 1.0f, 1.0f, 0.0f, 0.99999f }, Case { -1.0f, -1.0f, 0.0f, -0.99999f },
                           Case { 1.0f, -1.0f, 0.99999f, 0.0f }, Case { -1.0f, 1.0f, -0.99999f, 0.0f } })
    {
        const auto p = VectorscopeComponent::dotCentre (c.x, c.y, 200.0f, 150.0f, r);
        EXPECT_NEAR (p.x, 200.0f + c.ex * r, 1.0e-3f);
        EXPECT_NEAR (p.y, 150.0f + c.ey * r, 1.0e-3f);
    }
    EXPECT_FLOAT_EQ (VectorscopeComponent::dotDiameter (100, 400), 1.15f);
    EXPECT_FLOAT_EQ (VectorscopeComponent::dotDiameter (300, 300), 1.85f);
    EXPECT_NEAR (VectorscopeComponent::dotDiameter (203, 500), 1.4f, 1.0e-6f);
}

TEST (VectorscopeView, KeepsEverySecondFrameOnlyWhileOnAndClampsBadSamples)
{
    VectorscopeComponent v;
    v.pushSample (0.5f, 0.5f);
    v.pushSample (0.5f, 0.5f);
    EXPECT_EQ (v.getWriteIndex(), 0);   // off: dropped

    v.setActive (true);
    v.pushSample (0.1f, 0.1f);          // first after a clear: dropped
    v.pushSample (2.0f, -inf);
    v.pushSample (0.3f, 0.3f);
    v.pushSample (qnan, 0.5f);
    EXPECT_EQ (v.getWriteIndex(), 2);
    EXPECT_EQ (v.getPoints()[0].x, 1.0f);
    EXPECT_EQ (v.getPoints()[0].y, -1.0f);
    EXPECT_EQ (v.getPoints()[1].x, 0.0f);   // NaN never reaches the path
    EXPECT_EQ (v.getPoints()[1].y, 0.5f);

    v.setActive (true);                     // no change: nothing cleared
    EXPECT_EQ (v.getWriteIndex(), 2);
    for (int i = 0; i < 4096; ++i)
        v.pushSample (0.2f, 0.2f);
    EXPECT_EQ (v.getWriteIndex(), 2);       // 4,096 frames fill the ring once
    v.setActive (false);
    EXPECT_EQ (v.getWriteIndex(), 0);
    EXPECT_EQ (v.getPoints()[5].x, 0.0f);
}

TEST (PolarLevelView, DirectionsLevelsAndBins)
{
    struct Case { float l, r; int bin; float angle, level; };
    for (const auto& c : { Case { 0.5f, 0.5f, 90, 0.0f, 0.5f }, Case { -0.5f, -0.5f, 90, 0.0f, 0.5f },
                           Case { 1.0f, -1.0f, 0, -pi / 2.0f, 1.0f }, Case { -1.0f, 1.0f, 179, pi / 2.0f, 1.0f },
                           Case { 0.5f, 0.25f, 71, -0.3218f, 0.3953f }, Case { -0.5f, -0.25f, 71, -0.3218f, 0.3953f },
                           Case { 0.5f, 0.0f, 45, -pi / 4.0f, 0.3536f }, Case { -0.5f, 0.0f, 45, -pi / 4.0f, 0.3536f },
                           Case { 0.0f, -0.5f, 135, pi / 4.0f, 0.3536f } })
    {
        const auto e = PolarLevelComponent::makeEntry (c.l, c.r);
        EXPECT_TRUE (e.valid);
        EXPECT_EQ (e.bin, c.bin) << c.l << " " << c.r;
        EXPECT_NEAR (e.angle, c.angle, 1.0e-4f);
        EXPECT_NEAR (e.level, c.level, 1.0e-4f);
    }
    EXPECT_FALSE (PolarLevelComponent::makeEntry (inf, 0.5f).valid);
}

TEST (PolarLevelView, DropsFramesWhileOffAndNaNFramesAlways)
{
    PolarLevelComponent v;
    for (int i = 0; i < 10; ++i)
        v.pushSample (0.5f, 0.5f);
    v.setActive (true);
    v.pushSample (qnan, 0.5f);    // not counted
    v.pushSample (0.5f, 0.5f);   // dropped by the decimation
    v.pushSample (inf, 0.5f);    // kept, invalid
    v.pushSample (0.5f, 0.5f);   // dropped
    v.pushSample (0.5f, 0.5f);   // kept
    int valid = 0, written = 0;
    for (const auto& e : v.getHistory())
    {
        valid += e.valid ? 1 : 0;
        written += (e.left != 0.0f || e.right != 0.0f) ? 1 : 0;
    }
    EXPECT_EQ (written, 2);
    EXPECT_EQ (valid, 1);

    // A repaint with data and with every kind of entry draws without trouble.
    v.setSize (300, 150);
    juce::Image image (juce::Image::ARGB, 300, 150, true);
    juce::Graphics g (image);
    v.paint (g);
}

TEST (PolarSampleView, AnglesStorageAndTheOffSwitch)
{
    bool lower = false;
    EXPECT_NEAR (PolarSampleComponent::frameAngle (0.5f, 0.5f, lower), pi / 2.0f, 1.0e-6f);
    EXPECT_FALSE (lower);
    EXPECT_NEAR (PolarSampleComponent::frameAngle (-0.5f, -0.5f, lower), pi / 2.0f, 1.0e-6f);
    EXPECT_TRUE (lower);
    const auto diameter = PolarSampleComponent::frameAngle (0.5f, -0.5f, lower);
    EXPECT_TRUE (std::abs (diameter) < 1.0e-6f || std::abs (diameter - pi) < 1.0e-6f);

    PolarSampleComponent v;
    v.pushSample (0.4f, 0.4f);
    v.pushSample (0.4f, 0.4f);
    EXPECT_EQ (v.getPointRing()[0].heightHint, 0.0f);   // a view that is off keeps nothing
    v.setActive (true);
    v.pushSample (0.1f, 0.1f, 123.0f);
    v.pushSample (2.0f, -3.0f, 7.0f);
    EXPECT_EQ (v.getPointRing()[0].x, 1.0f);
    EXPECT_EQ (v.getPointRing()[0].y, -1.0f);
    EXPECT_EQ (v.getPointRing()[0].heightHint, -1.0f);
    EXPECT_EQ (v.getPointRing()[0].seq, 0u);
}

TEST (PolarSampleView, FlatTickPlacesPointsAndSkipsNaN)
{
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.setVisible (true);
    v.setActive (true);
    v.pushSample (0.0f, 0.0f);
    v.pushSample (0.5f, 0.5f);    // mono: straight up at half the radius
    v.pushSample (0.0f, 0.0f);
    v.pushSample (qnan, 0.5f);
    Tick::stepTicksOf (v);
    const auto r = std::min (0.85f * 300.0f - 10.0f, 0.45f * 400.0f);
    ASSERT_EQ (v.getCachedPoints().size(), 2047u);
    const auto& p = v.getCachedPoints()[0];
    EXPECT_NEAR (p.x, 200.0f, 1.0e-3f);
    EXPECT_NEAR (p.y, 0.85f * 300.0f - std::sqrt (0.5f) * r, 1.0e-3f);
    EXPECT_EQ (p.age, 2);
    EXPECT_EQ (v.getThreeDButton().getBounds(), juce::Rectangle<int> (345, 34, 48, 24));
    EXPECT_EQ (v.getParticlesButton().getBounds(), juce::Rectangle<int> (345, 7, 48, 24));
}

TEST (PolarSampleView, ProjectionOfTheDefaultViewAndCameraDistances)
{
    const auto c = PolarSampleComponent::makeProjectionContext (400, 300, 0.0f, 18.0f, 0.0f, 1.15f);
    EXPECT_NEAR (c.cameraDistance, 3.25f / 1.15f, 1.0e-5f);
    EXPECT_NEAR (c.scale, 170.51f, 0.01f);
    EXPECT_NEAR (c.originX, 200.0f, 0.01f);
    EXPECT_NEAR (c.originY, 241.04f, 0.01f);
    const auto centre = c.project (0.0f, 0.0f, 0.0f);
    EXPECT_NEAR (centre.x, c.originX, 1.0e-4f);
    EXPECT_NEAR (centre.y, c.originY, 1.0e-4f);

    EXPECT_FLOAT_EQ (PolarSampleComponent::makeProjectionContext (400, 300, 0, 18, 0, 0.3f).cameraDistance, 6.5f);
    EXPECT_FLOAT_EQ (PolarSampleComponent::makeProjectionContext (400, 300, 0, 18, 0, 4.0f).cameraDistance, 1.3f);

    // Yaw 90°: the floor diameter (x axis) runs into the screen, so its ends share a screen x.
    const auto turned = PolarSampleComponent::makeProjectionContext (400, 300, 90.0f, 18.0f, 0.0f, 1.15f);
    EXPECT_NEAR (turned.project (1.0f, 0.0f, 0.0f).x, turned.project (-1.0f, 0.0f, 0.0f).x, 1.0e-3f);

    // Points behind the eye are held at a perspective factor of 5.
    float s = 0.0f;
    c.project (0.0f, 0.0f, -100.0f, &s);
    EXPECT_FLOAT_EQ (s, 5.0f);
}

TEST (PolarSampleView, HeightGainRisesWithLoudnessSkipsNonFiniteSlotsAndFallsInSilence)
{
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.setActive (true);
    for (int i = 0; i < 2048; ++i)   // kept frames alternate between a loud one and a NaN one
    {
        v.pushSample (0.5f, 0.5f);
        v.pushSample (0.5f, 0.5f);
        v.pushSample (qnan, qnan);
        v.pushSample (qnan, qnan);
    }
    v.update3DCache();
    // sum over 2048 slots, half of them NaN: rms = sqrt(1024·0.25/2048), target = 1.35·rms^0.55
    const auto target = std::min (1.0f, 1.35f * std::pow (std::sqrt (1024.0f * 0.25f / 2048.0f), 0.55f));
    EXPECT_TRUE (std::isfinite (v.getHeightGain()));
    EXPECT_NEAR (v.getHeightGain(), 0.14f * target, 1.0e-5f);
    for (int i = 0; i < 200; ++i)
        v.update3DCache();
    EXPECT_NEAR (v.getHeightGain(), target, 1.0e-6f);
    EXPECT_GT (v.countDots3D(), 0);
    EXPECT_LE (v.countDots3D(), 2048);

    v.setActive (false);   // the ring is cleared: silence
    const auto before = v.getHeightGain();
    v.update3DCache();
    EXPECT_NEAR (v.getHeightGain(), before * 0.975f, 1.0e-6f);
    for (int i = 0; i < 400; ++i)
        v.update3DCache();
    EXPECT_EQ (v.getHeightGain(), 0.0f);
    EXPECT_EQ (v.countDots3D(), 0);
}

TEST (PolarSampleView, ThreeDSwitchAndViewParametersFollowTheTree)
{
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.connectToParameters (state);
    EXPECT_EQ (v.getViewMode(), 0);
    auto* threeD = state.getParameter ("polar_sample_3d");
    ASSERT_NE (threeD, nullptr);
    threeD->setValueNotifyingHost (1.0f);
    brisolan::test::pumpMessages();
    EXPECT_EQ (v.getViewMode(), 1);
    v.getThreeDButton().triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_EQ (v.getViewMode(), 0);
    EXPECT_LT (threeD->getValue(), 0.5f);
}

TEST (PolarSamplePerspectiveCard, FadesInOnHoverTakesClicksFromTheThirdTickAndHidesInTheFlatView)
{
    IXENLimiterAudioProcessor processor;
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.connectToParameters (processor.getParameterTree());
    auto* card = v.getPerspectivePanel();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getBounds(), juce::Rectangle<int> (261, 64, 132, 229));

    v.stepPerspectiveCard (true);   // flat view: forced hidden
    EXPECT_FALSE (card->isVisible());
    EXPECT_EQ (v.getPanelFade(), 0.0f);

    v.getThreeDButton().triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_EQ (v.getViewMode(), 1);
    v.stepPerspectiveCard (true);
    EXPECT_TRUE (card->isVisible());
    EXPECT_NEAR (v.getPanelFade(), 0.14f, 1.0e-6f);
    bool self = true, children = true;
    card->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    v.stepPerspectiveCard (true);
    v.stepPerspectiveCard (true);
    card->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
    for (int i = 0; i < 5; ++i)
        v.stepPerspectiveCard (true);
    EXPECT_NEAR (v.getPanelFade(), 1.0f, 1.0e-6f);
    for (int i = 0; i < 7; ++i)
        v.stepPerspectiveCard (false);
    EXPECT_TRUE (card->isVisible());
    v.stepPerspectiveCard (false);
    EXPECT_FALSE (card->isVisible());
}

TEST (PolarSamplePerspectiveCard, ViewParametersReachTheViewClampedAndWithoutWriteBack)
{
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.connectToParameters (state);
    EXPECT_FLOAT_EQ (v.getPitch(), 18.0f);
    auto* pitch = state.getParameter ("polar_sample_pitch");
    ASSERT_NE (pitch, nullptr);
    pitch->setValueNotifyingHost (pitch->convertTo0to1 (45.0f));
    brisolan::test::pumpMessages();
    EXPECT_NEAR (v.getPitch(), 45.0f, 0.05f);
    EXPECT_NEAR (pitch->convertFrom0to1 (pitch->getValue()), 45.0f, 0.05f);

    v.setViewValues (400.0f, -500.0f, 400.0f, 9.0f);   // clamped to the parameter ranges
    EXPECT_FLOAT_EQ (v.getYaw(), 180.0f);
    EXPECT_FLOAT_EQ (v.getPitch(), -180.0f);
}

TEST (PolarSamplePerspectiveCard, RelativeDragAndTypedValuesSetTheParameters)
{
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.connectToParameters (state);
    auto* card = v.getPerspectivePanel();
    ASSERT_NE (card, nullptr);
    auto* yawRow = card->getChildComponent (0);
    auto* slider = dynamic_cast<juce::Slider*> (yawRow->getChildComponent (2));
    ASSERT_NE (slider, nullptr);

    // 45 px to the right from 0 cross 45/180 of the 360° range.
    slider->mouseDown (graph_test::mouseAt (*slider, { 20, 5 }, { 20, 5 }));
    slider->mouseDrag (graph_test::mouseAt (*slider, { 65, 5 }, { 20, 5 }, true));
    brisolan::test::pumpMessages();
    EXPECT_NEAR (slider->getValue(), 90.0, 0.05);
    EXPECT_NEAR (v.getYaw(), 90.0f, 0.05f);
    slider->mouseDrag (graph_test::mouseAt (*slider, { 400, 5 }, { 20, 5 }, true));
    brisolan::test::pumpMessages();
    EXPECT_EQ (slider->getValue(), 180.0);   // stops at the end of the range

    // A typed value in the Pitch field becomes the parameter's value in one gesture.
    auto* pitchRow = card->getChildComponent (1);
    auto* field = dynamic_cast<juce::Label*> (pitchRow->getChildComponent (1));
    ASSERT_NE (field, nullptr);
    field->setText ("45", juce::sendNotificationSync);
    brisolan::test::pumpMessages();
    auto* pitch = state.getParameter ("polar_sample_pitch");
    EXPECT_NEAR (pitch->convertFrom0to1 (pitch->getValue()), 45.0f, 0.05f);
    EXPECT_EQ (field->getText(), "45.0");
    field->setText ("abc", juce::sendNotificationSync);
    EXPECT_EQ (field->getText(), "45.0");   // not a number: the current value comes back
}

namespace
{
template <typename View>
int repaintsOverTicks (View& view, int ticks)
{
    brisolan::test::RepaintRecorder repaints (view);

    for (int i = 0; i < ticks; ++i)
        Tick::stepTicksOf (view);

    return repaints.count();
}

juce::Image paintView (juce::Component& view)
{
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g (image);
    view.paint (g);
    return image;
}
} // namespace

// Paints cost nothing on a clock that stands still, so no view's frame budget holds a stepped tick back:
// these cases count what the ticks repaint; StereoViewsPacing counts how they wait.
struct StereoViewsAtRest : ::testing::Test
{
    brisolan::test::ManualPacerClock stillClock;
};

TEST_F (StereoViewsAtRest, VectorscopeRepaintsOnlyAfterNewFrames)
{
    VectorscopeComponent v;
    v.setSize (200, 200);
    v.setActive (true);
    EXPECT_EQ (repaintsOverTicks (v, 1), 1);   // the emptied ring
    EXPECT_EQ (repaintsOverTicks (v, 60), 0);

    for (int i = 0; i < 8; ++i)
        v.pushSample (0.3f, -0.2f);

    EXPECT_EQ (repaintsOverTicks (v, 60), 1);
    v.setActive (false);
}

TEST_F (StereoViewsAtRest, PolarLevelRepaintsWhileItsPeaksFallAndThenStops)
{
    PolarLevelComponent v;
    v.setSize (150, 100);
    v.setActive (true);
    paintView (v);
    EXPECT_EQ (repaintsOverTicks (v, 60), 0);

    for (int i = 0; i < 64; ++i)
        v.pushSample (0.8f, 0.8f);

    EXPECT_EQ (repaintsOverTicks (v, 1), 1);

    // The history holds these frames, so the outline they raised stays: nothing falls, nothing repaints.
    paintView (v);
    EXPECT_EQ (repaintsOverTicks (v, 60), 0);

    // Quiet frames replace the whole history: the loud outline now falls at every paint, so every tick
    // repaints, until it has met the quiet level.
    for (int i = 0; i < 2 * PolarLevelComponent::historySize; ++i)
        v.pushSample (0.05f, 0.05f);

    paintView (v);
    EXPECT_EQ (repaintsOverTicks (v, 1), 1);
    EXPECT_EQ (repaintsOverTicks (v, 5), 5);

    for (int i = 0; i < 400; ++i)
        paintView (v);

    EXPECT_EQ (repaintsOverTicks (v, 60), 0);
    v.setActive (false);
}

TEST_F (StereoViewsAtRest, FlatPolarSampleRepaintsForNewFramesAndLivingParticlesOnly)
{
    PolarSampleComponent v;
    v.setBounds (0, 0, 400, 300);
    v.setActive (true);
    repaintsOverTicks (v, 1);
    EXPECT_EQ (repaintsOverTicks (v, 60), 0);

    for (int i = 0; i < 8; ++i)
        v.pushSample (0.1f, 0.1f);

    EXPECT_EQ (repaintsOverTicks (v, 1), 1);
    EXPECT_EQ (repaintsOverTicks (v, 60), 0);
    v.setActive (false);
}

namespace
{
// Ticks a view as its timer does, `pushes` frames of one kind before each tick, and paints it after every
// tick that asked for a repaint, as the framework would; returns how many ticks asked.
template <typename View, typename Frames>
int repaintingTicks (View& view, int ticks, int pushes, Frames&& frame)
{
    int repainting = 0;
    for (int i = 0; i < ticks; ++i)
    {
        for (int k = 0; k < pushes; ++k)
        {
            const auto [l, r] = frame();
            view.pushSample (l, r);
        }
        brisolan::test::RepaintRecorder repaints (view);
        Tick::stepTicksOf (view);
        if (repaints.count() > 0)
        {
            ++repainting;
            paintView (view);
        }
    }
    return repainting;
}

std::function<std::pair<float, float>()> steady (float l, float r) { return [l, r] { return std::pair { l, r }; }; }
} // namespace

// Frames that keep arriving change nothing once they only replace frames like themselves (silence over
// silence, a steady level over itself) and every trail of what came before has faded: no tick repaints.
// The first frame that changes a dot or a trace repaints again.
TEST_F (StereoViewsAtRest, AStillSignalRepaintsNothingOnceTheTrailsHaveFadedAndAChangeRepaints)
{
    using namespace stereo_test;
    const auto check = [] (auto& view, std::pair<float, float> still)
    {
        view.setSize (300, 200);
        view.setActive (true);
        SignalSource noise (Signal::noise);
        EXPECT_EQ (repaintingTicks (view, 3, 800, [&] { return noise.next(); }), 3);
        // Long enough for the level view's peaks of the noise to fall to nothing.
        repaintingTicks (view, 1000, 800, steady (still.first, still.second));

        EXPECT_EQ (repaintingTicks (view, 60, 800, steady (still.first, still.second)), 0);
        EXPECT_EQ (repaintingTicks (view, 1, 2, steady (0.5f, 0.1f)), 1);
        view.setActive (false);
    };
    for (const auto& still : { std::pair { 0.0f, 0.0f }, std::pair { 0.4f, -0.2f } })
    {
        SCOPED_TRACE (testing::Message() << "still frame " << still.first << ", " << still.second);
        VectorscopeComponent scope;
        PolarSampleComponent sample;
        PolarLevelComponent level;
        {
            SCOPED_TRACE ("vectorscope");
            check (scope, still);
        }
        {
            SCOPED_TRACE ("polar sample");
            check (sample, still);
        }
        {
            SCOPED_TRACE ("polar level");
            check (level, still);
        }
    }
}

// In party mode the links and halos around the newest loud points fade as later frames age them, and the
// particles fly for 50 ticks: every tick repaints while any of them is still drawn, even when the later
// frames are silence, and none once all have gone.
TEST_F (StereoViewsAtRest, PolarSamplePartyRepaintsUntilItsParticlesAndLinksHaveFaded)
{
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.setActive (true);
    v.getParticlesButton().triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_TRUE (v.getParticlesButton().getToggleState());

    repaintingTicks (v, 1, 2 * 9, steady (0.6f, 0.6f));   // nine loud points, two of them with links
    ASSERT_FALSE (v.getParticles().empty());

    // One silent frame kept per tick: the loud points age by one per tick, up to 90 within 82 ticks.
    EXPECT_EQ (repaintingTicks (v, 80, 2, steady (0.0f, 0.0f)), 80);
    repaintingTicks (v, 20, 2, steady (0.0f, 0.0f));
    EXPECT_TRUE (v.getParticles().empty());
    EXPECT_EQ (repaintingTicks (v, 60, 2, steady (0.0f, 0.0f)), 0);
    EXPECT_EQ (repaintingTicks (v, 1, 2, steady (0.6f, 0.6f)), 1);
    v.setActive (false);
}

// The 3D view repaints while its picture moves: new dots, and the height of held dots rising with the
// smoothed level; once that has settled, and after silence has replaced the dots, its ticks repaint nothing.
TEST_F (StereoViewsAtRest, PolarSample3DRepaintsWhileItsDotsMoveOnly)
{
    IXENLimiterAudioProcessor processor;
    PolarSampleComponent v;
    v.setSize (400, 300);
    v.connectToParameters (processor.getParameterTree());
    v.getThreeDButton().triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_EQ (v.getViewMode(), 1);
    v.setActive (true);

    stereo_test::SignalSource tone (stereo_test::Signal::quadrature);
    EXPECT_EQ (repaintingTicks (v, 6, 800, [&] { return tone.next(); }), 6);
    EXPECT_EQ (repaintingTicks (v, 5, 0, steady (0.0f, 0.0f)), 5);   // no new frames: the heights still rise
    repaintingTicks (v, 200, 0, steady (0.0f, 0.0f));
    EXPECT_EQ (repaintingTicks (v, 30, 0, steady (0.0f, 0.0f)), 0);

    EXPECT_GT (repaintingTicks (v, 6, 800, steady (0.0f, 0.0f)), 0);
    EXPECT_EQ (v.countDots3D(), 0);
    EXPECT_EQ (repaintingTicks (v, 200, 800, steady (0.0f, 0.0f)), 0);
    EXPECT_EQ (repaintingTicks (v, 1, 2, steady (0.5f, 0.1f)), 1);
    v.setActive (false);
}

// Of the two horizontal spokes under the diameter line, the sample view draws the right-hand one in the outer
// ring's stronger alpha; the level view draws both alike.
TEST (PolarGrid, OnlyTheSampleViewBrightensTheRightHandSpoke)
{
    // How far the baseline stands out from the face just above it, halfway out on one side: the grid's
    // stronger alpha shows as more contrast whatever the theme's grid and face colours are.
    const auto baselineContrast = [] (juce::Component& view, float side)
    {
        view.setSize (400, 300);
        juce::Image image (juce::Image::ARGB, 400, 300, true);
        {
            juce::Graphics g (image);
            view.paintEntireComponent (g, true);
        }
        const auto x = juce::roundToInt (200.0f + side * 0.5f * 0.45f * 400.0f);
        const auto brightness = [&image, x] (int y)
        {
            return image.getPixelAt (x, y).getPerceivedBrightness() * image.getPixelAt (x, y).getFloatAlpha();
        };
        auto contrast = 0.0f;
        for (int y = 253; y <= 256; ++y)
            contrast += std::abs (brightness (y) - brightness (y - 8));
        return contrast;
    };

    PolarSampleComponent sample;
    EXPECT_GT (baselineContrast (sample, 1.0f), baselineContrast (sample, -1.0f) + 0.02f);

    // The grid alone, as the level view draws it (no bright spoke) and as the sample view does.
    for (const auto bright : { false, true })
    {
        juce::Image grid (juce::Image::ARGB, 200, 120, true);
        {
            juce::Graphics g (grid);
            StereoFieldDrawing::drawHalfDiscGrid (g, 100.0f, 100.0f, 80.0f, bright);
        }
        const auto left = grid.getPixelAt (60, 100).getAlpha();
        const auto right = grid.getPixelAt (140, 100).getAlpha();
        if (bright)
            EXPECT_GT (right, left + 10);
        else
            EXPECT_EQ (right, left);
    }
}

namespace
{
// Counts the ticks of a plain timer: proof that the message loop ran through several periods.
struct PlainTicks : juce::Timer
{
    PlainTicks() { startTimer (16); }
    ~PlainTicks() override { stopTimer(); }
    void timerCallback() override { ++count; }
    int count = 0;
};
} // namespace

// The views' and the meters' ticks wait while the message thread owes idle time for slow work (a slow
// paint, say), then run again: a frame that comes late is skipped, not queued behind the paint.
TEST (StereoViewsPacing, EveryTickWaitsWhileTheMessageThreadOwesIdleTime)
{
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    SharedVectorscopeContainer scope (state);
    SharedPolarSampleContainer sample (state);
    SharedPolarLevelContainer level (state);
    struct Case { StereoFieldContainer* container; juce::Component* view; };
    const Case cases[] { { &scope, &scope.getView() }, { &sample, &sample.getView() }, { &level, &level.getView() } };

    brisolan::test::ManualPacerClock clock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.container->getTitleLabel().getText());
        c.container->setBounds (0, 0, 500, 400);
        c.container->setVisible (true);
        c.container->setGraphActive (true);
        brisolan::test::RepaintRecorder repaints (*c.view);
        clock.oweIdleTime (1.0e6);   // a paint that took "forever"
        for (int i = 0; i < 512; ++i)
        {
            c.container->pushSample (0.6f, -0.6f);
            c.container->addMeterFrame (0.6f, -0.6f);
        }

        PlainTicks plain;
        ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return plain.count >= 6; }));
        EXPECT_EQ (repaints.count(), 0) << "the view ticked while idle time was owed";
        EXPECT_EQ (c.container->getPolarityDisplay().getCorrelation(), 0.0f) << "the meters ticked while idle time was owed";

        clock.advance (2.0e6);
        EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return repaints.count() > 0 && c.container->getPolarityDisplay().getCorrelation() < 0.0f; }));
        c.container->setGraphActive (false);
    }
}


// A tick repaints only where the traces and the meters' indicators were and are: whatever a later paint
// changes lies inside what the tick asked to repaint, however the signal moves.
TEST (StereoViewsRepaint, WhatAPaintChangesAfterATickLiesInsideWhatTheTickAskedToRepaint)
{
    using namespace stereo_test;
    // The views and the meters read the time from the message thread's clock: the test steps it.
    brisolan::test::ManualPacerClock clock;
    IXENLimiterAudioProcessor processor;
    auto& state = processor.getParameterTree();
    SharedVectorscopeContainer scope (state);
    SharedPolarSampleContainer sample (state);
    SharedPolarLevelContainer level (state);
    struct Case { StereoFieldContainer* container; std::function<void()> tickView; };
    const Case cases[] { { &scope, [&] { Tick::stepTicksOf (scope.getView()); } }, { &sample, [&] { Tick::stepTicksOf (sample.getView()); } },
                         { &level, [&] { Tick::stepTicksOf (level.getView()); } } };
    const Signal phases[] { Signal::noise, Signal::leftOnly, Signal::antiPhase, Signal::quadrature, Signal::rightOnly, Signal::inPhase };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.container->getTitleLabel().getText());
        c.container->setBounds (0, 0, 520, 330);
        c.container->setGraphActive (true);
        brisolan::test::RepaintRecorder repaints (*c.container);
        auto picture = graph_test::paintWhole (*c.container);
        // Six steps of each signal, then silence, which replaces the dots over a few steps and then changes nothing.
        for (int step = 0; step < 48; ++step)
        {
            SignalSource source (phases[juce::jmin (step / 6, 5)]);
            const auto gain = step < 36 ? 0.8f : 0.0f;
            for (int i = 0; i < 384; ++i)
            {
                auto [l, r] = source.next();
                l *= gain;
                r *= gain;
                c.container->pushSample (l, r);
                c.container->addMeterFrame (l, r);
            }
            // The polar sample container repaints its meters at most every 16 ms of the clock.
            clock.advance (17.0);
            repaints.clear();
            c.tickView();
            Tick::stepTicksOf (*c.container);
            auto next = graph_test::paintWhole (*c.container);
            EXPECT_EQ (graph_test::changesOutside (picture, next, repaints.getAreas()), 0) << "step " << step;
            picture = next;
        }
        c.container->setGraphActive (false);
    }
}
