// look.cpp -- eye point and target point to camera angles, for authoring paths
#include "camera/look.h"

#include <cmath>

static const double two_pi = 6.283185307179586;

double angle_near(double value, double reference)
{
    return value + two_pi * floor((reference - value) / two_pi + 0.5);
}

Vec3 camera_view_direction(const Vec3 &angles)
{
    double ax = angles.x, ay = angles.y, az = angles.z;
    // Rx^T, Ry^T, Rz^T applied in turn to the eye-space view axis (0, 0, -1).
    double vx = sin(ay) * cos(ax);
    double vy = -sin(ax);
    double vz = -cos(ay) * cos(ax);
    double x = cos(az) * vx + sin(az) * vy;
    double y = -sin(az) * vx + cos(az) * vy;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(vz)};
}

int camera_look_at(const Vec3 &eye, const Vec3 &target, float roll, float fov, const Vec3 &reference,
                   CameraSample &out)
{
    double dx = static_cast<double>(target.x) - eye.x;
    double dy = static_cast<double>(target.y) - eye.y;
    double dz = static_cast<double>(target.z) - eye.z;
    double length = sqrt(dx * dx + dy * dy + dz * dz);
    if (length == 0.0)
        return 0;
    dx /= length;
    dy /= length;
    dz /= length;

    // The view's z component is -cos(roll) cos(ax): with ax = 3pi/2 - t this
    // is cos(roll) sin(t), so sin(t) = dz / cos(roll).
    double cb = cos(roll), sb = sin(roll);
    double sin_t = dz / cb;
    if (!(fabs(sin_t) <= 1.0))
        return 0;
    double ax = 1.5 * M_PI - asin(sin_t);

    // The horizontal part before the heading turn is (sin b cos ax, -sin ax);
    // the heading turns it clockwise by az onto (dx, dy).
    double hx = sb * cos(ax), hy = -sin(ax);
    double az = atan2(hy, hx) - atan2(dy, dx);

    ax = angle_near(ax, reference.x);
    az = angle_near(az, reference.z);

    Vec3 eye_f = {eye.x, eye.y, eye.z};
    out.position = {0.0f - eye_f.x, 0.0f - eye_f.y, 0.0f - eye_f.z};   // 0 - x: no negative zero
    out.angles = {static_cast<float>(ax), roll, static_cast<float>(az)};
    out.fov = fov;
    return 1;
}
