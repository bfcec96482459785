// test_freefly.cpp -- the free-fly keys, the recorder and the keyframes.h it writes
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/keys.h"
#include "camera/camera.h"
#include "camera/freefly.h"
#include "camera/path.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "core/clock.h"
#include "timeline/timeline.h"

namespace {

// Letter keys go by their uppercase character codes, which the tests use directly as indices into
// key_table and key_presses, beside the VK_ names.
enum { KEY_J = 'J', KEY_L = 'L', KEY_O = 'O', KEY_S = 'S', KEY_U = 'U' };

// Each test starts with no key held or waiting, an empty recorder, camera 0 at the start-up pose,
// and the working folder switched to a fresh temporary one, so every keyframes.h a test writes
// lands there.
class FreeFly : public ::testing::Test {
protected:
    TempDir dir;
    // Made in SetUp once dir has its path, and deleted first thing in TearDown, before dir itself
    // goes away with the fixture.
    ScopedChdir *inside = nullptr;

    void SetUp() override
    {
        // key_table holds the held flags and key_presses the counted presses; both are globals, so
        // a key left down or a press left waiting in one test would otherwise act in the next.
        memset(key_table, 0, sizeof key_table);
        memset(key_presses, 0, sizeof key_presses);
        // An empty recorder holds num_recs -1, because num_recs is the index of the last sample:
        // one sample gives 0 and two give 1, as the tests below expect.
        recorder = Recorder{};
        camera[0] = {};
        camera[0].angles = {4.71238f, 0.0f, 0.0f};   // the start-up camera
        camera[0].position = {0.0f, 5.0f, -10.0f};
        camera[0].fov = 53.13f;
        inside = new ScopedChdir(dir.path);
    }
    void TearDown() override
    {
        delete inside;
        // Cleared again because tests end with keys still held (press never releases) or with
        // presses left waiting on purpose, as the Enter-at-capacity test does.
        memset(key_table, 0, sizeof key_table);
        memset(key_presses, 0, sizeof key_presses);
    }

    // One key-down message, then one frame (a once key sees one press).
    void press(int key)
    {
        // key_event with true sets the key's held flag and counts one press; the key stays held
        // after this frame, so a steering key such as Up keeps acting on every later
        // freefly_update until release is called.
        key_event(key, true);
        freefly_update();
    }
    void release(int key) { key_event(key, false); }
};

// Two samples: the start-up camera, then the step with Up and Numpad 6 held. With heading 0, Up
// subtracts sin 0 x 0.15 = 0 from x and cos 0 x 0.15 = 0.15 from y, giving 4.85, and Numpad 6 adds
// 0.034 to angles.z. num_recs_00 is 1, the last index. The position array opens with "={" and the
// others with "= {", and the comparison is exact.
const char *const worked_example =
    "int\tnum_recs_00 = 1;\n"
    "\n"
    "float rec_campos_00[]={\n"
    "0.000000, 5.000000, -10.000000,\n"
    "0.000000, 4.850000, -10.000000\n"
    "};\n"
    "float rec_camang_00[] = {\n"
    "4.712380, 0.000000, 0.000000,\n"
    "4.712380, 0.000000, 0.034000\n"
    "};\n"
    "float rec_cam_fov_00[] = {\n"
    "53.130001,\n"
    "53.130001\n"
    "};\n";

} // namespace

TEST_F(FreeFly, WorkedExampleByteForByte)
{
    press(VK_RETURN);                  // the start-up camera
    key_table[VK_UP] = 1;              // one frame of Up, one press of Numpad 6, then Enter:
    key_table[VK_NUMPAD0 + 6] = 1;     // the step moves along the old heading and
    press(VK_RETURN);                  // records the result in the same step
    release(VK_UP);
    release(VK_NUMPAD0 + 6);
    press(KEY_S);
    // A successful write takes the S press.
    EXPECT_EQ(key_presses[KEY_S], 0u);
    EXPECT_EQ(read_text("keyframes.h"), worked_example);
    // The write goes through keyframes.h.tmp, as the unwritable-target test shows by blocking that
    // name; none may be left after a success.
    EXPECT_FALSE(file_exists("keyframes.h.tmp"));
}

