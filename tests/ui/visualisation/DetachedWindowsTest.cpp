#include "platform/ChildWindowHelper.h"
#include "support/ManualPacerClock.h"
#include "support/Watchdog.h"
#include "ui/editor/GraphButtonPopup.h"
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/visualisation/graphs/GraphPlaceholderView.h"
#include "ui/visualisation/windows/DetachedGraphWindow.h"
#include "ui/visualisation/windows/DetachedWindows.h"
#include "ui/visualisation/windows/FFTWindow.h"
#include "ui/visualisation/windows/LoudnessMeterWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

using namespace graph_test;
using IXENWindowing::DetachedGraphWindow;
using IXENWindowing::IXENMeterWindow;

namespace
{
class DetachedWindowsTest : public ::testing::Test
{
protected:
    DetachedWindowsTest() { brisolan::test::prepareX11ForWindows(); }

    ~DetachedWindowsTest() override
    {
        popup.reset();
        processor.reset();
        pumpMessages();
    }

    float parameter (GraphKind kind) { return state.getParameter (DetachedWindows::buttonParameterFor (kind))->getValue(); }
    void setParameter (GraphKind kind, float v) { state.getParameter (DetachedWindows::buttonParameterFor (kind))->setValueNotifyingHost (v); }
    juce::TopLevelWindow* window (GraphKind kind) { return DetachedWindows::find (*processor, kind); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
    juce::AudioProcessorValueTreeState& state = processor->getParameterTree();
    std::unique_ptr<GraphButtonPopup> popup = std::make_unique<GraphButtonPopup> (state, *processor);
};

const GraphKind pillKinds[] = { GraphKind::vectorscope, GraphKind::polar_sample, GraphKind::polar_level, GraphKind::spectrum,
                                GraphKind::spectrogram, GraphKind::waveform, GraphKind::metering, GraphKind::loudness };
} // namespace

TEST_F (DetachedWindowsTest, EachWindowOpensAndClosesFromItsButton)
{
    for (int i = 0; i < GraphButtonPopup::numPills; ++i)
    {
        const auto kind = pillKinds[i];
        popup->getPill (i).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return window (kind) != nullptr; })) << i;
        EXPECT_TRUE (window (kind)->isVisible());
        EXPECT_GT (parameter (kind), 0.99f);
        const auto type = dynamic_cast<DetachedGraphWindow*> (window (kind))->getWindowType();
        EXPECT_EQ (IXENMeterWindow::getActiveWindows().at (type).size(), 1u);

        popup->getPill (i).triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return window (kind) == nullptr; })) << i;
        EXPECT_LT (parameter (kind), 0.01f);
        EXPECT_EQ (IXENMeterWindow::getActiveWindows().count (type), 0u);
    }
}

TEST_F (DetachedWindowsTest, EachWindowOpensAndClosesFromItsParameter)
{
    for (int i = 0; i < GraphButtonPopup::numPills; ++i)
    {
        const auto kind = pillKinds[i];
        setParameter (kind, 1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return window (kind) != nullptr; })) << i;
        EXPECT_TRUE (popup->getPill (i).getToggleState());

        setParameter (kind, 0.0f);
        EXPECT_TRUE (pumpUntil ([&] { return window (kind) == nullptr; })) << i;
        EXPECT_FALSE (popup->getPill (i).getToggleState());
    }
}

TEST_F (DetachedWindowsTest, OpeningTwiceBuildsOneWindowAndTheCloseButtonDeletesItOnTheNextMessage)
{
    auto* first = DetachedWindows::open (*processor, GraphKind::spectrum);
    auto* second = DetachedWindows::open (*processor, GraphKind::spectrum);
    EXPECT_EQ (first, second);
    EXPECT_NE (dynamic_cast<IXENWindowing::FFTWindow*> (first), nullptr);
    EXPECT_EQ (dynamic_cast<DetachedGraphWindow*> (first)->getName(), "FFT") << "titled as its button";

    dynamic_cast<DetachedGraphWindow*> (first)->closeButtonPressed();
    EXPECT_NE (window (GraphKind::spectrum), nullptr);   // nothing happens inside the handler
    pumpMessages();
    EXPECT_EQ (window (GraphKind::spectrum), nullptr);
    EXPECT_LT (parameter (GraphKind::spectrum), 0.01f);
    EXPECT_FALSE (popup->getPill (3).getToggleState());
}

