/*
 * Sends window-manager messages to other programs' windows and reads the screen, over an X
 * connection whose functions come from a table filled by dlsym. The constructor keeps the
 * connection in display only once every step has worked, so the public methods test display,
 * directly or through screenArea(), before they use the table. Pings and close requests share one
 * message builder; a ping then drains the event queue until its own timestamp comes back.
 */
#include "deliverables/X11Client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>

#include <chrono>

namespace brisolan::test
{
namespace
{
// libX11's calls, looked up at run time as the framework does: this program does not link the library.
struct Xlib
{
    explicit Xlib (void* library)
    {
        // The cast takes its type from the target, so a pointer declared with the wrong signature
        // still compiles. A missing symbol leaves null, which complete() catches.
        const auto find = [library] (auto& function, const char* name) { function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (library, name)); };
        find (openDisplay, "XOpenDisplay");
        find (closeDisplay, "XCloseDisplay");
        find (internAtom, "XInternAtom");
        find (sendEvent, "XSendEvent");
        find (flush, "XFlush");
        find (selectInput, "XSelectInput");
        find (pending, "XPending");
        find (nextEvent, "XNextEvent");
        find (defaultRootWindow, "XDefaultRootWindow");
        find (connectionNumber, "XConnectionNumber");
        find (getImage, "XGetImage");
        find (setErrorHandler, "XSetErrorHandler");
        find (sync, "XSync");
        find (displayWidth, "XDisplayWidth");
        find (displayHeight, "XDisplayHeight");
        find (defaultScreen, "XDefaultScreen");
    }

