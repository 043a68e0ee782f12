#pragma once

#include <juce_graphics/juce_graphics.h>

#include <dlfcn.h>

#include <initializer_list>

namespace brisolan::test
{
// Makes a test process behave on the shared, bare X server (Xvfb without a window manager, used by
// many test processes at once) as the application behaves on a desktop:
// - the window-manager atoms are interned, as a window manager would have done; the framework only
//   looks them up and would otherwise name a property by atom 0;
// - X errors are ignored, as the framework itself arranges in the application; in a test process the
//   default handler would end the process when another process's window vanishes mid-query.
inline void prepareX11ForWindows()
{
    static const bool done = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
        auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
        auto setErrorHandler = (SetErrorHandler) dlsym (x11, "XSetErrorHandler");

        if (setErrorHandler != nullptr)
            setErrorHandler ([] (void*, void*) { return 0; });

        // Kept open for the life of the process, so the server keeps the atoms.
        auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

        if (display == nullptr || internAtom == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING" })
            internAtom (display, name, 0);

        return true;
    }();

    (void) done;
}

// Moves the display's pointer through a connection of the test's own and waits until the server has moved
// it. A move through the framework's connection stays in its buffer until something sends it, and a query
// of the pointer through that connection reads the motion events in with its answer, where the framework's
// loop, which waits for the connection to have something to read, never finds them.
inline bool movePointer (juce::Point<int> globalPosition)
{
    using OpenDisplay = void* (*) (const char*);
    using RootWindow = unsigned long (*) (void*);
    using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned int, unsigned int, int, int);
    using Sync = int (*) (void*, int);

    struct Connection
    {
        void* display = nullptr;
        RootWindow rootWindow = nullptr;
        WarpPointer warpPointer = nullptr;
        Sync sync = nullptr;
    };

    // Kept open for the life of the process, as the one above.
    static const Connection x = []
    {
        Connection c;
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return c;

        auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
        c.rootWindow = (RootWindow) dlsym (x11, "XDefaultRootWindow");
        c.warpPointer = (WarpPointer) dlsym (x11, "XWarpPointer");
        c.sync = (Sync) dlsym (x11, "XSync");

        if (openDisplay != nullptr && c.rootWindow != nullptr && c.warpPointer != nullptr && c.sync != nullptr)
            c.display = openDisplay (nullptr);

        return c;
    }();

    if (x.display == nullptr)
        return false;

    x.warpPointer (x.display, 0, x.rootWindow (x.display), 0, 0, 0, 0, globalPosition.x, globalPosition.y);
    x.sync (x.display, 0);
    return true;
}
} // namespace brisolan::test
