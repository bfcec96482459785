// main_loop.h -- the life of the show: open the display, interleave events and frames, close
//
// demo_main() catches the quit signals, checks for a real display
// (open_video), makes the folder holding the content the working folder
// (app/content.h; none: exit 1), opens the display (which runs start-up),
// starts the frame pacing, runs main_loop() and tears everything down.
// main_loop() handles one waiting event per turn; a turn that finds the queue
// empty ends the show if Escape was pressed (its press taken, core/keys.h),
// otherwise presents the previous frame (present_frame: the picture scaled
// into the window, then the swap), waits until the next frame is due
// (pace_frame), runs freefly_update() and run_frame(), and then drops the
// presses nobody took of keys already released (keys_frame_done). In author
// mode (--author) the turn goes through author_before_frame and
// author_after_frame (author/author.h), which may hold the frame while paused;
// presses then wait for the next frame drawn. F11 and Alt+Enter toggle
// fullscreen and never reach the key table. The loop ends on the quit request
// (its code is the result: 0 after the last entry, 1 after a failed
// start-up), on a close request from the desktop or Ctrl+C (0), on Escape
// (0), or on SIGHUP, SIGQUIT or SIGTERM (128 + the signal's number).
//
// Exit statuses of demo_main: 0 the show ended (last entry, Escape, window
// closed, Ctrl+C); 1 it could not start (no display, no content, a texture,
// the palette or the sound output failed, the display mode was refused);
// 128 + n after signal n (SIGHUP 129, SIGQUIT 131, SIGTERM 143). Every way
// out runs the teardown that puts the desktop's mode and cursor back.
//
// Frame pacing keeps the renderer from taking every core (the sound's thread
// needs its share). pacing_start() asks for adaptive vsync, then plain vsync;
// when the display accepts neither, or its swaps turn out not to wait for the
// refresh (the first PACING_PROBE_FRAMES frames come faster than 3/4 of a
// refresh period), the loop is capped at the display's refresh rate by
// sleeping. --no-vsync leaves the loop uncapped, for benchmarks.
//
// The loop also measures how late a frame is seen against the clock it was
// drawn for (drawing, the swap, and half a frame's spacing) and tells the
// audio clock, which reads ahead by that much.
#pragma once

#include <cstdint>

struct LoopState {
    int events;   // events handled
    int swaps;    // frames presented
    int frames;   // frames drawn by run_frame
};
extern LoopState loop_state;   // counts since the program started

enum PacingMode { PACING_UNCAPPED = 0, PACING_ADAPTIVE_VSYNC, PACING_VSYNC, PACING_CAPPED };
enum { PACING_PROBE_FRAMES = 30 };

struct FramePacing {
    PacingMode mode;
    int64_t period_ns;        // one refresh of the display
    int64_t next_ns;          // capped: when the next frame is due
    int64_t probe_start_ns;   // vsync: when the probe's first frame was presented; -1 before
    int probe_frames;         // vsync: frames presented since then; the probe is over at PACING_PROBE_FRAMES
    int64_t drawn_ns;         // when the last frame began to be drawn; -1 before the first
    int64_t swapped_ns;       // when the last frame was swapped; -1 before the first
    int64_t lead_ns;          // how late a frame is seen against its clock, averaged; -1 before the first
};
extern FramePacing frame_pacing;

// The clock the pacing reads and sleeps by: the monotonic clock and a real
// sleep (clock_nanosleep to an absolute time) in the show; a test puts a
// simulated one here.
struct PacingClock {
    int64_t (*now_ns)();                       // ns, monotonic
    void (*sleep_until_ns)(int64_t when_ns);   // returns at when_ns or later
};
extern PacingClock pacing_clock;

// After the display is open. refresh_hz 0 means the display did not say (60 is assumed).
void pacing_start(bool no_vsync, int refresh_hz);
// Right after each swap: sleeps when capped, checks that vsync really waits.
void pace_frame();

int main_loop();
// The process entry: returns the exit status above.
int demo_main();
