// test_author.cpp -- author mode: plans written and read back, live reload, its keys, landings that match the capture tool, its clock
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "author/author.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "app/startup.h"
#include "camera/camera.h"
#include "camera/freefly.h"
#include "camera/keyframes.h"
#include "camera/path.h"
#include "camera/plan.h"
#include "core/clock.h"
#include "core/gl.h"
#include "core/keys.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "timeline/seek.h"
#include "timeline/timeline.h"
#include "tools/capture/capture.h"

namespace fs = std::filesystem;

namespace {

uint32_t wall_ms = 0;
uint32_t read_wall() { return wall_ms; }

// A recording with samples that differ in every value, sign and magnitude.
void record_fixture()
{
    recorder = Recorder{};
    const float rows[4][7] = {
        {-220.584717f, 324.177246f, -46.599434f, 5.086379f, 0.0f, -6.867990f, 61.130005f},
        {70.8082047f, -115.955643f, 0.0012345f, 4.71238898f, -0.0349f, -29.5123456f, 53.13f},
        {0.0f, 5.0f, -10.0f, 3.42038298f, 1.734f, 3.2299981f, 174.125f},
        {1234.5678f, -0.000001f, 11.0f, 7.3999996f, -3.264f, 0.5f, 5.1300001f},
    };
    for (int k = 0; k < 4; k++) {
        recorder.num_recs = k;
        for (int c = 0; c < 3; c++) {
            recorder.rec_campos[k][c] = rows[k][c];
            recorder.rec_camang[k][c] = rows[k][3 + c];
        }
        recorder.rec_cam_fov[k] = rows[k][6];
    }
}

// A source tree with the show's own 29 plans in data/paths.
struct PlanTree {
    TempDir dir;
    std::string paths;
    PlanTree()
    {
        paths = dir.path + "/data/paths";
        fs::create_directories(paths);
        for (const auto &entry : fs::directory_iterator(std::string(DOVE_SOURCE_DIR) + "/data/paths"))
            fs::copy_file(entry.path(), paths + "/" + entry.path().filename().string());
    }
    std::string plan(int index) const
    {
        char name[32];
        snprintf(name, sizeof name, "/path_%02d.txt", index);
        return paths + name;
    }
};

std::string all_but_first_line(const std::string &text) { return text.substr(text.find('\n') + 1); }

class AuthorPlans : public ::testing::Test {
protected:
    PlanTree tree;
    void SetUp() override
    {
        author = {};
        timeline_hold = {};
        snprintf(author.source_dir, sizeof author.source_dir, "%s", tree.dir.path.c_str());
        author_plans_start();
        record_fixture();
    }
    void TearDown() override { timeline_hold = {}; }
};

TEST_F(AuthorPlans, WrittenPlanReadsBackAsTheRecordedSamplesAndPathtoolMakesTheRecordersHeader)
{
    ASSERT_EQ(author_write_plan(9), 1) << author.notice;
    EXPECT_FALSE(file_exists(tree.plan(9) + ".tmp"));

    // The plan gives back every recorded float bit for bit.
    static PathPlan plan;
    ASSERT_EQ(plan_read(tree.plan(9).c_str(), &plan), 1) << plan.error;
    ASSERT_EQ(plan.count, 4);
    for (int k = 0; k < 4; k++) {
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(plan.campos[k][c], recorder.rec_campos[k][c]) << "sample " << k << " position " << c;
            EXPECT_EQ(plan.camang[k][c], recorder.rec_camang[k][c]) << "sample " << k << " angle " << c;
        }
        EXPECT_EQ(plan.cam_fov[k], recorder.rec_cam_fov[k]) << "sample " << k;
    }

    // pathtool turns it into exactly the declarations S writes into keyframes.h.
    std::string header = tree.dir.file("path_09.h");
    std::string command = std::string(PATHTOOL_EXE) + " " + tree.plan(9) + " 00 " + header;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string recorded = tree.dir.file("keyframes.h");
    ASSERT_EQ(keyframes_write_file(recorded.c_str(), nullptr, "00", recorder.num_recs, recorder.rec_campos,
                                   recorder.rec_camang, recorder.rec_cam_fov), 1);
    EXPECT_EQ(all_but_first_line(read_text(header)), read_text(recorded));
}

