// test_timeline.cpp -- the frame driver: entries, quit request, path positions, shakes, flashes
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/gl.h"
#include "core/platform.h"
#include "camera/camera.h"
#include "camera/path.h"
#include "render/post.h"
#include "support/gl_env.h"
#include "support/script.h"
#include "core/clock.h"
#include "timeline/timeline.h"
#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "text/credits.h"

namespace {

// counting_scene adds one to the slot of whichever entry timeline.sync_index names when it is
// called, so the counts show which entries were drawn and how often.
int scene_calls[SYNC_ENTRY_COUNT];
void counting_scene() { scene_calls[timeline.sync_index]++; }

class Timeline : public ::testing::Test {
protected:
    TestScript script;
    // Every entry draws counting_scene. The timeline is reset, ticks start from 0 and the clock is
    // restarted, so a frame_at time is a time on the clock. Quit requests left by earlier tests
    // are removed.
    void SetUp() override
    {
        gl_context_open();
        for (int i = 0; i < SYNC_ENTRY_COUNT; i++) {
            script.entries[i].scene = counting_scene;
            scene_calls[i] = 0;
        }
        timeline = {};
        set_virtual_ticks(0);
        clock_start();
        drain_quit_requests();
    }
    static int drain_quit_requests()
    {
        SDL_PumpEvents();
        return SDL_FlushEventsCount();
    }
    // Removes up to 64 pending quit events and returns how many there were; an SDL error (a
    // negative count) reads as 0.
    static int SDL_FlushEventsCount()
    {
        SDL_Event events[64];
        int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, quit_event_type(), quit_event_type());
        return n < 0 ? 0 : n;
    }
    // Seconds are rounded to whole milliseconds: 2.001 becomes 2001 ticks.
    static void frame_at(double seconds)
    {
        set_virtual_ticks(static_cast<uint32_t>(seconds * 1000.0 + 0.5));
        run_frame();
    }
};

TEST_F(Timeline, EndTimeItselfIsStillInside)
{
    // A clock reading exactly equal to the end time: ticks are whole ms, so
    // use an entry whose end time is a float that a tick count reaches exactly.
    script.entries[0].end_time = 2.0f;    // 2000 ticks * 0.001f rounds to 2.0f exactly
    // At 2000 ticks the clock reads exactly 2.0f, equal to entry 0's end, and entry 0 is still
    // current. One tick later the driver moves to entry 1 with entry_time 0.
    frame_at(2.0);
    EXPECT_EQ(frame_times.absolute_time, 2.0f);
    EXPECT_EQ(timeline.sync_index, 0);
    frame_at(2.001);
    EXPECT_EQ(timeline.sync_index, 1);
    EXPECT_EQ(frame_times.entry_time, 0.0f);
}

TEST_F(Timeline, ALongStallLeavesOneEntryPerFrame)
{
    frame_at(0.0);
    ASSERT_EQ(timeline.sync_index, 0);
    for (int frame = 1; frame <= 5; frame++) {
        // The clock jumps past the end of entry 10, yet each frame moves on by one entry only.
        // Every entry passed over is drawn once, with entry_time 0.
        frame_at(100.0);                        // past entries 0..10 (end 97.70)
        EXPECT_EQ(timeline.sync_index, frame);
        EXPECT_EQ(scene_calls[frame], 1) << "skipped entries are shown for one frame";
        EXPECT_EQ(frame_times.entry_time, 0.0f);
    }
    // entry_start is the first clock reading of the frame that entered the entry
    EXPECT_NEAR(timeline.entry_start, 100.0f, 1e-3);
}

TEST_F(Timeline, LeavingTheLastEntryPostsOneQuitAndDrawsEntryZero)
{
    // Starting from entry 86, the frame at 319.0 is still inside it. The frame at 319.45 has
    // passed its end: the index wraps to 0, that frame is drawn with entry 0's scene, and exactly
    // one quit request is posted.
    timeline.sync_index = 86;
    frame_at(319.0);
    EXPECT_EQ(drain_quit_requests(), 0);
    EXPECT_EQ(timeline.sync_index, 86);
    frame_at(319.45);
    EXPECT_EQ(timeline.sync_index, 0);
    EXPECT_EQ(scene_calls[0], 1) << "the frame that posts the quit is drawn with entry 0";
    EXPECT_EQ(frame_times.entry_time, 0.0f);
    EXPECT_EQ(drain_quit_requests(), 1);
}

