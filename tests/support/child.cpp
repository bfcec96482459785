// child.cpp -- a child process with its output collected
#include "support/child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::string ChildRun::first_err_line() const
{
    // Returns err up to its first newline, or the whole of err when it has none; an empty err
    // gives "".
    size_t end = err.find('\n');
    return end == std::string::npos ? err : err.substr(0, end);
}

ChildRun run_child(const ChildLaunch &launch)
{
    ChildRun run;
    int out_pipe[2], err_pipe[2];
    // If either pipe cannot be made, no child is started and the run keeps its defaults: exited
    // false, status -1, nothing collected.
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        return run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    // In the child: its standard output and error go to the pipes' write ends, and the read ends
    // are closed so that only the parent holds them.
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // Exit code 126 means cwd could not be entered, and 127 below means execv failed; execv
        // does not search PATH, so argv[0] must be a path.
        if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0)
            _exit(126);
        for (const std::string &e : launch.env) {
            size_t eq = e.find('=');
            // An entry without '=', or with nothing after it, gives an empty value and so unsets
            // the name.
            std::string name = e.substr(0, eq), value = eq == std::string::npos ? "" : e.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char *> args;
        for (const std::string &a : launch.argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent closes its write ends so that read returns 0 once the child's side is closed;
    // otherwise the loop below would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (pid < 0)
        return run;

    struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_fds = 2;
    bool signalled = false;
    double seen_at = 0.0;
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Runs until both streams end; poll waits at most 100 ms, so the timeout and the signal delay
    // are checked at least about ten times a second.
    while (open_fds > 0) {
        if (elapsed() > launch.timeout_s) {
            kill(pid, SIGKILL);
            run.timed_out = true;
            break;
        }
        if (poll(fds, 2, 100) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; i++) {
            // POLLHUP and POLLERR are read too, so an ended stream is found; it is then marked -1,
            // which poll ignores.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                open_fds--;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
        }
        // The search covers all of err collected so far, so the text is found even when it arrives
        // split across two reads.
        if (!launch.wait_for.empty() && !run.saw_text && run.err.find(launch.wait_for) != std::string::npos) {
            run.saw_text = true;
            seen_at = elapsed();
        }
        if (launch.wait_for.empty() && launch.send_signal != 0 && !run.saw_text) {
            run.saw_text = true;   // no text to wait for: the delay counts from the start
            seen_at = 0.0;
        }
        // The signal goes at most once: with wait_for seen at 1.2 s and a delay of 0.5 s, it goes
        // on the first pass after 1.7 s.
        if (run.saw_text && launch.send_signal != 0 && !signalled && elapsed() >= seen_at + launch.signal_delay_s) {
            kill(pid, launch.send_signal);
            signalled = true;
        }
    }
    for (auto &f : fds)
        if (f.fd >= 0)
            close(f.fd);
    int status = 0;
    // Reaps the child, checking every 10 ms, and kills it if it outlives the timeout after closing
    // its streams.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (elapsed() > launch.timeout_s && !run.timed_out) {
            kill(pid, SIGKILL);
            run.timed_out = true;
        }
        usleep(10000);
    }
    run.seconds = elapsed();
    // When the child neither exited nor was signalled, exited, status and signal keep their
    // defaults.
    if (WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}