// Hiding a window turns its parameter off; the popup's pill follows and asks for the close while the
// window is still inside its own visibility callback. The window must be hidden at once and deleted only
// after that callback has returned.
TEST_F (DetachedWindowsTest, AWindowClosingItselfIsDeletedAfterItsCallbackReturns)
{
    auto* w = DetachedWindows::open (*processor, GraphKind::loudness);
    juce::Component::SafePointer<juce::Component> safe (w);
    w->setVisible (false);
    EXPECT_NE (safe.getComponent(), nullptr);   // not deleted inside its own callback
    EXPECT_FALSE (safe->isVisible());
    EXPECT_LT (parameter (GraphKind::loudness), 0.01f);
    EXPECT_TRUE (pumpUntil ([&] { return window (GraphKind::loudness) == nullptr && safe.getComponent() == nullptr; }));
    EXPECT_TRUE (processor->retiredDetachedWindows.empty());

    // Without the popup a hidden window stays owned, with its parameter off.
    popup.reset();
    auto* again = DetachedWindows::open (*processor, GraphKind::metering);
    again->setVisible (false);
    pumpMessages();
    EXPECT_EQ (window (GraphKind::metering), again);
    EXPECT_LT (parameter (GraphKind::metering), 0.01f);
    EXPECT_EQ (DetachedWindows::open (*processor, GraphKind::metering), again);
    EXPECT_GT (parameter (GraphKind::metering), 0.99f);
}

TEST_F (DetachedWindowsTest, WindowsDrainTheirOwnCursorWhileVisible)
{
    usePlaceholderBuilder (GraphKind::vectorscope);
    auto* w = dynamic_cast<DetachedGraphWindow*> (DetachedWindows::open (*processor, GraphKind::vectorscope));
    auto* view = dynamic_cast<GraphPlaceholderView*> (w->getContainer());
    ASSERT_NE (view, nullptr);
    for (int i = 0; i < 5000; ++i)
        processor->vectorscopeBuffer.push ({ 0.25f, 0.25f });
    w->updateFromSharedData();
    EXPECT_EQ (view->getFramesReceived(), 5000);
    EXPECT_EQ (processor->vectorscopeBuffer.numAvailable (1), 5000);   // the tile's cursor is untouched

    // Hiding the window turns its parameter off, and the window may then be closed and deleted.
    juce::Component::SafePointer<GraphPlaceholderView> safeView (view);
    w->setVisible (false);
    EXPECT_FALSE (view->isGraphActive());
    processor->vectorscopeBuffer.push ({});
    EXPECT_TRUE (pumpUntil ([&] { return false; }, 80) == false);
    if (safeView != nullptr)
    {
        EXPECT_EQ (safeView->getFramesReceived(), 5000);   // a hidden window leaves its cursor behind
    }
}

TEST_F (DetachedWindowsTest, SizeRulesOfTheWindows)
{
    auto* fft = dynamic_cast<DetachedGraphWindow*> (DetachedWindows::open (*processor, GraphKind::spectrum));
    EXPECT_EQ (fft->getWidth(), 532);
    EXPECT_NEAR (fft->getWindowConstrainer()->getFixedAspectRatio(), 532.0 / 400.0, 1.0e-9);
    auto* loud = dynamic_cast<IXENWindowing::LoudnessMeterWindow*> (DetachedWindows::open (*processor, GraphKind::loudness));
    ASSERT_NE (loud, nullptr);
    EXPECT_EQ (loud->getWindowConstrainer()->getMinimumWidth(), 580);
    EXPECT_EQ (loud->getWindowConstrainer()->getMaximumHeight(), 400);
    auto* polar = dynamic_cast<DetachedGraphWindow*> (DetachedWindows::open (*processor, GraphKind::polar_level));
    EXPECT_NEAR (polar->getWindowConstrainer()->getFixedAspectRatio(), 1.33, 1.0e-6);
    EXPECT_EQ (polar->getWindowConstrainer()->getMinimumHeight(), 80);
    saveScreenshot (*polar, "detached_polar_level_window");
    saveScreenshot (*loud, "detached_loudness_window");
}

