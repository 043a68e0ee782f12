#pragma once

#include <dlfcn.h>

#include <initializer_list>

namespace brisolan::test
{
// A bare X server (Xvfb without a window manager) has not interned the window-manager atoms yet, and
// the framework only looks them up, so a new top-level window would be given a property named by atom
// 0 and the default X error handler would end the process. Interning them first, on a connection kept
// open for the life of the process, is what a window manager would have done.
inline void internWindowManagerAtoms()
{
    static const bool done = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
        auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");
        auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

        if (display == nullptr || internAtom == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING" })
            internAtom (display, name, 0);

        return true;
    }();

    (void) done;
}
} // namespace brisolan::test
