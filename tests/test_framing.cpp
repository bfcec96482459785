// test_framing.cpp -- every mesh and fire entry shows its subject large on the frames a capture draws
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame.h"
#include "core/gl.h"
#include "camera/camera.h"
#include "camera/path.h"
#include "render/fire.h"
#include "render/mesh.h"
#include "render/intro.h"
#include "text/credits.h"
#include "support/gl_env.h"
#include "timeline/timeline.h"

namespace {

// The entry-times at which a capture at `fps` draws entry e: frame k is drawn
// at k / fps seconds, the frame driver moves to entry e on the first frame
// past the end of entry e - 1, and the entry's clock starts at that frame.
std::vector<float> entry_frame_times(int e, int fps)
{
    double begin = e == 0 ? -1.0 : sync_table[e - 1].end_time;
    double end = sync_table[e].end_time;
    std::vector<float> times;
    long k = static_cast<long>(std::floor(begin * fps)) + 1;
    double first = static_cast<double>(k) / fps;
    for (; static_cast<double>(k) / fps <= end; k++)
        times.push_back(static_cast<float>(static_cast<double>(k) / fps - first));
    return times;
}

bool is_mesh_scene(SceneFn scene)
{
    return scene == scene_knot || scene == scene_rings || scene == scene_chevrons || scene == scene_head ||
           scene == scene_figure || scene == scene_lattice || scene == scene_car;
}

// Share of the pixels in the lower-left width x height box that differ from `clear`.
double drawn_share(int width, int height, const uint8_t clear[3])
{
    std::vector<uint8_t> p = read_back_buffer(0, 0, width, height);
    long differ = 0;
    for (size_t i = 0; i < p.size(); i += 4)
        differ += p[i] != clear[0] || p[i + 1] != clear[1] || p[i + 2] != clear[2];
    return static_cast<double>(differ) / (static_cast<double>(width) * height);
}

// The clear colour as the frame buffer stores it.
void stored_clear(float r, float g, float b, uint8_t out[3])
{
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<uint8_t> p = read_back_buffer(0, 0, 1, 1);
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
}

struct EntryShares {
    int entry;
    std::vector<double> shares;   // one per frame, in frame order
    std::vector<float> positions;
    std::vector<bool> excused;    // frames the fixed data make impossible
};

void expect_large(const EntryShares &s, int fps)
{
    int short_frames = 0, excused = 0;
    std::string list;
    for (size_t k = 0; k < s.shares.size(); k++) {
        if (s.excused[k]) {
            excused++;
            continue;
        }
        if (s.shares[k] >= 0.05)
            continue;
        short_frames++;
        char item[48];
        snprintf(item, sizeof item, " %.3f@%.2f", s.shares[k], s.positions[k]);
        list += item;
    }
    long frames = static_cast<long>(s.shares.size()) - excused;
    EXPECT_LE(short_frames, frames / 20) << "entry " << s.entry << " at " << fps << " fps: " << short_frames << " of "
                                         << frames << " frames under 5% (share@position):" << list;
}

// Share of the frame that the rings' whole bounding box would cover, drawn
// solid with the current camera over `clear`.
double rings_box_share(int width, int height, const uint8_t clear[3])
{
    const float lo[3] = {-84.18f, -83.87f, 0.0f}, hi[3] = {84.05f, 84.98f, 13.11f};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0, 0, 0);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float corners[4][2] = {{lo[u], lo[v]}, {hi[u], lo[v]}, {hi[u], hi[v]}, {lo[u], hi[v]}};
            for (const auto &c : corners) {
                float p[3];
                p[axis] = side ? hi[axis] : lo[axis];
                p[u] = c[0];
                p[v] = c[1];
                glVertex3fv(p);
            }
        }
    glEnd();
    return drawn_share(width, height, clear);
}

bool clears_black(SceneFn scene)
{
    return scene == scene_intro || scene == scene_fire || scene == scene_credits;
}

} // namespace

