// warm_up.cpp -- drawing every scene once, out of sight, before the show starts
#include "app/warm_up.h"

#include "camera/camera.h"
#include "core/frame.h"
#include "core/gl.h"
#include "render/render_state.h"
#include "timeline/carried.h"
#include "timeline/scene_pass.h"
#include "timeline/timeline.h"

static CarriedState before_warm_up;

void warm_up_scenes()
{
    carried_save(before_warm_up);

    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        bool first_of_its_scene = true;
        for (int earlier = 0; earlier < e; earlier++)
            first_of_its_scene = first_of_its_scene && sync_table[earlier].scene != sync_table[e].scene;
        if (!first_of_its_scene)
            continue;
        timeline.sync_index = e;
        // A flash (5 s), a title word (45 s), and everything else well past
        // any fade-in.
        const float times[2] = {5.0f, 45.0f};
        for (float t : times) {
            frame_times.entry_time = t;
            camera_apply(camera[0]);
            scene_pass(sync_table[e].scene, 0);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glFinish();

    carried_restore(before_warm_up);
    // What the scenes switched on, back to a fresh context's values.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    for (int unit = 1; unit >= 0; unit--) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPointSize(1.0f);
    init_gl_defaults();
}
