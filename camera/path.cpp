// path.cpp -- playback of a recorded camera path at a continuous position
#include "camera/path.h"

#include <cmath>

#include "camera/camera.h"

static int clamp_index(int k, int n)
{
    if (k < 0)
        return 0;
    if (k > n)
        return n;
    return k;
}

// Takes sample k of the path into cam, unchanged.
static void take_sample(const CameraPath &path, int k, CameraState &cam)
{
    const float *p = path.campos + 3 * k;
    const float *a = path.camang + 3 * k;
    cam.position = {p[0], p[1], p[2]};
    cam.angles = {a[0], a[1], a[2]};
    cam.fov = path.cam_fov[k];
}

void camera_path_play(const CameraPath &path, float position)
{
    int n = *path.num_recs;

    // i = floor(position), frac = position - i. Far outside the path every
    // index clamps to the same end sample, so i is held to -2..n+3 before it
    // becomes an int: a stray huge or NaN position cannot overflow the
    // conversion, and frac keeps its true value.
    double whole = floor(position);
    float frac = position - static_cast<float>(whole);
    if (!(whole >= -2.0))
        whole = -2.0;
    if (whole > n + 3.0)
        whole = n + 3.0;
    int i = static_cast<int>(whole);

    int p0 = clamp_index(i - 2, n);
    int p1 = clamp_index(i - 1, n);
    int p2 = clamp_index(i, n);
    int p3 = clamp_index(i + 1, n);

    if (path.kind == PATH_SPLINE) {
        CameraState &cam = camera[0];
        const float *a = path.camang;
        const float *p = path.campos;
        const float *f = path.cam_fov;
        cam.angles.x = catmull_rom(a[3 * p0], a[3 * p1], a[3 * p2], a[3 * p3], frac);
        cam.angles.y = catmull_rom(a[3 * p0 + 1], a[3 * p1 + 1], a[3 * p2 + 1], a[3 * p3 + 1], frac);
        cam.angles.z = catmull_rom(a[3 * p0 + 2], a[3 * p1 + 2], a[3 * p2 + 2], a[3 * p3 + 2], frac);
        cam.position.x = catmull_rom(p[3 * p0], p[3 * p1], p[3 * p2], p[3 * p3], frac);
        cam.position.y = catmull_rom(p[3 * p0 + 1], p[3 * p1 + 1], p[3 * p2 + 1], p[3 * p3 + 1], frac);
        cam.position.z = catmull_rom(p[3 * p0 + 2], p[3 * p1 + 2], p[3 * p2 + 2], p[3 * p3 + 2], frac);
        cam.fov = catmull_rom(f[p0], f[p1], f[p2], f[p3], frac);
    } else if (path.kind == PATH_CROSSFADE) {
        // No interpolation: the later sample fades in over the earlier one.
        take_sample(path, p2, camera[0]);
        camera[0].weight = frac;
        take_sample(path, p1, camera[1]);
        camera[1].weight = 1.0f - frac;
        quat_from_euler(camera[1].angles, camera[1].orientation);
    }
    // Any other kind leaves camera[0] as it is (the free-fly camera, say) and
    // only refreshes its orientation.
    quat_from_euler(camera[0].angles, camera[0].orientation);
}
