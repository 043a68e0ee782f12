#include "platform/ChildWindowHelper.h"

#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

namespace ChildWindowHelper
{
namespace
{
// libX11 is loaded at run time, as the framework loads it: a host without X never needs it.
struct X11
{
    decltype (&::XOpenDisplay) openDisplay = nullptr;
    decltype (&::XSetTransientForHint) setTransientForHint = nullptr;
    decltype (&::XGetTransientForHint) getTransientForHint = nullptr;
    decltype (&::XDeleteProperty) deleteProperty = nullptr;
    decltype (&::XInternAtom) internAtom = nullptr;
    decltype (&::XQueryTree) queryTree = nullptr;
    decltype (&::XGetWindowProperty) getWindowProperty = nullptr;
    decltype (&::XFree) free = nullptr;
    decltype (&::XSync) sync = nullptr;
    decltype (&::XSetErrorHandler) setErrorHandler = nullptr;
    decltype (&::XMapWindow) mapWindow = nullptr;
    decltype (&::XGetWMHints) getWMHints = nullptr;
    decltype (&::XSetWMHints) setWMHints = nullptr;
    decltype (&::XDefaultRootWindow) defaultRootWindow = nullptr;
    Display* display = nullptr;

    static X11& get()
    {
        static X11 instance;
        return instance;
    }

