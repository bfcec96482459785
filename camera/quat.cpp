// quat.cpp -- quaternion product, Euler and axis-angle conversions, arc cosine, Catmull-Rom
#include "camera/quat.h"

#include <cmath>

// Every line below stores into a float, so each named intermediate is rounded
// to single precision before it is used again; sin, cos and sqrt run in double
// and are rounded to float on assignment.

void quat_mul(const Quat &a, const Quat &b, Quat &out)
{
    // Eight products instead of sixteen. All of them are formed before out is
    // written, so out may be a or b.
    float A = (a.w + a.x) * (b.w + b.x);
    float B = (a.z - a.y) * (b.y - b.z);
    float C = (a.w - a.x) * (b.y + b.z);
    float D = (a.y + a.z) * (b.w - b.x);
    float E = (a.x + a.z) * (b.x + b.y);
    float F = (a.x - a.z) * (b.x - b.y);
    float G = (a.w + a.y) * (b.w - b.z);
    float H = (a.w - a.y) * (b.w + b.z);

    out.w = B + (-E - F + G + H) * 0.5f;
    out.x = A - (E + F + G + H) * 0.5f;
    out.y = C + (E - F + G - H) * 0.5f;
    out.z = D + (E - F - G + H) * 0.5f;
}

void quat_from_euler(const Vec3 &angles, Quat &out)
{
    float hx = angles.x * 0.5f;
    float hy = angles.y * 0.5f;
    float hz = angles.z * 0.5f;
    Quat qx = {static_cast<float>(sin(hx)), 0.0f, 0.0f, static_cast<float>(cos(hx))};
    Quat qy = {0.0f, static_cast<float>(sin(hy)), 0.0f, static_cast<float>(cos(hy))};
    Quat qz = {0.0f, 0.0f, static_cast<float>(sin(hz)), static_cast<float>(cos(hz))};
    quat_mul(qx, qy, out);
    quat_mul(out, qz, out);
}

void quat_to_axis_angle(const Quat &q, Vec3 &axis, float &degrees)
{
    float h = acos_approx(q.w);   // half the rotation angle, radians
    degrees = h * 57.29578f * 2.0f;
    float s = static_cast<float>(sin(h));
    if (s == 0.0f)
        s = 1e-8f;   // identity: the axis comes out (0, 0, 0) instead of 0/0
    axis.x = q.x / s;
    axis.y = q.y / s;
    axis.z = q.z / s;
}

// R(g) of the Cody-Waite arc sine, single-precision constants.
static float acos_rational(float g)
{
    const float p1 = 0.9339358f;
    const float p2 = -0.50440055f;
    const float q0 = 5.60363f;
    const float q1 = -5.548467f;
    float numerator = (p2 * g + p1) * g;
    float denominator = (g + q1) * g + q0;
    float quotient = numerator / denominator;
    return quotient;
}

float acos_approx(float x)
{
    static const float half_pi = 1.5707964f;
    static const float quarter_pi = 0.7853982f;
    static const float A[2] = {0.0f, quarter_pi};
    static const float B[2] = {half_pi, quarter_pi};

    // The w of a unit quaternion can land a rounding step past +-1; clamping
    // gives 0 or pi there instead of the square root of a negative number.
    if (x > 1.0f)
        x = 1.0f;
    if (x < -1.0f)
        x = -1.0f;

    float y = fabsf(x);
    float r;
    int i;
    if (y > 0.5f) {
        i = 0;
        float g = (1.0f - y) / 2.0f;
        y = -2.0f * static_cast<float>(sqrt(g));
        r = y + y * acos_rational(g);
    } else {
        i = 1;
        if (y < 1.1920929e-7f) {
            r = y;
        } else {
            float g = y * y;
            r = y + y * acos_rational(g);
        }
    }

    if (x < 0.0f)
        return (r + B[i]) + B[i];
    return (A[i] - r) + A[i];
}

float catmull_rom(float p0, float p1, float p2, float p3, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;

    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h10 = t3 - 2.0f * t2 + t;
    float h11 = t3 - t2;

    float m1 = ((p1 - p0) + (p2 - p1)) * 0.5f;
    float m2 = ((p2 - p1) + (p3 - p2)) * 0.5f;

    return h00 * p1 + h01 * p2 + h10 * m1 + h11 * m2;
}
