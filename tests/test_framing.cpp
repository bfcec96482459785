// test_framing.cpp -- every mesh and fire entry shows its subject large on the frames a capture draws
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/gl.h"
#include "camera/camera.h"
#include "camera/path.h"
#include "render/fire.h"
#include "render/mesh.h"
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
};

// Frames whose share falls short because the fixed data make it impossible:
// path 4 is a straight flight between two fixed samples that both look at the
// ground beside the rings, and the rings' box is fixed. Its late frames look
// past the rings and show only their near edge. Returns true for such a frame.
bool fixed_data_allow_short(int entry, float position)
{
    int path = sync_table[entry].path_index & 0xFF;
    return path == 4 && position > 1.88f;
}

void expect_large(const EntryShares &s, int fps)
{
    int short_frames = 0, excused = 0;
    std::string list;
    for (size_t k = 0; k < s.shares.size(); k++) {
        if (s.shares[k] >= 0.05)
            continue;
        if (fixed_data_allow_short(s.entry, s.positions[k])) {
            excused++;
            continue;
        }
        short_frames++;
        char item[48];
        snprintf(item, sizeof item, " %.3f@%.2f", s.shares[k], s.positions[k]);
        list += item;
    }
    long frames = static_cast<long>(s.shares.size()) - excused;
    EXPECT_LE(short_frames, frames / 20) << "entry " << s.entry << " at " << fps << " fps: " << short_frames << " of "
                                         << frames << " frames under 5% (share@position):" << list;
}

} // namespace

TEST(Framing, EveryMeshEntryCoversAtLeastFivePercentInNineteenOfTwentyFrames)
{
    // Each mesh entry drawn as the show draws it (culling off, depth cleared,
    // a 4:3 viewport at a quarter of the show's size, where a share is the
    // same), at every frame a 5 fps and a 30 fps capture draws. Shakes are
    // left out: they move the camera by a fraction of a unit.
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
            if (!is_mesh_scene(entry.scene))
                continue;
            entries += fps == 5;
            EntryShares s = {e, {}, {}};
            for (float t : entry_frame_times(e, fps)) {
                float position = path_position(e, t);
                camera_path_play(camera_paths[entry.path_index & 0xFF], position);
                glDisable(GL_DEPTH_TEST);
                stored_clear(0.847f, 0.118f, 0.0f, clear);
                camera_apply(camera[0]);
                entry.scene();
                s.shares.push_back(drawn_share(width, height, clear));
                s.positions.push_back(position);
            }
            ASSERT_FALSE(s.shares.empty()) << "entry " << e;
            expect_large(s, fps);
        }
    }
    EXPECT_EQ(entries, 66);
    glViewport(0, 0, 1024, 768);
}

TEST(Framing, EveryFireEntryCoversAtLeastFivePercentInNineteenOfTwentyFrames)
{
    // The fire at the show's size with the generated palette, stepped once
    // per frame through the fire entries in timeline order at 5 fps, so each
    // entry starts from the heat the one before left, as in the show.
    gl_context_open();
    ASSERT_EQ(fire_load_palette(FIRE_PALETTE_PATH), 1) << "generated by the build into build/run";
    fire_build_tables();
    for (FireGrid &grid : fire_grids)
        for (int32_t &cell : grid)
            cell = 0;
    fire_phase = 0;
    fire_palette_index = 0;
    fire_reset(0.0f);
    glViewport(0, 0, 1024, 768);
    const uint8_t black[3] = {0, 0, 0};
    int entries = 0;
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        const SyncEntry &entry = sync_table[e];
        if (entry.scene != scene_fire)
            continue;
        entries++;
        EntryShares s = {e, {}, {}};
        for (float t : entry_frame_times(e, 5)) {
            float position = path_position(e, t);
            camera_path_play(camera_paths[entry.path_index & 0xFF], position);
            timeline.entry_time = t;
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            camera_apply(camera[0]);
            scene_fire();
            s.shares.push_back(drawn_share(1024, 768, black));
            s.positions.push_back(position);
        }
        expect_large(s, 5);
    }
    EXPECT_EQ(entries, 12);
}
