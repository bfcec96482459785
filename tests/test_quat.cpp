// test_quat.cpp -- the quaternion product, Euler and axis-angle conversions, arc cosine, spline
#include <cmath>

#include <gtest/gtest.h>

#include "camera/quat.h"

namespace {

// Used in double and cast to float only where a test needs a float angle, so a half turn is float
// pi, not exact pi.
const double kPi = 3.14159265358979323846;

// Rotation matrices in double, row-major, as the camera composes them.
struct Mat3 {
    // Row i, column j, so a matrix multiplies a column vector from the left.
    double m[3][3];
};

// Plain matrix product with r[i][j] summing a[i][k] * b[k][j]. r starts at zero so the +=
// accumulates. mul(A, B) applied to a column vector applies B first, then A.
Mat3 mul(const Mat3 &a, const Mat3 &b)
{
    Mat3 r = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

// Right-handed rotations by a radians about x, y and z, counter-clockwise when looking down the
// axis towards the origin.
Mat3 rot_x(double a) { return {{{1, 0, 0}, {0, cos(a), -sin(a)}, {0, sin(a), cos(a)}}}; }
Mat3 rot_y(double a) { return {{{cos(a), 0, sin(a)}, {0, 1, 0}, {-sin(a), 0, cos(a)}}}; }
Mat3 rot_z(double a) { return {{{cos(a), -sin(a), 0}, {sin(a), cos(a), 0}, {0, 0, 1}}}; }

// The usual unit-quaternion-to-matrix formula in double; for (0, 0, 0, 1) every off-diagonal term
// is 0 and the diagonal is 1. It gives a rotation only for unit length, and q and -q give the same
// matrix.
Mat3 from_quat(const Quat &q)
{
    double x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

// An independent Hamilton product a * b with w as the scalar part, used as the reference quat_mul
// is checked against.
Quat hamilton(const Quat &a, const Quat &b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

} // namespace

// The endpoints are also checked with EXPECT_EQ, so acos(1) must be exactly 0 and acos(-1) exactly
// the float 3.1415927.
TEST(AcosApprox, NamedPoints)
{
    struct Case {
        float x;
        float expected;
    };
    // The -0.0 case requires that the sign of a zero argument does not change the result.
    const Case cases[] = {
        {1.0f, 0.0f},
        {0.0f, 1.5707964f},
        {-0.0f, 1.5707964f},
        {-1.0f, 3.1415927f},
        {0.5f, 1.0471976f},
        {-0.5f, 2.0943951f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(acos_approx(c.x), c.expected, 1.2e-7) << "x = " << c.x;
    EXPECT_EQ(acos_approx(1.0f), 0.0f);
    EXPECT_EQ(acos_approx(-1.0f), 3.1415927f);
}

// The strict comparisons require the offset of 1e-7 to survive rounding, so each result lies on
// the correct side of acos(0) rather than on it.
TEST(AcosApprox, TinyArgumentsOnBothSidesOfHalfPi)
{
    // Below 2^-23 the rational term is skipped and r = |x|.
    const float tiny = 1.0e-7f;
    EXPECT_NEAR(acos_approx(tiny), 1.5707964f - tiny, 1.2e-7);
    EXPECT_NEAR(acos_approx(-tiny), 1.5707964f + tiny, 1.2e-7);
    EXPECT_LT(acos_approx(tiny), acos_approx(0.0f));
    EXPECT_GT(acos_approx(-tiny), acos_approx(0.0f));
}

TEST(AcosApprox, FollowsTheArcCosineAcrossTheRange)
{
    double worst = 0;
    // k runs from -1000 to 1000, so x steps by 0.001 over 2001 points, both ends included. Each
    // point is compared with the double-precision acos of the same float.
    for (int k = -1000; k <= 1000; k++) {
        float x = static_cast<float>(k / 1000.0);
        worst = std::max(worst, fabs(acos_approx(x) - acos(static_cast<double>(x))));
    }
    EXPECT_LT(worst, 1.0e-6);
}

// Any argument past either end, however far, gives the end value exactly and not NaN.
TEST(AcosApprox, PastOneIsClampedNotNan)
{
    EXPECT_EQ(acos_approx(1.0000001f), 0.0f);
    EXPECT_EQ(acos_approx(-1.0000001f), 3.1415927f);
    EXPECT_EQ(acos_approx(1.5f), 0.0f);
}

TEST(QuatFromEuler, ZeroAndHalfTurnAboutX)
{
    Quat q;
    quat_from_euler({0, 0, 0}, q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);

    // The half angle is pi/2, so x = sin(pi/2) = 1. w = cos of a float near pi/2 is only near 0,
    // which is why tolerances are used.
    quat_from_euler({static_cast<float>(kPi), 0, 0}, q);
    EXPECT_NEAR(q.x, 1.0f, 1e-7);
    EXPECT_NEAR(q.y, 0.0f, 1e-7);
    EXPECT_NEAR(q.z, 0.0f, 1e-7);
    EXPECT_NEAR(q.w, 0.0f, 1e-7);
}

// The test compares rotation matrices, not components, so a result of -q also passes. With mul's
// order, Rz is applied to a vector first and Rx last.
TEST(QuatFromEuler, IsRxRyRzInThatOrder)
{
    // Distinct angles on all three axes: any swapped order or sign shows.
    const Vec3 angles = {0.3f, -1.1f, 2.5f};
    Quat q;
    quat_from_euler(angles, q);
    Mat3 got = from_quat(q);
    Mat3 want = mul(mul(rot_x(angles.x), rot_y(angles.y)), rot_z(angles.z));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(got.m[i][j], want.m[i][j], 1e-6) << i << "," << j;
}

// The output may be the same object as either input. The aliased results must match the separate
// one bit for bit, so quat_mul has to read every input component before it writes any.
TEST(QuatMul, EqualsTheHamiltonProductAndMayAliasEitherInput)
{
    const Quat a = {0.1f, -0.7f, 0.4f, 0.58f};
    const Quat b = {-0.5f, 0.2f, 0.9f, -0.3f};
    Quat separate;
    quat_mul(a, b, separate);
    Quat want = hamilton(a, b);
    EXPECT_NEAR(separate.x, want.x, 1e-6);
    EXPECT_NEAR(separate.y, want.y, 1e-6);
    EXPECT_NEAR(separate.z, want.z, 1e-6);
    EXPECT_NEAR(separate.w, want.w, 1e-6);

    // first aliases the left operand and second aliases the right.
    Quat first = a;
    quat_mul(first, b, first);
    Quat second = b;
    quat_mul(a, second, second);
    for (const Quat &q : {first, second}) {
        EXPECT_EQ(q.x, separate.x);
        EXPECT_EQ(q.y, separate.y);
        EXPECT_EQ(q.z, separate.z);
        EXPECT_EQ(q.w, separate.w);
    }
}

// Sentinels of 9 and -1 make a call that skips writing its outputs fail. The angle is 2 * acos(w),
// so w = 1 gives 0 degrees and w = -1 gives 360, while the axis must come back as exact zeros.
TEST(QuatToAxisAngle, IdentitiesGiveAZeroAxis)
{
    struct Case {
        Quat q;
        float degrees;
    };
    const Case cases[] = {{{0, 0, 0, 1}, 0.0f}, {{0, 0, 0, -1}, 360.0f}};
    for (const Case &c : cases) {
        Vec3 axis = {9, 9, 9};
        float degrees = -1;
        quat_to_axis_angle(c.q, axis, degrees);
        EXPECT_NEAR(degrees, c.degrees, 1e-4) << "w = " << c.q.w;
        EXPECT_EQ(axis.x, 0.0f);
        EXPECT_EQ(axis.y, 0.0f);
        EXPECT_EQ(axis.z, 0.0f);
    }
}

// The quaternion is (u * sin(45 deg), cos(45 deg)) for the unit axis u, since 0.36 + 0.64 = 1. The
// axis is recovered by dividing the vector part by sin of the half angle.
TEST(QuatToAxisAngle, QuarterTurnAboutASlantedAxis)
{
    // 90 degrees about (0.6, 0, -0.8).
    float s = static_cast<float>(sin(kPi / 4)), c = static_cast<float>(cos(kPi / 4));
    Vec3 axis;
    float degrees;
    quat_to_axis_angle({0.6f * s, 0.0f, -0.8f * s, c}, axis, degrees);
    EXPECT_NEAR(degrees, 90.0f, 1e-4);
    EXPECT_NEAR(axis.x, 0.6f, 1e-6);
    EXPECT_NEAR(axis.y, 0.0f, 1e-6);
    EXPECT_NEAR(axis.z, -0.8f, 1e-6);
}

// The curve passes exactly through p1 at t = 0 and p2 at t = 1. The tangents are (p2 - p0) / 2 =
// (3 - 0) / 2 = 1.5 and (p3 - p1) / 2 = (7 - 1) / 2 = 3.
TEST(CatmullRom, EndsConstantAndMiddle)
{
    EXPECT_EQ(catmull_rom(0, 1, 3, 7, 0), 1.0f);
    EXPECT_EQ(catmull_rom(0, 1, 3, 7, 1), 3.0f);
    for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f})
        EXPECT_FLOAT_EQ(catmull_rom(4.25f, 4.25f, 4.25f, 4.25f, t), 4.25f) << "t = " << t;
    // Tangents 1.5 and 3 at t = 0.5: 0.5 + 1.5 + 0.125 * 1.5 - 0.125 * 3.
    EXPECT_FLOAT_EQ(catmull_rom(0, 1, 3, 7, 0.5f), 1.8125f);
}