TEST_F(AuthorPlans, WriteRefusesWithoutARecordingOrASourceTreeAndLeavesThePlanAlone)
{
    const std::string before = read_text(tree.plan(4));
    struct Case {
        const char *what;
        int num_recs;
        bool tree_there;
        const char *notice_part;
    } cases[] = {
        {"empty recording", -1, true, "nothing recorded"},
        {"no source tree", 3, false, "no source tree"},
    };
    for (const Case &c : cases) {
        record_fixture();
        recorder.num_recs = c.num_recs;
        std::string dir = c.tree_there ? tree.dir.path : tree.dir.path + "/nowhere";
        snprintf(author.source_dir, sizeof author.source_dir, "%s", dir.c_str());
        EXPECT_EQ(author_write_plan(4), 0) << c.what;
        EXPECT_TRUE(author.notice_is_error) << c.what;
        EXPECT_NE(strstr(author.notice, c.notice_part), nullptr) << c.what << ": " << author.notice;
        EXPECT_EQ(read_text(tree.plan(4)), before) << c.what;
        EXPECT_FALSE(file_exists(tree.plan(4) + ".tmp")) << c.what;
    }
}

// The sample the path plays at position 1 (its first) and n + 1 (its last).
CameraState played(int slot, float position)
{
    int entry = -1;
    for (int i = 0; i < SYNC_ENTRY_COUNT && entry < 0; i++) {
        if ((sync_table[i].path_index & 0xFF) == slot)
            entry = i;
    }
    camera[0] = {};
    camera_path_play(timeline_path(entry), position);
    return camera[0];
}

TEST_F(AuthorPlans, AChangedPlanReplacesItsPathAndABadOneKeepsTheOldPath)
{
    wall_ms = 1000;
    EXPECT_FALSE(author_poll_plans(wall_ms));   // nothing changed since the start
    EXPECT_EQ(timeline_hold.paths[5], nullptr);

    write_text(tree.plan(5), "# two samples\naim 1 2 3  4.5 0 -1  60\naim -7 8 -9  4.5 0.25 -2  90\n");
    wall_ms += AUTHOR_POLL_MS;
    ASSERT_TRUE(author_poll_plans(wall_ms));
    ASSERT_NE(timeline_hold.paths[5], nullptr);
    EXPECT_EQ(*timeline_hold.paths[5]->num_recs, 1);
    CameraState last = played(5, 2.0f);
    EXPECT_EQ(last.position.x, 7.0f);
    EXPECT_EQ(last.position.y, -8.0f);
    EXPECT_EQ(last.angles.y, 0.25f);
    EXPECT_EQ(last.fov, 90.0f);

    // Path 12 begins with path 11's samples: a change to 11 reaches 12 too.
    write_text(tree.plan(11), "aim 10 20 30  4.7 0 0  70\n");
    wall_ms += AUTHOR_POLL_MS;
    ASSERT_TRUE(author_poll_plans(wall_ms));
    EXPECT_EQ(played(12, 1.0f).position.x, -10.0f);

    const CameraPath *kept = timeline_hold.paths[5];
    write_text(tree.plan(5), "aim 1 2 3  4.5 0 -1  60\n\naim 1 2\n");
    wall_ms += AUTHOR_POLL_MS;
    ASSERT_TRUE(author_poll_plans(wall_ms));
    EXPECT_EQ(timeline_hold.paths[5], kept);
    EXPECT_EQ(played(5, 2.0f).fov, 90.0f);   // still the two-sample path
    EXPECT_TRUE(author.notice_is_error);
    EXPECT_NE(strstr(author.notice, "path_05.txt:3: aim wants EX EY EZ AX AY AZ FOV"), nullptr) << author.notice;
    EXPECT_EQ(author.plan_errors, 1);

    // A new start (another source tree, or author mode again) takes none of
    // the plans read before it.
    author_plans_start();
    EXPECT_EQ(author_plan_path(5), nullptr);
    EXPECT_EQ(author_plan_path(11), nullptr);
}

