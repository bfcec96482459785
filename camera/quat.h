// quat.h -- vectors, quaternions and the Catmull-Rom spline behind the camera
//
// Everything is single precision: sin, cos and sqrt are the C library's double
// functions with the result rounded to float, and every named intermediate is
// rounded to float before it is used further. A Quat stores the scalar last.
#pragma once

struct Vec3 {
    float x, y, z;
};

struct Quat {
    float x, y, z, w;   // w is the scalar part
};

// out = a (x) b, the Hamilton product; out may alias a or b.
void quat_mul(const Quat &a, const Quat &b, Quat &out);
// out = qx (x) qy (x) qz: as a matrix Rx(angles.x) Ry(angles.y) Rz(angles.z).
void quat_from_euler(const Vec3 &angles, Quat &out);
// Axis and angle in degrees, for glRotatef. An identity gives angle 0 (or 360)
// and a zero axis, since a zero sine is replaced by 1e-8.
void quat_to_axis_angle(const Quat &q, Vec3 &axis, float &degrees);
// Arc cosine in radians (Cody-Waite). Arguments past +-1 are clamped to +-1.
float acos_approx(float x);
// The cubic between p1 (t = 0) and p2 (t = 1).
float catmull_rom(float p0, float p1, float p2, float p3, float t);
