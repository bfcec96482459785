// freefly.cpp -- the free-fly camera and recorder (placeholder until the tools land)
#include "camera/freefly.h"

int num_recs = -1;
float rec_campos[MAX_RECS][3];
float rec_camang[MAX_RECS][3];
float rec_cam_fov[MAX_RECS];
float fly_speed = 0.15f;

void freefly_update() {}
int keyframes_write() { return 0; }
