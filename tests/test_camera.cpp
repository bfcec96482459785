// test_camera.cpp -- projection, camera_apply and shake, read back from a real GL context
#include <cmath>

#include <gtest/gtest.h>

#include "core/gl.h"
#include "core/random.h"
#include "camera/camera.h"
#include "support/gl_env.h"

namespace {

// Reads GL's column-major array by row and column, so at(row, col) is m[col * 4 + row]; for
// example at(2, 3) is m[14], the z of the translation column.
struct Matrix {
    float m[16];   // column-major, as GL hands it out
    float at(int row, int col) const { return m[col * 4 + row]; }
};

// Takes a 16-float matrix query such as GL_PROJECTION_MATRIX or GL_MODELVIEW_MATRIX and copies the
// current matrix of that stack.
Matrix read_matrix(GLenum which)
{
    Matrix r;
    glGetFloatv(which, r.m);
    return r;
}

// Row-major rotation Rx(ax) Ry(ay) Rz(az) in double.
void euler_matrix(const Vec3 &a, double out[3][3])
{
    // Builds the product in two passes: t = Rx Ry, then out = t Rz. The result is the rotation
    // that the apply test expects in the modelview's upper-left 3x3.
    double cx = cos(a.x), sx = sin(a.x), cy = cos(a.y), sy = sin(a.y), cz = cos(a.z), sz = sin(a.z);
    double rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    double ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    double rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    double t[3][3] = {};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                t[i][j] += rx[i][k] * ry[k][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            // out is accumulated with +=, so each entry is zeroed first; t starts zeroed from its
            // initializer.
            out[i][j] = 0;
            for (int k = 0; k < 3; k++)
                out[i][j] += t[i][k] * rz[k][j];
        }
}

// Each test runs with a GL context open and an empty error queue.
class Camera : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl_context_open();
        // Pops every pending error flag, so a later glGetError check sees only errors raised
        // inside the test.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

} // namespace

TEST_F(Camera, ProjectionIsASquareFrustumFromNear2ToFar3000)
{
    struct Case {
        float fov;
        double e;   // half-extent at the near plane, 2 tan(fov/2)
    };
    // Worked numbers: 90 degrees gives e = 2 tan 45 = 2, so the diagonal is 1. 53.13 gives e ≈ 1
    // and a diagonal ≈ 2. 161.13 gives e ≈ 12 and a diagonal ≈ 1/6.
    const Case cases[] = {{90.0f, 2.0}, {53.13f, 2.0 * tan(53.13 * M_PI / 360)}, {161.13f, 2.0 * tan(161.13 * M_PI / 360)}};
    for (const Case &c : cases) {
        glMatrixMode(GL_TEXTURE);   // must come back as GL_MODELVIEW
        camera_set_projection(c.fov);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);

        Matrix p = read_matrix(GL_PROJECTION_MATRIX);
        const double n = 2, f = 3000;
        EXPECT_NEAR(p.at(0, 0), n / c.e, 1e-4 * n / c.e) << c.fov;
        EXPECT_NEAR(p.at(1, 1), n / c.e, 1e-4 * n / c.e) << c.fov;   // same both ways: no aspect
        // With n = 2 and f = 3000 this is -3002/2998 ≈ -1.00133, and the next term is -12000/2998
        // ≈ -4.0027.
        EXPECT_NEAR(p.at(2, 2), -(f + n) / (f - n), 1e-6);
        EXPECT_NEAR(p.at(2, 3), -2 * f * n / (f - n), 1e-4);
        // An exact -1 here makes w equal -z for the perspective divide. The zeros beside it mean
        // the frustum is centred, with left = -right.
        EXPECT_EQ(p.at(3, 2), -1.0f);
        EXPECT_EQ(p.at(0, 2), 0.0f);
        EXPECT_EQ(p.at(1, 2), 0.0f);
    }
}

TEST_F(Camera, FovZeroLeavesTheIdentityProjection)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(3, 3, 3);   // something that must be replaced
    // A field of view of 0 makes the near-plane extent tan 0 = 0. The test expects GL to refuse
    // that frustum and leave the identity in place of the scale.
    camera_set_projection(0.0f);
    Matrix p = read_matrix(GL_PROJECTION_MATRIX);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            EXPECT_EQ(p.at(row, col), row == col ? 1.0f : 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));   // the refused frustum
}

TEST_F(Camera, ApplyLeavesRotationTimesTranslation)
{
    CameraState cam = {};
    cam.position = {3.5f, -12.0f, 40.25f};
    cam.angles = {0.4f, -0.9f, 2.2f};
    cam.fov = 70.0f;
    // Orientation is filled from the same angles that euler_matrix uses, so the GL side and the
    // double-precision side describe one rotation.
    quat_from_euler(cam.angles, cam.orientation);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(100, 100, 100);   // camera_apply must start from the identity
    camera_apply(cam);

    double r[3][3];
    euler_matrix(cam.angles, r);
    const double t[3] = {cam.position.x, cam.position.y, cam.position.z};
    Matrix mv = read_matrix(GL_MODELVIEW_MATRIX);
    for (int i = 0; i < 3; i++) {
        double translated = 0;
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(mv.at(i, j), r[i][j], 2e-6) << i << "," << j;
            // Sums row i of R times the position, so the expected translation column is R *
            // position. This means the modelview is the rotation followed by a translation by
            // +position.
            translated += r[i][j] * t[j];
        }
        EXPECT_NEAR(mv.at(i, 3), translated, 1e-4) << "row " << i;   // R (w + position)
    }
    EXPECT_EQ(mv.at(3, 3), 1.0f);

    Matrix p = read_matrix(GL_PROJECTION_MATRIX);
    // Fov 70 gives a half angle of 35 degrees, so the expected value is 1/tan 35 ≈ 1.428.
    EXPECT_NEAR(p.at(0, 0), 1.0 / tan(35.0 * M_PI / 180), 1e-4);
}