TEST_F(Timeline, PathPositionsOfTheFirstEntryAndTheOthers)
{
    // Paths of 15, 7 and 2 samples held in for paths 0, 13 and 4 (entries 0,
    // 24 and 2), whatever the plans hold.
    static const float values[15 * 3] = {};
    // Each count is one less than the number of samples: n14 stands for a path of 15 samples.
    static const int n14 = 14, n6 = 6, n1 = 1;
    const CameraPath p14 = {PATH_SPLINE, &n14, values, values, values};
    const CameraPath p6 = {PATH_SPLINE, &n6, values, values, values};
    const CameraPath p1 = {PATH_SPLINE, &n1, values, values, values};
    timeline_hold.paths[0] = &p14;
    timeline_hold.paths[13] = &p6;
    timeline_hold.paths[4] = &p1;
    // Entry 0 is at 8 halfway through its 59.16 s and at n + 1 = 15 at its end.
    EXPECT_NEAR(path_position(0, 29.58f), 8.0f, 1e-5);       // n 14, end 59.16
    EXPECT_NEAR(path_position(24, 5.94f), 6.007f, 1e-3);     // n 6, end 128.12
    EXPECT_EQ(path_position(5, 0.0f), 1.0f);                 // a new entry starts at sample 0
    EXPECT_NEAR(path_position(0, 59.16f), 15.0f, 1e-5);      // entry 0 reaches n + 1 at its end
    EXPECT_NEAR(path_position(2, 3.79f), 2.0f, 1e-2);        // n 1, end 68.24: passes n + 1 here
    // The held paths point at locals of this test, so they are cleared before those go out of
    // scope.
    timeline_hold.paths[0] = timeline_hold.paths[13] = timeline_hold.paths[4] = nullptr;
}

TEST_F(Timeline, ShakeStrengthGrowsPerFrameAndCarriesOverBetweenWindows)
{
    // Entry 11 runs from 97.70 to 108.82 s. At 98.0 no window is open. Each frame inside window 4
    // adds 0.02, so after two frames the amount is 0.04. Between windows the amount is kept, and
    // window 5 adds to it rather than starting over.
    timeline.sync_index = 11;                  // 97.70 .. 108.82
    frame_at(98.0);
    EXPECT_EQ(timeline.shake_amount, 0.0f);
    frame_at(98.7);                            // window 4
    EXPECT_FLOAT_EQ(timeline.shake_amount, 0.02f);
    frame_at(98.8);
    EXPECT_FLOAT_EQ(timeline.shake_amount, 0.04f);
    frame_at(99.9);                            // between windows: kept
    EXPECT_FLOAT_EQ(timeline.shake_amount, 0.04f);
    frame_at(100.5);                           // window 5 goes on from there
    EXPECT_FLOAT_EQ(timeline.shake_amount, 0.06f);
}

TEST_F(Timeline, OverlappingShakeWindowsGrowTwicePerFrame)
{
    // With the amount preset to 1, a frame inside both windows 8 and 11 adds 0.02 twice, giving
    // 1.04. A frame in window 11 alone adds one step, giving 1.06. The clock may go back within
    // one entry.
    timeline.sync_index = 63;                  // 240.54 .. 247.25
    timeline.shake_amount = 1.0f;
    frame_at(246.5);                           // windows 8 and 11
    EXPECT_NEAR(timeline.shake_amount, 1.04f, 1e-6);
    frame_at(245.0);                           // window 11 alone
    EXPECT_NEAR(timeline.shake_amount, 1.06f, 1e-6);
}

