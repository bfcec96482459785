// camera.h -- the live cameras, their projection and their shake
//
// camera[0] is the main camera: start-up defaults, free-fly steering, the
// recorder's samples, shakes and every spline path. camera[1] is written and
// applied only while a cross-fade path plays.
//
// Axes: the world is Z-up. With angles.x = 3pi/2 (4.71238) and angles.y = 0 the
// view is level and looks along (sin z, cos z, 0), z = angles.z, the heading.
// A world point w goes to eye space as R (w + position): the viewer stands at
// -position. Angles are radians; fov is the full opening angle in degrees,
// horizontally and vertically alike (the frustum is square, near 2, far 3000).
#pragma once

#include "camera/quat.h"

struct CameraState {
    Vec3 position;      // world units, added before the rotation
    Vec3 angles;        // radians about X, Y, Z; never wrapped
    Quat orientation;   // quat_from_euler(angles), refreshed by path playback
    float fov;          // degrees
    float weight;       // cross-fade blend weight of this camera's picture
};

extern CameraState camera[2];   // all zero at load

// camera[0] as start-up leaves it: level (angles 3pi/2, 0, 0) at position
// (0, 5, -10), fov 53.13 degrees; the orientation is left for the first
// path playback to refresh.
void init_camera_defaults();

// Projection from cam.fov, then modelview = R(orientation) T(position).
void camera_apply(const CameraState &cam);
// Square frustum with half-extent 2 tan(fov/2) at the near plane 2; leaves
// GL_MODELVIEW current. A fov of 0 leaves the identity projection.
void camera_set_projection(float fov);
// Six draws of demo_rand, in the order position x, y, z, angles x, y, z:
// position += (r/32767 - 0.5) * magnitude, angles += that * 0.05.
void camera_shake(CameraState &cam, float magnitude);
