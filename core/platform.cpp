// platform.cpp -- message boxes and the quit request on SDL2
#include "core/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

MessageBoxRecord last_message_box = {};

static bool can_show_boxes()
{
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
    if (can_show_boxes() && SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0)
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
