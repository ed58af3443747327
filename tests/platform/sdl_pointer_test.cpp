// The SDL backend on a real X server: the pointer the user left somewhere is
// never moved by the program, and where it lies in the picture after the
// window went full screen under it.
#include <gtest/gtest.h>

#ifdef VELAMO_TEST_XTST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gfx/graphics.h"
#include "platform/sdl_x_support.h"
#include "platform/x_server_support.h"
#include "platform/x_warp_watch.h"

using namespace xtest;

namespace {

struct StillPointerCase {
    const char* name;
    bool manager;          // openbox runs, else a bare X server
    const char* geometry;  // the Xvfb screen
    int screenX, screenY;  // where the pointer rests, on the screen
    int pictureX, pictureY;  // the 640x480 picture's point shown there
};

void PrintTo(const StillPointerCase& c, std::ostream* os) { *os << c.name; }

TPoint PointerOnTheScreen(Display* x) {
    Window root = None, child = None;
    int onScreenX = 0, onScreenY = 0, inWindowX = 0, inWindowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(x, DefaultRootWindow(x), &root, &child, &onScreenX, &onScreenY, &inWindowX, &inWindowY, &buttons);
    return TPoint{onScreenX, onScreenY};
}

class SdlStillPointer : public ::testing::TestWithParam<StillPointerCase> {};

// The window opens small and centred, then covers the screen while the
// pointer rests: the query, and a press made without moving, must name the
// picture point now under the pointer, not the one the small window had
// there. Neither that nor going back to the small window and full again
// ever moves the pointer, not even for a moment.
TEST_P(SdlStillPointer, StaysWhereItWasAndTheQueryAndAPressFollowTheWindow) {
    const StillPointerCase& c = GetParam();
    if (!OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    if (c.manager && !OnPath("openbox")) GTEST_SKIP() << "needs openbox";
    VirtualScreen screen(c.geometry);
    ASSERT_FALSE(screen.Name().empty()) << "Xvfb did not start";
    DisplayConnection x(XOpenDisplay(screen.Name().c_str()));
    ASSERT_TRUE(x) << "no X server at " << screen.Name();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x.get(), &event, &error, &major, &minor)) GTEST_SKIP() << "the X server has no XTest";
    std::unique_ptr<WindowManager> manager;
    if (c.manager) manager = std::make_unique<WindowManager>(x.get());
    XTestFakeMotionEvent(x.get(), -1, c.screenX, c.screenY, CurrentTime);
    XSync(x.get(), False);
    WarpWatch warps(screen.Name().c_str());
    if (!warps.Watching()) GTEST_SKIP() << "the X server cannot record requests";
    // The warps since the last call.
    auto newWarps = [&warps, seen = 0]() mutable {
        const int now = warps.Warps();
        const int since = now - seen;
        seen = now;
        return since;
    };

    UseSdlOnX();
    backend::Install(backend::CreateSdlBackend());
    backend::Backend& b = backend::Current();
    const Window window = XWindowOf(VelamoWindow());
    EventPump pump(b);
    // Small and centred first, as the program opens.
    pump.For(0.5);
    const TPoint afterOpening = PointerOnTheScreen(x.get());
    const int warpsOpening = newWarps();
    b.SetFullscreen(true);
    Surface frame;
    frame.Resize(640, 480, clWhite);
    b.Present(frame);
    const bool covering = pump.Until(5, [&] { return CoversTheScreen(x.get(), window); });
    // Whatever the window system still sends about the change.
    pump.For(0.5);
    const TPoint queried = b.PointerPos();
    const TPoint onScreen = PointerOnTheScreen(x.get());
    const int warpsGoingFull = newWarps();

    pump.Forget();
    XTestFakeButtonEvent(x.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x.get(), 1, False, CurrentTime);
    XSync(x.get(), False);
    pump.Until(3, [&] { return pump.Saw(backend::EventKind::MouseUp); });
    const std::vector<backend::Event> presses = pump.Events(backend::EventKind::MouseDown);
    const bool moved = pump.Saw(backend::EventKind::MouseMove);
    const int warpsPressing = newWarps();