TEST(Framing, EveryMeshEntryCoversAtLeastFivePercentInNineteenOfTwentyFrames)
{
    // Each mesh entry drawn as the show draws it (culling off, depth cleared,
    // each frame cleared with the colour the scene before left, a 4:3
    // viewport at a quarter of the show's size, where a share is the same),
    // at every frame a 5 fps and a 30 fps capture draws. Shakes are left
    // out: they move the camera by a fraction of a unit. Excused are only
    // the frames that the fixed data make impossible:
    // - path 4 is two fixed samples; where it sees the rings from afar or
    //   looks past them, their whole box, drawn solid, covers under 6.37% of
    //   the frame, and round rings can cover at most pi / 4 of it (a disc in
    //   each quarter of the box): 6.37% x pi / 4 = 5%;
    // - path 5 starts on path 4's last sample, looking away from the rings;
    //   the same holds for its frames in the first quarter of its first step;
    // - the first frame after a black-background scene is cleared black, so
    //   a black silhouette on it differs from nothing.
    gl_context_open();
    init_identity_indices();
    const int width = 256, height = 192;
    glViewport(0, 0, width, height);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_CULL_FACE);
    uint8_t clear[3];
    int entries = 0;
    for (int fps : {5, 30}) {
        for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
            const SyncEntry &entry = sync_table[e];
            if (clears_black(entry.scene)) {
                scene_clear_colour[0] = scene_clear_colour[1] = scene_clear_colour[2] = 0.0f;
                continue;
            }
            ASSERT_TRUE(is_mesh_scene(entry.scene)) << "entry " << e;
            entries += fps == 5;
            int path = entry.path_index & 0xFF;
            EntryShares s = {e, {}, {}, {}};
            for (float t : entry_frame_times(e, fps)) {
                float position = path_position(e, t);
                camera_path_play(camera_paths[path], position);
                glDisable(GL_DEPTH_TEST);
                stored_clear(scene_clear_colour[0], scene_clear_colour[1], scene_clear_colour[2], clear);
                bool black_on_black = clear[0] == 0 && clear[1] == 0 && clear[2] == 0 &&
                                      entry.scene != scene_lattice && entry.scene != scene_car;
                camera_apply(camera[0]);
                entry.scene();
                s.shares.push_back(drawn_share(width, height, clear));
                s.positions.push_back(position);
                bool fixed = path == 4 || (path == 5 && position < 1.25f);
                const double round_in_square = M_PI / 4;
                s.excused.push_back(black_on_black ||
                                    (fixed && rings_box_share(width, height, clear) * round_in_square < 0.05));
            }
            ASSERT_FALSE(s.shares.empty()) << "entry " << e;
            expect_large(s, fps);
        }
    }
    EXPECT_EQ(entries, 66);
    glViewport(0, 0, 1024, 768);
}

// Whether any cell of the grid just drawn is hot enough for the palette to
// show it at all.
static bool fire_has_visible_heat()
{
    const FireGrid &grid = fire.grids[fire.step_count % 2 == 0 ? 0 : 1];
    int32_t hottest = 0;
    for (int32_t v : grid)
        hottest = std::max(hottest, v);
    for (int32_t v = 1; v <= hottest; v++)
        if (fire_point_colour(v) != nullptr)
            return true;
    return false;
}

TEST(Framing, EveryFireEntryCoversAtLeastFivePercentInNineteenOfTwentyFrames)
{
    // The fire at the show's size with the generated palette, stepped once
    // per frame through the fire entries in timeline order, so each entry
    // starts from the heat the one before left, as in the show: at 5 fps (the
    // slowest capture, where the fire grows least between frames) and at 30.
    // Excused are the frames in which no cell is hot enough yet for the
    // palette to show: the show's first fire starts from empty grids and its
    // injection fades in from nothing over five seconds, so its first step
    // injects no heat and, at 30 fps, its second frame shows layer 1 as the
    // sum of nine cells of an injection faded to 1/150 (each at most 54 of
    // 8192) over 11: at most 44, colder than the first heat the palette
    // shows (47).
    gl_context_open();
    ASSERT_EQ(fire_load_palette(FIRE_PALETTE_PATH), 1) << "generated by the build into build/run";
    fire_build_tables();
    glViewport(0, 0, 1024, 768);
    const uint8_t black[3] = {0, 0, 0};
    for (int fps : {5, 30}) {
        fire = FireState{};
        fire_reset(0.0f);
        int entries = 0;
        for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
            const SyncEntry &entry = sync_table[e];
            if (entry.scene != scene_fire)
                continue;
            entries++;
            EntryShares s = {e, {}, {}, {}};
            for (float t : entry_frame_times(e, fps)) {
                float position = path_position(e, t);
                camera_path_play(camera_paths[entry.path_index & 0xFF], position);
                frame_times.entry_time = t;
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                camera_apply(camera[0]);
                scene_fire();
                s.shares.push_back(drawn_share(1024, 768, black));
                s.positions.push_back(position);
                s.excused.push_back(s.shares.back() == 0.0 && !fire_has_visible_heat());
            }
            expect_large(s, fps);
        }
        EXPECT_EQ(entries, 12);
    }
}