TEST_F(AuthorPlans, APlanEditedOnDiskIsTakenInWithinOneSecond)
{
    author_wall = SDL_GetTicks;
    author.next_poll_ms = SDL_GetTicks() + AUTHOR_POLL_MS;   // as if a poll had just happened
    auto t0 = std::chrono::steady_clock::now();
    write_text(tree.plan(20), "aim 0 0 5  4.71 0 0  45\naim 0 0 6  4.71 0 0  45\naim 0 0 7  4.71 0 0  45\n");
    bool reloaded = false;
    while (!reloaded && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2)) {
        reloaded = author_poll_plans(SDL_GetTicks());   // what each frame does
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(reloaded);
    EXPECT_LT(ms, 1000.0);
    EXPECT_EQ(*timeline_hold.paths[20]->num_recs, 2);
    printf("plan change taken in after %.0f ms; reading the 29 plans took %.2f ms of CPU\n", ms,
           author.last_reload_cpu_ms);
}

// The show opened in this process, as author mode finds it after start-up.
class AuthorShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        static bool started = false;
        if (!started) {
            set_virtual_ticks(0);
            init_demo();
            started = true;
        }
        memset(key_table, 0, sizeof key_table);
        memset(key_presses, 0, sizeof key_presses);
        wall_ms = 5000;
        author_wall = read_wall;
        author = {};
        author.source_dir[0] = '\0';
    }
    void start_at(int entry)
    {
        snprintf(author.source_dir, sizeof author.source_dir, "/nonexistent");
        author.walk_fps = 2.0;   // the walks of these tests: the capture's rate below
        author_start(entry, -1.0f);
    }
    // One turn of the main loop without the swap; returns whether a frame was drawn.
    bool turn()
    {
        bool draw = author_before_frame();
        if (draw) {
            freefly_update();
            run_frame();
        }
        author_after_frame(draw);
        return draw;
    }
};

float clock_time_at(int64_t ms) { return static_cast<float>(static_cast<double>(ms) * static_cast<double>(0.001f)); }

std::vector<uint8_t> back_buffer_rgb()
{
    glFinish();
    std::vector<uint8_t> rgba = read_back_buffer(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT);
    Image image;
    std::vector<uint8_t> rgb(static_cast<size_t>(DESIGN_WIDTH) * DESIGN_HEIGHT * 3);
    for (size_t i = 0; i < static_cast<size_t>(DESIGN_WIDTH) * DESIGN_HEIGHT; i++)
        memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    flip_rows(rgb.data(), DESIGN_WIDTH, DESIGN_HEIGHT, &image);
    return image.rgb;
}

// The capture tool's frame k of a 2 fps capture from tick_ms (walked there at
// 2 fps with half a second drawn in full).
std::vector<uint8_t> captured_frame(int64_t tick_ms, const std::string &dir, int k = 0, double fps = 2.0,
                                    double preroll = 0.5)
{
    char args[200];
    snprintf(args, sizeof args, " --fps %g --preroll %g --start %.3f --end %.3f --frames ", fps, preroll,
             tick_ms / 1000.0, tick_ms / 1000.0 + (k + 1) / fps);
    std::string command = std::string(CAPTURE_EXE) + " --run-dir " + DOVE_RUN_DIR + args + dir + " --quiet";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Image image;
    std::string error;
    char name[40];
    snprintf(name, sizeof name, "/frame_%06d.png", k);
    EXPECT_TRUE(png_read(dir + name, &image, &error)) << error;
    return image.rgb;
}

size_t differing_bytes(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    if (a.size() != b.size())
        return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i++)
        n += a[i] != b[i];
    return n;
}

