// x_server.h -- a private Xvfb (and optionally openbox) for tests that need a real X server
//
// XServer::start(width, height, with_window_manager, &why) starts Xvfb at
// width x height x 24 on a display number the server picks itself (-displayfd)
// and, if asked, openbox on it, waiting until it answers; false with the
// reason in why when either does not start (scripts/setup.sh installs them).
// Both are stopped (SIGTERM, then SIGKILL) when the XServer goes.
// show_window() is the show's window as the X server has it: "WxH+X+Y" in
// root coordinates, "" while there is none. spawn/wait_exit/stop run the
// children (the show among them) with their output in a log file.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts argv with the extra environment (NAME=VALUE), in cwd ("" stays),
// its standard output and error into log; -1 when fork fails.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &cwd,
            const std::string &log);
// True when pid ended within seconds; *status is its wait status.
bool wait_exit(pid_t pid, double seconds, int *status);
// SIGTERM, and SIGKILL after 5 s; nothing for pid <= 0.
void stop(pid_t pid);

struct XServer {
    pid_t xvfb = -1, window_manager = -1;
    std::string display;   // ":N"
    ~XServer();
    bool start(int width, int height, bool with_window_manager, std::string *why);
    std::string show_window() const;
};