TEST_F(FreeFly, DeleteTwoEntersAndSGiveTwoLinesPerArray)
{
    // Three samples, indices 0 to 2, all at the start-up pose.
    for (int k = 0; k < 3; k++)
        press(VK_RETURN);
    press(VK_DELETE);
    // Delete empties the whole recording in one press, where Insert drops only the last sample.
    EXPECT_EQ(recorder.num_recs, -1);
    press(VK_RETURN);
    camera[0].position.x = 2.5f;
    press(VK_RETURN);
    press(KEY_S);

    std::string text = read_text("keyframes.h");
    EXPECT_EQ(text.substr(0, text.find('\n')), "int\tnum_recs_00 = 1;");
    // Only the two samples made after Delete appear: the start-up one, then the one with x moved
    // to 2.5.
    EXPECT_NE(text.find("={\n0.000000, 5.000000, -10.000000,\n2.500000, 5.000000, -10.000000\n};\n"), std::string::npos);
    EXPECT_NE(text.find("= {\n4.712380, 0.000000, 0.000000,\n4.712380, 0.000000, 0.000000\n};\n"), std::string::npos);
    EXPECT_NE(text.find("= {\n53.130001,\n53.130001\n};\n"), std::string::npos);
}

TEST_F(FreeFly, SecondWriteReplacesTheFirst)
{
    press(VK_RETURN);
    press(KEY_S);
    std::string first = read_text("keyframes.h");
    press(VK_RETURN);
    press(KEY_S);
    std::string second = read_text("keyframes.h");
    // The second file holds two samples and the first only one, so they must differ.
    EXPECT_NE(first, second);
    EXPECT_EQ(second.rfind("int\t", 0), 0u);   // starts afresh, nothing appended
    EXPECT_EQ(second.find("int\t", 1), std::string::npos);
}

