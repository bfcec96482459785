// timeline.cpp -- the frame driver: entries, camera path, shakes, scene passes, post layers, flashes
#include "timeline/timeline.h"

#include "camera/camera.h"
#include "camera/freefly.h"
#include "core/clock.h"
#include "core/gl.h"
#include "core/platform.h"
#include "render/post.h"

TimelineState timeline = {};
TimelineHold timeline_hold = {};

// Entry 0 spreads its path over the whole entry: n samples over end_time
// seconds from time 0. Every later entry plays its path this many times as
// fast, n samples over end_time / 18 s. Since end_time is the entry's absolute
// end, not its length, a whole path lasts 3.3 s in an entry that ends at 60 s
// and 17.7 s in one that ends at 319 s; short entries cut their path off.
static const float PATH_SPEED_AFTER_INTRO = 18.0f;

// What the frame draws for a free camera: one pass, as for a spline path.
static const CameraPath free_camera_drawing = {PATH_SPLINE, nullptr, nullptr, nullptr, nullptr};

void timeline_start() { entry_restart = restart_entry_clock; }

const SyncEntry &timeline_entry(int entry_index)
{
    return timeline_hold.script != nullptr ? timeline_hold.script[entry_index] : sync_table[entry_index];
}

const char *scene_name(int entry_index)
{
    SceneFn scene = timeline_entry(entry_index).scene;
    for (const SceneName &known : scene_names) {
        if (known.scene == scene)
            return known.name;
    }
    return "scene_?";
}

const CameraPath &timeline_path(int entry_index)
{
    int index = timeline_entry(entry_index).path_index & 0xFF;
    if (index < CAMERA_PATH_COUNT && timeline_hold.paths[index] != nullptr)
        return *timeline_hold.paths[index];
    return camera_paths[index];
}

void restart_entry_clock()
{
    if (timeline_hold.restart_by_author) {
        timeline_hold.restart_asked = true;
        return;
    }
    clock_start();
    frame_times.entry_time = static_cast<float>(clock_seconds());
}

float path_position(int entry_index, float entry_time)
{
    const SyncEntry &entry = timeline_entry(entry_index);
    const CameraPath &path = timeline_path(entry_index);
    float n = static_cast<float>(*path.num_recs);
    float rate = n / entry.end_time;
    if (entry_index == 0)
        return rate * entry_time + 1.0f;
    float scaled = entry_time * PATH_SPEED_AFTER_INTRO;
    return scaled * rate + 1.0f;
}

float flash_alpha(const EffectWindow &window, float t)
{
    float half = (window.end - window.start) * 0.5f;
    float d = t - window.start;
    if (d < half)
        return d / half;
    return 1.0f - (d - half) / half;
}

static bool window_open(const EffectWindow &window, float t)
{
    return window.start <= t && t <= window.end;
}

void draw_entry_scene(const CameraPath &path, int entry_index)
{
    SceneFn scene = timeline_entry(entry_index).scene;
    if (path.kind == PATH_SPLINE) {
        camera_apply(camera[0]);
        scene_pass(scene, 0);
        post_layers[POST_LAYER_WHITE_A].brightness = 1.0f;
    } else if (path.kind == PATH_CROSSFADE) {
        camera_apply(camera[0]);
        scene_pass(scene, RT_VIEW_A);
        timeline.added_flags[entry_index] |= POST_MASK_CROSSFADE;
        camera_apply(camera[1]);
        scene_pass(scene, RT_VIEW_B);
        post_layers[POST_LAYER_VIEW_A].brightness = camera[0].weight;
        post_layers[POST_LAYER_VIEW_B].brightness = camera[1].weight;
        post_layers[POST_LAYER_WHITE_A].brightness = camera[0].weight;
        post_layers[POST_LAYER_WHITE_B].brightness = camera[1].weight;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // any other kind draws no scene this frame
}

void run_frame()
{
    // 1. Timing: two clock readings, the first for the entry, the second absolute.
    frame_times.entry_time = static_cast<float>(clock_seconds() - timeline.entry_start);
    frame_times.absolute_time = static_cast<float>(clock_seconds());

    // 2. Advance by at most one entry per frame.
    if (frame_times.absolute_time > timeline_entry(timeline.sync_index).end_time) {
        timeline.sync_index += 1;
        timeline.entry_start = timeline.entry_start + frame_times.entry_time;
        frame_times.entry_time = 0.0f;
        if (timeline.sync_index >= SYNC_ENTRY_COUNT) {
            post_quit_message(0);
            timeline.sync_index = 0;
        }
    }

    // 3. Camera path.
    const SyncEntry &entry = timeline_entry(timeline.sync_index);
    const CameraPath &path = timeline_path(timeline.sync_index);
    CameraState steered = camera[0];
    if (timeline_hold.camera_free)
        quat_from_euler(camera[0].angles, camera[0].orientation);
    else
        camera_path_play(path, path_position(timeline.sync_index, frame_times.entry_time));

    // 4. Shakes, in window order; the strength grows per frame and open window.
    for (const EffectWindow &window : effect_windows) {
        if (!window_open(window, frame_times.absolute_time))
            continue;
        if (window.kind == WINDOW_SHAKE) {
            timeline.shake_amount = timeline.shake_amount + 0.02f;
            camera_shake(camera[0], timeline.shake_amount);
        } else {
            timeline.shake_amount = 0.0f;
        }
    }

    // 5. Scene: straight to the screen, or both cameras into the render targets.
    draw_entry_scene(timeline_hold.camera_free ? free_camera_drawing : path, timeline.sync_index);
    if (timeline_hold.camera_free) {
        camera[0] = steered;   // the shake was for this picture only
        quat_from_euler(camera[0].angles, camera[0].orientation);
    }

    // 6. Post layers of the entry.
    draw_post_layers(post_layers, entry.effect_flags | timeline.added_flags[timeline.sync_index]);

    // 7. White flashes inside open flash windows.
    for (const EffectWindow &window : effect_windows) {
        if (window.kind == WINDOW_FLASH && window_open(window, frame_times.absolute_time))
            draw_flash_quad(1.0f, 1.0f, 1.0f, flash_alpha(window, frame_times.absolute_time));
    }
}

void draw_flash_quad(float red, float green, float blue, float alpha)
{
    gl_ortho_2d();
    glLoadIdentity();

    gl_texture_units_off();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    glColor4f(red, green, blue, alpha);
    glDisable(GL_CULL_FACE);

    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 1.0f);
    glVertex3f(1.0f, -1.0f, 1.0f);
    glVertex3f(1.0f, 1.0f, 1.0f);
    glVertex3f(-1.0f, 1.0f, 1.0f);
    glEnd();

    glEnable(GL_DEPTH_TEST);
}
