// author_state.cpp -- author mode's record, its notice line, its wall clock and its CPU clock
#include "author/author.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <ctime>

AuthorState author = {};
TickSource author_wall = SDL_GetTicks;

void author_notice(int kind, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(author.notice, sizeof author.notice, format, args);
    va_end(args);
    author.notice_is_error = (kind & NOTICE_ERROR) != 0;
    if (kind & NOTICE_ECHO)
        fprintf(stderr, "demo_dove: %s\n", author.notice);
}

// CPU time of this thread, ms: the frame's critical path, whatever else the machine runs.
double author_thread_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
