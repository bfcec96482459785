// test_fullscreen_x11.cpp -- the real show fullscreen on an X server with and without a window manager
//
// Each case starts its own Xvfb (display number chosen by the server), with
// or without openbox, runs demo_dove on it through SDL's X11 driver, looks
// where the X server has the window, then taps Escape with xdotool (press
// and release sent back to back) and expects the show to end with status 0
// and its window gone. Xvfb, openbox, xdotool and xwininfo come from
// scripts/setup.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/test_files.h"
#include "support/x_server.h"

namespace {

const int SCREEN_W = 1280, SCREEN_H = 1024;   // 5:4, so neither 1024x768 nor a 16:9 guess fits

TEST(FullscreenX11, TheShowCoversTheDisplayWithAndWithoutAWindowManagerAndEscapeEndsIt)
{
    const std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "+0+0";
    const char *by_hand = "no window manager answered the fullscreen request";
    for (bool with_window_manager : {false, true}) {
        SCOPED_TRACE(with_window_manager ? "with openbox" : "without a window manager");
        XServer x;
        std::string why;
        ASSERT_TRUE(x.start(SCREEN_W, SCREEN_H, with_window_manager, &why)) << why;
        TempDir dir;
        std::string log = dir.file("show.log");
        pid_t show = spawn({std::string(DOVE_RUN_DIR) + "/demo_dove", "--no-sound"},
                           {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "DEMO_DOVE_SOUND=dummy"}, DOVE_RUN_DIR, log);
        ASSERT_GT(show, 0);

        // Start-up, then the window over the whole display.
        std::string window;
        for (int i = 0; i < 300 && window != screen; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = x.show_window();
        }
        EXPECT_EQ(window, screen);

        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        shell_output("DISPLAY=" + x.display + " xdotool key Escape");
        int status = -1;
        bool ended = wait_exit(show, 20.0, &status);
        if (!ended)
            stop(show);
        EXPECT_TRUE(ended) << "a tap of Escape ends the show";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(x.show_window(), "") << "the window is gone";
        std::string said = read_text(log);
        EXPECT_EQ(said.find(by_hand) != std::string::npos, !with_window_manager) << said;
    }
}

}  // namespace
