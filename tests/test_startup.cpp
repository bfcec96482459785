// test_startup.cpp -- what start-up leaves behind, and a sound output that cannot start
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/gl.h"
#include "core/random.h"
#include "app/options.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "app/startup.h"
#include "image/texture.h"
#include "render/intro.h"
#include "camera/camera.h"
#include "render/mesh.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "core/clock.h"

namespace {

// Start-up runs with the tick counter held at 5000, so a clock zeroed at the end of init_demo must
// record clock_zero 5000 and read 0 seconds right after.
TEST(StartUp, LeavesTheGlDefaultsTablesAndTheClockAtZero)
{
    gl_context_open();
    set_virtual_ticks(5000);
    ASSERT_TRUE(init_demo());

    EXPECT_EQ(clock_zero, 5000u) << "the clock is zeroed last";
    EXPECT_EQ(clock_seconds(), 0.0);
    EXPECT_NE(image_buffer, nullptr);
    EXPECT_NE(work_buffer, nullptr);

    EXPECT_EQ(camera[0].angles.x, 4.71238f);
    EXPECT_EQ(camera[0].position.y, 5.0f);
    EXPECT_EQ(camera[0].position.z, -10.0f);
    EXPECT_EQ(camera[0].fov, 53.13f);

    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CW);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);

    // Each identity index table holds its own position at every slot; these slots are sampled
    // rather than the whole table.
    EXPECT_EQ(identity_indices_lattice[0], 0u);
    EXPECT_EQ(identity_indices_lattice[16523], 16523u);
    EXPECT_EQ(identity_indices_car[122066], 122066u);

    EXPECT_NEAR(intro_offset_x[0], -0.79448f, 1e-5) << "the offsets are the first draws after 23";

    // image_buffer must come back null here, because TextureSet's SetUp allocates the scratch
    // buffers again only when image_buffer is null.
    shutdown_sound();
    free_scratch_buffers();
    EXPECT_EQ(image_buffer, nullptr);
}

TEST(Sound, AMissingSoundtrackLeavesNoSampleAndPlaysNothing)
{
    // sound_init returns 0 when it succeeds; the rest of the test needs a working sound system.
    ASSERT_EQ(sound_init(), 0);
    // A path that does not exist must leave no sample behind, so the sound_play after it starts no
    // music and leaves sound_clock_active false.
    sound_load("no/such/file.mp3");
    EXPECT_FALSE(sound_loaded());
    sound_play();
    EXPECT_FALSE(sound_music_playing());
    EXPECT_FALSE(sound_clock_active);
    shutdown_sound();
}

TEST(Sound, AnOutputThatCannotStartPrintsItsCodeAndStopsStartUp)
{
    // In a child: the broken audio driver must not leak into the other tests.
    TempDir dir;
    std::string out = dir.file("stdout.txt");
    // The child's exit code says how far start-up got: 10 if init_demo succeeded, 3 if it failed
    // with the scratch buffers already allocated, 4 if it failed before them. The regex must match
    // what the child wrote to stderr.
    EXPECT_EXIT(
        {
            setenv("DEMO_DOVE_SOUND", "no-such-output", 1);
            freopen(out.c_str(), "w", stdout);
            gl_context_open();
            bool started = init_demo();
            bool buffers = image_buffer != nullptr;
            free_scratch_buffers();
            exit(started ? 10 : buffers ? 3 : 4);   // 3: start-up stopped at once, after the buffers
        },
        ::testing::ExitedWithCode(3), "--no-sound plays the show without sound");
    // The parent reads the child's redirected stdout after the exit: the output's error code
    // followed by a space and a newline, where either 1 or 2 is accepted.
    std::string printed = read_text(out);
    EXPECT_TRUE(printed == "1 \n" || printed == "2 \n") << "printed: '" << printed << "'";
}

TEST(Sound, NoSoundOpensNoOutputAndLoadsNothing)
{
    // With no_sound set, the output named in DEMO_DOVE_SOUND must never be opened. Exit codes 3 to
    // 6 name the first check that failed: start-up, an output kind other than OUTPUT_NONE, a
    // loaded sample, or clock_zero not at 5000. Exit code 0 means every check passed.
    EXPECT_EXIT(
        {
            setenv("DEMO_DOVE_SOUND", "no-such-output", 1);   // would fail if anything opened it
            show_options.no_sound = true;
            gl_context_open();
            set_virtual_ticks(5000);
            bool started = init_demo();
            int code = !started ? 3 : sound_state.output.kind != OUTPUT_NONE ? 4 : sound_loaded() ? 5
                     : clock_zero != 5000 ? 6 : 0;
            exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
