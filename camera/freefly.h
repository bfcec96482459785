// freefly.h -- the free-fly camera and the keyframe recorder that writes keyframes.h
//
// freefly_update() runs once per frame, after the buffer swap and before
// run_frame. It reads the held keys in key_table and takes the presses of the
// once keys (key_pressed, core/keys.h); it steers camera[0], records and edits samples,
// restarts the clock on Space and writes "keyframes.h" on S.
//
// Keys (virtual-key codes), handled in this order within one step:
//   held: Shift (speed 0.6, else 0.15), Up/Down forward/back, Left/Right
//         sideways, U/J fov +-0.5, O/L up/down, Numpad 7/1 roll, Numpad 6/4
//         heading right/left, Numpad 8/2 tilt up/down (0.034 rad per frame)
//   once: Enter records camera[0] (ignored, its press left waiting, when full), Space
//         restarts the current entry through entry_restart (with at least
//         two samples),
//         Insert drops the last sample (not below empty), Delete empties the
//         recording, S writes keyframes.h.
// Steps are per frame, not scaled by frame time; nothing is clamped.
#pragma once

#include <climits>

enum { MAX_RECS = 500 };

// The recorder's whole state; `recorder = Recorder{}` is the state at load.
struct Recorder {
    int num_recs = -1;                      // index of the last sample; -1 = empty
    float rec_campos[MAX_RECS][3] = {};     // camera[0].position per sample
    float rec_camang[MAX_RECS][3] = {};     // camera[0].angles per sample, radians
    float rec_cam_fov[MAX_RECS] = {};       // camera[0].fov per sample, degrees
    float fly_speed = 0.15f;                // world units per frame; 0.15, 0.6 with Shift
    char started_from[PATH_MAX] = {};       // the folder the show was started from; "" unknown (set at start-up)
};
extern Recorder recorder;

// What Space calls to watch the current entry again from its start. The frame
// driver puts its restart here (timeline_start); while it is null Space only
// takes its key press.
typedef void (*EntryRestart)();
extern EntryRestart entry_restart;

void freefly_update();
// Writes the recording as "keyframes.h", replacing it whole (through a
// temporary file renamed over it), into the working folder -- or, when no
// file can be made there (a content folder installed for the whole system),
// into recorder.started_from or the user's data folder (keyframes_folder,
// camera/keyframes.h), with one line on standard error naming the file.
// Returns 1 on success. An empty recording writes nothing and leaves an
// existing file as it was; a file that cannot be written keeps the recording
// in memory. Both return 0 after one line on standard error.
int keyframes_write();
