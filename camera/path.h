// path.h -- the 29 recorded camera paths and their playback
//
// A path holds n + 1 samples (n = *num_recs, the index of the last sample),
// each a position, Euler angles and a field of view, in exactly the shape that
// the recorder writes into keyframes.h. camera_path_play(path, position) plays
// a path at a continuous position: 1 selects sample 0, k + 1 sample k, and the
// sample indices are clamped into 0..n, so any position is safe.
#pragma once

#include <cstdint>

enum { PATH_SPLINE = 0, PATH_CROSSFADE = 1 };
enum { CAMERA_PATH_COUNT = 29 };

struct CameraPath {
    uint8_t kind;             // PATH_SPLINE or PATH_CROSSFADE
    const int *num_recs;      // n, the index of the last sample
    const float *campos;      // 3 (n + 1) floats: position x, y, z per sample
    const float *camang;      // 3 (n + 1) floats: angles x, y, z (radians) per sample
    const float *cam_fov;     // n + 1 floats: fov (degrees) per sample
};

extern const CameraPath camera_paths[CAMERA_PATH_COUNT];

// PATH_SPLINE: Catmull-Rom of each value into camera[0]. PATH_CROSSFADE:
// camera[0] takes sample i with weight frac, camera[1] sample i - 1 with
// weight 1 - frac. Every kind ends by refreshing camera[0].orientation.
void camera_path_play(const CameraPath &path, float position);
