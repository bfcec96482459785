// look.h -- turns "stand here, look there" into a camera sample, for authoring paths
//
// The inverse of the camera convention: with modelview Rx(ax) Ry(ay) Rz(az)
// T(position), the viewer stands at -position and looks along
//   Rz(-az) (sin ay cos ax, -sin ax, -cos ay cos ax),
// which for a level view (ax = 3pi/2, ay = 0) is (sin az, cos az, 0).
// camera_look_at solves for ax and az with ay = roll, so the view direction
// points exactly at the target whatever the roll. Used by tools/pathtool and
// its tests; the show itself never calls it. No engine dependencies.
#pragma once

#include "camera/quat.h"

struct CameraSample {
    Vec3 position;   // -eye, world units
    Vec3 angles;     // radians, as the recorder stores them
    float fov;       // degrees
};

// Builds the sample of a viewer at eye looking at target, rolled by roll
// radians (angles.y), with the given fov. The upright solution is taken
// (the tilt ax lies within pi/2 of 3pi/2 before unwrapping); ax and az are
// then moved by whole turns to lie within pi of reference.x and reference.z,
// so consecutive samples do not spin the long way round.
// Returns 1, or 0 when no sample exists: eye equals target, or the roll is so
// steep that cos(roll) is smaller than the sine of the tilt needed.
int camera_look_at(const Vec3 &eye, const Vec3 &target, float roll, float fov, const Vec3 &reference,
                   CameraSample &out);

// The world direction (unit length) in which a camera with these angles looks.
Vec3 camera_view_direction(const Vec3 &angles);

// value moved by whole turns of 2 pi to lie within pi of reference.
double angle_near(double value, double reference);