    bool available() const noexcept { return display != nullptr; }

private:
    X11()
    {
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return;
        auto load = [library] (auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype (fn)>> (dlsym (library, name)); return fn != nullptr; };
        const auto ok = load (openDisplay, "XOpenDisplay") && load (setTransientForHint, "XSetTransientForHint")
                     && load (getTransientForHint, "XGetTransientForHint") && load (deleteProperty, "XDeleteProperty")
                     && load (internAtom, "XInternAtom") && load (queryTree, "XQueryTree")
                     && load (getWindowProperty, "XGetWindowProperty") && load (free, "XFree") && load (sync, "XSync")
                     && load (setErrorHandler, "XSetErrorHandler") && load (mapWindow, "XMapWindow")
                     && load (getWMHints, "XGetWMHints") && load (setWMHints, "XSetWMHints")
                     && load (defaultRootWindow, "XDefaultRootWindow");
        if (ok)
            display = openDisplay (nullptr);
    }
};

// A window id that vanished between the lookup and the call must not end the program.
int lastError = 0;
int recordError (Display*, XErrorEvent* e) { lastError = e->error_code; return 0; }

template <typename Call>
bool guardedCall (Call call)
{
    auto& x = X11::get();
    lastError = 0;
    auto previous = x.setErrorHandler (recordError);
    call (x);
    x.sync (x.display, False);
    x.setErrorHandler (previous);
    return lastError == 0;
}

// A window kept above the group of its parent's window: its WM_TRANSIENT_FOR names `hint` (the root) and its
// WM_HINTS the group.
struct Link
{
    uint64_t child, parent, hint, group;
};

std::vector<Link>& links()
{
    static std::vector<Link> list;
    return list;
}

// Links let go while their window is minimised.
std::vector<Link>& released()
{
    static std::vector<Link> list;
    return list;
}

// A window kept on top because no native link was possible, with the native window it was meant to follow.
struct KeptOnTop
{
    juce::Component::SafePointer<juce::Component> window;
    uint64_t parent;
};

std::vector<KeptOnTop>& keptOnTop()
{
    static std::vector<KeptOnTop> list;
    return list;
}

// Inside the error guard. The state a window manager put in the window's WM_STATE, or nothing when it put
// none there (the window is not managed, or not yet).
std::optional<long> wmStateOf (X11& x, Window w)
{
    const auto wmState = x.internAtom (x.display, "WM_STATE", True);
    if (wmState == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = x.getWindowProperty (x.display, w, wmState, 0, 1, False, AnyPropertyType, &type, &format, &count, &remaining, &data);
    std::optional<long> state;
    if (status == Success && type != None)
        state = data != nullptr && format == 32 && count > 0 ? *reinterpret_cast<long*> (data) : (long) WithdrawnState;
    if (data != nullptr)
        x.free (data);
    return state;
}

bool hasWmState (X11& x, Window w)
{
    return wmStateOf (x, w).has_value();
}

bool isIconic (X11& x, Window w)
{
    return wmStateOf (x, w) == (long) IconicState;
}

// Inside the error guard. The window group a window's WM_HINTS names, or 0.
Window groupOf (X11& x, Window w)
{
    Window group = 0;
    if (auto* hints = x.getWMHints (x.display, w))
    {
        if ((hints->flags & WindowGroupHint) != 0)
            group = hints->window_group;
        x.free (hints);
    }
    return group;
}

// Inside the error guard. Puts the window in the group (0: in none), keeping the rest of its WM_HINTS.
void setGroup (X11& x, Window w, Window group)
{
    XWMHints none {};
    auto* hints = x.getWMHints (x.display, w);
    auto* h = hints != nullptr ? hints : &none;
    h->flags = group != 0 ? (h->flags | WindowGroupHint) : (h->flags & ~WindowGroupHint);
    h->window_group = group;
    x.setWMHints (x.display, w, h);
    if (hints != nullptr)
        x.free (hints);
}

// The window a window manager knows for a native handle: the first ancestor with WM_STATE (a plug-in's
// editor sits inside its host's window), or the handle itself, also when a window of the walk has gone.
Window managedWindowFor (Window handle)
{
    auto managed = handle;
    guardedCall ([&] (X11& x)
    {
        auto current = handle;
        for (int depth = 0; depth < 32 && current != 0; ++depth)
        {
            if (hasWmState (x, current))
            {
                managed = current;
                return;
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (x.queryTree (x.display, current, &root, &parent, &children, &count) == 0)
                return;
            if (children != nullptr)
                x.free (children);
            if (parent == 0 || parent == root)
                return;
            current = parent;
        }
    });
    return managed;
}

void removeLink (const Link& link)
{
    auto& x = X11::get();
    if (! x.available())
        return;
    // Only hints that still name what we set are ours to delete.
    Window current = 0;
    guardedCall ([&] (X11& api) { api.getTransientForHint (api.display, (Window) link.child, &current); });
    if ((uint64_t) current == link.hint)
        guardedCall ([&] (X11& api)
        {
            api.deleteProperty (api.display, (Window) link.child, api.internAtom (api.display, "WM_TRANSIENT_FOR", False));
            if ((uint64_t) groupOf (api, (Window) link.child) == link.group)
                setGroup (api, (Window) link.child, 0);
        });
}

void forgetChild (uint64_t child)
{
    auto& waiting = released();
    waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [child] (const Link& l) { return l.child == child; }), waiting.end());

    auto& list = links();
    for (auto it = list.begin(); it != list.end();)
    {
        if (it->child == child)
        {
            removeLink (*it);
            it = list.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void keepOnTop (juce::TopLevelWindow& window, uint64_t parent)
{
    auto& list = keptOnTop();
    const auto known = std::find_if (list.begin(), list.end(), [&window] (const KeptOnTop& k) { return k.window.getComponent() == &window; });

    if (known != list.end())
    {
        known->parent = parent;
    }
    else if (! window.isAlwaysOnTop())
    {
        window.setAlwaysOnTop (true);
        list.push_back ({ &window, parent });
    }
    window.toFront (false);
}
} // namespace

uint64_t nativeWindowOf (juce::Component* component)
{
    if (component == nullptr)
        return 0;
    auto* onDesktop = component;
    while (onDesktop != nullptr && ! onDesktop->isOnDesktop())
        onDesktop = onDesktop->getParentComponent();
    if (onDesktop == nullptr)
        return 0;

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        if (peer != nullptr && &peer->getComponent() == onDesktop)
            return (uint64_t) (juce::pointer_sized_uint) peer->getNativeHandle();
    }
    return 0;
}

uint64_t transientParentOf (juce::Component* window)
{
    auto& x = X11::get();
    const auto handle = nativeWindowOf (window);
    if (! x.available() || handle == 0)
        return 0;
    Window parent = 0;
    auto ok = false;
    guardedCall ([&] (X11& api)
    {
        ok = api.getTransientForHint (api.display, (Window) handle, &parent) != 0;
        // Transient for the root: for its group, whose leader it is kept above.
        if (ok && parent == api.defaultRootWindow (api.display))
            parent = groupOf (api, (Window) handle);
    });
    return ok ? (uint64_t) parent : 0;
}

bool isKeptOnTopByHelper (juce::Component* window)
{
    return window != nullptr && std::any_of (keptOnTop().begin(), keptOnTop().end(),
                                             [window] (const KeptOnTop& k) { return k.window.getComponent() == window; });
}

void orderWindowAboveParent (juce::TopLevelWindow* window, juce::Component* parent, juce::Component* fallbackParent)
{
    const auto child = nativeWindowOf (window);
    if (child == 0)
        return;

    forgetChild (child);

    auto target = nativeWindowOf (parent);
    if (target == 0)
        target = nativeWindowOf (fallbackParent);
    if (target == 0 || target == child)
        return;

    auto& x = X11::get();
    if (! x.available())
    {
        keepOnTop (*window, target);
        return;
    }

    // Transient for the parent's window group rather than for the parent: a window manager keeps it above every
    // window of the group all the same, but minimises it alone, where one transient for a window takes that
    // window along (and the windows above it). A parent in no group is made the leader of its own.
    const auto managedParent = managedWindowFor ((Window) target);
    Window group = 0, root = 0;
    const auto ok = guardedCall ([&] (X11& api)
    {
        group = groupOf (api, managedParent);
        if (group == 0)
            setGroup (api, group = managedParent, managedParent);
        setGroup (api, (Window) child, group);
        root = api.defaultRootWindow (api.display);
        api.setTransientForHint (api.display, (Window) child, root);
    });
    if (! ok)
    {
        keepOnTop (*window, target);
        return;
    }
    links().push_back ({ child, (uint64_t) managedParent, (uint64_t) root, (uint64_t) group });
    window->toFront (false);
}

void windowMinimisedByItsUser (juce::TopLevelWindow* window)
{
    const auto child = nativeWindowOf (window);
    auto& list = links();
    const auto link = std::find_if (list.begin(), list.end(), [child] (const Link& l) { return l.child == child; });
    if (child == 0 || link == list.end())
        return;

    const auto kept = *link;
    removeLink (kept);
    list.erase (link);
    released().push_back (kept);

    // The window manager reads the link's end before the request to show the parent again, so the window
    // stays minimised.
    auto iconic = false;
    guardedCall ([&] (X11& x) { iconic = isIconic (x, (Window) kept.parent); });
    if (iconic)
        guardedCall ([&] (X11& x) { x.mapWindow (x.display, (Window) kept.parent); });
}

void windowShownAgain (juce::TopLevelWindow* window)
{
    const auto child = nativeWindowOf (window);
    auto& list = released();
    const auto link = std::find_if (list.begin(), list.end(), [child] (const Link& l) { return l.child == child; });
    if (child == 0 || link == list.end())
        return;

    const auto kept = *link;
    list.erase (link);
    if (guardedCall ([&] (X11& x)
        {
            setGroup (x, (Window) kept.child, (Window) kept.group);
            x.setTransientForHint (x.display, (Window) kept.child, (Window) kept.hint);
        }))
        links().push_back (kept);
}

void detachChildWindowsForParent (juce::Component* parent)
{
    const auto handle = nativeWindowOf (parent);
    if (handle == 0)
        return;

    const auto managed = X11::get().available() ? (uint64_t) managedWindowFor ((Window) handle) : handle;
    auto& list = links();
    for (auto it = list.begin(); it != list.end();)
    {
        if (it->parent == managed || it->parent == handle)
        {
            removeLink (*it);
            it = list.erase (it);
        }
        else
        {
            ++it;
        }
    }

    auto& waiting = released();
    waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [managed, handle] (const Link& l) { return l.parent == managed || l.parent == handle; }),
                   waiting.end());

    // Windows kept on top because no native link was possible go back to normal with their own editor.
    auto& top = keptOnTop();
    for (auto it = top.begin(); it != top.end();)
    {
        if (it->window == nullptr || it->parent == handle || it->parent == managed)
        {
            if (auto* c = it->window.getComponent())
                c->setAlwaysOnTop (false);
            it = top.erase (it);
        }
        else
        {
            ++it;
        }
    }
}
} // namespace ChildWindowHelper
