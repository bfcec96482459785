// platform.h -- message boxes and the quit request, over SDL
//
// SDL2's event queue is the show's message queue: post_quit_message() pushes
// a quit event behind the events already waiting, so the main loop takes it
// only after handling them. Window, context and display mode live in
// display.h, keys in keys.h, sound in sound.h, ticks in core/clock.h.
//
// Message boxes block until dismissed -- or until a quit signal arrives, so
// the show can still put the desktop back and end. Where no box can be shown
// (SDL's offscreen or dummy video driver, no display server) the message goes
// to standard error as "<caption>: <text>" instead, so headless runs never hang.
//
// Quit signals: install_quit_signals() catches SIGHUP (the launching terminal
// closed), SIGQUIT and SIGTERM. The handler only records the signal in
// quit_signal; the main loop sees it at its next turn and ends, the normal
// teardown puts the desktop back, and the process exits with 128 + the signal
// number. SIGINT (Ctrl+C) stays SDL's: a close request, exit status 0.
#pragma once

#include <csignal>
#include <cstdint>

enum MessageIcon { MESSAGE_ICON_WARNING, MESSAGE_ICON_ERROR };

// The last message shown, for tests and the capture tool. count is the number
// of boxes shown since start.
struct MessageBoxRecord {
    char caption[64];
    char text[256];
    MessageIcon icon;
    int count;
};
extern MessageBoxRecord last_message_box;

// Shows a box with no owner window and a single OK button. The box runs on a
// thread of its own while the caller waits for it or for a quit signal; on a
// signal the call returns with the box still up (the process is about to end).
void show_message_box(const char *text, const char *caption, MessageIcon icon);

// What shows a box: SDL_ShowSimpleMessageBox's signature and result. Tests
// put a box that never closes here; a runner other than SDL's is used on any
// video driver.
typedef int (*MessageBoxRunner)(uint32_t flags, const char *caption, const char *text);
extern MessageBoxRunner message_box_runner;

extern volatile sig_atomic_t quit_signal;   // 0, or the last quit signal caught
void install_quit_signals();
// The exit status for a quit signal: 128 + its number.
int quit_signal_status(int signal_number);

// The quit request. Needs SDL's event subsystem (SDL_Init(SDL_INIT_VIDEO)).
// The event carries code, which becomes the process exit code.
void post_quit_message(int code);
// The SDL event type of the quit request, registered on first use.
uint32_t quit_event_type();
