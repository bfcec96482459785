// test_camera_paths.cpp -- path playback, the 29 compiled-in paths and the authoring math behind them
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gl.h"
#include "camera/camera.h"
#include "camera/look.h"
#include "camera/freefly.h"
#include "camera/path.h"
#include "camera/plan.h"
#include "render/fire.h"
#include "render/mesh.h"
#include "support/gl_env.h"
#include "timeline/timeline.h"

namespace {

// A small path whose seven values all differ and bend, so a swapped field,
// a wrong index or a missing tangent shows.
const int fixture_n = 3;
const float fixture_pos[] = {1, 0, 7, 11, -3, 7.5f, 21, -12, 8, 31, -27, 8.5f};
const float fixture_ang[] = {4.7f, 0, 0, 4.8f, -0.2f, 0.3f, 4.9f, -0.4f, 1.2f, 5.0f, -0.6f, 2.7f};
const float fixture_fov[] = {50, 55, 60, 65.5f};

CameraPath fixture(uint8_t kind) { return {kind, &fixture_n, fixture_pos, fixture_ang, fixture_fov}; }

// Value f (0..6: angles x y z, position x y z, fov) of sample k.
float sample_value(const CameraPath &path, int k, int f)
{
    if (f < 3)
        return path.camang[3 * k + f];
    if (f < 6)
        return path.campos[3 * k + f - 3];
    return path.cam_fov[k];
}

float camera_value(const CameraState &cam, int f)
{
    const float v[7] = {cam.angles.x, cam.angles.y, cam.angles.z, cam.position.x,
                        cam.position.y, cam.position.z, cam.fov};
    return v[f];
}

void expect_orientation_of_angles(const CameraState &cam)
{
    Quat want;
    quat_from_euler(cam.angles, want);
    EXPECT_EQ(cam.orientation.x, want.x);
    EXPECT_EQ(cam.orientation.y, want.y);
    EXPECT_EQ(cam.orientation.z, want.z);
    EXPECT_EQ(cam.orientation.w, want.w);
}

std::string six(float v)
{
    char text[32];
    snprintf(text, sizeof text, "%f", v);
    return text;
}

std::string row3(const float *v) { return six(v[0]) + ", " + six(v[1]) + ", " + six(v[2]); }


TEST(PathPlay, WholePositionsAndPositionsOutsideRestOnSamples)
{
    const CameraPath path = fixture(PATH_SPLINE);
    struct Case {
        float position;
        int sample;
    };
    const Case cases[] = {
        {1.0f, 0}, {2.0f, 1}, {3.0f, 2}, {4.0f, 3},   // position k + 1 is sample k, n + 1 the last
        {5.0f, 3}, {7.3f, 3}, {1.0e6f, 3},             // from n + 2 on: rests on the last
        {0.0f, 0}, {-0.5f, 0}, {-100.0f, 0},           // at and before the start: the first
    };
    for (const Case &c : cases) {
        camera_path_play(path, c.position);
        for (int f = 0; f < 7; f++)
            EXPECT_FLOAT_EQ(camera_value(camera[0], f), sample_value(path, c.sample, f))
                << "position " << c.position << ", value " << f;
        expect_orientation_of_angles(camera[0]);
    }
}

TEST(PathPlay, HalfWayIntoTheFirstSegmentUsesTheClampedTangent)
{
    const CameraPath path = fixture(PATH_SPLINE);
    camera_path_play(path, 1.5f);
    for (int f = 0; f < 7; f++) {
        double s0 = sample_value(path, 0, f), s1 = sample_value(path, 1, f), s2 = sample_value(path, 2, f);
        // h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; tangents (s1 - s0)/2 and (s2 - s0)/2.
        double want = 0.5 * s0 + 0.5 * s1 + 0.125 * (s1 - s0) / 2 - 0.125 * (s2 - s0) / 2;
        EXPECT_NEAR(camera_value(camera[0], f), want, 1e-5) << "value " << f;
    }
}

TEST(PathPlay, PastTheLastSampleBulgesAtMostFourTwentySeventhsOfHalfTheLastStep)
{
    const CameraPath path = fixture(PATH_SPLINE);
    for (float t : {0.1f, 0.25f, 1.0f / 3.0f, 0.5f, 0.75f, 0.95f}) {
        camera_path_play(path, fixture_n + 1 + t);
        for (int f = 0; f < 7; f++) {
            double last = sample_value(path, fixture_n, f);
            double step = last - sample_value(path, fixture_n - 1, f);
            double bulge = camera_value(camera[0], f) - last;
            double h10 = t * (1 - t) * (1 - t);
            EXPECT_NEAR(bulge, h10 * step / 2, 1e-5) << "t " << t << ", value " << f;
            EXPECT_LE(fabs(bulge), 4.0 / 27.0 * fabs(step) / 2 + 1e-5);
            EXPECT_GE(bulge * step, 0.0);   // beyond the last sample, not back
        }
    }
}

TEST(PathPlay, TwoSamplePathEasesInAndOut)
{
    // Two samples: the camera runs the straight line between them and has
    // covered -t^3 + 1.5 t^2 + 0.5 t of it at fraction t.
    static const int n = 1;
    static const float pos[] = {-220.5f, 324.25f, -46.5f, 70.75f, -115.5f, 12.0f};
    static const float ang[] = {5.0f, 0.0f, -6.8f, 4.5f, 0.25f, -6.0f};
    static const float fov[] = {61.0f, 40.0f};
    const CameraPath path = {PATH_SPLINE, &n, pos, ang, fov};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        camera_path_play(path, 1.0f + t);
        double covered = -t * t * t + 1.5 * t * t + 0.5 * t;
        for (int f = 0; f < 7; f++) {
            double s0 = sample_value(path, 0, f), s1 = sample_value(path, 1, f);
            EXPECT_NEAR(camera_value(camera[0], f), s0 + covered * (s1 - s0), 1e-4 * (1 + fabs(s1 - s0)))
                << "t " << t << ", value " << f;
        }
    }
}

