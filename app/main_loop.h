// main_loop.h -- the life of the show: open the display, interleave events and frames, close
//
// demo_main() catches the quit signals, checks for a real display
// (open_video), makes the folder holding the content the working folder
// (app/content.h; none: exit 1), opens the display (which runs start-up), runs main_loop() and
// tears everything down. main_loop() handles one waiting event per turn; a
// turn that finds the queue empty ends the show if Escape is held, otherwise
// presents the previous frame (present_frame: the picture scaled into the
// window, then the swap), runs freefly_update() and then run_frame().
// F11 and Alt+Enter toggle fullscreen and never reach the key table. There
// is no frame pacing. The loop ends on the quit request (its code is the
// result: 0 after the last entry, 1 after a failed start-up), on a close
// request from the desktop or Ctrl+C (0), on Escape (0), or on SIGHUP,
// SIGQUIT or SIGTERM (128 + the signal's number).
//
// Exit statuses of demo_main: 0 the show ended (last entry, Escape, window
// closed, Ctrl+C); 1 it could not start (no display, no content, a texture,
// the palette or the sound output failed, the display mode was refused);
// 128 + n after signal n (SIGHUP 129, SIGQUIT 131, SIGTERM 143). Every way
// out runs the teardown that puts the desktop's mode and cursor back.
#pragma once

struct LoopState {
    int events;   // events handled
    int swaps;    // frames presented
    int frames;   // frames drawn by run_frame
};
extern LoopState loop_state;   // counts since the program started

int main_loop();
// The process entry: returns the exit status above.
int demo_main();
