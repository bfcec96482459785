// freefly.cpp -- the free-fly camera, the keyframe recorder and its keyframes.h writer
#include "camera/freefly.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/keys.h"
#include "camera/camera.h"
#include "camera/keyframes.h"

Recorder recorder;
EntryRestart entry_restart = nullptr;

// Virtual-key codes of the letter keys, which keys.h leaves to their ASCII value.
enum { VK_KEY_J = 'J', VK_KEY_L = 'L', VK_KEY_O = 'O', VK_KEY_S = 'S', VK_KEY_U = 'U' };

static const float turn_step = 0.034f;   // radians per frame
static const float zoom_step = 0.5f;     // degrees per frame

static bool held(int key) { return key_table[key] != 0; }

static void steer()
{
    CameraState &cam = camera[0];

    recorder.fly_speed = held(VK_SHIFT) ? 0.6f : 0.15f;
    float s = recorder.fly_speed;

    // Each key reads the heading afresh; none of them changes it, so moving
    // and turning in one frame moves along the old heading.
    if (held(VK_UP)) {
        cam.position.y -= static_cast<float>(cos(cam.angles.z)) * s;
        cam.position.x -= static_cast<float>(sin(cam.angles.z)) * s;
    }
    if (held(VK_DOWN)) {
        cam.position.y += static_cast<float>(cos(cam.angles.z)) * s;
        cam.position.x += static_cast<float>(sin(cam.angles.z)) * s;
    }
    if (held(VK_LEFT)) {
        cam.position.x += static_cast<float>(cos(cam.angles.z)) * s;
        cam.position.y -= static_cast<float>(sin(cam.angles.z)) * s;
    }
    if (held(VK_RIGHT)) {
        cam.position.x -= static_cast<float>(cos(cam.angles.z)) * s;
        cam.position.y += static_cast<float>(sin(cam.angles.z)) * s;
    }
    if (held(VK_KEY_U))
        cam.fov += zoom_step;
    if (held(VK_KEY_J))
        cam.fov -= zoom_step;
    if (held(VK_KEY_O))
        cam.position.z -= s;   // the viewer stands at -position: it rises
    if (held(VK_KEY_L))
        cam.position.z += s;
    if (held(VK_NUMPAD0 + 7))
        cam.angles.y += turn_step;
    if (held(VK_NUMPAD0 + 1))
        cam.angles.y -= turn_step;
    if (held(VK_NUMPAD0 + 6))
        cam.angles.z += turn_step;
    if (held(VK_NUMPAD0 + 4))
        cam.angles.z -= turn_step;
    if (held(VK_NUMPAD0 + 8))
        cam.angles.x -= turn_step;
    if (held(VK_NUMPAD0 + 2))
        cam.angles.x += turn_step;
}

static void record_and_edit()
{
    Recorder &r = recorder;
    // The once keys take their press when they act, so each acts once per
    // key-down message (auto-repeat sends more). Enter on a full recording
    // and Space with fewer than two samples leave the press waiting while
    // the key is held.
    if (r.num_recs < MAX_RECS - 1 && key_pressed(VK_RETURN)) {
        r.num_recs += 1;
        const CameraState &cam = camera[0];
        r.rec_campos[r.num_recs][0] = cam.position.x;
        r.rec_campos[r.num_recs][1] = cam.position.y;
        r.rec_campos[r.num_recs][2] = cam.position.z;
        r.rec_camang[r.num_recs][0] = cam.angles.x;
        r.rec_camang[r.num_recs][1] = cam.angles.y;
        r.rec_camang[r.num_recs][2] = cam.angles.z;
        r.rec_cam_fov[r.num_recs] = cam.fov;
    }
    // Space: replay the current entry from the start, once there is a path
    // of at least two samples to watch. The soundtrack is not touched.
    if (r.num_recs > 0 && key_pressed(VK_SPACE) && entry_restart != nullptr)
        entry_restart();
    // Insert drops the last sample; an empty recording stays empty, since a
    // count below -1 would make the next Enter store outside the arrays.
    if (key_pressed(VK_INSERT) && r.num_recs >= 0)
        r.num_recs -= 1;
    if (key_pressed(VK_DELETE))
        r.num_recs = -1;
    if (key_pressed(VK_KEY_S))
        keyframes_write();
}

void freefly_update()
{
    steer();
    record_and_edit();
}

int keyframes_write()
{
    const Recorder &r = recorder;
    if (r.num_recs < 0) {
        fprintf(stderr, "keyframes.h: nothing recorded yet, file not written\n");
        return 0;
    }
    char folder[PATH_MAX], path[PATH_MAX + 16];
    KeyframesFolder where = keyframes_folder(r.started_from, folder, sizeof folder);
    if (where == KEYFRAMES_NO_FOLDER) {
        fprintf(stderr, "keyframes.h: no folder can be written (the working folder, the folder started from, "
                        "the data folder: %s); the %d recorded samples are kept in memory\n",
                strerror(errno), r.num_recs + 1);
        return 0;
    }
    snprintf(path, sizeof path, "%s/keyframes.h", folder);
    if (!keyframes_write_file(path, nullptr, "00", r.num_recs, r.rec_campos, r.rec_camang, r.rec_cam_fov)) {
        fprintf(stderr, "keyframes.h: cannot write %s (%s); the %d recorded samples are kept in memory\n", path,
                strerror(errno), r.num_recs + 1);
        return 0;
    }
    if (where != KEYFRAMES_WORKING_FOLDER)
        fprintf(stderr, "keyframes.h: the content folder cannot be written; %d samples written to %s (%s)\n",
                r.num_recs + 1, path,
                where == KEYFRAMES_STARTED_FROM ? "the folder the show was started from" : "the data folder");
    return 1;
}