TEST_F(AuthorShow, LandingsPauseAndLoopDrawTheCapturedPicture)
{
    const int entry = 21;   // a fire entry: the simulation carries from frame to frame
    start_at(entry);
    author.overlay = false;
    const int64_t start_ms = author_entry_start_ms(entry);
    TempDir dir;
    const std::vector<uint8_t> expected = captured_frame(start_ms, dir.path);

    // Landed on the entry's first frame.
    ASSERT_TRUE(turn());
    EXPECT_EQ(timeline.sync_index, entry);
    EXPECT_EQ(frame_times.entry_time, 0.0f);
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u) << "landing";

    // Away and back again: the rewind leaves nothing of the detour.
    key_event(VK_NEXT, true);
    turn();
    EXPECT_EQ(timeline.sync_index, entry + 1);
    key_event(VK_PRIOR, true);
    ASSERT_TRUE(turn());
    EXPECT_EQ(timeline.sync_index, entry);
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u) << "back from the next entry";

    // Past the entry's end the loop brings the same first frame back.
    float end = sync_table[entry].end_time;
    wall_ms += static_cast<uint32_t>((end - frame_times.absolute_time) * 1000.0f) + 40;
    ASSERT_TRUE(turn());
    EXPECT_EQ(timeline.sync_index, entry);
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u) << "looped";

    // Pausing in a landing turn keeps that frame; the held turns show it and draw nothing.
    key_event(VK_PRIOR, true);   // to entry 20 ...
    turn();
    key_event(VK_NEXT, true);    // ... and back, pausing in the landing turn
    key_event(VK_KEY_P, true);
    ASSERT_TRUE(turn());
    EXPECT_TRUE(author.paused);
    float frozen = frame_times.absolute_time;
    wall_ms += 3000;
    glClearColor(0.2f, 0.9f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);   // what a swap may leave
    EXPECT_FALSE(turn());
    EXPECT_EQ(static_cast<float>(clock_seconds()), frozen);
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u) << "paused";

    key_event(VK_KEY_P, true);
    ASSERT_TRUE(turn());
    EXPECT_FALSE(author.paused);
    EXPECT_EQ(frame_times.absolute_time, frozen);   // the paused seconds never reach the clock
    wall_ms += 100;
    ASSERT_TRUE(turn());
    EXPECT_NEAR(frame_times.absolute_time - frozen, 0.1f, 0.0015f);
    author_stop();
}

TEST_F(AuthorShow, AWalkThroughFireEntriesLeavesWhatDrawingThemInFullLeaves)
{
    // Entry 31 is the next fire after entries 20..23: its picture shows the
    // simulation those entries advanced. The capture draws every frame from
    // 110 s on in full (heads, figures, cars, fire, lattices); author mode
    // walks them unseen.
    const int entry = 31;
    const int64_t start_ms = author_entry_start_ms(entry);
    TempDir dir;
    const std::vector<uint8_t> expected = captured_frame(start_ms, dir.path, 0, 5.0, (start_ms - 110000) / 1000.0);
    author.walk_fps = 5.0;
    snprintf(author.source_dir, sizeof author.source_dir, "/nonexistent");
    author_start(entry, -1.0f);
    author.overlay = false;
    ASSERT_TRUE(turn());
    EXPECT_EQ(timeline.sync_index, entry);
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u);
    author_stop();
}

TEST_F(AuthorShow, KeysActOncePerPressThroughTheKeyTable)
{
    start_at(3);
    struct Case {
        int key;
        bool AuthorState::*flag;
        bool after_one_press;
    } cases[] = {
        {VK_KEY_P, &AuthorState::paused, true},   {VK_KEY_L, &AuthorState::looping, false},
        {VK_KEY_F, &AuthorState::flying, true},   {VK_KEY_H, &AuthorState::help, true},
        {VK_TAB, &AuthorState::overlay, false},
    };
    for (const Case &c : cases) {
        key_event(c.key, true);
        author_keys();
        EXPECT_EQ(author.*c.flag, c.after_one_press) << "key " << c.key;
        EXPECT_EQ(key_presses[c.key], 0u) << "key " << c.key << " is taken";
        author_keys();   // no second key-down message: nothing more happens
        EXPECT_EQ(author.*c.flag, c.after_one_press) << "key " << c.key;
        key_event(c.key, true);
        author_keys();
        EXPECT_EQ(author.*c.flag, !c.after_one_press) << "key " << c.key << " again";
    }

    // A press released before the turn still acts, once.
    key_event(VK_KEY_H, true);
    key_event(VK_KEY_H, false);
    author_keys();
    author_keys();
    EXPECT_TRUE(author.help);
    author.help = false;

    // While flying, L is the free camera's sink key and leaves the loop alone.
    author_set_fly(true);
    EXPECT_TRUE(timeline_hold.camera_free);
    bool looping = author.looping;
    float z = camera[0].position.z;
    key_event(VK_KEY_L, true);
    author_keys();
    EXPECT_EQ(author.looping, looping);
    freefly_update();
    EXPECT_EQ(key_table[VK_KEY_L], 1u);   // held: a steering key
    EXPECT_FLOAT_EQ(camera[0].position.z, z + 0.15f);
    author_set_fly(false);
    EXPECT_FALSE(timeline_hold.camera_free);
    author_stop();
}

