// main_loop.h -- the life of the show: open the display, interleave events and frames, close
//
// demo_main() opens the display (which runs start-up), runs main_loop() and
// tears everything down. main_loop() handles one waiting event per turn; a
// turn that finds the queue empty ends the show if Escape is held, otherwise
// presents the previous frame, runs freefly_update() and then run_frame().
// In author mode (--author) the turn goes through author_before_frame and
// author_after_frame (app/author.h), which may hold the frame while paused.
// There is no frame pacing. The loop ends on the quit request (its code is the
// result), on a close request from the desktop (0) or on Escape (0).
#pragma once

struct LoopState {
    int events;   // events handled
    int swaps;    // frames presented
    int frames;   // frames drawn by run_frame
};
extern LoopState loop_state;   // counts since the program started

int main_loop();
// The process entry: returns the exit code (1 when the display could not be opened).
int demo_main();
