// keys.cpp -- SDL keys to Windows virtual-key codes, and the key table
#include "core/keys.h"

// Indexed directly by virtual-key code with no bounds check; virtual_key_from_sdl yields at most
// 123 (F12), so every code it hands on stays below 256.
KeyTable key_table = {};
KeyTable key_presses = {};

void key_event(int vk, bool down)
{
    // A release leaves key_presses alone, so a tap that begins and ends between two frames is
    // still taken by key_pressed in the next frame.
    key_table[vk] = down ? 1 : 0;
    if (down)
        key_presses[vk] = 1;
}

bool key_pressed(int vk)
{
    // Taking clears the flag, so only the first caller after each key-down sees true.
    if (key_presses[vk] == 0)
        return false;
    key_presses[vk] = 0;
    return true;
}

void keys_frame_done()
{
    // Only released keys lose an untaken press here; a key still held keeps its press until
    // key_pressed takes it.
    for (int vk = 0; vk < 256; vk++)
        if (key_table[vk] == 0)
            key_presses[vk] = 0;
}

int virtual_key_from_sdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // SDL numbers keypad 1..9 in a row with keypad 0 after them, hence keypad 0's own case below;
    // keypad 3 gives 96 + 1 + 2 = 99.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return key == SDLK_F10 ? 0 : VK_F1 + (key - SDLK_F1);   // F10 is a system key
    switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_PAUSE: return 19;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    default: return 0;   // Alt (a system key) and everything the show never reads
    }
}

bool window_proc(const SDL_Event &event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    int vk = virtual_key_from_sdl(event.key.keysym.sym);
    if (vk == 0)
        return true;
    if (event.type == SDL_KEYDOWN) {
        // With Alt held the key-down is dropped before key_event, so neither table sees it, yet
        // the event is still reported as consumed.
        if (event.key.keysym.mod & KMOD_ALT)
            return true;            // a system key press: never reaches the table
        key_event(vk, true);
    } else {
        key_event(vk, false);       // releasing is always safe, Alt or not
    }
    return true;
}

bool is_fullscreen_toggle(const SDL_Event &event, bool *press)
{
    *press = false;
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    SDL_Keycode key = event.key.keysym.sym;
    bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    // F11 counts on key-down and key-up, but Enter only on key-down with Alt, so an Enter release
    // is no toggle event and reaches window_proc as an ordinary key-up.
    bool toggle = key == SDLK_F11 || (enter && event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT));
    *press = toggle && event.type == SDL_KEYDOWN && event.key.repeat == 0;
    return toggle;
}