TEST_F(AuthorShow, FlyingKeepsTheSteeredCameraAndPreviewPlaysTheRecordingAsTheEntrysPath)
{
    start_at(4);   // path 4, two samples
    turn();
    CameraState from_path = camera[0];
    author_set_fly(true);
    key_table[VK_UP] = 1;
    turn();
    turn();
    key_table[VK_UP] = 0;
    // Two frames forward from where the path left the camera, no path playback.
    EXPECT_NEAR(camera[0].position.y, from_path.position.y - 2 * 0.15f * std::cos(from_path.angles.z), 1e-4);
    EXPECT_NEAR(camera[0].position.x, from_path.position.x - 2 * 0.15f * std::sin(from_path.angles.z), 1e-4);

    record_fixture();
    author_set_preview(true);
    EXPECT_FALSE(author.flying);
    EXPECT_FALSE(timeline_hold.camera_free);
    turn();   // the entry's first frame: sample 0 of the recording
    EXPECT_EQ(frame_times.entry_time, 0.0f);
    EXPECT_EQ(camera[0].position.x, recorder.rec_campos[0][0]);
    EXPECT_EQ(camera[0].fov, recorder.rec_cam_fov[0]);
    // At the entry's speed: position = entry_time * 18 * n / end_time + 1, n the recording's.
    float rate = 18.0f * 3.0f / sync_table[4].end_time;
    wall_ms += static_cast<uint32_t>(std::lround(2.0f / rate * 1000.0f));
    turn();
    EXPECT_NEAR(path_position(4, frame_times.entry_time), 3.0f, 0.01f);
    EXPECT_NEAR(camera[0].fov, recorder.rec_cam_fov[2], 1.0f);   // sample 2 sits at position 3
    author_set_preview(false);
    EXPECT_EQ(timeline_hold.paths[4], nullptr);   // no plan read: the compiled-in path again
    author_stop();
}

// The GL state a frame could inherit: enables, blending, textures, colour,
// matrices, viewport and scissor, as one list of numbers.
std::vector<float> gl_state()
{
    static const GLenum enables[] = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D,
                                     GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_FOG, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T};
    static const struct { GLenum name; int count; } values[] = {
        {GL_BLEND_SRC, 1}, {GL_BLEND_DST, 1}, {GL_TEXTURE_BINDING_2D, 1}, {GL_ACTIVE_TEXTURE, 1},
        {GL_MATRIX_MODE, 1}, {GL_CURRENT_COLOR, 4}, {GL_VIEWPORT, 4}, {GL_SCISSOR_BOX, 4},
        {GL_PROJECTION_MATRIX, 16}, {GL_MODELVIEW_MATRIX, 16}, {GL_TEXTURE_MATRIX, 16}, {GL_DEPTH_FUNC, 1},
        {GL_CULL_FACE_MODE, 1}, {GL_FRONT_FACE, 1}, {GL_POINT_SIZE, 1},
    };
    std::vector<float> out;
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        for (GLenum e : enables)
            out.push_back(glIsEnabled(e) ? 1.0f : 0.0f);
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        out.push_back(static_cast<float>(env));
    }
    for (const auto &v : values) {
        float buffer[16] = {};
        glGetFloatv(v.name, buffer);
        out.insert(out.end(), buffer, buffer + v.count);
    }
    return out;
}

