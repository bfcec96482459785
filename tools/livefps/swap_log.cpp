// swap_log.cpp -- a preload library for live measurements: the time of every buffer swap of a real demo_dove
//
// Loaded with LD_PRELOAD, it notes the monotonic time (ns) at which each call
// of SDL_GL_SwapWindow returns, into a fixed table of SWAP_LOG_CAPACITY, and
// writes them one a line to the file named by SWAP_LOG_FILE when the process
// exits (normally, or through the show's own teardown after SIGTERM).
// scripts/live-fps.sh reads the file; the show itself is not changed, so any
// build can be measured.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

enum { SWAP_LOG_CAPACITY = 1 << 16 };   // about 18 minutes at 60 frames a second

static struct {
    long long ns[SWAP_LOG_CAPACITY];
    int count;
    int dropped;   // swaps past the capacity
} swaps;

static long long monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

static void write_log()
{
    const char *path = getenv("SWAP_LOG_FILE");
    if (path == nullptr)
        return;
    FILE *file = fopen(path, "w");
    if (file == nullptr) {
        fprintf(stderr, "swap_log: cannot write %s\n", path);
        return;
    }
    for (int i = 0; i < swaps.count; i++)
        fprintf(file, "%lld\n", swaps.ns[i]);
    if (swaps.dropped > 0)
        fprintf(stderr, "swap_log: %d swaps past the first %d not logged\n", swaps.dropped, SWAP_LOG_CAPACITY);
    fclose(file);
}

__attribute__((constructor)) static void start_log()
{
    atexit(write_log);
}

extern "C" void SDL_GL_SwapWindow(SDL_Window *window)
{
    using Swap = void (*)(SDL_Window *);
    static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    next(window);
    if (swaps.count < SWAP_LOG_CAPACITY)
        swaps.ns[swaps.count++] = monotonic_ns();
    else
        swaps.dropped++;
}
