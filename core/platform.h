// platform.h -- message boxes and the quit request, over SDL
//
// SDL2's event queue is the show's message queue: post_quit_message() pushes
// a quit event behind the events already waiting, so the main loop takes it
// only after handling them. Window, context and display mode live in
// display.h, keys in keys.h, sound in sound.h, ticks in core/clock.h.
//
// Message boxes block until dismissed. Where no box can be shown (SDL's
// offscreen or dummy video driver, no display server) the message goes to
// standard error as "<caption>: <text>" instead, so headless runs never hang.
#pragma once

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

// Shows a box with no owner window and a single OK button.
void show_message_box(const char *text, const char *caption, MessageIcon icon);

// The quit request. Needs SDL's event subsystem (SDL_Init(SDL_INIT_VIDEO)).
// The event carries code, which becomes the process exit code.
void post_quit_message(int code);
// The SDL event type of the quit request, registered on first use.
uint32_t quit_event_type();