TEST_F(AuthorShow, EveryLandingOnAnEntryDrawsTheSamePicture)
{
    // The first landing walks from the state start-up left; every later one
    // walks from that state restored (GL's matrices included, which Mesa
    // inverts by how they were built). Entry 26 is a lattice: chrome whose
    // sphere map shows a matrix that is a bit off.
    start_at(26);
    author.overlay = false;
    ASSERT_TRUE(turn());
    const std::vector<uint8_t> first = back_buffer_rgb();
    for (int again = 0; again < 2; again++) {
        author.mark_entry = -1;   // walk there again instead of going back to the kept entry start
        author_jump_to_entry(26);
        ASSERT_TRUE(turn());
        EXPECT_EQ(differing_bytes(back_buffer_rgb(), first), 0u) << "landing " << again + 2;
    }
    author_stop();
}

TEST_F(AuthorShow, SavedStatesAreTakenInOrderOnly)
{
    start_at(3);   // the start is kept from here on
    EXPECT_TRUE(seek.saved[SEEK_START]);
    EXPECT_FALSE(seek_save(SEEK_START)) << "the start is kept once";
    ASSERT_TRUE(seek_restore(SEEK_START));
    EXPECT_FALSE(seek.saved[SEEK_MARK]) << "restoring the start drops the mark";
    EXPECT_FALSE(seek_restore(SEEK_MARK));
    EXPECT_TRUE(seek_save(SEEK_MARK));
    EXPECT_FALSE(seek_save(SEEK_MARK)) << "one mark at a time";
    EXPECT_TRUE(seek_restore(SEEK_MARK));
    ASSERT_TRUE(seek_restore(SEEK_START));
    author.mark_entry = -1;
    author_stop();
}

