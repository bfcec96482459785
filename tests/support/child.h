// child.h -- runs a program as a child process and collects what it says and how it ends
//
// run_child() forks, enters cwd, sets the given environment variables
// (NAME=VALUE; "NAME=" alone unsets NAME), executes argv and collects its
// standard output and standard error. With a wait_for text it sends
// send_signal to the child once that text appears on standard error (0:
// send nothing and wait), signal_delay_s after it; without a wait_for text
// send_signal goes signal_delay_s after the start. Anything still running after timeout_s is killed
// with SIGKILL and reported as timed_out.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
    std::string out, err;
    bool exited = false;       // ended by exit(); status holds the code
    int status = -1;
    int signal = 0;            // ended by this signal
    bool timed_out = false;
    bool saw_text = false;     // wait_for appeared on standard error
    double seconds = 0.0;      // wall time from start to end
    std::string first_err_line() const;
};

struct ChildLaunch {
    std::vector<std::string> argv;
    std::string cwd;
    std::vector<std::string> env;
    std::string wait_for;      // text on standard error that triggers send_signal
    int send_signal = 0;
    double signal_delay_s = 0.0;   // wait this long after wait_for appears before signalling
    double timeout_s = 60.0;
};

ChildRun run_child(const ChildLaunch &launch);
