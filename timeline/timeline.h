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

void run_frame();
// Step 5 of run_frame: one scene pass to the screen for a spline path; for a
// cross-fade path both cameras into RT_VIEW_A / RT_VIEW_B, POST_MASK_CROSSFADE set in
// the entry, layer brightnesses from the weights, and the screen cleared black.
void draw_entry_scene(const CameraPath &path, SyncEntry &entry);
void draw_flash_quad(float red, float green, float blue, float alpha);

// The flash alpha of a window at time t: 0 at start, 1 in the middle, 0 at end.
float flash_alpha(const EffectWindow &window, float t);
// The path position run_frame plays for an entry at a time in that entry.
float path_position(int entry_index, float entry_time);