TEST_F(AuthorShow, TheOverlayLeavesTheNextFrameAsTheShowDrawsIt)
{
    const int entry = 26;   // lattice, culling and blending of its own
    start_at(entry);
    author.overlay = true;
    author.help = true;
    const int64_t start_ms = author_entry_start_ms(entry);
    TempDir dir;
    const std::vector<uint8_t> expected = captured_frame(start_ms, dir.path, 1);

    // The landing frame, with the status line and the help over it.
    ASSERT_TRUE(author_before_frame());
    freefly_update();
    run_frame();
    const std::vector<float> before = gl_state();
    author_after_frame(true);
    EXPECT_EQ(gl_state(), before);
    std::vector<uint8_t> with_overlay = back_buffer_rgb();
    // Text in the status band at the bottom: white pixels.
    int white = 0;
    for (int y = DESIGN_HEIGHT - 40; y < DESIGN_HEIGHT; y++) {
        for (int x = 0; x < DESIGN_WIDTH; x++) {
            const uint8_t *p = &with_overlay[(static_cast<size_t>(y) * DESIGN_WIDTH + x) * 3];
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    }
    EXPECT_GT(white, 200);

    author.overlay = false;
    author.help = false;
    wall_ms += 500;   // the capture's next frame
    ASSERT_TRUE(turn());
    EXPECT_EQ(differing_bytes(back_buffer_rgb(), expected), 0u);
    author_stop();
}

TEST_F(AuthorShow, MusicPlaysFromTheLandingTimeAndPausesWithThePicture)
{
    ASSERT_TRUE(sound_loaded());
    struct Case {
        double seconds;
        bool paused;
        bool playing;
    } cases[] = {
        {160.25, false, true}, {0.0, false, true}, {3.5, true, true}, {400.0, false, false}, {-2.0, false, true},
    };
    for (const Case &c : cases) {
        sound_pause(c.paused);
        sound_seek(c.seconds);
        EXPECT_EQ(sound_music_playing(), c.playing) << c.seconds;
        if (!c.playing)
            continue;
        double from = c.seconds > 0.0 ? c.seconds : 0.0;
        // The count right after the seek: the landing time, to the sample.
        EXPECT_EQ(sound_mix_report().samples, std::llround(from * OUTPUT_RATE)) << c.seconds;
        EXPECT_EQ(sound_state.paused, c.paused) << c.seconds;
    }
    sound_pause(false);
    EXPECT_FALSE(sound_state.paused);
}

TEST_F(AuthorShow, SpaceWithARecordingGoesBackToTheEntrysStartWithTheMusic)
{
    start_at(9);
    turn();
    wall_ms += 1500;
    turn();
    EXPECT_NEAR(frame_times.entry_time, 1.5f, 0.002f);
    record_fixture();
    key_event(VK_SPACE, true);
    turn();   // the recorder asks, the frame is still drawn where it was
    EXPECT_EQ(key_presses[VK_SPACE], 0u);
    turn();   // then author mode lands on the entry's start
    EXPECT_EQ(timeline.sync_index, 9);
    EXPECT_EQ(frame_times.entry_time, 0.0f);
    EXPECT_EQ(frame_times.absolute_time, clock_time_at(author_entry_start_ms(9)));
    author_stop();
}

constexpr double RATE = static_cast<double>(OUTPUT_RATE);
constexpr double BUFFER_MS = 1000.0 * static_cast<double>(OUTPUT_BLOCK) / RATE;   // one block: the dummy's latency

// The show time author mode's clock reads this turn, ms.
uint32_t author_show_ms() { return author.clock_ticks - clock_zero; }

// Turns without drawing (author_before_frame only) for `ms` of real time, one
// every 20 ms: the show time never runs backwards. Returns the real time
// passed, ms.
double turns_for(int ms)
{
    int64_t started = monotonic_ns();
    uint32_t previous = author_show_ms();
    for (int i = 0; i < ms / 20; i++) {
        SDL_Delay(20);
        author_before_frame();
        EXPECT_GE(author_show_ms(), previous) << "turn " << i;
        previous = author_show_ms();
    }
    return (monotonic_ns() - started) * 1e-6;
}

// Author mode with the soundtrack on the clock, as in the show: the output is
// opened again and the music takes the clock from the wall. The wall the
// fixture holds still (wall_ms) is then only for polling; whatever moves the
// clock is the music.
class AuthorShowOnMusic : public AuthorShow {
protected:
    void SetUp() override
    {
        AuthorShow::SetUp();
        shutdown_sound();
        ASSERT_EQ(sound_init(), 0);
        sound_load("music/tarn_ost.mp3");
        ASSERT_TRUE(sound_loaded());
        clock_set_source(nullptr);
        sound_play();
        ASSERT_TRUE(sound_clock_active);
    }
    void TearDown() override
    {
        if (author.on)
            author_stop();
        // The show's clock off the music again, the music still playing: as
        // the other tests find it.
        sound_clock_active = false;
        set_virtual_ticks(0);
    }
};

// The sound's report once it has counted past `samples`, or its last after a second.
MixReport count_past(int64_t samples)
{
    int64_t until = monotonic_ns() + 1000000000;
    MixReport report = sound_mix_report();
    while (report.samples == samples && monotonic_ns() < until) {
        SDL_Delay(1);
        report = sound_mix_report();
    }
    return report;
}

TEST_F(AuthorShowOnMusic, AJumpLandsOnItsTimeAndTheClockMovesWithTheMusicEitherWay)
{
    start_at(3);
    ASSERT_TRUE(author.music_clock);
    const int64_t start_ms = author_entry_start_ms(3);
    EXPECT_EQ(author_show_ms(), static_cast<uint32_t>(start_ms));
    ASSERT_TRUE(turn());   // the landing frame: at the landing time, or the music's first ms after it
    EXPECT_GE(frame_times.absolute_time, clock_time_at(start_ms));
    EXPECT_LT(frame_times.absolute_time, clock_time_at(start_ms + 100));

    for (int64_t ms : {72000, 62500, 1000, 70250}) {
        author_jump_to_time(ms);
        EXPECT_EQ(author_show_ms(), static_cast<uint32_t>(ms));
        // The buffers mixed from the landing on are counted from its time, and
        // the clock reads it plus the music heard since (latency: one buffer).
        const int64_t at = std::llround(static_cast<double>(ms) / 1000.0 * RATE);
        MixReport report = count_past(at);
        ASSERT_GT(report.samples, at) << ms;
        EXPECT_EQ((report.samples - at) % OUTPUT_BLOCK, 0) << ms << ": " << report.samples - at;
        author_before_frame();
        int64_t since_ns = monotonic_ns() - report.time_ns;
        if (sound_mix_report().samples == report.samples && since_ns * 1e-6 < BUFFER_MS) {
            double heard = (report.samples - at - OUTPUT_BLOCK) * 1000.0 / RATE + since_ns * 1e-6;
            EXPECT_NEAR(author_show_ms(), ms + heard, 1.5) << ms;
        }

        double wall_ms = turns_for(600);
        double moved = author_show_ms() - static_cast<double>(ms);
        // The dummy output plays in real time, though a busy machine may starve it.
        EXPECT_GT(moved, 0.4 * wall_ms) << ms << ", wall " << wall_ms;
        EXPECT_LT(moved, wall_ms + BUFFER_MS) << ms << ", wall " << wall_ms;
        // What is heard is what was mixed, up to one buffer and an MP3 frame earlier.
        double mixed = static_cast<double>(sound_mix_report().samples) / RATE;
        double shown = author_show_ms() / 1000.0;
        EXPECT_LE(shown, mixed + 0.03) << ms;
        EXPECT_GE(shown, mixed - 2 * BUFFER_MS / 1000.0 - 0.03) << ms;
    }
}

TEST_F(AuthorShowOnMusic, PausedTheClockAndTheMusicsCountStandStillAndGoOnTogether)
{
    start_at(2);
    turn();
    turns_for(200);
    author_set_pause(true);
    const uint32_t frozen = author_show_ms();
    const int64_t samples = sound_mix_report().samples;
    turns_for(300);
    EXPECT_EQ(author_show_ms(), frozen);
    EXPECT_EQ(static_cast<float>(clock_seconds()), clock_time_at(frozen));
    EXPECT_LE(sound_mix_report().samples - samples, OUTPUT_BLOCK) << "at most the block the output was taking";

    // A landing while paused: the clock and the count are at its time, and wait there.
    author_jump_to_time(65000);
    turns_for(300);
    EXPECT_EQ(author_show_ms(), 65000u);
    EXPECT_EQ(sound_mix_report().samples, std::llround(65.0 * RATE));
    EXPECT_TRUE(sound_state.paused);

    author_set_pause(false);
    double wall_ms = turns_for(600);
    double moved = author_show_ms() - 65000.0;
    EXPECT_GT(moved, 0.4 * wall_ms) << "wall " << wall_ms;
    EXPECT_LT(moved, wall_ms + BUFFER_MS) << "wall " << wall_ms;
}

TEST_F(AuthorShowOnMusic, WithTheMusicOutOfPlayTheWallGoesOnFromWhereTheMusicLeftTheClock)
{
    start_at(2);
    turns_for(300);
    const uint32_t left = author_show_ms();
    sound_seek(sound_music_seconds() + 1.0);   // past the end: as when the music has run out
    ASSERT_FALSE(sound_music_playing());
    author_before_frame();
    EXPECT_EQ(author_show_ms(), left);
    wall_ms += 250;
    author_before_frame();
    EXPECT_EQ(author_show_ms(), left + 250);

    // A landing starts the music again, and the clock follows it.
    author_jump_to_time(64000);
    ASSERT_TRUE(sound_music_playing());
    double real_ms = turns_for(400);
    EXPECT_GT(author_show_ms(), 64000 + 0.4 * real_ms) << "wall " << real_ms;
}

// With --no-sound (or a missing file) nothing is loaded and the wall keeps time.
class AuthorShowSilent : public AuthorShow {
protected:
    void SetUp() override
    {
        AuthorShow::SetUp();
        shutdown_sound();
    }
    void TearDown() override
    {
        if (author.on)
            author_stop();
        ASSERT_EQ(sound_init(), 0);
        sound_load("music/tarn_ost.mp3");
        set_virtual_ticks(0);   // the music plays with the clock elsewhere, as the other tests find it
        sound_play();
    }
};

TEST_F(AuthorShowSilent, TheWallKeepsTheClock)
{
    ASSERT_FALSE(sound_loaded());
    start_at(2);
    EXPECT_FALSE(author.music_clock);
    author_jump_to_time(63000);
    turns_for(200);   // real time, the wall held still
    EXPECT_EQ(author_show_ms(), 63000u);
    wall_ms += 250;
    author_before_frame();
    EXPECT_EQ(author_show_ms(), 63250u);
}

}  // namespace
