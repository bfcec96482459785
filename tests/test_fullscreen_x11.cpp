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
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/test_files.h"

namespace {

const int SCREEN_W = 1280, SCREEN_H = 1024;   // 5:4, so neither 1024x768 nor a 16:9 guess fits

// Starts argv with the extra environment, its output into log; -1 when fork fails.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &cwd,
            const std::string &log)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        _exit(126);
    for (const std::string &e : env)
        putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool wait_exit(pid_t pid, double seconds, int *status)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    if (!wait_exit(pid, 5.0, &status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// An Xvfb of SCREEN_W x SCREEN_H on a display number it picks itself, and
// optionally openbox on it; both stopped when this goes.
struct XServer {
    pid_t xvfb = -1, window_manager = -1;
    std::string display;   // ":N"
    ~XServer()
    {
        stop(window_manager);
        stop(xvfb);
    }
    bool start(bool with_window_manager, std::string *why)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        xvfb = fork();
        if (xvfb == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]), screen = std::to_string(SCREEN_W) + "x" +
                                                            std::to_string(SCREEN_H) + "x24";
            // -noreset: a server left by its last client resets, and refuses connections meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            *why = "Xvfb did not start (scripts/setup.sh installs xvfb)";
            return false;
        }
        display = ":" + number;
        if (!with_window_manager)
            return true;
        window_manager = spawn({"openbox"}, {"DISPLAY=" + display}, "", "/dev/null");
        for (int i = 0; i < 100; i++) {
            if (shell_output("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                    .find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        *why = "openbox did not start (scripts/setup.sh installs openbox and x11-utils)";
        return false;
    }
    // "WxH+X+Y" of the show's window in root coordinates, "" while there is none.
    std::string show_window() const
    {
        std::string tree = shell_output("xwininfo -display " + display + " -root -tree 2>/dev/null");
        std::smatch m;
        static const std::regex line("\"Demo DOve\".*?(\\d+x\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
        if (!std::regex_search(tree, m, line))
            return "";
        return m[1].str() + "+" + m[2].str() + "+" + m[3].str();
    }
};

TEST(FullscreenX11, TheShowCoversTheDisplayWithAndWithoutAWindowManagerAndEscapeEndsIt)
{
    const std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "+0+0";
    const char *by_hand = "no window manager answered the fullscreen request";
    for (bool with_window_manager : {false, true}) {
        SCOPED_TRACE(with_window_manager ? "with openbox" : "without a window manager");
        XServer x;
        std::string why;
        ASSERT_TRUE(x.start(with_window_manager, &why)) << why;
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
