// carried.h -- everything one frame of the show leaves for the next, in one record
//
// What a frame draws depends on the frames before it: the entry and its start,
// the shake strength, the random generator, the cameras, the fire simulation,
// the intro's title word, the next clear colour, the post layers' brightnesses
// -- and GL's own state (the intro's first flash turns face culling off for
// good). CarriedState holds all of it that lives outside GL; GL keeps the
// rest, and the walk keeps it on GL's own stacks (seek.h).
//
// Whoever runs frames out of turn saves the record first and restores it
// after: the walk to a show time and its saved states (seek.h, which the
// capture tool's lead-in and author mode's jumps use) and the start-up
// warm-up (app/warm_up.h). carried_save copies every piece into the record,
// carried_restore copies it back; neither touches GL. The record is large
// (the fire's grids, 160 KB): keep it static.
#pragma once

#include <cstdint>

#include "camera/camera.h"
#include "core/frame.h"
#include "render/fire.h"
#include "render/intro.h"
#include "render/post.h"
#include "timeline/timeline.h"

struct CarriedState {
    TimelineState timeline;
    FrameTimes frame_times;
    uint32_t random_state;
    CameraState camera[2];
    FireState fire;
    IntroTitle intro_title;
    float scene_clear_colour[3];
    PostLayer post_layers[POST_LAYER_COUNT];
};

void carried_save(CarriedState &out);
void carried_restore(const CarriedState &saved);