// The editor's window stands in for the host window: an opened window is made transient for it, so the
// window manager keeps it above; tearing the editor down removes only that link.
TEST_F (DetachedWindowsTest, ADetachedWindowIsKeptAboveTheEditorWindow)
{
    juce::DocumentWindow editorWindow ("Editor", juce::Colours::black, 0, true);
    editorWindow.setSize (400, 300);
    editorWindow.setVisible (true);
    juce::DocumentWindow otherWindow ("Other", juce::Colours::black, 0, true);
    otherWindow.setVisible (true);
    ASSERT_NE (ChildWindowHelper::nativeWindowOf (&editorWindow), 0u);

    auto* scope = DetachedWindows::open (*processor, GraphKind::vectorscope);
    ChildWindowHelper::orderWindowAboveParent (scope, &editorWindow);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (scope), ChildWindowHelper::nativeWindowOf (&editorWindow));
    EXPECT_FALSE (ChildWindowHelper::isKeptOnTopByHelper (scope));

    // Ordering again (a second open) keeps one link; a window of another parent is not touched on detach.
    ChildWindowHelper::orderWindowAboveParent (scope, &editorWindow);
    auto* meters = DetachedWindows::open (*processor, GraphKind::metering);
    ChildWindowHelper::orderWindowAboveParent (meters, &otherWindow);

    // A parent without a native window falls back; with no fallback nothing changes.
    juce::Component offscreen;
    auto* spectrum = DetachedWindows::open (*processor, GraphKind::spectrum);
    ChildWindowHelper::orderWindowAboveParent (spectrum, &offscreen);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (spectrum), 0u);
    ChildWindowHelper::orderWindowAboveParent (spectrum, &offscreen, &editorWindow);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (spectrum), ChildWindowHelper::nativeWindowOf (&editorWindow));

    ChildWindowHelper::detachChildWindowsForParent (&editorWindow);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (scope), 0u);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (spectrum), 0u);
    EXPECT_EQ (ChildWindowHelper::transientParentOf (meters), ChildWindowHelper::nativeWindowOf (&otherWindow));
    ChildWindowHelper::detachChildWindowsForParent (&otherWindow);
    ChildWindowHelper::detachChildWindowsForParent (nullptr);
}

TEST_F (DetachedWindowsTest, TheProcessorDeletesItsWindowsWhenItGoes)
{
    juce::Component::SafePointer<juce::Component> a (DetachedWindows::open (*processor, GraphKind::waveform));
    juce::Component::SafePointer<juce::Component> b (DetachedWindows::open (*processor, GraphKind::loudness));
    popup.reset();
    processor.reset();
    EXPECT_EQ (a.getComponent(), nullptr);
    EXPECT_EQ (b.getComponent(), nullptr);
    EXPECT_TRUE (IXENMeterWindow::getActiveWindows().empty());
}

// A host automating a window's parameter on the message thread while the thread owes idle time for slow
// work: the burst builds or deletes the window once, as the latest value says, when the pacer allows.
TEST_F (DetachedWindowsTest, ABurstOfAWindowsParameterWhileIdleTimeIsOwedOpensItOnceAsTheLatestValueSays)
{
    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (200.0); // a slow paint that has just ended

    std::vector<juce::TopLevelWindow*> seen;
    for (const auto value : { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f })
    {
        setParameter (GraphKind::spectrum, value);
        seen.push_back (window (GraphKind::spectrum));
    }
    EXPECT_EQ (seen, std::vector<juce::TopLevelWindow*> (5, nullptr)) << "no window is built while idle time is owed";

    clock.advance (200.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return window (GraphKind::spectrum) != nullptr; }));
    EXPECT_TRUE (popup->getPill (3).getToggleState());
}

// A host turning every window on at once: each opening builds and paints a whole window, so the windows
// open one per pace, never all in one message.
TEST_F (DetachedWindowsTest, WindowsTurnedOnTogetherOpenOnePerPace)
{
    const auto openWindows = [&]
    {
        return (int) std::count_if (std::begin (pillKinds), std::end (pillKinds), [&] (GraphKind kind) { return window (kind) != nullptr; });
    };
    // Each opening costs 50 ms on the pacer's clock.
    brisolan::test::ManualPacerClock clock ([&] { return 50.0 * openWindows(); });

    for (const auto kind : pillKinds)
        setParameter (kind, 1.0f);
    EXPECT_EQ (openWindows(), 1);

    for (int expected = 2; expected <= GraphButtonPopup::numPills; ++expected)
    {
        clock.advance (50.0);
        ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return openWindows() >= expected; })) << expected;
        EXPECT_EQ (openWindows(), expected);
    }
}

namespace
{
// A host destroys the instance on a loading thread of its own while its UI thread, the message thread, joins
// that thread. The windows left to the message thread then still paint and tick before their deletion runs,
// and the deletion lets go of what they hold: none of it may reach the instance, gone by then (the sanitizer
// trees show a read of it; the release tree crashes on the parameter tree's listener lists). Its views' ticks
// are stepped too, as their timers or the window's frames may run them, and the pointer moves, presses, releases
// and turns the wheel over each of its views: none of those events may reach a view, which would answer them
// with the instance's tree and parameters.
class MouseEventCount final : public juce::MouseListener
{
public:
    void mouseMove (const juce::MouseEvent&) override { ++events; }
    void mouseEnter (const juce::MouseEvent&) override { ++events; }
    void mouseDown (const juce::MouseEvent&) override { ++events; }
    void mouseUp (const juce::MouseEvent&) override { ++events; }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++events; }