    // Back to the small window (the program deactivated) and full again.
    b.SetFullscreen(false);
    const bool small = pump.Until(5, [&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x.get(), window, &a) && a.width == 640 && a.height == 480;
    });
    pump.For(0.5);
    const int warpsGoingBack = newWarps();
    const TPoint afterGoingBack = PointerOnTheScreen(x.get());
    b.SetFullscreen(true);
    const bool coveringAgain = pump.Until(5, [&] { return CoversTheScreen(x.get(), window); });
    pump.For(0.5);
    const int warpsGoingFullAgain = newWarps();
    const TPoint afterGoingFullAgain = PointerOnTheScreen(x.get());
    backend::Install(nullptr);

    ASSERT_TRUE(covering) << "the window never covered the screen";
    // Nobody moved the mouse: the program never moved the pointer, not even
    // for a moment, and it stays where it was on the screen.
    const TPoint placed{c.screenX, c.screenY};
    EXPECT_EQ(warpsOpening, 0) << "the pointer was moved while the window opened";
    EXPECT_EQ(afterOpening, placed);
    EXPECT_EQ(warpsGoingFull, 0) << "the pointer was moved while the window went full screen";
    EXPECT_EQ(onScreen, placed);
    EXPECT_EQ(queried.X, c.pictureX);
    EXPECT_EQ(queried.Y, c.pictureY);
    ASSERT_EQ(presses.size(), 1u) << "the press did not arrive once";
    EXPECT_FALSE(moved) << "a still pointer reported a move";
    EXPECT_EQ(presses[0].x, c.pictureX);
    EXPECT_EQ(presses[0].y, c.pictureY);
    EXPECT_EQ(warpsPressing, 0) << "the pointer was moved around the press";
    EXPECT_TRUE(small) << "the window never went back to its small size";
    EXPECT_EQ(warpsGoingBack, 0) << "the pointer was moved while the window went back to its small size";
    EXPECT_EQ(afterGoingBack, placed);
    EXPECT_TRUE(coveringAgain) << "the window never covered the screen again";
    EXPECT_EQ(warpsGoingFullAgain, 0) << "the pointer was moved while the window went full screen again";
    EXPECT_EQ(afterGoingFullAgain, placed);
}

// 1024x768 shows the picture at 1.6 times its size over the whole screen;
// 1280x1024 at twice its size, 32 black rows above and below. Three points
// on each: all lie on the small centred window (where the pointer belongs to
// the window as it goes full screen), and all but the centre show another
// picture point there than the full screen does.
INSTANTIATE_TEST_SUITE_P(
    Desktop, SdlStillPointer,
    ::testing::Values(StillPointerCase{"Bare1024Centre", false, "1024x768x24", 512, 384, 320, 240},
                      StillPointerCase{"Bare1024Upper", false, "1024x768x24", 800, 200, 500, 125},
                      StillPointerCase{"Bare1024Lower", false, "1024x768x24", 320, 448, 200, 280},
                      StillPointerCase{"Openbox1024Centre", true, "1024x768x24", 512, 384, 320, 240},
                      StillPointerCase{"Openbox1024Upper", true, "1024x768x24", 800, 200, 500, 125},
                      StillPointerCase{"Openbox1024Lower", true, "1024x768x24", 320, 448, 200, 280},
                      StillPointerCase{"Bare1280Centre", false, "1280x1024x24", 640, 512, 320, 240},
                      StillPointerCase{"Bare1280Right", false, "1280x1024x24", 900, 400, 450, 184},
                      StillPointerCase{"Bare1280Lower", false, "1280x1024x24", 400, 700, 200, 334},
                      StillPointerCase{"Openbox1280Centre", true, "1280x1024x24", 640, 512, 320, 240},
                      StillPointerCase{"Openbox1280Right", true, "1280x1024x24", 900, 400, 450, 184},
                      StillPointerCase{"Openbox1280Lower", true, "1280x1024x24", 400, 700, 200, 334}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