TEST(PathPlay, CrossFadeHoldsNeighbouringSamplesWithWeights)
{
    const CameraPath path = fixture(PATH_CROSSFADE);
    struct Case {
        float position;
        int later, earlier;
        float weight;   // of the later sample, camera[0]
    };
    const Case cases[] = {
        {3.0f, 3, 2, 0.0f},    // frac 0: the earlier sample fully shown
        {3.25f, 3, 2, 0.25f},
        {2.0f, 2, 1, 0.0f},
        {0.5f, 0, 0, 0.5f},    // i = 0: both on sample 0
        {6.0f, 3, 3, 0.0f},
    };
    for (const Case &c : cases) {
        camera[0] = {};
        camera[1] = {};
        camera_path_play(path, c.position);
        for (int f = 0; f < 7; f++) {
            EXPECT_EQ(camera_value(camera[0], f), sample_value(path, c.later, f)) << c.position;
            EXPECT_EQ(camera_value(camera[1], f), sample_value(path, c.earlier, f)) << c.position;
        }
        EXPECT_FLOAT_EQ(camera[0].weight, c.weight) << c.position;
        EXPECT_FLOAT_EQ(camera[1].weight, 1.0f - c.weight) << c.position;
        expect_orientation_of_angles(camera[0]);
        expect_orientation_of_angles(camera[1]);
    }
}

TEST(PathPlay, UnknownKindOnlyRefreshesTheOrientation)
{
    const CameraPath path = fixture(7);
    camera[0] = {};
    camera[0].position = {5, 6, 7};
    camera[0].angles = {4.0f, 0.1f, -2.0f};
    camera[0].fov = 33;
    camera[0].weight = 0.7f;
    camera_path_play(path, 2.5f);
    EXPECT_EQ(camera[0].position.y, 6.0f);
    EXPECT_EQ(camera[0].angles.z, -2.0f);
    EXPECT_EQ(camera[0].fov, 33.0f);
    EXPECT_EQ(camera[0].weight, 0.7f);
    expect_orientation_of_angles(camera[0]);
}

