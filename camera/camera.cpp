// camera.cpp -- the live cameras: projection, modelview and shake
#include "camera/camera.h"

#include <cmath>

#include "core/gl.h"
#include "core/random.h"

CameraState camera[2] = {};

void init_camera_defaults()
{
    camera[0].angles = {4.71238f, 0.0f, 0.0f};
    camera[0].position = {0.0f, 5.0f, -10.0f};
    camera[0].fov = 53.13f;
}

void camera_set_projection(float fov)
{
    float half = fov * 0.5f * 0.017453292f;   // radians; pi/180 as a float
    float s = static_cast<float>(sin(half));
    float c = static_cast<float>(cos(half));
    float e = 2.0f * s / c;                   // half-extent at the near plane 2

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A fov of 0 makes e 0: GL refuses the empty frustum and the identity
    // loaded above stays.
    glFrustum(-e, e, -e, e, 2.0, 3000.0);
    glMatrixMode(GL_MODELVIEW);
}

void camera_apply(const CameraState &cam)
{
    camera_set_projection(cam.fov);
    glLoadIdentity();

    Vec3 axis;
    float degrees;
    quat_to_axis_angle(cam.orientation, axis, degrees);
    // An identity orientation gives a zero axis (angle 0 or 360). GL leaves
    // the matrix alone for a zero axis only by implementation choice, so the
    // call is skipped outright: the matrix must stay unchanged.
    if (axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f)
        glRotatef(degrees, axis.x, axis.y, axis.z);
    glTranslatef(cam.position.x, cam.position.y, cam.position.z);
}

// One draw of the generator as an offset in [-0.5, 0.5].
static float shake_draw()
{
    return static_cast<float>(demo_rand()) / 32767.0f - 0.5f;
}

void camera_shake(CameraState &cam, float magnitude)
{
    // Six draws in this fixed order, whatever the magnitude, so the sequence of
    // the one generator stays the same on every run.
    cam.position.x += shake_draw() * magnitude;
    cam.position.y += shake_draw() * magnitude;
    cam.position.z += shake_draw() * magnitude;
    cam.angles.x += shake_draw() * magnitude * 0.05f;
    cam.angles.y += shake_draw() * magnitude * 0.05f;
    cam.angles.z += shake_draw() * magnitude * 0.05f;
}