TEST(FlashAlpha, RisesToOneAtTheMiddleAndFallsBack)
{
    // A 2-second window: alpha rises linearly from 0 at 10 s to 1 at 11 s, then falls back to 0 at
    // 12 s, so 10.5 s gives 0.5.
    const EffectWindow window = {10.0f, 12.0f, WINDOW_FLASH};
    const struct { float t, alpha; } cases[] = {{10.0f, 0.0f}, {10.5f, 0.5f}, {11.0f, 1.0f}, {11.5f, 0.5f}, {12.0f, 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(flash_alpha(window, c.t), c.alpha) << "t " << c.t;
}

TEST(FlashQuad, BlendsItsColourOverTheWholeScreen)
{
    gl_context_open();
    glViewport(0, 0, 1024, 768);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // White at alpha 0.5 over blue gives red 0.5*255, about 128, and blue 0.5*255 + 0.5*255 = 255.
    // The quad is left with blending and depth test on and culling off.
    draw_flash_quad(1.0f, 1.0f, 1.0f, 0.5f);
    for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 384}}) {
        Rgba p = read_pixel(x, y);
        EXPECT_NEAR(p.r, 128, 2);
        EXPECT_NEAR(p.b, 255, 1);
    }
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(Timeline, CrossFadeDrawsBothCamerasIntoTheTargetsOverBlack)
{
    // No path of the table is a cross-fade path; drive the driver's scene step
    // with one made here.
    static const int last = 1;
    static const float pos[] = {0, 0, 0, 0, 0, 0};
    static const float ang[] = {0, 0, 0, 0, 0, 0};
    static const float fov[] = {53.13f, 53.13f};
    // A cross-fade path with two samples (last is 1), made here with every position and angle
    // zero.
    const CameraPath crossfade = {PATH_CROSSFADE, &last, pos, ang, fov};
    camera[0].weight = 0.25f;
    camera[1].weight = 0.75f;
    timeline.sync_index = 3;
    // The scene is drawn once for each camera, so entry 3 counts 2. Layers 10 and 12 take camera
    // 0's weight and layers 11 and 13 take camera 1's. The screen under the layers must be black,
    // and render target RT_VIEW_B is 512 texels wide.
    draw_entry_scene(crossfade, 3);
    EXPECT_EQ(scene_calls[3], 2);
    EXPECT_EQ(timeline.added_flags[3], 0x3000u);
    EXPECT_EQ(post_layers[12].brightness, 0.25f);
    EXPECT_EQ(post_layers[13].brightness, 0.75f);
    EXPECT_EQ(post_layers[10].brightness, 0.25f);
    EXPECT_EQ(post_layers[11].brightness, 0.75f);
    Rgba p = read_pixel(700, 600);
    EXPECT_EQ(p.r + p.g + p.b, 0) << "the screen is cleared black under the layers";
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, RT_VIEW_B);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 512);
    // Puts the layers back to layer 10 at full brightness and the others at 0.
    post_layers[10].brightness = 1.0f;
    post_layers[11].brightness = post_layers[12].brightness = post_layers[13].brightness = 0.0f;
}

TEST_F(Timeline, ASplinePathDrawsStraightToTheScreen)
{
    // Layer 10 is set to half brightness so the test shows that a spline path puts it back to full
    // and adds no flags.
    post_layers[10].brightness = 0.5f;
    draw_entry_scene(camera_paths[0], 0);
    EXPECT_EQ(scene_calls[0], 1);
    EXPECT_EQ(timeline.added_flags[0], 0u);
    EXPECT_EQ(post_layers[10].brightness, 1.0f);
}

} // namespace

// Each entry's scene must appear in scene_names exactly once. The four scenes listed below must
// carry their own function names, and no two names may share one function.
TEST(SceneNames, NameEveryScriptedSceneOnceByItsFunctionName)
{
    // Every entry's scene has exactly one name, and that name is the function's.
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        int found = 0;
        for (const SceneName &known : scene_names)
            found += known.scene == sync_table[e].scene;
        EXPECT_EQ(found, 1) << "entry " << e;
    }
    struct { SceneFn scene; const char *name; } cases[] = {
        {scene_intro, "scene_intro"}, {scene_lattice, "scene_lattice"},
        {scene_fire, "scene_fire"},   {scene_credits, "scene_credits"},
    };
    for (const auto &c : cases) {
        const char *name = nullptr;
        for (const SceneName &known : scene_names)
            if (known.scene == c.scene)
                name = known.name;
        ASSERT_NE(name, nullptr) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    for (int a = 0; a < SCENE_COUNT; a++)
        for (int b = a + 1; b < SCENE_COUNT; b++)
            EXPECT_NE(scene_names[a].scene, scene_names[b].scene) << scene_names[a].name;
}
