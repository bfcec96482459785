// test_warm_up.cpp -- the start-up warm-up draws every scene yet leaves the show's state as it found it
#include <gtest/gtest.h>

#include <cstring>

#include "app/startup.h"
#include "render/render_state.h"
#include "core/frame.h"
#include "core/gl.h"
#include "render/fire.h"
#include "render/intro.h"
#include "app/warm_up.h"
#include "support/gl_env.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

// Fire, intro, timeline, frame time and clear colour are all given values the scenes would change,
// then compared after warm_up_scenes.
TEST(WarmUp, LeavesTheFireTheIntroTheTimelineAndTheGlAsItFoundThem)
{
    gl_context_open();
    fire_build_tables();
    init_gl_defaults();
    // An uneven state the scenes would change.
    fire = FireState{};
    fire.grids[1][1234] = 77;
    fire.step_count = 7;
    fire.phase = 13;
    fire.palette_index = 5;
    fire.palette_time = 2.5f;
    intro_title = {41.5f, 3};
    timeline = TimelineState{};
    frame_times.entry_time = 0.25f;
    timeline.shake_amount = 0.5f;
    scene_clear_colour[0] = 0.1f, scene_clear_colour[1] = 0.2f, scene_clear_colour[2] = 0.3f;
    static FireState before;
    // The whole fire state is saved, so the memcmp below catches any change at all, such as a
    // single step of the simulation.
    before = fire;

    warm_up_scenes();

    EXPECT_EQ(memcmp(&fire, &before, sizeof fire), 0) << "the fire took a step";
    EXPECT_EQ(intro_title.start, 41.5f);
    EXPECT_EQ(intro_title.index, 3);
    // sync_index was 0 before the warm-up as well, so the warm-up must put back the entry it was
    // on.
    EXPECT_EQ(timeline.sync_index, 0);
    EXPECT_EQ(frame_times.entry_time, 0.25f);
    EXPECT_EQ(timeline.shake_amount, 0.5f);
    EXPECT_EQ(scene_clear_colour[2], 0.3f);

    // The GL state must match what init_gl_defaults set: no scissor test, no depth test and no
    // blending, culling on, front face GL_CW and texture unit 0 active.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "the intro's flash turned culling off";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint front = 0, active = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
}
