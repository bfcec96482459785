// seek.cpp -- the walk to a show time and the saved states it starts from
#include "timeline/seek.h"

#include <cmath>

#include "core/clock.h"
#include "core/frame.h"
#include "core/gl.h"
#include "timeline/carried.h"
#include "timeline/timeline.h"

SeekState seek = {-1, 0, {false, false}, {-1, -1}, 0};

static CarriedState saved_states[2];

static uint32_t read_walk_ticks() { return seek.walk_ticks; }

// Runs op (glPushMatrix or glPopMatrix) on the projection and the modelview
// stack; the matrix mode stays as it was.
static void on_matrix_stacks(void (*op)())
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    op();
    glMatrixMode(GL_MODELVIEW);
    op();
    glMatrixMode(static_cast<GLenum>(mode));
}

// One level on each of GL's stacks per saved slot.
static void gl_push_state()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    on_matrix_stacks(glPushMatrix);
}

static void gl_pop_state()
{
    on_matrix_stacks(glPopMatrix);
    glPopClientAttrib();
    glPopAttrib();
}

// Room on the projection stack, the shallowest GL has, for one saved state
// more and for one level that author mode's overlay pushes above it.
static bool gl_stacks_have_room()
{
    GLint depth = 0, most = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &most);
    return depth + 2 <= most;
}

static void drop_mark()
{
    if (seek.saved[SEEK_MARK])
        gl_pop_state();
    seek.saved[SEEK_MARK] = false;
}

bool seek_save(SeekSlot slot)
{
    bool free = slot == SEEK_START ? !seek.saved[SEEK_START] : seek.saved[SEEK_START] && !seek.saved[SEEK_MARK];
    if (!free || !gl_stacks_have_room())
        return false;
    carried_save(saved_states[slot]);
    gl_push_state();
    seek.saved[slot] = true;
    seek.saved_tick_ms[slot] = seek.last_tick_ms;
    return true;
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
    carried_restore(saved_states[slot]);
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