    int events = 0;
};

// The point of each of the window's views and of the window itself, where a pointer over it would be.
std::vector<juce::Point<float>> pointsOverViewsOf (juce::Component& window)
{
    std::vector<juce::Point<float>> points { window.getLocalBounds().getCentre().toFloat() };
    const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (child->isVisible() && ! child->getBounds().isEmpty())
                points.push_back (window.getLocalPoint (child, child->getLocalBounds().getCentre()).toFloat());
            visit (*child);
        }
    };
    visit (window);
    return points;
}

void pointerOver (juce::Component& window, juce::Point<float> at)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    const auto type = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const auto time = juce::Time::currentTimeMillis();
    const auto none = juce::ModifierKeys();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    peer->handleMouseEvent (type, at, none, pressure, orientation, time);
    peer->handleMouseEvent (type, at, left, pressure, orientation, time + 1);
    peer->handleMouseEvent (type, at, none, pressure, orientation, time + 2);
    juce::MouseWheelDetails wheel { 0.0f, -0.5f, false, false, false };
    peer->handleMouseWheel (type, at, time + 3, wheel);
}

bool isWithin (const juce::Component* c, const juce::Component& window)
{
    return c != nullptr && (c == &window || window.isParentOf (c));
}

void destroyOnAJoinedThreadWithTheWindowOpen (GraphKind kind)
{
    MouseEventCount mouseEvents;
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    auto* window = dynamic_cast<DetachedGraphWindow*> (DetachedWindows::open (*processor, kind));
    ASSERT_NE (window, nullptr);
    const juce::Component::SafePointer<juce::Component> left (window);
    pumpMessages();
    window->addMouseListener (&mouseEvents, true);
    pointerOver (*window, window->getLocalBounds().getCentre().toFloat());
    ASSERT_GT (mouseEvents.events, 0) << "the pointer's events do not reach the window while its instance lives";
    pointerOver (*window, { -50.0f, -50.0f });
    mouseEvents.events = 0;

    const auto waitsBefore = DeferredWorkGate::getClosesThatWaited();
    {
        const brisolan::test::Watchdog watchdog ("the instance's destruction on the loading thread", std::chrono::seconds (120));
        std::thread loader ([&processor] { processor.reset(); });
        loader.join();
    }
    EXPECT_EQ (DeferredWorkGate::getClosesThatWaited(), waitsBefore) << "the destruction waited for the message thread";

    ASSERT_NE (left.getComponent(), nullptr) << "a window was deleted off the message thread";
    juce::Image image (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
    {
        juce::Graphics g (image);
        window->paintEntireComponent (g, true);
    }
    const std::function<void (juce::Component&)> stepTicksWithin = [&] (juce::Component& c)
    {
        Tick::stepTicksOf (c);
        for (auto* child : c.getChildren())
            stepTicksWithin (*child);
    };
    stepTicksWithin (*window);
    window->repaint();
    juce::StringArray pointsOverAView;
    for (const auto at : pointsOverViewsOf (*window))
    {
        pointerOver (*window, at);
        if (isWithin (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), *window))
            pointsOverAView.add (at.toString());
    }
    EXPECT_EQ (pointsOverAView.joinIntoString ("; "), "") << "the pointer rested on a view of a window whose instance is gone";
    EXPECT_EQ (mouseEvents.events, 0) << "the pointer's events reached a view of a window whose instance is gone";

    EXPECT_TRUE (pumpUntil ([&] { return left.getComponent() == nullptr; }));
    pumpMessages();
}
} // namespace

TEST (DetachedWindowsLifetime, AWindowOfEachKindOutlivesItsInstanceDestroyedOnAThreadTheMessageThreadJoins)
{
    brisolan::test::prepareX11ForWindows();
    for (const auto kind : { GraphKind::waveform, GraphKind::vectorscope, GraphKind::spectrum, GraphKind::spectrogram,
                             GraphKind::polar_sample, GraphKind::polar_level, GraphKind::metering, GraphKind::loudness })
    {
        SCOPED_TRACE (DetachedWindows::buttonParameterFor (kind));
        destroyOnAJoinedThreadWithTheWindowOpen (kind);
    }
}
