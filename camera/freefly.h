// freefly.h -- the free-fly camera and the keyframe recorder that writes keyframes.h
//
// freefly_update() runs once per frame, after the buffer swap and before
// run_frame. It reads key_table, steers camera[0], records and edits samples,
// restarts the clock on Space and writes "keyframes.h" on S.
#pragma once

enum { MAX_RECS = 500 };

extern int num_recs;                       // index of the last sample; -1 = empty
extern float rec_campos[MAX_RECS][3];      // camera[0].position per sample
extern float rec_camang[MAX_RECS][3];      // camera[0].angles per sample, radians
extern float rec_cam_fov[MAX_RECS];        // camera[0].fov per sample, degrees
extern float fly_speed;                    // world units per frame; 0.15, 0.6 with Shift

void freefly_update();
// Writes the recording as "keyframes.h" in the working directory. Returns 1 on
// success, 0 when nothing was written.
int keyframes_write();