// The compiled-in paths are whatever data/paths/*.txt say: an author may
// rewrite any plan (author mode's W). What holds for every path whatever its
// samples is checked here; what the plans say, the plans themselves say.

// The plan of path p as the plan reader reads it from the source tree.
const PathPlan &source_plan(int p)
{
    static PathPlan plans[CAMERA_PATH_COUNT];
    static bool read[CAMERA_PATH_COUNT];
    if (!read[p]) {
        char name[512];
        snprintf(name, sizeof name, "%s/data/paths/path_%02d.txt", DOVE_SOURCE_DIR, p);
        EXPECT_EQ(plan_read(name, &plans[p]), 1) << plans[p].error;
        read[p] = true;
    }
    return plans[p];
}

} // namespace

TEST(CameraPaths, EachIsItsPlanAsPathtoolWritesIt)
{
    // pathtool turns each plan into the header compiled in, every float to six
    // decimals: the plan reader and the compiled-in path agree sample for
    // sample at that precision, and every path is a spline of 1 to
    // MAX_RECS samples.
    for (int p = 0; p < CAMERA_PATH_COUNT; p++) {
        const CameraPath &path = camera_paths[p];
        const PathPlan &plan = source_plan(p);
        EXPECT_EQ(path.kind, PATH_SPLINE) << "path " << p;
        ASSERT_EQ(*path.num_recs + 1, plan.count) << "path " << p;
        EXPECT_GE(plan.count, 1) << "path " << p;
        EXPECT_LE(plan.count, static_cast<int>(MAX_RECS)) << "path " << p;
        for (int k = 0; k < plan.count; k++) {
            EXPECT_EQ(row3(path.campos + 3 * k), row3(plan.campos[k])) << "path " << p << " sample " << k;
            EXPECT_EQ(row3(path.camang + 3 * k), row3(plan.camang[k])) << "path " << p << " sample " << k;
            EXPECT_EQ(six(path.cam_fov[k]), six(plan.cam_fov[k])) << "path " << p << " sample " << k;
        }
    }
}

TEST(CameraPaths, EverySampleIsAViewTheCameraCanTake)
{
    // Finite values; a field of view that makes a frustum (0 to 180 degrees,
    // open); a viewer within the far plane (3000) of the world's origin, where
    // every subject stands.
    for (int p = 0; p < CAMERA_PATH_COUNT; p++) {
        const CameraPath &path = camera_paths[p];
        for (int k = 0; k <= *path.num_recs; k++) {
            for (int f = 0; f < 7; f++)
                EXPECT_TRUE(std::isfinite(sample_value(path, k, f))) << "path " << p << " sample " << k;
            EXPECT_GT(path.cam_fov[k], 0.0f) << "path " << p << " sample " << k;
            EXPECT_LT(path.cam_fov[k], 180.0f) << "path " << p << " sample " << k;
            const float *e = path.campos + 3 * k;
            EXPECT_LT(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]), 3000.0f) << "path " << p << " sample " << k;
        }
    }
}

