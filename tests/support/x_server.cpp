// x_server.cpp -- a private Xvfb, openbox on it, and the children a test runs there
#include "support/x_server.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/test_files.h"

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, const std::string &cwd,
            const std::string &log)
{
    // The parent gets the child's pid, or -1; only the child goes on.
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The log is truncated; if it cannot be opened, the child keeps the parent's output.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        _exit(126);
    // putenv keeps a pointer into each string rather than copying it; the strings stay valid until
    // execvp replaces the process.
    for (const std::string &e : env)
        putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // execvp searches PATH, so plain names such as "openbox" are found.
    execvp(args[0], args.data());
    _exit(127);
}

bool wait_exit(pid_t pid, double seconds, int *status)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checks every 20 ms; on timeout it returns false and leaves the child unreaped.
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
    // After SIGKILL, a blocking waitpid reaps the child.
    if (!wait_exit(pid, 5.0, &status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

XServer::~XServer()
{
    // The window manager goes first, then the server it runs on; stop skips a pid still at -1.
    stop(window_manager);
    stop(xvfb);
}

bool XServer::start(int width, int height, bool with_window_manager, std::string *why)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    xvfb = fork();
    if (xvfb == 0) {
        close(fds[0]);
        // The server's own output is discarded.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd makes Xvfb write its chosen display number and a newline to this descriptor;
        // the screen reads as, for example, 1024x768x24.
        std::string fd = std::to_string(fds[1]), screen = std::to_string(width) + "x" +
                                                        std::to_string(height) + "x24";
        // -noreset: a server left by its last client resets, and refuses connections meanwhile.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time until the newline, each wait lasting up to 10 s; "1\n" gives
    // display ":1", while a server that exits first closes the pipe and leaves number empty.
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
    // Up to 100 checks 100 ms apart; openbox counts as ready once the root window carries
    // _NET_SUPPORTING_WM_CHECK, which xprop prints as a window id.
    for (int i = 0; i < 100; i++) {
        if (shell_output("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                .find("window id") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "openbox did not start (scripts/setup.sh installs openbox and x11-utils)";
    return false;
}

std::string XServer::show_window() const
{
    std::string tree = shell_output("xwininfo -display " + display + " -root -tree 2>/dev/null");
    std::smatch m;
    // Takes the first tree line naming the window, capturing its size and then its absolute
    // position while skipping the relative offsets: "1024x768+0+0  +10+20" gives "1024x768+10+20".
    static const std::regex line("\"Demo DOve\".*?(\\d+x\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
    if (!std::regex_search(tree, m, line))
        return "";
    return m[1].str() + "+" + m[2].str() + "+" + m[3].str();
}
