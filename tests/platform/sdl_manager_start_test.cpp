// The SDL backend started in the first moments of the window manager's own
// start-up (a kiosk that starts both at login): the window shows, drawn and
// covering the screen, in a short time, whether or not the window manager
// takes it in.
#include <gtest/gtest.h>

#ifdef VELAMO_TEST_XTST
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gfx/graphics.h"
#include "platform/sdl_x_support.h"
#include "platform/x_server_support.h"
#include "platform/x_warp_watch.h"

using namespace xtest;

namespace {

// Whether the window's centre shows the white frame the program presented.
bool ShowsWhite(Display* x, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a)) return false;
    XImage* image = XGetImage(x, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// 20 starts spread over the window manager's first 300 ms: openbox takes a
// good part of that to start here, and a request to show a window that comes
// meanwhile may be lost (the window then stayed unmapped for good). Shown
// within 2 s is measured by hand; the bound here is wider, so that a
// loaded machine under the sanitizers still tells a bounded wait from none.
TEST(SdlManagerStart, TheWindowShowsDrawnAndCoveringSoonAfterEachStart) {
    if (!OnPath("Xvfb") || !OnPath("openbox")) GTEST_SKIP() << "needs Xvfb and openbox";
    VirtualScreen screen;
    ASSERT_FALSE(screen.Name().empty()) << "Xvfb did not start";
    DisplayConnection x(XOpenDisplay(screen.Name().c_str()));
    ASSERT_TRUE(x) << "no X server at " << screen.Name();
    // A window may go (the program stopped, the manager reparenting it)
    // between finding it and reading it: such a read fails, and is retried.
    const auto previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Whether the window is taken in or mapped past the manager, and sized
    // by either, the pointer is never moved.
    WarpWatch warps(screen.Name().c_str());
    int shown = 0;
    std::string missed;
    for (int start = 0; start < 20; ++start) {
        const pid_t manager = Spawn({"openbox"});
        std::this_thread::sleep_for(std::chrono::milliseconds(start * 15));
        const pid_t program = fork();
        if (program == 0) {
            UseSdlOnX();
            backend::Install(backend::CreateSdlBackend());
            backend::Backend& b = backend::Current();
            b.SetFullscreen(true);
            Surface frame;
            frame.Resize(640, 480, clWhite);
            b.Present(frame);
            backend::Event ev;
            for (;;) {
                if (!b.WaitEvent(ev, 50)) b.Present(frame);
            }
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool ok = false;
        while (!ok && std::chrono::steady_clock::now() < until) {
            const Window w = ShownVelamoWindow(x.get(), DefaultRootWindow(x.get()));
            ok = w != None && ShowsWhite(x.get(), w) && CoversTheScreen(x.get(), w);
            if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop(program);
        kill(manager, SIGTERM);
        if (WaitFor(manager, 5) == -1) Stop(manager);
        XSync(x.get(), False);
        if (ok) {
            ++shown;
        } else {
            missed += " " + std::to_string(start * 15) + "ms";
        }
    }
    XSetErrorHandler(previousHandler);
    if (warps.Watching()) {
        EXPECT_EQ(warps.Warps(), 0) << "the pointer was moved";
    }
    // Unbounded, 7 of 20 starts stayed unmapped. With the bound, 1 start in
    // about 200 on a loaded machine was once not seen shown and covering in
    // time, and could not be reproduced; one such start is let pass.
    EXPECT_GE(shown, 19) << "no window shown within 10 s of the starts at" << missed << " after openbox";
}

}  // namespace
#endif
