/*
 * Gives an SDL window what SDL does not do on X11: checking for a running window manager, reading
 * input focus and the pointer, mapping a window and waiting until it shows, mapping it past the
 * manager, asking for full screen, and ending the program when the display connection dies. Each
 * public function first gets the X display and window through XWindowOf. Where the window is not
 * on X, or the build lacks X11, each returns a fixed fallback instead. The error handler and
 * g_xFailed are used only by the window-manager check.
 */
#include "platform/backend/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>

#if defined(VELAMO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Set only when both the program's X11 support and SDL's X11 video driver are built in; otherwise
// every function below takes its fallback.
#define VELAMO_X11 1
#endif

namespace backend::sdl {

#ifdef VELAMO_X11
namespace {

// Set by NoteXError while the window-manager check runs. Returning 0 from the handler keeps Xlib's
// default handler, which ends the program, from seeing these errors.
bool g_xFailed = false;
int NoteXError(Display*, XErrorEvent*) {
    g_xFailed = true;
    return 0;
}

// The window named by `property` on `of` (None when there is none).
Window WindowProperty(Display* display, Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    // Only a single 32-bit item of type WINDOW counts. A missing property, another type or more
    // than one item leaves None. The data is freed whatever the checks decide.
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}

// The window's X display and window, or false where it is not on X.
bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_GetWindowWMInfo needs the version filled in first. A window under another subsystem,
    // such as Wayland, gives false.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// Waits up to `boundMs` for the window to show (it and every parent mapped).
bool ViewableWithin(Display* display, Window window, int boundMs) {
    // A negative bound acts as 0, giving a single check. The loop polls every 5 ms, so a 100 ms
    // bound makes about 20 checks.
    const Uint64 until = SDL_GetTicks64() + Uint64(std::max(boundMs, 0));
    for (;;) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) return true;
        if (SDL_GetTicks64() >= until) return false;
        SDL_Delay(5);
    }
}

[[noreturn]] int EndOnLostDisplay(Display*) {
    static const char message[] = "Velamo: the connection to the X display was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

}  // namespace
#endif

bool WindowManagerRuns(SDL_Window* window) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    if (!XWindowOf(window, display, own)) return true;
    // With only-if-exists set, a missing atom means no manager ever announced itself on this
    // display.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // The root names the manager's own window, which names itself: a
    // manager that ended leaves a stale name behind.
    XSync(display, False);
    // The first XSync flushes earlier requests, so their errors are not blamed on these queries.
    // The second XSync collects any BadWindow caused by a stale window id before the handler is
    // restored.
    g_xFailed = false;
    auto* previous = XSetErrorHandler(&NoteXError);
    const Window managers = WindowProperty(display, DefaultRootWindow(display), check);
    const bool runs = managers != None && WindowProperty(display, managers, check) == managers;
    XSync(display, False);
    XSetErrorHandler(previous);
    return runs && !g_xFailed;
#else
    (void)window;
    return true;
#endif
}

bool HoldsInputFocus(SDL_Window* window) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    // Off X, focus is assumed held.
    if (!XWindowOf(window, display, own)) return true;
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused == own;
#else
    (void)window;
    return true;
#endif
}

bool MapWithin(SDL_Window* window, int boundMs) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    if (XWindowOf(window, display, own)) {
        // Maps the window and raises it, then reports whether it became viewable within the bound.
        // Off X, SDL_ShowWindow is used and true is returned without waiting.
        XMapRaised(display, own);
        return ViewableWithin(display, own, boundMs);
    }
#else
    (void)boundMs;
#endif
    SDL_ShowWindow(window);
    return true;
}

bool MapPastTheManager(SDL_Window* window, int boundMs) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    if (!XWindowOf(window, display, own)) return false;
    XSetWindowAttributes attributes{};
    // With override-redirect set, the manager no longer intercepts the map, so it neither places
    // nor decorates the window.
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, own, CWOverrideRedirect, &attributes);
    XMapRaised(display, own);
    return ViewableWithin(display, own, boundMs);
#else
    (void)window;
    (void)boundMs;
    return false;
#endif
}

bool PointerInWindow(SDL_Window* window, int& x, int& y) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    if (!XWindowOf(window, display, own)) return false;
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another screen. Otherwise x and y are relative to the window's
    // origin.
    if (!XQueryPointer(display, own, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons)) return false;
    x = windowX;
    y = windowY;
    return true;
#else
    (void)window;
    (void)x;
    (void)y;
    return false;
#endif
}

bool AskForFullScreen(SDL_Window* window, bool on, int windowedWidth, int windowedHeight) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    if (!XWindowOf(window, display, own)) return false;
    // A window of one fixed size may be refused full screen by a window
    // manager: the size limits go while it is full and come back after.
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        long supplied = 0;
        XGetWMNormalHints(display, own, hints, &supplied);
        // Turning full screen on drops the size limits. Turning it off pins minimum and maximum to
        // the windowed size, so for example 640 by 480 sets both to that.
        if (on) {
            hints->flags &= ~(PMinSize | PMaxSize);
        } else {
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = windowedWidth;
            hints->min_height = hints->max_height = windowedHeight;
        }
        XSetWMNormalHints(display, own, hints);
        XFree(hints);
    }
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    // A _NET_WM_STATE client message sent to the root with both substructure masks is how the
    // manager receives it. data.l[0] holds the action: 0 removes, 1 adds.
    auto ask = [&](long action, Atom first, Atom second) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = own;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = action;
        e.xclient.data.l[1] = long(first);
        e.xclient.data.l[2] = long(second);
        e.xclient.data.l[3] = 1;  // asked by an application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    };
    constexpr long kRemove = 0;
    constexpr long kAdd = 1;
    ask(on ? kAdd : kRemove, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False), None);
    // Some managers leave a window that was full marked as maximized.
    if (!on) {
        ask(kRemove, XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
            XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    }
    // The requests are only flushed, so true means the change was asked for, not that the manager
    // granted it.
    XFlush(display);
    return true;
#else
    (void)window;
    (void)on;
    (void)windowedWidth;
    (void)windowedHeight;
    return false;
#endif
}

void EndWhenTheDisplayIsLost(SDL_Window* window) {
#ifdef VELAMO_X11
    Display* display = nullptr;
    Window own = None;
    // Xlib expects this handler never to return, so it writes with write() and leaves with
    // _exit(): no buffered stream or exit handler runs on the dead connection.
    if (XWindowOf(window, display, own)) XSetIOErrorHandler(&EndOnLostDisplay);
#else
    (void)window;
#endif
}

}  // namespace backend::sdl