TEST(CameraPaths, PlaybackRunsWithoutJumps)
{
    // Between two positions 0.01 apart no value moves by more than the
    // Catmull-Rom curve allows: 0.01 times 2.5 times the path's largest step
    // between neighbouring samples of that value. On the samples themselves
    // the curve passes through them.
    for (int p = 0; p < CAMERA_PATH_COUNT; p++) {
        const CameraPath &path = camera_paths[p];
        int n = *path.num_recs;
        double largest[7] = {};
        for (int f = 0; f < 7; f++)
            for (int k = 1; k <= n; k++)
                largest[f] = std::max(largest[f], std::fabs(static_cast<double>(sample_value(path, k, f)) - sample_value(path, k - 1, f)));
        camera_path_play(path, 1.0f);
        CameraState before = camera[0];
        for (int step = 1; step <= n * 100 + 100; step++) {
            float position = 1.0f + static_cast<float>(step) * 0.01f;
            camera_path_play(path, position);
            for (int f = 0; f < 7; f++) {
                double moved = fabs(camera_value(camera[0], f) - camera_value(before, f));
                double value = fabs(camera_value(camera[0], f));
                EXPECT_LE(moved, 0.01 * 2.5 * largest[f] + 1e-5 * (1.0 + value))
                    << "path " << p << " value " << f << " at " << position;
            }
            before = camera[0];
        }
        for (int k = 0; k <= n; k++) {
            camera_path_play(path, static_cast<float>(k + 1));
            for (int f = 0; f < 7; f++)
                EXPECT_NEAR(camera_value(camera[0], f), sample_value(path, k, f), 1e-4 * (1.0 + fabs(sample_value(path, k, f))))
                    << "path " << p << " sample " << k << " value " << f;
        }
    }
}

TEST(CameraPaths, APlanThatIncludesAnotherBeginsWithItsSamples)
{
    int including = 0;
    for (int p = 0; p < CAMERA_PATH_COUNT; p++) {
        char name[512];
        snprintf(name, sizeof name, "%s/data/paths/path_%02d.txt", DOVE_SOURCE_DIR, p);
        FILE *file = fopen(name, "r");
        ASSERT_NE(file, nullptr) << name;
        char line[512];
        int source = -1;
        while (source < 0 && fgets(line, sizeof line, file) != nullptr)
            if (sscanf(line, " include path_%d.txt", &source) != 1)
                source = -1;
        fclose(file);
        if (source < 0)
            continue;
        including++;
        const CameraPath &path = camera_paths[p];
        const CameraPath &from = camera_paths[source];
        ASSERT_GE(*path.num_recs, *from.num_recs) << "path " << p << " includes path " << source;
        for (int k = 0; k <= *from.num_recs; k++)
            for (int f = 0; f < 7; f++)
                EXPECT_EQ(sample_value(path, k, f), sample_value(from, k, f))
                    << "path " << p << " sample " << k << " value " << f;
    }
    printf("%d plans begin with another plan's samples\n", including);
}

