#include "platform/ChildWindowHelper.h"
#include "support/MessagePump.h"
#include "support/TestEnvironment.h"
#include "support/X11TestDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <dlfcn.h>

// Windows whose native window has gone behind the program's back, as a host's window goes while an editor
// is being closed: the helper's calls on it must end in its own error guard, never in the process's X error
// handler (a host's may abort), and undoing the ordering of one parent must leave another parent's windows
// alone.

namespace
{
struct X11Calls
{
    decltype (&::XOpenDisplay) openDisplay = nullptr;
    decltype (&::XCloseDisplay) closeDisplay = nullptr;
    decltype (&::XDestroyWindow) destroyWindow = nullptr;
    decltype (&::XSync) sync = nullptr;
    decltype (&::XSetErrorHandler) setErrorHandler = nullptr;

    X11Calls()
    {
        if (auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
        {
            openDisplay = (decltype (openDisplay)) dlsym (library, "XOpenDisplay");
            closeDisplay = (decltype (closeDisplay)) dlsym (library, "XCloseDisplay");
            destroyWindow = (decltype (destroyWindow)) dlsym (library, "XDestroyWindow");
            sync = (decltype (sync)) dlsym (library, "XSync");
            setErrorHandler = (decltype (setErrorHandler)) dlsym (library, "XSetErrorHandler");
        }
    }

    bool usable() const { return openDisplay && closeDisplay && destroyWindow && sync && setErrorHandler; }

    // Destroys the window through a connection of the test's own, as another client would.
    void destroyBehindTheProgramsBack (uint64_t window) const
    {
        if (auto* display = openDisplay (nullptr))
        {
            destroyWindow (display, (Window) window);
            sync (display, False);
            closeDisplay (display);
        }
    }
};

uint64_t watchedWindow = 0;
int errorsAboutWatchedWindow = 0;

int countErrorsAboutWatchedWindow (Display*, XErrorEvent* error)
{
    if (error->resourceid == watchedWindow)
        ++errorsAboutWatchedWindow;
    return 0;
}

// While it lives, X errors about the watched window reach a counting handler, as they would reach a host's.
struct ProcessErrorHandlerWatch
{
    ProcessErrorHandlerWatch (const X11Calls& x, uint64_t window) : calls (x)
    {
        watchedWindow = window;
        errorsAboutWatchedWindow = 0;
        previous = calls.setErrorHandler (countErrorsAboutWatchedWindow);
    }

    ~ProcessErrorHandlerWatch() { calls.setErrorHandler (previous); }

    const X11Calls& calls;
    XErrorHandler previous = nullptr;
};

class ChildWindowHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay() || ! x11.usable())
            GTEST_SKIP() << "needs the test display";

        brisolan::test::prepareX11ForWindows();

        for (auto* window : { &child, &parent, &otherParent })
            window->setVisible (true);

        brisolan::test::pumpMessages();
    }

    void TearDown() override
    {
        for (auto* window : { &parent, &otherParent })
            ChildWindowHelper::detachChildWindowsForParent (window);

        brisolan::test::pumpMessages();
    }

    X11Calls x11;
    juce::DocumentWindow child { "Child", juce::Colours::black, 0 };
    juce::DocumentWindow parent { "Parent", juce::Colours::black, 0 };
    juce::DocumentWindow otherParent { "Other parent", juce::Colours::black, 0 };
};
} // namespace

TEST_F (ChildWindowHelperTest, AParentWhoseWindowHasGoneRaisesNoErrorOutsideTheHelper)
{
    const auto gone = ChildWindowHelper::nativeWindowOf (&parent);
    ASSERT_NE (gone, 0u);
    x11.destroyBehindTheProgramsBack (gone);

    ProcessErrorHandlerWatch watch (x11, gone);
    ChildWindowHelper::orderWindowAboveParent (&child, &parent);
    ChildWindowHelper::detachChildWindowsForParent (&parent);
    EXPECT_EQ (errorsAboutWatchedWindow, 0);
}

// A child whose own window has gone cannot be made transient, so it is kept on top instead; only its own
// parent's detach takes it off again.
TEST_F (ChildWindowHelperTest, DetachingOneParentLeavesAnotherParentsKeptOnTopWindowsAlone)
{
    const auto gone = ChildWindowHelper::nativeWindowOf (&child);
    ASSERT_NE (gone, 0u);
    x11.destroyBehindTheProgramsBack (gone);

    ChildWindowHelper::orderWindowAboveParent (&child, &parent);
    ASSERT_TRUE (ChildWindowHelper::isKeptOnTopByHelper (&child));
    ASSERT_TRUE (child.isAlwaysOnTop());

    ChildWindowHelper::detachChildWindowsForParent (&otherParent);
    EXPECT_TRUE (child.isAlwaysOnTop()) << "another parent's detach took the window off always-on-top";
    EXPECT_TRUE (ChildWindowHelper::isKeptOnTopByHelper (&child));

    ChildWindowHelper::detachChildWindowsForParent (&parent);
    EXPECT_FALSE (child.isAlwaysOnTop());
    EXPECT_FALSE (ChildWindowHelper::isKeptOnTopByHelper (&child));
}
