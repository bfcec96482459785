// keys.h -- the keyboard table and the window procedure that keeps it
//
// key_table holds one 32-bit flag per Windows virtual-key code, 1 while the
// key is held: window_proc sets an entry on key-down (auto-repeat sets it
// again) and clears it on key-up. The free-fly camera's held keys read it.
//
// Presses are kept apart from it, so that none is lost: every key-down
// message (auto-repeat included) leaves a press in key_presses, and it stays
// there when the key is released before any frame has seen it. A key that
// acts once per press takes the press with key_pressed(); the main loop's
// Escape, the recorder's keys and author mode's keys do. After each frame the
// main loop calls keys_frame_done(), which drops the presses that nobody took
// of keys no longer held; a press of a key still held stays until it is taken
// or the key is released. So a press and its release between two frames act
// exactly once, in the next frame.
//
// Keys pressed while Alt is held, Alt itself and F10 are system keys and
// never reach the table.
// F11 and Alt+Enter toggle fullscreen: the main loop takes them before
// window_proc (is_fullscreen_toggle), so they never reach the table either.
#pragma once

#include <SDL.h>
#include <cstdint>

enum VirtualKey {
    VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27, VK_SPACE = 32,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46,
    VK_NUMPAD0 = 96,        // numpad digits 0..9 are 96..105
    VK_F1 = 112,            // F1..F12 are 112..123
};

typedef uint32_t KeyTable[256];
extern KeyTable key_table;     // 1 while held, 0 otherwise; all 0 at start
extern KeyTable key_presses;   // 1 while a key-down message waits to be taken; all 0 at start

// A key-down (down true) or key-up message for a virtual-key code, as
// window_proc hands it on: keeps key_table and key_presses.
void key_event(int vk, bool down);
// True once for each key-down message of vk: takes its press.
bool key_pressed(int vk);
// After a frame: drops the presses of keys released that nobody took.
void keys_frame_done();

// The Windows virtual-key code of an SDL key, or 0 for keys the show does not
// know. Letters map to 'A'..'Z' and digits to '0'..'9' like their codes.
int virtual_key_from_sdl(SDL_Keycode key);

// True for the events that belong to the fullscreen toggle: F11 pressed or
// released (any modifiers), Enter pressed with Alt held. *press is set for a
// first key-down, the moment to toggle (auto-repeat does not toggle again).
bool is_fullscreen_toggle(const SDL_Event &event, bool *press);

// Handles one event: key-down and key-up write key_table. Returns true when
// the event was a key event that it consumed.
bool window_proc(const SDL_Event &event);