TEST(CameraPaths, EveryEntrySeesItsSubjectWhereverItsPathGoes)
{
    // For each entry that draws a mesh or the fire, play its path at every
    // position the entry reaches and check that some part of the subject's
    // box (a 5 x 5 x 5 grid of points over it) lies inside the frustum.
    struct Subject {
        SceneFn scene;
        float box[3][2];
    };
    const Subject subjects[] = {
        {scene_knot, {{-14.6f, 12.1f}, {-13.7f, 14.8f}, {-10.0f, 10.0f}}},
        {scene_rings, {{-84.2f, 84.1f}, {-83.9f, 85.0f}, {0.0f, 13.1f}}},
        {scene_chevrons, {{-23.0f, 25.4f}, {-9.6f, 5.7f}, {0.0f, 2.2f}}},
        {scene_head, {{-4.9f, 4.8f}, {12.3f, 22.2f}, {43.8f, 56.4f}}},
        {scene_figure, {{-32.2f, 35.7f}, {3.1f, 32.6f}, {-1.9f, 49.7f}}},
        {scene_lattice, {{-88.5f, 94.8f}, {0.0f, 183.3f}, {24.3f, 207.6f}}},
        {scene_car, {{-10.9f, 8.3f}, {-4.2f, 6.9f}, {-23.9f, 18.2f}}},
        {scene_fire, {{-10, 9}, {-10, 9}, {-25, 24}}},
    };
    // Path 4's recorded end sample flies past the rings and looks on beyond
    // them; path 5 starts from it. There the rings may be out of view.
    auto may_look_away = [](int path, float position) {
        return (path == 4 && position > 1.85f) || (path == 5 && position < 1.3f);
    };

    float previous_end = 0;
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        const SyncEntry &entry = sync_table[e];
        float duration = entry.end_time - previous_end;
        previous_end = entry.end_time;
        const Subject *subject = nullptr;
        for (const Subject &s : subjects)
            if (s.scene == entry.scene)
                subject = &s;
        if (subject == nullptr)
            continue;   // intro and credits draw without the camera's subject
        int path_index = entry.path_index & 0xFF;
        float top = path_position(e, duration);
        for (float position = 1.0f; position <= top; position += 0.05f) {
            if (may_look_away(path_index, position))
                continue;
            camera_path_play(camera_paths[path_index], position);
            double r[3][3];
            {
                Quat q = camera[0].orientation;
                double x = q.x, y = q.y, z = q.z, w = q.w;
                double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                                  {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                                  {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
                std::copy(&m[0][0], &m[0][0] + 9, &r[0][0]);
            }
            double half = tan(camera[0].fov * M_PI / 360);
            int seen = 0;
            for (int i = 0; i < 5; i++)
                for (int j = 0; j < 5; j++)
                    for (int k = 0; k < 5; k++) {
                        const float(*b)[2] = subject->box;
                        double w[3] = {b[0][0] + (b[0][1] - b[0][0]) * i / 4.0 + camera[0].position.x,
                                       b[1][0] + (b[1][1] - b[1][0]) * j / 4.0 + camera[0].position.y,
                                       b[2][0] + (b[2][1] - b[2][0]) * k / 4.0 + camera[0].position.z};
                        double v[3];
                        for (int row = 0; row < 3; row++)
                            v[row] = r[row][0] * w[0] + r[row][1] * w[1] + r[row][2] * w[2];
                        double depth = -v[2];
                        if (depth > 2 && depth < 3000 && fabs(v[0]) <= half * depth && fabs(v[1]) <= half * depth)
                            seen++;
                    }
            EXPECT_GT(seen, 0) << "entry " << e << ", path " << path_index << ", position " << position;
        }
    }
}

TEST(CameraPaths, ChevronEntriesShowThePiecesLarge)
{
    // The ten angle pieces are small and flat, so a path that keeps its
    // distance shows them as specks. Draw scene_chevrons as the show does
    // (culling and depth test off, a 4:3 viewport) at every position each
    // chevron entry reaches, and count the black pixels: never fewer than
    // 0.8% of the frame, and 2% on average over the entry. A distant view of
    // the whole row covers about 0.5%.
    gl_context_open();
    const int width = 256, height = 192;
    glViewport(0, 0, width, height);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    float previous_end = 0;
    int entries = 0;
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        const SyncEntry &entry = sync_table[e];
        float duration = entry.end_time - previous_end;
        previous_end = entry.end_time;
        if (entry.scene != scene_chevrons)
            continue;
        entries++;
        const CameraPath &path = camera_paths[entry.path_index & 0xFF];
        float top = path_position(e, duration);
        double sum = 0;
        int frames = 0;
        for (float position = 1.0f; position <= top; position += 0.05f) {
            camera_path_play(path, position);
            glClearColor(0.847f, 0.118f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            camera_apply(camera[0]);
            scene_chevrons();
            std::vector<uint8_t> p = read_back_buffer(0, 0, width, height);
            int black = 0;
            for (size_t i = 0; i < p.size(); i += 4)
                black += p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0;
            double share = black / double(width * height);
            EXPECT_GE(share, 0.008) << "entry " << e << ", position " << position;
            sum += share;
            frames++;
        }
        EXPECT_GE(sum / frames, 0.02) << "entry " << e;
    }
    EXPECT_EQ(entries, 10);
    glViewport(0, 0, 1024, 768);
}

TEST(LookAt, ReproducesTheRecordedPassOverTheRings)
{
    // Path 4 sample 0 looks from (220.58, -324.18, 46.60) toward the rings.
    // Aim at the point where its recorded view ray meets the ground.
    const Vec3 recorded = {5.086379f, 0.0f, -6.867990f};
    const Vec3 eye = {220.584717f, -324.177246f, 46.599434f};
    Vec3 d = camera_view_direction(recorded);
    double reach = eye.z / -d.z;
    Vec3 target = {static_cast<float>(eye.x + reach * d.x), static_cast<float>(eye.y + reach * d.y), 0.0f};

    CameraSample sample;
    ASSERT_EQ(camera_look_at(eye, target, 0.0f, 61.130005f, {4.71f, 0.0f, -6.8f}, sample), 1);
    EXPECT_EQ(row3(&sample.position.x), "-220.584717, 324.177246, -46.599434");
    EXPECT_NEAR(sample.angles.x, recorded.x, 2e-6);
    EXPECT_EQ(sample.angles.y, 0.0f);
    EXPECT_NEAR(sample.angles.z, recorded.z, 2e-6);   // unwrapped next to the reference
    EXPECT_EQ(sample.fov, 61.130005f);

    // Without the reference the heading comes out a whole turn away.
    ASSERT_EQ(camera_look_at(eye, target, 0.0f, 61.13f, {4.71f, 0.0f, 0.0f}, sample), 1);
    EXPECT_NEAR(sample.angles.z, recorded.z + 2 * M_PI, 2e-6);
}

TEST(LookAt, TargetLandsOnTheViewAxisThroughCameraApply)
{
    gl_context_open();
    struct Case {
        Vec3 eye, target;
        float roll;
    };
    const Case cases[] = {
        {{0, -50, 0}, {0, 0, 0}, 0.0f},             // level, heading 0
        {{30, -30, 12}, {0, 0, 0}, 0.0f},           // looking down
        {{-5, 37, 8}, {0, 0, 1}, -0.25f},           // rolled
        {{45, 1.5f, -12}, {-1.5f, 1.5f, -12}, -1.734f},   // a quarter roll, level
        {{-1.5f, 20, 30}, {-1.5f, 1.5f, 0}, -3.264f},     // almost upside down, steep
        {{36, 120, -50}, {3, 92, 116}, 0.2f},       // looking up, rolled
    };
    for (const Case &c : cases) {
        CameraState cam = {};
        CameraSample sample;
        ASSERT_EQ(camera_look_at(c.eye, c.target, c.roll, 60.0f, {4.71f, 0, 0}, sample), 1);
        cam.position = sample.position;
        cam.angles = sample.angles;
        cam.fov = sample.fov;
        quat_from_euler(cam.angles, cam.orientation);
        camera_apply(cam);
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const float t[3] = {c.target.x, c.target.y, c.target.z};
        double v[3];
        for (int row = 0; row < 3; row++)
            v[row] = m[row] * t[0] + m[4 + row] * t[1] + m[8 + row] * t[2] + m[12 + row];
        double distance = sqrt(pow(c.target.x - c.eye.x, 2) + pow(c.target.y - c.eye.y, 2) + pow(c.target.z - c.eye.z, 2));
        EXPECT_NEAR(v[0], 0.0, 1e-4 * distance) << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        EXPECT_NEAR(v[1], 0.0, 1e-4 * distance) << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        EXPECT_NEAR(v[2], -distance, 1e-4 * distance);
        if (c.roll == 0.0f) {
            // Unrolled: world +Z keeps pointing up on screen.
            double up = m[8 + 1];
            EXPECT_GT(up, 0.0);
        }
    }
}

TEST(LookAt, ImpossibleViewsAreRefused)
{
    CameraSample sample;
    EXPECT_EQ(camera_look_at({1, 2, 3}, {1, 2, 3}, 0, 60, {4.71f, 0, 0}, sample), 0);
    // Straight down needs cos(roll) of at least 1.
    EXPECT_EQ(camera_look_at({0, 0, 10}, {0, 0, 0}, 0.5f, 60, {4.71f, 0, 0}, sample), 0);
}
