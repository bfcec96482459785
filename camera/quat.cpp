// quat.cpp -- quaternion and spline helpers (placeholder until the camera lands)
#include "camera/quat.h"

void quat_mul(const Quat &, const Quat &, Quat &out) { out = {0, 0, 0, 1}; }
void quat_from_euler(const Vec3 &, Quat &out) { out = {0, 0, 0, 1}; }
void quat_to_axis_angle(const Quat &, Vec3 &axis, float &degrees) { axis = {0, 0, 0}; degrees = 0; }
float acos_approx(float) { return 0; }
float catmull_rom(float, float p1, float, float, float) { return p1; }
