// author.h -- author mode: jump, pause, loop, fly, record, preview and save a camera path in the running show
//
// Started with `demo_dove --author [--entry N | --at SECONDS]`. Without
// --author nothing here runs and the show is exactly the show.
//
// Call order (the main loop does this):
//   author_start(entry, at) once, after create_display (start-up done, clock at 0):
//                           saves the start state, takes over the clock's tick
//                           source and lands on the time `at` (s) when it is
//                           0 or more, else on the first frame of `entry`
//                           (entry 0 when negative)
//   each frame turn, after the buffer swap:
//     draw = author_before_frame()    keys, clock, live reload, loop; false while paused
//     if draw: freefly_update(), run_frame()
//     author_after_frame(draw)        the paused picture and the overlay
//
// Landing. Every jump (start, Page Down / Page Up, the loop, Space with a
// recording) goes back to the state saved at start-up and walks the show at
// author.walk_fps to the target with seek_walk, so it lands where a full run
// at that frame rate is. The state at the current entry's start is kept, so
// the loop and Space come back to it without walking again. The music is
// played from the landing time and the clock is set to it.
//
// The clock. The show's clock reads author.clock_ticks, taken once a turn;
// clock_zero is moved at each landing so that it reads the landing time. When
// the show's clock followed the music at author_start (sound_clock_active: the
// soundtrack plays), the ticks are the music's heard position (audio_ticks,
// sound.h), as in the show: after a landing the clock reads the landing time
// until the music from there is heard and then moves with it; paused, the
// music and the clock stand together; when the sound stalls on a busy
// machine, the picture waits for it. Without sound (--no-sound, a missing
// file), while the music is not in play (ran out, or a landing past its end)
// and when a test or tool keeps the clock, the ticks are author_wall's minus
// the time spent paused. A change of source keeps the show time going on
// from where it was.
//
// Keys (author mode only; each acts once per key-down message and takes its
// press with key_pressed, like the recorder's once keys):
//   P          pause / resume: clock, picture and music freeze together
//   Page Down  next entry       Page Up  previous entry
//   L          loop the current entry (on at start). While flying, L is the
//              free-fly camera's sink key and does not toggle the loop.
//   F          fly: path playback stops and the free-fly camera steers from
//              where the path left it; F again gives the camera back to the path
//   R          preview: the samples recorded so far play as the current
//              entry's path (Catmull-Rom, at the entry's speed), from the
//              entry's start, looping; R again ends it
//   W          write the recording as data/paths/path_NN.txt (NN the current
//              entry's path) in the source tree, as aim lines
//   H          help overlay       Tab  the one-line overlay (on at start)
//   Space      (the recorder's restart, with two samples or more) goes back
//              to the entry's start with the music, instead of restarting the clock
//
// Live reload. Every AUTHOR_POLL_MS the plan files data/paths/path_NN.txt of
// the source tree are looked at (size, change time, inode); when one has
// changed, every plan is read again with plan_read, the parser tools/pathtool
// uses, and each plan that reads replaces its path from the next frame on. A
// plan that does not read keeps the path that was playing; its error line is
// shown in the overlay and printed on standard error.
//
// The notice. One line under the status line says the last thing author mode
// had to say (a landing that ran past the show's end, a preview or W refused,
// a plan written, plans read again or not). author_notice() alone writes it.
//
// Failures never stop the show: W refuses with one line (overlay and standard
// error) when nothing is recorded, when the source tree is not there, or when
// the file cannot be written, and leaves any existing plan untouched.
#pragma once

#include <cstdint>

#include "camera/path.h"
#include "core/clock.h"

enum { AUTHOR_POLL_MS = 250, AUTHOR_TEXT_SIZE = 320, AUTHOR_PATH_SIZE = 512 };

// Author mode's virtual-key codes beside those of core/keys.h.
enum AuthorKey {
    VK_TAB = 9, VK_PRIOR = 33, VK_NEXT = 34,   // Tab, Page Up, Page Down
    VK_KEY_F = 'F', VK_KEY_H = 'H', VK_KEY_L = 'L', VK_KEY_P = 'P', VK_KEY_R = 'R', VK_KEY_W = 'W',
};

