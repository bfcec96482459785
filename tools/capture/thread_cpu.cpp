// thread_cpu.cpp -- CPU time of every thread of this process, for the frame's critical-path figure
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "tools/capture/capture.h"

// The kernel's per-thread CPU clock of any thread of this process: the clock
// id is the thread id complemented and shifted, with the per-thread and
// scheduler-clock bits set (the encoding pthread_getcpuclockid uses).
static clockid_t thread_clock(int tid)
{
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 4u | 2u);
}

static double clock_ms(clockid_t clock)
{
    timespec ts;
    if (clock_gettime(clock, &ts) != 0)
        return -1.0;   // the thread ended between listing and reading
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

void thread_cpu_sample(ThreadCpuSample *sample)
{
    sample->main_tid = static_cast<int>(syscall(SYS_gettid));
    sample->main_ms = clock_ms(CLOCK_THREAD_CPUTIME_ID);
    sample->count = 0;
    DIR *dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return;
    while (dirent *entry = readdir(dir)) {
        int tid = atoi(entry->d_name);
        if (tid <= 0 || tid == sample->main_tid || sample->count == THREAD_CPU_MAX)
            continue;
        double ms = clock_ms(thread_clock(tid));
        if (ms < 0.0)
            continue;
        sample->tid[sample->count] = tid;
        sample->ms[sample->count] = ms;
        sample->count++;
    }
    closedir(dir);
}

double thread_cpu_critical_ms(const ThreadCpuSample &before, const ThreadCpuSample &after)
{
    // A thread born during the frame counts from 0; one that ended is lost.
    double busiest = 0.0;
    for (int i = 0; i < after.count; i++) {
        double start = 0.0;
        for (int j = 0; j < before.count; j++)
            if (before.tid[j] == after.tid[i])
                start = before.ms[j];
        double used = after.ms[i] - start;
        if (used > busiest)
            busiest = used;
    }
    return (after.main_ms - before.main_ms) + busiest;
}