TEST_F(FreeFly, WrittenHeaderCompilesAndPlaysBack)
{
    // Negative components and fractional values exercise the signs and decimals of the printed
    // text.
    camera[0].position = {-12.5f, 3.25f, 40.0f};
    camera[0].angles = {5.1f, -0.25f, -2.0f};
    camera[0].fov = 61.5f;
    press(VK_RETURN);
    camera[0].position = {7.75f, -20.0f, 38.5f};
    camera[0].angles = {4.6f, 0.5f, 1.25f};
    camera[0].fov = 90.0f;
    press(VK_RETURN);
    // keyframes_write is called directly here; it returns 1 when the file is written.
    ASSERT_EQ(keyframes_write(), 1);

    // The header and a path record, compiled by the system C compiler.
    write_text("recorded.c",
               "#include \"keyframes.h\"\n"
               "struct CameraPath { unsigned char kind; const int *num_recs; const float *campos;\n"
               "                    const float *camang; const float *cam_fov; };\n"
               "const struct CameraPath recorded_path = {0, &num_recs_00, rec_campos_00, rec_camang_00,\n"
               "                                          rec_cam_fov_00};\n");
    // -Wall -Werror makes any warning the header draws fail the build; the shared object goes into
    // the temporary folder.
    std::string command = "cc -Wall -Werror -shared -fPIC -o \"" + dir.file("recorded.so") + "\" recorded.c";
    ASSERT_EQ(system(command.c_str()), 0) << command;

    // RTLD_NOW resolves every symbol at load, so an unresolved name fails here rather than at
    // first use.
    void *library = dlopen(dir.file("recorded.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The struct declared in recorded.c is read as CameraPath, so its field order and types must
    // match CameraPath's for this cast to give the right fields.
    const CameraPath *path = static_cast<const CameraPath *>(dlsym(library, "recorded_path"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path->num_recs, 1);

    for (int k = 0; k < 2; k++) {
        // Path position k + 1 plays sample k, so positions 1 and 2 land exactly on the two
        // recorded samples; every value except angles.x is compared exactly.
        camera_path_play(*path, static_cast<float>(k + 1));
        EXPECT_EQ(camera[0].position.x, recorder.rec_campos[k][0]) << "sample " << k;
        EXPECT_EQ(camera[0].position.y, recorder.rec_campos[k][1]) << "sample " << k;
        EXPECT_EQ(camera[0].position.z, recorder.rec_campos[k][2]) << "sample " << k;
        EXPECT_NEAR(camera[0].angles.x, recorder.rec_camang[k][0], 5e-7) << "sample " << k;   // six decimals
        EXPECT_EQ(camera[0].angles.y, recorder.rec_camang[k][1]) << "sample " << k;
        EXPECT_EQ(camera[0].angles.z, recorder.rec_camang[k][2]) << "sample " << k;
        EXPECT_EQ(camera[0].fov, recorder.rec_cam_fov[k]) << "sample " << k;
    }
    dlclose(library);
}

TEST_F(FreeFly, FiveHundredSamplesThenEnterIsLeftWaiting)
{
    // MAX_RECS presses fill the recorder; the last index then is 499, so MAX_RECS is 500, and each
    // sample's fov is its own index.
    for (int k = 0; k < MAX_RECS; k++) {
        camera[0].fov = static_cast<float>(k);
        press(VK_RETURN);
        // Every Enter is taken while there is room.
        ASSERT_EQ(key_presses[VK_RETURN], 0u);
    }
    EXPECT_EQ(recorder.num_recs, 499);
    EXPECT_EQ(recorder.rec_cam_fov[499], 499.0f);
    camera[0].fov = -1;
    // A further Enter with fov -1 records nothing and overwrites nothing; its press stays counted,
    // waiting for room.
    press(VK_RETURN);
    EXPECT_EQ(recorder.num_recs, 499);
    EXPECT_EQ(key_presses[VK_RETURN], 1u);
    EXPECT_EQ(recorder.rec_cam_fov[499], 499.0f);
}

TEST_F(FreeFly, SpaceRestartsTheClockOnlyWithTwoSamples)
{
    timeline_start();   // the frame driver's restart behind Space, as start-up puts it there
    // clock_start at tick 1000 puts clock_zero there; then 8000 ticks pass before any key.
    set_virtual_ticks(1000);
    clock_start();
    set_virtual_ticks(9000);
    frame_times.entry_time = 3.5f;
    // The timeline entry before the restart, kept to check that Space leaves it alone.
    const int entry = timeline.sync_index;

    press(VK_RETURN);
    press(VK_SPACE);   // one sample: ignored, the press waits
    EXPECT_EQ(key_presses[VK_SPACE], 1u);
    EXPECT_EQ(clock_zero, 1000u);
    EXPECT_EQ(frame_times.entry_time, 3.5f);

    release(VK_SPACE);
    press(VK_RETURN);
    // With two samples Space restarts: clock_zero moves to the current tick, 9000, and the entry
    // clock goes back to 0.
    press(VK_SPACE);
    EXPECT_EQ(key_presses[VK_SPACE], 0u);
    EXPECT_EQ(clock_zero, 9000u);
    EXPECT_EQ(frame_times.entry_time, 0.0f);
    EXPECT_EQ(timeline.sync_index, entry);   // the timeline position stays
    set_virtual_ticks(9250);
    // 9250 - 9000 = 250 ticks read as 0.25 s, so clock_seconds counts ticks as milliseconds from
    // clock_zero.
    EXPECT_NEAR(clock_seconds(), 0.25, 1e-6);

    // Without a restart put in place, Space only takes its key press.
    entry_restart = nullptr;
    release(VK_SPACE);
    set_virtual_ticks(12000);
    // The press is still taken at tick 12000, while clock_zero stays at 9000 because there is no
    // restart to call.
    press(VK_SPACE);
    EXPECT_EQ(key_presses[VK_SPACE], 0u);
    EXPECT_EQ(clock_zero, 9000u);
    // timeline_start puts the restart back, leaving the global entry_restart as start-up sets it.
    timeline_start();
}

TEST_F(FreeFly, ATapBeforeTheFrameActsOnceForOnceKeysAndNotAtAllForHeldKeys)
{
    // Key-down and key-up both arrive before any frame runs.
    key_event(VK_RETURN, true);
    key_event(VK_RETURN, false);
    key_event(VK_UP, true);
    key_event(VK_UP, false);
    freefly_update();
    // The second frame checks that the one counted press is not acted on twice.
    freefly_update();
    EXPECT_EQ(recorder.num_recs, 0) << "one sample for one tap";
    EXPECT_EQ(camera[0].position.y, 5.0f) << "Up was not held in any frame";

    // Space with one sample: its press waits while the key is held, and is
    // dropped after the first frame once the key is up.
    key_event(VK_SPACE, true);
    key_event(VK_SPACE, false);
    freefly_update();
    keys_frame_done();
    press(VK_RETURN);
    EXPECT_EQ(recorder.num_recs, 1);
    // The second sample would now allow a restart, yet Space's press count is 0: the dropped press
    // does not come back.
    EXPECT_EQ(key_presses[VK_SPACE], 0u);
}

TEST_F(FreeFly, EachSteeringKeyForOneFrame)
{
    // Heading 0.5, so sine and cosine parts differ. Deltas on
    // position x, y, z, angles x, y, z, fov.
    const float c = static_cast<float>(cos(0.5)) * 0.15f, s = static_cast<float>(sin(0.5)) * 0.15f;
    struct Case {
        int key;
        float delta[7];
    };
    // At heading 0.5, c = cos 0.5 x 0.15 = 0.1316 and s = sin 0.5 x 0.15 = 0.0719, so Up moves x
    // by -0.0719 and y by -0.1316; O and L move z by 0.15, U and J change fov by 0.5, and each
    // numpad key turns one angle by 0.034 per frame.
    const Case cases[] = {
        {VK_UP, {-s, -c, 0, 0, 0, 0, 0}},
        {VK_DOWN, {s, c, 0, 0, 0, 0, 0}},
        {VK_LEFT, {c, -s, 0, 0, 0, 0, 0}},
        {VK_RIGHT, {-c, s, 0, 0, 0, 0, 0}},
        {KEY_U, {0, 0, 0, 0, 0, 0, 0.5f}},
        {KEY_J, {0, 0, 0, 0, 0, 0, -0.5f}},
        {KEY_O, {0, 0, -0.15f, 0, 0, 0, 0}},
        {KEY_L, {0, 0, 0.15f, 0, 0, 0, 0}},
        {VK_NUMPAD0 + 7, {0, 0, 0, 0, 0.034f, 0, 0}},
        {VK_NUMPAD0 + 1, {0, 0, 0, 0, -0.034f, 0, 0}},
        {VK_NUMPAD0 + 6, {0, 0, 0, 0, 0, 0.034f, 0}},
        {VK_NUMPAD0 + 4, {0, 0, 0, 0, 0, -0.034f, 0}},
        {VK_NUMPAD0 + 8, {0, 0, 0, -0.034f, 0, 0, 0}},
        {VK_NUMPAD0 + 2, {0, 0, 0, 0.034f, 0, 0, 0}},
    };
    for (const Case &k : cases) {
        // Each case starts from the same pose, so every delta is measured against it.
        camera[0].position = {1, 2, 3};
        camera[0].angles = {4.5f, 0.25f, 0.5f};
        camera[0].fov = 60;
        press(k.key);
        EXPECT_EQ(key_table[k.key], 1u) << "held keys keep their flag";
        // Released before the next case, which would otherwise also see this key held.
        release(k.key);
        const CameraState &cam = camera[0];
        const float got[7] = {cam.position.x - 1, cam.position.y - 2, cam.position.z - 3, cam.angles.x - 4.5f,
                              cam.angles.y - 0.25f, cam.angles.z - 0.5f, cam.fov - 60};
        for (int f = 0; f < 7; f++)
            EXPECT_NEAR(got[f], k.delta[f], 1e-6) << "key " << k.key << ", value " << f;
    }
}

TEST_F(FreeFly, ShiftMakesUpMoveFourTimesAsFar)
{
    press(VK_UP);
    EXPECT_EQ(recorder.fly_speed, 0.15f);
    EXPECT_NEAR(camera[0].position.y, 5.0f - 0.15f, 1e-6);
    key_table[VK_SHIFT] = 1;
    press(VK_UP);
    // With Shift held the speed is 0.6, four times 0.15, and y falls from 4.85 to 4.25, 0.75 in
    // all from 5.
    EXPECT_EQ(recorder.fly_speed, 0.6f);
    EXPECT_NEAR(camera[0].position.y, 5.0f - 0.75f, 1e-6);
    release(VK_SHIFT);
    release(VK_UP);
    // A frame with Shift up brings the speed back to 0.15, so the speed is set anew each frame
    // from the Shift flag.
    freefly_update();
    EXPECT_EQ(recorder.fly_speed, 0.15f);
}

TEST_F(FreeFly, NumpadEightForTenFramesTiltsUpByPoint34)
{
    // Held without a press, so each of the ten frames turns angles.x down by 0.034: 10 x 0.034 =
    // 0.34 in all, the tolerance covering float rounding over ten additions.
    key_table[VK_NUMPAD0 + 8] = 1;
    for (int frame = 0; frame < 10; frame++)
        freefly_update();
    EXPECT_NEAR(camera[0].angles.x, 4.71238f - 0.34f, 2e-6);
}

TEST_F(FreeFly, InsertDropsTheLastSampleButNeverGoesBelowEmpty)
{
    // On an empty recording Insert leaves num_recs at -1 but still takes its press.
    press(VK_INSERT);
    EXPECT_EQ(recorder.num_recs, -1);
    EXPECT_EQ(key_presses[VK_INSERT], 0u);
    press(VK_RETURN);
    // The second sample differs in fov: 99 against the first's 53.13.
    camera[0].fov = 99;
    press(VK_RETURN);
    press(VK_INSERT);
    EXPECT_EQ(recorder.num_recs, 0);
    press(VK_INSERT);
    // The second extra Insert finds the recording empty and leaves num_recs at -1.
    press(VK_INSERT);
    EXPECT_EQ(recorder.num_recs, -1);
    press(VK_RETURN);   // the next sample lands at index 0 again
    EXPECT_EQ(recorder.num_recs, 0);
    // fov is still 99, so the new sample at index 0 records the camera as it is now.
    EXPECT_EQ(recorder.rec_cam_fov[0], 99.0f);
}

TEST_F(FreeFly, SOnAnEmptyRecordingLeavesTheFileAlone)
{
    // An earlier file that S must leave untouched when there is nothing to write.
    write_text("keyframes.h", "an earlier recording\n");
    testing::internal::CaptureStderr();
    press(KEY_S);
    std::string said = testing::internal::GetCapturedStderr();
    // S still takes its press, and writes exactly one line to standard error.
    EXPECT_EQ(key_presses[KEY_S], 0u);
    EXPECT_EQ(read_text("keyframes.h"), "an earlier recording\n");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(FreeFly, UnwritableTargetKeepsTheRecordingAndTheOldFile)
{
    // Two samples, both at the start-up pose, so rec_campos[1][1] is 5.
    press(VK_RETURN);
    press(VK_RETURN);
    struct Case {
        const char *blocked;   // a folder where a file must go
        bool old_file;         // an earlier keyframes.h that must survive
    };
    // A folder named keyframes.h blocks the final file; one named keyframes.h.tmp blocks the
    // temporary file, with an older keyframes.h that the failure must leave as it was.
    const Case cases[] = {{"keyframes.h", false}, {"keyframes.h.tmp", true}};
    for (const Case &c : cases) {
        // Each case runs in its own fresh folder, so the first case's blocking folder cannot
        // affect the second.
        TempDir other;
        ScopedChdir there(other.path);
        if (c.old_file)
            write_text("keyframes.h", "an earlier recording\n");
        ASSERT_EQ(mkdir(c.blocked, 0755), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(keyframes_write(), 0);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("keyframes.h"), std::string::npos) << said;
        // Both samples stay in memory after the failed write.
        EXPECT_EQ(recorder.num_recs, 1);
        EXPECT_EQ(recorder.rec_campos[1][1], 5.0f);
        if (c.old_file)
            EXPECT_EQ(read_text("keyframes.h"), "an earlier recording\n");
        else
            EXPECT_FALSE(file_exists("keyframes.h.tmp"));   // no half-written leftovers
    }
}

namespace {

// The names in a folder, sorted; "." and ".." left out.
std::vector<std::string> names_in(const std::string &folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir returns names in no set order, so they are sorted before being compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets or unsets an environment variable for one scope.
struct ScopedEnv {
    std::string name, old;
    bool had;
    // had is taken before the variable changes, so the destructor knows whether to restore it or
    // unset it.
    ScopedEnv(const char *n, const char *value) : name(n), had(getenv(n) != nullptr)
    {
        // The value is copied because the string getenv returns may change or go away after
        // setenv.
        if (had)
            old = getenv(n);
        if (value != nullptr)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

} // namespace

TEST_F(FreeFly, KeyframesGoWhereAFileCanBeMadeAndTheLineSaysWhere)
{
    press(VK_RETURN);
    press(VK_RETURN);
    // Three folders that exist and can be written: the one the program started from, a data home
    // and a home folder.
    TempDir started, data, home;
    // /proc stands for a folder nobody can write into, root included.
    struct Case {
        const char *name;
        // false runs the case from /proc, so the working folder cannot take the file.
        bool working_writable;
        std::string started_from, xdg_data_home, home;
        std::string expected;   // the file written; "" for none
        const char *said;       // in the line on standard error; "" for no line
    } cases[] = {
        {"working folder", true, started.path, data.path, home.path, "keyframes.h", ""},
        {"started from", false, started.path, data.path, home.path, started.file("keyframes.h"), "started from"},
        {"XDG_DATA_HOME", false, "/proc", data.file("deeper"), home.path,
         data.file("deeper/demo-dove/keyframes.h"), "data folder"},
        {"relative XDG_DATA_HOME: HOME", false, "", "relative", home.path,
         home.file(".local/share/demo-dove/keyframes.h"), "data folder"},
        {"nowhere", false, "/proc", "/proc/none", "/proc", "", "no folder can be written"},
    };
    // The cases step down a fallback chain: the working folder, then the folder started from, then
    // demo-dove under XDG_DATA_HOME, making missing folders such as deeper, then
    // .local/share/demo-dove under HOME when XDG_DATA_HOME is relative; an empty started_from is
    // passed over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home.c_str());
        ScopedEnv home_env("HOME", c.home.c_str());
        // started_from is a fixed-size char array, so the path is copied in with snprintf, cut to
        // fit.
        snprintf(recorder.started_from, sizeof recorder.started_from, "%s", c.started_from.c_str());
        ScopedChdir there(c.working_writable ? dir.path : std::string("/proc"));
        testing::internal::CaptureStderr();
        int written = keyframes_write();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, c.expected.empty() ? 0 : 1);
        if (!c.expected.empty()) {
            // rfind at 0 equal to 0 means the file starts with the header for two samples.
            EXPECT_EQ(read_text(c.expected).rfind("int\tnum_recs_00 = 1;\n", 0), 0u);
            // A bare file name has no slash, which leaves folder empty; it is then looked for in
            // the working folder, ".".
            std::string folder = c.expected.substr(0, c.expected.rfind('/') + 1);
            EXPECT_EQ(names_in(folder.empty() ? "." : folder), std::vector<std::string>{"keyframes.h"})
                << "no probe or temporary file left";
        }
        // One line when the case expects a message, none when the file goes to the working folder.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.said[0] != '\0' ? 1 : 0) << said;
        // find of an empty string always gives 0, so this holds for the silent case too.
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (!c.expected.empty() && c.said[0] != '\0') {
            // When the file lands outside the working folder, the line gives its full path.
            EXPECT_NE(said.find(c.expected), std::string::npos) << said;
        }
        EXPECT_EQ(recorder.num_recs, 1) << "the samples stay in memory either way";
    }
}