struct PlanStamp {
    bool exists;
    int64_t size;
    int64_t changed_ns;   // last status change, ns
    uint64_t inode;
};

struct AuthorState {
    bool on;                  // author mode is running
    bool paused;              // P
    bool looping;             // L
    bool flying;              // F
    bool previewing;          // R
    bool overlay;             // Tab
    bool help;                // H
    bool grab_paused_frame;   // the frame being drawn is the one shown while paused
    double walk_fps;          // frame rate of the walks; 30 unless set before author_start
    double walk_preroll;      // s drawn in full before a landing; 0.5
    bool music_clock;         // the clock follows the music (sound_clock_active at author_start)
    bool on_music;            // clock_ticks came from the music, not from the wall
    uint32_t clock_ticks;     // what the show's clock reads this turn, ms (music or wall ticks)
    uint32_t paused_ms;       // wall ms spent paused, kept off the wall clock
    uint32_t paused_since;    // wall ms at the pause
    int entry;                // the entry worked on: the landing's, then the frame's; -1 before a frame
    int mark_entry;           // entry whose start state is saved in SEEK_MARK; -1 none
    int64_t mark_tick_ms;     // its landing time, ms
    double last_jump_ms;      // wall time the last jump took
    double last_jump_cpu_ms;  // CPU time of the main thread in the last jump
    double last_reload_cpu_ms;   // CPU time of the main thread in the last reload of the plans
    int jumps;                // jumps done
    char source_dir[AUTHOR_PATH_SIZE];   // the source tree; "" when unknown
    uint32_t next_poll_ms;    // wall ms of the next look at the plans
    PlanStamp stamps[CAMERA_PATH_COUNT];
    int reloads;              // times the plans were read again
    int plan_errors;          // plans that did not read in the last reload
    uint32_t last_reload_ms;  // wall ms of the last reload
    char notice[AUTHOR_TEXT_SIZE];   // the notice line; written by author_notice only
    bool notice_is_error;
};
extern AuthorState author;
// Wall-clock milliseconds for polling, and for the clock when it does not
// follow the music; SDL_GetTicks unless a test says otherwise.
extern TickSource author_wall;

// The source tree the build came from, compiled in.
const char *author_default_source_dir();

void author_start(int entry, float at);
// Gives the clock (to the music's, or to author_wall) and the frame driver
// back; the show then plays on from the time it showed.
void author_stop();

bool author_before_frame();
void author_after_frame(bool drawn);

// Sets the notice line from a printf format, cut to AUTHOR_TEXT_SIZE. kind
// holds flags: NOTICE_ERROR shows it as an error, NOTICE_ECHO also prints it
// on standard error as "demo_dove: <text>"; 0 shows it plainly.
enum { NOTICE_ERROR = 1, NOTICE_ECHO = 2 };
void author_notice(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// CPU time of the calling thread, ms.
double author_thread_cpu_ms();

// The pieces, for tests and the keys above.
// The first clock time (ms) at which an entry is current in a full run.
int64_t author_entry_start_ms(int entry);
void author_jump_to_entry(int entry);
void author_jump_to_time(int64_t tick_ms);
void author_set_pause(bool paused);
void author_set_preview(bool on);
void author_set_fly(bool on);
// Writes the recording as the plan of path_index; 1 on success, else 0 with
// the notice saying why.
int author_write_plan(int path_index);
// Looks at the plans now (ignoring AUTHOR_POLL_MS); returns true when they were read again.
bool author_poll_plans(uint32_t now_ms);
// The one overlay line, as drawn.
void author_overlay_text(char *out, int size);
// Handles the author keys in key_table, as author_before_frame does.
void author_keys();
// The entry the keys act on: the one landed on, or the one the last frame drew.
int author_current_entry();
// Takes this turn's reading of the running clock into author.clock_ticks (the
// music's heard position or the wall's, see above).
void author_clock_turn();
// Takes the plan files' present state as the one the running paths come from;
// paths read from plans before it play no more.
void author_plans_start();
// The path read from a plan for a slot, or null while that plan has not been read.
const CameraPath *author_plan_path(int slot);
// Makes the texture that holds the paused frame at the picture's size (GL
// state left as found). After the picture's size changes the next grab makes
// it again at the new size: a user's action, never a per-frame cost.
void author_overlay_start();
