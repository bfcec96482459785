// platform.cpp -- message boxes and the quit request on SDL2
#include "core/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>

MessageBoxRecord last_message_box = {};
volatile sig_atomic_t quit_signal = 0;

static int sdl_message_box(uint32_t flags, const char *caption, const char *text)
{
    return SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
}

MessageBoxRunner message_box_runner = sdl_message_box;

static void record_quit_signal(int signal_number) { quit_signal = signal_number; }

void install_quit_signals()
{
    struct sigaction action = {};
    action.sa_handler = record_quit_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGHUP, SIGQUIT, SIGTERM})
        sigaction(signal_number, &action, nullptr);
}

int quit_signal_status(int signal_number) { return 128 + signal_number; }

// One box on its own thread. The record is shared with the waiting caller and
// freed by whichever of the two finishes last.
struct BoxJob {
    uint32_t flags;
    char caption[64];
    char text[256];
    SDL_atomic_t done;     // 1 once the box has closed
    SDL_atomic_t result;   // the runner's result
    SDL_atomic_t owners;   // 2 while both hold it
};

static void release_job(BoxJob *job)
{
    if (SDL_AtomicAdd(&job->owners, -1) == 1)
        delete job;
}

static int run_box(void *data)
{
    BoxJob *job = static_cast<BoxJob *>(data);
    SDL_AtomicSet(&job->result, message_box_runner(job->flags, job->caption, job->text));
    SDL_AtomicSet(&job->done, 1);
    release_job(job);
    return 0;
}

// True when the box was shown and closed; false when it could not be shown.
// Returns early, box still up, when a quit signal arrives.
static bool box_until_closed_or_signal(uint32_t flags, const char *caption, const char *text)
{
    BoxJob *job = new BoxJob{flags, {}, {}, {0}, {0}, {2}};
    snprintf(job->caption, sizeof job->caption, "%s", caption);
    snprintf(job->text, sizeof job->text, "%s", text);
    SDL_Thread *thread = SDL_CreateThread(run_box, "message box", job);
    if (thread == nullptr) {
        SDL_AtomicSet(&job->owners, 1);
        release_job(job);
        return message_box_runner(flags, caption, text) == 0;   // no thread: the box blocks as it always did
    }
    SDL_DetachThread(thread);
    while (SDL_AtomicGet(&job->done) == 0 && quit_signal == 0)
        SDL_Delay(20);
    bool shown = SDL_AtomicGet(&job->done) == 0 || SDL_AtomicGet(&job->result) == 0;
    release_job(job);
    return shown;
}

static bool can_show_boxes()
{
    if (message_box_runner != sdl_message_box)
        return true;   // a runner put in place (by a test) is always used
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
    return strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

void show_message_box(const char *text, const char *caption, MessageIcon icon)
{
    snprintf(last_message_box.caption, sizeof last_message_box.caption, "%s", caption);
    snprintf(last_message_box.text, sizeof last_message_box.text, "%s", text);
    last_message_box.icon = icon;
    last_message_box.count++;

    Uint32 flags = icon == MESSAGE_ICON_ERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    if (can_show_boxes() && box_until_closed_or_signal(flags, caption, text))
        return;
    fprintf(stderr, "%s: %s\n", caption, text);
}

uint32_t quit_event_type()
{
    static uint32_t type = 0;
    if (type == 0)
        type = SDL_RegisterEvents(1);
    return type;
}

void post_quit_message(int code)
{
    SDL_Event event = {};
    event.type = quit_event_type();
    event.user.code = code;
    SDL_PushEvent(&event);
}
