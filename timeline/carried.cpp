// carried.cpp -- saving and restoring what one frame leaves for the next
#include "timeline/carried.h"

#include <cstring>

#include "core/random.h"

// carried_save copies every piece of the carried state from the live globals into out. Structs and
// the generator word are assigned, and arrays are copied with memcpy sized by the record's own
// arrays, so each global array must match its record field in length.
void carried_save(CarriedState &out)
{
    out.timeline = timeline;
    out.frame_times = frame_times;
    out.random_state = random_state;
    memcpy(out.camera, camera, sizeof out.camera);
    out.fire = fire;
    out.intro_title = intro_title;
    memcpy(out.scene_clear_colour, scene_clear_colour, sizeof out.scene_clear_colour);
    memcpy(out.post_layers, post_layers, sizeof out.post_layers);
}

// This is the exact mirror of carried_save, copying field for field back over the globals.
// Restoring random_state makes the generator repeat the draws it made after the save.
void carried_restore(const CarriedState &saved)
{
    timeline = saved.timeline;
    frame_times = saved.frame_times;
    random_state = saved.random_state;
    memcpy(camera, saved.camera, sizeof camera);
    fire = saved.fire;
    intro_title = saved.intro_title;
    memcpy(scene_clear_colour, saved.scene_clear_colour, sizeof scene_clear_colour);
    memcpy(post_layers, saved.post_layers, sizeof post_layers);
}