    // A pointer added to the table has to be tested here too, or a library lacking it would pass.
    bool complete() const
    {
        return openDisplay != nullptr && closeDisplay != nullptr && internAtom != nullptr && sendEvent != nullptr && flush != nullptr
            && selectInput != nullptr && pending != nullptr && nextEvent != nullptr && defaultRootWindow != nullptr && connectionNumber != nullptr
            && getImage != nullptr && setErrorHandler != nullptr && sync != nullptr && displayWidth != nullptr && displayHeight != nullptr
            && defaultScreen != nullptr;
    }

    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    Atom (*internAtom) (Display*, const char*, Bool) = nullptr;
    Status (*sendEvent) (Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush) (Display*) = nullptr;
    int (*selectInput) (Display*, Window, long) = nullptr;
    int (*pending) (Display*) = nullptr;
    int (*nextEvent) (Display*, XEvent*) = nullptr;
    Window (*defaultRootWindow) (Display*) = nullptr;
    int (*connectionNumber) (Display*) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    XErrorHandler (*setErrorHandler) (XErrorHandler) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    int (*displayWidth) (Display*, int) = nullptr;
    int (*displayHeight) (Display*, int) = nullptr;
    int (*defaultScreen) (Display*) = nullptr;
};

// A failed request (an area the screen lost meanwhile) ends the request, never the test program.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// The shift that brings a channel's mask down to its lowest bit.
int lowestBit (unsigned long mask)
{
    int shift = 0;
    // The zero test ends the loop for an empty mask, which gives 0. 0xff00 is halved eight times
    // to 0xff and gives 8.
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

const Xlib& xlib (void* library)
{
    // Filled once, from the handle of the first call; later handles are ignored. The clients open
    // the same library and never close it, so the pointers outlive each client.
    static const Xlib functions (library);
    return functions;
}

double pingClockMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

X11Client::X11Client()
{
    library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    // The null test comes first because xlib() would fill its table for good from a null handle.
    if (library == nullptr || ! xlib (library).complete())
        return;
    auto* connection = xlib (library).openDisplay (nullptr);
    if (connection == nullptr)
        return;
    // A program answers a ping by sending it on to the root window.
    xlib (library).selectInput (connection, xlib (library).defaultRootWindow (connection), SubstructureNotifyMask);
    display = connection;
}

X11Client::~X11Client()
{
    if (display != nullptr)
        xlib (library).closeDisplay (static_cast<Display*> (display));
}

unsigned long X11Client::atom (const char* name)
{
    return xlib (library).internAtom (static_cast<Display*> (display), name, False);
}

bool X11Client::sendProtocolMessage (unsigned long window, unsigned long protocol, long timestamp)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom ("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) protocol;
    event.xclient.data.l[1] = timestamp;
    event.xclient.data.l[2] = (long) window;
    auto* connection = static_cast<Display*> (display);
    // With an empty event mask the server delivers to the client that created the window. The
    // result only says that the message could be encoded; Xlib buffers it, hence the flush.
    const auto sent = xlib (library).sendEvent (connection, window, False, NoEventMask, &event) != 0;
    xlib (library).flush (connection);
    return sent;
}

std::optional<double> X11Client::ping (unsigned long window, int timeoutMs)
{
    if (display == nullptr)
        return std::nullopt;
    const auto pingAtom = atom ("_NET_WM_PING");
    // A new number for each ping tells answers apart: if ping 1 times out and its answer arrives
    // during ping 2, it carries 1 and is skipped.
    const auto timestamp = ++lastTimestamp;
    const auto started = pingClockMs();
    if (! sendProtocolMessage (window, pingAtom, timestamp))
        return std::nullopt;

    auto* connection = static_cast<Display*> (display);
    const auto& x = xlib (library);
    while (pingClockMs() - started < timeoutMs)
    {
        // Xlib's own queue is emptied before the wait, as events already read into it would not
        // wake poll(). Other root-window events are dropped here.
        while (x.pending (connection) > 0)
        {
            XEvent event;
            x.nextEvent (connection, &event);
            if (event.type == ClientMessage && (unsigned long) event.xclient.data.l[0] == pingAtom && event.xclient.data.l[1] == timestamp)
                return pingClockMs() - started;
        }
        pollfd descriptor { x.connectionNumber (connection), POLLIN, 0 };
        // Waits in slices of 20 ms so that the deadline is checked even when nothing arrives.
        poll (&descriptor, 1, 20);
    }
    return std::nullopt;
}

juce::Rectangle<int> X11Client::screenArea() const
{
    if (display == nullptr)
        return {};
    auto* connection = static_cast<Display*> (display);
    const auto& x = xlib (library);
    const auto screen = x.defaultScreen (connection);
    return { 0, 0, x.displayWidth (connection, screen), x.displayHeight (connection, screen) };
}

juce::Image X11Client::grabScreen (juce::Rectangle<int> area)
{
    // Without a display screenArea() is empty, so the next test also guards the connection. On a
    // screen 1920 wide, x 1900 with width 100 is cut to width 20, and so is the picture.
    area = area.getIntersection (screenArea());
    if (area.isEmpty())
        return {};
    auto* connection = static_cast<Display*> (display);
    const auto& x = xlib (library);

    // Xlib's default handler would exit the program. The handler is process-wide and stays
    // installed after this call.
    x.setErrorHandler (ignoreError);
    auto* image = x.getImage (connection, x.defaultRootWindow (connection), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    x.sync (connection, False);
    if (image == nullptr)
        return {};

    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        const auto redShift = lowestBit (image->red_mask), greenShift = lowestBit (image->green_mask), blueShift = lowestBit (image->blue_mask);
        for (int row = 0; row < area.getHeight(); ++row)
            for (int column = 0; column < area.getWidth(); ++column)
            {
                // XGetPixel is a macro that calls through a pointer in the image, so it needs no
                // linked library. With a green mask of 0xff00, 0x12ab34 gives 0xab00, shifted by 8
                // to 0xab.
                const auto value = XGetPixel (image, column, row);
                pixels.setPixelColour (column, row,
                                       juce::Colour ((juce::uint8) ((value & image->red_mask) >> redShift), (juce::uint8) ((value & image->green_mask) >> greenShift),
                                                     (juce::uint8) ((value & image->blue_mask) >> blueShift)));
            }
    }
    XDestroyImage (image);
    return picture;
}

bool X11Client::requestClose (unsigned long window)
{
    // The null test has to come first, since atom() needs the connection. True means the request
    // was sent, not that the window closed.
    return display != nullptr && sendProtocolMessage (window, atom ("WM_DELETE_WINDOW"), CurrentTime);
}
} // namespace brisolan::test