TEST_F(Camera, IdentityOrientationLeavesOnlyTheTranslation)
{
    // q and -q give the same rotation, so both signs of w must yield the identity.
    for (float w : {1.0f, -1.0f}) {
        CameraState cam = {};
        cam.position = {1.0f, -2.0f, 7.0f};
        cam.orientation = {0, 0, 0, w};
        cam.fov = 53.13f;
        camera_apply(cam);
        Matrix mv = read_matrix(GL_MODELVIEW_MATRIX);
        // The last four entries are the column-major translation column, which holds the position
        // as given, not negated.
        const float want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 7, 1};
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(mv.m[k], want[k]) << "w = " << w << ", element " << k;
    }
}

TEST_F(Camera, LevelViewLooksAlongTheHeadingWithZUp)
{
    // angles.x = 3pi/2, heading 0.5: the viewer at -position looks along
    // (sin 0.5, cos 0.5, 0), world +Z up on screen, heading right is screen right.
    CameraState cam = {};
    cam.position = {-10.0f, -20.0f, -5.0f};
    cam.angles = {4.71238898f, 0.0f, 0.5f};
    cam.fov = 60.0f;
    quat_from_euler(cam.angles, cam.orientation);
    camera_apply(cam);
    Matrix mv = read_matrix(GL_MODELVIEW_MATRIX);
    // Applies one row of the modelview to a world point, giving that eye coordinate.
    auto eye_of = [&](double x, double y, double z, int row) {
        return mv.at(row, 0) * x + mv.at(row, 1) * y + mv.at(row, 2) * z + mv.at(row, 3);
    };
    // This point is 30 units from the viewer at (10, 20, 5) along the heading (sin 0.5, cos 0.5,
    // 0). It should land on the view axis at eye depth -30.
    const double ahead[3] = {10 + 30 * sin(0.5), 20 + 30 * cos(0.5), 5};
    EXPECT_NEAR(eye_of(ahead[0], ahead[1], ahead[2], 0), 0.0, 1e-4);
    EXPECT_NEAR(eye_of(ahead[0], ahead[1], ahead[2], 1), 0.0, 1e-4);
    EXPECT_NEAR(eye_of(ahead[0], ahead[1], ahead[2], 2), -30.0, 1e-4);
    EXPECT_NEAR(eye_of(ahead[0], ahead[1], ahead[2] + 1, 1), 1.0, 1e-5);   // up stays up
    // The heading turned a quarter turn clockwise about Z is (cos 0.5, -sin 0.5, 0).
    const double right[3] = {ahead[0] + cos(0.5), ahead[1] - sin(0.5), ahead[2]};
    EXPECT_NEAR(eye_of(right[0], right[1], right[2], 0), 1.0, 1e-5);
}

TEST_F(Camera, ShakeDrawsSixInOrderAndScalesAnglesByOneTwentieth)
{
    CameraState cam = {};
    cam.position = {1, 2, 3};
    cam.angles = {4, 5, 6};

    // The same seed, 23, is set before each run, so the six reference draws and the state after
    // them are what camera_shake must reproduce.
    random_state = 23;
    int draws[6];
    for (int &d : draws)
        d = demo_rand();
    const uint32_t after_six = random_state;

    random_state = 23;
    camera_shake(cam, 0.0f);   // magnitude 0: six draws, nothing moves
    EXPECT_EQ(random_state, after_six);
    EXPECT_EQ(cam.position.x, 1.0f);
    EXPECT_EQ(cam.position.z, 3.0f);
    EXPECT_EQ(cam.angles.x, 4.0f);
    EXPECT_EQ(cam.angles.z, 6.0f);

    random_state = 23;
    camera_shake(cam, 2.0f);
    EXPECT_EQ(random_state, after_six);
    const float base[6] = {1, 2, 3, 4, 5, 6};
    const float got[6] = {cam.position.x, cam.position.y, cam.position.z, cam.angles.x, cam.angles.y, cam.angles.z};
    for (int k = 0; k < 6; k++) {
        // The mapping runs from draw 0 to -1 and from draw 32767 to +1 for position, and to ±0.05
        // for angles. For example, draw 16383 gives ≈ -0.00003.
        double offset = (draws[k] / 32767.0 - 0.5) * 2.0 * (k < 3 ? 1.0 : 0.05);
        EXPECT_NEAR(got[k], base[k] + offset, 1e-6) << "field " << k;
    }
    // Shaking leaves the orientation alone: the angle offsets do not turn this frame.
    EXPECT_EQ(cam.orientation.w, 0.0f);
}
