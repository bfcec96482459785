// timeline.h -- the sync table, the effect windows and the frame driver
//
// The show is a fixed script of SYNC_ENTRY_COUNT entries, each a camera path,
// a post-layer mask, the absolute time at which it ends and a scene function.
//
// Call order: timeline_start() once at start-up, then run_frame() once per
// frame from the main loop. run_frame reads the clock twice (frame_times,
// core/frame.h), leaves at most one entry per frame when the clock has passed
// its end time (posting the quit request after the last entry and finishing
// that frame on entry 0), plays the entry's camera path, shakes the camera
// inside open shake windows, draws the scene once (spline path) or twice into
// RT_VIEW_A / RT_VIEW_B (cross-fade path), composites the post layers and
// draws white flashes inside flash windows. Nothing in it fails.
//
// Times are seconds in floats; end times are absolute positions in the music.
#pragma once

#include <cstdint>

#include "camera/path.h"
#include "timeline/scene_pass.h"

struct SyncEntry {
    int32_t path_index;      // index into camera_paths; low 8 bits used
    uint32_t effect_flags;   // bit i draws post layer i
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

extern const SyncEntry sync_table[SYNC_ENTRY_COUNT];   // the last entry ends at SHOW_SECONDS
extern const EffectWindow effect_windows[EFFECT_WINDOW_COUNT];

// Every scene function the script uses, with its name as written in the
// script, for tools and overlays that label entries.
struct SceneName {
    SceneFn scene;
    const char *name;   // e.g. "scene_fire"
};
enum { SCENE_COUNT = 10 };
extern const SceneName scene_names[SCENE_COUNT];
// The name of an entry's scene function, "scene_?" for one not in scene_names.
const char *scene_name(int entry_index);

// The frame driver's own record. The times it reads from the clock each frame
// go to frame_times (core/frame.h), where the scenes read them.
struct TimelineState {
    int32_t sync_index;    // current entry
    float entry_start;     // s, clock reading at which the current entry began
    float shake_amount;    // current shake strength, grows 0.02 per frame and open window
    // Post-layer bits the driver has added to each entry's own mask:
    // POST_MASK_CROSSFADE from the first frame the entry drew a cross-fade
    // path on, for good.
    uint32_t added_flags[SYNC_ENTRY_COUNT];
};
extern TimelineState timeline;   // all 0 at start

// Holds on the frame driver. All off (the state at load) in a show run, where
// run_frame plays exactly the compiled-in script.
struct TimelineHold {
    // Author mode: path playback skipped: camera[0] keeps what the free-fly
    // step gives it (only its orientation is refreshed), the scene is drawn as
    // for a spline path, and shakes show on this frame's picture without
    // staying in the camera.
    bool camera_free;
    // Author mode: run-time stand-ins for compiled-in paths, by path index;
    // null plays the compiled-in path. The samples must outlive their use here.
    const CameraPath *paths[CAMERA_PATH_COUNT];
    // Author mode: the recorder's restart (restart_entry_clock) is asked for
    // here instead of restarting the clock; author mode takes it to the
    // entry's start, music included.
    bool restart_by_author;
    bool restart_asked;
    // Another script of SYNC_ENTRY_COUNT entries played in place of
    // sync_table (its own scenes or times); null plays sync_table.
    const SyncEntry *script;
};
extern TimelineHold timeline_hold;

// Puts the frame driver's restart into the recorder (entry_restart,
// camera/freefly.h). Once, before the first frame.
void timeline_start();
void run_frame();

// The entry the driver plays at an index: sync_table's, or the held script's.
const SyncEntry &timeline_entry(int entry_index);
// The path an entry plays: its stand-in when author mode has set one, else
// the compiled-in path named by the entry's path_index.
const CameraPath &timeline_path(int entry_index);
// The path position run_frame plays for an entry at a time in that entry.
float path_position(int entry_index, float entry_time);
// The flash alpha of a window at time t: 0 at start, 1 in the middle, 0 at end.
float flash_alpha(const EffectWindow &window, float t);

// Watch the current entry again from its start (the recorder's Space): the
// demo clock restarts and entry_time becomes the fresh clock reading; the
// entry index and the time the entry began are kept, so entry_time runs
// negative until the clock passes that time again. With
// timeline_hold.restart_by_author only restart_asked is set.
void restart_entry_clock();

// The pieces of run_frame, for tests.
// The scene of an entry for its path's kind: one scene pass to the screen for
// a spline path; for a cross-fade path both cameras into RT_VIEW_A /
// RT_VIEW_B, POST_MASK_CROSSFADE added to the entry's added_flags, layer
// brightnesses from the camera weights, and the screen cleared black.
void draw_entry_scene(const CameraPath &path, int entry_index);
void draw_flash_quad(float red, float green, float blue, float alpha);
