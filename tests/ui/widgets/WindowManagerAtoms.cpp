#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
// The test display is a bare X server without a window manager. The framework reads the atoms a window
// manager would have created (WM_PROTOCOLS above all) only if they exist, and then writes window
// properties under them anyway, which the server rejects and the process dies. Creating them before the
// framework connects, and keeping this connection open so that the server does not reset and forget them,
// lets the tests open real windows (tooltips, showing labels).
class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        const char* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == '\0')
            return;

        auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        connection = openDisplay (nullptr);

        if (connection == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom (connection, name, 0);
    }

private:
    void* connection = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
