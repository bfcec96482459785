// timeline.h -- the sync table, the effect windows and the frame driver
//
// The show is a fixed script of 87 entries. run_frame() is called once per
// frame by the main loop: it reads the clock twice, leaves at most one entry
// per frame when the clock has passed its end time (posting the quit request
// after entry 86 and finishing that frame on entry 0), plays the entry's
// camera path, shakes the camera inside open shake windows, draws the scene
// once (spline path) or twice into RT_VIEW_A / RT_VIEW_B (cross-fade path),
// composites the post layers and draws white flashes inside flash windows.
//
// Times are seconds in floats; end times are absolute positions in the music.
#pragma once

#include <cstdint>

#include "timeline/scene_pass.h"

struct SyncEntry {
    int32_t path_index;      // index into camera_paths; low 8 bits used
    uint32_t effect_flags;   // bit i draws post layer i; the driver may OR in POST_MASK_CROSSFADE
    float end_time;          // absolute show time, s, at which the entry ends
    SceneFn scene;
};

enum { WINDOW_SHAKE = 0, WINDOW_FLASH = 1 };

struct EffectWindow {
    float start;   // s, absolute, inclusive
    float end;     // s, absolute, inclusive
    int32_t kind;  // WINDOW_SHAKE or WINDOW_FLASH
};

enum { SYNC_ENTRY_COUNT = 87, EFFECT_WINDOW_COUNT = 16 };

extern SyncEntry sync_table[SYNC_ENTRY_COUNT];                 // writable: effect_flags

// Every scene function the script uses, with its name as written in the
// script, for tools that label entries.
struct SceneName {
    SceneFn scene;
    const char *name;   // e.g. "scene_fire"
};
enum { SCENE_COUNT = 10 };
extern const SceneName scene_names[SCENE_COUNT];
extern const EffectWindow effect_windows[EFFECT_WINDOW_COUNT];

// The frame driver's own record. The times it reads from the clock each frame
// go to frame_times (core/frame.h), where the scenes read them.
struct TimelineState {
    int32_t sync_index;    // current entry
    float entry_start;     // s, clock reading at which the current entry began
    float shake_amount;    // current shake strength, grows 0.02 per frame and open window
};
extern TimelineState timeline;   // all 0 at start

struct CameraPath;
enum { TIMELINE_PATH_SLOTS = 29 };   // one per compiled-in camera path

// Author mode's hold on the frame driver. All off (the state at load) in a
// show run, where run_frame plays exactly the compiled-in script.
struct TimelineHold {
    // Path playback skipped: camera[0] keeps what the free-fly step gives it
    // (only its orientation is refreshed), the scene is drawn as for a spline
    // path, and shakes show on this frame's picture without staying in the camera.
    bool camera_free;
    // Run-time stand-ins for compiled-in paths, by path index; null plays the
    // compiled-in path. The pointed-to samples must outlive their use here.
    const CameraPath *paths[TIMELINE_PATH_SLOTS];
    // Author mode: the recorder's restart (restart_entry_clock) is asked for
    // here instead of restarting the clock; author mode takes it to the
    // entry's start, music included.
    bool restart_by_author;
    bool restart_asked;
};
extern TimelineHold timeline_hold;

void run_frame();
// The path an entry plays: its stand-in when author mode has set one, else
// the compiled-in path named by the entry's path_index.
const CameraPath &timeline_path(int entry_index);
// Step 5 of run_frame: one scene pass to the screen for a spline path; for a
// cross-fade path both cameras into RT_VIEW_A / RT_VIEW_B, POST_MASK_CROSSFADE set in
// the entry, layer brightnesses from the weights, and the screen cleared black.
void draw_entry_scene(const CameraPath &path, SyncEntry &entry);
void draw_flash_quad(float red, float green, float blue, float alpha);

// The flash alpha of a window at time t: 0 at start, 1 in the middle, 0 at end.
float flash_alpha(const EffectWindow &window, float t);
// The path position run_frame plays for an entry at a time in that entry.
float path_position(int entry_index, float entry_time);
