// seek.cpp -- the walk to a show time and the saved states it starts from
#include "timeline/seek.h"

#include <cmath>
#include <cstring>

#include "camera/camera.h"
#include "core/clock.h"
#include "core/frame.h"
#include "core/gl.h"
#include "core/random.h"
#include "render/fire.h"
#include "render/intro.h"
#include "render/post.h"
#include "timeline/timeline.h"

SeekState seek = {-1, 0, {false, false}, {-1, -1}, 0};

// Everything a frame carries to the next, outside GL.
struct CarriedState {
    TimelineState timeline;
    FrameTimes frame_times;
    uint32_t random_state;
    CameraState camera[2];
    FireState fire;
    IntroTitle intro_title;
    float scene_clear_colour[3];
    PostLayer post_layers[POST_LAYER_COUNT];
    uint32_t effect_flags[SYNC_ENTRY_COUNT];
    float projection[16];
    float modelview[16];
};

static CarriedState saved_states[2];

static uint32_t read_walk_ticks() { return seek.walk_ticks; }

static void save_carried(CarriedState &s)
{
    s.timeline = timeline;
    s.frame_times = frame_times;
    s.random_state = random_state;
    memcpy(s.camera, camera, sizeof s.camera);
    s.fire = fire;
    s.intro_title = intro_title;
    memcpy(s.scene_clear_colour, scene_clear_colour, sizeof s.scene_clear_colour);
    memcpy(s.post_layers, post_layers, sizeof s.post_layers);
    for (int i = 0; i < SYNC_ENTRY_COUNT; i++)
        s.effect_flags[i] = sync_table[i].effect_flags;
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
}

static void restore_carried(const CarriedState &s)
{
    timeline = s.timeline;
    frame_times = s.frame_times;
    random_state = s.random_state;
    memcpy(camera, s.camera, sizeof s.camera);
    fire = s.fire;
    intro_title = s.intro_title;
    memcpy(scene_clear_colour, s.scene_clear_colour, sizeof scene_clear_colour);
    memcpy(post_layers, s.post_layers, sizeof post_layers);
    for (int i = 0; i < SYNC_ENTRY_COUNT; i++)
        sync_table[i].effect_flags = s.effect_flags[i];
}

// GL's own state goes on its attribute stacks, one level per slot; the
// matrices (which those stacks leave out) are loaded back by hand after the
// pop, since the pop restores the matrix mode.
static void gl_push_state()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}

static void gl_pop_state()
{
    glPopClientAttrib();
    glPopAttrib();
}

static void gl_load_matrices(const CarriedState &s)
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(s.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(s.modelview);
    glMatrixMode(static_cast<GLenum>(mode));
}

static void drop_mark()
{
    if (seek.saved[SEEK_MARK])
        gl_pop_state();
    seek.saved[SEEK_MARK] = false;
}

void seek_save(SeekSlot slot)
{
    if (slot == SEEK_START) {
        drop_mark();
        if (seek.saved[SEEK_START])
            gl_pop_state();
    } else {
        drop_mark();
    }
    save_carried(saved_states[slot]);
    gl_push_state();
    seek.saved[slot] = true;
    seek.saved_tick_ms[slot] = seek.last_tick_ms;
}

bool seek_restore(SeekSlot slot)
{
    if (!seek.saved[slot])
        return false;
    if (slot == SEEK_START)
        drop_mark();
    // Popping gives the saved GL state back; pushing it again keeps it saved.
    gl_pop_state();
    gl_push_state();
    restore_carried(saved_states[slot]);
    gl_load_matrices(saved_states[slot]);
    seek.last_tick_ms = seek.saved_tick_ms[slot];
    return true;
}

bool seek_walk_frame(int64_t tick_ms, bool scenes_on)
{
    TickSource previous = clock_source();
    seek.walk_ticks = clock_zero + static_cast<uint32_t>(tick_ms);
    clock_set_source(read_walk_ticks);
    if (!scenes_on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        scene_pixels_unseen = true;
    }
    int before = timeline.sync_index;
    run_frame();
    scene_pixels_unseen = false;
    if (!scenes_on)
        glDisable(GL_SCISSOR_TEST);
    clock_set_source(previous);
    seek.last_tick_ms = tick_ms;
    // run_frame posts the quit request exactly when it leaves the last entry.
    return !(before == SYNC_ENTRY_COUNT - 1 && timeline.sync_index == 0);
}

bool seek_walk(int64_t shot_ms, double fps, double preroll)
{
    int64_t preroll_ms = llround(preroll * 1000.0);
    int64_t j = static_cast<int64_t>(std::ceil(static_cast<double>(shot_ms - seek.last_tick_ms) * fps / 1000.0)) + 1;
    seek.walk_frames = 0;
    for (; j >= 1; j--) {
        int64_t t = shot_ms - llround(static_cast<double>(j) * 1000.0 / fps);
        if (t <= seek.last_tick_ms || t < 0)
            continue;
        seek.walk_frames++;
        if (!seek_walk_frame(t, shot_ms - t <= preroll_ms))
            return false;
    }
    return true;
}
