// The built program on a bare X server without a session bus, as a user's
// X session may be: closed, it ends as it does after "Konec" and "Ano", with
// status 0 and nothing on standard error. Built with the sanitizers, that
// means no report either (what the system's libraries keep for the life of
// the process is left out by the suppressions file the tests run with).
#include <gtest/gtest.h>

#ifdef VELAMO_TEST_XTST
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/x_server_support.h"
#include "sys_test_support.h"

using namespace xtest;

namespace {

// Asks the window to close, as a window manager's close button does.
void AskToClose(Display* x, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &e);
    XSync(x, False);
}

TEST(ProgramOnX, ClosedItEndsWithStatusZeroAndSaysNothing) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    VirtualScreen screen;
    ASSERT_FALSE(screen.Name().empty()) << "Xvfb did not start";
    DisplayConnection x(XOpenDisplay(screen.Name().c_str()));
    ASSERT_TRUE(x) << "no X server at " << screen.Name();
    systest::TempFolder home;
    const std::string errorsFile = home / "stderr.txt";
    const pid_t program = fork();
    if (program == 0) {
        // No session bus at all (the screen's own set-up disables it).
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "VELAMO_BACKEND", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", home.Path().c_str(), 1);
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        if (!freopen(errorsFile.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        execl(VELAMO_APP_DIR "/Velamo", "Velamo", static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = None;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window == None && std::chrono::steady_clock::now() < until && WaitFor(program, 0) == -1) {
        window = ShownVelamoWindow(x.get(), DefaultRootWindow(x.get()));
        if (window == None) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (window != None) AskToClose(x.get(), window);
    const int status = WaitFor(program, 60);
    if (status == -1) Stop(program);
    const std::string errors = systest::ReadFile(errorsFile);
    ASSERT_NE(window, None) << "the program never showed its window";
    ASSERT_NE(status, -1) << "the program still ran 60 s after it was closed";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(errors, "");
}

}  // namespace
#endif
